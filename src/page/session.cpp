/*
 * Turns a recorded dialogue and search into the text of one JSON object, built by appending to
 * strings. sessionData goes through the steps once, writing three numbers for each while it
 * replays how far the search had got in each vertex's list, so that at a conflict it can name the
 * neighbours left unexamined. The replay holds only if the steps were recorded, in order, on this
 * same graph with its lists unchanged. Free text goes through jsonString, while the name tables
 * are written without escaping.
 */
#include "session.h"

#include <cstddef>
#include <cstdio>
#include <utility>

#include "dialogue.h"
#include "homework.h"
#include "report.h"

namespace page {
namespace {

// Each of values's number and its name, as the page's script reads them:
// {"0":"root",...}.
template <typename Value, std::size_t kCount>
std::string nameTable(const Value (&values)[kCount], const char* (*name)(Value)) {
  // An empty out marks the first entry, which opens the brace. Names go in as they are, so a name
  // holding a quote or backslash would break the JSON.
  std::string out;
  for (const Value value : values) {
    out += (out.empty() ? "{\"" : ",\"") + std::to_string(static_cast<int>(value)) + "\":\"" +
           name(value) + "\"";
  }
  return out + "}";
}

// Each kind of step's number and name.
std::string kindTable() {
  constexpr SearchStep::Kind kKinds[] = {SearchStep::Kind::kRoot, SearchStep::Kind::kEnter,
                                         SearchStep::Kind::kCheck, SearchStep::Kind::kConflict,
                                         SearchStep::Kind::kLeave};
  return nameTable(kKinds, homework::kindName);
}

// Each outcome of a pair's number and name.
std::string outcomeTable() {
  constexpr EntryPair::Outcome kOutcomes[] = {
      EntryPair::Outcome::kAdded, EntryPair::Outcome::kOutOfBounds, EntryPair::Outcome::kLoop,
      EntryPair::Outcome::kRepeat};
  return nameTable(kOutcomes, homework::outcomeName);
}

// The entry as the page's script reads it: the outcomes' names; the pairs,
// four numbers each (outcome, the ids, the prompts asked again); each
// rejected pair's message, in order; and the prompt's text when it asks again.
std::string entry(const std::vector<EntryPair>& pairs) {
  std::string out = "\"outcomes\":" + outcomeTable() + ",\"pairs\":[";
  std::string messages;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const EntryPair& pair = pairs[i];
    out += (i == 0 ? "" : ",") + std::to_string(static_cast<int>(pair.outcome)) + "," +
           std::to_string(pair.a) + "," + std::to_string(pair.b) + "," +
           std::to_string(pair.retries);
    // A message carries no index of its pair: the nth message belongs to the nth pair whose
    // outcome is not kAdded, so both must be written in the same order.
    if (pair.outcome != EntryPair::Outcome::kAdded) {
      messages += (messages.empty() ? "" : ",") + jsonString(pair.message);
    }
  }
  return out + "],\"messages\":[" + messages + "],\"retry\":" + jsonString(dialogue_text::kRetry);
}

}  // namespace

std::string sessionData(const Graph& g, const Bipartite& search,
                        const std::vector<SearchStep>& steps, const std::vector<EntryPair>& pairs) {
  std::string out = "{\"vertices\":" + std::to_string(g.vertexCount()) + "," + entry(pairs) +
                    ",\"kinds\":" + kindTable() + ",\"steps\":[";
  // Gathered apart, because the steps array is still open while the conflicts are met.
  std::string skipped;
  // How far the search has got in each vertex's list.
  std::vector<const Node*> next(static_cast<std::size_t>(g.vertexCount()));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const SearchStep& step = steps[i];
    out += (i == 0 ? "" : ",") + std::to_string(static_cast<int>(step.kind)) + "," +
           std::to_string(step.vertex) + "," + std::to_string(step.neighbour);
    const auto at = static_cast<std::size_t>(step.vertex);
    switch (step.kind) {
      case SearchStep::Kind::kRoot:
        next[at] = g.neighbours(step.vertex);
        break;
      case SearchStep::Kind::kEnter:
        // Moves past the neighbour before its own list is started, so that the search resumes at
        // the right place on its return. If 0's list is 1, 2, entering 1 leaves next[0] at 2 and
        // next[1] at the head of 1's list.
        next[at] = next[at]->next;
        next[static_cast<std::size_t>(step.neighbour)] = g.neighbours(step.neighbour);
        break;
      case SearchStep::Kind::kCheck:
        next[at] = next[at]->next;
        break;
      case SearchStep::Kind::kConflict:
        // next[at] is still the neighbour in conflict, so the skipped ids start one after it. For
        // step 7 and a list 3, 5, 6 with the conflict at 3, this adds [7,5,6]; a conflict at the
        // last entry adds just [7].
        skipped += (skipped.empty() ? "[" : ",[") + std::to_string(i);
        for (const Node* node = next[at]->next; node != nullptr; node = node->next) {
          skipped += "," + std::to_string(node->id);
        }
        skipped += "]";
        next[at] = nullptr;
        break;
      case SearchStep::Kind::kLeave:
        break;
    }
  }
  out += "],\"skipped\":[" + skipped + "],\"cycle\":[";
  const std::vector<int>& cycle = search.oddCycle();
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    out += (i == 0 ? "" : ",") + std::to_string(cycle[i]);
  }
  out += "],\"trace\":";
  out += jsonString(graph_text::kTrace);
  out += ",\"verdict\":";
  out += jsonString(search.isBipartite() ? dialogue_text::kYes : dialogue_text::kNo);
  out += ",\"certificate\":";
  out += jsonString(textReport(g, search));
  return out + "}";
}

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    // A plain char may be signed, and then the bytes of a UTF-8 character would be negative, fall
    // below 0x20 and be escaped one by one; as unsigned they pass unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace page
