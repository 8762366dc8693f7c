#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "bipartite.h"
#include "capture.h"
#include "graph.h"

// A graph of n vertices and its search, their messages and trace swallowed,
// for the picture's tests.
struct Searched {
  Searched(int n, const std::vector<std::pair<int, int>>& edges) : graph(n) {
    const CapturedOutput out;
    for (const auto& [a, b] : edges) {
      graph.addEdge(a, b);
    }
    search = std::make_unique<Bipartite>(&graph, &steps);
  }
  Graph graph;
  std::vector<SearchStep> steps;
  std::unique_ptr<Bipartite> search;
};
