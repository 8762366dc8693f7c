#include "page.h"

#include <cstddef>
#include <cstdio>
#include <utility>

#include "homework.h"
#include "page_assets.h"
#ifdef BIPARTITE_LIVE
#include "live_assets.h"
#endif
#include "session.h"

namespace page {
namespace {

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
                                         {"@SESSION@", sessionData(g, search, steps, pairs)},
                                         {"@SCRIPT@", script()}});
}

#ifdef BIPARTITE_LIVE
std::string live() {
  // The script compiles the program's WebAssembly, which it holds; the
  // replay's frame, whose page is the drawer's, keeps this policy with its
  // own, so this one lets its script run too.
  const std::string policy =
      policyOf(live_assets::kStyleHash, live_assets::kScriptHash,
               " '" + std::string(page_assets::kScriptHash) + "' 'wasm-unsafe-eval'");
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
