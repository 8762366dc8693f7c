#include "style.h"

#include <algorithm>

#include "geometry.h"

namespace picture {
namespace {

const char* const kFillF = "#1f4e9c";
const char* const kFillT = "#ffb000";
const char* const kTreeStroke = "#303030";
const char* const kOtherStroke = "#a8a8a8";
const char* const kConflictStroke = "#d62728";  // no other edge is red
constexpr int kManyEdges = 1000;
constexpr double kNodeWidth = 0.25;
constexpr double kWidthPerDigit = 0.1;
constexpr double kPageNodeWidth = 0.2;
constexpr double kPageWidthPerDigit = 0.2;
// The margin, in points, that routed edges keep round each node: more than
// an edge's clearance of a ring, a quarter of its radius, needs, but less
// and Graphviz finds no route between near nodes and draws every edge
// straight.
constexpr int kEdgeMargin = 16;
// How far Graphviz's overlap removal first spreads the page's layout: an
// edge 1.5 node widths long, not its own 4, again so that the labels read
// larger beside the layout's spacing.
const char* const kPageOverlapScaling = "-1.5";

}  // namespace

double nodeWidth(const Graph& g, bool page) {
  const auto digits = static_cast<double>(std::to_string(std::max(0, g.vertexCount() - 1)).size());
  return page ? kPageNodeWidth + kPageWidthPerDigit * digits : kNodeWidth + kWidthPerDigit * digits;
}

void setDefaults(Description& described, const Graph& g, const Layout& layout, bool page) {
  const std::string& engine = layout.engine;
  Attributes& root = described.graphDefaults;
  Attributes& node = described.nodeDefaults;
  Attributes& edge = described.edgeDefaults;
  set(root, "layout", engine);
  // The verdict first, above the picture, so that a tall one shows it too.
  set(root, "labelloc", "t");
  set(root, "fontname", "Helvetica");
  set(root, "outputorder", "edgesfirst");
  if (engine == "dot") {
    set(root, "ranksep", std::to_string(kRankSep));
    // Crossing reduction costs the square of the edges a pass: past a
    // thousand edges, a quarter of its passes keep nearly all it gains
    // (under 1% more crossings on 2,000 vertices and 6,000 edges) in 60 to
    // 80% of the time.
    if (g.undirectedEdgeCount() > kManyEdges) {
      set(root, "mclimit", "0.25");
    }
  } else {
    set(root, "overlap", "false");
    if (page) {
      set(root, "overlap_scaling", kPageOverlapScaling);
    }
    // Edges routed around the vertices they do not join.
    if (routesEdges(g) && !layout.close) {
      set(root, "splines", "true");
      // sep, between the nodes, must be larger than esep: the page's by as
      // little as it may, to keep its layout close.
      set(root, "esep", "+" + std::to_string(kEdgeMargin));
      set(root, "sep", "+" + std::to_string(kEdgeMargin + (page ? 1 : 4)));
    }
  }
  // Every circle the size of the longest id's, so that sizes say nothing.
  set(node, "shape", "circle");
  set(node, "fixedsize", "true");
  set(node, "width", std::to_string(nodeWidth(g, page)));
  if (page) {
    set(node, "fontsize", std::to_string(kPageFontSize));
  }
  set(node, "style", "filled");
  set(node, "fontname", "Helvetica");
  set(node, "color", "white");
  set(node, "fillcolor", kFillF);
  set(node, "fontcolor", "white");
  set(edge, "color", kOtherStroke);
  set(edge, "style", "dashed");
  set(edge, "penwidth", "1");
}

void setBare(Description& described) {
  set(described.nodeDefaults, "style", "solid");
  set(described.nodeDefaults, "color", "black");
  set(described.nodeDefaults, "fontcolor", "black");
  set(described.edgeDefaults, "color", "black");
  set(described.edgeDefaults, "style", "solid");
}

void styleT(Attributes& node) {
  set(node, "fillcolor", kFillT);
  set(node, "fontcolor", "black");
}

void styleEdge(Attributes& edge, EdgeKind kind) {
  switch (kind) {
    case EdgeKind::kCycle:
    case EdgeKind::kFirstConflict:
      set(edge, "color", kConflictStroke);
      set(edge, "penwidth", "4");
      // The first conflict is marked by its dashes, which the caption
      // names: a label on the edge would lie across the vertices near it.
      set(edge, "style", kind == EdgeKind::kFirstConflict ? "dashed" : "solid");
      break;
    case EdgeKind::kConflict:
      set(edge, "color", kConflictStroke);
      set(edge, "penwidth", "2");
      set(edge, "style", "solid");
      break;
    case EdgeKind::kTree:
      set(edge, "color", kTreeStroke);
      set(edge, "penwidth", "1.5");
      set(edge, "style", "solid");
      break;
    case EdgeKind::kBetween:
      break;  // the defaults
  }
}

}  // namespace picture
