#include "report.h"

#include <charconv>
#include <cstddef>
#include <vector>

namespace {

// Room for " " and the longest id.
constexpr std::size_t kIdRoom = 12;

// Appends " " and id. Formed in place: a side of a million vertices costs
// little more than its bytes.
void appendId(std::string& text, int id) {
  const std::size_t size = text.size();
  text.resize(size + kIdRoom);
  text[size] = ' ';
  const char* const end = std::to_chars(&text[size + 1], &text[size] + kIdRoom, id).ptr;
  text.resize(static_cast<std::size_t>(end - text.data()));
}

}  // namespace

std::string textReport(const Graph& g, const Bipartite& search) {
  std::string text;
  text.reserve(kIdRoom * static_cast<std::size_t>(g.vertexCount()) + 64);
  if (search.isBipartite()) {
    text += "bipartite\n";
    for (const bool side : {false, true}) {
      text += side ? "T:" : "F:";
      for (int v = 0; v < g.vertexCount(); ++v) {
        if (search.colour(v) == side) {
          appendId(text, v);
        }
      }
      text += '\n';
    }
    return text;
  }
  const std::vector<int>& cycle = search.oddCycle();
  text += "not bipartite\nodd cycle:";
  for (const int v : cycle) {
    appendId(text, v);
  }
  text += "\nconflict:";
  appendId(text, cycle.back());
  appendId(text, cycle.front());
  text += '\n';
  return text;
}
