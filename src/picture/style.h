#pragma once

#include <string>

#include "description.h"
#include "graph.h"
#include "layout.h"
#include "marks.h"

// How the picture's vertices and edges look: every circle the size of the
// longest id's, filled with its vertex's colour (a dark blue F, a light
// orange T, told apart in greyscale and by colour-blind viewers); tree edges
// solid, other edges between the colours grey and dashed, the odd cycle in
// a wide red stroke with its first conflict dashed, and any other edge that
// joins one colour in a thinner red.
namespace picture {

// The size, in points, of the page's labels, which nearly fill their
// circles: a digit is 0.2 inches wide.
inline constexpr double kPageFontSize = 26;

// A node's width in inches for g, in a picture or the page: room for its
// longest id's digits.
double nodeWidth(const Graph& g, bool page);

// Sets described's defaults for g laid out as layout says: the graph's, and those
// of a vertex coloured F and of an edge between the colours outside the
// tree.
// For the page, which scales its picture to fit the screen, labels large
// beside the layout's spacing: a graph of 30 vertices fills a projector's
// screen with labels that read from the back of a room.
void setDefaults(Description& described, const Graph& g, const Layout& layout, bool page);

// Every vertex and edge alike, for a graph to colour by hand.
void setBare(Description& described);

// Fills a node, of these attributes, as a vertex of colour T.
void styleT(Attributes& node);

// Draws an edge, of these attributes, as its kind is drawn.
void styleEdge(Attributes& edge, EdgeKind kind);

}  // namespace picture
