#pragma once

#include <string>
#include <utility>
#include <vector>

namespace picture {

// How a picture is drawn, beyond its format.
struct Drawing {
  // What the picture marks: everything; everything but the caption and its
  // key; or nothing, the bare graph, every vertex and every edge alike.
  enum class Marks { kAll, kNoCaption, kBare };

  std::string engine;  // one of engines(); empty for the drawer's choice
  Marks marks = Marks::kAll;
  bool page = false;  // the page's picture, which must not show the sides
  // Graphviz's graph attributes, as NAME and VALUE, set after the drawer's.
  std::vector<std::pair<std::string, std::string>> attributes;
};

}  // namespace picture
