#pragma once

#include <string>
#include <vector>

// An independent check of bipartite-draw's text report, written from the
// report's definition without the project's graph, search or reader, for
// the tests and the fuzzer.
namespace certificate_check {

// What a transcript says of its graph, read plainly from its text: the
// lists of the last adjacency dump (none when no pair was entered) and the
// colour dump, true for "T".
struct Claimed {
  std::vector<std::vector<int>> lists;
  std::vector<bool> colours;
};

// Reads a transcript that ends with a verdict. Empty lists when the text
// has no NOTE line.
Claimed readClaims(const std::string& transcript);

// Whether report certifies the verdict for that graph: for a bipartite
// graph, sides that hold every vertex once, in increasing order, as the
// colour dump has them, with no edge inside a side; otherwise an odd cycle
// with no vertex twice, every step and the closing step an edge, and the
// conflict its last and first vertex, on a graph that has no two-colouring.
// Returns what is wrong, or an empty string.
std::string check(const std::string& report, const Claimed& claimed);

}  // namespace certificate_check
