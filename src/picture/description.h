#pragma once

#include <cstddef>
#include <vector>

#include "bipartite.h"
#include "drawing.h"
#include "graph.h"
#include "graphviz.h"
#include "layout.h"

namespace picture {

// A picture's graph, described for Graphviz and not yet laid out.
struct Description {
  graphviz::GraphPtr graph;   // owns the graph
  std::size_t rowLength = 0;  // the vertices a row holds; 0 with no rows
};

// The graph of search's picture of g for layout, given each vertex's parent
// in the search's tree: a node per vertex, named and labelled by its id and
// styled by its colour; every edge, styled by its kind unless bare, from
// parent to child, or from the upper row down; the rows or trees that
// layout holds the vertices to; the caption unless drawing leaves it out;
// and drawing's attributes, set last.
Description describe(const Graph& g, const Bipartite& search, const std::vector<int>& parents,
                     const Layout& layout, const Drawing& drawing);

}  // namespace picture
