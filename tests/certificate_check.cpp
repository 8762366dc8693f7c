/*
 * Judges a text report against the graph that a transcript states. readClaims() takes the
 * adjacency lists and colours from the transcript's text. check() splits the report into lines,
 * works out the verdict anew from the lists, and has checkSides() or checkCycle() test the two
 * lines below it. The checks return the first fault they meet as text, or an empty string.
 */
#include "certificate_check.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <sstream>

#include "reference.h"

namespace certificate_check {
namespace {

const std::string kNote = "NOTE: All vertex IDs must be from zero to ";
const std::string kDump = "\nAdjacencies: All Vertices and their respective adj lists:\n";
const std::string kColours =
    "Bipartite(): The vertexColor[ ] array data member of the Bipartite instance contains: \n";

// The ids of a line written exactly as label, then " " and an id for each.
// {-1}, which no check passes, for a line of any other form.
std::vector<int> idsAfter(const std::string& line, const std::string& label) {
  std::vector<int> ids;
  std::istringstream words(line.compare(0, label.size(), label) == 0 ? line.substr(label.size())
                                                                     : "x");
  for (int id = 0; words >> id;) {
    ids.push_back(id);
  }
  // Writing the line again from its ids and comparing catches what the stream lets through, such
  // as two spaces, a leading zero or trailing text: "F: 0 2" gives {0, 2}, but "F: 02" gives {-1}.
  // A bare "F:" is a valid empty side.
  std::string rebuilt = label;
  for (const int id : ids) {
    rebuilt += " " + std::to_string(id);
  }
  return rebuilt == line ? ids : std::vector<int>{-1};
}

bool isEdge(const std::vector<std::vector<int>>& lists, int a, int b) {
  const auto n = static_cast<int>(lists.size());
  // The ids come from the report unchecked, so they are bounded here before one becomes an index.
  if (a < 0 || b < 0 || a >= n || b >= n) {
    return false;
  }
  const std::vector<int>& list = lists[static_cast<std::size_t>(a)];
  return std::find(list.begin(), list.end(), b) != list.end();
}

std::string checkSides(const std::vector<int>& sideF, const std::vector<int>& sideT,
                       const Claimed& claimed) {
  const std::size_t n = claimed.lists.size();
  // -1 marks a vertex not yet placed, which exposes both an id given twice and, in the last loop,
  // a vertex left out.
  std::vector<int> side(n, -1);
  for (const auto& [ids, colour] : {std::pair{&sideF, 0}, std::pair{&sideT, 1}}) {
    if (!std::is_sorted(ids->begin(), ids->end())) {
      return "a side is not in increasing order";
    }
    for (const int id : *ids) {
      if (id < 0 || static_cast<std::size_t>(id) >= n || side[static_cast<std::size_t>(id)] != -1) {
        return "vertex " + std::to_string(id) + " is not a vertex, or stands on a side twice";
      }
      side[static_cast<std::size_t>(id)] = colour;
    }
  }
  // Needs a colour for each vertex, and neighbours within 0 to n - 1, as both are used without a
  // bounds check.
  for (std::size_t v = 0; v < n; ++v) {
    if (side[v] == -1) {
      return "vertex " + std::to_string(v) + " is on no side";
    }
    if ((side[v] == 1) != claimed.colours[v]) {
      return "vertex " + std::to_string(v) + " is not on the side of its colour";
    }
    const std::vector<int>& list = claimed.lists[v];
    const auto inside = std::find_if(list.begin(), list.end(), [&](int w) {
      return side[static_cast<std::size_t>(w)] == side[v];
    });
    if (inside != list.end()) {
      return "the edge " + std::to_string(v) + "-" + std::to_string(*inside) +
             " lies inside a side";
    }
  }
  return "";
}

std::string checkCycle(const std::vector<int>& cycle, const std::vector<int>& conflict,
                       const Claimed& claimed) {
  // Also turns away an empty cycle, so back() and front() below have an element to return.
  if (cycle.size() % 2 == 0) {
    return "the cycle is not odd";
  }
  if (std::set<int>(cycle.begin(), cycle.end()).size() != cycle.size()) {
    return "the cycle has a vertex twice";
  }
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    // The remainder wraps the last step round to the start: for 0 1 2 the pairs are 0-1, 1-2 and
    // 2-0.
    if (!isEdge(claimed.lists, cycle[i], cycle[(i + 1) % cycle.size()])) {
      return "the cycle steps along a pair that is no edge";
    }
  }
  if (conflict != std::vector<int>{cycle.back(), cycle.front()}) {
    return "the conflict is not the edge that closes the cycle";
  }
  return "";
}

}  // namespace

Claimed readClaims(const std::string& transcript) {
  Claimed claimed;
  const std::size_t note = transcript.find(kNote);
  if (note == std::string::npos) {
    return claimed;
  }
  // The note gives the highest id, so 11 there means 12 vertices.
  const auto n = static_cast<std::size_t>(std::stoi(transcript.substr(note + kNote.size())) + 1);
  claimed.lists.resize(n);
  // Each dump shows the whole graph so far, so the last one holds the final lists.
  const std::size_t dump = transcript.rfind(kDump);
  if (dump != std::string::npos) {
    std::istringstream lines(transcript.substr(dump + kDump.size()));
    std::string line;
    for (std::size_t v = 0; v < n && std::getline(lines, line); ++v) {
      std::istringstream ids(line.substr(line.find(':') + 1));
      for (std::string item; ids >> item;) {
        // stoi stops at the comma, so "11," is read as 11.
        claimed.lists[v].push_back(std::stoi(item));
      }
    }
  }
  const std::size_t colours = transcript.rfind(kColours);
  for (std::size_t v = 0; v < n && colours != std::string::npos; ++v) {
    // An entry takes three characters, as in "T, ", so the letter of vertex 2 is 6 characters into
    // the line.
    claimed.colours.push_back(transcript[colours + kColours.size() + 3 * v] == 'T');
  }
  return claimed;
}

std::string check(const std::string& report, const Claimed& claimed) {
  std::istringstream lines(report);
  std::string verdict;
  std::string first;
  std::string second;
  std::string rest;
  std::getline(lines, verdict);
  std::getline(lines, first);
  std::getline(lines, second);
  // A fourth line must not exist, and the last byte is tested separately because getline also
  // accepts a line without its newline.
  if (std::getline(lines, rest) || report.empty() || report.back() != '\n') {
    return "the report is not three lines";
  }
  const bool bipartite = reference::twoColourable(claimed.lists);
  if (verdict != (bipartite ? "bipartite" : "not bipartite")) {
    return "the verdict line is \"" + verdict + "\"";
  }
  return bipartite
             ? checkSides(idsAfter(first, "F:"), idsAfter(second, "T:"), claimed)
             : checkCycle(idsAfter(first, "odd cycle:"), idsAfter(second, "conflict:"), claimed);
}

}  // namespace certificate_check
