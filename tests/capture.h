#pragma once

#include <string>
#include <vector>

#include "output.h"

// Collects everything the program writes while it lives.
class CapturedOutput {
 public:
  CapturedOutput() { output::captureInto(&writes_); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  ~CapturedOutput() { output::captureInto(nullptr); }

  // Returns what was written since the last call.
  std::string take() {
    std::string taken;
    for (const std::string& write : takeWrites()) {
      taken += write;
    }
    return taken;
  }

  // Returns what was written since the last call, one element per write.
  std::vector<std::string> takeWrites() {
    output::flush();
    std::vector<std::string> taken;
    taken.swap(writes_);
    return taken;
  }

 private:
  std::vector<std::string> writes_;
};
