#include "graph.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "output.h"

void ListText::append(std::string_view s) {
  if (capacity - size < s.size()) {
    const std::size_t grown = std::max(size + s.size(), 2 * capacity);
    char* const storage = new char[grown];
    std::memcpy(storage, bytes, size);
    if (bytes != inPlace) {
      delete[] bytes;
    }
    bytes = storage;
    capacity = grown;
  }
  std::memcpy(bytes + size, s.data(), s.size());
  size += s.size();
}

namespace {

// Zeroed by the allocator, which knows a fresh mapping to be zero already:
// the heads of a million isolated vertices then cost no memory, where
// clearing the table touched every page of it (measured, 6% of reading
// back a million isolated vertices). Out of memory, it does what new does.
Node** zeroedTable(int N) {
  for (;;) {
    // One entry more, so that no count asks for zero bytes. calloc, not a
    // container: it alone hands out memory that it knows to be zero.
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,bugprone-sizeof-expression)
    if (void* const table = std::calloc(static_cast<std::size_t>(N) + 1, sizeof(Node*))) {
      return static_cast<Node**>(table);
    }
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      throw std::bad_alloc();
    }
    handler();
  }
}

}  // namespace

Graph::Graph(int N) : adj(zeroedTable(N)), p_edgeCount(0), p_vertexCount(N) {}

struct NodePool::Block {
  // 64 KiB a block: few allocations, and the untouched end of the newest
  // block costs address space, not memory.
  static constexpr std::size_t kNodes = 4096;

  Block* older;
  alignas(Node) unsigned char storage[kNodes * sizeof(Node)];
};

NodePool::~NodePool() {
  while (newest != nullptr) {
    Block* const older = newest->older;
    delete newest;
    newest = older;
  }
}

Node* NodePool::make(int id) {
  if (newest == nullptr || used == Block::kNodes) {
    auto* const block = new Block;  // storage left uninitialised on purpose
    block->older = newest;
    newest = block;
    used = 0;
  }
  return new (newest->storage + sizeof(Node) * used++) Node(id);
}

Graph::~Graph() {
  std::free(adj);  // NOLINT(cppcoreguidelines-no-malloc): from calloc, in zeroedTable
}

// Both AddEdge messages run vb straight into "is", unlike addAdj's: that is
// their established text, which users compare byte for byte.
void Graph::addEdge(int va, int vb) {
  if (!isVertexId(va, p_vertexCount) || !isVertexId(vb, p_vertexCount)) {
    writeEdge(graph_text::kEdgeMessage, va, vb);
    output::outOfBounds(p_vertexCount - 1);
    return;
  }
  if (va == vb) {
    writeEdge(graph_text::kEdgeMessage, va, vb);
    output::text("is a self-referencing loop. Abort.");
    output::endLine();
    return;
  }
  addAdj(va, vb);
  addAdj(vb, va);
  ++p_edgeCount;
}

void Graph::addAdj(int va, int vb) {
  if (!isVertexId(va, p_vertexCount) || !isVertexId(vb, p_vertexCount)) {
    writeEdge("addAdj: edge ", va, vb);
    output::text(" ");
    output::outOfBounds(p_vertexCount - 1);
    return;
  }
  // Every entry is compared before anything is appended, so a repeat is
  // found wherever it stands in the list.
  Node** link = &adj[va];
  for (; *link != nullptr; link = &(*link)->next) {
    if ((*link)->id == vb) {
      output::text(graph_text::kDuplicate);
      output::number(vb);
      output::text(graph_text::kAlreadyExistsFor);
      output::number(va);
      output::text(". Ignorning add for ");
      output::number(vb);
      output::endLine();
      return;
    }
  }
  ListHead* head = nullptr;
  if (adj[va] == nullptr) {
    head = &heads.emplace_back(vb);
    adj[va] = head;
  } else {
    head = listOf(adj[va]);
    *link = nodes.make(vb);
  }
  char entry[13];  // "-2147483648, "
  char* const end = std::to_chars(entry, entry + sizeof entry, vb).ptr;
  end[0] = ',';
  end[1] = ' ';
  head->text.append({entry, static_cast<std::size_t>(end + 2 - entry)});
}

void Graph::writeNotAVertex(int vid) const {
  output::text("getAdjVertices: vertex ");
  output::number(vid);
  output::text(" ");
  output::outOfBounds(p_vertexCount - 1);
}

void Graph::printAdj() const {
  output::endLine();
  output::text(graph_text::kAdjacencyHeader);
  output::endLine();
  for (int i = 0; i < p_vertexCount; ++i) {
    output::number(i);
    output::text(": ");
    writeList(i);
    output::endLine();
  }
}

void Graph::writeEdge(std::string_view prefix, int va, int vb) {
  output::text(prefix);
  output::number(va);
  output::text(", ");
  output::number(vb);
}

int Graph::undirectedEdgeCount() const {
  int entries = 0;
  for (int v = 0; v < p_vertexCount; ++v) {
    for (const Node* node = adj[v]; node != nullptr; node = node->next) {
      ++entries;
    }
  }
  return entries / 2;
}

bool Graph::hasEdge(int v, int w) const {
  for (const Node* node = neighbours(v); node != nullptr; node = node->next) {
    if (node->id == w) {
      return true;
    }
  }
  return false;
}
