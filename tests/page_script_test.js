// The page's modules that use no document (the replay's core and its
// narration), run under Node as the build joins them: each file in turn,
// in one strict context.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");
const vm = require("node:vm");

const folder = path.join(__dirname, "..", "src", "page", "assets", "script");
const context = vm.createContext({ window: { matchMedia: () => ({ matches: false }) } });
for (const module of ["core.js", "narration.js"]) {
  vm.runInContext(`"use strict";\n${fs.readFileSync(path.join(folder, module), "utf8")}`, context);
}
const { Core, Narration } = vm.runInContext("({ Core, Narration })", context);
// Arrays made in the modules' context, as this one's, to compare.
const plain = (value) => JSON.parse(JSON.stringify(value));

// The triangle 0-1-2 with its tail 2-3, as the drawer writes its session:
// 0 enters 1, which checks 0 and enters 2; 2 checks 1, meets 0 (its list's
// 3 skipped) and leaves; then 1 and 0 leave, 0 having met 2; the root loop
// takes up 3, which meets 2.
const triangle = {
  vertices: 4,
  kinds: { 0: "root", 1: "enter", 2: "check", 3: "conflict", 4: "leave" },
  steps: [0, 0, -1, 1, 0, 1, 2, 1, 0, 1, 1, 2, 2, 2, 1, 3, 2, 0, 4, 2, 1, 4, 1, 0, 3, 0, 2, 4, 0, -1,
    0, 3, -1, 3, 3, 2, 4, 3, -1],
  skipped: [[5, 3], [8], [11]],
  cycle: [0, 1, 2],
  trace: "getAdjVertices() find vertices adjacent to ",
  verdict: "That graph is NOT a bipartite graph",
  certificate: "not bipartite\nodd cycle: 0 1 2\nconflict: 2 0\n",
};

// Four vertices, as the drawer writes their entry: 0 1 added; 1 1, a loop;
// 0 9, out of bounds; 1 0 again, after a token that was not an integer;
// 2 3 added.
const entry = {
  vertices: 4,
  outcomes: { 0: "added", 1: "range", 2: "loop", 3: "repeat" },
  pairs: [0, 0, 1, 0, 2, 1, 1, 0, 1, 0, 9, 0, 3, 1, 0, 1, 0, 2, 3, 0],
  messages: [
    "AddEdge: edge 1, 1is a self-referencing loop. Abort.\n",
    "AddEdge: edge 0, 9is out of bounds 0, 3. Abort.\n",
    "addAdj(): duplicate adjacency 0 already exists for 1. Ignorning add for 0\n" +
      "addAdj(): duplicate adjacency 1 already exists for 0. Ignorning add for 1\n",
  ],
  retry: "That's not an integer - please try again: ",
};

test("the entry's pairs, their messages, and each dump line after each pair", () => {
  const decoded = Core.decodeEntry(entry);
  assert.equal(decoded.total, 5);
  assert.deepEqual(plain(decoded.pairs.map(({ outcome, retries }) => [outcome, retries])),
    [["added", 0], ["loop", 0], ["range", 0], ["repeat", 1], ["added", 0]]);
  assert.equal(decoded.pairs[2].message, "AddEdge: edge 0, 9is out of bounds 0, 3. Abort.\n");
  assert.equal(decoded.pairs[0].message, "");
  const dump = (count) => [0, 1, 2, 3].map((v) => decoded.line(v, count));
  assert.deepEqual(dump(0), ["0: ", "1: ", "2: ", "3: "]);
  assert.deepEqual(dump(1), ["0: 1, ", "1: 0, ", "2: ", "3: "]);
  assert.deepEqual(dump(4), dump(1), "a rejected pair changes no list");
  assert.deepEqual(dump(5), ["0: 1, ", "1: 0, ", "2: 3, ", "3: 2, "]);
  assert.deepEqual(plain(decoded.added), [0, 4]);
  assert.deepEqual(plain([0, 1, 2, 5].map((pair) => decoded.addedBy(pair) ?? null)), [null, [0, 1], null, [2, 3]],
    "the edge each position's pair added");
});

test.describe("each pair's sentence", () => {
  const cases = [
    [0, "The vertex count is read: 4 vertices, 0 to 3, each with an empty list."],
    [1, "The pair of 0 and 1 is added: 1 goes on the end of 0's list, and 0 on the end of 1's."],
    [2, "The pair 1 1 is rejected: it joins 1 to itself, a loop. Nothing changes."],
    [3, "The pair 0 9 is rejected: 9 is out of bounds, 0 to 3. Nothing changes."],
    [4, "A token was not an integer: the rest of its line was thrown away, and the prompt asked again: " +
      "\"That's not an integer - please try again:\". The ids are read one at a time, so this pair may take them " +
      "from two lines. Then the pair 1 0 is rejected: 0 is already on 1's list, and 1 on 0's. Nothing changes."],
  ];
  for (const [count, expected] of cases) {
    test(`after ${count} pairs`, () => assert.equal(Narration.pairSentence(Core.decodeEntry(entry), count, 4), expected));
  }
  test("one vertex, and none", () => {
    const none = Core.decodeEntry({ ...entry, vertices: 0, pairs: [], messages: [] });
    assert.equal(Narration.pairSentence(none, 0, 1), "The vertex count is read: one vertex, 0, with an empty list.");
    assert.equal(Narration.pairSentence(none, 0, 0), "The vertex count is read: no vertex, so every pair is out of bounds.");
  });
});

test("each pair's question offers the four outcomes, its own right, and says why", () => {
  const decoded = Core.decodeEntry(entry);
  const cases = [
    [0, "The pair 0 1 is read: what does the program do?", "added"],
    [1, "The pair 1 1 is read: what does the program do?", "loop"],
    [2, "The pair 0 9 is read: what does the program do?", "range"],
    [3, "The pair 0 1 is read: what does the program do?", "repeat"],
  ];
  const places = new Set();
  for (const [index, asked, right] of cases) {
    const question = Narration.pairQuestion(decoded, index, 4);
    assert.equal(question.asked, asked);
    assert.equal(question.right, right);
    assert.deepEqual(plain(question.offered.map(([answer]) => answer)).sort(), ["added", "loop", "range", "repeat"]);
    assert.equal(question.why, Narration.pairSentence(decoded, index + 1, 4).replace(/^T/, "t").replace(/^A token.*Then /, ""));
    places.add(question.offered.findIndex(([answer]) => answer === right));
  }
  assert.ok(places.size > 1, "the right answer does not always stand in one place");
});

function searchAt(step) {
  const search = new Core.Search(Core.decode(triangle));
  while (search.step < step) {
    search.apply();
  }
  return search;
}

test("decode names the kinds and writes each trace line as the program does", () => {
  const replay = Core.decode(triangle);
  assert.equal(replay.total, 13);
  assert.deepEqual(plain(replay.steps.map((step) => step.kind).slice(0, 7)),
    ["root", "enter", "check", "enter", "check", "conflict", "leave"]);
  assert.deepEqual(plain(replay.lists.map((list, line) =>
    `${replay.traceWords}${replay.enteredBy(line)}: ${list.map((id) => `${id}, `).join("")}`)), [
    "getAdjVertices() find vertices adjacent to 0: 1, 2, ",
    "getAdjVertices() find vertices adjacent to 1: 0, 2, ",
    "getAdjVertices() find vertices adjacent to 2: 1, 0, 3, ",
    "getAdjVertices() find vertices adjacent to 3: 2, ",
  ]);
  // Step 6 (the first conflict) on: the odd cycle is marked.
  assert.equal(replay.firstConflict, 6);
  // 0 meets 2 over an edge 2 examined first.
  assert.equal(replay.firstLook[8], false);
  assert.equal(replay.firstLook[5], true);
});

test("a step undone restores the state before it, at every step", () => {
  const total = Core.decode(triangle).total;
  for (let step = 0; step < total; step += 1) {
    const search = searchAt(step);
    const before = JSON.stringify([search.visited, search.colour, search.stack, search.flag]);
    search.apply();
    search.unapply();
    assert.equal(JSON.stringify([search.visited, search.colour, search.stack, search.flag]), before, `step ${step}`);
  }
});

test("a jump from any step to any other reaches the state stepping does, and steps on from it", () => {
  const total = Core.decode(triangle).total;
  const state = (search) =>
    JSON.stringify([search.step, search.visited, search.colour, search.stack, search.flag, search.last() ?? null]);
  for (let from = 0; from <= total; from += 1) {
    for (let to = 0; to <= total; to += 1) {
      const search = searchAt(from);
      const { forward, changed, before } = search.jumpTo(to);
      assert.equal(state(search), state(searchAt(to)), `${from} to ${to}`);
      assert.equal(forward, to > from);
      assert.deepEqual(plain(before), plain(searchAt(from).stack));
      // The vertices whose entries differ between the two steps, and no others.
      const differ = [0, 1, 2, 3].filter((v) => searchAt(from).visited[v] !== searchAt(to).visited[v]);
      assert.deepEqual(plain(changed).sort(), differ, `${from} to ${to}`);
      if (to > 0) {
        search.unapply();
        assert.equal(state(search), state(searchAt(to - 1)), `${from} to ${to}, then back`);
      }
    }
  }
});

test("the state after each step is the search's", () => {
  const search = searchAt(6);
  assert.deepEqual(plain(search.colour), [false, true, false, false]);
  assert.deepEqual(plain(search.stack), [0, 1, 2]);
  assert.equal(search.flag, false);
  assert.equal(search.flagChanged(), true);
  search.apply();
  assert.deepEqual(plain(search.stack), [0, 1]);
  assert.equal(search.flagChanged(), false);
  // A second conflict leaves the flag false: no change to mark.
  const later = searchAt(9);
  assert.equal(later.last().kind, "conflict");
  assert.equal(later.flagChanged(), false);
});

test.describe("each step's sentence", () => {
  const cases = [
    [0, "Entry has ended, at a negative pair or the end of input. Before the search: no vertex is visited, so none has a colour yet, though vertexColor[] starts all F; and p_isBipartite is true."],
    [1, "The root loop takes up 0, not yet visited: it keeps colour F and roots a new search tree."],
    [2, "1 is not yet visited: it gets colour T, the opposite of 0's F, and the search goes down the tree edge 0\u20131."],
    [3, "1 looks back at its parent 0, which is visited and has colour F, unlike 1 (T): nothing changes."],
    [6, "0 is visited and has colour F, like 2: a conflict, and p_isBipartite is false. The rest of 2's list (3) is skipped."],
    [7, "2's list is cut short by its conflict: the search goes back to 1."],
    [8, "1's list is done: the search goes back to 0."],
    [9, "2 is visited and has colour F, like 0: a conflict, and p_isBipartite is false. Nothing of 0's list is left to skip."],
    [10, "0's list is cut short by its conflict: the search goes back to the root loop."],
  ];
  for (const [step, expected] of cases) {
    test(`step ${step}`, () => assert.equal(Narration.sentence(searchAt(step).last()), expected));
  }
});

test.describe("each step's question", () => {
  const cases = [
    // Before step 2: 0 looks at 1, not yet visited.
    [1, "0 looks at its neighbour 1: what happens?", "enter",
      "1 is not yet visited: it gets colour T, the opposite of 0's F, down a tree edge."],
    [2, "1 looks at its neighbour 0: what happens?", "check",
      "0, 1's parent, is visited and has colour F, unlike 1 (T): a check."],
    [5, "2 looks at its neighbour 0: what happens?", "conflict",
      "0 is visited and has colour F, like 2: a conflict."],
    [6, "2's list is cut short: where does the search go back to?", "1",
      "2 was entered from 1, its parent: the search goes back to 1."],
    // 1, a child of 0, goes back to 0, not to the root loop.
    [7, "1's list is done: where does the search go back to?", "0",
      "1 was entered from 0, its parent: the search goes back to 0."],
    [10, "The root loop looks for its next vertex: which does it take up?", "3",
      "the root loop takes up the smallest vertex not yet visited: 3."],
  ];
  for (const [step, asked, right, why] of cases) {
    test(`before step ${step + 1}`, () => {
      const question = Narration.question(searchAt(step).facts(), triangle.vertices);
      assert.equal(question.asked, asked);
      assert.equal(question.right, right);
      assert.equal(question.why, why);
      assert.ok(question.offered.some(([answer]) => answer === right), "the right answer is offered");
    });
  }

  test("a leave offers the parent, the root loop and the grandparent, each once", () => {
    // Before step 7: 2 leaves to 1; 0 is its grandparent and 0 the id it
    // examined last.
    const question = Narration.question(searchAt(6).facts(), triangle.vertices);
    assert.deepEqual(plain(question.offered),
      [["0", "vertex 0"], ["1", "vertex 1"], ["root", "the root loop"]]);
  });

  test("a leave deep in a path offers its parent, the root loop and its grandparent", () => {
    // The path 0-1-2: before step 6, 2 leaves to 1, its grandparent 0.
    const path = { ...triangle, vertices: 3, skipped: [], cycle: [],
      steps: [0, 0, -1, 1, 0, 1, 2, 1, 0, 1, 1, 2, 2, 2, 1, 4, 2, 1, 4, 1, 0, 4, 0, -1] };
    const search = new Core.Search(Core.decode(path));
    while (search.step < 5) {
      search.apply();
    }
    const question = Narration.question(search.facts(), 3);
    assert.deepEqual(plain(question.offered.map(([answer]) => answer).sort()), ["0", "1", "root"]);
  });

  test("a leave to the root loop offers the last vertex the root examined too", () => {
    // Before step 10: 0 leaves, having met 2 last; the third leave, turned twice.
    const question = Narration.question(searchAt(9).facts(), triangle.vertices);
    assert.equal(question.right, "root");
    assert.deepEqual(plain(question.offered), [["2", "vertex 2"], ["root", "the root loop"]]);
  });

  test("the right answer does not always stand in one place", () => {
    // The two roots' questions: 0 among 0, 1, 2; then 3 among 1, 2, 3, turned once.
    const first = Narration.question(searchAt(0).facts(), triangle.vertices);
    const second = Narration.question(searchAt(10).facts(), triangle.vertices);
    assert.deepEqual(plain(first.offered.map(([answer]) => answer)), ["0", "1", "2"]);
    assert.deepEqual(plain(second.offered.map(([answer]) => answer)), ["2", "3", "1"]);
    const place = (question) => question.offered.findIndex(([answer]) => answer === question.right);
    assert.notEqual(place(first), place(second));
  });

  test("a lone vertex's root and leave offer one answer each, so ask nothing", () => {
    const lone = { ...triangle, vertices: 1, steps: [0, 0, -1, 4, 0, -1], skipped: [], cycle: [] };
    const search = new Core.Search(Core.decode(lone));
    assert.equal(Narration.question(search.facts(), 1).offered.length, 1);
    search.apply();
    assert.equal(Narration.question(search.facts(), 1).offered.length, 1);
  });
});

test("a verdict's proof holds for any odd cycle or two-colouring, and says why not", () => {
  // Two triangles, 0 1 2 and 1 2 3, about the 4-cycle 0 1 3 2.
  const lists = [[1, 2], [0, 2, 3], [1, 0, 3], [1, 2]];
  const cases = [
    ["no", { cycle: [0, 1, 2] }, ""],
    ["no", { cycle: [3, 2, 1] }, ""],
    ["no", { cycle: [0, 1, 3, 2] }, "an even cycle, of 4 vertices"],
    ["no", { cycle: [0, 1, 3] }, "not a cycle: 3 and 0 are not neighbours"],
    ["no", { cycle: [0, 1, 2, 1, 3] }, "not a cycle: it meets 1 twice"],
    ["no", { cycle: [0, 1] }, "not a cycle: it has 2 vertices, fewer than 3"],
    ["yes", { sides: ["F", "T", "T", "F"] }, "the edge 1 2 lies inside side T"],
    ["yes", { sides: ["F", "T", undefined, "F"] }, "vertex 2 is on neither side"],
  ];
  for (const [answer, proof, fault] of cases) {
    assert.equal(Narration.proofFault(lists, answer, { cycle: [], sides: [], ...proof }), fault, JSON.stringify(proof));
  }
  const square = [[1, 3], [0, 2], [1, 3], [2, 0]];
  assert.equal(Narration.proofFault(square, "yes", { cycle: [], sides: ["T", "F", "T", "F"] }), "");
  assert.equal(Narration.proofLine("yes", { cycle: [], sides: ["T", "F", "T", "F"] }), "yes; F: 1 3; T: 0 2");
  assert.equal(Narration.proofLine("yes", { cycle: [], sides: ["F"] }), "yes; F: 0; T:");
  assert.equal(Narration.proofLine("no", { cycle: [2, 0, 1], sides: [] }), "no; odd cycle: 2 0 1");
});
