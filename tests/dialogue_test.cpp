// The whole program run as a user runs it: an input, the exact standard
// output and the exit status.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "process.h"
#include "reference.h"
#include "transcript.h"

namespace {

using namespace transcript;

struct Transcript {
  const char* name;
  std::string input;
  std::string expected;
  int status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Transcript& c, std::ostream* os) { *os << c.name; }

std::string repeat(const std::string& s, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) {
    all += s;
  }
  return all;
}

// The analysis of n vertices without edges: each one a root with no
// neighbours, all visited, all coloured false.
std::string isolatedAnalysis(int n) {
  std::string text = kReady;
  for (int v = 0; v < n; ++v) {
    text += trace(v, "");
  }
  return text + arrays(repeat("T, ", n), repeat("F, ", n)) + verdict(true);
}

const std::string kWorkedExample = opening(2) + pairPrompt(2) + adjacency({"1, ", "0, "}) +
                                   pairPrompt(2) + kReady + trace(0, "1, ") + trace(1, "0, ") +
                                   arrays("T, T, ", "F, T, ") + verdict(true);

// The worked example with one bad token where the first pair is due.
const std::string kRetriedExample =
    opening(2) + pairPrompt(2) + kRetry + adjacency({"1, ", "0, "}) + pairPrompt(2) + kReady +
    trace(0, "1, ") + trace(1, "0, ") + arrays("T, T, ", "F, T, ") + verdict(true);

std::vector<Transcript> transcripts() {
  return {
      {"WorkedExample", "2\n0 1\n-1 -1\n", kWorkedExample, 0},
      // End of input ends entry exactly as a negative pair does.
      {"EndOfInputEndsEntryLikeANegativePair", "2\n0 1\n", kWorkedExample, 0},
      {"EndOfInputWithoutAFinalLineEnd", "2\n0 1", kWorkedExample, 0},
      // The example line typed at once is taken pair by pair, a prompt and
      // a dump for each; the six pairs make an even cycle.
      {"ExampleLineTypedAtOnce", "6\n0 1 1 2 2 3 3 4 4 5 0 5 -1 -1\n",
       opening(6) + pairPrompt(6) + adjacency({"1, ", "0, ", "", "", "", ""}) + pairPrompt(6) +
           adjacency({"1, ", "0, 2, ", "1, ", "", "", ""}) + pairPrompt(6) +
           adjacency({"1, ", "0, 2, ", "1, 3, ", "2, ", "", ""}) + pairPrompt(6) +
           adjacency({"1, ", "0, 2, ", "1, 3, ", "2, 4, ", "3, ", ""}) + pairPrompt(6) +
           adjacency({"1, ", "0, 2, ", "1, 3, ", "2, 4, ", "3, 5, ", "4, "}) + pairPrompt(6) +
           adjacency({"1, 5, ", "0, 2, ", "1, 3, ", "2, 4, ", "3, 5, ", "4, 0, "}) + pairPrompt(6) +
           kReady + trace(0, "1, 5, ") + trace(1, "0, 2, ") + trace(2, "1, 3, ") +
           trace(3, "2, 4, ") + trace(4, "3, 5, ") + trace(5, "4, 0, ") +
           arrays("T, T, T, T, T, T, ", "F, T, F, T, F, T, ") + verdict(true),
       0},
      // One negative value ends entry, whichever of the two it is.
      {"NegativeSecondIdEndsEntry", "3\n5 -1\n", opening(3) + pairPrompt(3) + isolatedAnalysis(3),
       0},
      {"NegativeFirstIdEndsEntry", "3\n-1 5\n", opening(3) + pairPrompt(3) + isolatedAnalysis(3),
       0},
      // The word costs the rest of its line, so the 2 behind it is lost.
      {"WordInPlaceOfAnIdDiscardsItsLine", "3\nzero 2\n0 1\n-1 -1\n",
       opening(3) + pairPrompt(3) + kRetry + adjacency({"1, ", "0, ", ""}) + pairPrompt(3) +
           kReady + trace(0, "1, ") + trace(1, "0, ") + trace(2, "") +
           arrays("T, T, T, ", "F, T, F, ") + verdict(true),
       0},
      // 12abc yields 12; the next read fails at abc and loses " 1".
      {"NumberRunningIntoAWordYieldsTheNumber", "3\n12abc 1\n2\n-1 -1\n",
       opening(3) + pairPrompt(3) + kRetry + "AddEdge: edge 12, 2is out of bounds 0, 2. Abort.\n" +
           adjacency({"", "", ""}) + pairPrompt(3) + isolatedAnalysis(3),
       0},
      {"BadTokenAtTheVeryEndGetsOneRetry", "2\n0 1\nxyz",
       opening(2) + pairPrompt(2) + adjacency({"1, ", "0, "}) + pairPrompt(2) + kRetry + kReady +
           trace(0, "1, ") + trace(1, "0, ") + arrays("T, T, ", "F, T, ") + verdict(true),
       0},
      {"ZeroVerticesRejectEveryPair", "0\n0 0\n-1 -1\n",
       opening(0) + pairPrompt(0) + "AddEdge: edge 0, 0is out of bounds 0, -1. Abort.\n" +
           adjacency({}) + pairPrompt(0) + isolatedAnalysis(0),
       0},
      // The word leaves N at 0 and stays pending, so the first id read
      // fails at once and discards it.
      {"CountNotANumberLeavesNoVertices", "abc 7\n1 2\n-1 -1\n",
       opening(0) + pairPrompt(0) + kRetry + "AddEdge: edge 1, 2is out of bounds 0, -1. Abort.\n" +
           adjacency({}) + pairPrompt(0) + isolatedAnalysis(0),
       0},
      {"NoInputKeepsTheDefaultCount", "", opening(5) + pairPrompt(5) + isolatedAnalysis(5), 0},
      {"RejectedPairsAreReportedThenDumped", "5\n3 3\n0 9\n0 1\n1 0\n-1 -1\n",
       opening(5) + pairPrompt(5) + "AddEdge: edge 3, 3is a self-referencing loop. Abort.\n" +
           adjacency({"", "", "", "", ""}) + pairPrompt(5) +
           "AddEdge: edge 0, 9is out of bounds 0, 4. Abort.\n" + adjacency({"", "", "", "", ""}) +
           pairPrompt(5) + adjacency({"1, ", "0, ", "", "", ""}) + pairPrompt(5) +
           "addAdj(): duplicate adjacency 0 already exists for 1. Ignorning add for 0\n"
           "addAdj(): duplicate adjacency 1 already exists for 0. Ignorning add for 1\n" +
           adjacency({"1, ", "0, ", "", "", ""}) + pairPrompt(5) + kReady + trace(0, "1, ") +
           trace(1, "0, ") + trace(2, "") + trace(3, "") + trace(4, "") +
           arrays("T, T, T, T, T, ", "F, T, F, F, F, ") + verdict(true),
       0},
      {"TriangleIsNotBipartite", "3\n0 1\n1 2\n2 0\n-1 -1\n",
       opening(3) + pairPrompt(3) + adjacency({"1, ", "0, ", ""}) + pairPrompt(3) +
           adjacency({"1, ", "0, 2, ", "1, "}) + pairPrompt(3) +
           adjacency({"1, 2, ", "0, 2, ", "1, 0, "}) + pairPrompt(3) + kReady + trace(0, "1, 2, ") +
           trace(1, "0, 2, ") + trace(2, "1, 0, ") + arrays("T, T, T, ", "F, T, F, ") +
           verdict(false),
       0},
      // Each bad token costs its line and one retry message; the pair is
      // then taken from the next line.
      {"IdTooLongForIntIsNotAnInteger", "2\n99999999999 1\n0 1\n-1 -1\n", kRetriedExample, 0},
      {"SignAloneIsNotAnInteger", "2\n- 1\n0 1\n-1 -1\n", kRetriedExample, 0},
      {"PlusAloneIsNotAnInteger", "2\n+\n0 1\n-1 -1\n", kRetriedExample, 0},
      {"NulByteIsNotAnInteger", std::string("2\n\0 1\n0 1\n-1 -1\n", 16), kRetriedExample, 0},
      {"HighBytesAreNotAnInteger", "2\n\xff\xfe 1\n0 1\n-1 -1\n", kRetriedExample, 0},
      // Carriage returns, tabs, form feeds and vertical tabs are white space
      // between numbers.
      {"CrLfLineEnds", "2\r\n0 1\r\n-1 -1\r\n", kWorkedExample, 0},
      {"TabsAndFormFeedsSeparateNumbers", "2\t0\f1\v-1\t-1\n", kWorkedExample, 0},
      // 3's conflict with 1 ends only 3's list, and 1's with 3 only 1's: 0
      // goes on to 4 and colours it from itself.
      {"AncestorGoesOnAfterAConflict", "5\n0 1\n1 2\n2 3\n3 1\n0 4\n-1 -1\n",
       opening(5) + pairPrompt(5) + adjacency({"1, ", "0, ", "", "", ""}) + pairPrompt(5) +
           adjacency({"1, ", "0, 2, ", "1, ", "", ""}) + pairPrompt(5) +
           adjacency({"1, ", "0, 2, ", "1, 3, ", "2, ", ""}) + pairPrompt(5) +
           adjacency({"1, ", "0, 2, 3, ", "1, 3, ", "2, 1, ", ""}) + pairPrompt(5) +
           adjacency({"1, 4, ", "0, 2, 3, ", "1, 3, ", "2, 1, ", "0, "}) + pairPrompt(5) + kReady +
           trace(0, "1, 4, ") + trace(1, "0, 2, 3, ") + trace(2, "1, 3, ") + trace(3, "2, 1, ") +
           trace(4, "0, ") + arrays("T, T, T, T, T, ", "F, T, F, T, T, ") + verdict(false),
       0},
      {"ConflictInTheSecondComponent", "5\n0 1\n2 3\n3 4\n4 2\n-1 -1\n",
       opening(5) + pairPrompt(5) + adjacency({"1, ", "0, ", "", "", ""}) + pairPrompt(5) +
           adjacency({"1, ", "0, ", "3, ", "2, ", ""}) + pairPrompt(5) +
           adjacency({"1, ", "0, ", "3, ", "2, 4, ", "3, "}) + pairPrompt(5) +
           adjacency({"1, ", "0, ", "3, 4, ", "2, 4, ", "3, 2, "}) + pairPrompt(5) + kReady +
           trace(0, "1, ") + trace(1, "0, ") + trace(2, "3, 4, ") + trace(3, "2, 4, ") +
           trace(4, "3, 2, ") + arrays("T, T, T, T, T, ", "F, T, F, T, F, ") + verdict(false),
       0},
      // A count out of bounds stops the dialogue before the NOTE line; a
      // number too long for 32 bits reads as the nearest limit.
      {"CountOfMinusOneIsRefused", "-1\n0 1\n",
       countPrompt() + "main: vertex count -1 is out of bounds 0, 1000000. Abort.\n", 1},
      {"NegativeCountIsRefused", "-3\n0 1\n",
       countPrompt() + "main: vertex count -3 is out of bounds 0, 1000000. Abort.\n", 1},
      {"CountAboveTheBoundIsRefused", "1000001\n",
       countPrompt() + "main: vertex count 1000001 is out of bounds 0, 1000000. Abort.\n", 1},
      {"CountTooLongForIntIsRefused", "99999999999\n",
       countPrompt() + "main: vertex count 2147483647 is out of bounds 0, 1000000. Abort.\n", 1},
      {"NegativeCountTooLongForIntIsRefused", "-99999999999\n",
       countPrompt() + "main: vertex count -2147483648 is out of bounds 0, 1000000. Abort.\n", 1},
  };
}

class DialogueTranscript : public testing::TestWithParam<Transcript> {};

TEST_P(DialogueTranscript, WritesExactlyTheExpectedOutput) {
  const Transcript& t = GetParam();
  const RunResult result = runProgram(t.input);
  EXPECT_EQ(t.expected, result.output);
  EXPECT_EQ(t.status, result.status);
  EXPECT_EQ("", result.errors);  // a healthy run, whatever its input
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogueTranscript, testing::ValuesIn(transcripts()),
                         [](const auto& p) { return std::string(p.param.name); });

// Input cut at every byte: whatever was typed, the dialogue ends at once,
// exactly as an independent model of the dialogue has it for that prefix.
TEST(Dialogue, EndOfInputAtAnyByteEndsTheDialogue) {
  for (const std::string full :
       {"6\n0 1 1 2 2 3 3 4 4 5 0 5 -1 -1\n", "3\nzero 2\n0 1\n-1 -1\n",
        "3\n12abc 1\n2\n2 0\n1 2\n-1 -1\n", "abc 7\n1 2\n-1 -1\n", "5\n3 3\n0 9\n0 1\n1 0\n+1 -2\n",
        "-1 2\n", "4\n0 1\n1 2\n2 0\n2 3\n-1 -1\n"}) {
    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
      const std::string input = full.substr(0, cut);
      SCOPED_TRACE(testing::Message() << "input \"" << input << "\"");
      RunOptions options;
      options.timeout = std::chrono::seconds(5);
      const RunResult result = runProgram(input, options);
      const reference::Dialogue expected = reference::dialogue(input);
      EXPECT_EQ(expected.output, result.output);
      EXPECT_EQ(expected.status, result.status);
    }
  }
}

TEST(Dialogue, AcceptsTheLargestVertexCount) {
  const RunResult result = runProgram("1000000\n-1 -1\n");
  ASSERT_EQ(0, result.status);
  const std::string start = opening(1000000) + pairPrompt(1000000) + kReady + trace(0, "");
  EXPECT_EQ(start, result.output.substr(0, start.size()));
  const std::string end = trace(999999, "") + "\n";
  EXPECT_NE(std::string::npos, result.output.find(end));
  EXPECT_EQ(verdict(true), result.output.substr(result.output.size() - verdict(true).size()));
}

// A path typed pair by pair, analysed with a 64 KiB stack: a search that
// recursed on the machine stack would overflow it.
TEST(Dialogue, AnalysesALongChainWithASmallStack) {
  const int n = 2000;
  RunOptions options;
  options.stackBytes = 64L * 1024;
  const RunResult result = runProgram(chainInput(n), options);
  ASSERT_EQ(0, result.status);

  const std::string analysis = pairPrompt(n) + kReady + chainAnalysis(n) + verdict(true);
  ASSERT_GE(result.output.size(), analysis.size());
  EXPECT_EQ(analysis, result.output.substr(result.output.size() - analysis.size()));
}

}  // namespace
