#include "process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void check(bool ok, const char* what) {
  if (!ok) {
    std::perror(what);
    throw std::runtime_error(what);
  }
}

// The variable that names a program to test in place of the one built.
const char* overrideOf(Program which) {
  return which == Program::kDialogue ? "BIPARTITE_PROGRAM" : "BIPARTITE_DRAW_PROGRAM";
}

// How many runs each program's override was given to, so that one given
// but never taken up fails the run instead of passing it on the build's.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::map<Program, int> overrideRuns;

// Fails the test binary when a program was named in place of the one built
// and no test ran it.
class OverridesUsed : public testing::Environment {
 public:
  void TearDown() override {
    for (const Program which : {Program::kDialogue, Program::kDrawer}) {
      if (std::getenv(overrideOf(which)) != nullptr) {
        EXPECT_GT(overrideRuns[which], 0) << overrideOf(which) << " was given, but no test ran it";
      }
    }
  }
};

// Registered once, before main, as gtest has it; gtest owns it.
// NOLINTNEXTLINE(cert-err58-cpp,cppcoreguidelines-avoid-non-const-global-variables)
testing::Environment* const overridesUsed = testing::AddGlobalTestEnvironment(new OverridesUsed);

// Replaces this process with the program given its arguments: the one
// BIPARTITE_PROGRAM (or BIPARTITE_DRAW_PROGRAM) names when that is set, the
// one built with the tests otherwise, run through the command in
// BIPARTITE_WRAPPER when that is set (for example valgrind and its options,
// separated by spaces).
[[noreturn]] void exec(Program which, const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  if (const char* wrapper = std::getenv("BIPARTITE_WRAPPER")) {
    std::istringstream split(wrapper);
    for (std::string word; split >> word;) {
      words.push_back(word);
    }
  }
  const char* program = std::getenv(overrideOf(which));
  words.emplace_back(program != nullptr ? program
                                        : (which == Program::kDialogue ? BIPARTITE_BINARY
                                                                       : BIPARTITE_DRAW_BINARY));
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  std::transform(words.begin(), words.end(), std::back_inserter(argv),
                 [](std::string& word) { return word.data(); });
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// How the program starts: its three standard descriptors (-1 for one it
// starts with closed), its limits and its SIGPIPE action.
struct Child {
  Program program = Program::kDialogue;
  std::vector<std::string> arguments;
  std::string workingFolder;
  int input = -1;
  int output = -1;
  int errors = -1;
  long stackBytes = 0;
  long addressSpaceBytes = 0;
  bool ignoreSigpipe = false;
  std::vector<std::pair<std::string, std::string>> environment;
};

void limit(int resource, long bytes) {
  if (bytes > 0) {
    const rlimit both{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(resource, &both);
  }
}

// A wrapper must show it ran: BIPARTITE_WRAPPER_LOG names the log it leaves
// for each run, with %p for the process id, as valgrind's --log-file does.
void requireWrapperLog(pid_t pid) {
  if (std::getenv("BIPARTITE_WRAPPER") == nullptr) {
    return;
  }
  const char* pattern = std::getenv("BIPARTITE_WRAPPER_LOG");
  if (pattern == nullptr) {
    throw std::runtime_error("BIPARTITE_WRAPPER needs BIPARTITE_WRAPPER_LOG, the log of each run");
  }
  std::string path = pattern;
  path.replace(path.find("%p"), 2, std::to_string(pid));
  std::ifstream log(path);
  if (!log) {
    throw std::runtime_error("the wrapper left no log " + path + ", so it did not run");
  }
  std::ostringstream contents;
  contents << log.rdbuf();
  const std::string text = contents.str();
  std::remove(path.c_str());
  if (!text.empty()) {
    throw std::runtime_error("the wrapper reported:\n" + text);
  }
}

pid_t spawn(const Child& child) {
  if (std::getenv(overrideOf(child.program)) != nullptr) {
    ++overrideRuns[child.program];
  }
  const pid_t pid = fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    // Moved clear of 0 to 2 first, so that placing one cannot overwrite
    // another, whatever numbers the test process happened to get.
    auto moveClear = [](int fd) { return fd < 0 ? -1 : fcntl(fd, F_DUPFD_CLOEXEC, 10); };
    auto place = [](int fd, int target) { fd < 0 ? close(target) : dup2(fd, target); };
    const int input = moveClear(child.input);
    const int output = moveClear(child.output);
    const int errors = moveClear(child.errors);
    place(input, STDIN_FILENO);
    place(output, STDOUT_FILENO);
    place(errors, STDERR_FILENO);
    limit(RLIMIT_STACK, child.stackBytes);
    limit(RLIMIT_AS, child.addressSpaceBytes);
    signal(SIGPIPE, child.ignoreSigpipe ? SIG_IGN : SIG_DFL);
    for (const auto& [name, value] : child.environment) {
      setenv(name.c_str(), value.c_str(), 1);
    }
    if (!child.workingFolder.empty() && chdir(child.workingFolder.c_str()) != 0) {
      _exit(126);
    }
    exec(child.program, child.arguments);
  }
  return pid;
}

// An unlinked temporary file holding text, positioned at its start.
int temporaryFile(const std::string& text) {
  char path[] = "/tmp/bipartite-test-XXXXXX";
  const int fd = mkostemp(path, O_CLOEXEC);
  check(fd >= 0, "mkstemp");
  unlink(path);
  check(write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()), "write");
  lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string readAll(int fd) {
  std::string all;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) {
    all.append(buffer, static_cast<std::size_t>(n));
  }
  return all;
}

// Starts a process that writes text into a new pipe again and again until
// its reader is gone; returns its pid and the pipe's read end.
pid_t startEndlessWriter(const std::string& text, int& readEnd) {
  int ends[2];
  check(pipe2(ends, O_CLOEXEC) == 0, "pipe");
  const pid_t pid = fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    close(ends[0]);
    signal(SIGPIPE, SIG_DFL);
    while (write(ends[1], text.data(), text.size()) > 0) {
    }
    _exit(0);
  }
  close(ends[1]);
  readEnd = ends[0];
  return pid;
}

int openOrClosed(const std::string& path, int flags) {
  if (path == kClosed) {
    return -1;
  }
  // A terminal opened here never becomes the test's own.
  const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
  check(fd >= 0, path.c_str());
  return fd;
}

// Reads what is available from fd into output, at most most bytes (0 for
// no limit), waiting at most until deadline. Returns false at end of file
// or when the deadline passes.
bool readSome(int fd, std::string& output, Clock::time_point deadline, std::size_t most = 0) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) {
    return false;
  }
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
    return false;
  }
  char buffer[1 << 16];
  const ssize_t n = read(fd, buffer, most == 0 || most > sizeof buffer ? sizeof buffer : most);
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

// Waits until pid exits or the deadline passes. Returns its decoded status,
// or -1 if it is still running.
int reap(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return decode(status);
    }
    if (Clock::now() >= deadline) {
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

RunResult runProgram(const std::string& input, const RunOptions& options) {
  Child child;
  child.program = options.program;
  child.arguments = options.arguments;
  child.workingFolder = options.workingFolder;
  child.stackBytes = options.stackBytes;
  child.addressSpaceBytes = options.addressSpaceBytes;
  child.ignoreSigpipe = options.ignoreSigpipe;
  child.environment = options.environment;

  // Started first, so that it holds no end of the output pipe.
  pid_t writer = -1;
  if (!options.inputPath.empty()) {
    child.input = openOrClosed(options.inputPath, O_RDONLY);
  } else if (options.endlessInput) {
    writer = startEndlessWriter(input, child.input);
  } else {
    child.input = temporaryFile(input);
  }
  int fromChild = -1;
  if (!options.outputPath.empty()) {
    child.output = openOrClosed(options.outputPath, O_WRONLY);
  } else {
    int out[2];
    check(pipe2(out, O_CLOEXEC) == 0, "pipe");
    if (options.nonBlockingOutput) {
      check(fcntl(out[1], F_SETFL, O_NONBLOCK) == 0, "fcntl");
    }
    if (options.pipeBytes > 0) {
      check(fcntl(out[1], F_SETPIPE_SZ, options.pipeBytes) >= options.pipeBytes, "fcntl");
    }
    fromChild = out[0];
    child.output = out[1];
  }
  const int errors = temporaryFile("");
  child.errors = errors;

  const pid_t pid = spawn(child);
  for (const int fd : {child.input, child.output}) {
    if (fd >= 0) {
      close(fd);
    }
  }

  RunResult result{{}, {}, -1};
  const auto deadline = Clock::now() + options.timeout;
  if (fromChild >= 0) {
    std::this_thread::sleep_for(options.readerPause);
    if (options.beforeReading) {
      options.beforeReading();
    }
    while ((options.readerLeavesAfter == 0 || result.output.size() < options.readerLeavesAfter) &&
           readSome(fromChild, result.output, deadline, options.readerSip)) {
    }
    close(fromChild);
  }
  result.status = reap(pid, deadline);
  if (result.status < 0) {
    kill(pid, SIGKILL);  // so a hung run reads as status 137
    result.status = reap(pid, Clock::time_point::max());
  } else {
    requireWrapperLog(pid);
  }
  if (writer > 0) {
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
  }
  lseek(errors, 0, SEEK_SET);
  result.errors = readAll(errors);
  close(errors);
  return result;
}

Session::Session(bool nonBlockingInput, Program program, std::vector<std::string> arguments)
    : pid_(-1), toChild_(-1), fromChild_(-1) {
  // A program that has already exited must fail the test, not kill it.
  signal(SIGPIPE, SIG_IGN);
  int in[2];
  int out[2];
  check(pipe2(in, O_CLOEXEC) == 0, "pipe");
  check(pipe2(out, O_CLOEXEC) == 0, "pipe");
  if (nonBlockingInput) {
    check(fcntl(in[0], F_SETFL, O_NONBLOCK) == 0, "fcntl");
  }
  Child child;
  child.program = program;
  child.arguments = std::move(arguments);
  child.input = in[0];
  child.output = out[1];
  child.errors = STDERR_FILENO;
  pid_ = spawn(child);
  close(in[0]);
  close(out[1]);
  toChild_ = in[1];
  fromChild_ = out[0];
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
  const int status = reap(pid_, deadline);
  if (status >= 0) {
    requireWrapperLog(pid_);
    pid_ = -1;
  }
  return status;
}
