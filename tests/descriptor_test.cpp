// The built program on standard input and output that are non-blocking, as
// node.js runners and terminals left so by other programs have them: a
// stalled peer must cost time, never bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "process.h"
#include "transcript.h"

namespace {

using namespace transcript;
using std::chrono::milliseconds;

// The 200-vertex path makes about 400 KiB of output, several times what a
// pipe holds, so the program meets a full pipe while the reader pauses.
TEST(NonBlockingOutput, EveryByteArrivesWhileTheReaderPauses) {
  RunOptions options;
  options.nonBlockingOutput = true;
  options.readerPause = milliseconds(600);
  const RunResult result = runProgram(chainInput(200), options);
  const std::string expected = chainDialogue(200);
  // The first difference, rather than both 400 KiB texts.
  const auto differ =
      std::mismatch(expected.begin(), expected.end(), result.output.begin(), result.output.end());
  const auto at = static_cast<std::size_t>(differ.first - expected.begin());
  EXPECT_EQ(expected.size(), result.output.size());
  EXPECT_EQ(expected.substr(at, 80), result.output.substr(at, 80)) << "from byte " << at;
  EXPECT_EQ("", result.errors);
  EXPECT_EQ(0, result.status);
}

// The writer pauses inside the count and inside an id; a pause is not the
// end of input, so the pieces join into 12 and 11.
TEST(NonBlockingInput, GivesTheTranscriptOfTheBytesSent) {
  Session session(true);
  session.send("1");
  std::this_thread::sleep_for(milliseconds(300));
  session.send("2\n0 1");
  std::this_thread::sleep_for(milliseconds(300));
  session.send("1\n-1 -1\n");
  EXPECT_EQ(0, session.finish());

  std::vector<std::string> lists(12);
  lists[0] = "11, ";
  lists[11] = "0, ";
  std::string roots;
  for (int v = 1; v <= 10; ++v) {
    roots += trace(v, "");
  }
  EXPECT_EQ(
      opening(12) + pairPrompt(12) + adjacency(lists) + pairPrompt(12) + kReady + trace(0, "11, ") +
          trace(11, "0, ") + roots +
          arrays("T, T, T, T, T, T, T, T, T, T, T, T, ", "F, F, F, F, F, F, F, F, F, F, F, T, ") +
          verdict(true),
      session.output());
}

}  // namespace
