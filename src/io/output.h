#pragma once

#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

// The program's one path to standard output. Text is gathered into a line
// buffer, and each line end writes the whole line with one call, so every
// line is flushed as soon as it ends and nothing else can interleave with it.
// A line longer than the buffer goes out in pieces of kLineBound bytes as it
// is formed, so memory stays bounded whatever the graph.
namespace output {

// The longest line, its newline included, that goes out with one write.
inline constexpr std::size_t kLineBound = std::size_t{64} * 1024;

// The line being formed, in storage of its own that is never reallocated.
class LineBuffer {
 public:
  constexpr LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() = default;

  void append(std::string_view s) {
    if (kLineBound - size_ < s.size()) {
      appendInPieces(s);
      return;
    }
    std::memcpy(storage_ + size_, s.data(), s.size());
    size_ += s.size();
  }

  void appendNumber(int n) {
    if (kLineBound - size_ < kLongestInt) {
      appendNumberNearTheBound(n);
      return;
    }
    size_ = static_cast<std::size_t>(std::to_chars(storage_ + size_, storage_ + kLineBound, n).ptr -
                                     storage_);
  }

  std::string_view view() const { return {storage_, size_}; }
  void clear() { size_ = 0; }

 private:
  static constexpr std::size_t kLongestInt = 11;  // "-2147483648"

  // Fills the buffer, writes it as one piece, and goes on until the rest of
  // s fits, then appends that.
  void appendInPieces(std::string_view s);

  // Forms n aside and appends it, so that a piece still ends exactly at the
  // bound. Out of line, so that the common path stays small enough to inline.
  void appendNumberNearTheBound(int n);

  char storage_[kLineBound]{};
  std::size_t size_ = 0;  // bytes of storage_ formed so far
};

// Takes the program's writes in place of standard output: tests and the
// fuzzer collect them, and a transcript's reader compares them with the
// transcript.
class Sink {
 public:
  Sink() = default;
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  virtual ~Sink() = default;

  // Receives the bytes of one write call, in the order they are written.
  virtual void write(std::string_view bytes) = 0;
};

// The one line of this single-threaded program; only the functions below
// touch it. It is a variable, not a function's static, so that forming a
// line costs no initialisation check on every call; its storage is zero
// pages until a line needs them.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
inline LineBuffer pending;

// Appends s to the line being formed.
inline void text(std::string_view s) { pending.append(s); }

// Appends n in plain decimal, with a leading minus sign when negative.
inline void number(int n) { pending.appendNumber(n); }

// Where writes go instead of standard output, when set; not owned. Only
// divertTo sets it.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
inline Sink* diverted = nullptr;

// Writes every byte of bytes where writes go now, as one write call to a
// sink; standard output failing for good ends the program.
void send(std::string_view bytes);

// Writes the unfinished line, so that a prompt is visible before the program
// waits for input. Writes nothing when no text is pending.
inline void flush() {
  std::string_view line = pending.view();
  if (line.empty()) {
    return;
  }
  // Nearly every line goes out whole with this one call, made here in line:
  // measured, each function frame between the code that forms lines and the
  // system call costs far more per line than its few instructions.
  if (diverted == nullptr) {
    const ssize_t written = ::write(STDOUT_FILENO, line.data(), line.size());
    if (written > 0) {
      line.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  // The sink, a short write, and a failure, which wrote nothing.
  if (!line.empty()) {
    send(line);
  }
  pending.clear();
}

// Appends a newline and writes the line, which also flushes it.
inline void endLine() {
  pending.append("\n");
  flush();
}

// Appends "is out of bounds 0, ", then upper, then ". Abort." and ends the
// line: the common tail of every range message.
void outOfBounds(int upper);

// Sends every later write to *sink instead of standard output, one call per
// write, so that the sink sees exactly the bytes and where each write ends;
// a write then cannot fail. The pending text is written first, to where it
// was going. nullptr restores standard output.
void divertTo(Sink* sink);

}  // namespace output
