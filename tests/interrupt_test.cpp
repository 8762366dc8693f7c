// Reading and writing descriptors while a signal handler installed without
// SA_RESTART interrupts every blocking call, as a program that handles a
// timer or SIGCHLD would have it: the calls fail with EINTR, and the
// reading and writing must go on, every byte in order.

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <thread>

#include "descriptor.h"
#include "input.h"

namespace {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
volatile std::sig_atomic_t interruptions = 0;

void countInterruption(int /*signal*/) { interruptions = interruptions + 1; }

// SIGALRM every millisecond, handled without SA_RESTART, while it lives.
class Interrupting {
 public:
  Interrupting() {
    interruptions = 0;
    struct sigaction action {};
    action.sa_handler = countInterruption;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGALRM, &action, &previous_);
    const itimerval every{{0, 1000}, {0, 1000}};
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  Interrupting(const Interrupting&) = delete;
  Interrupting& operator=(const Interrupting&) = delete;
  ~Interrupting() {
    const itimerval stop{};
    setitimer(ITIMER_REAL, &stop, nullptr);
    sigaction(SIGALRM, &previous_, nullptr);
  }

 private:
  struct sigaction previous_ {};
};

// Runs work on a thread of its own that the signal never interrupts, after
// a pause long enough for many interruptions of the caller's blocked call.
std::thread later(const std::function<void()>& work) {
  return std::thread([work] {
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    work();
  });
}

TEST(Interrupted, ReadOfAnEmptyPipeGoesOn) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  const Interrupting timer;
  std::thread writer = later([&] {
    EXPECT_EQ(6, write(ends[1], "12 34\n", 6));
    close(ends[1]);
  });
  DescriptorInput input(ends[0]);
  std::istream in(&input);
  int first = 0;
  int second = 0;
  in >> first >> second;
  writer.join();
  close(ends[0]);
  EXPECT_EQ(12, first);
  EXPECT_EQ(34, second);
  EXPECT_GT(interruptions, 0);
}

TEST(Interrupted, WriteIntoAFullPipeGoesOn) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  std::string bytes;
  for (int i = 0; bytes.size() < std::size_t{1} << 20; ++i) {
    bytes += std::to_string(i) + "\n";
  }
  const Interrupting timer;
  std::string received;
  std::thread reader = later([&] {
    char buffer[4096];
    for (ssize_t n = 0; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(n));
    }
  });
  EXPECT_TRUE(writeAll(ends[1], bytes));
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_TRUE(bytes == received) << received.size() << " of " << bytes.size() << " bytes arrived";
  EXPECT_GT(interruptions, 0);
}

}  // namespace
