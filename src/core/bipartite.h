#pragma once

#include <string_view>
#include <vector>

#include "graph.h"

// One step of the search, in the order the search takes them.
struct SearchStep {
  enum class Kind : unsigned char {
    kRoot,      // the root loop takes up vertex, which keeps colour F
    kEnter,     // vertex enters its unvisited neighbour, which gets the other colour
    kCheck,     // vertex's neighbour is visited and of the other colour: nothing changes
    kConflict,  // vertex's neighbour is visited and of its colour: the verdict becomes
                // false, and the rest of vertex's list is skipped
    kLeave,     // vertex's list is done, or cut short: the search goes back to
                // neighbour, its parent, or to the root loop (neighbour -1)
  };
  Kind kind;
  int vertex;
  int neighbour;  // -1 for kRoot
};

// Decides whether a graph is bipartite by a depth-first two-colouring. The
// whole analysis runs in the constructor, which writes a trace line for each
// vertex the search enters and then dumps the visited and colour arrays.
class Bipartite {
 public:
  // Searches g from every vertex not yet visited, in increasing id order,
  // then writes both array dumps. g is read only while this runs. When
  // steps is given, each step of the search is appended to it as it is
  // taken (so a caller that does not ask pays nothing for them).
  explicit Bipartite(const Graph* g, std::vector<SearchStep>* steps = nullptr);

  Bipartite(const Bipartite&) = delete;
  Bipartite& operator=(const Bipartite&) = delete;

  // Frees vertexColor, then wasVisited.
  ~Bipartite();

  // False once the search has met an edge joining two vertices of one colour.
  bool isBipartite() const { return p_isBipartite; }

  // The colour the search gave vid (false is "F"), for 0 <= vid < N.
  bool colour(int vid) const { return vertexColor[vid]; }

  // The odd cycle that the search's first conflict closed: the search path
  // from the same-coloured neighbour down to the vertex whose list held it.
  // Consecutive ids are tree edges and the conflict edge joins the last id
  // back to the first. Empty when the search met no conflict (and when the
  // lists do not hold every edge both ways, which only addAdj alone makes).
  const std::vector<int>& oddCycle() const { return firstCycle; }

  // The depth-first search from vid, exactly as the recursive definition
  // runs it: each unvisited neighbour, in list order, gets the colour
  // opposite to its parent's just before it is entered; a visited neighbour
  // of the same colour clears the verdict and ends the examination of that
  // vertex's list. An id out of range is reported and marks nothing.
  void dfs(const Graph* g, int vid);

 private:
  // A vertex whose list is being examined, and the entry to look at next.
  struct Frame {
    int vertex;
    const Node* next;
  };

  // Marks vid visited, writes its trace line and pushes its frame.
  void enter(const Graph* g, int vid);

  // Records a step when the caller asked for them.
  void record(SearchStep::Kind kind, int vertex, int neighbour) {
    if (stepLog != nullptr) {
      stepLog->push_back({kind, vertex, neighbour});
    }
  }

  // Pops the innermost frame, the search going back to the one below.
  void leave();

  // Keeps the path from w down to the innermost frame as firstCycle.
  void keepCycle(int w);

  // Writes a newline, the header line, then "T, " or "F, " per vertex.
  void dump(std::string_view header, const bool* values) const;

  int N;
  bool* wasVisited;   // owned, N entries
  bool* vertexColor;  // owned, N entries
  bool p_isBipartite;
  // The frames of the search in progress, the innermost last: they stand in
  // for the call stack of the recursive search, so that a long chain costs
  // heap, not stack. Empty between searches; its storage is kept for the next.
  std::vector<Frame> path;
  std::vector<int> firstCycle;       // see oddCycle()
  std::vector<SearchStep>* stepLog;  // not owned; null unless the caller asked for steps
};
