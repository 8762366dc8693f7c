#include "bipartite.h"

#include <cstddef>

#include "output.h"

// Flattened: the search, its trace lines and their write calls all run in
// this one frame. Measured, every frame that returns after a line's write
// call costs more than forming the line, and the search enters a frame per
// vertex otherwise (dfs per root, enter, getAdjVertices).
[[gnu::flatten]] Bipartite::Bipartite(const Graph* g, std::vector<SearchStep>* steps)
    : N(g->vertexCount()),
      wasVisited(new bool[static_cast<std::size_t>(N)]()),
      vertexColor(new bool[static_cast<std::size_t>(N)]()),
      p_isBipartite(true),
      stepLog(steps) {
  for (int vid = 0; vid < N; ++vid) {
    if (!wasVisited[vid]) {
      record(SearchStep::Kind::kRoot, vid, -1);
      dfs(g, vid);
    }
  }
  dump("Bipartite(): The wasVisited[ ] array data member of the Bipartite instance contains: ",
       wasVisited);
  dump("Bipartite(): The vertexColor[ ] array data member of the Bipartite instance contains: ",
       vertexColor);
}

Bipartite::~Bipartite() {
  delete[] vertexColor;
  delete[] wasVisited;
}

void Bipartite::dfs(const Graph* g, int vid) {
  if (!isVertexId(vid, N)) {
    output::text("Bipartite::dfs(): vertex ");
    output::number(vid);
    output::text(" ");
    output::outOfBounds(N - 1);
    return;
  }
  // Each frame resumes its vertex's list exactly where a returning call would.
  enter(g, vid);
  while (!path.empty()) {
    Frame& top = path.back();
    if (top.next == nullptr) {
      leave();
      continue;
    }
    const int parent = top.vertex;
    const int w = top.next->id;
    top.next = top.next->next;
    if (!wasVisited[w]) {
      vertexColor[w] = !vertexColor[parent];
      record(SearchStep::Kind::kEnter, parent, w);
      enter(g, w);
    } else if (vertexColor[w] == vertexColor[parent]) {
      // The recursive step returns at its first conflict, leaving the rest
      // of its list unexamined from here.
      if (p_isBipartite) {
        keepCycle(w);
      }
      p_isBipartite = false;
      record(SearchStep::Kind::kConflict, parent, w);
      leave();
    } else {
      record(SearchStep::Kind::kCheck, parent, w);
    }
  }
}

void Bipartite::enter(const Graph* g, int vid) {
  wasVisited[vid] = true;
  path.push_back({vid, g->getAdjVertices(vid)});
}

void Bipartite::leave() {
  const int vid = path.back().vertex;
  path.pop_back();
  record(SearchStep::Kind::kLeave, vid, path.empty() ? -1 : path.back().vertex);
}

// In an undirected search a visited neighbour of the same colour is an
// ancestor, so w is on the path: a finished w would have examined the edge
// from its own side, and met the conflict first.
void Bipartite::keepCycle(int w) {
  auto frame = path.end();
  while (frame != path.begin() && (frame - 1)->vertex != w) {
    --frame;
  }
  if (frame == path.begin()) {
    return;
  }
  for (--frame; frame != path.end(); ++frame) {
    firstCycle.push_back(frame->vertex);
  }
}

void Bipartite::dump(std::string_view header, const bool* values) const {
  output::endLine();
  output::text(header);
  output::endLine();
  for (int i = 0; i < N; ++i) {
    output::text(values[i] ? "T, " : "F, ");
  }
  output::endLine();
}
