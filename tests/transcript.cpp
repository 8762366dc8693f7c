/*
 * Builds expected dialogue text by joining strings; the functions share no state and can be called
 * in any order. The small builders each give one piece, and chainDialogue strings them together
 * for a path graph whose typed input comes from chainInput. Those two must keep the same pair
 * order, since a dump follows each pair. Neighbour lists travel as finished text, with a comma and
 * a space after each id.
 */
#include "transcript.h"

namespace transcript {

std::string countPrompt() {
  return "Undirected Graphs - Bipartite - is Bipartite? (Solution) \n"
         " How many nodes do you want in your graph(ex: 6)? ";
}

std::string opening(int n) {
  return countPrompt() + "NOTE: All vertex IDs must be from zero to " + std::to_string(n - 1) +
         " (inclusive)\n"
         "Enter pairs of ids, or any negative pair of values when done entering pairs\n"
         "Example: : 0 1 1 2 2 3 3 4 4 5 0 5 -1 -1 \n";
}

std::string pairPrompt(int n) {
  return "\nEnter 2 vertex IDs (an edge pair), each between 0 and " + std::to_string(n - 1) +
         " (separated by a space, then return): ";
}

std::string adjacency(const std::vector<std::string>& lists) {
  std::string text = "\nAdjacencies: All Vertices and their respective adj lists:\n";
  for (std::size_t i = 0; i < lists.size(); ++i) {
    text += std::to_string(i) + ": " + lists[i] + "\n";
  }
  return text;
}

std::string trace(int v, const std::string& neighbours) {
  return "getAdjVertices() find vertices adjacent to " + std::to_string(v) + ": " + neighbours +
         "\n";
}

std::string arrays(const std::string& visited, const std::string& colours) {
  return "\nBipartite(): The wasVisited[ ] array data member of the Bipartite instance contains: "
         "\n" +
         visited +
         "\n"
         "\nBipartite(): The vertexColor[ ] array data member of the Bipartite instance contains: "
         "\n" +
         colours + "\n";
}

std::string chainInput(int n) {
  std::string input = std::to_string(n) + "\n";
  // For n = 3 this types 0 1 and 1 2; for n = 1 there is no pair, only the count and the ending.
  for (int v = 0; v + 1 < n; ++v) {
    input += std::to_string(v) + " " + std::to_string(v + 1) + "\n";
  }
  return input + "-1 -1\n";
}

namespace {

// The neighbour lists of the path 0 - 1 - ... - (n - 1) once its first k
// pairs have been typed: vertex v lists v - 1, then v + 1, where those edges
// are among them.
std::vector<std::string> chainLists(int n, int k) {
  std::vector<std::string> lists(static_cast<std::size_t>(n));
  for (int v = 0; v < n; ++v) {
    // Pair number k joins k - 1 and k, so k must stay below n. For n = 4 and k = 2 the lists are
    // "1, ", "0, 2, ", "1, " and an empty one.
    if (v >= 1 && v <= k) {
      lists[static_cast<std::size_t>(v)] += std::to_string(v - 1) + ", ";
    }
    if (v + 1 <= k) {
      lists[static_cast<std::size_t>(v)] += std::to_string(v + 1) + ", ";
    }
  }
  return lists;
}

}  // namespace

std::string chainAnalysis(int n) {
  // The search walks the path in order and the colours alternate from the
  // root's false.
  const std::vector<std::string> lists = chainLists(n, n - 1);
  std::string traces;
  std::string visited;
  std::string colours;
  for (int v = 0; v < n; ++v) {
    traces += trace(v, lists[static_cast<std::size_t>(v)]);
    visited += "T, ";
    colours += v % 2 == 1 ? "T, " : "F, ";
  }
  return traces + arrays(visited, colours);
}

std::string chainDialogue(int n) {
  std::string text = opening(n) + pairPrompt(n);
  // One dump and one new prompt for each of the n - 1 pairs. The last prompt is answered by the
  // negative pair, which writes no dump, so kReady follows it directly. With n lines in each dump,
  // the text grows with the square of n.
  for (int k = 1; k < n; ++k) {
    text += adjacency(chainLists(n, k)) + pairPrompt(n);
  }
  return text + kReady + chainAnalysis(n) + verdict(true);
}

std::string verdict(bool bipartite) {
  return bipartite ? "That graph is a bipartite graph\n" : "That graph is NOT a bipartite graph\n";
}

}  // namespace transcript
