#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "bipartite.h"
#include "graph.h"

// The plane geometry and the search's forest that the layout's choice and
// the rows rest on, apart from Graphviz, so that each is tried on small
// cases of its own.
namespace picture {

struct Point {
  double x = 0;
  double y = 0;
};

// Graphviz's points, in which its layouts place nodes, to the inch, in
// which it takes positions and sizes.
inline constexpr double kPointsPerInch = 72;

// dot's spacing, in inches, between the nodes of a row and between rows.
inline constexpr double kNodeSep = 0.25;
inline constexpr double kRankSep = 0.6;

// Each vertex's parent in the search's tree (the vertex it was entered
// from), -1 for a root, from the steps the search recorded over vertexCount
// vertices.
std::vector<int> parentsOf(int vertexCount, const std::vector<SearchStep>& steps);

// The vertex deepest in the search's trees, given each vertex's parent; the
// smallest such id on a tie, 0 when there is no vertex.
int deepestOf(const std::vector<int>& parents);

// How many vertices a row of a bipartite picture holds: the rows of each
// band (F above T) and of the isolated vertices below them shape the
// picture, estimated from nodes width inches wide and dot's spacing, as
// near to 3:2 as the sides and edges allow. A side that fits takes one row.
std::size_t rowLength(std::size_t sideF, std::size_t sideT, std::size_t isolated, int edges,
                      double width);

// g's edges, each once as its ends (v, w) with v < w, in the order of v's
// list.
std::vector<std::pair<int, int>> edgesOf(const Graph& g);

// The pairs of edges that cross when each is drawn straight between its
// ends' points at; edges that share an end, or where one only touches the
// other's line, do not.
std::size_t crossings(const std::vector<Point>& at, const std::vector<std::pair<int, int>>& edges);

// An edge as drawn: its ends' vertices and the line through points.
struct DrawnEdge {
  int from = 0;
  int to = 0;
  std::vector<Point> points;
};

// Appends to points points along the cubic Bezier pieces through controls
// (1 + 3k of them), the first point but for a piece that continues points:
// enough that a line through them strays from the curve by a small part of
// a point at the sizes pictures have.
void appendCurve(const std::vector<Point>& controls, std::vector<Point>& points);

// The pairs of an edge and a vertex it does not join, centred at at and of
// ring radius, such that the edge's line passes within clearance of the
// ring: a drawing where one edge reads as two, through a vertex between.
std::size_t nearMisses(const std::vector<Point>& at, double radius, double clearance,
                       const std::vector<DrawnEdge>& edges);

// The largest scale at which circles of radius centred at at, with margin
// more round them all, fit a box width by height; infinite when there are
// none.
double fittingScale(const std::vector<Point>& at, double radius, double margin, double width,
                    double height);

// The mean of points, (0, 0) when there are none.
Point meanOf(const std::vector<Point>& points);

// The angle, in radians, that turns points about their mean so that their
// longest extent (their first principal axis) lies along x.
double levellingAngle(const std::vector<Point>& points);

// p turned by angle about centre.
Point turned(Point p, Point centre, double angle);

}  // namespace picture
