// The dialogue compiled to WebAssembly (the --live page's program), run
// under Node on the inputs the native program's tests type, whole and cut
// at every byte, and on random dialogues, given at once as a pipe gives
// them and a line at a time as a person types: its standard output and
// error byte for byte the native program's, with the same exit status.
// BIPARTITE names the native program, LIVE_DIALOGUE the WebAssembly build.
"use strict";

const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const createDialogue = require(process.env.LIVE_DIALOGUE);

function native(input) {
  const run = spawnSync(process.env.BIPARTITE, { input, maxBuffer: 1 << 30 });
  return { output: run.stdout, errors: run.stderr, status: run.status };
}

// Runs the WebAssembly dialogue on input, each read given one piece of it
// (what is left, or its next line), and resolves to what it wrote and its
// exit status.
function live(input, byLines) {
  return new Promise((resolve, reject) => {
    const written = { 1: [], 2: [] };
    let at = 0;
    let program = null;
    let done = false;
    const finish = (status) => {
      if (!done) {
        done = true;
        resolve({ output: Buffer.concat(written[1]), errors: Buffer.concat(written[2]), status });
      }
    };
    createDialogue({
      readInput: async (buffer, size) => {
        const end = byLines ? Math.min(input.indexOf(10, at) + 1 || input.length, input.length) : input.length;
        const count = Math.min(size, end - at);
        program.HEAPU8.set(input.subarray(at, at + count), buffer);
        at += count;
        return count;
      },
      writeOutput: (fd, bytes) => written[fd].push(Buffer.from(bytes)),
      onExit: finish,
      print: () => {},
      printErr: () => {},
    }).ready.then((made) => {
      program = made;
      return made.ccall("main", "number", ["number", "number"], [0, 0], { async: true }).then(finish);
    }).catch(reject);
  });
}

async function expectSame(input, byLines = false) {
  const bytes = Buffer.from(input, "latin1");
  const expected = native(bytes);
  const got = await live(bytes, byLines);
  const shown = JSON.stringify(input);
  assert.equal(got.output.toString("latin1"), expected.output.toString("latin1"), `output for ${shown}`);
  assert.equal(got.errors.toString("latin1"), expected.errors.toString("latin1"), `errors for ${shown}`);
  assert.equal(got.status, expected.status, `status for ${shown}`);
}

const seeds = path.join(__dirname, "..", "fuzz", "seeds");
// The native tests' named inputs, and those they cut at every byte.
const named = fs.readdirSync(seeds).map((name) => [name, fs.readFileSync(path.join(seeds, name), "latin1")]);
const cut = [
  "6\n0 1 1 2 2 3 3 4 4 5 0 5 -1 -1\n", "3\nzero 2\n0 1\n-1 -1\n", "3\n12abc 1\n2\n2 0\n1 2\n-1 -1\n",
  "abc 7\n1 2\n-1 -1\n", "5\n3 3\n0 9\n0 1\n1 0\n+1 -2\n", "-1 2\n", "4\n0 1\n1 2\n2 0\n2 3\n-1 -1\n",
  "5\n3 3\n0 9\nzero 1\n0 1\n1 0\n5 0\n1 2\n2 0\n-1 -1\n", "4\r\n0 1\r\n1 2\r\n-1 -1\r\n",
];

test("the named inputs, given at once and a line at a time", async () => {
  for (const [, input] of named) {
    await expectSame(input);
    await expectSame(input, true);
  }
});

test("every input cut at every byte", async () => {
  for (const full of [...named.map(([, input]) => input), ...cut]) {
    for (let at = 0; at <= full.length; at += 1) {
      await expectSame(full.slice(0, at));
    }
  }
});

test("random dialogues, with words, signs and ids out of bounds among the pairs", async () => {
  let state = 20270103;
  const next = (below) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return (state >>> 8) % below;
  };
  const tokens = ["x", "-", "+3", "1e2", "007", "\t", "99999999999"];
  for (let round = 0; round < 40; round += 1) {
    const vertices = next(25);
    let input = `${vertices}\n`;
    for (let pair = next(60); pair > 0; pair -= 1) {
      const id = () => (next(10) === 0 ? tokens[next(tokens.length)] : String(next(vertices + 3)));
      input += `${id()} ${id()}\n`;
    }
    input += next(2) === 0 ? "-1 -1\n" : "";
    await expectSame(input, round % 2 === 1);
  }
});

test("a graph of 200 vertices, a line at a time", async () => {
  let input = "200\n";
  for (let v = 0; v < 200; v += 1) {
    input += `${v} ${(v * 7 + 3) % 200}\n${v} ${(v + 1) % 200}\n`;
  }
  await expectSame(`${input}-1 -1\n`, true);
});
