#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output.h"

// Collects everything the program writes while it lives.
class CapturedOutput : public output::Sink {
 public:
  CapturedOutput() { output::divertTo(this); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  ~CapturedOutput() override { output::divertTo(nullptr); }

  void write(std::string_view bytes) override { writes_.emplace_back(bytes); }

  // Returns what was written since the last call.
  std::string take() {
    std::string taken;
    for (const std::string& piece : takeWrites()) {
      taken += piece;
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
