#include "layout.h"

#include <algorithm>
#include <utility>

#include "style.h"

namespace picture {
namespace {

constexpr int kLargestForNeato = 300;
// The largest bipartite graph laid out both in rows and by neato.
constexpr int kMostCompared = 300;
constexpr int kMostComparedEdges = 900;
// The largest graph laid out by circo and sfdp as well as neato: circo
// takes minutes on 300 vertices.
constexpr int kMostForEveryEngine = 60;
// Measured on random graphs of twice as many edges as vertices, routing
// took 1.3 s at 60 vertices, 4.7 s at 100, 15 s at 150.
constexpr int kMostRoutedVertices = 60;
constexpr int kLastStart = 3;
// The most layouts whose edges are routed, each taking about a second on 60
// vertices.
constexpr std::size_t kMostRoutings = 3;

// The page's picture at its smallest screen, 1024 by 768: the box it is
// fitted to, in pixels, and the margin it keeps round its vertices, in
// points. A label's line, in the page's own font, is 1.15 times its font
// size, and reads from the back of a room at 20 pixels: a layout is scored
// by how far its labels fall short of 21, since a browser may round a
// font's ascent and its descent each to a whole pixel, and the box a
// browser fits to differs from this one by a fraction of a pixel.
constexpr double kPageBoxWidth = 538;
constexpr double kPageBoxHeight = 461;
constexpr double kPageMargin = 8;
constexpr double kLineToFont = 1.15;
constexpr double kLabelHeightAimed = 21;

std::string spreadEngine(const Graph& g) {
  return g.vertexCount() <= kLargestForNeato ? "neato" : "sfdp";
}

// Whether every edge of g is a tree edge of the search, and there is one.
bool isForest(const Graph& g, const std::vector<int>& parents) {
  const auto treeEdges =
      std::count_if(parents.begin(), parents.end(), [](int parent) { return parent >= 0; });
  return treeEdges > 0 && treeEdges == g.undirectedEdgeCount();
}

}  // namespace

bool routesEdges(const Graph& g) {
  return g.vertexCount() <= kMostRoutedVertices &&
         g.undirectedEdgeCount() <= 2 * kMostRoutedVertices;
}

std::vector<Layout> candidates(const Graph& g, const Bipartite& search,
                               const std::vector<int>& parents, const LayoutRequest& request) {
  const Arrangement held = !search.isBipartite() || request.bare ? Arrangement::kFree
                           : isForest(g, parents)                ? Arrangement::kTrees
                                                                 : Arrangement::kRows;
  if (!request.engine.empty()) {
    return {{request.engine, request.engine == "dot" ? held : Arrangement::kFree}};
  }
  const bool free = request.page || held == Arrangement::kFree;
  if (!free && held == Arrangement::kTrees) {
    return {{"dot", held}};
  }
  std::vector<Layout> tried;
  if (free) {
    tried.push_back({spreadEngine(g), Arrangement::kFree});
  } else {
    tried.push_back({"dot", Arrangement::kRows});
    if (g.vertexCount() > kMostCompared || g.undirectedEdgeCount() > kMostComparedEdges) {
      return tried;
    }
    tried.push_back({"neato", Arrangement::kFree});
  }
  // neato's own first positions are those of start 1.
  if (g.vertexCount() <= kLargestForNeato) {
    for (int start = 2; start <= kLastStart; ++start) {
      tried.push_back({"neato", Arrangement::kFree, start});
    }
  }
  if (g.vertexCount() <= kMostForEveryEngine) {
    tried.push_back({"circo", Arrangement::kFree});
    // Seeded, as neato is by its own start: sfdp draws on a generator that
    // the layouts before it moved on.
    tried.push_back({"sfdp", Arrangement::kFree, 1});
  }
  // Routes need room between the vertices, which a long cycle or a thin
  // tree cannot spare in the page at 1024 by 768: drawn straight, its
  // vertices stand close enough for labels that read, and where that runs
  // no edge nearer a vertex and crosses no more, it is kept.
  if (request.page && routesEdges(g)) {
    const std::size_t routed = tried.size();
    for (std::size_t i = 0; i < routed; ++i) {
      Layout close = tried[i];
      close.close = true;
      tried.push_back(close);
    }
  }
  return tried;
}

Score scoreOf(const Graph& g, const std::vector<Point>& at, double radius,
              const std::vector<DrawnEdge>& edges, bool page) {
  const double labelHeight = fittingScale(at, radius, kPageMargin, kPageBoxWidth, kPageBoxHeight) *
                             kPageFontSize * kLineToFont;
  return Score{nearMisses(at, radius, radius / 4, edges), crossings(at, edgesOf(g)),
               page ? std::max(0.0, kLabelHeightAimed - labelHeight) : 0};
}

std::optional<std::vector<Layout>> rank(const std::vector<Layout>& candidates,
                                        const Scoring& score) {
  if (candidates.size() == 1) {
    return candidates;
  }
  std::vector<std::pair<Score, Layout>> scored;
  for (const Layout& layout : candidates) {
    const std::optional<Score> s = score(layout);
    if (!s) {
      return std::nullopt;
    }
    scored.emplace_back(*s, layout);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Layout> ranked;
  ranked.reserve(scored.size());
  for (const auto& [s, layout] : scored) {
    ranked.push_back(layout);
  }
  return ranked;
}

std::optional<Choice> choose(const std::vector<Layout>& candidates, const Straight& straight,
                             const Drawn& drawn) {
  // Where each candidate scored put its vertices: laid out again, some
  // engines' generators would place them elsewhere.
  std::vector<std::pair<Layout, std::vector<Point>>> placed;
  const std::optional<std::vector<Layout>> ranked =
      rank(candidates, [&](const Layout& layout) -> std::optional<Score> {
        std::optional<Placement> p = straight(layout);
        if (!p) {
          return std::nullopt;
        }
        placed.emplace_back(layout, std::move(p->at));
        return p->score;
      });
  if (!ranked) {
    return std::nullopt;
  }
  // Routed, an edge Graphviz could not route still runs straight, through
  // whatever lies between its ends.
  Choice choice;
  Score bestScore;
  const std::size_t tries = std::min(ranked->size(), kMostRoutings);
  for (; choice.drawn < tries;) {
    const Layout& layout = (*ranked)[choice.drawn];
    const auto at = std::find_if(placed.begin(), placed.end(),
                                 [&](const auto& p) { return p.first == layout; });
    const std::optional<Placement> p = drawn(layout, at == placed.end() ? nullptr : &at->second);
    if (!p) {
      return std::nullopt;
    }
    if (choice.drawn == 0 || p->score < bestScore) {
      choice.best = choice.drawn;
      choice.layout = layout;
      choice.at = at == placed.end() ? std::nullopt : std::optional(at->second);
      bestScore = p->score;
    }
    ++choice.drawn;
    if (!p->routed || p->score.nearMisses == 0) {
      break;
    }
  }
  return choice;
}

}  // namespace picture
