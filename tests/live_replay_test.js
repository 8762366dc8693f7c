// The replay of a session typed into the live page: the drawer's own reader
// and the page's session data, compiled to WebAssembly, run under Node on
// the transcripts of the native program's sessions, whole, cut and
// altered: its data byte for byte what the drawer's page holds for the same
// transcript, and for a transcript bipartite could not have written, the
// line and the words of the drawer's own error. BIPARTITE and
// BIPARTITE_DRAW name the native programs, LIVE_REPLAY the WebAssembly build.
"use strict";

const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const replay = require(process.env.LIVE_REPLAY)();

function run(program, input, args = []) {
  const done = spawnSync(program, args, { input, maxBuffer: 1 << 30 });
  return { output: done.stdout.toString("latin1"), errors: done.stderr.toString("latin1"), status: done.status };
}

// What the WebAssembly reader makes of transcript: the session's data, or
// its error.
function replayed(transcript) {
  const bytes = Buffer.from(transcript, "latin1");
  const at = replay._malloc(bytes.length + 1);
  replay.HEAPU8.set(bytes, at);
  const made = replay.UTF8ToString(replay._replaySession(at, bytes.length));
  replay._free(at);
  return made;
}

// The session's data in the drawer's page for transcript, or its error
// line as {line, expected}.
function drawn(transcript) {
  const page = run(process.env.BIPARTITE_DRAW, Buffer.from(transcript, "latin1"), ["-T", "html"]);
  if (page.status !== 0) {
    const match = /^bipartite-draw: (\d+): (.*)\n$/s.exec(page.errors);
    assert.ok(match, page.errors);
    return JSON.stringify({ line: Number(match[1]), expected: match[2] });
  }
  const opening = '<script type="application/json" id="session">';
  const start = page.output.indexOf(opening) + opening.length;
  return page.output.slice(start, page.output.indexOf("</script>", start));
}

const seeds = path.join(__dirname, "..", "fuzz", "seeds");
const inputs = [
  ...fs.readdirSync(seeds).map((name) => fs.readFileSync(path.join(seeds, name), "latin1")),
  "4\n0 1\n1 2\n2 0\n2 3\n-1 -1\n", "7\n0 1\n2 3\n3 4\n4 2\n5 6\n-1 -1\n",
  "5\n3 3\n0 9\nzero 1\n0 1\n1 0\n5 0\n1 2\n2 0\n-1 -1\n",
];

test("the sessions' data is the drawer's page's, byte for byte", () => {
  for (const input of inputs) {
    const transcript = run(process.env.BIPARTITE, Buffer.from(input, "latin1")).output;
    assert.equal(replayed(transcript), drawn(transcript), JSON.stringify(input));
  }
});

test("a transcript cut at every line, or altered, fails where the drawer says", () => {
  const transcript = run(process.env.BIPARTITE, Buffer.from("4\n0 1\nx\n1 2\n2 0\n2 2\n2 3\n-1 -1\n")).output;
  const lines = transcript.split("\n");
  const altered = [
    ...lines.map((_, at) => lines.slice(0, at).join("\n")),
    transcript.replace("0: 1,", "0: 2,"),
    transcript.replace("NOT a bipartite", "a bipartite"),
    "not a transcript\n",
    "",
  ];
  for (const text of altered) {
    assert.equal(replayed(text), drawn(text), JSON.stringify(text.slice(-80)));
  }
});

test("a random graph of 300 vertices", () => {
  let state = 300;
  const next = (below) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 8) % below;
  };
  let input = "300\n";
  for (let pair = 0; pair < 600; pair += 1) {
    input += `${next(300)} ${next(300)}\n`;
  }
  const transcript = run(process.env.BIPARTITE, Buffer.from(`${input}-1 -1\n`)).output;
  assert.equal(replayed(transcript), drawn(transcript));
});
