#pragma once

#include <string_view>

namespace picture {

// Whether name is one of Graphviz's graph attributes, as -G sets them.
bool isGraphAttribute(std::string_view name);

}  // namespace picture
