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
  // Room for bytes.
  explicit ReportText(std::size_t bytes) : text_(bytes, '\0'), at_(text_.data()) {}

  void append(std::string_view s) {
    s.copy(at_, s.size());
    at_ += s.size();
  }

  // Appends " " and each id of ids, which come in increasing order.
  template <typename Ids>
  void appendIds(const Ids& ids) {
    at_ = appendIncreasing(at_, ids);
  }

  std::string take() {
    text_.resize(static_cast<std::size_t>(at_ - text_.data()));
    return std::move(text_);
  }

 private:
  // appendIds on local variables, which the compiler keeps in registers:
  // with members, every byte stored through a char pointer made it load
  // them again. The ids mostly follow one another, so the last one's digits
  // are kept and counted on by one in place: measured, formatting each id
  // anew was most of the report's cost on a side of a million vertices.
  template <typename Ids>
  static char* appendIncreasing(char* at, const Ids& ids) {
    char digits[kIdRoom] = {};
    std::size_t length = 0;
    int last = -1;
    ids([&](int id) {
      if (id == last + 1 && last >= 0) {
        countOn(digits, length);
      } else {
        length = static_cast<std::size_t>(std::to_chars(digits, digits + kIdRoom, id).ptr - digits);
      }
      last = id;
      *at++ = ' ';
      // Byte by byte: a wider load of digits just stored a byte at a time
      // waits for those stores.
      for (std::size_t i = 0; i < length; ++i) {
        *at++ = digits[i];
      }
    });
    return at;
  }

  // The digits of one more than the number digits[0, length) holds.
  static void countOn(char* digits, std::size_t& length) {
    std::size_t digit = length;
    while (digit != 0 && digits[digit - 1] == '9') {
      digits[--digit] = '0';
    }
    if (digit == 0) {
      digits[length++] = '0';
      digits[0] = '1';
    } else {
      ++digits[digit - 1];
    }
  }

  std::string text_;  // sized for the whole report; the end is cut off by take()
  char* at_;          // where the next byte goes
};

}  // namespace

std::string textReport(const Graph& g, const Bipartite& search) {
  if (search.isBipartite()) {
    constexpr std::string_view kFixed = "bipartite\nF:\nT:\n";
    ReportText text(kFixed.size() + idsLength(g.vertexCount()));
    text.append("bipartite\n");
    for (const bool side : {false, true}) {
      text.append(side ? "T:" : "F:");
      text.appendIds([&](const auto& appendId) {
        for (int v = 0; v < g.vertexCount(); ++v) {
          if (search.colour(v) == side) {
            appendId(v);
          }
        }
      });
      text.append("\n");
    }
    return text.take();
  }
  const std::vector<int>& cycle = search.oddCycle();
  ReportText text(64 + kIdRoom * (cycle.size() + 2));
  text.append("not bipartite\nodd cycle:");
  text.appendIds([&](const auto& appendId) {
    for (const int v : cycle) {
      appendId(v);
    }
  });
  text.append("\nconflict:");
  text.appendIds([&](const auto& appendId) {
    appendId(cycle.back());
    appendId(cycle.front());
  });
  text.append("\n");
  return text.take();
}
