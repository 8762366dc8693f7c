#include "description.h"

#include <algorithm>
#include <string>
#include <utility>

#include "caption.h"
#include "geometry.h"
#include "marks.h"
#include "style.h"

namespace picture {
namespace {

// text as a quoted DOT string: its quotes escaped, and nothing else, since
// Graphviz reads a label's backslashes as its own escapes.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    out += c == '"' ? "\\\"" : std::string(1, c);
  }
  return out + "\"";
}

// attributes as a DOT attribute list, " [name=value, ...]", or nothing.
std::string listOf(const Attributes& attributes) {
  if (attributes.empty()) {
    return "";
  }
  std::string out = " [";
  for (const auto& [name, value] : attributes) {
    out += (out.size() > 2 ? ", " : "") + quoted(name) + "=" + quoted(value);
  }
  return out + "]";
}

// A node per vertex, named by its id and filled with its colour, which a
// bare graph's style leaves unfilled.
std::vector<Attributes> addNodes(const Graph& g, const Bipartite& search) {
  std::vector<Attributes> nodes(static_cast<std::size_t>(g.vertexCount()));
  for (int v = 0; v < g.vertexCount(); ++v) {
    if (search.colour(v)) {
      styleT(nodes[static_cast<std::size_t>(v)]);
    }
  }
  return nodes;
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
Rows arrangeRows(Description& d, const Graph& g, const Bipartite& search, int deepest) {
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
  const std::size_t length = rowLength(sideF.size(), sideT.size(), isolated.size(),
                                       g.undirectedEdgeCount(), nodeWidth(g, false));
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
  // Beside any edge the graph has between the two.
  const auto invisible = [&](int from, int to) {
    d.edges.push_back({from, to, {{"style", "invis"}}});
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
    d.rows.push_back({"row" + std::to_string(arranged.fronts.size()), vertices});
    for (const int v : vertices) {
      arranged.rowOf[static_cast<std::size_t>(v)] = static_cast<int>(arranged.fronts.size());
    }
    if (!arranged.fronts.empty() && !g.hasEdge(arranged.fronts.back(), vertices.front())) {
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

// Adds every edge, styled by its kind unless bare, and returns the marks
// they make. With rows, only the edges that order them rank (see
// arrangeRows).
EdgeMarks addEdges(Description& d, const Graph& g, const Bipartite& search,
                   const std::vector<int>& parents, const Rows* rows, bool bare) {
  const EdgeKinds kinds(search, parents);
  const auto at = [](int vertex) { return static_cast<std::size_t>(vertex); };
  EdgeMarks marks;
  for (const auto& [v, w] : edgesOf(g)) {
    // In rows, from the upper row down, as dot ranks an edge; else a tree
    // edge from parent to child, so that dot draws the search's trees.
    const bool down =
        rows == nullptr ? parents[at(v)] != w : rows->rowOf[at(v)] < rows->rowOf[at(w)];
    Description::Edge edge{down ? v : w, down ? w : v, {}};
    if (rows != nullptr && !rows->orders(v, w)) {
      set(edge.attributes, "constraint", "false");
    }
    const EdgeKind kind = kinds.of(v, w);
    if (!bare) {
      styleEdge(edge.attributes, kind);
    }
    d.edges.push_back(std::move(edge));
    marks.present.set(static_cast<std::size_t>(kind));
    marks.sameColour += search.colour(v) == search.colour(w) ? 1 : 0;
  }
  return marks;
}

}  // namespace

void set(Attributes& attributes, const std::string& name, const std::string& value) {
  const auto at = std::find_if(attributes.begin(), attributes.end(),
                               [&](const auto& attribute) { return attribute.first == name; });
  if (at == attributes.end()) {
    attributes.emplace_back(name, value);
  } else {
    at->second = value;
  }
}

std::string valueOf(const Attributes& attributes, const std::string& name) {
  const auto at = std::find_if(attributes.begin(), attributes.end(),
                               [&](const auto& attribute) { return attribute.first == name; });
  return at == attributes.end() ? "" : at->second;
}

bool isRouted(const Description& described) {
  const auto splines = [](const auto& attribute) { return attribute.first == "splines"; };
  const auto own = std::find_if(described.graph.begin(), described.graph.end(), splines);
  return (own != described.graph.end() ? own->second
                                       : valueOf(described.graphDefaults, "splines")) == "true";
}

Description straightened(Description described) {
  if (isRouted(described)) {
    set(described.graph, "splines", "line");
  }
  return described;
}

Description describe(const Graph& g, const Bipartite& search, const std::vector<int>& parents,
                     const Layout& layout, const Drawing& drawing) {
  const bool bare = drawing.marks == Drawing::Marks::kBare;
  Description described;
  setDefaults(described, g, layout, drawing.page);
  if (layout.start > 0) {
    set(described.graph, "start", std::to_string(layout.start));
  }
  if (bare) {
    setBare(described);
  }
  described.nodes = addNodes(g, search);
  // A forest is drawn as its search trees, the roots on top: its levels
  // alternate the colours as rows would, and its tree edges run down.
  const bool inRows = layout.arrangement == Arrangement::kRows;
  const Rows rows = layout.arrangement == Arrangement::kFree
                        ? Rows{}
                        : arrangeRows(described, g, search, inRows ? -1 : deepestOf(parents));
  const EdgeMarks marks = addEdges(described, g, search, parents, inRows ? &rows : nullptr, bare);
  if (drawing.marks == Drawing::Marks::kAll) {
    set(described.graph, "label", caption(g, search, marks));
  }
  for (const auto& [attribute, value] : drawing.attributes) {
    set(described.graph, attribute, value);
  }
  described.rowLength = inRows ? rows.length : 0;
  return described;
}

std::string dotText(const Description& described) {
  std::string out = "graph bipartite {\n";
  Attributes graph = described.graphDefaults;
  for (const auto& [name, value] : described.graph) {
    set(graph, name, value);
  }
  out += "graph" + listOf(graph) + ";\nnode" + listOf(described.nodeDefaults) + ";\nedge" +
         listOf(described.edgeDefaults) + ";\n";
  for (std::size_t v = 0; v < described.nodes.size(); ++v) {
    out += quoted(std::to_string(v)) + listOf(described.nodes[v]) + ";\n";
  }
  for (const Description::Row& row : described.rows) {
    out += "subgraph " + quoted(row.name) + " {\nrank=same;\n";
    for (const int v : row.vertices) {
      out += quoted(std::to_string(v)) + ";\n";
    }
    out += "}\n";
  }
  for (const Description::Edge& edge : described.edges) {
    out += quoted(std::to_string(edge.tail)) + " -- " + quoted(std::to_string(edge.head)) +
           listOf(edge.attributes) + ";\n";
  }
  return out + "}\n";
}

}  // namespace picture
