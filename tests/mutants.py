#!/usr/bin/env python3
"""Plants each fault of the table below alone in a scratch copy of the
source, builds it and runs the test suite, which must fail on what it
asserts: a fault that survives is a gap in the tests. A run that fails
because the browser or its driver crashed is run again, up to twice, and
is no kill. On a machine of many cores, a few copies
plant faults side by side. Says which faults no longer apply because
the code has moved on. Exits 1 if any fault survives, no longer applies,
or is left without a verdict.

Usage: tests/mutants.py SOURCE_DIR [--changed] [WORD]

Each fault killed is kept in the record, tests/mutants.json: its verdict,
the tests that killed it, and hashes of what decides that verdict, the
file the fault is planted in and those tests' own source (a TEST's body, a
Python test's method, or a script's whole file). With --changed, only the
faults whose hashes no longer match are planted, the new ones, and a few
others drawn at random, which find out a record gone stale; each is tried
first on the tests that killed it last. Without it, every fault is planted
and the record is made anew. Every run writes what it planted into the
record.

With WORD, only the faults whose file or description holds it are planted.
JOBS in the environment bounds the jobs run at once, builds and tests of
every copy together (the machine's cores by default).
"""

import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from queue import Queue

# (file, the text to find, its replacement, the fault it plants). Each text
# must occur exactly once in its file.
#
# Left out, because no test can see them (equivalent mutants): flushing the
# output file's folder after the rename (output_file.cpp, syncFolder) and
# the file itself (fsync): only a power cut between them would show; and
# reserving the report's storage (report.cpp), which changes no byte; and
# routing the next best layouts when the first, routed, still runs an edge
# past a vertex (layout.cpp, kMostRoutings): on 2,200 random sessions of 8
# to 40 vertices, drawn as a page, a picture and bare, the first never did.
FAULTS = [
    # The search.
    ("src/core/bipartite.cpp", "record(SearchStep::Kind::kConflict, parent, w);\n      leave();",
     "record(SearchStep::Kind::kConflict, parent, w);\n      path.clear();",
     "a conflict ends the whole search, not just that vertex's list"),
    ("src/core/bipartite.cpp", "vertexColor[w] = !vertexColor[parent];", "vertexColor[w] = true;",
     "a new vertex is not coloured opposite to its parent"),
    ("src/core/bipartite.cpp", "} else if (vertexColor[w] == vertexColor[parent]) {",
     "} else if (vertexColor[w] != vertexColor[parent]) {",
     "the conflict is taken at differently coloured ends"),
    ("src/core/bipartite.cpp", "if (p_isBipartite) {\n        keepCycle(w);",
     "if (!p_isBipartite) {\n        keepCycle(w);",
     "the odd cycle is kept from the second conflict, not the first"),
    # The dialogue's reading and bounds.
    ("src/dialogue/dialogue.cpp", "if (N < 0 || N > kMaxVertexCount) {",
     "if (N < -1 || N > kMaxVertexCount) {", "a vertex count of -1 is accepted"),
    ("src/dialogue/dialogue.cpp", "if (N < 0 || N > kMaxVertexCount) {",
     "if (N < 0 || N > kMaxVertexCount + 1) {", "a vertex count one above the bound is accepted"),
    ("src/dialogue/dialogue.cpp", "if (x < 0 || y < 0) {", "if (x < 0 && y < 0) {",
     "one negative id no longer ends entry"),
    ("src/dialogue/dialogue.cpp", "std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\\n');",
     "std::cin.ignore(1, '\\n');", "a bad token discards one character, not its line"),
    ("src/dialogue/dialogue.cpp", "if (std::cin.eof()) {", "if (std::cin.bad()) {",
     "a bad token at the end of input retries for ever"),
    ("src/dialogue/dialogue.cpp", "  output::flush();\n  std::cin >> num;", "  std::cin >> num;",
     "the prompt is not flushed before the program waits"),
    # The graph's checks.
    ("src/core/graph.h", "return vid >= 0 && vid < vertexCount;", "return vid >= 0 && vid <= vertexCount;",
     "the range check lets the id one past the end through"),
    ("src/core/graph.cpp", "if (va == vb) {", "if (va == vb && va < 0) {", "loops are accepted"),
    ("src/core/graph.cpp", "if ((*link)->id == vb) {",
     "if ((*link)->id == vb && (*link)->next != nullptr) {",
     "a repeat of the last neighbour in a list is appended"),
    ("src/core/graph.cpp", "  ++p_edgeCount;", "", "the edge count stays 0"),
    # The output path.
    ("src/io/output.cpp", "send({storage_, kLineBound});", "send({storage_, kLineBound - 1});",
     "a piece of a long line loses its last byte"),
    ("src/io/output.h", "    send(line);", "    send(pending.view());",
     "after a short write the line is written again from its start"),
    ("src/core/graph.cpp", "    *link = nodes.make(vb);\n", "",
     "a list's later entries are in its text but not linked for the search"),
    ("src/io/descriptor.cpp", "bytes.remove_prefix(static_cast<std::size_t>(written));",
     "return true;", "a short write is taken as the whole"),
    # The I/O retries.
    ("src/io/descriptor.cpp", "if (errno == EINTR) {\n    return true;",
     "if (errno == EINTR) {\n    return false;", "EINTR is taken as a failure"),
    ("src/io/descriptor.cpp", "while (poll(&ready, 1, -1) < 0) {", "while (poll(&ready, 1, 0) < 0) {",
     "waiting for a descriptor spins instead of sleeping in poll"),
    ("src/io/input.cpp", "if (!readyToRetry(fd_, POLLIN)) {", "if (errno != EINTR) {",
     "a read that would block is taken as a failure"),
    # The drawer.
    ("src/proof/transcript_reader.cpp", "if (!source_.atEnd()) {\n    error_ = {source_.line(), "
     "\"expected the end of the transcript after the verdict\"};",
     "if (false) {\n    error_ = {source_.line(), "
     "\"expected the end of the transcript after the verdict\"};",
     "text after the verdict is accepted"),
    ("src/proof/transcript_reader.cpp", "if (between < to || !source_.take(std::to_string(a) + \", \")) {",
     "if (between < to) {", "an edge in one end's list only is accepted"),
    ("src/io/source.cpp", "    count += ends;", "    count += 2 * ends;", "line numbers are counted wrong"),
    ("src/proof/transcript_reader.cpp", "if (source_.takeLine(kReady)) {",
     "if (source_.take(kReady) && source_.takeLine(\"\")) {",
     "the readiness text stays taken when its line end is missing"),
    ("src/proof/transcript_reader.cpp", "if (node->id == b) {", "if (false) {",
     "a dump may give a vertex a neighbour it already has"),
    ("src/proof/transcript_reader.cpp", "b <= a ||", "b < a ||", "a dump may add a loop"),
    ("src/proof/transcript_reader.cpp", "if (last[from] != '\\n' || ", "if (",
     "a new neighbour may stand in the middle of a list"),
    ("src/proof/transcript_reader.cpp", "b >= graph_->vertexCount() ||\n      !source_.take(\", \")) {",
     "b >= graph_->vertexCount()) {", "a new neighbour needs no comma after it"),
    ("src/proof/transcript_reader.cpp", "if (after < last.size()) {", "if (false) {",
     "the lists after the new edge's may change"),
    ("src/proof/transcript_reader.cpp", "(text[digits] == '0' &&", "(false &&",
     "a number may have a leading zero"),
    ("src/proof/transcript_reader.cpp", "if (!parsed || va < 0 || vb < 0) {", "if (!parsed) {",
     "a message may name a negative id"),
    ("src/proof/transcript_reader.cpp", "while (source_.take(kRetry)) {\n    ++retries_;\n  }",
     "if (source_.take(kRetry)) {\n    ++retries_;\n  }", "one retry message at most follows a prompt"),
    ("src/proof/transcript_reader.cpp", "largest < -1 ||", "largest < -2 ||",
     "a NOTE line's largest id may be -2"),
    ("src/proof/transcript_reader.cpp", "(line.size() > kShown ? \"...\\\"\" : \"\\\"\")",
     "\"\\\"\"", "a long expected line is cut without its \"...\""),
    ("src/io/source.cpp", "if (s[done] == '\\n' && crlf) {", "if (false) {",
     "a carriage return before a line end is refused"),
    ("src/io/source.cpp", "if (after == std::string_view::npos || s[after] == '\\n') {",
     "if (after == std::string_view::npos) {",
     "stripped spaces are let pass only at the end of a comparison, not inside it"),
    ("src/io/source.cpp", "  cutShort_ = cutBefore || cutShort_;\n  begin_ = start;",
     "  cutShort_ = cutBefore || cutShort_;\n  static_cast<void>(start);",
     "a take that fails keeps what it matched"),
    ("src/proof/transcript_reader.cpp", "if (source_.atEnd() || source_.cutShort()) {",
     "if (source_.atEnd()) {", "a line cut in its middle does not say that the input ended"),
    ("src/proof/transcript_reader.cpp", "  while (source_.takeLine(\"\")) {", "  if (false) {",
     "empty lines after the verdict are refused"),
    ("src/proof/transcript_reader.cpp", "  if (answerEchoed()) {", "  if (false) {",
     "a copy of a terminal is refused without its cause"),
    ("src/draw/command_line.cpp", "    line.format = formatOfExtension(line.outputPath);",
     "    line.format = formatOfExtension(\"\");", "the output's extension does not name the format"),
    ("src/draw/command_line.cpp", "  if (!wrongEngine.empty()) {", "  if (false) {",
     "an unknown engine is not refused"),
    ("src/picture/marks.cpp", "  if (search_.colour(v) == search_.colour(w)) {\n    return EdgeKind::kConflict;",
     "  if (false) {\n    return EdgeKind::kConflict;",
     "an edge that joins one colour off the odd cycle is not marked"),
    ("src/picture/description.cpp", "    if (g.neighbours(v) == nullptr) {\n      isolated.push_back(v);",
     "    if (false) {\n      isolated.push_back(v);",
     "isolated vertices are mixed into the sides' rows"),
    ("src/picture/picture.cpp", "  return pinAndLayOut(context, root, points);\n",
     "  return true;\n",
     "a small graph laid out freely stays narrower than its caption"),
    ("src/draw/main.cpp", "if (format != \"dot\" && !tooLarge.empty()) {", "if (!tooLarge.empty()) {",
     "the graph's description keeps the pictures' bound"),
    ("src/draw/command_line.cpp", "      formatGiven = formatGiven || option->name == 'T';",
     "", "the extension wins over -T"),
    ("src/draw/main.cpp", "isBinaryFormat(line.format) && isatty(STDOUT_FILENO) == 1) {",
     "false) {", "a binary picture is written to a terminal"),
    ("src/draw/main.cpp", "if (line.transcript.empty() && isatty(STDIN_FILENO) == 1) {",
     "if (false) {", "the drawer waits for a transcript typed at a terminal"),
    ("src/draw/main.cpp", "(standardInput ? std::string() : line.transcript + \":\")",
     "std::string()", "a named transcript's message leaves its name out"),
    ("src/io/source.cpp", "} else if (!readyToRetry(fd_, POLLIN)) {", "} else if (errno != EINTR) {",
     "the drawer takes a read that would block as a failure"),
    ("src/draw/command_line.cpp", "optionsEnded = true;", "optionsEnded = false;",
     "an operand after \"--\" that starts with \"-\" is taken as an option"),
    ("src/io/output_file.cpp", "return 0666 & ~mask;", "return 0666;",
     "a new output file ignores the umask"),
    ("src/io/output_file.cpp", "if (name.empty()) {", "if (false) {",
     "an output name that ends in a slash is not refused as a folder"),
    ("src/io/output_file.cpp", "== 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {",
     "== 0 && false) {", "a FIFO or a device at the output's name is replaced by a file"),
    ("src/picture/picture.h", "(g.vertexCount() <= kMostVertices &&",
     "(g.vertexCount() < kMostVertices &&", "a picture of exactly the most vertices is refused"),
    ("src/picture/caption.cpp", "std::to_string(sideF) + \" + \" + std::to_string(sideT)",
     "std::to_string(sideT) + \" + \" + std::to_string(sideF)",
     "the caption counts the two sides the other way round"),
    ("src/picture/style.cpp", "kind == EdgeKind::kFirstConflict ? \"dashed\" : \"solid\"",
     "\"solid\"",
     "the first conflict is not dashed"),
    ("src/core/graph.cpp", "return entries / 2;",
     "return entries;",
     "the pictures' bound counts each edge twice"),
    ("src/page/assets/script/core.js", "colourOf[entered] = kind === \"enter\" && !colourOf[vertex];",
     "colourOf[entered] = kind === \"enter\" && colourOf[vertex];",
     "the page colours an entered vertex like its parent"),
    # A jump, which sets its target's state directly.
    ("src/page/assets/script/controls.js", "        trace.unstrike(vertex);\n", "        trace.strike(vertex, index);\n",
     "a jump back leaves a conflict's skipped ids struck through"),
    ("src/page/assets/script/controls.js", "    stack.slice(shared).forEach((vertex) => picture.push(vertex));\n", "",
     "a jump forward leaves the vertices it puts on the stack unmarked"),
    ("src/page/assets/script/core.js", "!(leftAt[vertex] < target)", "!(leftAt[vertex] <= target)",
     "a jump takes a vertex off the stack a step before it is left"),
    ("src/page/assets/script/core.js", "if (ascending[middle] < value) {", "if (ascending[middle] <= value) {",
     "a jump misses what the steps at its ends changed"),
    ("src/page/assets/script/core.js", "this.colour[vertex] = forward && colourOf[vertex];",
     "this.colour[vertex] = colourOf[vertex];",
     "a jump back leaves the colours of the vertices it unvisits"),
    ("src/page/assets/script/arrays.js", "Math.floor(Math.max(0, shared - 1) / STACK_ROW) + 1",
     "Math.floor(shared / STACK_ROW) + 1",
     "a push onto a new row of the stack leaves the row before it without its ending space"),
    ("src/page/assets/script/arrays.js", "          if (kind === \"enter\") {\n            changedEntries",
     "          if (true) {\n            changedEntries",
     "the page marks vertexColor[]'s entry of a new root, which keeps its colour"),
    ("src/page/assets/script/arrays.js", "      stackText.scrollTop = stackText.scrollHeight;\n",
     "",
     "the page leaves the top of a deep stack, the vertex being searched, out of view"),
    ("src/page/assets/script/scroll.js", "reducedMotion.matches || far ||",
     "reducedMotion.matches ||",
     "the page scrolls the trace smoothly for seconds after a long jump"),
    ("src/page/assets/script/controls.js", "if (Core.examinesNeighbour(kind) && replay.firstLook[search.step]) {\n      picture.unsee",
     "if (false) {\n      picture.unsee",
     "the page's step back leaves the edge it examined marked"),
    ("src/page/assets/script/controls.js", "history.replaceState(null, \"\", address)",
     "history.pushState(null, \"\", address)",
     "each step of the page fills the history"),
    ("src/page/assets/script/controls.js", "    clearTimeout(addressTimer);\n",
     "",
     "the page replaces its address for every quick step, past what a browser allows"),
    ("src/page/assets/script/picture.js", "  document.getElementById(\"drawing\").hidden = false;\n",
     "",
     "the page leaves its picture hidden"),
    ("src/page/assets/script/picture.js", "include(x + rx, y + ry);",
     "include(x, y);",
     "the page frames its picture on the circles' centres, cutting them"),
    ("src/page/assets/script/controls.js", "const wanted = Math.max(0, Math.min(lastPosition, target));",
     "const wanted = Math.min(lastPosition, target);",
     "the page's Back at pair 0 goes below it"),
    ("src/page/assets/script/controls.js", "    if (match === null) {\n      goTo(0);\n    } else",
     "    if (match === null) {\n      return;\n    } else",
     "the page stays where it is at an address of no position"),
    ("src/page/assets/script/controls.js", "    slider.value = String(at());\n",
     "",
     "the page's slider does not follow the keys and buttons"),
    ("src/page/assets/script/controls.js", "      goTo(Math.min(Number(match[2]), entrySpan - 1));",
     "      goTo(Number(match[2]));",
     "the page's address of a pair past the last shows a step"),
    ("src/page/assets/script/controls.js", "  const entrySpan = pairs > 0 ? pairs + 1 : 0;",
     "  const entrySpan = pairs + 1;",
     "a session of no pair opens at a pair 0 that is not there"),
    ("src/page/assets/script/controls.js", "      tabs.select(inEntry ? \"adjacency-tab\" : \"code-tab\");\n",
     "",
     "the page's entry does not show the lists, nor the search the code"),
    ("src/page/assets/script/entry.js", "      picture.edge(a, b).toggleAttribute(\"data-entered\", index < count);",
     "      picture.edge(a, b).toggleAttribute(\"data-entered\", index <= count);",
     "the page draws a pair's edge before the pair"),
    ("src/page/assets/script/entry.js", "    for (const vertex of changed) {\n      items[vertex].textContent = entry.line(vertex, count);\n    }\n",
     "",
     "the page's lists do not grow during entry"),
    ("src/page/assets/script/entry.js", "        message.textContent = text.replace(/\\n$/, \"\");",
     "        message.textContent = text.split(\"\\n\")[0];",
     "the page shows one line of a repeated pair's two"),
    ("src/page/assets/script/entry.js", "        mark(items[b], \"data-changed\");\n",
     "",
     "the page marks one of the two lists a pair changed"),
    ("src/page/assets/script/entry.js", "        markId(last.vertex, replay.examined[last.step - 1]);",
     "        markId(last.vertex, 0);",
     "the page's lists mark a list's first id, not the one examined"),
    ("src/page/assets/script/core.js", "      line: (vertex, count) =>\n        `${vertex}: ${lists[vertex].slice(0, lowerBound(addedAt[vertex], count))",
     "      line: (vertex, count) =>\n        `${vertex}: ${lists[vertex].slice(0, lowerBound(addedAt[vertex], count + 1))",
     "the page's lists show a pair's neighbour before the pair"),
    ("src/page/assets/script/narration.js", "[...new Set([a, b])].filter((id) => id >= vertices)",
     "[...new Set([a, b])].filter((id) => id > vertices)",
     "the page calls no id out of bounds when one is the vertex count"),
    ("src/page/assets/script/trace.js", "      traceItems[traceOf[vertex]].hidden = true;\n",
     "",
     "the page leaves a trace line shown after Back undoes its vertex's entry"),
    ("src/page/assets/script/scroll.js", "reducedMotion.matches || far ||",
     "far ||",
     "the page scrolls the trace smoothly for a reader who prefers reduced motion"),
    ("src/page/assets/script/picture.js", "cycle.forEach((v, i) => {",
     "cycle.slice(0, -1).forEach((v, i) => {",
     "the page leaves the odd cycle's closing edge unmarked"),
    ("src/page/assets/script/arrays.js", "Math.floor(30 / (String(vertices - 1).length + 1))",
     "Math.floor(30 / String(vertices - 1).length)",
     "the page sizes the stack's rows without their separating spaces"),
    ("src/page/assets/script/controls.js", "    } else if (event.key in keys) {\n      event.preventDefault();",
     "    } else if (event.key in keys) {",
     "the page's keys also do the browser's default"),
    ("src/page/assets/script/picture.js", "if (frame.left > frame.right) {",
     "if (false) {",
     "the page frames a picture of no vertices on infinities"),
    ("src/page/assets/script/controls.js", "    if (at() === lastPosition) {\n      goTo(0);\n    }\n",
     "",
     "the page's Play at the last step does not start again"),
    ("src/page/assets/page.html", '<p id="narration" aria-live="polite">', '<p id="narration">',
     "the page's sentence is not read out by a screen reader"),
    ("src/page/session.cpp", "} else if (byte < 0x20 ||", "} else if (c < 0x20 ||",
     "the page escapes every byte of UTF-8 as a control character"),
    ("src/page/page.cpp", "\"default-src 'none'; style-src '\"", "\"default-src 'self'; style-src '\"",
     "the page's policy lets it fetch from its own origin"),
    ("src/page/session.cpp", "out += jsonString(textReport(g, search));", "out += jsonString(\"\");",
     "the page shows no certificate at its last step"),
    ("src/picture/layout.cpp", "const bool free = request.page || held == Arrangement::kFree;",
     "const bool free = held == Arrangement::kFree;",
     "the page is laid out in the picture's rows, which show the two sides"),
    ("src/page/assets/script/picture.js", "      nodes[vertex].removeAttribute(\"data-on-stack\");\n",
     "",
     "the page leaves a vertex marked on the stack once it is left"),
    ("src/page/assets/script/picture.js", "(kind === \"leave\" && neighbour >= 0)",
     "false",
     "the page marks no edge when the search goes back up a tree edge"),
    ("src/page/assets/script/trace.js", "      delete struckFrom[traceOf[vertex]];\n",
     "",
     "the page leaves a conflict's skipped ids struck through after Back"),
    ("src/page/assets/script/core.js", "return this.step === this.replay.firstConflict;",
     "return this.last() !== undefined && this.last().kind === \"conflict\";",
     "the page marks the flag as changed at a second conflict, where it stays false"),
    ("src/page/assets/script/core.js", "toParent: this.stack[this.stack.length - 2] === w,",
     "toParent: false,",
     "the page's check of a vertex's parent does not say so"),
    ("src/page/assets/script/trace.js", "marked.at = replay.examined[last.step - 1];",
     "marked.at = 0;",
     "the page marks the first id of a line, not the one examined"),
    ("src/page/assets/script/predict.js", "right: value === right,",
     "right: true,",
     "predict mode counts a wrong answer as right"),
    ("src/page/assets/script/controls.js", "    if (!predict.asksFirst()) {\n      goTo(at() + 1);\n    }",
     "    goTo(at() + 1);",
     "predict mode shows the step without asking"),
    ("src/page/assets/script/narration.js", "const ids = [v, v - 1, facts.nextUnvisited,",
     "const ids = [v - 1, facts.nextUnvisited,",
     "predict mode may leave the right root out of the answers it offers"),
    ("src/page/assets/script/arrays.js", "        Scroll.keepInView(rowsOf[0].parentElement, rowsOf[Math.floor(vertex / ROW)]);\n",
     "",
     "the page leaves the array entry a step changed out of view"),
    ("src/proof/transcript_reader.cpp", "  source_.take(\"\\xef\\xbb\\xbf\");\n", "",
     "a UTF-8 byte-order mark is refused"),
    ("src/proof/transcript_reader.cpp", "(ahead.size() >= 2 && (ahead[0] == '\\0' || ahead[1] == '\\0'))",
     "false", "UTF-16 without a byte-order mark gets no hint"),
    ("src/proof/transcript_reader.cpp", "ahead.substr(carriage, 2) != \"\\r\\n\"", "false",
     "old Mac line ends get no hint"),
    ("src/proof/transcript_reader.cpp", "return line.size() > sign &&", "return false &&",
     "the pairs typed into bipartite get no hint"),
    ("src/picture/description.cpp", "    set(described.graph, attribute, value);",
     "    set(described.graph, attribute, attribute);",
     "-G's values are not set"),
    ("src/draw/main.cpp", "if (!picture::isGraphAttribute(name)) {", "if (false) {",
     "an attribute Graphviz does not know passes in silence"),
    ("src/picture/style.cpp", "  set(described.nodeDefaults, \"style\", \"solid\");\n",
     "",
     "--bare keeps the vertices' fills"),
    ("src/picture/description.cpp", "if (drawing.marks == Drawing::Marks::kAll) {",
     "if (true) {",
     "--no-caption keeps the caption"),
    ("src/draw/command_line.cpp", "if (line.format == \"jpeg\") {", "if (false) {",
     "-T jpeg is not JPEG"),
    ("src/draw/command_line.cpp", " || format == \"jpg\";", ";",
     "a JPEG is written to a terminal"),
    ("src/picture/layout.cpp", "return treeEdges > 0 && treeEdges == g.undirectedEdgeCount();",
     "return treeEdges > 0 && treeEdges == g.undirectedEdgeCount() + 1;",
     "a forest is drawn in the rows of its sides, not as its trees"),
    ("src/picture/description.cpp", "rows == nullptr ? parents[at(v)] != w :",
     "rows == nullptr ? true :",
     "a tree edge runs from its smaller id, not from parent to child"),
    ("src/picture/layout.cpp", "[](const auto& a, const auto& b) { return a.first < b.first; });",
     "[](const auto&, const auto&) { return false; });",
     "rows are kept however many more edges they cross than neato's layout"),
    ("src/page/assets/page.css", "--unseen: #8f8f8f;", "--unseen: #dcdcdc;",
     "the page draws edges not yet examined too faint for a projector"),
    ("src/page/assets/page.css", "g.node[data-colour=\"T\"] ellipse { stroke: var(--ring-t); }\n", "",
     "the page's T vertices have no ring, too light against the page"),
    ("src/page/assets/page.css", "stroke: var(--checked); stroke-dasharray: 6 4;", "stroke: var(--checked);",
     "the page tells checked edges from others by a shade of grey alone"),
    ("src/page/assets/page.css", "@media (prefers-color-scheme: dark) {", "@media (prefers-color-scheme: none) {",
     "the page stays white in a dark scheme"),
    ("src/page/assets/page.css", "#picture, #legend, #patterns { forced-color-adjust: none;", "#legend, #patterns {",
     "the page's vertices are drawn alike in forced colours"),
    ("src/page/assets/page.css", "  #trace li[aria-current=\"step\"], .changed,", "  .changed,",
     "the page's current trace line loses its mark in forced colours"),
    ("src/page/assets/page.css", "  #controls, #exercise, [role=\"tablist\"], #question,",
     "  [role=\"tablist\"], #question,",
     "the page prints its controls"),
    ("src/page/assets/page.css", "  #trace li:not([aria-current]) { display: none; }\n",
     "",
     "the page prints every trace line, past one page"),
    ("src/page/assets/script/zoom.js", "      if (view.scale <= 1 || top === undefined) {\n        return;",
     "      if (true) {\n        return;",
     "the page leaves the vertex being searched out of view when a step moves it, zoomed"),
    ("src/page/assets/script/zoom.js", "whole: () => zoomAt(1 / view.scale, zoomCentre()),",
     "whole: () => zoomAt(1, zoomCentre()),",
     "the page's 0 does not give the picture back whole"),
    ("src/page/assets/script/zoom.js", "zoomIn: () => zoomAt(ZOOM, zoomCentre()),",
     "zoomIn: () => zoomAt(ZOOM, [0, 0]),",
     "the page zooms about the picture's corner, not the vertex being searched"),
    ("src/proof/report.cpp", "text.append(side ? \"T:\" : \"F:\");",
     "text.append(side ? \"F:\" : \"T:\");", "the two sides are labelled the other way round"),
    ("src/io/output_file.cpp", "    unlink(temporary.data());\n", "",
     "a failed output file leaves its temporary file behind"),
    ("src/io/output_file.cpp", "return existing.st_mode & 07777;", "return 0600;",
     "an output file loses the permissions of the one it replaces"),
    ("src/page/assets/script/predict.js", "!on || given.has(at()) || !asks[at()]",
     "!on || !asks[at()]",
     "predict mode asks again a step already answered"),
    ("src/page/assets/script/predict.js", "!on || given.has(at()) || !asks[at()]",
     "!on || given.has(at())",
     "predict mode asks a question with one answer to offer"),
    ("src/page/assets/script/predict.js", "      return position < entry.total ? Narration.pairQuestion(entry, position, replay.vertices) : null;",
     "      return null;",
     "predict mode asks nothing of the pairs"),
    ("src/page/assets/script/predict.js", "        if (asks[position] && !given.has(position)) {",
     "        if (false) {",
     "homework's jumps pass the questions not yet answered"),
    ("src/page/assets/script/predict.js", "      localStorage.setItem(storageKey, JSON.stringify({ student, attempt, given: [...given], verdict }));\n",
     "",
     "homework's answers are lost on a reload"),
    ("src/page/assets/script/predict.js", "  const storageKey = `bipartite-draw answers ${body.dataset.session}`;",
     "  const storageKey = \"bipartite-draw answers\";",
     "two homework pages share their answers"),
    ("src/page/assets/script/predict.js", "      const index = LETTERS.indexOf(key);",
     "      const index = \"123456789\".indexOf(key);",
     "predict mode answers by the number keys, which clash with ids"),
    ("src/page/assets/script/narration.js", "offered[(i + ordinal) % offered.length]",
     "offered[i]",
     "predict mode puts the right answer of a kind in one place"),
    ("src/page/assets/script/exercise.js", "guesses[a] === guesses[b]",
     "guesses[a] !== guesses[b]",
     "the exercise marks the edges between the colours as joining one"),
    ("src/page/assets/script/exercise.js", "      for (const name of [\"data-guess\", \"data-chosen\", \"tabindex\", \"role\", \"aria-label\"]) {",
     "      for (const name of [\"data-chosen\", \"tabindex\", \"role\", \"aria-label\"]) {",
     "leaving the exercise leaves the learner's colours on the picture"),
    ("src/page/assets/script/exercise.js",
     "    whyButton.hidden = !(left.length === 0 && same.length > 0 && replay.cycle.length > 0);",
     "    whyButton.hidden = true;",
     "the exercise never says why a graph that is not bipartite cannot be two-coloured"),
    ("src/draw/command_line.cpp", "  if (!line.predicted.empty() && line.format != \"html\") {",
     "  if (false) {",
     "--predict with a picture, which has no predict mode, is not refused"),
    ("src/page/page.cpp", "    locked = \" data-locked data-asks=\\\"\" + htmlText(locked) + \"\\\" data-session=\\\"\" +",
     "    locked = \" data-asks=\\\"\" + htmlText(locked) + \"\\\" data-session=\\\"\" +",
     "--predict writes a page whose predict mode is not locked"),
    ("src/page/assets/script/narration.js", "const offered = [...new Set(ids)].slice(0, 3).sort((a, b) => a - b);",
     "const offered = [...new Set(ids)].slice(0, 3);",
     "predict mode's root answers unsorted, the right one first"),
    ("src/page/assets/script/narration.js", "why: w >= 0",
     "why: w > 0",
     "predict mode's leave explanation calls a child of vertex 0 a root"),
    ("src/page/assets/script/narration.js", "${facts.cutShort ? \"cut short\" : \"done\"}: where does",
     "${\"done\"}: where does",
     "predict mode calls a list cut short by a conflict done"),
    ("src/page/assets/script/narration.js", "it gets colour ${neighbourColour}, the opposite of ${v}'s ${vertexColour}, down",
     "it gets colour ${vertexColour}, the opposite of ${v}'s ${vertexColour}, down",
     "predict mode's enter explanation gives the vertex its colour from before the step"),
    ("src/page/assets/script/predict.js", "button.textContent = `${LETTERS[i].toUpperCase()}. ${label}`;",
     "button.textContent = `${LETTERS[i + 1].toUpperCase()}. ${label}`;",
     "predict mode letters its answers one on from their keys"),
    ("src/page/assets/script/predict.js", "    feedback.textContent = \"\";\n    questionBox.hidden = false;",
     "    questionBox.hidden = false;",
     "predict mode leaves the last feedback under the next question"),
    ("src/page/assets/script/predict.js", "      document.getElementById(\"forward\").focus();\n",
     "",
     "predict mode drops the focus to the page after an answer is clicked"),
    ("src/page/assets/script/narration.js", "[w, -1, facts.grandparent, facts.lastExamined]",
     "[w, -1, w, facts.lastExamined]",
     "predict mode's leave question offers the parent twice in place of the grandparent"),
    ("src/page/assets/script/controls.js", "    \"-\": zoom.zoomOut,",
     "    \"-\": zoom.zoomIn,",
     "the page's - zooms in"),
    ("src/page/assets/script/zoom.js", "Math.max(1, view.scale * factor)",
     "Math.max(0.5, view.scale * factor)",
     "the page zooms out past the whole picture"),
    ("src/page/assets/script/zoom.js", "event.deltaY < 0 ? 1.25 : 0.8",
     "event.deltaY < 0 ? 0.8 : 1.25",
     "the page's Ctrl and wheel zoom the wrong way"),
    ("src/page/assets/script/scroll.js", "if (top < box.scrollTop || bottom > box.scrollTop + view) {",
     "if (bottom > box.scrollTop + view) {",
     "the page's boxes scroll only down, losing the current line as the search backs up"),
    ("src/page/assets/script/controls.js", "if (own || event.altKey || event.ctrlKey || event.metaKey) {",
     "if (own || event.altKey || event.metaKey) {",
     "the page takes the browser's Ctrl keys"),
    ("src/page/assets/script/controls.js", "(event.key === \" \" && target instanceof HTMLButtonElement) ||",
     "false ||",
     "the page's space bar plays when it should press the focused button"),
    ("src/page/assets/page.css", "g.node[data-colour=\"T\"] text { fill: var(--on-t); }",
     "g.node[data-colour=\"T\"] text { fill: var(--on-f); }",
     "the page's T labels white on orange"),
    ("src/page/assets/page.css", ".changed, #flag[data-changed], #trace mark,\n  #adjacency",
     ".changed,\n  #adjacency",
     "the page's marked id and changed flag lose their outline in forced colours"),
    ("src/page/assets/page.css", "  #stack, #visited, #colours { max-height: none; overflow: visible; }",
     "  #visited, #colours { max-height: none; overflow: visible; }",
     "the page prints the stack cut to its box"),
    ("src/picture/geometry.cpp", "edge.points[i + 1]) < nearest) {", "edge.points[i + 1]) < radius) {",
     "an edge within a ring's clearance counts as clear of it"),
    ("src/picture/geometry.cpp", "c.y < bottom - nearest ||", "c.y < bottom ||",
     "a vertex beside an edge's box is taken to be clear of the edge"),
    ("src/picture/layout.cpp", "g.vertexCount() <= kMostForEveryEngine", "g.vertexCount() < kMostForEveryEngine",
     "a graph of exactly 60 vertices is not laid out by circo and sfdp"),
    ("src/picture/layout.cpp", "    tried.push_back({\"circo\", Arrangement::kFree});\n", "",
     "the drawer never tries circo, which draws a cycle uncrossed"),
    ("src/picture/layout.cpp", "page ? std::max(0.0, kLabelHeightAimed - labelHeight) : 0};",
     "page ? std::max(0.0, kLabelHeightAimed - labelHeight) * 0 : 0};", "the page's layout is chosen with no regard to how small it draws the labels"),
    ("src/picture/layout.cpp", "if (request.page && routesEdges(g)) {", "if (false) {",
     "the page never tries its layouts close, with their edges straight"),
    ("src/picture/style.cpp", "if (routesEdges(g) && !layout.close) {", "if (routesEdges(g)) {",
     "the page's close layouts keep the room for routes between their vertices"),
    ("src/picture/geometry.cpp", "height / (top->y - bottom->y + rim));", "height / (top->y - bottom->y));",
     "a layout's fit to its box leaves out its vertices' rims"),
    ("src/page/assets/script/tabs.js", "  new ResizeObserver(keepCurrentInView).observe(document.getElementById(\"views\"));\n", "",
     "a question opening above the code leaves the code's current line out of its box"),
    ("src/picture/picture.cpp", "  const agerrlevel_t warnings = agseterr(AGERR);\n", "  const agerrlevel_t warnings = AGWARN;\n",
     "Graphviz warns that it draws straight the edges it cannot route"),
    ("src/picture/picture.cpp", "  setAttribute(root, \"layout\", \"neato\");\n", "",
     "a layout pinned to be laid out again is laid out again by its own engine"),
    ("src/picture/style.cpp", "set(root, \"esep\", \"+\" + std::to_string(kEdgeMargin));",
     "set(root, \"esep\", \"+3\");",
     "routed edges keep too small a margin round the vertices"),
    ("src/picture/description.cpp", "    set(described.graph, \"start\", std::to_string(layout.start));\n", "",
     "neato's other starts are laid out from its own"),
    ("src/page/assets/script/code.js", "const line = last === undefined ? null : lineOf[last.kind];",
     "const line = last === undefined ? lineOf.root : lineOf[last.kind];",
     "the code panel marks the root loop's line before the search"),
    ("src/page/assets/page.html", "<li data-kind=\"conflict\">", "<li data-kind=\"check\">",
     "the code panel marks the assignment of p_isBipartite at a check"),
    ("src/page/assets/script/picture.js", "      nodes[vertex].removeAttribute(\"data-after-conflict\");\n", "",
     "Back leaves a vertex marked as coloured after the first conflict"),
    ("src/page/assets/script/controls.js", "replay.enterSteps[replay.traceOf[vertex]] >= replay.firstConflict",
     "replay.enterSteps[replay.traceOf[vertex]] >= 1",
     "the page marks every vertex but the first as coloured after the first conflict"),
    ("src/page/assets/page.css", "margin: auto; width: 100%; height: 100%; }",
     "margin: auto; width: 100%; height: 100%; max-width: 20rem; max-height: 20rem; }",
     "a small graph is drawn small on a projector"),
    ("src/page/assets/page.css", "#trace .opening { display: inline-block; white-space: nowrap; text-indent: 0; }\n", "",
     "a long trace line wraps between its vertex and its first id"),
    ("src/page/assets/script/trace.js", "    opening.append(`${enteredBy(line)}: `);\n    const parts = [traceWords, opening];",
     "    opening.append(traceWords, `${enteredBy(line)}: `);\n    const parts = [opening];",
     "a trace line's fixed words never wrap, and a narrow box cuts its ids"),
    ("src/page/assets/script/predict.js", "    kinds.includes(position < span ? \"entry\" : \"search\") && ", "    ",
     "homework asks every kind of question, whatever --predict named"),
    ("src/draw/command_line.cpp", "    if (std::find(kQuestionKinds.begin(), kQuestionKinds.end(), kind) == kQuestionKinds.end()) {",
     "    if (kind.empty()) {",
     "--predict takes a kind of question it does not know"),
    ("src/page/assets/script/predict.js", "      if (locked && student === null) {\n        studentField.focus();\n      } else if (question === null) {",
     "      if (question === null) {",
     "homework asks before the student has given a name"),
    ("src/page/assets/script/predict.js", "    question.offered = inStudentsOrder(question.offered, at());\n", "",
     "every student gets the answers in one order, so one student's letters serve the class"),
    ("src/page/assets/script/predict.js", "    const name = studentField.value.trim();\n    if (name === \"\") {",
     "    const name = studentField.value;\n    if (false) {",
     "homework takes a name of spaces alone"),
    ("src/page/assets/page.css", "  #summary-wrong { max-height: 4.5em; overflow-y: auto; contain: content; }\n", "",
     "homework's summary pushes the verdict off the screen"),
    ("src/page/assets/page.css", "@media screen {\n  #summary-wrong", "@media all {\n  #summary-wrong",
     "homework's summary prints cut to its box"),
    ("src/page/assets/script/controls.js", "predict.forget(() => goTo(0))", "predict.forget(() => goTo(entrySpan))",
     "Start again skips the entry's questions"),
    ("src/page/assets/script/narration.js", "`The pair ${Math.min(a, b)} ${Math.max(a, b)} is read",
     "`The pair ${a} ${b} is read",
     "an entry question keeps the pair's own order, which tells a repeat from the pair it repeats"),
    ("src/page/assets/script/exercise.js",
     "whyButton.hidden = !(left.length === 0 && same.length > 0 && replay.cycle.length > 0);",
     "whyButton.hidden = !(same.length > 0 && replay.cycle.length > 0);",
     "Why is offered before the colouring is whole, and gives the verdict away"),
    ("src/page/assets/script/exercise.js", "guesses[a] !== undefined && guesses[a] === guesses[b]",
     "left.length === 0 && guesses[a] === guesses[b]",
     "Check marks no edge of one colour until every vertex is coloured"),
    ("src/page/assets/script/controls.js", "      goTo(exerciseFrom);\n", "      goTo(entrySpan);\n",
     "leaving the exercise stays at step 0"),
    ("src/page/assets/page.css", "#stack div:first-child { position: sticky; top: 0; z-index: 1; background: var(--page); }\n", "",
     "a deep stack scrolls its root out of view"),
    ("src/page/assets/page.css", "  font-size: clamp(1rem, min(1.45vw, 2.6vh) - 0.25rem, 1.5rem);\n", "",
     "the page's text stays small on a projector"),
    ("src/page/assets/page.css", "  flex: 1 0 auto; height: 0; min-height: 30rem;", "  flex: 1 0 auto; height: 0; min-height: 34rem;",
     "the page scrolls at 200% zoom of a 1080p screen"),
    ("src/page/assets/script/controls.js", "(target.getAttribute(\"role\") === \"tab\" && [\"ArrowLeft\", \"ArrowRight\", \"Home\", \"End\"].includes(event.key));",
     "false;",
     "the arrows on a tab step the search as well as moving between tabs"),
    ("src/page/assets/script/tabs.js", "      Scroll.keepInView(panel, current);\n", "",
     "a tab shown leaves its current line out of view"),
    ("src/page/assets/page.css", "@media (max-width: 50rem) {",
     "@media (max-width: 30rem) {",
     "the page keeps two columns on a small screen"),
    ("src/page/assets/page.css", "g.node[data-current] ellipse { stroke: var(--ring); stroke-dasharray: none; }",
     "g.node[data-current] ellipse { stroke: var(--ring); }",
     "the page dashes the vertex being searched like the stack's"),
    ("src/page/assets/page.css", "#drawing g.edge[data-current] path {",
     "g.edge[data-current] path {",
     "the page draws the examined edge red when it is on the odd cycle"),
    ("src/picture/marks.cpp", "  if (parents_[at(w)] == v || parents_[at(v)] == w) {",
     "  if (parents_[at(w)] == v) {",
     "a tree edge from a parent of larger id is drawn as another edge"),
    ("src/picture/style.cpp", "  set(described.nodeDefaults, \"color\", \"black\");\n",
     "",
     "--bare draws its circles white on white"),
    ("src/picture/description.cpp", "  if (drawing.marks == Drawing::Marks::kAll) {\n    set(described.graph, \"label\", caption(g, search, marks));\n  }\n  for (const auto& [attribute, value] : drawing.attributes) {\n    set(described.graph, attribute, value);\n  }",
     "  for (const auto& [attribute, value] : drawing.attributes) {\n    set(described.graph, attribute, value);\n  }\n  if (drawing.marks == Drawing::Marks::kAll) {\n    set(described.graph, \"label\", caption(g, search, marks));\n  }",
     "-G label is overwritten by the caption"),
    ("src/picture/attributes.cpp", "                                                    \"dpi\",\n",
     "",
     "-Gdpi is warned of as an attribute Graphviz lacks"),
    ("src/picture/layout.cpp", "!search.isBipartite() || request.bare ?",
     "!search.isBipartite() ?",
     "--bare is laid out in rows by dot, whose ranks show the sides"),
    ("src/picture/geometry.cpp", "if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) {",
     "if (side(a, b, c) * side(a, b, d) < 0) {",
     "a crossing is counted where one edge only straddles the other's line"),
    ("src/picture/layout.cpp", "g.vertexCount() > kMostCompared ||",
     "g.vertexCount() >= kMostCompared ||",
     "a bipartite graph of exactly 300 vertices keeps its rows unchecked"),
    ("src/picture/layout.cpp", "return treeEdges > 0 && treeEdges == g.undirectedEdgeCount();",
     "return treeEdges == g.undirectedEdgeCount();",
     "a graph without edges is taken for a forest"),
    ("src/draw/command_line.cpp", "if (equals == std::string::npos || equals == 0) {",
     "if (equals == std::string::npos) {",
     "-G with an empty name is accepted"),
    ("src/proof/transcript_reader.cpp", "ahead.substr(0, 2) == \"\\xfe\\xff\" ||",
     "",
     "UTF-16 big-endian with its byte-order mark gets no hint"),
    ("src/proof/transcript_reader.cpp", "(ahead[0] == '\\0' || ahead[1] == '\\0')",
     "(ahead[0] == '\\0')",
     "UTF-16 little-endian without a byte-order mark gets no hint"),
    ("src/proof/transcript_reader.cpp", "text.find_first_not_of(\" \\t\\r\\n\");",
     "text.find_first_not_of(\" \\t\\r\");",
     "the pairs typed in after an empty first line get no hint"),
    ("src/proof/transcript_reader.cpp", "source_.standardInput() ? std::string(\"FILE\") : source_.name();",
     "std::string(\"FILE\");",
     "the typed pairs' hint names FILE, not the file given"),
    # Homework's verdict, its sheet and its grading.
    ("src/homework/homework.cpp", "    const int next = ids[(i + 1) % ids.size()];",
     "    const int next = i + 1 < ids.size() ? ids[i + 1] : ids[i];",
     "the grader takes a path for a cycle, its closing edge unchecked"),
    ("src/homework/homework.cpp", "  return ids.size() % 2 == 0 ? \"an even cycle, of \"",
     "  return ids.size() % 2 == 1 ? \"an even cycle, of \"",
     "the grader takes an odd cycle for an even one"),
    ("src/homework/homework.cpp", "      if (v < w && side[static_cast<std::size_t>(v)] == side[static_cast<std::size_t>(w)]) {",
     "      if (v < w && side[static_cast<std::size_t>(v)] == 0 && side[static_cast<std::size_t>(w)] == 0) {",
     "the grader lets an edge inside side T through"),
    ("src/homework/homework.cpp", "        if (step.neighbour >= 0 || g.neighbours(step.vertex) != nullptr) {",
     "        if (step.neighbour >= 0) {",
     "the grader expects no answer where a root with neighbours goes back to the root loop"),
    ("src/homework/homework.cpp", "    right += answer == question.right ? 1 : 0;",
     "    right += 1;",
     "the grader counts every answer right"),
    ("src/homework/homework.cpp", "    if (number == 3 && rest != hash) {",
     "    if (false) {",
     "the grader takes another session's sheet"),
    ("src/homework/homework.cpp", "  const bool whole = next == 0 || next == stepsFrom || next == questions.size();",
     "  const bool whole = true;",
     "the grader takes a sheet that leaves questions out"),
    ("src/homework/homework.cpp", "pair.a, pair.b, pair.retries}) {", "pair.a, pair.b}) {",
     "two sessions that differ by a retried token share their hash"),
    ("src/page/assets/script/narration.js", "      return cycle.length % 2 === 0 ? `an even cycle, of ${cycle.length} vertices` : \"\";",
     "      return \"\";",
     "the page takes an even cycle for proof of the verdict"),
    ("src/page/assets/script/narration.js", "        if (!lists[v].includes(next)) {",
     "        if (!lists[v].includes(next) && i + 1 < cycle.length) {",
     "the page takes a path for a cycle, its closing edge unchecked"),
    ("src/page/assets/script/predict.js", "      ...asked.map((position) => `${Core.nameOf(position + 1, span)}: ${given.get(position).value}`),",
     "      ...asked.map((position) => `${Core.nameOf(position, span)}: ${given.get(position).value}`),",
     "the sheet names each answer by the position it is asked at, not the one it asks about"),
    ("src/page/assets/script/predict.js", "      attempt += 1;\n", "",
     "Start again leaves the attempt as it was"),
    ("src/page/assets/script/predict.js", "    student !== null && asked.every((position) => given.has(position)) && (!asksVerdict || verdict !== null);",
     "    student !== null && asked.every((position) => given.has(position));",
     "Hand in is enabled before the verdict is given"),
    ("src/page/assets/script/predict.js", "    body.toggleAttribute(\"data-verdict-due\", verdictDue);",
     "    body.toggleAttribute(\"data-verdict-due\", false);",
     "the search's verdict shows while the student's is asked"),
    ("src/page/assets/script/exercise.js", "    if (cycle.at(-1) === v) {",
     "    if (false) {",
     "the last vertex chosen for the cycle, chosen again, is not taken back"),
    ("src/page/assets/script/controls.js", "  let pair = entrySpan > 0 ? 0 : null;",
     "  let pair = null;",
     "a homework page opened at a step's address passes the entry's questions"),
    # The page a session is typed into.
    ("src/draw/command_line.cpp", "      line.live = true;", "      line.live = false;",
     "--live is taken for a picture of a transcript"),
    ("src/page/assets/script/console.js", "  endButton.addEventListener(\"click\", () => session.send(new Uint8Array(0), true));",
     "  endButton.addEventListener(\"click\", () => session.send(encoder.encode(\"\\n\"), false));",
     "the live page's End of input sends an empty line, not the end of input"),
    ("src/page/assets/script/console.js", "        if (fd === 1) {", "        if (fd === 2) {",
     "the live page shows the program's standard output as its errors"),
    ("src/page/assets/script/console.js",
     "        shown.dataset.typed = block === null && \"typed\" in shown.dataset ? `${shown.dataset.typed}\\n${echo}` : echo;",
     "        shown.dataset.typed = echo;",
     "the live page echoes only the last line read after a prompt, not each"),
    # The picture's description as DOT, and the choice of layout, free of Graphviz.
    ("src/picture/description.cpp", "    out += c == '\"' ? \"\\\\\\\"\" : std::string(1, c);",
     "    out += std::string(1, c);",
     "the DOT text leaves a quote in a value unescaped"),
    ("src/picture/description.cpp", "\" {\\nrank=same;\\n\";", "\" {\\n\";",
     "the DOT text's rows are not held to one rank"),
    ("src/picture/description.cpp", "  for (const auto& [name, value] : described.graph) {\n    set(graph, name, value);",
     "  for (const auto& [name, value] : described.nodeDefaults) {\n    set(graph, name, value);",
     "the DOT text gives the graph the nodes' defaults, not its own attributes"),
    ("src/picture/layout.cpp", "    if (!p->routed || p->score.nearMisses == 0) {", "    if (true) {",
     "the best layout, routed, running an edge past a vertex, is drawn without trying the next"),
    ("src/picture/layout.cpp", "    if (choice.drawn == 0 || p->score < bestScore) {",
     "    if (choice.drawn == 0 || bestScore < p->score) {",
     "of the drawings tried, the worst is chosen"),
    ("src/picture/layout.cpp", "drawn(layout, at == placed.end() ? nullptr : &at->second);",
     "drawn(layout, nullptr);",
     "a drawing is laid out afresh, not where its candidate was scored"),
    # The replay of a session typed into the page.
    ("src/web/page_picture.cpp", "  picture::set(described.graph, \"overlap\", \"true\");",
     "  picture::set(described.graph, \"overlap\", \"true\");\n  picture::set(described.graph, \"splines\", \"line\");",
     "the replay's picture is drawn with its edges straight, not routed round the vertices"),
    ("src/page/assets/script/replayer.js", "    frame.replaceWith(fresh);\n    frame = fresh;\n", "",
     "a second replay is written into the first's frame, whose script's names it declares again"),
    ("src/page/assets/script/replayer.js", "          status.hidden = true;\n", "",
     "the replay's status stays shown once the session is replayed"),
    ("src/page/assets/script/replayer.js", "    if (failed) {", "    if (false) {",
     "a transcript the reader refuses is replayed as an empty page, not said"),
    ("src/page/page.cpp", "\" '\" + std::string(page_assets::kScriptHash) + \"' 'wasm-unsafe-eval'\"",
     "\" 'wasm-unsafe-eval'\"",
     "the page a session is typed into keeps the replay's own page from running its script"),
    ("src/page/assets/script/exercise.js", "    if (purpose === \"exercise\") {\n      said.textContent = \"\";",
     "    if (true) {\n      said.textContent = \"\";",
     "the verdict's sides lose their instructions at the first colour given"),
]


# The faults kept, and how many faults whose record still matches are
# planted again in a run with --changed.
RECORD = "tests/mutants.json"
SAMPLED = 3


def digest(text):
    return hashlib.sha256(text.encode()).hexdigest()


def key_of(name, find, replace):
    """A fault's name in the record: its file and its change."""
    return digest("\0".join((name, find, replace)))[:16]


def read(source, name):
    with open(os.path.join(source, name), errors="replace") as f:
        return f.read()


def locator(scratch, commands, test, case):
    """Where the source of one test that killed a fault is, as the record
    keeps it: a Python test's method by case's name, a GoogleTest TEST by
    its suite and name, or the whole file of the source that ctest runs for
    test (a script, a manual page)."""
    if case:
        return "method " + case
    gtest = re.fullmatch(r"(?:\w+/)?(\w+)\.(\w+)(?:/\w+)?", test)
    if gtest and test_source(scratch, f"TEST {gtest[1]} {gtest[2]}") is not None:
        return f"TEST {gtest[1]} {gtest[2]}"
    for argument in commands.get(test, []):
        relative = os.path.relpath(argument, scratch)
        if not relative.startswith(("..", "build")) and os.path.isfile(os.path.join(scratch, relative)):
            return "file " + relative
    return None


def test_source(source, where):
    """The text a locator names in source, or None if it is not there."""
    kind, _, what = where.partition(" ")
    tests = sorted(os.listdir(os.path.join(source, "tests")))
    if kind == "method":
        pattern, suffix = rf"^    def {what}\(.*?(?=^ {{0,4}}\S|\Z)", ".py"
    elif kind == "TEST":
        suite, name = what.split()
        pattern, suffix = rf"^TEST(?:_P|_F)?\({suite}, {name}\).*?^}}", ".cpp"
    else:
        return read(source, what) if os.path.isfile(os.path.join(source, what)) else None
    for name in tests:
        if name.endswith(suffix):
            found = re.search(pattern, read(source, "tests/" + name), re.M | re.S)
            if found:
                return found.group(0)
    return None


def hashes(source, name, locators):
    """What decides a fault's verdict, hashed: its file, and its killers'
    sources; None when a killer's source is not found."""
    sources = [test_source(source, where) for where in locators]
    if not locators or None in sources or not os.path.isfile(os.path.join(source, name)):
        return None
    return {"file": digest(read(source, name)), "tests": digest("\0".join(sources))}


def test_commands(build):
    """Each ctest test's command line, by its name."""
    shown = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], stdout=subprocess.PIPE,
                           text=True, check=True).stdout
    return {test["name"]: test.get("command", []) for test in json.loads(shown)["tests"]}


def run(command, cwd):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, env=dict(os.environ, BIPARTITE_FAILFAST="1"))


def failed_log(build):
    return os.path.join(build, "Testing", "Temporary", "LastTestsFailed.log")


def failed_tests(build):
    """The tests that failed in the last run, without gtest's parameter notes,
    and the Python tests' own cases that failed: the words that say so, and
    the killers as (test, case) pairs, case None for a test that has none."""
    if not os.path.exists(failed_log(build)):
        return "the suite", []
    with open(failed_log(build)) as f:
        tests = [line.strip().split(":", 1)[1].split("  #")[0] for line in f if ":" in line]
    log = os.path.join(build, "Testing", "Temporary", "LastTest.log")
    cases = {}
    if os.path.exists(log):
        with open(log, errors="replace") as f:
            # Each test's output in the log follows a line naming it.
            for test, output in re.findall(r'^\d+/\d+ Test: (\S+)\n(.*?)(?=^\d+/\d+ Test: |\Z)', f.read(),
                                           re.M | re.S):
                cases[test] = sorted(set(re.findall(r"^(?:FAIL|ERROR): (test_\w+)", output, re.M)))
    killers = list(dict.fromkeys((test, case) for test in tests for case in (cases.get(test) or [None])))
    failed = ", ".join(tests)
    named = sorted({case for _, case in killers if case})
    if named:
        failed += " (" + ", ".join(named) + ")"
    return failed, killers


# What a run's log holds when the browser or its driver crashed or could not
# start, or the driver stopped answering, rather than a test failing on what
# it asserts.
CRASHED = re.compile(r"session not created|tab crashed|chrome not reachable|invalid session id|"
                     r"DevToolsActivePort|disconnected: |Read timed out|Max retries exceeded")
# How many times a crashed run is run again before the fault is left without
# a verdict.
RETRIES = 2


def crashed(build):
    """Whether the last run's failure was a crash, not an assertion."""
    log = os.path.join(build, "Testing", "Temporary", "LastTest.log")
    if not os.path.exists(log):
        return False
    with open(log, errors="replace") as f:
        return CRASHED.search(f.read()) is not None


def copy_of(source, scratch):
    """A scratch copy of the tracked source, with the npm packages the tests
    use, which git does not track."""
    tracked = run(["git", "ls-files", "-z"], source).stdout.split("\0")
    for name in filter(None, tracked):
        os.makedirs(os.path.dirname(os.path.join(scratch, name)), exist_ok=True)
        shutil.copy2(os.path.join(source, name), os.path.join(scratch, name))
    if os.path.isdir(os.path.join(source, "node_modules")):
        os.symlink(os.path.join(source, "node_modules"), os.path.join(scratch, "node_modules"))
    return scratch


# A limit on each test for a fault that makes one hang, far past what the
# slowest takes on a busy machine of two cores: no verdict rests on a test's
# time, and a test cut short by it is named as one that hung.
HUNG = 900


def ctest(jobs, *selection):
    """The suite's run, on jobs jobs, stopping at its first failure, with
    ctest's options that pick its tests."""
    return ["ctest", "--preset", "default", "-j", str(jobs), "--timeout", str(HUNG), "--stop-on-failure",
            *selection]


def tested(scratch, jobs, seen):
    """Runs the tests that seen picks: the fault's verdict, kind and killers
    if they kill it or the browser keeps crashing, None if it passes them."""
    build = os.path.join(scratch, "build")
    if os.path.exists(failed_log(build)):
        os.remove(failed_log(build))
    crashes = 0
    while (ran := run(ctest(jobs, *seen), scratch)).returncode != 0:
        if "No tests were found" in ran.stdout:
            return None
        hung = re.findall(r"Test +#\d+: (\S+) \.*\*\*\*Timeout", ran.stdout)
        if hung:
            return f"killed: {', '.join(hung)} hung past {HUNG} s", "killed", [(test, None) for test in hung]
        if not crashed(build):
            again = f" (after {crashes} crashed runs)" if crashes else ""
            failed, killers = failed_tests(build)
            return "killed by " + failed + again, "killed", killers
        crashes += 1
        if crashes > RETRIES:
            return f"no verdict: the browser crashed in {crashes} runs", "crashed", []
        if os.path.exists(failed_log(build)):
            os.remove(failed_log(build))
    return None


def plant(scratch, jobs, name, find, replace, fault, killed_by):
    """Plants one fault in scratch, builds and tests it, the tests that
    killed it last (killed_by, ctest's names) first, and takes it out: its
    verdict, its kind (killed, survived, stale or crashed) and its
    killers."""
    path = os.path.join(scratch, name)
    with open(path) as f:
        original = f.read()
    if original.count(find) != 1:
        return "no longer applies", "stale", []
    with open(path, "w") as f:
        f.write(original.replace(find, replace))
    try:
        if run(["cmake", "--build", "--preset", "default", "-j", jobs], scratch).returncode != 0:
            return "no longer builds", "stale", []
        # The tests in turn, those of a few seconds first: most faults are
        # killed by them, and the drawings', the browser's and the
        # prerequisites' runs, a minute or more each, are paid only by the
        # faults that those seconds miss. The page's own files reach nothing
        # but the page, and the other engines' runs of it are left to the
        # suite itself.
        if name.startswith("src/page/assets/"):
            tiers = [["-R", "^PageScript\\."], ["-R", "^Page"]]
        else:
            slow = "Pictures|Prerequisites|Page" if "the page" in fault or "predict" in fault \
                else "Pictures|Prerequisites"
            tiers = [["-E", "^(Pictures|Prerequisites|Page|Engines|Fonts)\\."],
                     ["-R", f"^({slow})\\."]]
        # ctest names a parameterised GoogleTest case with its parameter
        # after it: "Suite.Name/Case  # GetParam() = Case".
        if killed_by:
            tiers.insert(0, ["-R", "^(" + "|".join(re.escape(test) for test in killed_by) + ")(  #.*)?$"])
        for seen in tiers:
            verdict = tested(scratch, jobs, seen)
            if verdict:
                return verdict
        return "SURVIVED", "survived", []
    finally:
        with open(path, "w") as f:
            f.write(original)
        os.utime(path)  # rebuilt with the next fault


def read_record(source):
    path = os.path.join(source, RECORD)
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return json.load(f)


def write_record(source, record):
    """Writes the record, its faults in the table's order, so that a change
    shows as the lines of the faults it touched."""
    order = {key_of(name, find, replace): i for i, (name, find, replace, _) in enumerate(FAULTS)}
    # A fault edited since the record was read has left its old key behind.
    kept = {key: record[key] for key in sorted((key for key in record if key in order), key=order.get)}
    with open(os.path.join(source, RECORD), "w") as f:
        json.dump(kept, f, indent=1)
        f.write("\n")


def main():
    source = os.path.abspath(sys.argv[1])
    changed = "--changed" in sys.argv[2:]
    words = [argument for argument in sys.argv[2:] if argument != "--changed"]
    word = words[0] if words else ""
    chosen = [(number, fault) for number, fault in enumerate(FAULTS, 1) if word in fault[0] + fault[3]]
    record = read_record(source)
    if changed:
        def current(fault):
            name, find, replace, _ = fault
            kept = record.get(key_of(name, find, replace))
            return kept is not None and kept["hashes"] == hashes(source, name, kept["locators"])
        matching = [item for item in chosen if current(item[1])]
        sampled = random.sample(matching, min(SAMPLED, len(matching)))
        print(f"mutants: {len(chosen) - len(matching)} of {len(chosen)} faults changed or new; "
              f"{len(sampled)} of the others drawn at random", flush=True)
        chosen = [item for item in chosen if item not in matching or item in sampled]
    if not chosen:
        sys.exit(0)
    # Copies of the source side by side, each planting faults in turn: a
    # fault's build and tests keep a few cores busy, not a machine's all.
    # JOBS, as make passes it, bounds the jobs of all of them together.
    cores = int(os.environ.get("JOBS") or os.cpu_count() or 1)
    workers = max(1, min(6, cores // 3, len(chosen)))
    jobs = str(max(1, cores // workers))
    with tempfile.TemporaryDirectory() as root:
        scratches = [copy_of(source, os.path.join(root, str(i))) for i in range(workers)]

        def prepared(scratch):
            return run(["cmake", "--preset", "default"], scratch).returncode == 0 and \
                run(["cmake", "--build", "--preset", "default", "-j", jobs], scratch).returncode == 0

        with ThreadPoolExecutor(workers) as pool:
            if not all(pool.map(prepared, scratches)):
                sys.exit("mutants: the unchanged source does not build")
        first = scratches[0]
        # The suite as the planted runs see it: without the other engines.
        # With --changed, make test's unit stage has just run it.
        if not changed:
            unchanged = run(ctest(cores, "--output-on-failure", "-E", "^(Engines|Fonts)\\."), first)
            if unchanged.returncode != 0:
                print(unchanged.stdout)
                sys.exit("mutants: the unchanged source fails its tests: " +
                         failed_tests(os.path.join(first, "build"))[0])
        commands = {scratch: test_commands(os.path.join(scratch, "build")) for scratch in scratches}

        free = Queue()
        for scratch in scratches:
            free.put(scratch)

        def planted(item):
            number, (name, find, replace, fault) = item
            key = key_of(name, find, replace)
            killed_by = [test for test, _ in record.get(key, {}).get("killers", [])]
            scratch = free.get()
            try:
                verdict, kind, killers = plant(scratch, jobs, name, find, replace, fault, killed_by)
                locators = [locator(scratch, commands[scratch], test, case) for test, case in killers]
                kept = hashes(scratch, name, locators) if None not in locators else None
            finally:
                free.put(scratch)
            print(f"{number:2}. {name}: {fault}: {verdict}", flush=True)
            if kind == "killed" and kept is not None:
                record[key] = {"fault": f"{name}: {fault}", "verdict": verdict,
                               "killers": killers, "locators": locators, "hashes": kept}
            else:
                record.pop(key, None)
            return kind, f"{name}: {fault}"

        with ThreadPoolExecutor(workers) as pool:
            results = list(pool.map(planted, chosen))
        write_record(source, record)
        stale = [fault for kind, fault in results if kind == "stale"]
        survivors = [fault for kind, fault in results if kind == "survived"]
        unknown = [fault for kind, fault in results if kind == "crashed"]
        print(f"\n{len(chosen)} faults: {len(survivors)} survived, {len(stale)} no longer apply, "
              f"{len(unknown)} without a verdict")
        for fault in stale:
            print("no longer applies: " + fault)
        for fault in survivors:
            print("survived: " + fault)
        for fault in unknown:
            print("no verdict, the browser crashing: " + fault)
        sys.exit(1 if survivors or stale or unknown else 0)


if __name__ == "__main__":
    main()
