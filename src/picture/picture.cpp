#include "picture.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "description.h"
#include "geometry.h"
#include "graphviz.h"
#include "layout.h"

namespace picture {
namespace {

using graphviz::setAttribute;

// A small graph laid out narrower than its caption is spread out to the
// caption's width and laid out again: dot's rows, of length vertices, by
// their spacing; neato's layout by its positions, scaled about their centre
// and pinned, so that the second pass only routes the edges. Other engines'
// layouts stay as they are.
bool widenToCaption(GVC_t* context, Agraph_t* root, const std::string& engine, std::size_t length) {
  constexpr double kPointsPerInch = 72;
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
  if (engine == "dot" && length >= 2) {
    const double nodes = drawn / kPointsPerInch - static_cast<double>(length - 1) * kNodeSep;
    setAttribute(
        root, "nodesep",
        std::to_string((caption / kPointsPerInch - nodes) / static_cast<double>(length - 1)));
  } else if (engine == "neato") {
    // Turned first so that the layout's longest extent lies across, as its
    // forces leave its direction free, then scaled to the caption's width.
    std::vector<Point> points;
    for (Agnode_t* n = agfstnode(root); n != nullptr; n = agnxtnode(root, n)) {
      points.push_back({ND_coord(n).x, ND_coord(n).y});
    }
    const Point centre = meanOf(points);
    const double angle = levellingAngle(points);
    double lowest = 0;
    double highest = 0;
    for (const Point p : points) {
      lowest = std::min(lowest, turned(p, centre, angle).x);
      highest = std::max(highest, turned(p, centre, angle).x);
    }
    const double node = ND_lw(agfstnode(root)) + ND_rw(agfstnode(root));  // every node's
    if (highest - lowest <= 0) {
      return true;
    }
    const double factor = std::max(1.0, (caption - node) / (highest - lowest)) / kPointsPerInch;
    graphviz::setDefault(root, AGNODE, "pos", "");
    std::size_t i = 0;
    for (Agnode_t* n = agfstnode(root); n != nullptr; n = agnxtnode(root, n), ++i) {
      const Point at = turned(points[i], centre, angle);
      setAttribute(n, "pos",
                   std::to_string(at.x * factor) + "," + std::to_string(at.y * factor) + "!");
    }
    // Scaled up, the positions overlap no more than they did.
    setAttribute(root, "overlap", "true");
  } else {
    return true;
  }
  gvFreeLayout(context, root);
  return gvLayout(context, root, engine.c_str()) == 0;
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
    const Description described = describe(g, search, parents, tried.front(), drawing);
    if (!graphviz::describe(described.graph.get(), picture)) {
      picture = "Graphviz could not write the graph";
      return false;
    }
    return true;
  }
  // One context for every layout, one at a time: Graphviz's text plugin
  // keeps what a context made past its end.
  const graphviz::ContextPtr context(gvContext());
  const auto layOut = [&](Description& d, const Layout& layout) {
    return gvLayout(context.get(), d.graph.get(), layout.engine.c_str()) == 0 &&
           widenToCaption(context.get(), d.graph.get(), layout.engine, d.rowLength);
  };
  const std::optional<Layout> chosen =
      choose(tried, [&](const Layout& layout) -> std::optional<std::size_t> {
        Description d = describe(g, search, parents, layout, drawing);
        if (!layOut(d, layout)) {
          return std::nullopt;
        }
        const std::size_t count =
            crossings(graphviz::centres(d.graph.get(), g.vertexCount()), edgesOf(g));
        gvFreeLayout(context.get(), d.graph.get());
        return count;
      });
  if (!chosen) {
    picture = "Graphviz's layout failed";
    return false;
  }
  Description described = describe(g, search, parents, *chosen, drawing);
  Agraph_t* const root = described.graph.get();
  if (!layOut(described, *chosen)) {
    picture = "Graphviz's " + chosen->engine + " layout failed";
    return false;
  }
  const bool rendered = graphviz::render(context.get(), root, format, picture);
  gvFreeLayout(context.get(), root);
  return rendered;
}

}  // namespace picture
