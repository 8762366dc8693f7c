/*
 * Turns a Description into a cgraph graph, reads positions and curves back once a layout has run
 * on it, and writes it out as text or a rendering. The link between the two directions is the
 * node's name, which build sets to the vertex's index and drawnEdges parses back into a number.
 * The functions that read drawing results (centres, drawnEdges, nodeRadius) and render need a
 * laid-out graph, while describe does not.
 */
#include "graphviz.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace picture::graphviz {
namespace {

// The graph's description, as agwrite gives it, gathered into a string.
int append(void* chan, const char* text) {
  // chan is whatever agwrite was handed, so a graph using this discipline must be written to a
  // std::string, as describe does; a FILE* here would be misread.
  static_cast<std::string*>(chan)->append(text);
  return 0;
}
int flushNothing(void* /*chan*/) { return 0; }
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): cgraph takes it by pointer
Agiodisc_t intoString = {nullptr, append, flushNothing};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
Agdisc_t discipline = {&AgMemDisc, &AgIdDisc, &intoString};

}  // namespace

std::string attribute(void* object, const std::string& name) {
  std::string key = name;
  const char* const value = agget(object, key.data());
  // agget gives null for an attribute never declared, and building a std::string from null is
  // undefined.
  return value == nullptr ? "" : value;
}

GraphPtr openGraph(const std::string& name) {
  std::string text = name;
  return GraphPtr(agopen(text.data(), Agundirected, &discipline));
}

// cgraph takes names and values as char*, and copies them.
void setAttribute(void* object, const std::string& name, const std::string& value) {
  std::string key = name;
  std::string text = value;
  std::string empty;
  // Unlike agset, agsafeset declares an attribute the graph lacks, here with an empty default, so
  // callers need not declare it first.
  agsafeset(object, key.data(), text.data(), empty.data());
}

void setDefault(Agraph_t* graph, int kind, const std::string& name, const std::string& value) {
  std::string key = name;
  std::string text = value;
  agattr(graph, kind, key.data(), text.data());
}

GraphPtr build(const Description& described) {
  GraphPtr graph = openGraph("bipartite");
  Agraph_t* const root = graph.get();
  // Defaults come before the nodes and edges, so that each is created with them and its own
  // attributes then override them.
  for (const auto& [name, value] : described.graphDefaults) {
    setDefault(root, AGRAPH, name, value);
  }
  for (const auto& [name, value] : described.graph) {
    setAttribute(root, name, value);
  }
  for (const auto& [name, value] : described.nodeDefaults) {
    setDefault(root, AGNODE, name, value);
  }
  for (const auto& [name, value] : described.edgeDefaults) {
    setDefault(root, AGEDGE, name, value);
  }
  std::vector<Agnode_t*> nodes;
  nodes.reserve(described.nodes.size());
  for (std::size_t v = 0; v < described.nodes.size(); ++v) {
    // Vertex 12 becomes the node "12", which drawnEdges reads back with atoi.
    std::string id = std::to_string(v);
    nodes.push_back(agnode(root, id.data(), 1));
    for (const auto& [name, value] : described.nodes[v]) {
      setAttribute(nodes.back(), name, value);
    }
  }
  for (const Description::Row& row : described.rows) {
    std::string name = row.name;
    Agraph_t* const subgraph = agsubg(root, name.data(), 1);
    setAttribute(subgraph, "rank", "same");
    for (const int v : row.vertices) {
      // Adds the existing node to the row's subgraph rather than making another, so every vertex
      // in a row must index nodes.
      agsubnode(subgraph, nodes[static_cast<std::size_t>(v)], 1);
    }
  }
  for (const Description::Edge& e : described.edges) {
    // Anonymous, so a new edge beside any the graph has between the two.
    Agedge_t* const edge = agedge(root, nodes[static_cast<std::size_t>(e.tail)],
                                  nodes[static_cast<std::size_t>(e.head)], nullptr, 1);
    for (const auto& [name, value] : e.attributes) {
      setAttribute(edge, name, value);
    }
  }
  return graph;
}

std::vector<Point> centres(Agraph_t* graph) {
  std::vector<Point> at;
  at.reserve(static_cast<std::size_t>(agnnodes(graph)));
  for (Agnode_t* n = agfstnode(graph); n != nullptr; n = agnxtnode(graph, n)) {
    at.push_back({ND_coord(n).x, ND_coord(n).y});
  }
  return at;
}

std::vector<DrawnEdge> drawnEdges(Agraph_t* graph) {
  std::vector<DrawnEdge> drawn;
  for (Agnode_t* n = agfstnode(graph); n != nullptr; n = agnxtnode(graph, n)) {
    // Going by out-edges meets each edge once, at its tail; going by all of a node's edges would
    // meet it from both ends.
    for (Agedge_t* e = agfstout(graph, n); e != nullptr; e = agnxtout(graph, e)) {
      DrawnEdge edge{std::atoi(agnameof(agtail(e))), std::atoi(agnameof(aghead(e))), {}};
      const splines* curves = ED_spl(e);
      if (curves == nullptr) {
        const pointf a = ND_coord(agtail(e));
        const pointf b = ND_coord(aghead(e));
        edge.points = {{a.x, a.y}, {b.x, b.y}};
      }
      for (int c = 0; curves != nullptr && c < curves->size; ++c) {
        const bezier& curve = curves->list[c];
        std::vector<Point> controls;
        controls.reserve(static_cast<std::size_t>(curve.size));
        for (int i = 0; i < curve.size; ++i) {
          controls.push_back({curve.list[i].x, curve.list[i].y});
        }
        // An edge may have several curves; all of them run on into the one list of points.
        appendCurve(controls, edge.points);
      }
      drawn.push_back(std::move(edge));
    }
  }
  return drawn;
}

double nodeRadius(Agraph_t* graph) {
  const Agnode_t* n = agfstnode(graph);
  // ND_width is in inches: a node 0.5 wide gives 0.5 * 72 / 2 = 18 points.
  return n == nullptr ? 0 : ND_width(n) * kPointsPerInch / 2;
}

bool describe(Agraph_t* graph, std::string& out) {
  out.clear();
  return agwrite(graph, &out) == 0;
}

bool render(GVC_t* context, Agraph_t* graph, const std::string& format, std::string& out) {
  char* data = nullptr;
  unsigned int size = 0;
  const int rendered = gvRenderData(context, graph, format.c_str(), &data, &size);
  if (rendered == 0) {
    // Copied by length, since a format such as PNG may hold zero bytes, and before Graphviz's
    // buffer is freed below.
    out.assign(data, size);
  } else {
    out = "Graphviz could not render " + format;
  }
  gvFreeRenderData(data);
  return rendered == 0;
}

std::vector<std::string> engines() {
  const ContextPtr context(gvContext());
  int count = 0;
  std::string kind = "layout";
  char** const names = gvPluginList(context.get(), kind.data(), &count, nullptr);
  std::vector<std::string> all;
  for (int i = 0; i < count; ++i) {
    // The nop engines only take positions already given, which no picture
    // of ours has.
    if (std::string_view(names[i]).substr(0, 3) != "nop") {
      // all takes its own copy, as the name is freed just after, kept or not.
      all.emplace_back(names[i]);
    }
    std::free(names[i]);  // NOLINT(cppcoreguidelines-no-malloc): Graphviz's to free
  }
  std::free(static_cast<void*>(names));  // NOLINT(cppcoreguidelines-no-malloc)
  return all;
}

}  // namespace picture::graphviz
