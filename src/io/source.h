#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// The line ends in text.
std::size_t countLineEnds(std::string_view text);

// A descriptor read through a buffer, so that a reader can look a little
// ahead and take the input in pieces, knowing the number of the line it is
// on. It holds the buffer and nothing more, however long the input.
//
// take, takeLine and match compare text as editors and systems leave it:
// the input may lack the spaces that end a line of the text, and may have a
// carriage return before each line end. Every other byte must be the text's.
class Source {
 public:
  // The most that peek can be asked for.
  static constexpr std::size_t kLookahead = std::size_t{64} * 1024;

  // Reads fd, which stays the caller's: standard input when standardInput,
  // else the file that messages call name (its path).
  Source(int fd, std::string name, bool standardInput = false);

  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source() = default;

  // The next n bytes (n <= kLookahead), or all that is left when the input
  // ends sooner, without taking them. A read that fails ends the program
  // with status 2 (failure::fail).
  std::string_view peek(std::size_t n) {
    if (end_ - begin_ < n) {
      refill(n);
    }
    return {buffer_.get() + begin_, std::min(n, end_ - begin_)};
  }

  // Takes the next n bytes, which a peek has just shown.
  void skip(std::size_t n) {
    begin_ += n;
    cutShort_ = cutShort_ && n == 0;
  }

  // Takes s if the input goes on with s; otherwise takes nothing. s is at
  // most kLookahead / 2 bytes.
  bool take(std::string_view s);

  // Takes the whole line s and its line end if the input goes on with
  // those; otherwise takes nothing, so that a line that only starts with s
  // leaves the input as it was for the next form to be tried.
  bool takeLine(std::string_view s);

  // Takes the longest start of s, of any length, that the input goes on
  // with, and returns its length.
  std::size_t match(std::string_view s) {
    if (end_ - begin_ >= s.size() && std::memcmp(buffer_.get() + begin_, s.data(), s.size()) == 0) {
      skip(s.size());
      return s.size();
    }
    return matchInPieces(s);
  }

  // Whether, since the input last moved on, a take, takeLine or match found
  // the input ending inside its text: the input was cut short there.
  bool cutShort() const { return cutShort_; }

  // Whether the whole input has been taken.
  bool atEnd() { return peek(1).empty(); }

  // The line the next byte stands on, counted from 1.
  long line();

  const std::string& name() const { return name_; }
  bool standardInput() const { return standardInput_; }

 private:
  static constexpr std::size_t kSize = std::size_t{1} << 20;

  // match, when s is not all there yet or differs.
  std::size_t matchInPieces(std::string_view s);

  // match for take and takeLine: all of s, then a line end when line, or
  // nothing.
  bool takeWhole(std::string_view s, bool line);

  // At s[done], where the input differs from s: takes a difference that
  // editors and systems leave (a carriage return before a line end, or the
  // spaces that end a line of s missing), moving done past what of s it
  // accounts for. False at any other difference, or at the end of input.
  bool takeLineEndDifference(std::string_view s, std::size_t& done);

  // Moves what is left to the front and reads until n bytes are there or
  // the input ends; once it has ended, the buffer no longer moves.
  void refill(std::size_t n);

  // Counts the line ends taken since the last count: lines are counted in
  // bulk, when asked for or before the buffer moves, not byte by byte.
  void countLines();

  int fd_;  // not owned
  std::string name_;
  bool standardInput_;
  std::unique_ptr<char[]> buffer_;  // owns the kSize bytes read ahead
  std::size_t begin_ = 0;           // the first byte not yet taken
  std::size_t end_ = 0;             // one past the last byte read
  bool ended_ = false;              // a read has returned 0
  bool cutShort_ = false;
  std::size_t counted_ = 0;  // line ends before it are in line_
  long line_ = 1;
};
