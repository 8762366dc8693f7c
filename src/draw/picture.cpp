#include "picture.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

namespace picture {
namespace {

// Fills a viewer with colour-blindness tells apart, and greyscale too: a
// dark blue and a light orange.
const char* const kFillF = "#1f4e9c";
const char* const kFillT = "#ffb000";
const char* const kTreeStroke = "#303030";
const char* const kOtherStroke = "#a8a8a8";
const char* const kConflictStroke = "#d62728";  // no other edge is red
constexpr int kLargestForNeato = 300;
// The largest bipartite graph laid out both in rows and by neato, the one
// with fewer crossings kept.
constexpr int kMostCompared = 300;
constexpr int kMostComparedEdges = 900;
constexpr int kManyEdges = 1000;
constexpr int kMostRoutedVertices = 60;
// dot's spacing, in inches, between the nodes of a row and between rows.
constexpr double kNodeSep = 0.25;
constexpr double kRankSep = 0.6;
// The shape a bipartite picture's rows aim at, width to height.
constexpr double kLandscape = 1.5;
// The most edges times bands below the first that a wrapped layout takes.
constexpr std::size_t kMostPassing = 4000;
// A node's width in inches: room for its label's digits.
constexpr double kNodeWidth = 0.25;
constexpr double kWidthPerDigit = 0.1;
// How many of a long cycle's ids the caption names.
constexpr std::size_t kCaptionIds = 24;

// cgraph takes names and values as char*, and copies them.
void set(void* object, const std::string& name, const std::string& value) {
  std::string key = name;
  std::string text = value;
  std::string empty;
  agsafeset(object, key.data(), text.data(), empty.data());
}

void setDefault(Agraph_t* graph, int kind, const std::string& name, const std::string& value) {
  std::string key = name;
  std::string text = value;
  agattr(graph, kind, key.data(), text.data());
}

// The graph's description, as agwrite gives it, gathered into a string.
int append(void* chan, const char* text) {
  static_cast<std::string*>(chan)->append(text);
  return 0;
}
int flushNothing(void* /*chan*/) { return 0; }
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): cgraph takes it by pointer
Agiodisc_t intoString = {nullptr, append, flushNothing};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
Agdisc_t discipline = {&AgMemDisc, &AgIdDisc, &intoString};

struct GraphCloser {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};
struct ContextFreer {
  void operator()(GVC_t* context) const { gvFreeContext(context); }
};

// What an edge is in the picture, each drawn in a stroke of its own.
enum class EdgeKind {
  kTree,           // in the search's tree, off the odd cycle
  kBetween,        // between the colours, outside the tree
  kCycle,          // on the odd cycle, a tree edge
  kFirstConflict,  // the conflict that closes the odd cycle
  kConflict,       // any other edge whose ends have one colour
};
constexpr std::size_t kEdgeKinds = 5;

// The kinds of edge a picture holds, and how many join one colour.
struct Marks {
  std::bitset<kEdgeKinds> present;
  int sameColour = 0;
};

std::string caption(const Graph& g, const Bipartite& search, const Marks& marks) {
  int sideT = 0;
  for (int v = 0; v < g.vertexCount(); ++v) {
    sideT += search.colour(v) ? 1 : 0;
  }
  const int sideF = g.vertexCount() - sideT;
  const std::vector<int>& cycle = search.oddCycle();
  std::string text;
  if (search.isBipartite()) {
    text = "bipartite: " + std::to_string(sideF) + " + " + std::to_string(sideT) + " vertices";
  } else {
    text = "not bipartite: odd cycle ";
    for (std::size_t i = 0; i < cycle.size(); ++i) {
      if (i == kCaptionIds && cycle.size() > kCaptionIds + 1) {
        text += "\u2026 \u2013 ";
        i = cycle.size() - 1;
      }
      text += std::to_string(cycle[i]) + " \u2013 ";
    }
    text += std::to_string(cycle.front()) + " (" + std::to_string(cycle.size()) + " vertices); " +
            std::to_string(marks.sameColour) +
            (marks.sameColour == 1 ? " edge joins" : " edges join") + " one colour";
  }
  // The key: a line for each mark the picture holds, and none for another.
  if (sideF > 0 || sideT > 0) {
    text += "\\n" + std::string(sideF > 0 ? "blue: F" : "") + (sideF > 0 && sideT > 0 ? ", " : "") +
            (sideT > 0 ? "orange: T" : "");
  }
  const std::string firstConflict =
      cycle.empty() ? ""
                    : std::to_string(cycle.back()) + " \u2013 " + std::to_string(cycle.front());
  const std::pair<EdgeKind, std::string> key[] = {
      {EdgeKind::kTree, "solid: an edge of the search's tree"},
      {EdgeKind::kBetween, "grey dashes: another edge between the colours"},
      {EdgeKind::kCycle, "thick red: the odd cycle's tree edges"},
      {EdgeKind::kFirstConflict,
       "thick red dashes: the first conflict, " + firstConflict + ", which closes it"},
      {EdgeKind::kConflict, "thin red: another edge that joins one colour"},
  };
  for (const auto& [kind, line] : key) {
    if (marks.present.test(static_cast<std::size_t>(kind))) {
      text += "\\n" + line;
    }
  }
  return text;
}

// The edges of the odd cycle, each as its two ends in increasing order.
std::set<std::pair<int, int>> cycleEdges(const std::vector<int>& cycle) {
  std::set<std::pair<int, int>> edges;
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    const int u = cycle[i];
    const int w = cycle[(i + 1) % cycle.size()];
    edges.emplace(std::min(u, w), std::max(u, w));
  }
  return edges;
}

}  // namespace

int edgeCount(const Graph& g) {
  int entries = 0;
  for (int v = 0; v < g.vertexCount(); ++v) {
    for (const Node* node = g.neighbours(v); node != nullptr; node = node->next) {
      ++entries;
    }
  }
  return entries / 2;
}

const char* engineFor(const Graph& g, const Bipartite& search) {
  return search.isBipartite() ? "dot" : pageEngineFor(g);
}

const char* pageEngineFor(const Graph& g) {
  return g.vertexCount() <= kLargestForNeato ? "neato" : "sfdp";
}

namespace {

// A node's width in inches for g: room for its longest id's digits.
double nodeWidth(const Graph& g) {
  return kNodeWidth + kWidthPerDigit * static_cast<double>(
                                           std::to_string(std::max(0, g.vertexCount() - 1)).size());
}

// The graph's, its nodes' and its edges' defaults: the styling of a vertex
// coloured F and of an edge outside the tree.
void setDefaults(Agraph_t* root, const Graph& g, const std::string& engine) {
  setDefault(root, AGRAPH, "layout", engine);
  // The verdict first, above the picture, so that a tall one shows it too.
  setDefault(root, AGRAPH, "labelloc", "t");
  setDefault(root, AGRAPH, "fontname", "Helvetica");
  setDefault(root, AGRAPH, "outputorder", "edgesfirst");
  if (engine == "dot") {
    setDefault(root, AGRAPH, "ranksep", std::to_string(kRankSep));
    // Crossing reduction costs the square of the edges a pass: past a
    // thousand edges, a quarter of its passes keep nearly all it gains
    // (under 1% more crossings on 2,000 vertices and 6,000 edges) in 60 to
    // 80% of the time.
    if (edgeCount(g) > kManyEdges) {
      setDefault(root, AGRAPH, "mclimit", "0.25");
    }
  } else {
    setDefault(root, AGRAPH, "overlap", "false");
    // Edges routed around the vertices they do not join, where that stays
    // within about a second: measured on random graphs of twice as many
    // edges as vertices, 1.3 s at 60 vertices, 4.7 s at 100, 15 s at 150.
    if (g.vertexCount() <= kMostRoutedVertices && edgeCount(g) <= 2 * kMostRoutedVertices) {
      setDefault(root, AGRAPH, "splines", "true");
      setDefault(root, AGRAPH, "sep", "+6");
    }
  }
  // Every circle the size of the longest id's, so that sizes say nothing.
  setDefault(root, AGNODE, "shape", "circle");
  setDefault(root, AGNODE, "fixedsize", "true");
  setDefault(root, AGNODE, "width", std::to_string(nodeWidth(g)));
  setDefault(root, AGNODE, "style", "filled");
  setDefault(root, AGNODE, "fontname", "Helvetica");
  setDefault(root, AGNODE, "color", "white");
  setDefault(root, AGNODE, "fillcolor", kFillF);
  setDefault(root, AGNODE, "fontcolor", "white");
  setDefault(root, AGEDGE, "color", kOtherStroke);
  setDefault(root, AGEDGE, "style", "dashed");
  setDefault(root, AGEDGE, "penwidth", "1");
}

// A node per vertex, named by its id and filled with its colour, which a
// bare graph's style leaves unfilled.
std::vector<Agnode_t*> addNodes(Agraph_t* root, const Graph& g, const Bipartite& search) {
  std::vector<Agnode_t*> nodes;
  nodes.reserve(static_cast<std::size_t>(g.vertexCount()));
  for (int v = 0; v < g.vertexCount(); ++v) {
    std::string id = std::to_string(v);
    Agnode_t* const node = agnode(root, id.data(), 1);
    if (search.colour(v)) {
      set(node, "fillcolor", kFillT);
      set(node, "fontcolor", "black");
    }
    nodes.push_back(node);
  }
  return nodes;
}

// How many vertices a row of a bipartite picture holds: the rows of each
// band (F above T) and of the isolated vertices below them shape the
// picture, as estimated from the nodes' size and spacing, as near to 3:2
// as the sides and edges allow. A side that fits takes one row: F above T.
std::size_t rowLength(std::size_t sideF, std::size_t sideT, std::size_t isolated, int edges,
                      double width) {
  const std::size_t side = std::max({sideF, sideT, isolated, std::size_t{1}});
  std::size_t best = side;
  double bestCost = std::numeric_limits<double>::infinity();
  for (std::size_t length = 1; length <= side; ++length) {
    const auto rowsFor = [&](std::size_t count) { return (count + length - 1) / length; };
    // An edge between bands passes every row between its ends, and dot
    // lays out a node of its own in each: past a few thousand such nodes,
    // the layout takes many times as long, and its rows widen past the
    // estimate. Measured on 2,000 vertices and 6,000 edges, wrapped: four
    // times as long, and a strip.
    const std::size_t bands = rowsFor(std::max(sideF, sideT));
    if (length < side && bands > 1 &&
        static_cast<std::size_t>(edges) * (bands - 1) > kMostPassing) {
      continue;
    }
    const auto rows = static_cast<double>(2 * rowsFor(std::max(sideF, sideT)) + rowsFor(isolated));
    const double across = static_cast<double>(length) * (width + kNodeSep);
    const double down = rows * (width + kRankSep);
    const double cost = std::abs(std::log(across / down / kLandscape));
    if (cost < bestCost) {
      best = length;
      bestCost = cost;
    }
  }
  return best;
}

// The rows of a bipartite picture laid out by dot.
struct Rows {
  std::size_t length = 0;  // the vertices a row holds at most
  std::vector<int> rowOf;  // each vertex's row, counted from the top
  // The first vertex of each row, whose pairs down the rows order them.
  std::vector<int> fronts;

  // Whether the edge v-w orders two rows: it is their fronts'.
  bool orders(int v, int w) const {
    const auto upper = static_cast<std::size_t>(
        std::min(rowOf[static_cast<std::size_t>(v)], rowOf[static_cast<std::size_t>(w)]));
    return upper + 1 < fronts.size() &&
           std::minmax(v, w) == std::minmax(fronts[upper], fronts[upper + 1]);
  }
};

// Holds a bipartite picture's vertices to rows, for dot: each side's
// vertices in increasing order, cut into rows of one length; band by band,
// a row of F above a row of T; and the isolated vertices below, apart and
// in increasing order. The rows are ordered by an edge between each row's
// front and the next's, the graph's own where it has one, and otherwise an
// invisible one; the graph's other edges rank nothing (see addEdges), so
// that a band's edges can reach the next. Below a forest's trees, which
// rank themselves, only its isolated vertices are held to rows, the first
// below the trees' deepest vertex.
Rows arrangeRows(Agraph_t* root, const Graph& g, const Bipartite& search,
                 const std::vector<Agnode_t*>& nodes, int deepest) {
  std::vector<int> sideF;
  std::vector<int> sideT;
  std::vector<int> isolated;
  for (int v = 0; v < g.vertexCount(); ++v) {
    if (g.neighbours(v) == nullptr) {
      isolated.push_back(v);
    } else if (deepest < 0) {
      (search.colour(v) ? sideT : sideF).push_back(v);
    }
  }
  const std::size_t length =
      rowLength(sideF.size(), sideT.size(), isolated.size(), edgeCount(g), nodeWidth(g));
  std::vector<std::vector<int>> rows;
  const auto cut = [&](const std::vector<int>& vertices, std::size_t row) {
    const std::size_t from = std::min(vertices.size(), row * length);
    return std::vector<int>(
        vertices.begin() + static_cast<long>(from),
        vertices.begin() + static_cast<long>(std::min(vertices.size(), from + length)));
  };
  const std::size_t bands = (std::max(sideF.size(), sideT.size()) + length - 1) / length;
  for (std::size_t band = 0; band < bands; ++band) {
    rows.push_back(cut(sideF, band));
    rows.push_back(cut(sideT, band));
  }
  for (std::size_t row = 0; row * length < isolated.size(); ++row) {
    rows.push_back(cut(isolated, row));
  }
  const auto node = [&](int v) { return nodes[static_cast<std::size_t>(v)]; };
  const auto invisible = [&](int from, int to) {
    // Anonymous, so a new edge beside any the graph has between the two.
    Agedge_t* const edge = agedge(root, node(from), node(to), nullptr, 1);
    set(edge, "style", "invis");
  };
  const auto adjacent = [&](int v, int w) {
    for (const Node* n = g.neighbours(v); n != nullptr; n = n->next) {
      if (n->id == w) {
        return true;
      }
    }
    return false;
  };
  Rows arranged;
  arranged.length = length;
  if (deepest >= 0) {
    arranged.fronts.push_back(deepest);
  }
  arranged.rowOf.resize(static_cast<std::size_t>(g.vertexCount()));
  for (const std::vector<int>& vertices : rows) {
    if (vertices.empty()) {
      continue;
    }
    std::string name = "row" + std::to_string(arranged.fronts.size());
    Agraph_t* const row = agsubg(root, name.data(), 1);
    set(row, "rank", "same");
    for (const int v : vertices) {
      agsubnode(row, node(v), 1);
      arranged.rowOf[static_cast<std::size_t>(v)] = static_cast<int>(arranged.fronts.size());
    }
    if (!arranged.fronts.empty() && !adjacent(arranged.fronts.back(), vertices.front())) {
      invisible(arranged.fronts.back(), vertices.front());
    }
    arranged.fronts.push_back(vertices.front());
    // Isolated vertices in increasing order, left to right: they cross no
    // edge, so nothing is lost by holding them so.
    if (g.neighbours(vertices.front()) == nullptr) {
      for (std::size_t i = 1; i < vertices.size(); ++i) {
        invisible(vertices[i - 1], vertices[i]);
      }
    }
  }
  return arranged;
}

// The vertex deepest in the search's trees, given each vertex's parent.
int deepestOf(const std::vector<int>& parents) {
  std::vector<int> depth(parents.size(), -1);
  int deepest = 0;
  for (std::size_t v = 0; v < parents.size(); ++v) {
    std::vector<std::size_t> path;
    std::size_t up = v;
    while (depth[up] < 0 && parents[up] >= 0) {
      path.push_back(up);
      up = static_cast<std::size_t>(parents[up]);
    }
    depth[up] = std::max(depth[up], 0);
    for (auto at = path.rbegin(); at != path.rend(); ++at) {
      depth[*at] = depth[static_cast<std::size_t>(parents[*at])] + 1;
    }
    if (depth[v] > depth[static_cast<std::size_t>(deepest)]) {
      deepest = static_cast<int>(v);
    }
  }
  return deepest;
}

// Every vertex and edge alike, for a graph to colour by hand.
void setBare(Agraph_t* root) {
  setDefault(root, AGNODE, "style", "solid");
  setDefault(root, AGNODE, "color", "black");
  setDefault(root, AGNODE, "fontcolor", "black");
  setDefault(root, AGEDGE, "color", "black");
  setDefault(root, AGEDGE, "style", "solid");
}

void styleEdge(Agedge_t* edge, EdgeKind kind) {
  switch (kind) {
    case EdgeKind::kCycle:
    case EdgeKind::kFirstConflict:
      set(edge, "color", kConflictStroke);
      set(edge, "penwidth", "4");
      // The first conflict is marked by its dashes, which the caption
      // names: a label on the edge would lie across the vertices near it.
      set(edge, "style", kind == EdgeKind::kFirstConflict ? "dashed" : "solid");
      break;
    case EdgeKind::kConflict:
      set(edge, "color", kConflictStroke);
      set(edge, "penwidth", "2");
      set(edge, "style", "solid");
      break;
    case EdgeKind::kTree:
      set(edge, "color", kTreeStroke);
      set(edge, "penwidth", "1.5");
      set(edge, "style", "solid");
      break;
    case EdgeKind::kBetween:
      break;  // the defaults
  }
}

// Each vertex's parent in the search's tree, -1 for a root.
std::vector<int> parentsOf(const Graph& g, const std::vector<SearchStep>& steps) {
  std::vector<int> parents(static_cast<std::size_t>(g.vertexCount()), -1);
  for (const SearchStep& step : steps) {
    if (step.kind == SearchStep::Kind::kEnter) {
      parents[static_cast<std::size_t>(step.neighbour)] = step.vertex;
    }
  }
  return parents;
}

// Adds every edge, styled by its kind unless bare, and returns the marks
// they make. With rows, only the edges that order them rank (see
// arrangeRows).
Marks addEdges(Agraph_t* root, const Graph& g, const Bipartite& search,
               const std::vector<int>& parents, const std::vector<Agnode_t*>& nodes,
               const Rows* rows, bool bare) {
  const std::vector<int>& cycle = search.oddCycle();
  const std::set<std::pair<int, int>> onCycle = cycleEdges(cycle);
  const std::pair<int, int> conflict =
      cycle.empty()
          ? std::pair{-1, -1}
          : std::pair{std::min(cycle.front(), cycle.back()), std::max(cycle.front(), cycle.back())};
  const auto at = [](int vertex) { return static_cast<std::size_t>(vertex); };
  Marks marks;
  for (int v = 0; v < g.vertexCount(); ++v) {
    for (const Node* neighbour = g.neighbours(v); neighbour != nullptr;
         neighbour = neighbour->next) {
      const int w = neighbour->id;
      if (w < v) {
        continue;
      }
      // In rows, from the upper row down, as dot ranks an edge; else a tree
      // edge from parent to child, so that dot draws the search's trees.
      const bool down =
          rows == nullptr ? parents[at(v)] != w : rows->rowOf[at(v)] < rows->rowOf[at(w)];
      Agedge_t* const edge =
          agedge(root, nodes[at(down ? v : w)], nodes[at(down ? w : v)], nullptr, 1);
      if (rows != nullptr && !rows->orders(v, w)) {
        set(edge, "constraint", "false");
      }
      const bool sameColour = search.colour(v) == search.colour(w);
      EdgeKind kind = EdgeKind::kBetween;
      if (onCycle.count({v, w}) != 0) {
        kind = std::pair{v, w} == conflict ? EdgeKind::kFirstConflict : EdgeKind::kCycle;
      } else if (sameColour) {
        kind = EdgeKind::kConflict;
      } else if (parents[at(w)] == v || parents[at(v)] == w) {
        kind = EdgeKind::kTree;
      }
      if (!bare) {
        styleEdge(edge, kind);
      }
      marks.present.set(static_cast<std::size_t>(kind));
      marks.sameColour += sameColour ? 1 : 0;
    }
  }
  return marks;
}

}  // namespace

std::vector<std::string> engines() {
  const std::unique_ptr<GVC_t, ContextFreer> context(gvContext());
  int count = 0;
  std::string kind = "layout";
  char** const names = gvPluginList(context.get(), kind.data(), &count, nullptr);
  std::vector<std::string> all;
  for (int i = 0; i < count; ++i) {
    // The nop engines only take positions already given, which no picture
    // of ours has.
    if (std::string_view(names[i]).substr(0, 3) != "nop") {
      all.emplace_back(names[i]);
    }
    std::free(names[i]);  // NOLINT(cppcoreguidelines-no-malloc): Graphviz's to free
  }
  std::free(static_cast<void*>(names));  // NOLINT(cppcoreguidelines-no-malloc)
  return all;
}

namespace {

// A small graph laid out narrower than its caption is spread out to the
// caption's width and laid out again: dot's rows, of length vertices, by
// their spacing; neato's layout by its positions, scaled about their centre
// and pinned, so that the second pass only routes the edges. Other engines'
// layouts stay as they are.
bool widenToCaption(GVC_t* context, Agraph_t* root, const std::string& engine, std::size_t length) {
  constexpr double kPointsPerInch = 72;
  double left = 0;
  double right = 0;
  bool first = true;
  for (Agnode_t* node = agfstnode(root); node != nullptr; node = agnxtnode(root, node)) {
    const pointf at = ND_coord(node);
    left = first ? at.x - ND_lw(node) : std::min(left, at.x - ND_lw(node));
    right = first ? at.x + ND_rw(node) : std::max(right, at.x + ND_rw(node));
    first = false;
  }
  const double caption = GD_label(root) == nullptr ? 0 : GD_label(root)->dimen.x;
  const double drawn = right - left;
  if (first || drawn >= caption) {
    return true;
  }
  if (engine == "dot" && length >= 2) {
    const double nodes = drawn / kPointsPerInch - static_cast<double>(length - 1) * kNodeSep;
    set(root, "nodesep",
        std::to_string((caption / kPointsPerInch - nodes) / static_cast<double>(length - 1)));
  } else if (engine == "neato") {
    // Turned first so that the layout's longest extent lies across, as its
    // forces leave its direction free, then scaled to the caption's width.
    double count = 0;
    double meanX = 0;
    double meanY = 0;
    for (Agnode_t* n = agfstnode(root); n != nullptr; n = agnxtnode(root, n)) {
      meanX += ND_coord(n).x;
      meanY += ND_coord(n).y;
      ++count;
    }
    meanX /= count;
    meanY /= count;
    double xx = 0;
    double yy = 0;
    double xy = 0;
    for (Agnode_t* n = agfstnode(root); n != nullptr; n = agnxtnode(root, n)) {
      const double dx = ND_coord(n).x - meanX;
      const double dy = ND_coord(n).y - meanY;
      xx += dx * dx;
      yy += dy * dy;
      xy += dx * dy;
    }
    const double angle = -std::atan2(2 * xy, xx - yy) / 2;
    const auto turned = [&](Agnode_t* n) {
      const double dx = ND_coord(n).x - meanX;
      const double dy = ND_coord(n).y - meanY;
      return pointf{dx * std::cos(angle) - dy * std::sin(angle),
                    dx * std::sin(angle) + dy * std::cos(angle)};
    };
    double lowest = 0;
    double highest = 0;
    for (Agnode_t* n = agfstnode(root); n != nullptr; n = agnxtnode(root, n)) {
      lowest = std::min(lowest, turned(n).x);
      highest = std::max(highest, turned(n).x);
    }
    const double node = ND_lw(agfstnode(root)) + ND_rw(agfstnode(root));  // every node's
    if (highest - lowest <= 0) {
      return true;
    }
    const double factor = std::max(1.0, (caption - node) / (highest - lowest)) / kPointsPerInch;
    setDefault(root, AGNODE, "pos", "");
    for (Agnode_t* n = agfstnode(root); n != nullptr; n = agnxtnode(root, n)) {
      const pointf at = turned(n);
      set(n, "pos", std::to_string(at.x * factor) + "," + std::to_string(at.y * factor) + "!");
    }
    // Scaled up, the positions overlap no more than they did.
    set(root, "overlap", "true");
  } else {
    return true;
  }
  gvFreeLayout(context, root);
  return gvLayout(context, root, engine.c_str()) == 0;
}

}  // namespace

bool isGraphAttribute(std::string_view name) {
  // Graphviz's graph attributes, as its documentation lists them.
  static const std::set<std::string_view> kNames = {"_background",
                                                    "bb",
                                                    "beautify",
                                                    "bgcolor",
                                                    "center",
                                                    "charset",
                                                    "class",
                                                    "clusterrank",
                                                    "colorscheme",
                                                    "comment",
                                                    "compound",
                                                    "concentrate",
                                                    "damping",
                                                    "defaultdist",
                                                    "dim",
                                                    "dimen",
                                                    "diredgeconstraints",
                                                    "dpi",
                                                    "epsilon",
                                                    "esep",
                                                    "fontcolor",
                                                    "fontname",
                                                    "fontnames",
                                                    "fontpath",
                                                    "fontsize",
                                                    "forcelabels",
                                                    "gradientangle",
                                                    "href",
                                                    "id",
                                                    "imagepath",
                                                    "inputscale",
                                                    "K",
                                                    "label",
                                                    "label_scheme",
                                                    "labeljust",
                                                    "labelloc",
                                                    "landscape",
                                                    "layerlistsep",
                                                    "layers",
                                                    "layerselect",
                                                    "layersep",
                                                    "layout",
                                                    "levels",
                                                    "levelsgap",
                                                    "lheight",
                                                    "linelength",
                                                    "lp",
                                                    "lwidth",
                                                    "margin",
                                                    "maxiter",
                                                    "mclimit",
                                                    "mindist",
                                                    "mode",
                                                    "model",
                                                    "newrank",
                                                    "nodesep",
                                                    "nojustify",
                                                    "normalize",
                                                    "notranslate",
                                                    "nslimit",
                                                    "nslimit1",
                                                    "oneblock",
                                                    "ordering",
                                                    "orientation",
                                                    "outputorder",
                                                    "overlap",
                                                    "overlap_scaling",
                                                    "overlap_shrink",
                                                    "pack",
                                                    "packmode",
                                                    "pad",
                                                    "page",
                                                    "pagedir",
                                                    "quadtree",
                                                    "quantum",
                                                    "rankdir",
                                                    "ranksep",
                                                    "ratio",
                                                    "remincross",
                                                    "repulsiveforce",
                                                    "resolution",
                                                    "root",
                                                    "rotate",
                                                    "rotation",
                                                    "scale",
                                                    "searchsize",
                                                    "sep",
                                                    "showboxes",
                                                    "size",
                                                    "smoothing",
                                                    "sortv",
                                                    "splines",
                                                    "start",
                                                    "style",
                                                    "stylesheet",
                                                    "target",
                                                    "TBbalance",
                                                    "tooltip",
                                                    "truecolor",
                                                    "URL",
                                                    "viewport",
                                                    "voro_margin",
                                                    "xdotversion"};
  return kNames.count(name) != 0;
}

namespace {

// A picture's graph, described for Graphviz: its nodes, and the length of
// its rows, 0 when it has none to widen.
struct Description {
  std::unique_ptr<Agraph_t, GraphCloser> graph;
  std::size_t rowLength = 0;
  bool inRows = false;  // a bipartite graph's sides, held to rows
};

Description describe(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
                     const Drawing& drawing, const std::string& layout) {
  const bool bare = drawing.marks == Drawing::Marks::kBare;
  std::string name = "bipartite";
  Description described{
      std::unique_ptr<Agraph_t, GraphCloser>(agopen(name.data(), Agundirected, &discipline))};
  Agraph_t* const root = described.graph.get();
  setDefaults(root, g, layout);
  if (bare) {
    setBare(root);
  }
  const std::vector<Agnode_t*> nodes = addNodes(root, g, search);
  // A forest is drawn as its search trees, the roots on top: its levels
  // alternate the colours as rows would, and its tree edges run down.
  const std::vector<int> parents = parentsOf(g, steps);
  const int treeEdges = static_cast<int>(
      std::count_if(parents.begin(), parents.end(), [](int parent) { return parent >= 0; }));
  const bool inRows = layout == "dot" && search.isBipartite() && !bare;
  const bool trees = inRows && treeEdges > 0 && treeEdges == edgeCount(g);
  const Rows rows =
      inRows ? arrangeRows(root, g, search, nodes, trees ? deepestOf(parents) : -1) : Rows{};
  const Marks marks =
      addEdges(root, g, search, parents, nodes, inRows && !trees ? &rows : nullptr, bare);
  if (drawing.marks == Drawing::Marks::kAll) {
    set(root, "label", caption(g, search, marks));
  }
  for (const auto& [attribute, value] : drawing.attributes) {
    set(root, attribute, value);
  }
  described.rowLength = trees ? 0 : rows.length;
  described.inRows = inRows && !trees;
  return described;
}

bool hasIsolated(const Graph& g) {
  for (int v = 0; v < g.vertexCount(); ++v) {
    if (g.neighbours(v) == nullptr) {
      return true;
    }
  }
  return false;
}

// The pairs of g's edges that cross, drawn straight between the centres
// that root's layout gave their ends; edges that share an end do not.
std::size_t crossings(const Graph& g, Agraph_t* root) {
  std::vector<pointf> at;
  for (int v = 0; v < g.vertexCount(); ++v) {
    std::string id = std::to_string(v);
    at.push_back(ND_coord(agnode(root, id.data(), 0)));
  }
  std::vector<std::pair<int, int>> edges;
  for (int v = 0; v < g.vertexCount(); ++v) {
    for (const Node* n = g.neighbours(v); n != nullptr; n = n->next) {
      if (v < n->id) {
        edges.emplace_back(v, n->id);
      }
    }
  }
  const auto side = [&](int a, int b, int c) {
    const pointf p = at[static_cast<std::size_t>(a)];
    const pointf q = at[static_cast<std::size_t>(b)];
    const pointf r = at[static_cast<std::size_t>(c)];
    const double turn = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    return turn > 0 ? 1 : turn < 0 ? -1 : 0;
  };
  std::size_t count = 0;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const auto [a, b] = edges[i];
      const auto [c, d] = edges[j];
      if (a == c || a == d || b == c || b == d) {
        continue;
      }
      if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) {
        ++count;
      }
    }
  }
  return count;
}

}  // namespace

bool draw(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
          const std::string& format, const Drawing& drawing, std::string& picture) {
  const bool bare = drawing.marks == Drawing::Marks::kBare;
  std::string layout = !drawing.engine.empty() ? drawing.engine
                       : bare                  ? pageEngineFor(g)
                                               : engineFor(g, search);
  Description described = describe(g, search, steps, drawing, layout);
  // The description is laid out by whoever reads it: nothing is compared.
  if (format == "dot") {
    picture.clear();
    if (agwrite(described.graph.get(), &picture) != 0) {
      picture = "Graphviz could not write the graph";
      return false;
    }
    return true;
  }
  // One context for every layout, one at a time: Graphviz's text plugin
  // keeps what a context made past its end.
  const std::unique_ptr<GVC_t, ContextFreer> context(gvContext());
  const auto layOut = [&](Description& d, const std::string& engine) {
    return gvLayout(context.get(), d.graph.get(), engine.c_str()) == 0 &&
           widenToCaption(context.get(), d.graph.get(), engine, d.rowLength);
  };
  // Rows that cross more edges than neato's layout of the same graph give
  // way to it, up to the size where both stay quick; a graph with isolated
  // vertices keeps them apart, in order, in its rows.
  if (drawing.engine.empty() && described.inRows && g.vertexCount() <= kMostCompared &&
      edgeCount(g) <= kMostComparedEdges && !hasIsolated(g)) {
    Description spread = describe(g, search, steps, drawing, "neato");
    const auto counted = [&](Description& d, const std::string& engine, std::size_t& count) {
      if (!layOut(d, engine)) {
        return false;
      }
      count = crossings(g, d.graph.get());
      gvFreeLayout(context.get(), d.graph.get());
      return true;
    };
    std::size_t inRows = 0;
    std::size_t spreadOut = 0;
    if (!counted(described, layout, inRows) || !counted(spread, "neato", spreadOut)) {
      picture = "Graphviz's layout failed";
      return false;
    }
    if (spreadOut < inRows) {
      described = std::move(spread);
      layout = "neato";
    }
  }
  Agraph_t* const root = described.graph.get();
  if (!layOut(described, layout)) {
    picture = "Graphviz's " + layout + " layout failed";
    return false;
  }
  char* data = nullptr;
  unsigned int size = 0;
  const int rendered = gvRenderData(context.get(), root, format.c_str(), &data, &size);
  if (rendered == 0) {
    picture.assign(data, size);
  } else {
    picture = "Graphviz could not render " + format;
  }
  gvFreeRenderData(data);
  gvFreeLayout(context.get(), root);
  return rendered == 0;
}

}  // namespace picture
