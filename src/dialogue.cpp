#include "dialogue.h"

#include <iostream>
#include <limits>

#include "bipartite.h"
#include "graph.h"
#include "output.h"

namespace {

// One formatted read. The unfinished prompt is written first, so the user
// sees it before the program waits.
void readInteger(int& num) {
  output::flush();
  std::cin >> num;
}

}  // namespace

int getIntegerInput() {
  int num = 0;
  readInteger(num);
  while (std::cin.fail()) {
    // No read can succeed once input has ended, so retrying would spin.
    if (std::cin.eof()) {
      return kEndOfInput;
    }
    std::cin.clear();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    output::text("That's not an integer - please try again: ");
    readInteger(num);
  }
  return num;
}

int runDialogue() {
  output::text("Undirected Graphs - Bipartite - is Bipartite? (Solution) ");
  output::endLine();
  int N = 5;
  output::text(" How many nodes do you want in your graph(ex: 6)? ");
  // Not retried: a count that is not an integer reads as 0 and leaves the
  // stream failed, so the first id read takes the retry path; at end of
  // input N keeps 5.
  readInteger(N);
  if (N < 0 || N > kMaxVertexCount) {
    output::text("main: vertex count ");
    output::number(N);
    output::text(" ");
    output::outOfBounds(kMaxVertexCount);
    return 1;
  }
  output::text("NOTE: All vertex IDs must be from zero to ");
  output::number(N - 1);
  output::text(" (inclusive)");
  output::endLine();

  Graph g(N);
  output::text("Enter pairs of ids, or any negative pair of values when done entering pairs");
  output::endLine();
  output::text("Example: : 0 1 1 2 2 3 3 4 4 5 0 5 -1 -1 ");
  output::endLine();
  for (;;) {
    output::endLine();
    output::text("Enter 2 vertex IDs (an edge pair), each between 0 and ");
    output::number(N - 1);
    output::text(" (separated by a space, then return): ");
    const int x = getIntegerInput();
    const int y = getIntegerInput();
    if (x < 0 || y < 0) {
      break;
    }
    g.addEdge(x, y);
    g.printAdj();
  }
  output::endLine();
  output::text("Ready to perform Bipartite analyis");
  output::endLine();

  const Bipartite b(&g);
  output::text(b.isBipartite() ? "That graph is a bipartite graph"
                               : "That graph is NOT a bipartite graph");
  output::endLine();
  return 0;
}
