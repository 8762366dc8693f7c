#pragma once

#include <cstddef>
#include <deque>
#include <string_view>

#include "output.h"

// The graph's fixed texts that a transcript's reader looks for.
namespace graph_text {
inline constexpr std::string_view kAdjacencyHeader =
    "Adjacencies: All Vertices and their respective adj lists:";
// Opens both of addEdge's messages: then va, ", ", vb.
inline constexpr std::string_view kEdgeMessage = "AddEdge: edge ";
// Around the two ids of the repeated-neighbour message: vb, then va.
inline constexpr std::string_view kDuplicate = "addAdj(): duplicate adjacency ";
inline constexpr std::string_view kAlreadyExistsFor = " already exists for ";
// Opens a trace line: then vid, ": " and the list.
inline constexpr std::string_view kTrace = "getAdjVertices() find vertices adjacent to ";
}  // namespace graph_text

// True when vid names a vertex of a graph with vertexCount vertices, that is
// when 0 <= vid < vertexCount. Every operation that takes an id asks this.
inline bool isVertexId(int vid, int vertexCount) { return vid >= 0 && vid < vertexCount; }

// One entry of a neighbour list.
class Node {
 public:
  explicit Node(int _id) : id(_id), next(nullptr) {}

  int id;      // the neighbouring vertex
  Node* next;  // the next entry of the same list; null at the tail
};

// Storage for a graph's nodes, taken in blocks and released all at once, so
// that each entry costs sizeof(Node) and no allocation of its own.
class NodePool {
 public:
  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // Frees every block, and with them every node handed out.
  ~NodePool();

  // Returns a new Node(id) that lives as long as the pool.
  Node* make(int id);

 private:
  struct Block;

  Block* newest = nullptr;  // owns the chain of blocks, newest first
  std::size_t used = 0;     // nodes handed out from the newest block
};

// The text of one neighbour list: each id followed by ", ", as every dump
// and trace line writes it. A short text is held in place; a longer one
// moves into storage of its own that doubles whenever it is full, so that
// all the copying its growth costs stays within twice its length.
class ListText {
 public:
  ListText() = default;
  ListText(const ListText&) = delete;
  ListText& operator=(const ListText&) = delete;
  ~ListText() {
    if (bytes != inPlace) {
      delete[] bytes;
    }
  }

  // Appends s at the end.
  void append(std::string_view s);

  std::string_view view() const { return {bytes, size}; }

 private:
  // Room for the one to three neighbours of most vertices in a sparse
  // graph, with no block of their own.
  static constexpr std::size_t kInPlace = 16;

  char* bytes = inPlace;  // inPlace, or a block of capacity bytes that it owns
  std::size_t size = 0;   // the text is the first size bytes
  std::size_t capacity = kInPlace;
  char inPlace[kInPlace]{};
};

// An undirected graph held as one singly linked neighbour list per vertex.
// Each edge is stored once in each end's list, in the order it was added.
// Every request is checked; a rejected one writes one line to standard output
// and leaves the graph unchanged.
class Graph {
 public:
  // Creates a graph with N vertices (N >= 0) and no edges.
  explicit Graph(int N);

  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  // Frees the head table and every node.
  ~Graph();

  // Adds the undirected edge va-vb. Ids out of range or a loop are reported
  // and change nothing; otherwise both directions go through addAdj and the
  // edge count goes up by one, even when both were already present.
  void addEdge(int va, int vb);

  // Appends vb to the tail of va's list. Ids out of range, or vb already in
  // the list, are reported and change nothing. One direction only: it checks
  // neither for a loop nor for the reverse entry.
  void addAdj(int va, int vb);

  // Writes the trace line listing vid's neighbours and lends out the head of
  // its list, which callers walk but never change. Null for an empty list,
  // and, after a range message on the trace line, for an id out of range.
  const Node* getAdjVertices(int vid) const;

  // The head of vid's list, lent out as getAdjVertices does, but silently:
  // for readers of the graph other than the search. Null for an empty list
  // or an id out of range.
  const Node* neighbours(int vid) const {
    return isVertexId(vid, p_vertexCount) ? adj[vid] : nullptr;
  }

  int vertexCount() const { return p_vertexCount; }

  // The number of edge requests that passed the range and loop checks,
  // repeats included.
  int edgeCount() const { return p_edgeCount; }

  // The number of undirected edges the lists hold, each pair of ends once.
  int undirectedEdgeCount() const;

  // Whether w is in v's list, that is whether v-w is an edge.
  bool hasEdge(int v, int w) const;

  // Writes the header line, then one line per vertex listing its neighbours.
  void printAdj() const;

 private:
  // The first entry of a list, which also keeps the list's text. A list
  // only grows at its tail, so its text grows with it, and writing a list
  // copies bytes instead of forming each number again. Only a vertex with
  // neighbours has one.
  struct ListHead : Node {
    explicit ListHead(int _id) : Node(_id) {}

    ListText text;
  };

  // The record of the list that head starts. Every head in adj is one:
  // addAdj alone sets them, and always to a ListHead.
  static ListHead* listOf(Node* head) {
    return static_cast<ListHead*>(head);  // NOLINT(cppcoreguidelines-pro-type-static-cast-downcast)
  }

  // Writes prefix, then "va, vb": the opening of every edge message.
  static void writeEdge(std::string_view prefix, int va, int vb);

  // Writes the text of vid's list, nothing for an empty one.
  void writeList(int vid) const;

  // Writes the rest of getAdjVertices' trace line for an id out of range.
  void writeNotAVertex(int vid) const;

  Node** adj;  // owns the table of p_vertexCount list heads, from calloc
  int p_edgeCount;
  int p_vertexCount;
  std::deque<ListHead> heads;  // owns the first entry of every list
  NodePool nodes;              // owns every later entry linked into the lists
};

// In line, with what it calls, so that the search can form and write each
// trace line in its own frame (see Bipartite's constructor).
inline const Node* Graph::getAdjVertices(int vid) const {
  output::text(graph_text::kTrace);
  output::number(vid);
  output::text(": ");
  if (!isVertexId(vid, p_vertexCount)) {
    writeNotAVertex(vid);
    return nullptr;
  }
  writeList(vid);
  output::endLine();
  return adj[vid];
}

inline void Graph::writeList(int vid) const {
  if (adj[vid] != nullptr) {
    output::text(listOf(adj[vid])->text.view());
  }
}
