#pragma once

#include <string>
#include <vector>

#include "bipartite.h"
#include "drawing.h"
#include "graph.h"

// The picture of a search's certificate, laid out and rendered by Graphviz's
// libraries: every vertex a node named and labelled by its id and filled
// with the colour the search gave it, every edge drawn by its kind (see
// style.h), laid out as layout.h chooses, and a caption with the verdict,
// its certificate and a key to every mark the picture holds.
namespace picture {

// The formats built in, the default first. "dot" is the graph's description
// with its styling and its layout engine, not laid out.
inline const std::vector<std::string> kFormats = {"svg", "png", "pdf", "jpg", "dot"};

// The largest graph drawn. Past it a picture is unreadable, and the two
// columns' layout takes more than about 10 s (its crossing reduction grows
// with the square of the edges); -T text reports a graph of any size.
inline constexpr int kMostVertices = 2500;
inline constexpr int kMostEdges = 7500;

// Why g is too large to draw, or nothing when it is not.
inline std::string tooLargeToDraw(const Graph& g) {
  if (g.vertexCount() <= kMostVertices && g.undirectedEdgeCount() <= kMostEdges) {
    return "";
  }
  return std::to_string(g.vertexCount()) + " vertices and " +
         std::to_string(g.undirectedEdgeCount()) + " edges are more than a picture shows (" +
         std::to_string(kMostVertices) + " and " + std::to_string(kMostEdges) + " at most)";
}

// The layout engines this build of Graphviz has, as -K names them.
std::vector<std::string> engines();

// Draws the certificate of search over g, whose steps it recorded (its
// tree edges are those it entered), in format (one of kFormats) into
// picture, as drawing says, laid out as layout.h chooses. False, with
// picture saying why, when Graphviz fails.
bool draw(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
          const std::string& format, const Drawing& drawing, std::string& picture);

}  // namespace picture
