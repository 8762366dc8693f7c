#pragma once

#include "call_counts.h"
#include "process.h"

// The file a run of the program keeps its call counts in, through
// tests/call_counter.cpp preloaded: a temporary file of the test's own,
// mapped so that the test reads the counts while the program runs.
class CallCountFile {
 public:
  CallCountFile();
  CallCountFile(const CallCountFile&) = delete;
  CallCountFile& operator=(const CallCountFile&) = delete;
  // Unmaps the counts and removes the file.
  ~CallCountFile();

  // Options that run the program with the counter preloaded into it, and
  // counting here.
  RunOptions options() const;

  // Waits until the program has tried a write that would block; false if
  // it has not within the run's own timeout.
  bool awaitWriteThatWouldBlock() const;

  const CallCounts& get() const { return *counts_; }

 private:
  std::string path_;
  CallCounts* counts_;  // owns the mapping of the file
};
