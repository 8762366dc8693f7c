#include "page_picture.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>

#include "description.h"
#include "geometry.h"
#include "layout.h"

namespace web {
namespace {

using picture::Description;
using picture::kPointsPerInch;
using picture::Layout;
using picture::Point;

// The page's Graphviz (Module.graphviz, which the page gives the module)
// lays dot out by engine and returns its "plain" text, then, if svg is set,
// the SVG it drew; null when Graphviz fails. The caller frees what it
// returns.
// clang-format off
EM_JS(char*, layOutByGraphviz, (const char* dot, const char* engine, bool svg), {
  let drawn;
  try {
    drawn = Module.graphviz(UTF8ToString(dot), UTF8ToString(engine), svg);
  } catch (error) {
    return 0;
  }
  const size = lengthBytesUTF8(drawn) + 1;
  const text = _malloc(size);
  stringToUTF8(drawn, text, size);
  return text;
});
// clang-format on

// A layout as Graphviz gave it: its vertices' centres, in vertex order, and
// their radius, in points; its edges as drawn; and the SVG it drew, if it
// was asked for.
struct LaidOut {
  std::vector<Point> at;
  double radius = 0;
  std::vector<picture::DrawnEdge> edges;
  std::string svg;
};

// Reads Graphviz's plain text (inches, y up, as its layouts are), then the
// SVG after its last line.
std::optional<LaidOut> readLaidOut(const std::string& drawn, std::size_t vertices) {
  const std::string end = "stop\n";
  const std::size_t stop = drawn.find(end);
  if (stop == std::string::npos) {
    return std::nullopt;
  }
  LaidOut laidOut;
  laidOut.at.resize(vertices);
  laidOut.svg = drawn.substr(stop + end.size());
  std::istringstream lines(drawn.substr(0, stop));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "node") {
      std::size_t v = 0;
      Point p;
      double width = 0;
      words >> v >> p.x >> p.y >> width;
      if (!words || v >= vertices) {
        return std::nullopt;
      }
      laidOut.at[v] = {p.x * kPointsPerInch, p.y * kPointsPerInch};
      laidOut.radius = width * kPointsPerInch / 2;
    } else if (kind == "edge") {
      picture::DrawnEdge edge;
      std::size_t count = 0;
      words >> edge.from >> edge.to >> count;
      std::vector<Point> controls(count);
      for (Point& p : controls) {
        words >> p.x >> p.y;
        p = {p.x * kPointsPerInch, p.y * kPointsPerInch};
      }
      if (!words) {
        return std::nullopt;
      }
      picture::appendCurve(controls, edge.points);
      laidOut.edges.push_back(std::move(edge));
    }
  }
  return laidOut;
}

std::optional<LaidOut> layOut(const Description& described, const std::string& engine, bool svg) {
  char* const drawn = layOutByGraphviz(picture::dotText(described).c_str(), engine.c_str(), svg);
  if (drawn == nullptr) {
    return std::nullopt;
  }
  const std::string text(drawn);
  std::free(drawn);  // NOLINT(cppcoreguidelines-no-malloc): made by the page's malloc
  return readLaidOut(text, described.nodes.size());
}

// described, its edges straight, laid out by engine, to be scored.
std::optional<LaidOut> layOutStraight(const Description& described, const std::string& engine) {
  return layOut(picture::straightened(described), engine, false);
}

// described drawn by neato with each vertex pinned at its point in at:
// neato moves nothing, but routes the edges as described says.
std::optional<LaidOut> pinned(Description described, const std::vector<Point>& at) {
  for (std::size_t v = 0; v < described.nodes.size(); ++v) {
    picture::set(described.nodes[v], "pos",
                 std::to_string(at[v].x / kPointsPerInch) + "," +
                     std::to_string(at[v].y / kPointsPerInch) + "!");
  }
  picture::set(described.graph, "overlap", "true");
  picture::set(described.graph, "layout", "neato");
  return layOut(described, "neato", true);
}

}  // namespace

bool pagePicture(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
                 std::string& picture) {
  const std::vector<int> parents = picture::parentsOf(g.vertexCount(), steps);
  picture::Drawing drawing;
  drawing.page = true;
  drawing.marks = picture::Drawing::Marks::kNoCaption;
  const auto placementOf = [&](const LaidOut& laidOut, bool routed) {
    return picture::Placement{
        laidOut.at, picture::scoreOf(g, laidOut.at, laidOut.radius, laidOut.edges, true), routed};
  };
  const picture::Straight straight =
      [&](const Layout& layout) -> std::optional<picture::Placement> {
    const Description d = picture::describe(g, search, parents, layout, drawing);
    const std::optional<LaidOut> laidOut = layOutStraight(d, layout.engine);
    if (!laidOut) {
      return std::nullopt;
    }
    picture::Placement placed = placementOf(*laidOut, picture::isRouted(d));
    if (placed.routed) {
      placed.score.nearMisses = 0;
    }
    return placed;
  };
  // Each drawing's SVG, in the order drawn.
  std::vector<std::string> svgs;
  const picture::Drawn drawn =
      [&](const Layout& layout, const std::vector<Point>* at) -> std::optional<picture::Placement> {
    const Description d = picture::describe(g, search, parents, layout, drawing);
    // A lone candidate, never scored, is laid out first, then drawn where
    // it was laid out.
    std::optional<LaidOut> laidOut;
    if (at != nullptr) {
      laidOut = pinned(d, *at);
    } else {
      laidOut = layOutStraight(d, layout.engine);
      if (laidOut) {
        laidOut = pinned(d, laidOut->at);
      }
    }
    if (!laidOut) {
      return std::nullopt;
    }
    svgs.push_back(std::move(laidOut->svg));
    return placementOf(*laidOut, picture::isRouted(d));
  };
  const std::optional<picture::Choice> choice =
      picture::choose(picture::candidates(g, search, parents, {"", true, false}), straight, drawn);
  if (!choice) {
    picture = "Graphviz could not lay the picture out";
    return false;
  }
  picture = svgs[choice->best];
  return true;
}

}  // namespace web
