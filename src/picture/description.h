#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "bipartite.h"
#include "drawing.h"
#include "graph.h"
#include "layout.h"

namespace picture {

// An object's Graphviz attributes, as NAME and VALUE, each name once, in the
// order first set.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Sets attributes' name to value, where it stands if it is already set.
void set(Attributes& attributes, const std::string& name, const std::string& value);

// attributes' value of name, empty if it has none.
std::string valueOf(const Attributes& attributes, const std::string& name);

// A picture's graph, described for Graphviz and not yet laid out, apart
// from Graphviz itself: what the drawer's libraries build, and what the
// page that lays out its own picture writes as DOT.
struct Description {
  // A row of vertices that dot holds at one rank, in a subgraph of its own.
  struct Row {
    std::string name;
    std::vector<int> vertices;
  };
  // An edge, drawn from tail to head; several may join one pair.
  struct Edge {
    int tail = 0;
    int head = 0;
    Attributes attributes;
  };

  // The defaults of every graph, node and edge, and the graph's own.
  Attributes graphDefaults;
  Attributes nodeDefaults;
  Attributes edgeDefaults;
  Attributes graph;
  std::vector<Attributes> nodes;  // each vertex's own, its node named by its id
  std::vector<Row> rows;
  std::vector<Edge> edges;    // in the order they are drawn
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

// Whether described's edges are to be routed round the vertices they do not
// join: its graph's splines, its own or its default, are "true".
bool isRouted(const Description& described);

// described with its edges drawn straight where they are to be routed:
// laid out so, to be scored, a candidate is laid out in a fraction of the
// time its routes take.
Description straightened(Description described);

// described in the DOT language, each name and value quoted: an undirected
// graph named bipartite.
std::string dotText(const Description& described);

}  // namespace picture
