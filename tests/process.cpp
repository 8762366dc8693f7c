#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void check(bool ok, const char* what) {
  if (!ok) {
    std::perror(what);
    throw std::runtime_error(what);
  }
}

// Replaces this process with the program, run through the command in
// BIPARTITE_WRAPPER when that is set (for example valgrind and its options,
// separated by spaces).
[[noreturn]] void exec() {
  std::vector<std::string> words;
  if (const char* wrapper = std::getenv("BIPARTITE_WRAPPER")) {
    std::istringstream split(wrapper);
    for (std::string word; split >> word;) {
      words.push_back(word);
    }
  }
  words.emplace_back(BIPARTITE_BINARY);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  std::transform(words.begin(), words.end(), std::back_inserter(argv),
                 [](std::string& word) { return word.data(); });
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Starts the program with stdinFd as its standard input and the write end of
// a new pipe as its standard output; returns the pid and the read end.
pid_t spawn(int stdinFd, long stackBytes, int& outputFd) {
  int out[2];
  check(pipe2(out, O_CLOEXEC) == 0, "pipe");
  const pid_t pid = fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    dup2(stdinFd, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    if (stackBytes > 0) {
      const rlimit limit{static_cast<rlim_t>(stackBytes), static_cast<rlim_t>(stackBytes)};
      setrlimit(RLIMIT_STACK, &limit);
    }
    exec();
  }
  close(out[1]);
  outputFd = out[0];
  return pid;
}

// Reads what is available from fd into output, waiting at most until
// deadline. Returns false at end of file or when the deadline passes.
bool readSome(int fd, std::string& output, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) {
    return false;
  }
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
    return false;
  }
  char buffer[1 << 16];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) {
    return false;
  }
  output.append(buffer, static_cast<std::size_t>(n));
  return true;
}

int decode(int status) {
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  return 128 + WTERMSIG(status);
}

}  // namespace

RunResult runProgram(const std::string& input, const RunOptions& options) {
  char path[] = "/tmp/bipartite-input-XXXXXX";
  const int inputFd = mkostemp(path, O_CLOEXEC);
  check(inputFd >= 0, "mkstemp");
  unlink(path);
  check(write(inputFd, input.data(), input.size()) == static_cast<ssize_t>(input.size()), "write");
  lseek(inputFd, 0, SEEK_SET);

  int outputFd = -1;
  const pid_t pid = spawn(inputFd, options.stackBytes, outputFd);
  close(inputFd);

  RunResult result{{}, -1};
  const auto deadline = Clock::now() + options.timeout;
  while (readSome(outputFd, result.output, deadline)) {
  }
  if (Clock::now() >= deadline) {
    kill(pid, SIGKILL);  // so a hung run reads as status 137
  }
  close(outputFd);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = decode(status);
  return result;
}

Session::Session() : pid_(-1), toChild_(-1), fromChild_(-1) {
  // A program that has already exited must fail the test, not kill it.
  signal(SIGPIPE, SIG_IGN);
  int in[2];
  check(pipe2(in, O_CLOEXEC) == 0, "pipe");
  pid_ = spawn(in[0], 0, fromChild_);
  close(in[0]);
  toChild_ = in[1];
}

Session::~Session() {
  if (toChild_ >= 0) {
    close(toChild_);
  }
  close(fromChild_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool Session::waitForEnding(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  auto endsWith = [&] {
    return output_.size() >= text.size() &&
           output_.compare(output_.size() - text.size(), text.size(), text) == 0;
  };
  while (!endsWith()) {
    if (!readSome(fromChild_, output_, deadline)) {
      return false;
    }
  }
  return true;
}

void Session::send(const std::string& s) const {
  check(write(toChild_, s.data(), s.size()) == static_cast<ssize_t>(s.size()), "write");
}

int Session::finish(std::chrono::milliseconds timeout) {
  close(toChild_);
  toChild_ = -1;
  const auto deadline = Clock::now() + timeout;
  while (readSome(fromChild_, output_, deadline)) {
  }
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      return decode(status);
    }
    if (Clock::now() >= deadline) {
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
