#pragma once

#include <string_view>

// How a program of this project ends when input, output or memory fails:
// one line on standard error, the program's name, what failed and why, and
// at once status kFailureStatus, so that no failure is ever reported as
// success. It sits just above the descriptors and calls nothing else: the
// layers above decide what to write out before they call it.
namespace failure {

inline constexpr int kFailureStatus = 2;

// Names the program at the start of every message ("bipartite" until set).
// name must live as long as the program.
void setProgramName(const char* name);

// Writes "<program>: ", what and detail as one line, with one call and no
// allocation, so that it still works once memory has run out, and ends the
// program with kFailureStatus without unwinding.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

}  // namespace failure
