#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bipartite.h"
#include "geometry.h"
#include "graph.h"

// The one place that chooses how a picture is laid out. The rule:
// - -K's engine, when given, is the only candidate; dot holds a bipartite
//   graph's vertices in rows or trees as below, but for --bare's.
// - A bipartite forest, every edge a tree edge of the search, is drawn by
//   dot as its search trees, roots on top, but in a picture that must not
//   show the sides (the page's, --bare's).
// - Every other picture has a first candidate: for a bipartite graph whose
//   picture may show the sides, dot's rows, F above T; else neato, or sfdp
//   past 300 vertices. Up to 300 vertices, neato is tried from the starts
//   2 and 3 too (its own is 1's), and up to 60, circo and sfdp; but a bipartite graph
//   drawn in rows is compared only up to 900 edges. The page whose edges
//   are routed tries each of them close too, after them all.
// - Of the candidates, the one whose drawing runs the fewest edges near a
//   vertex they do not join is preferred, then the one that crosses the
//   fewest, then, in the page, the one whose labels fall least short of
//   the height read from the back of a room, then the first.
namespace picture {

// How a picture's vertices are held before its engine lays them out.
enum class Arrangement {
  kFree,   // where the engine puts them
  kRows,   // a bipartite graph's sides in rows, F above T
  kTrees,  // a forest as its search trees, roots on top
};

struct Layout {
  std::string engine;
  Arrangement arrangement = Arrangement::kFree;
  int start = 0;  // neato's seed for its first positions; 0 for Graphviz's own
  // The edges drawn straight, where they would be routed, so that the
  // vertices need no room for routes between them and stand closer.
  bool close = false;

  bool operator==(const Layout& other) const {
    return engine == other.engine && arrangement == other.arrangement && start == other.start &&
           close == other.close;
  }
};

// Whether g's edges are routed round the vertices they do not join: up to
// 60 vertices and 120 edges, where that stays within about a second.
bool routesEdges(const Graph& g);

// What the picture asks of its layout.
struct LayoutRequest {
  std::string engine;  // -K's engine; empty for the drawer's choice
  bool page = false;   // the page's picture
  bool bare = false;   // --bare's
};

// The layouts to try for search's picture of g, given each vertex's parent
// in the search's tree (-1 for a root), as the rule above picks them, the
// first preferred on a tie.
std::vector<Layout> candidates(const Graph& g, const Bipartite& search,
                               const std::vector<int>& parents, const LayoutRequest& request);

// What misleads in a drawing, the worse first: the pairs of an edge and a
// vertex it passes near without joining it, then the pairs of edges that
// cross; then what is hard to read: how many pixels the labels fall short.
struct Score {
  std::size_t nearMisses = 0;
  std::size_t crossings = 0;
  double labelShortfall = 0;

  bool operator<(const Score& other) const {
    if (nearMisses != other.nearMisses) {
      return nearMisses < other.nearMisses;
    }
    return crossings != other.crossings ? crossings < other.crossings
                                        : labelShortfall < other.labelShortfall;
  }
};

// The score of a drawing of g, its vertices centred at at with rings of
// radius and its edges as drawn: the labels' shortfall counted only in the
// page, whose picture is fitted to a screen.
Score scoreOf(const Graph& g, const std::vector<Point>& at, double radius,
              const std::vector<DrawnEdge>& edges, bool page);

// A candidate's drawing scored, or nothing when Graphviz could not lay it out.
using Scoring = std::function<std::optional<Score>(const Layout&)>;

// The candidates from the best score to the worst, in their own order on a
// tie; a lone candidate is not scored. Nothing when a scoring fails.
std::optional<std::vector<Layout>> rank(const std::vector<Layout>& candidates,
                                        const Scoring& score);

// A candidate laid out by Graphviz: where its vertices stand, in vertex
// order, its score, and whether its edges are routed round the vertices.
struct Placement {
  std::vector<Point> at;
  Score score;
  bool routed = false;
};

// Lays a candidate out with its edges straight, to score it (routed edges
// take most of a layout's time); its near misses, when its edges are to be
// routed, are left to its drawing. Nothing when Graphviz fails.
using Straight = std::function<std::optional<Placement>(const Layout&)>;

// Lays a candidate out as it is drawn, its vertices pinned at at where it
// was scored, or afresh when at is null. Nothing when Graphviz fails.
using Drawn = std::function<std::optional<Placement>(const Layout&, const std::vector<Point>* at)>;

// The drawing chosen: how many of the best candidates were drawn, in their
// rank, and which of them; its layout, and where it was scored, if it was.
struct Choice {
  std::size_t drawn = 0;
  std::size_t best = 0;
  Layout layout;
  std::optional<std::vector<Point>> at;
};

// Which candidate to draw: every one laid out straight and ranked, then the
// best drawn in turn, a few at most, as long as each runs an edge past a
// vertex that routing should have kept clear, and the best of those drawn
// chosen. Nothing when Graphviz fails.
std::optional<Choice> choose(const std::vector<Layout>& candidates, const Straight& straight,
                             const Drawn& drawn);

}  // namespace picture
