#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bipartite.h"
#include "graph.h"

// The one place that chooses how a picture is laid out. The rule:
// - -K's engine, when given, is the only candidate; dot holds a bipartite
//   graph's vertices in rows or trees as below, but for --bare's.
// - A picture that must not show the sides (the page's, --bare's) is laid
//   out by neato, or by sfdp past 300 vertices.
// - A bipartite forest, every edge a tree edge of the search, is drawn by
//   dot as its search trees, roots on top.
// - Any other bipartite graph is drawn by dot in rows, F above T; up to 300
//   vertices and 900 edges, and with no isolated vertex (which the rows keep
//   apart, in order), neato is tried too, and the one whose drawing crosses
//   fewer edges is kept, the rows on a tie.
// - A graph that is not bipartite is laid out by neato, or sfdp past 300
//   vertices.
namespace picture {

// How a picture's vertices are held before its engine lays them out.
enum class Arrangement {
  kFree,   // where the engine puts them
  kRows,   // a bipartite graph's sides in rows, F above T
  kTrees,  // a forest as its search trees, roots on top
};

struct Layout {
  std::string engine;
  Arrangement arrangement = Arrangement::kFree;

  bool operator==(const Layout& other) const {
    return engine == other.engine && arrangement == other.arrangement;
  }
};

// What the picture asks of its layout.
struct LayoutRequest {
  std::string engine;  // -K's engine; empty for the drawer's choice
  bool page = false;   // the page's picture
  bool bare = false;   // --bare's
};

// The layouts to try for search's picture of g, given each vertex's parent
// in the search's tree (-1 for a root), as the rule above picks them, the
// first preferred on a tie.
std::vector<Layout> candidates(const Graph& g, const Bipartite& search,
                               const std::vector<int>& parents, const LayoutRequest& request);

// The edges a candidate's drawing crosses, or nothing when Graphviz could
// not lay it out.
using CrossingCount = std::function<std::optional<std::size_t>(const Layout&)>;

// The candidate whose drawing crosses the fewest edges, the first on a tie;
// a lone candidate is not counted. Nothing when a count fails.
std::optional<Layout> choose(const std::vector<Layout>& candidates, const CrossingCount& count);

}  // namespace picture
