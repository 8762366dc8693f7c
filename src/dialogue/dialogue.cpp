#include "dialogue.h"

#include <iostream>
#include <limits>

#include "bipartite.h"
#include "graph.h"
#include "output.h"

using namespace dialogue_text;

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
    output::text(kRetry);
    readInteger(num);
  }
  return num;
}

void writeVerdict(bool bipartite) {
  output::text(bipartite ? kYes : kNo);
  output::endLine();
}

int runDialogue() {
  output::text(kTitle);
  output::endLine();
  int N = 5;
  output::text(kCountPrompt);
  // Not retried: a count that is not an integer reads as 0 and leaves the
  // stream failed, so the first id read takes the retry path; at end of
  // input N keeps 5.
  readInteger(N);
  if (N < 0 || N > kMaxVertexCount) {
    output::text(kRefusal);
    output::number(N);
    output::text(" ");
    output::outOfBounds(kMaxVertexCount);
    return 1;
  }
  output::text(kNoteStart);
  output::number(N - 1);
  output::text(kNoteEnd);
  output::endLine();

  Graph g(N);
  output::text(kInstructions);
  output::endLine();
  output::text(kExample);
  output::endLine();
  for (;;) {
    output::endLine();
    output::text(kPairPromptStart);
    output::number(N - 1);
    output::text(kPairPromptEnd);
    const int x = getIntegerInput();
    const int y = getIntegerInput();
    if (x < 0 || y < 0) {
      break;
    }
    g.addEdge(x, y);
    g.printAdj();
  }
  output::endLine();
  output::text(kReady);
  output::endLine();

  const Bipartite b(&g);
  writeVerdict(b.isBipartite());
  return 0;
}
