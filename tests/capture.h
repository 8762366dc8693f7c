#pragma once

#include <string>

#include "output.h"

// Collects everything the program writes while it lives.
class CapturedOutput {
 public:
  CapturedOutput() { output::captureInto(&text_); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  ~CapturedOutput() { output::captureInto(nullptr); }

  // Returns what was written since the last call.
  std::string take() {
    output::flush();
    std::string taken;
    taken.swap(text_);
    return taken;
  }

 private:
  std::string text_;
};
