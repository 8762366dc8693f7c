#pragma once

// What the program does when standard input, standard output or memory
// fails: the one place that decides it. Each writes one line on standard
// error, "bipartite: " and what failed, and ends the program at once with
// kFailureStatus, so that no failure is ever reported as a completed dialogue.
namespace failure {

inline constexpr int kFailureStatus = 2;

// Standard output failed with the errno value error. Nothing more is written
// to it, and nothing more is read.
[[noreturn]] void outputFailed(int error);

// A read of standard input failed with the errno value error; the end of
// input is not a failure. The text already formed is written first.
[[noreturn]] void inputFailed(int error);

// An allocation failed. The text already formed is written first.
[[noreturn]] void outOfMemory();

// Makes every failed allocation call outOfMemory instead of throwing.
void handleOutOfMemory();

}  // namespace failure
