#pragma once

#include <string>
#include <vector>

// The program's fixed texts, written out once here so that each expected
// transcript reads as the sequence of what a user sees.
namespace transcript {

// The title line and the vertex prompt.
std::string countPrompt();

// Title, vertex prompt, NOTE line and the two instruction lines for a graph
// of n vertices.
std::string opening(int n);

// The pair prompt, with its leading newline, for a graph of n vertices.
std::string pairPrompt(int n);

inline constexpr const char* kRetry = "That's not an integer - please try again: ";

// The adjacency dump: its leading newline and header, then one line per
// vertex, each given as its neighbour list text (for example "1, 2, ").
std::string adjacency(const std::vector<std::string>& lists);

// The trace line for vertex v listing neighbours (for example "1, 2, ").
std::string trace(int v, const std::string& neighbours);

// The readiness line with its leading newline.
inline constexpr const char* kReady = "\nReady to perform Bipartite analyis\n";

// Both array dumps, each given as its text (for example "T, T, ").
std::string arrays(const std::string& visited, const std::string& colours);

// The input that types the path 0 - 1 - ... - (n - 1) pair by pair, in that
// order, then ends entry with a negative pair.
std::string chainInput(int n);

// The trace lines and both array dumps of the search over that path.
std::string chainAnalysis(int n);

// The whole dialogue that chainInput(n) gets.
std::string chainDialogue(int n);

// The verdict line.
std::string verdict(bool bipartite);

}  // namespace transcript
