#include "report.h"

#include <vector>

namespace {

void appendIds(std::string& text, const char* label, const std::vector<int>& ids) {
  text += label;
  for (const int id : ids) {
    text += ' ';
    text += std::to_string(id);
  }
  text += '\n';
}

}  // namespace

std::string textReport(const Graph& g, const Bipartite& search) {
  std::string text;
  if (search.isBipartite()) {
    std::vector<int> sides[2];
    for (int v = 0; v < g.vertexCount(); ++v) {
      sides[search.colour(v) ? 1 : 0].push_back(v);
    }
    text += "bipartite\n";
    appendIds(text, "F:", sides[0]);
    appendIds(text, "T:", sides[1]);
    return text;
  }
  const std::vector<int>& cycle = search.oddCycle();
  text += "not bipartite\n";
  appendIds(text, "odd cycle:", cycle);
  appendIds(text, "conflict:", {cycle.back(), cycle.front()});
  return text;
}
