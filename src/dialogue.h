#pragma once

// The largest vertex count the dialogue accepts. It keeps N - 1 from
// overflowing and the graph's tables to a few megabytes.
constexpr int kMaxVertexCount = 1000000;

// What getIntegerInput returns once standard input has ended: a negative id,
// so that edge entry ends as it does after a negative pair.
constexpr int kEndOfInput = -1;

// Reads one integer from standard input. After a bad token it discards the
// rest of that line, writes the retry message and reads again, until a read
// succeeds; once input has ended it returns kEndOfInput instead.
int getIntegerInput();

// Conducts the whole dialogue on std::cin and standard output: the vertex
// count, edge entry, the analysis and the verdict. Returns the exit status:
// 0 after a completed dialogue, 1 after a vertex count out of bounds. A
// failure of input, output or memory never returns here (see failure.h).
int runDialogue();
