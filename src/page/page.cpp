#include "page.h"

#include <cstddef>
#include <cstdio>
#include <utility>

#include "dialogue.h"
#include "homework.h"
#include "page_assets.h"
#ifdef BIPARTITE_LIVE
#include "live_assets.h"
#endif
#include "report.h"

namespace page {
namespace {

// Each kind's number in the steps, and its name: {"0":"root",...}.
std::string kindTable() {
  constexpr SearchStep::Kind kKinds[] = {SearchStep::Kind::kRoot, SearchStep::Kind::kEnter,
                                         SearchStep::Kind::kCheck, SearchStep::Kind::kConflict,
                                         SearchStep::Kind::kLeave};
  std::string out;
  for (const SearchStep::Kind kind : kKinds) {
    out += (out.empty() ? "{\"" : ",\"") + std::to_string(static_cast<int>(kind)) + "\":\"" +
           homework::kindName(kind) + "\"";
  }
  return out + "}";
}

// What the page's script names each outcome of a pair: {"0":"added",...}.
std::string outcomeTable() {
  constexpr EntryPair::Outcome kOutcomes[] = {
      EntryPair::Outcome::kAdded, EntryPair::Outcome::kOutOfBounds, EntryPair::Outcome::kLoop,
      EntryPair::Outcome::kRepeat};
  std::string out;
  for (const EntryPair::Outcome outcome : kOutcomes) {
    out += (out.empty() ? "{\"" : ",\"") + std::to_string(static_cast<int>(outcome)) + "\":\"" +
           homework::outcomeName(outcome) + "\"";
  }
  return out + "}";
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
    if (pair.outcome != EntryPair::Outcome::kAdded) {
      messages += (messages.empty() ? "" : ",") + jsonString(pair.message);
    }
  }
  return out + "],\"messages\":[" + messages + "],\"retry\":" + jsonString(dialogue_text::kRetry);
}

// The session as the page's script reads it: the entry; the kinds' names; the steps,
// three numbers each (kind, vertex, neighbour); for each conflict, its step
// and the ids of the list it skips; the odd cycle; the texts that open a
// trace line and state the verdict. The trace lines themselves follow from
// the steps, which examine each list in order up to a conflict.
std::string session(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
                    const std::vector<EntryPair>& pairs) {
  std::string out = "{\"vertices\":" + std::to_string(g.vertexCount()) + "," + entry(pairs) +
                    ",\"kinds\":" + kindTable() + ",\"steps\":[";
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
        next[at] = next[at]->next;
        next[static_cast<std::size_t>(step.neighbour)] = g.neighbours(step.neighbour);
        break;
      case SearchStep::Kind::kCheck:
        next[at] = next[at]->next;
        break;
      case SearchStep::Kind::kConflict:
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

// A page's policy: nothing may be fetched, framed or sent; only the inline
// style and script these hashes name may apply or run (and the script as
// scriptAlso allows), and the labels' font, which the style holds as a
// data: URL.
std::string policyOf(std::string_view styleHash, std::string_view scriptHash,
                     std::string_view scriptAlso = "") {
  return "default-src 'none'; style-src '" + std::string(styleHash) + "'; script-src '" +
         std::string(scriptHash) + "'" + std::string(scriptAlso) +
         "; font-src data:; base-uri 'none'; form-action 'none'";
}

// template with each marker ("@NAME@") replaced by its value, in one pass,
// so that no marker is looked for in a value.
std::string filled(std::string_view text,
                   const std::vector<std::pair<std::string_view, std::string_view>>& values) {
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t marker = text.find('@', at);
    out += text.substr(at, marker - at);
    if (marker == std::string_view::npos) {
      return out;
    }
    at = marker + 1;
    out += '@';
    for (const auto& [name, value] : values) {
      if (text.substr(marker, name.size()) == name) {
        out.pop_back();
        out += value;
        at = marker + name.size();
        break;
      }
    }
  }
}

// The page's script, its parts joined.
std::string script() {
  std::string out;
  for (std::string_view part : page_assets::kScriptParts) {
    out += part;
  }
  return out;
}

}  // namespace

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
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

std::string htmlText(std::string_view s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string write(const Graph& g, const Bipartite& search, const std::vector<SearchStep>& steps,
                  const std::vector<EntryPair>& pairs, std::string_view picture,
                  const std::vector<std::string>& asked) {
  // The picture inline, without the XML prologue and doctype an SVG file has.
  const std::size_t svg = picture.find("<svg");
  picture.remove_prefix(svg == std::string_view::npos ? picture.size() : svg);

  const std::string policy = policyOf(page_assets::kStyleHash, page_assets::kScriptHash);
  const std::string title = htmlText("bipartite: the search, step by step");
  const std::string count = std::to_string(steps.size());
  // The slider's last position: the pairs 0 to K, when there are any, then
  // the steps 0 to the last.
  const std::string positions =
      std::to_string(steps.size() + (pairs.empty() ? 0 : pairs.size() + 1));
  std::string locked;
  for (const std::string& kind : asked) {
    locked += (locked.empty() ? "" : " ") + kind;
  }
  if (!locked.empty()) {
    locked = " data-locked data-asks=\"" + htmlText(locked) + "\" data-session=\"" +
             homework::sessionHash(g.vertexCount(), pairs) + "\"";
  }
  return filled(page_assets::kTemplate, {{"@POLICY@", htmlText(policy)},
                                         {"@TITLE@", title},
                                         {"@STYLE@", page_assets::kStyle},
                                         {"@STEPS@", count},
                                         {"@POSITIONS@", positions},
                                         {"@LOCKED@", locked},
                                         {"@PICTURE@", picture},
                                         {"@SESSION@", session(g, search, steps, pairs)},
                                         {"@SCRIPT@", script()}});
}

#ifdef BIPARTITE_LIVE
std::string live() {
  // The script compiles the program's WebAssembly, which it holds.
  const std::string policy =
      policyOf(live_assets::kStyleHash, live_assets::kScriptHash, " 'wasm-unsafe-eval'");
  std::string script;
  for (const std::string_view part : live_assets::kScriptParts) {
    script += part;
  }
  return filled(
      live_assets::kTemplate,
      {{"@POLICY@", htmlText(policy)}, {"@STYLE@", live_assets::kStyle}, {"@SCRIPT@", script}});
}
#endif

}  // namespace page
