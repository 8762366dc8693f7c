#pragma once

#include <atomic>

// The counts tests/call_counter.cpp keeps, as laid out in the file they
// share with the test: lock-free, so that two processes may use them.
struct CallCounts {
  std::atomic<long> writesThatWouldBlock{0};  // writes to standard output that failed with EAGAIN
  std::atomic<long> layouts{0};               // calls of Graphviz's gvLayout
};
static_assert(std::atomic<long>::is_always_lock_free);
