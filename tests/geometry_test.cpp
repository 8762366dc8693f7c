#include "geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using picture::Point;

// The corners of the unit square, 0 to 3 counter-clockwise from the origin.
const std::vector<Point> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(Crossings, ASquaresSidesCrossNothingAndItsDiagonalsOnce) {
  EXPECT_EQ(0U, picture::crossings(kSquare, {{0, 1}, {1, 2}, {2, 3}, {0, 3}}));
  EXPECT_EQ(1U, picture::crossings(kSquare, {{0, 2}, {1, 3}}));
  // The same cycle drawn as a bow tie: 0-1-3-2-0.
  EXPECT_EQ(1U, picture::crossings(kSquare, {{0, 1}, {1, 3}, {2, 3}, {0, 2}}));
}

TEST(Crossings, OneEdgeStraddlingTheOthersLineIsNoCrossing) {
  // 2-3 crosses the line through 0 and 1, beyond 1: 0 and 1 lie on one side
  // of 2-3.
  const std::vector<Point> at = {{0, 0}, {2, 0}, {3, -1}, {3, 1}};
  EXPECT_EQ(0U, picture::crossings(at, {{0, 1}, {2, 3}}));
}

TEST(Crossings, AnEndOnTheOtherEdgeOrASharedEndIsNoCrossing) {
  const std::vector<Point> at = {{0, 0}, {2, 0}, {1, 0}, {1, 1}};
  EXPECT_EQ(0U, picture::crossings(at, {{0, 1}, {2, 3}}));
  EXPECT_EQ(0U, picture::crossings(kSquare, {{0, 2}, {0, 1}, {0, 3}}));
}

// Three vertices in a row, 10 apart, of radius 2: the edge 0-2 drawn
// straight runs through 1; bent round it, it misses 1 by as much as its
// line allows.
const std::vector<Point> kThreeInARow = {{0, 0}, {10, 0}, {20, 0}};

TEST(NearMisses, AnEdgeThroughAVertexItDoesNotJoinIsOne) {
  EXPECT_EQ(1U, picture::nearMisses(kThreeInARow, 2, 0.5, {{0, 2, {{0, 0}, {20, 0}}}}));
}

TEST(NearMisses, AnEdgeWithinTheClearanceOfARingIsOneBeyondItNone) {
  // 2.4 from 1's centre: past its ring of 2, within 0.5 of it.
  EXPECT_EQ(1U, picture::nearMisses(kThreeInARow, 2, 0.5, {{0, 2, {{0, 0}, {10, 2.4}, {20, 0}}}}));
  EXPECT_EQ(0U, picture::nearMisses(kThreeInARow, 2, 0.5, {{0, 2, {{0, 0}, {10, 2.6}, {20, 0}}}}));
  // A straight line 2.4 above the row: 1 lies outside the line's own box.
  EXPECT_EQ(1U, picture::nearMisses(kThreeInARow, 2, 0.5, {{0, 2, {{0, 2.4}, {20, 2.4}}}}));
}

TEST(NearMisses, AnEdgesOwnEndsAreNoMiss) {
  EXPECT_EQ(0U, picture::nearMisses(kThreeInARow, 2, 0.5,
                                    {{0, 1, {{0, 0}, {10, 0}}}, {1, 2, {{10, 0}, {20, 0}}}}));
}

TEST(NearMisses, APointOfTheLineFarFromTheVertexDoesNotHideItsSegment) {
  // The segment from (5, -5) to (15, 5) passes through 1's centre, though
  // neither of its ends lies near it.
  EXPECT_EQ(
      1U, picture::nearMisses(kThreeInARow, 2, 0.5, {{0, 2, {{0, 0}, {5, -5}, {15, 5}, {20, 0}}}}));
}

TEST(FittingScale, IsSetByTheSideThatFillsItsBoxFirst) {
  // The square's vertices, of radius 1 with 1 more round them, span 5 by 5.
  EXPECT_DOUBLE_EQ(2, picture::fittingScale(kSquare, 1, 1, 10, 20));
  EXPECT_DOUBLE_EQ(2, picture::fittingScale(kSquare, 1, 1, 20, 10));
  EXPECT_DOUBLE_EQ(4, picture::fittingScale({{7, 7}}, 1, 1, 20, 16));
  EXPECT_TRUE(std::isinf(picture::fittingScale({}, 1, 1, 20, 16)));
}

TEST(DeepestOf, FindsTheDeepestVertexWhereverItsParentsIdsLie) {
  // 1 is the root; 2 is its child and 0 is 2's.
  EXPECT_EQ(0, picture::deepestOf({2, -1, 1}));
  // Two trees, 0-1-2 and 3-4: 2 is the deeper.
  EXPECT_EQ(2, picture::deepestOf({-1, 0, 1, -1, 3}));
  // A tie goes to the smaller id; roots alone are all at depth 0.
  EXPECT_EQ(1, picture::deepestOf({-1, 0, 0}));
  EXPECT_EQ(0, picture::deepestOf({-1, -1}));
}

TEST(ParentsOf, AreTheVerticesTheSearchEnteredFrom) {
  using Kind = SearchStep::Kind;
  const std::vector<SearchStep> steps = {
      {Kind::kRoot, 0, -1},  {Kind::kEnter, 0, 2}, {Kind::kCheck, 2, 0},
      {Kind::kEnter, 2, 1},  {Kind::kLeave, 1, 2}, {Kind::kLeave, 2, 0},
      {Kind::kLeave, 0, -1}, {Kind::kRoot, 3, -1}, {Kind::kLeave, 3, -1}};
  EXPECT_EQ((std::vector<int>{-1, 2, 0, -1}), picture::parentsOf(4, steps));
}

TEST(RowLength, ASideThatFitsTakesOneRow) {
  EXPECT_EQ(2U, picture::rowLength(2, 2, 0, 4, 0.35));
  EXPECT_EQ(3U, picture::rowLength(3, 1, 0, 3, 0.35));
}

TEST(RowLength, LongSidesWrapToNearlyThreeToTwo) {
  const std::size_t length = picture::rowLength(100, 100, 0, 150, 0.45);
  EXPECT_LT(length, 100U);
  const double across = static_cast<double>(length) * (0.45 + picture::kNodeSep);
  const double rows = 2.0 * std::ceil(100.0 / static_cast<double>(length));
  const double down = rows * (0.45 + picture::kRankSep);
  EXPECT_NEAR(1.5, across / down, 0.5);
}

TEST(RowLength, ManyEdgesBetweenBandsKeepEachSideInOneRow) {
  // Every edge would pass each band below its first: 5,000 such passes are
  // past what dot lays out quickly.
  EXPECT_EQ(100U, picture::rowLength(100, 100, 0, 5000, 0.45));
}

TEST(LevellingAngle, TurnsAColumnOfPointsIntoARow) {
  const std::vector<Point> column = {{5, 0}, {5, 1}, {5, 2}, {5, 4}};
  const Point centre = picture::meanOf(column);
  EXPECT_DOUBLE_EQ(5, centre.x);
  EXPECT_DOUBLE_EQ(1.75, centre.y);
  const double angle = picture::levellingAngle(column);
  double width = 0;
  for (const Point p : column) {
    const Point at = picture::turned(p, centre, angle);
    EXPECT_NEAR(0, at.y, 1e-9);
    width = std::max(width, std::abs(at.x));
  }
  EXPECT_NEAR(2.25, width, 1e-9);
}

}  // namespace
