#pragma once

#include <string>
#include <string_view>

// The program's one path to standard output. Text is gathered into a reused
// line buffer, and each line end writes the whole line with one call, so every
// line is flushed as soon as it ends and nothing else can interleave with it.
namespace output {

// Appends s to the line being formed.
void text(std::string_view s);

// Appends n in plain decimal, with a leading minus sign when negative.
void number(int n);

// Appends a newline and writes the line, which also flushes it.
void endLine();

// Writes the unfinished line, so that a prompt is visible before the program
// waits for input. Writes nothing when no text is pending.
void flush();

// Appends "is out of bounds 0, ", then upper, then ". Abort." and ends the
// line: the common tail of every range message.
void outOfBounds(int upper);

// Sends every later write to the end of *sink instead of standard output, so
// that tests and the fuzzer see exactly the bytes the program writes. nullptr
// restores standard output.
void captureInto(std::string* sink);

}  // namespace output
