#pragma once

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <memory>
#include <string>
#include <vector>

#include "description.h"
#include "geometry.h"

// A thin layer over Graphviz's C API: graphs and contexts that free
// themselves, attributes set from std::string, and a graph's description or
// rendering gathered into a string.
namespace picture::graphviz {

struct GraphCloser {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};
struct ContextFreer {
  void operator()(GVC_t* context) const { gvFreeContext(context); }
};
using GraphPtr = std::unique_ptr<Agraph_t, GraphCloser>;
using ContextPtr = std::unique_ptr<GVC_t, ContextFreer>;

// A new undirected graph named name, whose description agwrite writes into
// the std::string it is given.
GraphPtr openGraph(const std::string& name);

// A graph made as described.
GraphPtr build(const Description& described);

// Sets object's attribute name to value (cgraph copies both).
void setAttribute(void* object, const std::string& name, const std::string& value);

// object's attribute name, empty if it has none.
std::string attribute(void* object, const std::string& name);

// Sets the default of kind's (AGRAPH, AGNODE, AGEDGE) attribute name.
void setDefault(Agraph_t* graph, int kind, const std::string& name, const std::string& value);

// The centres a layout gave graph's nodes, in node order: the order they
// were made in, which the drawer makes vertex by vertex, so vertex order.
std::vector<Point> centres(Agraph_t* graph);

// Each edge of a laid-out graph as it is drawn: its Bezier curves as lines
// through points along them, or straight between its ends' centres if it
// has no curve.
std::vector<DrawnEdge> drawnEdges(Agraph_t* graph);

// The radius, in points, of a laid-out graph's nodes, all of one size; 0
// when it has none.
double nodeRadius(Agraph_t* graph);

// graph's description, not laid out, into out. False if Graphviz fails.
bool describe(Agraph_t* graph, std::string& out);

// graph, laid out, rendered in format into out; on failure out says why.
bool render(GVC_t* context, Agraph_t* graph, const std::string& format, std::string& out);

// The layout engines this build of Graphviz has, as -K names them.
std::vector<std::string> engines();

}  // namespace picture::graphviz
