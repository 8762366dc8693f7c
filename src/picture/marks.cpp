/*
 * Tells an edge's kind by testing in a fixed order: the odd cycle, stored once as ordered pairs,
 * then the colours, then the tree.
 */
#include "marks.h"

#include <algorithm>

namespace picture {

EdgeKinds::EdgeKinds(const Bipartite& search, const std::vector<int>& parents)
    : search_(search), parents_(parents), conflict_(-1, -1) {
  const std::vector<int>& cycle = search.oddCycle();
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    const int u = cycle[i];
    const int w = cycle[(i + 1) % cycle.size()];
    onCycle_.emplace(std::min(u, w), std::max(u, w));
  }
  if (!cycle.empty()) {
    // The closing edge joins the list's last vertex to its first: for 4, 1, 6 it is (4, 6).
    conflict_ = std::minmax(cycle.front(), cycle.back());
  }
}

EdgeKind EdgeKinds::of(int v, int w) const {
  const std::pair<int, int> ends = std::minmax(v, w);
  // Tested before the colours, or the closing edge would pass for an ordinary conflict.
  if (onCycle_.count(ends) != 0) {
    return ends == conflict_ ? EdgeKind::kFirstConflict : EdgeKind::kCycle;
  }
  if (search_.colour(v) == search_.colour(w)) {
    return EdgeKind::kConflict;
  }
  const auto at = [](int vertex) { return static_cast<std::size_t>(vertex); };
  if (parents_[at(w)] == v || parents_[at(v)] == w) {
    return EdgeKind::kTree;
  }
  return EdgeKind::kBetween;
}

}  // namespace picture
