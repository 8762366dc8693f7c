#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The program's one path to standard output. Text is gathered into a reused
// line buffer, and each line end writes the whole line with one call, so every
// line is flushed as soon as it ends and nothing else can interleave with it.
namespace output {

// The line being formed. Its storage grows to the longest line written so far
// and is kept, so forming a line allocates nothing once it has been seen.
class LineBuffer {
 public:
  constexpr LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() { delete[] begin_; }

  void append(std::string_view s) {
    reserve(s.size());
    std::memcpy(cursor_, s.data(), s.size());
    cursor_ += s.size();
  }

  void appendNumber(int n) {
    constexpr std::size_t kLongestInt = 11;  // "-2147483648"
    reserve(kLongestInt);
    cursor_ = std::to_chars(cursor_, cursor_ + kLongestInt, n).ptr;
  }

  std::string_view view() const { return {begin_, static_cast<std::size_t>(cursor_ - begin_)}; }
  void clear() { cursor_ = begin_; }

 private:
  void reserve(std::size_t more) {
    if (static_cast<std::size_t>(end_ - cursor_) < more) {
      grow(more);
    }
  }
  void grow(std::size_t more);

  char* begin_ = nullptr;   // owned storage, up to end_
  char* cursor_ = nullptr;  // end of the text formed so far
  char* end_ = nullptr;
};

// The one line of this single-threaded program; only the functions below
// touch it. It is a variable, not a function's static, so that forming a
// line costs no initialisation check on every call.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
inline LineBuffer pending;

// Appends s to the line being formed.
inline void text(std::string_view s) { pending.append(s); }

// Appends n in plain decimal, with a leading minus sign when negative.
inline void number(int n) { pending.appendNumber(n); }

// Writes the unfinished line, so that a prompt is visible before the program
// waits for input. Writes nothing when no text is pending.
void flush();

// Appends a newline and writes the line, which also flushes it.
inline void endLine() {
  pending.append("\n");
  flush();
}

// Appends "is out of bounds 0, ", then upper, then ". Abort." and ends the
// line: the common tail of every range message.
void outOfBounds(int upper);

// Sends every later write to *sink instead of standard output, one element
// per write call it stands for, so that tests and the fuzzer see exactly the
// bytes the program writes and where each write ends. nullptr restores
// standard output.
void captureInto(std::vector<std::string>* sink);

}  // namespace output
