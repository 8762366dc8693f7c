#include "report.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Room for " " and the longest id.
constexpr std::size_t kIdRoom = 12;

// The bytes of " " and an id for every id below count.
std::size_t idsLength(int count) {
  auto length = static_cast<std::size_t>(count) * 2;  // a space and a first digit each
  for (long from = 10; from < count; from *= 10) {
    length += static_cast<std::size_t>(count - from);  // one more digit from here on
  }
  return length;
}

// The report's text, formed in place in storage sized once for all of it:
// a side of a million vertices costs little more than its bytes.
class ReportText {
 public:
  // Room for bytes, and a copy's overrun past the last id.
  explicit ReportText(std::size_t bytes) : text_(bytes + kIdRoom, '\0'), at_(text_.data()) {}

  void append(std::string_view s) {
    s.copy(at_, s.size());
    at_ += s.size();
  }

  // Appends " " and id. A side's ids come in increasing order, mostly one
  // after another, so the last id's digits are kept and counted on by one
  // in place: on a side of a million vertices, formatting each id anew was
  // most of the report's cost.
  void appendId(int id) {
    if (id == last_ + 1 && last_ >= 0) {
      countOn();
    } else {
      digitsEnd_ = std::to_chars(digits_, digits_ + kIdRoom, id).ptr;
    }
    last_ = id;
    *at_++ = ' ';
    // A copy of fixed length, which compiles to a few moves: the storage
    // has kIdRoom bytes past the last id.
    std::memcpy(at_, digits_, kIdRoom);
    at_ += digitsEnd_ - digits_;
  }

  // The digits of last_ + 1.
  void countOn() {
    char* digit = digitsEnd_;
    while (digit != digits_ && *(digit - 1) == '9') {
      *--digit = '0';
    }
    if (digit == digits_) {
      *digitsEnd_++ = '0';
      *digits_ = '1';
    } else {
      ++*(digit - 1);
    }
  }

  std::string take() {
    text_.resize(static_cast<std::size_t>(at_ - text_.data()));
    return std::move(text_);
  }

 private:
  std::string text_;  // sized for the whole report; the end is cut off by take()
  char* at_;          // where the next byte goes
  // The digits of the id appended last, or -1 before the first.
  char digits_[kIdRoom] = {};
  char* digitsEnd_ = digits_;
  int last_ = -1;
};

}  // namespace

std::string textReport(const Graph& g, const Bipartite& search) {
  if (search.isBipartite()) {
    constexpr std::string_view kFixed = "bipartite\nF:\nT:\n";
    ReportText text(kFixed.size() + idsLength(g.vertexCount()));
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
  ReportText text(64 + kIdRoom * (cycle.size() + 2));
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
