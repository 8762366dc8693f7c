/*
 * Checks three stages of picking a picture's layout: which layouts are proposed for a graph and a
 * request, how they are ordered by score, and which one is finally drawn. The first stage runs a
 * real search over each table graph and compares the whole list, so order counts as much as
 * content. The other two replace the layout engines with lambdas that return scores from a table
 * and record how they were called. That lets them check the number, order and pinning of calls as
 * well as the result.
 */
#include "layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "bipartite.h"
#include "geometry.h"
#include "graph.h"
#include "searched.h"

namespace {

using picture::Arrangement;
using picture::Layout;

// Joins each vertex to the next and wraps the last to 0, so n vertices give n edges: cycle(3) is
// 0-1, 1-2, 2-0. An even n can be split into two sides and an odd n cannot, which is how the cases
// choose whether rows are possible.
std::vector<std::pair<int, int>> cycle(int n) {
  std::vector<std::pair<int, int>> edges;
  edges.reserve(static_cast<std::size_t>(n));
  for (int v = 0; v < n; ++v) {
    edges.emplace_back(v, (v + 1) % n);
  }
  return edges;
}

// One graph and request with the exact list expected back. The vertex count is separate from the
// edges so that a case can have vertices without any edge, as in cycle(4) with 5 vertices.
struct LayoutCase {
  const char* name;
  int vertices;
  std::vector<std::pair<int, int>> edges;
  picture::LayoutRequest request;
  std::vector<Layout> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. A failure then shows the case's name instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Candidates : public testing::TestWithParam<LayoutCase> {};

TEST_P(Candidates, FollowTheRule) {
  const LayoutCase& c = GetParam();
  // Must outlive the call below, which reads its graph, its search and the parents worked out from
  // its steps.
  const Searched s(c.vertices, c.edges);
  EXPECT_EQ(c.expected, picture::candidates(s.graph, *s.search,
                                            picture::parentsOf(c.vertices, s.steps), c.request));
}

// What is asked for: the drawer's own choice of layout for a picture, the
// page and --bare, and an engine given by -K. The cases copy these: the
// requests made in place in the table, GCC 12 optimising takes for used
// uninitialised (-Wmaybe-uninitialized) as it destroys them.
const picture::LayoutRequest kDrawersChoice{"", false, false};
const picture::LayoutRequest kPage{"", true, false};
const picture::LayoutRequest kBare{"", false, true};
const picture::LayoutRequest kCircoGiven{"circo", false, false};
const picture::LayoutRequest kDotGivenForPage{"dot", true, false};
const picture::LayoutRequest kDotGivenForBare{"dot", false, true};

const Layout kRows{"dot", Arrangement::kRows};
const Layout kTrees{"dot", Arrangement::kTrees};
const Layout kNeato{"neato", Arrangement::kFree};
const Layout kSfdp{"sfdp", Arrangement::kFree};
const Layout kCirco{"circo", Arrangement::kFree};
// Only the trailing number tells these two apart, so their order here is part of what each
// expected list checks.
const std::vector<Layout> kStarts = {{"neato", Arrangement::kFree, 2},
                                     {"neato", Arrangement::kFree, 3}};

// The candidates first, then neato's other starts, then, if asked,
// circo and sfdp.
std::vector<Layout> then(std::vector<Layout> first, bool everyEngine) {
  first.insert(first.end(), kStarts.begin(), kStarts.end());
  if (everyEngine) {
    first.push_back(kCirco);
    first.push_back({"sfdp", Arrangement::kFree, 1});
  }
  return first;
}

// The page's candidates when its edges are routed: each again, close.
std::vector<Layout> closeToo(std::vector<Layout> routed) {
  // The count is taken before the loop because the loop grows the vector. All the open layouts
  // thus come first and their close copies follow in the same order: five layouts become ten, with
  // entry 5 the close form of entry 0.
  const std::size_t count = routed.size();
  for (std::size_t i = 0; i < count; ++i) {
    Layout close = routed[i];
    close.close = true;
    routed.push_back(close);
  }
  return routed;
}

// Each pair appears once, smaller id first, giving n(n-1)/2 edges.
std::vector<std::pair<int, int>> complete(int n) {
  std::vector<std::pair<int, int>> edges;
  for (int v = 0; v < n; ++v) {
    for (int w = v + 1; w < n; ++w) {
      edges.emplace_back(v, w);
    }
  }
  return edges;
}

// The cases, made once at their first use.
const std::vector<LayoutCase>& layoutCases() {
  // Several cases sit on either side of a limit. Going from 60 to 61 vertices drops circo and
  // sfdp, and for a page the close copies too. Past 300, one layout is left: rows for the even
  // cycle of 302, sfdp for the odd cycle of 301, which has no two sides. complete(17) has 17*16/2
  // = 136 edges on few vertices, so its missing close copies come from the edge count alone.
  static const std::vector<LayoutCase> cases{
      LayoutCase{"OddCycle", 3, cycle(3), kDrawersChoice, then({kNeato}, true)},
      LayoutCase{"EvenCycleRowsAgainstNeato", 4, cycle(4), kDrawersChoice,
                 then({kRows, kNeato}, true)},
      LayoutCase{"PathAsItsTree", 3, {{0, 1}, {1, 2}}, kDrawersChoice, {kTrees}},
      LayoutCase{"ForestWithAParentOfLargerId", 3, {{2, 1}, {0, 2}}, kDrawersChoice, {kTrees}},
      LayoutCase{"NoEdgeIsNoForest", 3, {}, kDrawersChoice, then({kRows, kNeato}, true)},
      LayoutCase{"IsolatedVertexComparedToo", 5, cycle(4), kDrawersChoice,
                 then({kRows, kNeato}, true)},
      LayoutCase{"PageHidesTheSides", 4, cycle(4), kPage, closeToo(then({kNeato}, true))},
      LayoutCase{
          "PageHidesAForestsSides", 3, {{0, 1}, {1, 2}}, kPage, closeToo(then({kNeato}, true))},
      LayoutCase{"PageOfSixtyVerticesTriesThemClose", 60, cycle(60), kPage,
                 closeToo(then({kNeato}, true))},
      LayoutCase{"PageOfSixtyOneVerticesRoutesNothing", 61, cycle(61), kPage,
                 then({kNeato}, false)},
      LayoutCase{"PageOfMoreThan120EdgesRoutesNothing", 17, complete(17), kPage,
                 then({kNeato}, true)},
      LayoutCase{"BareHidesTheSides", 3, {{0, 1}, {1, 2}}, kBare, then({kNeato}, true)},
      LayoutCase{"EngineGivenWins", 4, cycle(4), kCircoGiven, {{"circo", Arrangement::kFree}}},
      LayoutCase{"DotGivenKeepsTheRows", 4, cycle(4), kDotGivenForPage, {kRows}},
      LayoutCase{"DotGivenForBareHoldsNothing",
                 4,
                 cycle(4),
                 kDotGivenForBare,
                 {{"dot", Arrangement::kFree}}},
      LayoutCase{"SixtyVerticesTryEveryEngine", 60, cycle(60), kDrawersChoice,
                 then({kRows, kNeato}, true)},
      LayoutCase{"SixtyOneVerticesTryNeatoAlone", 61, cycle(61), kDrawersChoice,
                 then({kNeato}, false)},
      LayoutCase{"ThreeHundredVerticesCompared", 300, cycle(300), kDrawersChoice,
                 then({kRows, kNeato}, false)},
      LayoutCase{"PastThreeHundredVerticesRowsAlone", 302, cycle(302), kDrawersChoice, {kRows}},
      LayoutCase{"PastThreeHundredVerticesSfdp", 301, cycle(301), kDrawersChoice, {kSfdp}}};
  return cases;
}

// The name of each case becomes part of its test's name, so it must be unique in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layout, Candidates, testing::ValuesIn(layoutCases()),
                         [](const testing::TestParamInfo<LayoutCase>& param) {
                           return std::string(param.param.name);
                         });

using picture::Score;

// Scores handed out in the order the layouts are asked for.
picture::Scoring scoring(const std::vector<std::optional<Score>>& scores, int& asked) {
  // The layout passed in is ignored: the n-th call gets the n-th score, so a test must list its
  // scores in candidate order and supply one for every call expected. The scores are copied into
  // the lambda, while asked is a reference so that the test can read the number of calls
  // afterwards.
  return [scores, &asked](const Layout&) { return scores[static_cast<std::size_t>(asked++)]; };
}

using Ranked = std::optional<std::vector<Layout>>;

TEST(Rank, PutsTheLayoutThatCrossesFewerEdgesFirst) {
  int asked = 0;
  EXPECT_EQ(Ranked({kNeato, kRows}),
            picture::rank({kRows, kNeato}, scoring({Score{0, 3}, Score{0, 1}}, asked)));
  // Two candidates, two calls: each is laid out once, not again for every comparison.
  EXPECT_EQ(2, asked);
}

// The first number outweighs the second: 2 near misses with no crossing rank behind 1 with 10.
// Between the two with 1, crossings decide, 9 before 10.
TEST(Rank, PutsFewerNearMissesFirstWhateverTheyCross) {
  int asked = 0;
  EXPECT_EQ(Ranked({kCirco, kSfdp, kNeato}),
            picture::rank({kNeato, kCirco, kSfdp},
                          scoring({Score{2, 0}, Score{1, 9}, Score{1, 10}}, asked)));
}

// The third number settles a tie on the first two, lower first: kSfdp with 0 passes kCirco with 4
// although kCirco was offered earlier.
TEST(Rank, PutsLargerLabelsFirstOnlyAmongEqualCrossings) {
  int asked = 0;
  EXPECT_EQ(Ranked({kSfdp, kCirco, kNeato}),
            picture::rank({kNeato, kCirco, kSfdp},
                          scoring({Score{0, 1, 13}, Score{0, 0, 4}, Score{0, 0, 0}}, asked)));
}

// Equal scores need a stable order, since the candidates arrive in order of preference.
TEST(Rank, KeepsTheirOwnOrderOnATie) {
  int asked = 0;
  EXPECT_EQ(Ranked({kRows, kNeato, kCirco}),
            picture::rank({kRows, kNeato, kCirco},
                          scoring({Score{1, 2}, Score{1, 2}, Score{1, 2}}, asked)));
}

// The score list is empty, so the scoring must not be called at all; the count of 0 confirms it.
TEST(Rank, LaysOutNothingForALoneCandidate) {
  int asked = 0;
  EXPECT_EQ(Ranked({kTrees}), picture::rank({kTrees}, scoring({}, asked)));
  EXPECT_EQ(0, asked);
}

// One failed layout makes the whole ranking empty, even though the other candidate has a score.
TEST(Rank, FailsWhenALayoutFails) {
  int asked = 0;
  EXPECT_EQ(std::nullopt,
            picture::rank({kRows, kNeato}, scoring({Score{0, 1}, std::nullopt}, asked)));
}

// A choice among candidates: the score each gets laid out straight, in
// the candidates' order; the drawings of the best in turn, each its score
// and whether it routes; and the drawings expected, as indices into the
// candidates, with whether each was pinned where it was scored, then the
// one chosen.
struct ChoiceCase {
  const char* name;
  std::vector<Layout> candidates;
  std::vector<Score> straight;
  std::vector<std::pair<Score, bool>> drawings;
  std::vector<std::pair<std::size_t, bool>> drawn;
  std::size_t chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class Choose : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choose, DrawsTheBestInTurnUntilOnePassesNoVertex) {
  const ChoiceCase& c = GetParam();
  // Turns a layout back into its place in the candidates, so the candidates of a case must differ
  // from one another. A layout that is not among them gives the size of the list.
  const auto indexOf = [&](const Layout& layout) {
    return static_cast<std::size_t>(std::find(c.candidates.begin(), c.candidates.end(), layout) -
                                    c.candidates.begin());
  };
  const picture::Straight straight = [&](const Layout& layout) {
    const std::size_t i = indexOf(layout);
    // Each candidate placed apart, to tell where a drawing was pinned.
    return std::optional(picture::Placement{{{static_cast<double>(i), 0}}, c.straight[i], true});
  };
  std::vector<std::pair<std::size_t, bool>> drawn;
  const picture::Drawn draw = [&](const Layout& layout, const std::vector<picture::Point>* at) {
    const std::size_t i = indexOf(layout);
    // Pinned means given the positions from this same candidate's straight layout. Candidate 2 was
    // placed at x = 2, so positions from another candidate, or none, record false.
    drawn.emplace_back(i, at != nullptr && at->front().x == static_cast<double>(i));
    // The entry for this call is already in drawn, so the first call reads drawings[0]. Scores
    // follow the order of drawing, not the candidate's index.
    const auto& [score, routed] = c.drawings[drawn.size() - 1];
    return std::optional(picture::Placement{{}, score, routed});
  };
  const std::optional<picture::Choice> choice = picture::choose(c.candidates, straight, draw);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(c.drawn, drawn);
  EXPECT_EQ(c.drawn.size(), choice->drawn);
  EXPECT_EQ(c.chosen, indexOf(choice->layout));
  // The field best counts among the drawings made, not among the candidates. In the case where the
  // next one wins, best is 1 and drawn[1] names candidate 2.
  EXPECT_EQ(c.drawn[choice->best].first, c.chosen);
}

// Drawing stops at the first result with no near miss, at one that was not routed, or after three
// tries. The case with four candidates shows the last: kRows is not drawn, and the 1 near miss of
// the second drawing beats 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Layout, Choose,
    testing::Values(
        ChoiceCase{"TheBestRoutedCleanlyAlone",
                   {kNeato, kCirco, kSfdp},
                   {Score{0, 3}, Score{0, 1}, Score{0, 2}},
                   {{Score{0, 1}, true}},
                   {{1, true}},
                   1},
        ChoiceCase{"TheNextWhenTheBestRunsAnEdgePastAVertex",
                   {kNeato, kCirco, kSfdp},
                   {Score{0, 3}, Score{0, 1}, Score{0, 2}},
                   {{Score{1, 1}, true}, {Score{0, 2}, true}},
                   {{1, true}, {2, true}},
                   2},
        ChoiceCase{"TheLeastBadOfThreeWhenEveryOnePassesAVertex",
                   {kNeato, kCirco, kSfdp, kRows},
                   {Score{0, 0}, Score{0, 1}, Score{0, 2}, Score{0, 3}},
                   {{Score{2, 0}, true}, {Score{1, 1}, true}, {Score{3, 2}, true}},
                   {{0, true}, {1, true}, {2, true}},
                   1},
        ChoiceCase{"OneNotRoutedAsItIsWhateverItPasses",
                   {kNeato, kCirco},
                   {Score{0, 0}, Score{0, 1}},
                   {{Score{2, 0}, false}},
                   {{0, true}},
                   0},
        ChoiceCase{
            "ALoneCandidateLaidOutAfresh", {kTrees}, {}, {{Score{1, 0}, true}}, {{0, false}}, 0}),
    [](const testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

}  // namespace
