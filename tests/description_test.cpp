#include "description.h"

#include <graphviz/cgraph.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bipartite.h"
#include "geometry.h"
#include "graph.h"
#include "graphviz.h"
#include "searched.h"

namespace {

using picture::Arrangement;
using picture::Drawing;
using picture::Layout;

std::string written(Agraph_t* graph) {
  std::string out;
  EXPECT_TRUE(picture::graphviz::describe(graph, out));
  return out;
}

// A graph Graphviz read, which writes to a stream, as written.
std::string writtenByStream(Agraph_t* graph) {
  char* data = nullptr;
  std::size_t size = 0;
  FILE* const stream = open_memstream(&data, &size);
  EXPECT_EQ(0, agwrite(graph, stream));
  std::fclose(stream);
  std::string out(data, size);
  std::free(data);  // NOLINT(cppcoreguidelines-no-malloc): the stream's
  return out;
}

// written with its subgraphs in order of name: Graphviz writes them in the
// order of ids it gave them, which a reader gives in its own order.
std::string subgraphsSorted(const std::string& written) {
  std::vector<std::string> subgraphs;
  std::string rest;
  for (std::size_t at = 0; at < written.size();) {
    const std::size_t end = written.find('\n', at) + 1;
    if (written.compare(at, 10, "\tsubgraph ") == 0) {
      const std::size_t close = written.find("\t}\n", at) + 3;
      subgraphs.push_back(written.substr(at, close - at));
      at = close;
    } else {
      rest += written.substr(at, end - at);
      at = end;
    }
  }
  std::sort(subgraphs.begin(), subgraphs.end());
  std::string all;
  for (const std::string& subgraph : subgraphs) {
    all += subgraph;
  }
  return rest + all;
}

// The page lays its picture out from the DOT text, the drawer from the
// graph it builds: read back by Graphviz, the text must be that graph, its
// rows, its invisible edges, its quoted caption and -G's attributes too.
TEST(DotText, IsTheGraphTheDrawerBuilds) {
  // A square with a tail, bipartite, in rows; and a triangle, in free.
  const Searched square(6, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {3, 4}});
  const Searched triangle(4, {{0, 1}, {1, 2}, {2, 0}});
  Drawing captioned;
  captioned.attributes = {{"label", R"(a "quoted" caption\nover two lines)"}, {"pad", "0.5"}};
  Drawing page;
  page.page = true;
  page.marks = Drawing::Marks::kNoCaption;
  Drawing bare;
  bare.marks = Drawing::Marks::kBare;
  const struct {
    const Searched& searched;
    Layout layout;
    const Drawing& drawing;
  } cases[] = {
      {square, {"dot", Arrangement::kRows}, captioned},
      {square, {"dot", Arrangement::kTrees}, bare},
      {triangle, {"neato", Arrangement::kFree, 2}, page},
      {triangle, {"circo", Arrangement::kFree}, captioned},
  };
  for (const auto& c : cases) {
    const Graph& g = c.searched.graph;
    const std::vector<int> parents = picture::parentsOf(g.vertexCount(), c.searched.steps);
    const picture::Description d =
        picture::describe(g, *c.searched.search, parents, c.layout, c.drawing);
    const picture::graphviz::GraphPtr built = picture::graphviz::build(d);
    std::string text = picture::dotText(d);
    const picture::graphviz::GraphPtr read(agmemread(text.data()));
    ASSERT_NE(nullptr, read) << text;
    EXPECT_EQ(subgraphsSorted(written(built.get())), subgraphsSorted(writtenByStream(read.get())))
        << text;
  }
}

}  // namespace
