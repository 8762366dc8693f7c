#include "layout.h"

#include <algorithm>

namespace picture {
namespace {

constexpr int kLargestForNeato = 300;
// The largest bipartite graph laid out both in rows and by neato.
constexpr int kMostCompared = 300;
constexpr int kMostComparedEdges = 900;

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

std::vector<Layout> candidates(const Graph& g, const Bipartite& search,
                               const std::vector<int>& parents, const LayoutRequest& request) {
  const Arrangement held = !search.isBipartite() || request.bare ? Arrangement::kFree
                           : isForest(g, parents)                ? Arrangement::kTrees
                                                                 : Arrangement::kRows;
  if (!request.engine.empty()) {
    return {{request.engine, request.engine == "dot" ? held : Arrangement::kFree}};
  }
  if (request.page || held == Arrangement::kFree) {
    return {{spreadEngine(g), Arrangement::kFree}};
  }
  if (held == Arrangement::kTrees) {
    return {{"dot", held}};
  }
  std::vector<Layout> tried = {{"dot", Arrangement::kRows}};
  if (g.vertexCount() <= kMostCompared && g.undirectedEdgeCount() <= kMostComparedEdges &&
      !g.hasIsolated()) {
    tried.push_back({"neato", Arrangement::kFree});
  }
  return tried;
}

std::optional<Layout> choose(const std::vector<Layout>& candidates, const CrossingCount& count) {
  if (candidates.size() == 1) {
    return candidates.front();
  }
  std::optional<Layout> best;
  std::size_t fewest = 0;
  for (const Layout& layout : candidates) {
    const std::optional<std::size_t> crossed = count(layout);
    if (!crossed) {
      return std::nullopt;
    }
    if (!best || *crossed < fewest) {
      best = layout;
      fewest = *crossed;
    }
  }
  return best;
}

}  // namespace picture
