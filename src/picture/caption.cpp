/*
 * Forms the label text of a drawn search: the verdict, then a key. The key follows the marks that
 * addEdges collects while adding the edges, so the caption can only be made once every edge is in.
 */
#include "caption.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace picture {
namespace {

// How many of a long cycle's ids the caption names.
constexpr std::size_t kCaptionIds = 24;

}  // namespace

std::string caption(const Graph& g, const Bipartite& search, const EdgeMarks& marks) {
  int sideT = 0;
  for (int v = 0; v < g.vertexCount(); ++v) {
    sideT += search.colour(v) ? 1 : 0;
  }
  const int sideF = g.vertexCount() - sideT;
  const std::vector<int>& cycle = search.oddCycle();
  std::string text;
  if (search.isBipartite()) {
    text = "bipartite: " + std::to_string(sideF) + " + " + std::to_string(sideT) + " vertices";
  } else {
    text = "not bipartite: odd cycle ";
    for (std::size_t i = 0; i < cycle.size(); ++i) {
      // A cycle of 25 ids is still named in full, as an ellipsis would stand for just one. With
      // 30, ids 0 to 23 are followed by the ellipsis and cycle[29].
      if (i == kCaptionIds && cycle.size() > kCaptionIds + 1) {
        text += "\u2026 \u2013 ";
        i = cycle.size() - 1;
      }
      text += std::to_string(cycle[i]) + " \u2013 ";
    }
    // Repeating the first id closes the cycle, as in 0, 1, 2, 0; front() needs a cycle that is not
    // empty.
    text += std::to_string(cycle.front()) + " (" + std::to_string(cycle.size()) + " vertices); " +
            std::to_string(marks.sameColour) +
            (marks.sameColour == 1 ? " edge joins" : " edges join") + " one colour";
  }
  // The key: a line for each mark the picture holds, and none for another.
  if (sideF > 0 || sideT > 0) {
    text += "\\n" + std::string(sideF > 0 ? "blue: F" : "") + (sideF > 0 && sideT > 0 ? ", " : "") +
            (sideT > 0 ? "orange: T" : "");
  }
  // The key's table is built for bipartite graphs too, whose empty cycle has no back() or front()
  // to read.
  const std::string firstConflict =
      cycle.empty() ? ""
                    : std::to_string(cycle.back()) + " \u2013 " + std::to_string(cycle.front());
  const std::pair<EdgeKind, std::string> key[] = {
      {EdgeKind::kTree, "solid: an edge of the search's tree"},
      {EdgeKind::kBetween, "grey dashes: another edge between the colours"},
      {EdgeKind::kCycle, "thick red: the odd cycle's tree edges"},
      {EdgeKind::kFirstConflict,
       "thick red dashes: the first conflict, " + firstConflict + ", which closes it"},
      {EdgeKind::kConflict, "thin red: another edge that joins one colour"},
  };
  for (const auto& [kind, line] : key) {
    if (marks.present.test(static_cast<std::size_t>(kind))) {
      text += "\\n" + line;
    }
  }
  return text;
}

}  // namespace picture
