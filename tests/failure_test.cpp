// The built program when standard input, standard output or memory fails:
// status 2, one line on standard error, and no verdict passed off as a
// completed dialogue.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "process.h"
#include "transcript.h"

namespace {

using namespace transcript;

// The standard error line for a stream that failed with error.
std::string failedLine(const char* what, int error) {
  return "bipartite: cannot " + std::string(what) + ": " + std::strerror(error) + "\n";
}

std::string cannotWrite(int error) { return failedLine("write standard output", error); }
std::string cannotRead(int error) { return failedLine("read standard input", error); }

struct BrokenStream {
  const char* name;
  std::string inputPath;
  std::string outputPath;
  std::string expectedOutput;
  std::string expectedErrors;
};

void PrintTo(const BrokenStream& c, std::ostream* os) { *os << c.name; }

std::vector<BrokenStream> brokenStreams() {
  return {
      // Nothing reaches the output, so nothing of it can be shown.
      {"OutputToAFullDevice", "", "/dev/full", "", cannotWrite(ENOSPC)},
      {"OutputClosed", "", kClosed, "", cannotWrite(EBADF)},
      // The prompt already formed is written; no analysis follows, because
      // no one ended the input.
      {"InputClosed", kClosed, "", countPrompt(), cannotRead(EBADF)},
      {"InputIsADirectory", "/", "", countPrompt(), cannotRead(EISDIR)},
  };
}

class Broken : public testing::TestWithParam<BrokenStream> {};

TEST_P(Broken, StreamEndsTheProgramWithStatusTwoAndItsMessage) {
  const BrokenStream& c = GetParam();
  RunOptions options;
  options.inputPath = c.inputPath;
  options.outputPath = c.outputPath;
  const RunResult result = runProgram("2\n0 1\n-1 -1\n", options);
  EXPECT_EQ(c.expectedOutput, result.output);
  EXPECT_EQ(c.expectedErrors, result.errors);
  EXPECT_EQ(2, result.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, Broken, testing::ValuesIn(brokenStreams()),
                         [](const auto& p) { return std::string(p.param.name); });

// With SIGPIPE ignored, a write to a pipe nobody reads fails with EPIPE; the
// program must stop there, not go on reading an input that never ends.
TEST(ReaderGone, EndsTheProgramWhenSigpipeIsIgnored) {
  RunOptions options;
  options.endlessInput = true;
  options.ignoreSigpipe = true;
  options.readerLeavesAfter = 300;
  options.timeout = std::chrono::seconds(5);
  const RunResult result = runProgram("0 1\n", options);
  EXPECT_EQ(cannotWrite(EPIPE), result.errors);
  EXPECT_EQ(2, result.status);
}

// The default action stays: the program dies of SIGPIPE, as filters do.
TEST(ReaderGone, KillsTheProgramBySigpipeByDefault) {
  RunOptions options;
  options.endlessInput = true;
  options.readerLeavesAfter = 300;
  options.timeout = std::chrono::seconds(5);
  const RunResult result = runProgram("0 1\n", options);
  EXPECT_EQ("", result.errors);
  EXPECT_EQ(128 + SIGPIPE, result.status);
}

// The address space the program has while it waits at its first prompt.
long addressSpaceAtThePrompt() {
  Session session;
  if (!session.waitForEnding(countPrompt())) {
    return 0;
  }
  std::ifstream status("/proc/" + std::to_string(session.pid()) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) {
      return std::stol(line.substr(7)) * 1024;
    }
  }
  return 0;
}

// A million vertices need about 10 MiB of tables; 4 MiB more than the
// program has at its first prompt is plenty for a small graph and too little
// for those.
TEST(OutOfMemory, EndsTheProgramWithStatusTwoAndItsMessage) {
#ifdef BIPARTITE_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve far more address space than any such limit";
#endif
  const long available = addressSpaceAtThePrompt();
  ASSERT_GT(available, 0);
  RunOptions options;
  options.addressSpaceBytes = available + 4L * 1024 * 1024;

  const RunResult small = runProgram("2\n0 1\n-1 -1\n", options);
  EXPECT_EQ(0, small.status);
  EXPECT_EQ("", small.errors);
  EXPECT_EQ(opening(2), small.output.substr(0, opening(2).size()));

  const RunResult large = runProgram("1000000\n-1 -1\n", options);
  EXPECT_EQ("bipartite: out of memory\n", large.errors);
  EXPECT_EQ(2, large.status);
  EXPECT_EQ(countPrompt() + "NOTE: All vertex IDs must be from zero to 999999 (inclusive)\n",
            large.output);
}

}  // namespace
