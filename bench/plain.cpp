// The dialogue written the plain way, for the benchmark's memory column: a
// formatted std::cin read per id, std::cout with std::endl per line, a new
// list entry per neighbour and a recursive search. Its peak resident size is
// what a straightforward program needs, the yardstick for bipartite's own.
// It handles the benchmark's inputs, which hold integers only, and the
// benchmark checks that it writes the same bytes as bipartite.

#include <cstddef>
#include <iostream>
#include <memory>

#include "dialogue.h"
#include "graph.h"

using namespace dialogue_text;

namespace {

struct Entry {
  int id;
  Entry* next;
};

class PlainDialogue {
 public:
  explicit PlainDialogue(int n)
      : n_(n),
        adj_(new Entry*[static_cast<std::size_t>(n)]()),
        wasVisited_(new bool[static_cast<std::size_t>(n)]()),
        vertexColor_(new bool[static_cast<std::size_t>(n)]()) {}

  // Entries are left to the end of the process, as a plain program leaves them.
  void addEdge(int va, int vb) {
    if (va >= n_ || vb >= n_) {
      std::cout << graph_text::kEdgeMessage << va << ", " << vb << "is out of bounds 0, " << n_ - 1
                << ". Abort." << std::endl;
    } else if (va == vb) {
      std::cout << graph_text::kEdgeMessage << va << ", " << vb
                << "is a self-referencing loop. Abort." << std::endl;
    } else {
      addAdj(va, vb);
      addAdj(vb, va);
    }
  }

  void printAdj() const {
    std::cout << std::endl << graph_text::kAdjacencyHeader << std::endl;
    for (int i = 0; i < n_; ++i) {
      std::cout << i << ": ";
      writeList(adj_[at(i)]);
      std::cout << std::endl;
    }
  }

  void analyse() {
    for (int vid = 0; vid < n_; ++vid) {
      if (!wasVisited_[at(vid)]) {
        dfs(vid);
      }
    }
    dump("wasVisited", wasVisited_.get());
    dump("vertexColor", vertexColor_.get());
    std::cout << (isBipartite_ ? kYes : kNo) << std::endl;
  }

 private:
  static std::size_t at(int vid) { return static_cast<std::size_t>(vid); }

  static void writeList(const Entry* entry) {
    for (; entry != nullptr; entry = entry->next) {
      std::cout << entry->id << ", ";
    }
  }

  void addAdj(int va, int vb) {
    Entry** link = &adj_[at(va)];
    for (; *link != nullptr; link = &(*link)->next) {
      if ((*link)->id == vb) {
        std::cout << graph_text::kDuplicate << vb << graph_text::kAlreadyExistsFor << va
                  << ". Ignorning add for " << vb << std::endl;
        return;
      }
    }
    *link = new Entry{vb, nullptr};
  }

  // NOLINTNEXTLINE(misc-no-recursion): recursive, as the plain way is
  void dfs(int vid) {
    wasVisited_[at(vid)] = true;
    std::cout << "getAdjVertices() find vertices adjacent to " << vid << ": ";
    writeList(adj_[at(vid)]);
    std::cout << std::endl;
    for (const Entry* entry = adj_[at(vid)]; entry != nullptr; entry = entry->next) {
      if (!wasVisited_[at(entry->id)]) {
        vertexColor_[at(entry->id)] = !vertexColor_[at(vid)];
        dfs(entry->id);
      } else if (vertexColor_[at(entry->id)] == vertexColor_[at(vid)]) {
        isBipartite_ = false;
        return;
      }
    }
  }

  void dump(const char* name, const bool* values) const {
    std::cout << std::endl
              << "Bipartite(): The " << name
              << "[ ] array data member of the Bipartite instance contains: " << std::endl;
    for (int i = 0; i < n_; ++i) {
      std::cout << (values[i] ? "T, " : "F, ");
    }
    std::cout << std::endl;
  }

  int n_;
  std::unique_ptr<Entry*[]> adj_;
  std::unique_ptr<bool[]> wasVisited_;
  std::unique_ptr<bool[]> vertexColor_;
  bool isBipartite_ = true;
};

}  // namespace

int main() {
  int n = 0;
  std::cout << kTitle << std::endl << kCountPrompt << std::flush;
  std::cin >> n;
  std::cout << kNoteStart << n - 1 << kNoteEnd << std::endl
            << kInstructions << std::endl
            << kExample << std::endl;
  PlainDialogue dialogue(n);
  for (;;) {
    int x = -1;
    int y = -1;
    std::cout << std::endl << kPairPromptStart << n - 1 << kPairPromptEnd << std::flush;
    std::cin >> x >> y;
    if (x < 0 || y < 0) {
      break;
    }
    dialogue.addEdge(x, y);
    dialogue.printAdj();
  }
  std::cout << std::endl << kReady << std::endl;
  dialogue.analyse();
}
