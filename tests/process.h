#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Runs the built program as a child process, as a user or a script would.

struct RunResult {
  std::string output;  // everything the program wrote to standard output
  std::string errors;  // everything it wrote to standard error
  int status;          // exit status; 128 + signal number when killed
};

// Stands, as a path in RunOptions, for a descriptor the program starts with
// closed.
inline const std::string kClosed = "(closed)";

// The two programs of the project.
enum class Program {
  kDialogue,  // bipartite
  kDrawer,    // bipartite-draw
};

struct RunOptions {
  Program program = Program::kDialogue;
  std::vector<std::string> arguments;  // after the program's name
  // The folder the program starts in; empty keeps the test's own.
  std::string workingFolder;
  long stackBytes = 0;               // stack limit for the child; 0 keeps the current one
  long addressSpaceBytes = 0;        // address-space limit for the child; 0 keeps it
  std::chrono::seconds timeout{20};  // then the child is killed
  // Standard input read from this file, or closed (kClosed), in place of the
  // input text.
  std::string inputPath;
  // Standard output written to this file, or closed (kClosed), in place of
  // the pipe the test reads; the result's output is then empty.
  std::string outputPath;
  // The input text is written again and again, through a pipe, for as long
  // as the program reads it.
  bool endlessInput = false;
  // The output pipe is non-blocking, as a runner that set O_NONBLOCK on it
  // leaves it.
  bool nonBlockingOutput = false;
  // The program starts with SIGPIPE ignored, as some supervisors leave it.
  bool ignoreSigpipe = false;
  // The output pipe holds this many bytes (at least a page); 0 keeps the
  // system's default.
  int pipeBytes = 0;
  // Variables set in the program's environment, NAME and VALUE.
  std::vector<std::pair<std::string, std::string>> environment;
  // The test waits this long before it reads any output.
  std::chrono::milliseconds readerPause{0};
  // Then runs this, if set, still before it reads any output.
  std::function<void()> beforeReading;
  // The test reads at most this many bytes at a time; 0 reads what is there.
  std::size_t readerSip = 0;
  // The test closes the output pipe once this many bytes have arrived; 0
  // reads to the end.
  std::size_t readerLeavesAfter = 0;
};

// Runs the program with input as its whole standard input and collects its
// standard output and standard error until it exits.
RunResult runProgram(const std::string& input, const RunOptions& options = {});

// A program whose standard input and output are pipes, driven one answer at
// a time: nothing arrives on the output pipe unless the program flushed it.
class Session {
 public:
  // nonBlockingInput sets O_NONBLOCK on the input pipe, as a terminal that
  // another program left non-blocking would have it; program runs with
  // arguments after its name.
  explicit Session(bool nonBlockingInput = false, Program program = Program::kDialogue,
                   std::vector<std::string> arguments = {});
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // Kills the program if it is still running.
  ~Session();

  // Reads until the output seen so far ends with text, or the timeout
  // passes. Returns whether it arrived.
  bool waitForEnding(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // Writes s to the program's standard input.
  void send(const std::string& s) const;

  // Closes the program's standard input and waits for it to exit. Returns
  // its status as RunResult does, or -1 after the timeout.
  int finish(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  const std::string& output() const { return output_; }

  // The program's process id while it runs.
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
  int toChild_;    // owned: write end of the child's standard input
  int fromChild_;  // owned: read end of the child's standard output
  std::string output_;
};
