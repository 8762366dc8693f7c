#pragma once

#include <string>

#include "bipartite.h"
#include "graph.h"
#include "marks.h"

namespace picture {

// The caption of search's picture of g, in Graphviz's label text (lines
// parted by "\n"): the verdict with its sides' sizes or its odd cycle and
// the edges of one colour, then a key with a line for each mark the picture
// holds (marks) and none for another.
std::string caption(const Graph& g, const Bipartite& search, const EdgeMarks& marks);

}  // namespace picture
