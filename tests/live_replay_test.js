// The replay of a session typed into the live page: the drawer's own reader
// and the page's session data, compiled to WebAssembly, run under Node on
// the transcripts of the native program's sessions, whole, cut and
// altered: its data byte for byte what the drawer's page holds for the same
// transcript, and for a transcript bipartite could not have written, the
// line and the words of the drawer's own error. Then the page it writes,
// with Graphviz in WebAssembly (viz.js) as the live page has it: the
// drawer's own page but for the picture, and the picture laid out by the
// drawer's rules. BIPARTITE and BIPARTITE_DRAW name the native programs,
// LIVE_REPLAY the WebAssembly build.
"use strict";

const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const viz = require(path.join(__dirname, "..", "node_modules", "@viz-js", "viz"));

// Every layout Graphviz was asked for since the last replay: its DOT text
// and its plain output.
let layouts = [];
let replay = null;
test.before(async () => {
  const graphviz = await viz.instance();
  replay = require(process.env.LIVE_REPLAY)({
    graphviz(dot, engine, svg) {
      const drawn = graphviz.renderFormats(dot, svg ? ["plain", "svg"] : ["plain"], { engine });
      assert.equal(drawn.status, "success", JSON.stringify(drawn.errors));
      layouts.push({ dot, plain: drawn.output.plain });
      return drawn.output.plain + (svg ? drawn.output.svg : "");
    },
  });
});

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

// The page the live page replays transcript in.
function replayedPage(transcript) {
  layouts = [];
  assert.ok(!("line" in JSON.parse(replayed(transcript))));
  return replay.UTF8ToString(replay._replayPage());
}

// The drawer's page for transcript, its UTF-8 read as the replay's is.
function drawnPage(transcript) {
  const page = run(process.env.BIPARTITE_DRAW, Buffer.from(transcript, "latin1"), ["-T", "html"]);
  return Buffer.from(page.output, "latin1").toString("utf8");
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

// A session of pairs drawn by a linear congruential generator from seed.
function randomInput(seed, vertices, pairs) {
  let state = seed;
  const next = (below) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 8) % below;
  };
  let input = `${vertices}\n`;
  for (let pair = 0; pair < pairs; pair += 1) {
    input += `${next(vertices)} ${next(vertices)}\n`;
  }
  return `${input}-1 -1\n`;
}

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
  const transcript = run(process.env.BIPARTITE, Buffer.from(randomInput(300, 300, 600))).output;
  assert.equal(replayed(transcript), drawn(transcript));
});

// A page without its picture's SVG, and the SVG.
function pictureOut(page) {
  const start = page.indexOf("<svg", page.indexOf('<div id="zoom">'));
  const end = page.indexOf("</svg>", start) + "</svg>".length;
  return [page.slice(0, start) + page.slice(end), page.slice(start, end)];
}

// A drawing's vertices, each [x, y, radius], and its edges, each [a, b,
// points along it], from the SVG the page shows or from Graphviz's plain
// layout (in inches, as points); a Bezier's pieces taken at 16 points each.
function alongCurve(controls) {
  const points = [controls[0]];
  for (let i = 0; i + 3 < controls.length; i += 3) {
    const [p0, p1, p2, p3] = controls.slice(i, i + 4);
    for (let k = 1; k <= 16; k += 1) {
      const t = k / 16;
      const u = 1 - t;
      points.push([0, 1].map((j) => u * u * u * p0[j] + 3 * u * u * t * p1[j] + 3 * u * t * t * p2[j] + t * t * t * p3[j]));
    }
  }
  return points;
}

function drawingOfSvg(svg) {
  const vertices = [];
  for (const [, id, shape] of svg.matchAll(/<g id="node\d+" class="node">\s*<title>(\d+)<\/title>\s*(<ellipse[^>]*>)/g)) {
    const value = (name) => Number(new RegExp(` ${name}="([-\\d.]+)"`).exec(shape)[1]);
    vertices[Number(id)] = [value("cx"), value("cy"), value("rx")];
  }
  const edges = [];
  for (const [, a, b, d] of svg.matchAll(/<g id="edge\d+" class="edge">\s*<title>(\d+)&#45;&#45;(\d+)<\/title>\s*<path[^>]* d="([^"]*)"/g)) {
    const controls = [...d.matchAll(/(-?[\d.]+),(-?[\d.]+)/g)].map(([, x, y]) => [Number(x), Number(y)]);
    edges.push([Number(a), Number(b), alongCurve(controls)]);
  }
  return { vertices, edges };
}

function drawingOfPlain(plain) {
  const vertices = [];
  const edges = [];
  for (const line of plain.split("\n")) {
    const words = line.split(" ");
    if (words[0] === "node") {
      vertices[Number(words[1])] = [Number(words[2]) * 72, Number(words[3]) * 72, Number(words[4]) * 36];
    } else if (words[0] === "edge") {
      const count = Number(words[3]);
      const controls = [];
      for (let i = 0; i < count; i += 1) {
        controls.push([Number(words[4 + 2 * i]) * 72, Number(words[5 + 2 * i]) * 72]);
      }
      edges.push([Number(words[1]), Number(words[2]), alongCurve(controls)]);
    }
  }
  return { vertices, edges };
}

// Each edge and a vertex it does not join whose ring the edge comes within
// a quarter of the radius of.
function nearMisses({ vertices, edges }) {
  const distance = ([px, py], [ax, ay], [bx, by]) => {
    const [dx, dy] = [bx - ax, by - ay];
    const length = dx * dx + dy * dy;
    const t = length === 0 ? 0 : Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / length));
    return Math.hypot(px - ax - t * dx, py - ay - t * dy);
  };
  const misses = [];
  for (const [a, b, points] of edges) {
    vertices.forEach(([x, y, r], v) => {
      const nearest = Math.min(...points.slice(1).map((p, i) => distance([x, y], points[i], p)));
      if (v !== a && v !== b && nearest < 1.25 * r) {
        misses.push([a, b, v]);
      }
    });
  }
  return misses;
}

// The pairs of edges that cross, drawn straight between their ends'
// centres; edges that share an end do not.
function crossings({ vertices, edges }) {
  const side = (a, b, c) => {
    const [[px, py], [qx, qy], [rx, ry]] = [vertices[a], vertices[b], vertices[c]];
    return Math.sign((qx - px) * (ry - py) - (qy - py) * (rx - px));
  };
  let count = 0;
  edges.forEach(([a, b], i) => {
    for (const [c, d] of edges.slice(i + 1)) {
      if (new Set([a, b, c, d]).size === 4 && side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) {
        count += 1;
      }
    }
  });
  return count;
}

const cycles = {};
for (let n = 4; n <= 12; n += 1) {
  const ring = Array.from({ length: n }, (_, v) => `${v} ${(v + 1) % n}\n`).join("");
  cycles[`cycle of ${n}`] = `${n}\n${ring}-1 -1\n`;
  cycles[`cycle of ${n} beside an edge and a vertex`] = `${n + 3}\n${ring}${n} ${n + 1}\n-1 -1\n`;
}
const others = { "no edge": "3\n-1 -1\n", "one vertex": "1\n-1 -1\n" };
for (let i = 0; i < 12; i += 1) {
  const vertices = 10 + ((i * 7) % 31);
  others[`random ${i}, ${vertices} vertices`] = randomInput(i + 1, vertices, 2 * vertices);
}
// Past the graphs whose edges are routed, where an edge may pass a vertex.
const unrouted = { "random, 70 vertices": randomInput(99, 70, 100) };

test("the replay's page is the drawer's own but for its picture", () => {
  for (const input of [...inputs, ...Object.values(others), ...Object.values(unrouted)]) {
    const transcript = run(process.env.BIPARTITE, Buffer.from(input, "latin1")).output;
    if (JSON.parse(drawn(transcript)).line !== undefined) {
      continue;
    }
    const [page, svg] = pictureOut(replayedPage(transcript));
    assert.equal(page, pictureOut(drawnPage(transcript))[0], JSON.stringify(input));
    const vertices = JSON.parse(replayed(transcript)).vertices ?? null;
    assert.ok(svg.startsWith("<svg"), svg.slice(0, 80));
    if (vertices !== null) {
      assert.equal(drawingOfSvg(svg).vertices.length, vertices);
    }
  }
});

test("the replay's picture follows the drawer's rules", () => {
  for (const [name, input] of Object.entries({ ...cycles, ...others, ...unrouted })) {
    const transcript = run(process.env.BIPARTITE, Buffer.from(input, "latin1")).output;
    const drawing = drawingOfSvg(pictureOut(replayedPage(transcript))[1]);
    if (!(name in unrouted)) {
      assert.deepEqual(nearMisses(drawing), [], name);
    }
    if (name in cycles) {
      assert.equal(crossings(drawing), 0, name);
    }
    // Each candidate as it was scored, its edges straight: the drawing
    // crosses no more edges than the fewest of those that pass no vertex.
    const honest = layouts
      .filter(({ dot }) => !dot.includes('"pos"='))
      .map(({ plain }) => drawingOfPlain(plain))
      .filter((candidate) => nearMisses(candidate).length === 0)
      .map(crossings);
    assert.ok(crossings(drawing) <= Math.min(...honest), `${name}: ${crossings(drawing)} crossings, candidates ${honest}`);
  }
});
