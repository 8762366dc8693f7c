#include "graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "capture.h"
#include "transcript.h"

namespace {

using transcript::adjacency;

// The ids of vid's list, walked from the head getAdjVertices lends out.
std::vector<int> neighbours(const Graph& g, int vid) {
  std::vector<int> ids;
  for (const Node* node = g.getAdjVertices(vid); node != nullptr; node = node->next) {
    ids.push_back(node->id);
  }
  return ids;
}

TEST(Graph, ZeroVerticesRejectEveryPairAndDumpTheHeaderAlone) {
  CapturedOutput out;
  Graph g(0);
  g.addEdge(0, 0);
  g.printAdj();
  EXPECT_EQ("AddEdge: edge 0, 0is out of bounds 0, -1. Abort.\n" + adjacency({}), out.take());
  EXPECT_EQ(0, g.edgeCount());
}

struct Rejection {
  const char* name;
  int va;
  int vb;
  std::string message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Rejection& c, std::ostream* os) { *os << c.name; }

class GraphRejects : public testing::TestWithParam<Rejection> {};

// On a graph of 5 vertices holding the edge 0-1, each request writes its one
// message and leaves the lists and the count as they were.
TEST_P(GraphRejects, WritesOneMessageAndChangesNothing) {
  CapturedOutput out;
  Graph g(5);
  g.addEdge(0, 1);
  out.take();
  g.addEdge(GetParam().va, GetParam().vb);
  EXPECT_EQ(GetParam().message, out.take());
  g.printAdj();
  EXPECT_EQ(adjacency({"1, ", "0, ", "", "", ""}), out.take());
  EXPECT_EQ(1, g.edgeCount());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, GraphRejects,
    testing::ValuesIn(std::vector<Rejection>{
        // The id runs straight into "is": there is no space before it.
        {"IdAboveTheRange", 0, 9, "AddEdge: edge 0, 9is out of bounds 0, 4. Abort.\n"},
        {"FirstIdNegative", -1, 2, "AddEdge: edge -1, 2is out of bounds 0, 4. Abort.\n"},
        {"SecondIdNegative", 2, -7, "AddEdge: edge 2, -7is out of bounds 0, 4. Abort.\n"},
        // The range check comes first, so an out-of-range loop is out of range.
        {"LoopOutOfRange", 5, 5, "AddEdge: edge 5, 5is out of bounds 0, 4. Abort.\n"},
        {"Loop", 3, 3, "AddEdge: edge 3, 3is a self-referencing loop. Abort.\n"},
    }),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Graph, RepeatedPairReportsBothDirectionsAndStillCounts) {
  CapturedOutput out;
  Graph g(5);
  g.addEdge(0, 1);
  g.addEdge(1, 0);
  EXPECT_EQ(
      "addAdj(): duplicate adjacency 0 already exists for 1. Ignorning add for 0\n"
      "addAdj(): duplicate adjacency 1 already exists for 0. Ignorning add for 1\n",
      out.take());
  EXPECT_EQ(2, g.edgeCount());
  EXPECT_EQ(std::vector<int>{1}, neighbours(g, 0));
  EXPECT_EQ(std::vector<int>{0}, neighbours(g, 1));
}

// Vertex 2 holds 1, 0, 3: a repeat is found at the head, in the middle and
// at the tail alike.
TEST(Graph, RepeatedNeighbourIsFoundAnywhereInTheList) {
  CapturedOutput out;
  Graph g(5);
  g.addEdge(2, 1);
  g.addEdge(2, 0);
  g.addEdge(2, 3);
  out.take();
  for (int vb : {1, 0, 3}) {
    g.addAdj(2, vb);
    const std::string id = std::to_string(vb);
    std::string expected = "addAdj(): duplicate adjacency " + id;
    expected += " already exists for 2. Ignorning add for " + id + "\n";
    EXPECT_EQ(expected, out.take());
  }
  EXPECT_EQ((std::vector<int>{1, 0, 3}), neighbours(g, 2));
}

TEST(Graph, AddAdjChecksItsOwnRangeAndAddsOneDirection) {
  CapturedOutput out;
  Graph g(5);
  g.addAdj(0, 7);
  g.addAdj(-1, 0);
  // Unlike AddEdge's, this message has a space before "is".
  EXPECT_EQ(
      "addAdj: edge 0, 7 is out of bounds 0, 4. Abort.\n"
      "addAdj: edge -1, 0 is out of bounds 0, 4. Abort.\n",
      out.take());
  g.addAdj(0, 1);
  g.printAdj();
  EXPECT_EQ(adjacency({"1, ", "", "", "", ""}), out.take());
  EXPECT_EQ(0, g.edgeCount());
}

TEST(Graph, ListsAndTraceKeepInsertionOrder) {
  CapturedOutput out;
  Graph g(5);
  g.addEdge(2, 1);
  g.addEdge(0, 2);
  g.addEdge(3, 2);
  g.printAdj();
  EXPECT_EQ(adjacency({"2, ", "2, ", "1, 0, 3, ", "2, ", ""}), out.take());
  const Node* head = g.getAdjVertices(2);
  EXPECT_EQ("getAdjVertices() find vertices adjacent to 2: 1, 0, 3, \n", out.take());
  ASSERT_NE(nullptr, head);
  EXPECT_EQ(1, head->id);
}

TEST(Graph, GetAdjVerticesTracesEmptyAndOutOfRangeVertices) {
  CapturedOutput out;
  Graph g(5);
  EXPECT_EQ(nullptr, g.getAdjVertices(4));
  EXPECT_EQ("getAdjVertices() find vertices adjacent to 4: \n", out.take());
  // The range message continues the trace line.
  EXPECT_EQ(nullptr, g.getAdjVertices(5));
  EXPECT_EQ(
      "getAdjVertices() find vertices adjacent to 5: "
      "getAdjVertices: vertex 5 is out of bounds 0, 4. Abort.\n",
      out.take());
  EXPECT_EQ(nullptr, g.getAdjVertices(-2));
  EXPECT_EQ(
      "getAdjVertices() find vertices adjacent to -2: "
      "getAdjVertices: vertex -2 is out of bounds 0, 4. Abort.\n",
      out.take());
}

// Every id in range, no loop, no repeat, and each entry matched by its
// reverse.
void expectInvariants(const Graph& g) {
  for (int v = 0; v < g.vertexCount(); ++v) {
    const std::vector<int> ids = neighbours(g, v);
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end())) << "vertex " << v;
    for (int w : ids) {
      EXPECT_TRUE(isVertexId(w, g.vertexCount()));
      EXPECT_NE(v, w);
      const std::vector<int> back = neighbours(g, w);
      EXPECT_NE(back.end(), std::find(back.begin(), back.end(), v)) << v << " - " << w;
    }
  }
}

// Random requests, many of them rejected, against a plain model: the lists
// match it in order and keep every invariant of the graph.
TEST(Graph, KeepsItsInvariantsUnderRandomRequests) {
  const int n = 20;
  CapturedOutput out;
  Graph g(n);
  std::vector<std::vector<int>> model(n);
  int accepted = 0;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> id(-3, n + 2);
  for (int i = 0; i < 2000; ++i) {
    const int va = id(random);
    const int vb = id(random);
    g.addEdge(va, vb);
    if (!isVertexId(va, n) || !isVertexId(vb, n) || va == vb) {
      continue;
    }
    ++accepted;
    auto& listA = model[static_cast<std::size_t>(va)];
    if (std::find(listA.begin(), listA.end(), vb) == listA.end()) {
      listA.push_back(vb);
      model[static_cast<std::size_t>(vb)].push_back(va);
    }
  }
  EXPECT_EQ(accepted, g.edgeCount());
  for (int v = 0; v < n; ++v) {
    EXPECT_EQ(model[static_cast<std::size_t>(v)], neighbours(g, v)) << "vertex " << v;
  }
  expectInvariants(g);
}

}  // namespace

namespace {

// A repeated pair counts as a request but adds no edge.
TEST(Graph, AnswersQuestionsOfItsEdgesFromItsLists) {
  const CapturedOutput out;
  Graph g(4);
  g.addEdge(0, 1);
  g.addEdge(1, 0);
  g.addEdge(1, 2);
  EXPECT_EQ(3, g.edgeCount());
  EXPECT_EQ(2, g.undirectedEdgeCount());
  EXPECT_TRUE(g.hasEdge(2, 1));
  EXPECT_FALSE(g.hasEdge(0, 2));
  EXPECT_FALSE(g.hasEdge(0, 7));
}

}  // namespace
