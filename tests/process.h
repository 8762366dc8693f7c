#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

// Runs the built program as a child process, as a user or a script would.

struct RunResult {
  std::string output;  // everything the program wrote to standard output
  int status;          // exit status; 128 + signal number when killed
};

struct RunOptions {
  long stackBytes = 0;               // stack limit for the child; 0 keeps the current one
  std::chrono::seconds timeout{20};  // then the child is killed
};

// Runs the program with input as its whole standard input and collects its
// standard output until it exits.
RunResult runProgram(const std::string& input, const RunOptions& options = {});

// A program whose standard input and output are pipes, driven one answer at
// a time: nothing arrives on the output pipe unless the program flushed it.
class Session {
 public:
  Session();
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

 private:
  pid_t pid_;
  int toChild_;    // owned: write end of the child's standard input
  int fromChild_;  // owned: read end of the child's standard output
  std::string output_;
};
