#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bipartite.h"
#include "graph.h"

// The picture of a search's certificate, laid out and rendered by Graphviz's
// libraries: every vertex a node named and labelled by its id, filled with
// the colour the search gave it; the search's tree edges solid and the
// other edges between the colours dashed and lighter; a bipartite graph in
// rows, F above T, wrapped to a landscape shape, unless neato's layout
// crosses fewer of its edges, or a forest as its search trees, with its
// isolated vertices apart below; a graph that is not bipartite in a force-directed layout,
// with the odd cycle in a wide red stroke of its own, its first conflict
// dashed, and every other edge that joins one colour in a thinner red; and
// a caption with the verdict, its certificate and a key to every mark the
// picture holds.
namespace picture {

// The formats built in, the default first. "dot" is the graph's description
// with its styling and its layout engine, not laid out.
inline const std::vector<std::string> kFormats = {"svg", "png", "pdf", "jpg", "dot"};

// The largest graph drawn. Past it a picture is unreadable, and the two
// columns' layout takes more than about 10 s (its crossing reduction grows
// with the square of the edges); -T text reports a graph of any size.
inline constexpr int kMostVertices = 2500;
inline constexpr int kMostEdges = 7500;

// The number of undirected edges in g.
int edgeCount(const Graph& g);

// The layout engine the drawer picks for the graph: dot ranks the two sides
// of a bipartite graph into rows; neato lays out a small graph that is not,
// and sfdp, the multiscale one, a large one.
const char* engineFor(const Graph& g, const Bipartite& search);

// The layout engine the drawer picks for the page, whose picture must not
// show the two sides before the search gives them: neato for a small graph
// and sfdp for a large one, whatever the verdict.
const char* pageEngineFor(const Graph& g);

// The layout engines this build of Graphviz has, as -K names them.
std::vector<std::string> engines();

// Whether name is one of Graphviz's graph attributes, as -G sets them.
bool isGraphAttribute(std::string_view name);

// How a picture is drawn, beyond its format.
struct Drawing {
  // What the picture marks: everything; everything but the caption and its
  // key; or nothing, the bare graph, every vertex and every edge alike.
  enum class Marks { kAll, kNoCaption, kBare };

  std::string engine;  // one of engines(); empty for the drawer's choice
  Marks marks = Marks::kAll;
  // Graphviz's graph attributes, as NAME and VALUE, set after the drawer's.
  std::vector<std::pair<std::string, std::string>> attributes;
};

// Draws the certificate of search over g, whose steps it recorded (its
// tree edges are those it entered), in format (one of kFormats) into
// picture, as drawing says; with no engine, laid out by engineFor's, or by
// pageEngineFor's for a bare graph, whose rows would show its sides. False,
// with picture saying why, when Graphviz fails.
bool draw(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
          const std::string& format, const Drawing& drawing, std::string& picture);

}  // namespace picture
