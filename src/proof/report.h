#pragma once

#include <string>

#include "bipartite.h"
#include "graph.h"

// The text report of a search's certificate, one item a line:
//   bipartite            or  not bipartite
//   F: <ids>                 odd cycle: <ids>
//   T: <ids>                 conflict: <vertex> <neighbour>
// Ids are in increasing order on the F: and T: lines and in path order on
// the odd cycle's, separated by single spaces; a side with no vertex is the
// bare "F:" or "T:". search must have run over g, whose lists hold every
// edge both ways.
std::string textReport(const Graph& g, const Bipartite& search);
