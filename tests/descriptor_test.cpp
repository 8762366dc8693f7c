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

#include "call_count_file.h"
#include "process.h"
#include "reference.h"
#include "transcript.h"

namespace {

using namespace transcript;
using std::chrono::milliseconds;

// The first difference, rather than two texts of megabytes.
void expectSameText(const std::string& expected, const std::string& actual) {
  const auto differ = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  const auto at = static_cast<std::size_t>(differ.first - expected.begin());
  EXPECT_EQ(expected.size(), actual.size());
  EXPECT_EQ(expected.substr(at, 80), actual.substr(at, 80)) << "from byte " << at;
}

// The 200-vertex path makes about 400 KiB of output, several times what a
// pipe holds, so the program meets a full pipe while the reader pauses: not
// a byte may be lost.
TEST(NonBlockingOutput, EveryByteArrivesWhileTheReaderPauses) {
  RunOptions options;
  options.nonBlockingOutput = true;
  options.readerPause = milliseconds(600);
  const RunResult result = runProgram(chainInput(200), options);
  expectSameText(chainDialogue(200), result.output);
  EXPECT_EQ("", result.errors);
  EXPECT_EQ(0, result.status);
}

// Once the pipe is full, the program waits for the reader in poll: while the
// reader pauses, it tries at most two writes that would block (the line's
// own, then the retry that finds it so and waits), however long the pause
// and however busy the machine. A program that spins tries again and again.
TEST(NonBlockingOutput, AFullPipeIsWaitedForInPollNotTriedAgain) {
  const CallCountFile counts;
  RunOptions options = counts.options();
  options.nonBlockingOutput = true;
  long duringThePause = -1;
  options.beforeReading = [&] {
    ASSERT_TRUE(counts.awaitWriteThatWouldBlock()) << "the program never met the full pipe";
    std::this_thread::sleep_for(milliseconds(600));
    duringThePause = counts.get().writesThatWouldBlock.load();
  };
  const RunResult result = runProgram(chainInput(200), options);
  expectSameText(chainDialogue(200), result.output);
  EXPECT_EQ(0, result.status);
  EXPECT_LE(duringThePause, 2) << "writes that would block while the reader paused";
}

// The array dumps of 2,000 vertices are lines of 6,000 bytes, more than a
// pipe of one page takes at once, so their writes are cut short whenever the
// reader, taking 100 bytes at a time, falls behind: each rest must follow,
// in order.
TEST(NonBlockingOutput, LongLinesArriveWholeThroughSmallSips) {
  const std::string input = "2000\n-1 -1\n";
  RunOptions options;
  options.nonBlockingOutput = true;
  options.pipeBytes = 4096;
  options.readerSip = 100;
  const RunResult result = runProgram(input, options);
  expectSameText(reference::dialogue(input).output, result.output);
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
