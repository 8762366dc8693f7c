#pragma once

#include <bitset>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "bipartite.h"

// What a picture marks on each edge, apart from how it is drawn: the
// caption's key and the styling both read it.
namespace picture {

// What an edge is in the picture, each drawn in a stroke of its own.
enum class EdgeKind {
  kTree,           // in the search's tree, off the odd cycle
  kBetween,        // between the colours, outside the tree
  kCycle,          // on the odd cycle, a tree edge
  kFirstConflict,  // the conflict that closes the odd cycle
  kConflict,       // any other edge whose ends have one colour
};
inline constexpr std::size_t kEdgeKinds = 5;

// The kinds of edge a picture holds, and how many join one colour.
struct EdgeMarks {
  std::bitset<kEdgeKinds> present;
  int sameColour = 0;
};

// Tells each edge's kind from the search's colours, its tree (each vertex's
// parent, -1 for a root) and its odd cycle.
class EdgeKinds {
 public:
  // search and parents stay the caller's and must outlive this.
  EdgeKinds(const Bipartite& search, const std::vector<int>& parents);

  // The kind of the edge v-w.
  EdgeKind of(int v, int w) const;

 private:
  const Bipartite& search_;
  const std::vector<int>& parents_;
  std::set<std::pair<int, int>> onCycle_;  // each as its ends in increasing order
  std::pair<int, int> conflict_;           // the cycle's closing edge, or (-1, -1)
};

}  // namespace picture
