#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bipartite.h"
#include "graph.h"
#include "session.h"
#include "transcript_reader.h"

// The page that steps through a replayed search: one self-contained HTML5
// file, with the picture inline, its own stylesheet and script inline under
// a Content-Security-Policy that allows no request, and the session's steps,
// trace lines and verdict as data. Every text in it is escaped.
namespace page {

// s as the text of an HTML element or a quoted attribute: no markup, no
// entity, no end of the quotes.
std::string htmlText(std::string_view s);

// The page for the session whose dialogue read pairs into g, and for search
// over g, whose steps it recorded, around picture, the search's SVG drawing
// (with or without its XML prologue). A homework page, one that asks some
// kinds of question ("entry", "search"), opens in predict mode, locked on,
// asks those alone, and keeps its answers; asked empty is no homework.
std::string write(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
                  const std::vector<EntryPair>& pairs, std::string_view picture,
                  const std::vector<std::string>& asked = {});

#ifdef BIPARTITE_LIVE
// The page a session is typed into: one self-contained HTML5 file, with
// the program's own dialogue in WebAssembly inline, run with its standard
// input the lines typed and its standard output the page's console.
std::string live();
#endif

}  // namespace page
