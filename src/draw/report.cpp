#include "report.h"

#include <charconv>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Room for " " and the longest id.
constexpr std::size_t kIdRoom = 12;

// The report's text, formed in place in storage sized once for every id it
// can hold: a side of a million vertices costs little more than its bytes.
class ReportText {
 public:
  explicit ReportText(std::size_t ids) : text_(kIdRoom * ids + 64, '\0'), at_(text_.data()) {}

  void append(std::string_view s) {
    s.copy(at_, s.size());
    at_ += s.size();
  }

  // Appends " " and id.
  void appendId(int id) {
    *at_++ = ' ';
    at_ = std::to_chars(at_, at_ + kIdRoom, id).ptr;
  }

  std::string take() {
    text_.resize(static_cast<std::size_t>(at_ - text_.data()));
    return std::move(text_);
  }

 private:
  std::string text_;  // sized for the whole report; the end is cut off by take()
  char* at_;          // where the next byte goes
};

}  // namespace

std::string textReport(const Graph& g, const Bipartite& search) {
  if (search.isBipartite()) {
    ReportText text(static_cast<std::size_t>(g.vertexCount()));
    text.append("bipartite\n");
    for (const bool side : {false, true}) {
      text.append(side ? "T:" : "F:");
      for (int v = 0; v < g.vertexCount(); ++v) {
        if (search.colour(v) == side) {
          text.appendId(v);
        }
      }
      text.append("\n");
    }
    return text.take();
  }
  const std::vector<int>& cycle = search.oddCycle();
  ReportText text(cycle.size() + 2);
  text.append("not bipartite\nodd cycle:");
  for (const int v : cycle) {
    text.appendId(v);
  }
  text.append("\nconflict:");
  text.appendId(cycle.back());
  text.appendId(cycle.front());
  text.append("\n");
  return text.take();
}
