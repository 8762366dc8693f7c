#include "bipartite.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "capture.h"
#include "transcript.h"

namespace {

using transcript::arrays;
using transcript::trace;

struct Search {
  const char* name;
  int n;
  std::vector<std::pair<int, int>> pairs;
  std::string expected;    // the trace lines and both dumps
  std::vector<int> cycle;  // the odd cycle of the first conflict; empty when bipartite
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Search& c, std::ostream* os) { *os << c.name; }

class BipartiteSearch : public testing::TestWithParam<Search> {};

TEST_P(BipartiteSearch, TracesDumpsAndDecides) {
  const Search& s = GetParam();
  CapturedOutput out;
  Graph g(s.n);
  for (const auto& [va, vb] : s.pairs) {
    g.addEdge(va, vb);
  }
  out.take();
  const Bipartite b(&g);
  EXPECT_EQ(s.expected, out.take());
  EXPECT_EQ(s.cycle.empty(), b.isBipartite());
  EXPECT_EQ(s.cycle, b.oddCycle());
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, BipartiteSearch,
    testing::ValuesIn(std::vector<Search>{
        {"NoVertices", 0, {}, arrays("", ""), {}},
        // Every vertex is a root of its own and keeps the colour false.
        {"NoEdges",
         3,
         {},
         trace(0, "") + trace(1, "") + trace(2, "") + arrays("T, T, T, ", "F, F, F, "),
         {}},
        {"OneEdge",
         2,
         {{0, 1}},
         trace(0, "1, ") + trace(1, "0, ") + arrays("T, T, ", "F, T, "),
         {}},
        // The conflict is met at 2 (neighbour 0) and again at 0 (neighbour 2).
        {"Triangle",
         3,
         {{0, 1}, {1, 2}, {2, 0}},
         trace(0, "1, 2, ") + trace(1, "0, 2, ") + trace(2, "1, 0, ") +
             arrays("T, T, T, ", "F, T, F, "),
         {0, 1, 2}},
        // 2's conflict with 0 ends its list before 3, so 3 is a new root,
        // coloured false, and meets its own conflict with 2.
        {"ConflictSkipsTheRestOfAList",
         4,
         {{0, 1}, {1, 2}, {2, 0}, {2, 3}},
         trace(0, "1, 2, ") + trace(1, "0, 2, ") + trace(2, "1, 0, 3, ") + trace(3, "2, ") +
             arrays("T, T, T, T, ", "F, T, F, F, "),
         {0, 1, 2}},
        {"EvenCycle",
         4,
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}},
         trace(0, "1, 3, ") + trace(1, "0, 2, ") + trace(2, "1, 3, ") + trace(3, "2, 0, ") +
             arrays("T, T, T, T, ", "F, T, F, T, "),
         {}},
        // Deep before wide: 0's second neighbour, 2, is entered from 3,
        // below 0's first neighbour, and coloured from 3.
        {"DepthFirstOrder",
         5,
         {{0, 1}, {0, 2}, {1, 3}, {3, 2}, {2, 4}},
         trace(0, "1, 2, ") + trace(1, "0, 3, ") + trace(3, "1, 2, ") + trace(2, "0, 3, 4, ") +
             trace(4, "2, ") + arrays("T, T, T, T, T, ", "F, T, T, F, F, "),
         {}},
        // 3's conflict with 1 ends only 3's list, and 1's own conflict with
        // 3 only 1's: 0 goes on to 4 and colours it from itself. The cycle
        // starts below the root, at the ancestor 1.
        {"AncestorGoesOnAfterAConflict",
         5,
         {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {0, 4}},
         trace(0, "1, 4, ") + trace(1, "0, 2, 3, ") + trace(2, "1, 3, ") + trace(3, "2, 1, ") +
             trace(4, "0, ") + arrays("T, T, T, T, T, ", "F, T, F, T, T, "),
         {1, 2, 3}},
        {"ConflictInTheSecondComponent",
         5,
         {{0, 1}, {2, 3}, {3, 4}, {4, 2}},
         trace(0, "1, ") + trace(1, "0, ") + trace(2, "3, 4, ") + trace(3, "2, 4, ") +
             trace(4, "3, 2, ") + arrays("T, T, T, T, T, ", "F, T, F, T, F, "),
         {2, 3, 4}},
    }),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Bipartite, DfsReportsAnIdOutOfRange) {
  CapturedOutput out;
  Graph g(2);
  Bipartite b(&g);
  out.take();
  b.dfs(&g, 2);
  b.dfs(&g, -1);
  EXPECT_EQ(
      "Bipartite::dfs(): vertex 2 is out of bounds 0, 1. Abort.\n"
      "Bipartite::dfs(): vertex -1 is out of bounds 0, 1. Abort.\n",
      out.take());
  EXPECT_TRUE(b.isBipartite());
}

// A million nested steps: a search recursing on the machine stack would
// overflow it long before the end of the path.
TEST(Bipartite, SearchesAMillionVertexChain) {
  const int n = 1000000;
  CapturedOutput out;
  Graph g(n);
  for (int v = 0; v + 1 < n; ++v) {
    g.addEdge(v, v + 1);
  }
  const Bipartite b(&g);
  EXPECT_TRUE(transcript::chainAnalysis(n) == out.take()) << "the trace or the dumps differ";
  EXPECT_TRUE(b.isBipartite());
}

}  // namespace

// Beside SearchStep, in the global namespace, where the comparisons and gtest
// look for them.
bool operator==(const SearchStep& a, const SearchStep& b) {
  return a.kind == b.kind && a.vertex == b.vertex && a.neighbour == b.neighbour;
}

void PrintTo(const SearchStep& step, std::ostream* os) {
  const std::array<const char*, 5> names = {"root", "enter", "check", "conflict", "leave"};
  *os << names.at(static_cast<std::size_t>(step.kind)) << " " << step.vertex << " "
      << step.neighbour;
}

namespace {

using Kind = SearchStep::Kind;

// Deep before wide: 2 is entered from 3, not from 0, and its edge to 0 is
// then checked from both ends. A caller that asks gets every step.
TEST(Bipartite, RecordsItsStepsWhenAsked) {
  CapturedOutput out;
  Graph g(6);
  for (const auto& [va, vb] :
       std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 3}, {3, 2}, {2, 4}}) {
    g.addEdge(va, vb);
  }
  std::vector<SearchStep> steps;
  const Bipartite b(&g, &steps);
  EXPECT_EQ((std::vector<SearchStep>{{Kind::kRoot, 0, -1},
                                     {Kind::kEnter, 0, 1},
                                     {Kind::kCheck, 1, 0},
                                     {Kind::kEnter, 1, 3},
                                     {Kind::kCheck, 3, 1},
                                     {Kind::kEnter, 3, 2},
                                     {Kind::kCheck, 2, 0},
                                     {Kind::kCheck, 2, 3},
                                     {Kind::kEnter, 2, 4},
                                     {Kind::kCheck, 4, 2},
                                     {Kind::kLeave, 4, 2},
                                     {Kind::kLeave, 2, 3},
                                     {Kind::kLeave, 3, 1},
                                     {Kind::kLeave, 1, 0},
                                     {Kind::kCheck, 0, 2},
                                     {Kind::kLeave, 0, -1},
                                     {Kind::kRoot, 5, -1},
                                     {Kind::kLeave, 5, -1}}),
            steps);
}

// The triangle with its tail: 2's conflict with 0 skips 3, which the root
// loop takes up later, with a conflict of its own.
TEST(Bipartite, RecordsAConflictThatCutsAListShort) {
  CapturedOutput out;
  Graph g(4);
  for (const auto& [va, vb] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}, {2, 3}}) {
    g.addEdge(va, vb);
  }
  std::vector<SearchStep> steps;
  const Bipartite b(&g, &steps);
  EXPECT_EQ((std::vector<SearchStep>{{Kind::kRoot, 0, -1},
                                     {Kind::kEnter, 0, 1},
                                     {Kind::kCheck, 1, 0},
                                     {Kind::kEnter, 1, 2},
                                     {Kind::kCheck, 2, 1},
                                     {Kind::kConflict, 2, 0},
                                     {Kind::kLeave, 2, 1},
                                     {Kind::kLeave, 1, 0},
                                     {Kind::kConflict, 0, 2},
                                     {Kind::kLeave, 0, -1},
                                     {Kind::kRoot, 3, -1},
                                     {Kind::kConflict, 3, 2},
                                     {Kind::kLeave, 3, -1}}),
            steps);
}

}  // namespace
