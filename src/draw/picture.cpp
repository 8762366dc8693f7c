#include "picture.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <set>
#include <utility>

namespace picture {
namespace {

// Fills a viewer with colour-blindness tells apart, and greyscale too: a
// dark blue and a light orange.
const char* const kFillF = "#1f4e9c";
const char* const kFillT = "#ffb000";
const char* const kTreeStroke = "#303030";
const char* const kOtherStroke = "#a8a8a8";
const char* const kCycleStroke = "#d62728";  // no other edge is red
constexpr int kLargestForNeato = 300;
constexpr int kManyEdges = 1000;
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

std::string caption(const Graph& g, const Bipartite& search) {
  if (search.isBipartite()) {
    int sideT = 0;
    for (int v = 0; v < g.vertexCount(); ++v) {
      sideT += search.colour(v) ? 1 : 0;
    }
    return "bipartite: " + std::to_string(g.vertexCount() - sideT) + " + " + std::to_string(sideT) +
           " vertices\\nblue: F, orange: T";
  }
  const std::vector<int>& cycle = search.oddCycle();
  std::string text = "not bipartite: odd cycle ";
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    if (i == kCaptionIds && cycle.size() > kCaptionIds + 1) {
      text += "\u2026 \u2013 ";
      i = cycle.size() - 1;
    }
    text += std::to_string(cycle[i]) + " \u2013 ";
  }
  return text + std::to_string(cycle.front()) + " (" + std::to_string(cycle.size()) +
         " vertices)\\nblue: F, orange: T; red: the odd cycle; dashed: the conflict " +
         std::to_string(cycle.back()) + " \u2013 " + std::to_string(cycle.front()) +
         " that closes it";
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
  if (search.isBipartite()) {
    return "dot";
  }
  return g.vertexCount() <= kLargestForNeato ? "neato" : "sfdp";
}

namespace {

// The graph's, its nodes' and its edges' defaults: the styling of a vertex
// coloured F and of an edge outside the tree.
void setDefaults(Agraph_t* root, const Graph& g, const Bipartite& search) {
  setDefault(root, AGRAPH, "layout", engineFor(g, search));
  // The verdict first, above the picture, so that a tall one shows it too.
  setDefault(root, AGRAPH, "label", caption(g, search));
  setDefault(root, AGRAPH, "labelloc", "t");
  setDefault(root, AGRAPH, "fontname", "Helvetica");
  setDefault(root, AGRAPH, "outputorder", "edgesfirst");
  if (search.isBipartite()) {
    // The two sides as columns: F on the left, T on the right.
    setDefault(root, AGRAPH, "rankdir", "LR");
    setDefault(root, AGRAPH, "ranksep", "2");
    // Crossing reduction costs the square of the edges a pass: past a
    // thousand edges, a quarter of its passes keep nearly all it gains
    // (under 1% more crossings on 2,000 vertices and 6,000 edges) in 60 to
    // 80% of the time.
    if (edgeCount(g) > kManyEdges) {
      setDefault(root, AGRAPH, "mclimit", "0.25");
    }
  } else {
    setDefault(root, AGRAPH, "overlap", "false");
  }
  // Every circle the size of the longest id's, so that sizes say nothing.
  setDefault(root, AGNODE, "shape", "circle");
  setDefault(root, AGNODE, "fixedsize", "true");
  setDefault(root, AGNODE, "width",
             std::to_string(
                 kNodeWidth +
                 kWidthPerDigit *
                     static_cast<double>(std::to_string(std::max(0, g.vertexCount() - 1)).size())));
  setDefault(root, AGNODE, "style", "filled");
  setDefault(root, AGNODE, "fontname", "Helvetica");
  setDefault(root, AGNODE, "color", "white");
  setDefault(root, AGNODE, "fillcolor", kFillF);
  setDefault(root, AGNODE, "fontcolor", "white");
  setDefault(root, AGEDGE, "color", kOtherStroke);
  setDefault(root, AGEDGE, "style", "dashed");
  setDefault(root, AGEDGE, "penwidth", "1");
}

// A node per vertex, named by its id; in a bipartite picture each in the
// column of its side, held to one rank.
std::vector<Agnode_t*> addNodes(Agraph_t* root, const Graph& g, const Bipartite& search) {
  std::string nameF = "F";
  std::string nameT = "T";
  Agraph_t* const sideF = search.isBipartite() ? agsubg(root, nameF.data(), 1) : root;
  Agraph_t* const sideT = search.isBipartite() ? agsubg(root, nameT.data(), 1) : root;
  if (search.isBipartite()) {
    set(sideF, "rank", "same");
    set(sideT, "rank", "same");
  }
  std::vector<Agnode_t*> nodes;
  nodes.reserve(static_cast<std::size_t>(g.vertexCount()));
  for (int v = 0; v < g.vertexCount(); ++v) {
    std::string id = std::to_string(v);
    Agnode_t* const node = agnode(search.colour(v) ? sideT : sideF, id.data(), 1);
    if (search.colour(v)) {
      set(node, "fillcolor", kFillT);
      set(node, "fontcolor", "black");
    }
    nodes.push_back(node);
  }
  return nodes;
}

// Styles an edge by what it is: on the odd cycle (and then perhaps its
// conflict), in the search's tree, or neither.
void styleEdge(Agedge_t* edge, bool onCycle, bool conflict, bool tree) {
  if (onCycle) {
    set(edge, "color", kCycleStroke);
    set(edge, "penwidth", "4");
    // The conflict is marked by its dashes, which the caption names: a label
    // on the edge would lie across the vertices near it.
    set(edge, "style", conflict ? "dashed" : "solid");
  } else if (tree) {
    set(edge, "color", kTreeStroke);
    set(edge, "penwidth", "1.5");
    set(edge, "style", "solid");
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

void addEdges(Agraph_t* root, const Graph& g, const Bipartite& search,
              const std::vector<int>& parents, const std::vector<Agnode_t*>& nodes) {
  const std::vector<int>& cycle = search.oddCycle();
  const std::set<std::pair<int, int>> onCycle = cycleEdges(cycle);
  const std::pair<int, int> conflict =
      cycle.empty()
          ? std::pair{-1, -1}
          : std::pair{std::min(cycle.front(), cycle.back()), std::max(cycle.front(), cycle.back())};
  for (int v = 0; v < g.vertexCount(); ++v) {
    for (const Node* neighbour = g.neighbours(v); neighbour != nullptr;
         neighbour = neighbour->next) {
      const int w = neighbour->id;
      if (w < v) {
        continue;
      }
      const auto at = [](int vertex) { return static_cast<std::size_t>(vertex); };
      // The F end first, so that dot ranks every edge from left to right.
      const bool swap = search.isBipartite() && search.colour(v);
      std::string unnamed;
      Agedge_t* const edge =
          agedge(root, nodes[at(swap ? w : v)], nodes[at(swap ? v : w)], unnamed.data(), 1);
      styleEdge(edge, onCycle.count({v, w}) != 0, std::pair{v, w} == conflict,
                parents[at(w)] == v || parents[at(v)] == w);
    }
  }
}

}  // namespace

bool draw(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
          const std::string& format, std::string& picture) {
  std::string name = "bipartite";
  const std::unique_ptr<Agraph_t, GraphCloser> graph(
      agopen(name.data(), Agundirected, &discipline));
  Agraph_t* const root = graph.get();
  setDefaults(root, g, search);
  addEdges(root, g, search, parentsOf(g, steps), addNodes(root, g, search));

  if (format == "dot") {
    picture.clear();
    if (agwrite(root, &picture) != 0) {
      picture = "Graphviz could not write the graph";
      return false;
    }
    return true;
  }
  const std::unique_ptr<GVC_t, ContextFreer> context(gvContext());
  const char* const engine = engineFor(g, search);
  if (gvLayout(context.get(), root, engine) != 0) {
    picture = std::string("Graphviz's ") + engine + " layout failed";
    return false;
  }
  char* data = nullptr;
  unsigned int length = 0;
  const int rendered = gvRenderData(context.get(), root, format.c_str(), &data, &length);
  if (rendered == 0) {
    picture.assign(data, length);
  } else {
    picture = "Graphviz could not render " + format;
  }
  gvFreeRenderData(data);
  gvFreeLayout(context.get(), root);
  return rendered == 0;
}

}  // namespace picture
