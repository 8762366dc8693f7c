#include "picture.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "description.h"
#include "geometry.h"
#include "graphviz.h"
#include "layout.h"
#include "style.h"

namespace picture {
namespace {

using graphviz::setAttribute;

// Lays root out again by neato, each node pinned at its point in at, in
// node order: neato moves nothing, but routes the edges as root says, and
// places the caption.
bool pinAndLayOut(GVC_t* context, Agraph_t* root, const std::vector<Point>& at) {
  gvFreeLayout(context, root);
  std::size_t i = 0;
  for (Agnode_t* n = agfstnode(root); n != nullptr; n = agnxtnode(root, n), ++i) {
    setAttribute(n, "pos",
                 std::to_string(at[i].x / kPointsPerInch) + "," +
                     std::to_string(at[i].y / kPointsPerInch) + "!");
  }
  // Pinned, the positions overlap no more than they did. A graph's own
  // layout attribute names the engine that lays it out, whatever
  // gvLayout is asked for.
  setAttribute(root, "overlap", "true");
  setAttribute(root, "layout", "neato");
  return gvLayout(context, root, "neato") == 0;
}

// A small graph laid out narrower than its caption is spread out to the
// caption's width and laid out again: dot's rows, of length vertices, by
// their spacing; any other layout by its positions, scaled about their
// centre and pinned.
bool widenToCaption(GVC_t* context, Agraph_t* root, const std::string& engine, std::size_t length) {
  double left = 0;
  double right = 0;
  bool first = true;
  for (Agnode_t* node = agfstnode(root); node != nullptr; node = agnxtnode(root, node)) {
    const pointf at = ND_coord(node);
    left = first ? at.x - ND_lw(node) : std::min(left, at.x - ND_lw(node));
    right = first ? at.x + ND_rw(node) : std::max(right, at.x + ND_rw(node));
    first = false;
  }
  const double caption = GD_label(root) == nullptr ? 0 : GD_label(root)->dimen.x;
  const double drawn = right - left;
  if (first || drawn >= caption) {
    return true;
  }
  if (engine == "dot") {
    if (length < 2) {
      return true;
    }
    const double nodes = drawn / kPointsPerInch - static_cast<double>(length - 1) * kNodeSep;
    setAttribute(
        root, "nodesep",
        std::to_string((caption / kPointsPerInch - nodes) / static_cast<double>(length - 1)));
    gvFreeLayout(context, root);
    return gvLayout(context, root, "dot") == 0;
  }
  // Turned first so that the layout's longest extent lies across, as its
  // forces leave its direction free, then scaled to the caption's width.
  std::vector<Point> points = graphviz::centres(root);
  const Point centre = meanOf(points);
  const double angle = levellingAngle(points);
  double lowest = 0;
  double highest = 0;
  for (Point& p : points) {
    p = turned(p, centre, angle);
    lowest = std::min(lowest, p.x);
    highest = std::max(highest, p.x);
  }
  const double node = ND_lw(agfstnode(root)) + ND_rw(agfstnode(root));  // every node's
  if (highest - lowest <= 0) {
    return true;
  }
  const double factor = std::max(1.0, (caption - node) / (highest - lowest));
  std::transform(points.begin(), points.end(), points.begin(), [factor](Point p) {
    return Point{p.x * factor, p.y * factor};
  });
  return pinAndLayOut(context, root, points);
}

// Lays root out by engine, then, but for dot, again by neato from the
// positions engine gave, so that every layout but dot's places the
// caption, which neato does and other engines need not, and is widened to
// it alike.
bool layOut(GVC_t* context, Agraph_t* root, const std::string& engine, std::size_t rowLength) {
  return gvLayout(context, root, engine.c_str()) == 0 &&
         (engine == "dot" || engine == "neato" ||
          pinAndLayOut(context, root, graphviz::centres(root))) &&
         widenToCaption(context, root, engine, rowLength);
}

// Lays root out at, in node order, its edges routed round the vertices
// they do not join. Where vertices sit too near to route between, Graphviz
// draws every edge straight, and would warn of it: the drawer judges those
// edges as it judges any, and says nothing.
bool routeEdges(GVC_t* context, Agraph_t* root, const std::vector<Point>& at) {
  setAttribute(root, "splines", "true");
  const agerrlevel_t warnings = agseterr(AGERR);
  const bool laidOut = pinAndLayOut(context, root, at);
  agseterr(warnings);
  return laidOut;
}

}  // namespace

std::vector<std::string> engines() { return graphviz::engines(); }

bool draw(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
          const std::string& format, const Drawing& drawing, std::string& picture) {
  const std::vector<int> parents = parentsOf(g.vertexCount(), steps);
  const std::vector<Layout> tried = candidates(
      g, search, parents, {drawing.engine, drawing.page, drawing.marks == Drawing::Marks::kBare});
  // The description is laid out by whoever reads it: nothing is compared.
  if (format == "dot") {
    const graphviz::GraphPtr described =
        graphviz::build(describe(g, search, parents, tried.front(), drawing));
    if (!graphviz::describe(described.get(), picture)) {
      picture = "Graphviz could not write the graph";
      return false;
    }
    return true;
  }
  // One context for every layout, one at a time: Graphviz's text plugin
  // keeps what a context made past its end.
  const graphviz::ContextPtr context(gvContext());
  const auto scored = [&](Agraph_t* laidOut) {
    return picture::scoreOf(g, graphviz::centres(laidOut), graphviz::nodeRadius(laidOut),
                            graphviz::drawnEdges(laidOut), drawing.page);
  };
  std::string failure = "Graphviz's layout failed";
  const Straight straight = [&](const Layout& layout) -> std::optional<Placement> {
    const Description d = describe(g, search, parents, layout, drawing);
    const graphviz::GraphPtr graph = graphviz::build(straightened(d));
    Agraph_t* const laidOut = graph.get();
    const bool routed = isRouted(d);
    if (!layOut(context.get(), laidOut, layout.engine, d.rowLength)) {
      return std::nullopt;
    }
    Placement placed{graphviz::centres(laidOut), scored(laidOut), routed};
    if (routed) {
      placed.score.nearMisses = 0;
    }
    gvFreeLayout(context.get(), laidOut);
    return placed;
  };
  // The drawing last made, kept laid out for its rendering. A context frees
  // a layout as its last engine would, so each is freed before the next is
  // made.
  graphviz::GraphPtr last;
  const Drawn drawn = [&](const Layout& layout,
                          const std::vector<Point>* at) -> std::optional<Placement> {
    if (last) {
      gvFreeLayout(context.get(), last.get());
    }
    // Straight where it is laid out afresh, and routed, where it is to be,
    // at the points it was laid out at.
    const Description d = describe(g, search, parents, layout, drawing);
    last = graphviz::build(straightened(d));
    Agraph_t* const root = last.get();
    const bool routed = isRouted(d);
    // dot's edges are its own, laid out with its ranks.
    const bool laidOut =
        at == nullptr || layout.engine == "dot"
            ? layOut(context.get(), root, layout.engine, d.rowLength) &&
                  (!routed || routeEdges(context.get(), root, graphviz::centres(root)))
        : routed ? routeEdges(context.get(), root, *at)
                 : pinAndLayOut(context.get(), root, *at);
    if (!laidOut) {
      failure = "Graphviz's " + layout.engine + " layout failed";
      last.reset();
      return std::nullopt;
    }
    return Placement{graphviz::centres(root), scored(root), routed};
  };
  const std::optional<Choice> choice = choose(tried, straight, drawn);
  // The best, when it was not the last drawn, is drawn again.
  if (!choice || (choice->best + 1 != choice->drawn &&
                  !drawn(choice->layout, choice->at ? &*choice->at : nullptr))) {
    picture = failure;
    return false;
  }
  const bool rendered = graphviz::render(context.get(), last.get(), format, picture);
  gvFreeLayout(context.get(), last.get());
  return rendered;
}

}  // namespace picture
