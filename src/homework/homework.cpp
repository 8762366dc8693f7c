#include "homework.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <optional>
#include <utility>

namespace homework {
namespace {

// A line of the sheet, its number counted from 1.
struct Line {
  long number;
  std::string_view text;
};

// The sheet's lines, each without its line end (and the carriage return
// an editor may leave before it); the empty lines that end it left out.
std::vector<Line> linesOf(std::string_view sheet) {
  std::vector<Line> lines;
  long number = 0;
  while (!sheet.empty()) {
    const std::size_t end = sheet.find('\n');
    std::string_view text = sheet.substr(0, end);
    sheet.remove_prefix(end == std::string_view::npos ? sheet.size() : end + 1);
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
    }
    lines.push_back({++number, text});
  }
  while (!lines.empty() && lines.back().text.empty()) {
    lines.pop_back();
  }
  return lines;
}

// text as a number written as a page writes it: decimal digits, with no
// sign and no leading zero; nothing for any other text or one too large.
std::optional<int> numberOf(std::string_view text) {
  if (text.empty() || text.size() > 9 || (text[0] == '0' && text.size() > 1)) {
    return std::nullopt;
  }
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    n = n * 10 + (c - '0');
  }
  return n;
}

// Takes prefix off the front of text, if text starts with it.
bool takes(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) {
    return false;
  }
  text.remove_prefix(prefix.size());
  return true;
}

// A question the page asks: its position's name ("pair K", "step K"),
// the answer that is right, and the answers it takes.
struct Question {
  std::string name;
  std::string right;
  enum class Takes { kOutcome, kVertex, kVertexOrRoot, kLook } takes;
};

// The questions a page asks of the session, in order: each pair's, then
// each step's that offers two answers or more. The page offers a root step
// the vertex taken up and its neighbours in id order, two of them once the
// graph has two vertices; and a step back to the root loop the root loop and
// the last neighbour its vertex examined, two of them but for a vertex with
// no neighbour.
std::vector<Question> questionsOf(const Graph& g, const std::vector<EntryPair>& pairs,
                                  const std::vector<SearchStep>& steps) {
  std::vector<Question> questions;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    questions.push_back({"pair " + std::to_string(i + 1), outcomeName(pairs[i].outcome),
                         Question::Takes::kOutcome});
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const SearchStep& step = steps[i];
    const std::string name = "step " + std::to_string(i + 1);
    switch (step.kind) {
      case SearchStep::Kind::kRoot:
        if (g.vertexCount() >= 2) {
          questions.push_back({name, std::to_string(step.vertex), Question::Takes::kVertex});
        }
        break;
      case SearchStep::Kind::kLeave:
        if (step.neighbour >= 0 || g.neighbours(step.vertex) != nullptr) {
          questions.push_back({name, step.neighbour < 0 ? "root" : std::to_string(step.neighbour),
                               Question::Takes::kVertexOrRoot});
        }
        break;
      case SearchStep::Kind::kEnter:
      case SearchStep::Kind::kCheck:
      case SearchStep::Kind::kConflict:
        questions.push_back({name, kindName(step.kind), Question::Takes::kLook});
        break;
    }
  }
  return questions;
}

// Whether answer is one that question takes, of a graph of so many
// vertices; else, in what that question takes.
std::string unknownAnswer(const Question& question, std::string_view answer, int vertices) {
  const std::optional<int> id = numberOf(answer);
  const bool vertex = id.has_value() && *id < vertices;
  const std::string range = "a vertex, 0 to " + std::to_string(vertices - 1);
  switch (question.takes) {
    case Question::Takes::kOutcome:
      return answer == "added" || answer == "range" || answer == "loop" || answer == "repeat"
                 ? ""
                 : "added, range, loop or repeat";
    case Question::Takes::kVertex:
      return vertex ? "" : range;
    case Question::Takes::kVertexOrRoot:
      return vertex || answer == "root" ? "" : "root or " + range;
    case Question::Takes::kLook:
      return answer == "enter" || answer == "check" || answer == "conflict"
                 ? ""
                 : "enter, check or conflict";
  }
  return "";
}

bool adjacent(const Graph& g, int a, int b) {
  for (const Node* node = g.neighbours(a); node != nullptr; node = node->next) {
    if (node->id == b) {
      return true;
    }
  }
  return false;
}

// Why ids, the vertices of a sheet's cycle in order, are no odd cycle of
// g, or "" when they are one: any odd cycle proves the verdict, not only
// the search's.
std::string cycleFault(const Graph& g, const std::vector<int>& ids) {
  if (ids.size() < 3) {
    return "not a cycle: it has " + std::to_string(ids.size()) + " vertices, fewer than 3";
  }
  std::vector<bool> met(static_cast<std::size_t>(g.vertexCount()));
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const int v = ids[i];
    const int next = ids[(i + 1) % ids.size()];
    if (met[static_cast<std::size_t>(v)]) {
      return "not a cycle: it meets " + std::to_string(v) + " twice";
    }
    met[static_cast<std::size_t>(v)] = true;
    if (!adjacent(g, v, next)) {
      return "not a cycle: " + std::to_string(v) + " and " + std::to_string(next) +
             " are not neighbours";
    }
  }
  return ids.size() % 2 == 0 ? "an even cycle, of " + std::to_string(ids.size()) + " vertices" : "";
}

// Why side, each vertex's side (0 for F, 1 for T, -1 for none), is no
// two-colouring of g, or "" when it is one.
std::string sidesFault(const Graph& g, const std::vector<int>& side) {
  for (int v = 0; v < g.vertexCount(); ++v) {
    if (side[static_cast<std::size_t>(v)] < 0) {
      return "vertex " + std::to_string(v) + " is on neither side";
    }
  }
  for (int v = 0; v < g.vertexCount(); ++v) {
    for (const Node* node = g.neighbours(v); node != nullptr; node = node->next) {
      const int w = node->id;
      if (v < w && side[static_cast<std::size_t>(v)] == side[static_cast<std::size_t>(w)]) {
        return "the edge " + std::to_string(v) + " " + std::to_string(w) + " lies inside side " +
               (side[static_cast<std::size_t>(v)] == 0 ? "F" : "T");
      }
    }
  }
  return "";
}

// The ids of text, each a space and a vertex of a graph of so many
// vertices, into ids; false for any other text.
bool readIds(std::string_view text, int vertices, std::vector<int>& ids) {
  while (!text.empty()) {
    if (!takes(text, " ")) {
      return false;
    }
    const std::size_t end = text.find(' ');
    const std::optional<int> id = numberOf(text.substr(0, end));
    if (!id.has_value() || *id >= vertices) {
      return false;
    }
    ids.push_back(*id);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  return true;
}

// Grades a sheet's verdict, the text after "verdict: ": "" for a text that
// no page writes, or the line that grades it.
std::string gradeVerdict(std::string_view text, const Graph& g) {
  const int vertices = g.vertexCount();
  if (takes(text, "no; odd cycle:")) {
    std::vector<int> cycle;
    if (!readIds(text, vertices, cycle)) {
      return "";
    }
    const std::string fault = cycleFault(g, cycle);
    return fault.empty() ? "verdict: right" : "verdict: wrong, " + fault;
  }
  const std::size_t t = text.find("; T:");
  std::string_view f = text.substr(0, t);
  std::vector<int> ids[2];
  if (t == std::string_view::npos || !takes(f, "yes; F:") || !readIds(f, vertices, ids[0]) ||
      !readIds(text.substr(t + 4), vertices, ids[1])) {
    return "";
  }
  std::vector<int> side(static_cast<std::size_t>(vertices), -1);
  for (const int named : {0, 1}) {
    for (const int v : ids[named]) {
      if (side[static_cast<std::size_t>(v)] >= 0) {
        return "";
      }
      side[static_cast<std::size_t>(v)] = named;
    }
  }
  const std::string fault = sidesFault(g, side);
  return fault.empty() ? "verdict: right" : "verdict: wrong, " + fault;
}

Grade refused(long line, std::string error) {
  Grade result;
  result.line = line;
  result.error = std::move(error);
  return result;
}

// The header's four lines, each its own start and what may follow it;
// the session's must be hash.
Grade headerFault(const std::vector<Line>& lines, const std::string& hash) {
  constexpr std::string_view kStarts[] = {"bipartite-draw homework 1",
                                          "student: ", "session: ", "attempt: "};
  long number = 0;
  for (const std::string_view start : kStarts) {
    ++number;
    const std::string expected =
        "expected '" + std::string(start) + (number == 1 ? "'" : "...'") + ", found ";
    if (static_cast<std::size_t>(number) > lines.size()) {
      return refused(number, expected + "the end of the sheet");
    }
    const std::string_view text = lines[static_cast<std::size_t>(number - 1)].text;
    std::string_view rest = text;
    const bool whole = number == 1   ? rest == start
                       : number == 4 ? takes(rest, start) && numberOf(rest).value_or(0) >= 1
                                     : takes(rest, start) && !rest.empty();
    if (!whole) {
      return refused(number, expected + "'" + std::string(text) + "'");
    }
    if (number == 3 && rest != hash) {
      return refused(number, "the sheet is for session " + std::string(rest) +
                                 ", but the transcript's session is " + hash);
    }
  }
  return {};
}

}  // namespace

std::string sessionHash(int vertexCount, const std::vector<EntryPair>& pairs) {
  std::string numbers = std::to_string(vertexCount) + " ";
  for (const EntryPair& pair : pairs) {
    for (const int value : {static_cast<int>(pair.outcome), pair.a, pair.b, pair.retries}) {
      numbers += std::to_string(value) + " ";
    }
  }
  const std::uint64_t hash = std::accumulate(
      numbers.begin(), numbers.end(), std::uint64_t{0xcbf29ce484222325U},
      [](std::uint64_t h, char c) { return (h ^ static_cast<unsigned char>(c)) * 0x100000001b3U; });
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

const char* outcomeName(EntryPair::Outcome outcome) {
  switch (outcome) {
    case EntryPair::Outcome::kAdded:
      return "added";
    case EntryPair::Outcome::kOutOfBounds:
      return "range";
    case EntryPair::Outcome::kLoop:
      return "loop";
    case EntryPair::Outcome::kRepeat:
      return "repeat";
  }
  return "";
}

const char* kindName(SearchStep::Kind kind) {
  switch (kind) {
    case SearchStep::Kind::kRoot:
      return "root";
    case SearchStep::Kind::kEnter:
      return "enter";
    case SearchStep::Kind::kCheck:
      return "check";
    case SearchStep::Kind::kConflict:
      return "conflict";
    case SearchStep::Kind::kLeave:
      return "leave";
  }
  return "";
}

Grade grade(std::string_view sheet, const Graph& g, const std::vector<EntryPair>& pairs,
            const std::vector<SearchStep>& steps) {
  const std::vector<Line> lines = linesOf(sheet);
  Grade result = headerFault(lines, sessionHash(g.vertexCount(), pairs));
  if (!result.error.empty()) {
    return result;
  }
  const std::vector<Question> questions = questionsOf(g, pairs, steps);
  // The pairs' questions come first, then the steps': a sheet answers all
  // of one sort or none of it.
  const std::size_t stepsFrom = pairs.size();
  std::size_t next = 0;
  long right = 0;
  long asked = 0;
  std::size_t i = 4;
  for (; i < lines.size() && lines[i].text.substr(0, 9) != "verdict: "; ++i) {
    const std::string_view text = lines[i].text;
    if (next == 0 && text.substr(0, 5) == "step ") {
      next = stepsFrom;
    }
    const std::size_t colon = text.find(": ");
    if (next >= questions.size() || text.substr(0, colon) != questions[next].name) {
      break;
    }
    const Question& question = questions[next];
    const std::string_view answer =
        colon == std::string_view::npos ? std::string_view() : text.substr(colon + 2);
    const std::string accepted = unknownAnswer(question, answer, g.vertexCount());
    if (!accepted.empty()) {
      return refused(lines[i].number, "unknown answer '" + std::string(answer) + "' to " +
                                          question.name + " (it takes " + accepted + ")");
    }
    ++asked;
    right += answer == question.right ? 1 : 0;
    result.report +=
        question.name +
        (answer == question.right ? ": right\n" : ": wrong, it was " + question.right + "\n");
    ++next;
  }
  // Every question of a sort answered, or none.
  const bool whole = next == 0 || next == stepsFrom || next == questions.size();
  if (!whole || (i < lines.size() && lines[i].text.substr(0, 9) != "verdict: ")) {
    const std::string found =
        i < lines.size() ? "'" + std::string(lines[i].text) + "'" : "the end of the sheet";
    return refused(i < lines.size() ? lines[i].number : lines.back().number + 1,
                   "expected " +
                       (next < questions.size() ? questions[next].name + ": ANSWER"
                                                : std::string("the verdict")) +
                       ", found " + found);
  }
  if (i + 1 < lines.size()) {
    return refused(lines[i + 1].number, "nothing may follow the verdict");
  }
  if (i < lines.size()) {
    std::string_view text = lines[i].text;
    takes(text, "verdict: ");
    const std::string graded = gradeVerdict(text, g);
    if (graded.empty()) {
      return refused(lines[i].number, "unknown verdict '" + std::string(text) + "'");
    }
    right += graded == "verdict: right" ? 1 : 0;
    ++asked;
    result.report += graded + "\n";
  }
  result.graded = true;
  result.report += "score: " + std::to_string(right) + " of " + std::to_string(asked) + "\n";
  return result;
}

}  // namespace homework
