#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bipartite.h"
#include "graph.h"
#include "transcript_reader.h"

// The session's data as the page's script reads it, JSON inside the page:
// the same for the drawer's page and for the page that replays a session
// typed into it. No Graphviz.
namespace page {

// s as a JSON string, quotes included, that is also safe inside an HTML
// script element: "<", ">" and "&" are escaped too, so that no "</script>"
// or markup can appear in it.
std::string jsonString(std::string_view s);

// The session whose dialogue read pairs into g, and whose search over g
// took steps: the entry (the outcomes' names; the pairs, four numbers each:
// outcome, the ids, the prompts asked again; each rejected pair's message,
// in order; and the prompt's text when it asks again); the kinds' names;
// the steps, three numbers each (kind, vertex, neighbour); for each
// conflict, its step and the ids of the list it skips; the odd cycle; the
// texts that open a trace line and state the verdict, and the certificate.
// The trace lines themselves follow from the steps, which examine each list
// in order up to a conflict.
std::string sessionData(const Graph& g, const Bipartite& search,
                        const std::vector<SearchStep>& steps, const std::vector<EntryPair>& pairs);

}  // namespace page
