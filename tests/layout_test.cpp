#include "layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bipartite.h"
#include "capture.h"
#include "geometry.h"
#include "graph.h"

namespace {

using picture::Arrangement;
using picture::Layout;

// A graph of n vertices and its search, their messages and trace swallowed.
struct Searched {
  Searched(int n, const std::vector<std::pair<int, int>>& edges) : graph(n) {
    const CapturedOutput out;
    for (const auto& [a, b] : edges) {
      graph.addEdge(a, b);
    }
    search = std::make_unique<Bipartite>(&graph, &steps);
  }
  Graph graph;
  std::vector<SearchStep> steps;
  std::unique_ptr<Bipartite> search;
};

std::vector<std::pair<int, int>> cycle(int n) {
  std::vector<std::pair<int, int>> edges;
  edges.reserve(static_cast<std::size_t>(n));
  for (int v = 0; v < n; ++v) {
    edges.emplace_back(v, (v + 1) % n);
  }
  return edges;
}

struct LayoutCase {
  const char* name;
  int vertices;
  std::vector<std::pair<int, int>> edges;
  picture::LayoutRequest request;
  std::vector<Layout> expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Candidates : public testing::TestWithParam<LayoutCase> {};

TEST_P(Candidates, FollowTheRule) {
  const LayoutCase& c = GetParam();
  const Searched s(c.vertices, c.edges);
  EXPECT_EQ(c.expected, picture::candidates(s.graph, *s.search,
                                            picture::parentsOf(c.vertices, s.steps), c.request));
}

const Layout kRows{"dot", Arrangement::kRows};
const Layout kTrees{"dot", Arrangement::kTrees};
const Layout kNeato{"neato", Arrangement::kFree};
const Layout kSfdp{"sfdp", Arrangement::kFree};

INSTANTIATE_TEST_SUITE_P(
    Layout, Candidates,
    testing::Values(
        LayoutCase{"OddCycle", 3, cycle(3), {}, {kNeato}},
        LayoutCase{"EvenCycleRowsAgainstNeato", 4, cycle(4), {}, {kRows, kNeato}},
        LayoutCase{"PathAsItsTree", 3, {{0, 1}, {1, 2}}, {}, {kTrees}},
        LayoutCase{"ForestWithAParentOfLargerId", 3, {{2, 1}, {0, 2}}, {}, {kTrees}},
        LayoutCase{"NoEdgeIsNoForest", 3, {}, {}, {kRows}},
        LayoutCase{"IsolatedVertexKeepsTheRows", 5, cycle(4), {}, {kRows}},
        LayoutCase{"PageHidesTheSides", 4, cycle(4), {"", true, false}, {kNeato}},
        LayoutCase{"BareHidesTheSides", 3, {{0, 1}, {1, 2}}, {"", false, true}, {kNeato}},
        LayoutCase{"EngineGivenWins",
                   4,
                   cycle(4),
                   {"circo", false, false},
                   {{"circo", Arrangement::kFree}}},
        LayoutCase{"DotGivenKeepsTheRows", 4, cycle(4), {"dot", true, false}, {kRows}},
        LayoutCase{"DotGivenForBareHoldsNothing",
                   4,
                   cycle(4),
                   {"dot", false, true},
                   {{"dot", Arrangement::kFree}}},
        LayoutCase{"ThreeHundredVerticesCompared", 300, cycle(300), {}, {kRows, kNeato}},
        LayoutCase{"PastThreeHundredVerticesRowsAlone", 302, cycle(302), {}, {kRows}},
        LayoutCase{"PastThreeHundredVerticesSfdp", 301, cycle(301), {}, {kSfdp}}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

// Counts handed out in the order the layouts are asked for.
picture::CrossingCount counting(const std::vector<std::optional<std::size_t>>& counts, int& asked) {
  return [counts, &asked](const Layout&) { return counts[static_cast<std::size_t>(asked++)]; };
}

TEST(Choose, KeepsTheLayoutThatCrossesFewerEdges) {
  int asked = 0;
  EXPECT_EQ(kNeato, picture::choose({kRows, kNeato}, counting({3, 1}, asked)));
  EXPECT_EQ(2, asked);
}

TEST(Choose, KeepsTheFirstOnATie) {
  int asked = 0;
  EXPECT_EQ(kRows, picture::choose({kRows, kNeato}, counting({2, 2}, asked)));
}

TEST(Choose, LaysOutNothingForALoneCandidate) {
  int asked = 0;
  EXPECT_EQ(kTrees, picture::choose({kTrees}, counting({}, asked)));
  EXPECT_EQ(0, asked);
}

TEST(Choose, FailsWhenALayoutFails) {
  int asked = 0;
  EXPECT_EQ(std::nullopt, picture::choose({kRows, kNeato}, counting({1, std::nullopt}, asked)));
}

}  // namespace
