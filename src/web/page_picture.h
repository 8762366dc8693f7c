#pragma once

#include <string>
#include <vector>

#include "bipartite.h"
#include "graph.h"

// The picture of the page a session typed into the page replays, laid out
// there by the drawer's own rule (layout.h): its candidates described as
// DOT, each laid out by the page's Graphviz in WebAssembly, scored and
// ranked as the drawer scores and ranks them, and the best routed and drawn.
namespace web {

// The page's picture of search over g, whose steps it recorded, as SVG into
// picture; false, with picture saying why, when Graphviz fails.
bool pagePicture(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
                 std::string& picture);

}  // namespace web
