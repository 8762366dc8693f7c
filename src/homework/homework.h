#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bipartite.h"
#include "graph.h"
#include "transcript_reader.h"

// Homework set on a session: the hash that names the session on its page
// and on every answer sheet handed in from that page, the answers' names,
// and the grading of a sheet, which recomputes every right answer from the
// session's own replay and never trusts the sheet. A sheet is text, a line
// each:
//   bipartite-draw homework 1
//   student: NAME
//   session: HASH
//   attempt: N
//   pair K: ANSWER or step K: ANSWER, for each question asked, in order: K
//     the position about to be shown, ANSWER the outcome or the step chosen
//   verdict: yes; F: IDS; T: IDS  or  verdict: no; odd cycle: IDS, when the
//     verdict was asked: IDS each preceded by a space, the cycle in its order
namespace homework {

// The session's hash as 16 hex digits: 64-bit FNV-1a over the vertex count
// and the pairs, which decide the rest of the session.
std::string sessionHash(int vertexCount, const std::vector<EntryPair>& pairs);

// Each outcome and each kind of step as the page and the sheet name it.
const char* outcomeName(EntryPair::Outcome outcome);
const char* kindName(SearchStep::Kind kind);

// What grading a sheet found: a report, or where the sheet is at fault.
struct Grade {
  bool graded = false;
  // When graded: "pair K: right" or "pair K: wrong, it was ANSWER" (and
  // step K's) for each answer, "verdict: right" or "verdict: wrong, WHY",
  // then "score: R of A", a line each.
  std::string report;
  long line = 0;      // otherwise the sheet's line at fault, counted from 1
  std::string error;  // and what is wrong there
};

// Grades sheet against the session whose dialogue read pairs into g and
// whose search took steps. A sheet for another session, or one that no page
// hands in (a header missing, a line out of order, an unknown answer), is
// not graded.
Grade grade(std::string_view sheet, const Graph& g, const std::vector<EntryPair>& pairs,
            const std::vector<SearchStep>& steps);

}  // namespace homework
