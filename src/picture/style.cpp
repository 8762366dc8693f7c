#include "style.h"

#include <algorithm>

namespace picture {
namespace {

using graphviz::setAttribute;
using graphviz::setDefault;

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

void setDefaults(Agraph_t* root, const Graph& g, const Layout& layout, bool page) {
  const std::string& engine = layout.engine;
  setDefault(root, AGRAPH, "layout", engine);
  // The verdict first, above the picture, so that a tall one shows it too.
  setDefault(root, AGRAPH, "labelloc", "t");
  setDefault(root, AGRAPH, "fontname", "Helvetica");
  setDefault(root, AGRAPH, "outputorder", "edgesfirst");
  if (engine == "dot") {
    setDefault(root, AGRAPH, "ranksep", std::to_string(kRankSep));
    // Crossing reduction costs the square of the edges a pass: past a
    // thousand edges, a quarter of its passes keep nearly all it gains
    // (under 1% more crossings on 2,000 vertices and 6,000 edges) in 60 to
    // 80% of the time.
    if (g.undirectedEdgeCount() > kManyEdges) {
      setDefault(root, AGRAPH, "mclimit", "0.25");
    }
  } else {
    setDefault(root, AGRAPH, "overlap", "false");
    if (page) {
      setDefault(root, AGRAPH, "overlap_scaling", kPageOverlapScaling);
    }
    // Edges routed around the vertices they do not join.
    if (routesEdges(g) && !layout.close) {
      setDefault(root, AGRAPH, "splines", "true");
      // sep, between the nodes, must be larger than esep: the page's by as
      // little as it may, to keep its layout close.
      setDefault(root, AGRAPH, "esep", "+" + std::to_string(kEdgeMargin));
      setDefault(root, AGRAPH, "sep", "+" + std::to_string(kEdgeMargin + (page ? 1 : 4)));
    }
  }
  // Every circle the size of the longest id's, so that sizes say nothing.
  setDefault(root, AGNODE, "shape", "circle");
  setDefault(root, AGNODE, "fixedsize", "true");
  setDefault(root, AGNODE, "width", std::to_string(nodeWidth(g, page)));
  if (page) {
    setDefault(root, AGNODE, "fontsize", std::to_string(kPageFontSize));
  }
  setDefault(root, AGNODE, "style", "filled");
  setDefault(root, AGNODE, "fontname", "Helvetica");
  setDefault(root, AGNODE, "color", "white");
  setDefault(root, AGNODE, "fillcolor", kFillF);
  setDefault(root, AGNODE, "fontcolor", "white");
  setDefault(root, AGEDGE, "color", kOtherStroke);
  setDefault(root, AGEDGE, "style", "dashed");
  setDefault(root, AGEDGE, "penwidth", "1");
}

void setBare(Agraph_t* root) {
  setDefault(root, AGNODE, "style", "solid");
  setDefault(root, AGNODE, "color", "black");
  setDefault(root, AGNODE, "fontcolor", "black");
  setDefault(root, AGEDGE, "color", "black");
  setDefault(root, AGEDGE, "style", "solid");
}

void styleT(Agnode_t* node) {
  setAttribute(node, "fillcolor", kFillT);
  setAttribute(node, "fontcolor", "black");
}

void styleEdge(Agedge_t* edge, EdgeKind kind) {
  switch (kind) {
    case EdgeKind::kCycle:
    case EdgeKind::kFirstConflict:
      setAttribute(edge, "color", kConflictStroke);
      setAttribute(edge, "penwidth", "4");
      // The first conflict is marked by its dashes, which the caption
      // names: a label on the edge would lie across the vertices near it.
      setAttribute(edge, "style", kind == EdgeKind::kFirstConflict ? "dashed" : "solid");
      break;
    case EdgeKind::kConflict:
      setAttribute(edge, "color", kConflictStroke);
      setAttribute(edge, "penwidth", "2");
      setAttribute(edge, "style", "solid");
      break;
    case EdgeKind::kTree:
      setAttribute(edge, "color", kTreeStroke);
      setAttribute(edge, "penwidth", "1.5");
      setAttribute(edge, "style", "solid");
      break;
    case EdgeKind::kBetween:
      break;  // the defaults
  }
}

}  // namespace picture
