/*
 * Works out in memory the exact text and exit status a dialogue about a graph should give, and
 * works back from such a text to input that would give it. dialogue pulls integers through Reader,
 * builds symmetric neighbour lists, appends a dump after each non-negative pair and hands the
 * lists to analysis, where Search writes trace and verdict. twoColourable reaches its verdict
 * without Search. answersFor and edgesOfDump parse the wording that dialogue and dump write, so a
 * changed message, space or line end has to change on both sides.
 */
#include "reference.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <queue>
#include <set>
#include <sstream>
#include <utility>

namespace reference {
namespace {

const std::string kTrace = "getAdjVertices() find vertices adjacent to ";
const std::string kVisited =
    "\nBipartite(): The wasVisited[ ] array data member of the Bipartite instance contains: \n";
const std::string kColours =
    "\nBipartite(): The vertexColor[ ] array data member of the Bipartite instance contains: \n";

// A depth-first search done entirely in the constructor; result only hands out what it gathered.
// With the triangle lists {1, 2}, {0, 2}, {1, 0}, the vertices 0, 1, 2 get the colours F, T, F;
// vertex 2 then meets vertex 0 in its own colour, so the graph is not bipartite.
class Search {
 public:
  explicit Search(const std::vector<std::vector<int>>& lists)
      : lists_(lists), visited_(lists.size()), colour_(lists.size()) {
    // A root is a vertex that no earlier root's search reached, so separate parts and isolated
    // vertices are traced too. Roots keep the initial colour false.
    for (std::size_t root = 0; root < lists.size(); ++root) {
      if (!visited_[root]) {
        visit(root);
      }
    }
    text_ += kVisited + letters(visited_) + kColours + letters(colour_) +
             (bipartite_ ? "That graph is a bipartite graph\n"
                         : "That graph is NOT a bipartite graph\n");
  }

  Analysis result() const { return {text_, bipartite_}; }

 private:
  // Recursive, as the search's definition is; the graphs checked here are
  // small.
  void visit(std::size_t v) {  // NOLINT(misc-no-recursion)
    visited_[v] = true;
    text_ += kTrace + std::to_string(v) + ": ";
    for (const int w : lists_[v]) {
      text_ += std::to_string(w) + ", ";
    }
    text_ += "\n";
    for (const int id : lists_[v]) {
      const auto w = static_cast<std::size_t>(id);
      if (!visited_[w]) {
        colour_[w] = !colour_[v];
        visit(w);
      } else if (colour_[w] == colour_[v]) {
        bipartite_ = false;
        return;
      }
    }
  }

  static std::string letters(const std::vector<bool>& flags) {
    std::string row;
    for (const bool flag : flags) {
      row += flag ? "T, " : "F, ";
    }
    return row + "\n";
  }

  const std::vector<std::vector<int>>& lists_;
  std::vector<bool> visited_;
  std::vector<bool> colour_;
  bool bipartite_ = true;
  std::string text_;
};

// The input as a formatted integer read sees it.
class Reader {
 public:
  explicit Reader(const std::string& input) : input_(input) {}

  // kSignAtEnd: a sign, then the end of input.
  enum class Outcome { kNumber, kBadToken, kSignAtEnd, kEnd };

  // One formatted read. A bad token leaves the reader where it stopped.
  Outcome read(int& n) {
    while (at_ < input_.size() && std::isspace(static_cast<unsigned char>(input_[at_])) != 0) {
      ++at_;
    }
    if (at_ == input_.size()) {
      return Outcome::kEnd;
    }
    const std::size_t start = at_;
    if (input_[at_] == '-' || input_[at_] == '+') {
      ++at_;
    }
    const std::size_t digits = at_;
    long long value = 0;
    bool tooLong = false;
    for (; at_ < input_.size() && std::isdigit(static_cast<unsigned char>(input_[at_])) != 0;
         ++at_) {
      value = value * 10 + (input_[at_] - '0');
      // Pins the value one above INT_MAX once it has gone past that, so the multiplication cannot
      // overflow however many digits follow, while the loop still consumes them. The extra one is
      // for INT_MIN: -2147483648 is accepted, +2147483648 is refused below.
      tooLong = tooLong || value > INT_MAX + 1LL;
      value = tooLong ? INT_MAX + 1LL : value;
    }
    if (at_ == digits) {
      return at_ == input_.size() ? Outcome::kSignAtEnd : Outcome::kBadToken;
    }
    const bool negative = input_[start] == '-';
    const long long signedValue = negative ? -value : value;
    if (tooLong || signedValue > INT_MAX || signedValue < INT_MIN) {
      n = negative ? INT_MIN : INT_MAX;
      return Outcome::kBadToken;
    }
    n = static_cast<int>(signedValue);
    return Outcome::kNumber;
  }

  // Discards up to and including the next line end; false when the input
  // ends first.
  bool discardLine() {
    // In "12a 3" the 12 is read as a number and the next read stops at the a; the rest of that
    // line, "a 3", is dropped here.
    const std::size_t end = input_.find('\n', at_);
    at_ = end == std::string::npos ? input_.size() : end + 1;
    return end != std::string::npos;
  }

 private:
  const std::string& input_;
  std::size_t at_ = 0;
};

std::string dump(const std::vector<std::vector<int>>& lists) {
  std::string text = "\nAdjacencies: All Vertices and their respective adj lists:\n";
  for (std::size_t v = 0; v < lists.size(); ++v) {
    text += std::to_string(v) + ": ";
    for (const int w : lists[v]) {
      text += std::to_string(w) + ", ";
    }
    text += "\n";
  }
  return text;
}

}  // namespace

Analysis analysis(const std::vector<std::vector<int>>& lists) { return Search(lists).result(); }

bool twoColourable(const std::vector<std::vector<int>>& lists) {
  // -1 marks an unreached vertex, 0 and 1 are the colours, and 1 - colour[v] swaps them. A vertex
  // is coloured when it is pushed, so it enters the queue only once.
  std::vector<int> colour(lists.size(), -1);
  for (std::size_t root = 0; root < lists.size(); ++root) {
    if (colour[root] != -1) {
      continue;
    }
    colour[root] = 0;
    std::queue<std::size_t> frontier;
    frontier.push(root);
    while (!frontier.empty()) {
      const std::size_t v = frontier.front();
      frontier.pop();
      for (const int id : lists[v]) {
        const auto w = static_cast<std::size_t>(id);
        if (colour[w] == -1) {
          colour[w] = 1 - colour[v];
          frontier.push(w);
        } else if (colour[w] == colour[v]) {
          return false;
        }
      }
    }
  }
  return true;
}

Dialogue dialogue(const std::string& input) {
  const std::string retry = "That's not an integer - please try again: ";
  std::string out =
      "Undirected Graphs - Bipartite - is Bipartite? (Solution) \n"
      " How many nodes do you want in your graph(ex: 6)? ";
  Reader reader(input);
  int n = 5;
  // After a bad count the read has failed, and so does the first id read.
  bool failed = false;
  // A read that fails stores 0, or the nearest limit for a number too long;
  // only a read that finds nothing at all leaves the default.
  switch (reader.read(n)) {
    case Reader::Outcome::kBadToken:
      failed = true;
      // Without digits n is still 5 and becomes 0; a number too long has stored a limit, which the
      // bounds check below answers with the abort text.
      if (n != INT_MAX && n != INT_MIN) {
        n = 0;
      }
      break;
    case Reader::Outcome::kSignAtEnd:
      // failed stays false here: the input is used up, so the first id read finds the end and
      // writes no retry message.
      n = 0;
      break;
    case Reader::Outcome::kNumber:
    case Reader::Outcome::kEnd:
      break;
  }
  if (n < 0 || n > 1000000) {
    return {
        out + "main: vertex count " + std::to_string(n) + " is out of bounds 0, 1000000. Abort.\n",
        1};
  }
  const std::string largest = std::to_string(n - 1);
  out += "NOTE: All vertex IDs must be from zero to " + largest +
         " (inclusive)\n"
         "Enter pairs of ids, or any negative pair of values when done entering pairs\n"
         "Example: : 0 1 1 2 2 3 3 4 4 5 0 5 -1 -1 \n";
  std::vector<std::vector<int>> lists(static_cast<std::size_t>(n));
  // An id: bad tokens retried, -1 once input has ended.
  const auto id = [&]() {
    int value = 0;
    for (;;) {
      // After a bad count the first pass takes nothing from the reader and treats the count's
      // token as a bad id, so the rest of that line is discarded and a retry message written.
      const Reader::Outcome outcome = failed ? Reader::Outcome::kBadToken : reader.read(value);
      failed = false;
      if (outcome == Reader::Outcome::kNumber) {
        return value;
      }
      // A bad token on a last line without a line end still gets its retry message before -1;
      // plain end of input, or a lone sign there, gets none.
      if (outcome != Reader::Outcome::kBadToken || !reader.discardLine()) {
        if (outcome == Reader::Outcome::kBadToken) {
          out += retry;
        }
        return -1;
      }
      out += retry;
    }
  };
  for (;;) {
    out += "\nEnter 2 vertex IDs (an edge pair), each between 0 and " + largest +
           " (separated by a space, then return): ";
    const int x = id();
    const int y = id();
    if (x < 0 || y < 0) {
      break;
    }
    const std::string edge = "AddEdge: edge " + std::to_string(x) + ", " + std::to_string(y);
    if (x >= n || y >= n) {
      out += edge;
      out += "is out of bounds 0, " + largest + ". Abort.\n";
    } else if (x == y) {
      out += edge;
      out += "is a self-referencing loop. Abort.\n";
    } else {
      // Each edge is stored in both lists, so looking through one is enough: after 0 1, typing 1 0
      // finds 0 in list 1.
      std::vector<int>& xs = lists[static_cast<std::size_t>(x)];
      bool known = false;
      for (const int w : xs) {
        known = known || w == y;
      }
      if (known) {
        out += "addAdj(): duplicate adjacency " + std::to_string(y) + " already exists for " +
               std::to_string(x) + ". Ignorning add for " + std::to_string(y) + "\n" +
               "addAdj(): duplicate adjacency " + std::to_string(x) + " already exists for " +
               std::to_string(y) + ". Ignorning add for " + std::to_string(x) + "\n";
      } else {
        xs.push_back(y);
        lists[static_cast<std::size_t>(y)].push_back(x);
      }
    }
    out += dump(lists);
  }
  return {out + "\nReady to perform Bipartite analyis\n" + analysis(lists).text, 0};
}

namespace {

// The undirected edges of the dump whose lines follow at, each as its two
// ends in increasing order.
std::set<std::pair<int, int>> edgesOfDump(const std::string& text, std::size_t at) {
  std::set<std::pair<int, int>> edges;
  // The dump's last line end and the next prompt's leading one together mark where it stops;
  // without them the text runs to its end.
  std::istringstream lines(text.substr(at, text.find("\n\n", at) - at));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    int v = 0;
    char colon = 0;
    words >> v >> colon;
    // Reads "3: 2, 4, " as (2, 3) and (3, 4), skipping the comma after each number; the set merges
    // the two mentions of an edge.
    for (int w = 0; words >> w; words.ignore(1)) {
      edges.emplace(std::min(v, w), std::max(v, w));
    }
  }
  return edges;
}

}  // namespace

std::string answersFor(const std::string& transcript) {
  const std::string note = "NOTE: All vertex IDs must be from zero to ";
  // Without the space that may end their line.
  const std::string promptEnd = " (separated by a space, then return):";
  const std::string retry = " That's not an integer - please try again:";
  const std::string header = "\nAdjacencies: All Vertices and their respective adj lists:\n";
  const std::size_t noted = transcript.find(note);
  if (noted == std::string::npos) {
    return "";
  }
  std::string answers =
      std::to_string(std::stol(transcript.substr(noted + note.size(), 12)) + 1) + "\n";
  std::set<std::pair<int, int>> known;
  for (std::size_t at = transcript.find(promptEnd, noted); at != std::string::npos;
       at = transcript.find(promptEnd, at)) {
    at += promptEnd.size();
    // The leading space of retry is the one that ends the prompt or the previous message, so
    // repeated messages match back to back.
    for (; transcript.compare(at, retry.size(), retry) == 0; at += retry.size()) {
      answers += "x\n";
    }
    at += transcript.compare(at, 1, " ") == 0 ? 1U : 0U;
    // The longest part needed is that of a duplicate message, 30 + 6 + 20 + 6 = 62 characters, as
    // ids stay below 1000000.
    const std::string rest = transcript.substr(at, 64);
    int first = -1;
    int second = -1;
    if (rest.rfind("AddEdge: edge ", 0) == 0) {
      char comma = 0;
      std::istringstream(rest.substr(14)) >> first >> comma >> second;
    } else if (rest.rfind("addAdj(): duplicate adjacency ", 0) == 0) {
      std::istringstream words(rest.substr(30));
      std::string already;
      std::string exists;
      std::string forWord;
      // The message names the neighbour before the vertex it was typed after, so second is read
      // before first to restore the typed order.
      words >> second >> already >> exists >> forWord >> first;
    } else if (transcript.compare(at, header.size(), header) == 0) {
      const std::set<std::pair<int, int>> edges = edgesOfDump(transcript, at + header.size());
      std::vector<std::pair<int, int>> added;
      for (const auto& edge : edges) {
        if (known.count(edge) == 0) {
          added.push_back(edge);
        }
      }
      // A pass that adds an edge adds exactly one. It comes back smaller end first, 5 2 as 2 5,
      // which writes the same dump because each end is appended to a different list.
      if (added.size() == 1) {
        first = added.front().first;
        second = added.front().second;
      }
      known = edges;
    }
    if (first < 0 || second < 0) {
      break;
    }
    answers += std::to_string(first) + " " + std::to_string(second) + "\n";
  }
  return answers + "-1 -1\n";
}

}  // namespace reference
