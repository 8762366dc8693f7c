#include "output.h"

#include <gtest/gtest.h>

#include <climits>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "dialogue.h"

namespace {

using Writes = std::vector<std::string>;

// The bound the output promises: a line of up to 64 KiB, its newline
// included, is one write.
constexpr std::size_t kBound = 65536;

TEST(Output, EachLineEndWritesTheWholeLineOnce) {
  CapturedOutput out;
  output::text("a");
  output::number(-7);
  output::text(", ");
  output::endLine();
  output::endLine();
  output::number(INT_MIN);
  output::number(INT_MAX);
  output::endLine();
  EXPECT_EQ((Writes{"a-7, \n", "\n", "-21474836482147483647\n"}), out.takeWrites());
}

TEST(Output, FlushWritesOnlyPendingText) {
  CapturedOutput out;
  output::flush();
  output::text("prompt: ");
  output::flush();
  output::flush();
  EXPECT_EQ(Writes{"prompt: "}, out.takeWrites());
}

// A line of exactly the bound, its newline included, still goes out whole.
TEST(Output, LineOfTheBoundIsOneWrite) {
  CapturedOutput out;
  const std::string line(kBound - 1, 'x');
  output::text(line);
  output::endLine();
  EXPECT_EQ(Writes{line + "\n"}, out.takeWrites());
}

// A longer line goes out in full pieces of the bound as it is formed, a
// number split across two of them, and its line end writes the rest.
TEST(Output, LongerLineGoesOutInPiecesOfTheBound) {
  CapturedOutput out;
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    output::number(i);
    output::text(", ");
    expected += std::to_string(i) + ", ";
  }
  output::endLine();
  expected += "\n";
  Writes pieces;
  for (std::size_t at = 0; at < expected.size(); at += kBound) {
    pieces.push_back(expected.substr(at, kBound));
  }
  ASSERT_EQ(11U, pieces.size());  // 688,891 bytes
  EXPECT_EQ(pieces, out.takeWrites());
}

// The worked example, typed all at once: one write per line, and each
// prompt written on its own before the read that waits for its answer.
TEST(Output, DialogueWritesEachLineAndEachPromptWithOneCall) {
  std::istringstream keyboard("2\n0 1\n-1 -1\n");
  std::streambuf* const saved = std::cin.rdbuf(keyboard.rdbuf());
  CapturedOutput out;
  EXPECT_EQ(0, runDialogue());
  std::cin.rdbuf(saved);
  std::cin.clear();
  const std::string pairPrompt =
      "Enter 2 vertex IDs (an edge pair), each between 0 and 1 (separated by a space, then "
      "return): ";
  const std::string visited =
      "Bipartite(): The wasVisited[ ] array data member of the Bipartite instance contains: \n";
  const std::string colours =
      "Bipartite(): The vertexColor[ ] array data member of the Bipartite instance contains: \n";
  EXPECT_EQ((Writes{"Undirected Graphs - Bipartite - is Bipartite? (Solution) \n",
                    " How many nodes do you want in your graph(ex: 6)? ",
                    "NOTE: All vertex IDs must be from zero to 1 (inclusive)\n",
                    "Enter pairs of ids, or any negative pair of values when done entering pairs\n",
                    "Example: : 0 1 1 2 2 3 3 4 4 5 0 5 -1 -1 \n",
                    "\n",
                    pairPrompt,
                    "\n",
                    "Adjacencies: All Vertices and their respective adj lists:\n",
                    "0: 1, \n",
                    "1: 0, \n",
                    "\n",
                    pairPrompt,
                    "\n",
                    "Ready to perform Bipartite analyis\n",
                    "getAdjVertices() find vertices adjacent to 0: 1, \n",
                    "getAdjVertices() find vertices adjacent to 1: 0, \n",
                    "\n",
                    visited,
                    "T, T, \n",
                    "\n",
                    colours,
                    "F, T, \n",
                    "That graph is a bipartite graph\n"}),
            out.takeWrites());
}

}  // namespace
