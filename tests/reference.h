#pragma once

#include <string>
#include <vector>

// bipartite's behaviour written out a second time, from its description and
// without the project's code, as an oracle for the tests and the fuzzer.
namespace reference {

struct Analysis {
  std::string text;  // the trace lines, both array dumps and the verdict line
  bool bipartite;
};

// The analysis of the graph with these neighbour lists: roots in increasing
// order, neighbours in list order, each unvisited one coloured opposite to
// its parent and entered at once, and a same-coloured visited neighbour
// ending only the examination of the list it stands in.
Analysis analysis(const std::vector<std::vector<int>>& lists);

// Whether the graph with these neighbour lists has a two-colouring, by a
// plain breadth-first search: a second opinion on any verdict.
bool twoColourable(const std::vector<std::vector<int>>& lists);

struct Dialogue {
  std::string output;
  int status;
};

// The whole dialogue that input gets, read number by number as a formatted
// integer read takes it (white space skipped, a sign and decimal digits, a
// bad token costing the rest of its line), for inputs of printable ASCII,
// white space and line ends.
Dialogue dialogue(const std::string& input);

// The answers that the dialogue must have been given to write transcript,
// read plainly from its text: the count, then for each pass a bad token per
// retry message and the pair that its message names or its dump adds, and
// a negative pair at the end. For a text that is not a whole transcript,
// answers whose dialogue writes something else. The transcript may lack the
// spaces that end its lines.
std::string answersFor(const std::string& transcript);

}  // namespace reference
