#pragma once

#include <string_view>

// The dialogue's fixed texts, as users compare them byte for byte and as a
// transcript's reader expects them.
namespace dialogue_text {
inline constexpr std::string_view kTitle =
    "Undirected Graphs - Bipartite - is Bipartite? (Solution) ";
inline constexpr std::string_view kCountPrompt =
    " How many nodes do you want in your graph(ex: 6)? ";
// Around the largest vertex id.
inline constexpr std::string_view kNoteStart = "NOTE: All vertex IDs must be from zero to ";
inline constexpr std::string_view kNoteEnd = " (inclusive)";
// Before the refused count.
inline constexpr std::string_view kRefusal = "main: vertex count ";
inline constexpr std::string_view kInstructions =
    "Enter pairs of ids, or any negative pair of values when done entering pairs";
inline constexpr std::string_view kExample = "Example: : 0 1 1 2 2 3 3 4 4 5 0 5 -1 -1 ";
// Around the largest vertex id.
inline constexpr std::string_view kPairPromptStart =
    "Enter 2 vertex IDs (an edge pair), each between 0 and ";
inline constexpr std::string_view kPairPromptEnd = " (separated by a space, then return): ";
inline constexpr std::string_view kRetry = "That's not an integer - please try again: ";
inline constexpr std::string_view kReady = "Ready to perform Bipartite analyis";
inline constexpr std::string_view kYes = "That graph is a bipartite graph";
inline constexpr std::string_view kNo = "That graph is NOT a bipartite graph";
}  // namespace dialogue_text

// The largest vertex count the dialogue accepts. It keeps N - 1 from
// overflowing and the graph's tables to a few megabytes.
constexpr int kMaxVertexCount = 1000000;

// What getIntegerInput returns once standard input has ended: a negative id,
// so that edge entry ends as it does after a negative pair.
constexpr int kEndOfInput = -1;

// Reads one integer from standard input. After a bad token it discards the
// rest of that line, writes the retry message and reads again, until a read
// succeeds; once input has ended it returns kEndOfInput instead.
int getIntegerInput();

// Writes the verdict line for a graph that is bipartite or not.
void writeVerdict(bool bipartite);

// Conducts the whole dialogue on std::cin and standard output: the vertex
// count, edge entry, the analysis and the verdict. Returns the exit status:
// 0 after a completed dialogue, 1 after a vertex count out of bounds. A
// failure of input, output or memory never returns here (see failure.h).
int runDialogue();
