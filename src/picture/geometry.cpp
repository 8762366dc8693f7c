/*
 * Computes the numbers by which a layout is chosen, judged and fitted: row lengths, tree depths,
 * crossings, near misses, scale and rotation. The functions keep no state and work only on their
 * arguments, with vertex ids as indices, so a vector of positions or parents needs an entry for
 * each vertex that an edge or step names. Curves are first flattened by appendCurve into points,
 * the form in which nearMisses measures an edge.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace picture {
namespace {

// The shape a bipartite picture's rows aim at, width to height.
constexpr double kLandscape = 1.5;
// The most edges times bands below the first that a wrapped layout takes.
constexpr std::size_t kMostPassing = 4000;

// The distance from p to the segment from a to b.
double distanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  // The nearest point lies at fraction t of the way from a to b, and length is the squared length,
  // which the projection needs. Clamping keeps it on the segment: from (13,4) to the segment
  // (0,0)-(10,0), t is 1.3, cut to 1, and the distance is 5. A segment of no length is measured as
  // the point a.
  const double t =
      length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

// Samples a chain of cubic Bézier pieces in which each piece starts at the last control point of
// the one before. Four controls add 17 points and seven add 33; fewer than four add none, and
// controls left over after the last whole piece are ignored.
void appendCurve(const std::vector<Point>& controls, std::vector<Point>& points) {
  constexpr int kSamples = 16;
  for (std::size_t i = 0; i + 3 < controls.size(); i += 3) {
    const Point* p = &controls[i];
    // Later pieces start at k = 1, since their first point is the end of the piece before and
    // would otherwise appear twice.
    for (int k = i == 0 ? 0 : 1; k <= kSamples; ++k) {
      const double t = static_cast<double>(k) / kSamples;
      const double u = 1 - t;
      const auto along = [&](double Point::*axis) {
        return u * u * u * (p[0].*axis) + 3 * u * u * t * (p[1].*axis) +
               3 * u * t * t * (p[2].*axis) + t * t * t * (p[3].*axis);
      };
      points.push_back({along(&Point::x), along(&Point::y)});
    }
  }
}

// Counts pairs of an edge and a vertex it does not join whose centre lies closer to the edge than
// radius plus clearance. A pair counts once, however many of the edge's segments come near, and a
// centre at exactly that distance does not count.
std::size_t nearMisses(const std::vector<Point>& at, double radius, double clearance,
                       const std::vector<DrawnEdge>& edges) {
  std::size_t misses = 0;
  const double nearest = radius + clearance;
  for (const DrawnEdge& edge : edges) {
    if (edge.points.empty()) {
      continue;
    }
    double left = edge.points.front().x;
    double right = left;
    double bottom = edge.points.front().y;
    double top = bottom;
    for (const Point p : edge.points) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
    }
    for (std::size_t v = 0; v < at.size(); ++v) {
      const Point c = at[v];
      const bool joined = static_cast<int>(v) == edge.from || static_cast<int>(v) == edge.to;
      // Most vertices lie far from the edge's box, which costs four comparisons.
      if (joined || c.x < left - nearest || c.x > right + nearest || c.y < bottom - nearest ||
          c.y > top + nearest) {
        continue;
      }
      for (std::size_t i = 0; i + 1 < edge.points.size(); ++i) {
        if (distanceToSegment(c, edge.points[i], edge.points[i + 1]) < nearest) {
          ++misses;
          break;
        }
      }
    }
  }
  return misses;
}

// A vertex that no kEnter step reaches keeps -1, which marks a root and also a vertex the search
// never came to.
std::vector<int> parentsOf(int vertexCount, const std::vector<SearchStep>& steps) {
  std::vector<int> parents(static_cast<std::size_t>(vertexCount), -1);
  for (const SearchStep& step : steps) {
    if (step.kind == SearchStep::Kind::kEnter) {
      parents[static_cast<std::size_t>(step.neighbour)] = step.vertex;
    }
  }
  return parents;
}

// Finds depths by climbing from each vertex to a root or a known depth, then filling in the path
// on the way back, so no depth is worked out twice. With parents {-1, 2, 0} the depths are 0, 2, 1
// and the result is 1. Equal depths give the lowest id, and no vertices give 0. The parents must
// form no cycle, or the climb would not end.
int deepestOf(const std::vector<int>& parents) {
  std::vector<int> depth(parents.size(), -1);
  int deepest = 0;
  for (std::size_t v = 0; v < parents.size(); ++v) {
    std::vector<std::size_t> path;
    std::size_t up = v;
    while (depth[up] < 0 && parents[up] >= 0) {
      path.push_back(up);
      up = static_cast<std::size_t>(parents[up]);
    }
    // A root gets depth 0; a depth already known stays as it is.
    depth[up] = std::max(depth[up], 0);
    for (auto at = path.rbegin(); at != path.rend(); ++at) {
      depth[*at] = depth[static_cast<std::size_t>(parents[*at])] + 1;
    }
    if (depth[v] > depth[static_cast<std::size_t>(deepest)]) {
      deepest = static_cast<int>(v);
    }
  }
  return deepest;
}

std::size_t rowLength(std::size_t sideF, std::size_t sideT, std::size_t isolated, int edges,
                      double width) {
  // At least 1, so that a length is always tried and the result, by which arrangeRows divides, is
  // never 0.
  const std::size_t side = std::max({sideF, sideT, isolated, std::size_t{1}});
  std::size_t best = side;
  double bestCost = std::numeric_limits<double>::infinity();
  for (std::size_t length = 1; length <= side; ++length) {
    const auto rowsFor = [&](std::size_t count) { return (count + length - 1) / length; };
    // An edge between bands passes every row between its ends, and dot
    // lays out a node of its own in each: past a few thousand such nodes,
    // the layout takes many times as long, and its rows widen past the
    // estimate. Measured on 2,000 vertices and 6,000 edges, wrapped: four
    // times as long, and a strip.
    const std::size_t bands = rowsFor(std::max(sideF, sideT));
    // A length equal to side is never passed over, so one candidate remains however many edges
    // there are. With 1,000 edges, five bands are still taken (4,000) and six are not (5,000).
    if (length < side && bands > 1 &&
        static_cast<std::size_t>(edges) * (bands - 1) > kMostPassing) {
      continue;
    }
    const auto rows = static_cast<double>(2 * rowsFor(std::max(sideF, sideT)) + rowsFor(isolated));
    const double across = static_cast<double>(length) * (width + kNodeSep);
    const double down = rows * (width + kRankSep);
    // The logarithm weighs too wide and too narrow alike: shapes of 3 and 0.75 are both a factor
    // of 2 from 1.5 and cost the same. On a tie the shorter length stays.
    const double cost = std::abs(std::log(across / down / kLandscape));
    if (cost < bestCost) {
      best = length;
      bestCost = cost;
    }
  }
  return best;
}

std::vector<std::pair<int, int>> edgesOf(const Graph& g) {
  std::vector<std::pair<int, int>> edges;
  for (int v = 0; v < g.vertexCount(); ++v) {
    for (const Node* n = g.neighbours(v); n != nullptr; n = n->next) {
      // An undirected edge stands in both ends' lists; taking it from the lower id gives it once.
      if (v < n->id) {
        edges.emplace_back(v, n->id);
      }
    }
  }
  return edges;
}

// Compares every two edges, so the time grows with the square of their number. Two edges cross
// when each one's ends lie strictly on opposite sides of the other's line, as (0,0)-(2,2) and
// (0,2)-(2,0) do. An end that just touches the other line gives side 0 and no crossing.
std::size_t crossings(const std::vector<Point>& at, const std::vector<std::pair<int, int>>& edges) {
  const auto side = [&](int a, int b, int c) {
    const Point p = at[static_cast<std::size_t>(a)];
    const Point q = at[static_cast<std::size_t>(b)];
    const Point r = at[static_cast<std::size_t>(c)];
    const double turn = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    return turn > 0 ? 1 : turn < 0 ? -1 : 0;
  };
  std::size_t count = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const auto [a, b] = edges[i];
      const auto [c, d] = edges[j];
      // Edges with a common vertex meet there in any layout, so they are not counted.
      if (a == c || a == d || b == c || b == d) {
        continue;
      }
      if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) {
        ++count;
      }
    }
  }
  return count;
}

// The largest factor at which the points, with a rim of radius and margin around them, fit the
// width and height. Centres spanning 8 by 3 with a rim of 2 in all, fitted into 20 by 20, give
// min(20/10, 20/5) = 2. The rim is scaled too. No points set no limit, hence infinity.
double fittingScale(const std::vector<Point>& at, double radius, double margin, double width,
                    double height) {
  if (at.empty()) {
    return std::numeric_limits<double>::infinity();
  }
  const auto [left, right] =
      std::minmax_element(at.begin(), at.end(), [](Point a, Point b) { return a.x < b.x; });
  const auto [bottom, top] =
      std::minmax_element(at.begin(), at.end(), [](Point a, Point b) { return a.y < b.y; });
  const double rim = 2 * (radius + margin);
  return std::min(width / (right->x - left->x + rim), height / (top->y - bottom->y + rim));
}

Point meanOf(const std::vector<Point>& points) {
  Point mean;
  for (const Point p : points) {
    mean.x += p.x;
    mean.y += p.y;
  }
  // Dividing by at least 1 makes the mean of no points (0,0).
  const auto count = static_cast<double>(std::max<std::size_t>(1, points.size()));
  return {mean.x / count, mean.y / count};
}

// The angle that turns the points' direction of greatest spread onto the x axis, from their second
// moments about the mean. For (0,0) and (1,1), xx equals yy and xy is positive, so the result is
// minus a quarter of pi. Points without a main direction give zero.
double levellingAngle(const std::vector<Point>& points) {
  const Point mean = meanOf(points);
  double xx = 0;
  double yy = 0;
  double xy = 0;
  for (const Point p : points) {
    const double dx = p.x - mean.x;
    const double dy = p.y - mean.y;
    xx += dx * dx;
    yy += dy * dy;
    xy += dx * dy;
  }
  return -std::atan2(2 * xy, xx - yy) / 2;
}

// The result is relative to centre, which itself goes to (0,0); a caller that wants the point back
// in place must add centre. Turning (2,1) about (1,1) by half of pi gives (0,1).
Point turned(Point p, Point centre, double angle) {
  const double dx = p.x - centre.x;
  const double dy = p.y - centre.y;
  return {dx * std::cos(angle) - dy * std::sin(angle), dx * std::sin(angle) + dy * std::cos(angle)};
}

}  // namespace picture
