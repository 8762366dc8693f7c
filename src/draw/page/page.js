// Steps through the search that bipartite-draw replayed from a transcript.
// The page holds the search's recorded steps; it searches nothing itself.
// Each step is applied, and undone, by changing only what that step changed.
"use strict";

const session = JSON.parse(document.getElementById("session").textContent);
const [ROOT, ENTER, CHECK, CONFLICT, LEAVE] = [0, 1, 2, 3, 4];
// Each step as [kind, vertex, neighbour], and a conflict's with the ids of
// the list it skips.
const steps = [];
for (let i = 0; i < session.steps.length; i += 3) {
  steps.push(session.steps.slice(i, i + 3));
}
for (const [step, ...ids] of session.skipped) {
  steps[step].push(ids);
}
const total = steps.length;
const COLOUR = (colour) => (colour ? "T" : "F");

const body = document.body;
const narration = document.getElementById("narration");
const verdict = document.getElementById("verdict");
const certificate = document.getElementById("certificate");
const noColouring = document.getElementById("no-colouring");
const position = document.getElementById("position");
const stackText = document.getElementById("stack");
const flagText = document.getElementById("flag");
const slider = document.getElementById("slider");
const speed = document.getElementById("speed");
const playButton = document.getElementById("play");

// The picture's elements, found by the titles Graphviz gives them.
const nodes = [];
const nodeList = document.querySelectorAll("#picture g.node");
for (const node of nodeList) {
  nodes[Number(node.querySelector("title").textContent)] = node;
}
const edgeKey = (a, b) => (a < b ? `${a}--${b}` : `${b}--${a}`);
const edges = new Map();
const edgeList = document.querySelectorAll("#picture g.edge");
for (const edge of edgeList) {
  const [a, b] = edge.querySelector("title").textContent.split("--").map(Number);
  edges.set(edgeKey(a, b), edge);
}

// The picture in layers, stacked on the one Graphviz drew: edges below,
// vertices above. A browser paints and rasterizes a whole layer again when
// one of its shapes changes, so a step costs what one small layer costs,
// not what thousands of shapes do. Vertices are small, and a layer of them
// holds one patch of the picture, so that layers take memory for the area
// their shapes cover, not each for the whole picture.
const EDGE_LAYER = 500;
const VERTEX_LAYER = 125;
{
  const svg = document.querySelector("#picture svg");
  const graph = svg.querySelector("g.graph");
  // Shapes moved out of the page cost nothing to style or lay out.
  graph.remove();
  const layers = (elements, size) => {
    const made = [];
    for (let first = 0; first < elements.length; first += size) {
      const layer = svg.cloneNode(false);
      const group = graph.cloneNode(false);
      group.removeAttribute("id");
      group.append(...Array.prototype.slice.call(elements, first, first + size));
      layer.classList.add("layer");
      layer.append(group);
      made.push(layer);
    }
    return made;
  };
  // Each vertex's circle as [x, y, rx, ry], in the order of nodeList.
  const circles = Array.from(nodeList, (node) => {
    const shape = node.querySelector("ellipse");
    return ["cx", "cy", "rx", "ry"].map((name) => Number(shape.getAttribute(name)));
  });
  // The patches: bands from top to bottom, each cut from left to right.
  const byHeight = Array.from(circles.keys()).sort((a, b) => circles[a][1] - circles[b][1]);
  const band = Math.max(VERTEX_LAYER, Math.ceil(Math.sqrt(byHeight.length * VERTEX_LAYER)));
  const patches = [];
  for (let first = 0; first < byHeight.length; first += band) {
    const cut = byHeight.slice(first, first + band).sort((a, b) => circles[a][0] - circles[b][0]);
    patches.push(...cut.map((i) => nodeList[i]));
  }
  const made = [...layers(edgeList, EDGE_LAYER), ...layers(patches, VERTEX_LAYER)];

  // Framed on the graph alone, without the caption and the page Graphviz
  // drew around it, so that it fills its column. The frame is found from
  // the shapes' own numbers: asking the browser would lay out the picture
  // once more. A path lies within its points, curves' included.
  const frame = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  const include = (x, y) => {
    frame.left = Math.min(frame.left, x);
    frame.right = Math.max(frame.right, x);
    frame.top = Math.min(frame.top, y);
    frame.bottom = Math.max(frame.bottom, y);
  };
  for (const [x, y, rx, ry] of circles) {
    include(x - rx, y - ry);
    include(x + rx, y + ry);
  }
  for (const edge of edgeList) {
    const numbers = edge.querySelector("path").getAttribute("d").match(/-?[\d.]+(?:e[-+]?\d+)?/g);
    for (let i = 0; i + 1 < numbers.length; i += 2) {
      include(Number(numbers[i]), Number(numbers[i + 1]));
    }
  }
  if (frame.left > frame.right) {
    Object.assign(frame, { left: 0, top: 0, right: 0, bottom: 0 });
  }
  const shift = graph.transform.baseVal.consolidate();
  const [dx, dy] = shift === null ? [0, 0] : [shift.matrix.e, shift.matrix.f];
  const margin = 8;
  const viewBox = [frame.left + dx - margin, frame.top + dy - margin,
    frame.right - frame.left + 2 * margin, frame.bottom - frame.top + 2 * margin].join(" ");
  for (const picture of [svg, ...made]) {
    picture.setAttribute("viewBox", viewBox);
    picture.removeAttribute("width");
    picture.removeAttribute("height");
  }
  svg.append(graph);
  svg.after(...made);
  // Hidden while the page was read: a browser lays out what it has read so
  // far, again and again as it reads, and the picture is most of the page.
  document.getElementById("drawing").hidden = false;
}
const cycle = session.cycle;
cycle.forEach((v, i) => {
  edges.get(edgeKey(v, cycle[(i + 1) % cycle.length])).setAttribute("data-on-cycle", "");
});

// The two arrays as the program dumps them, in rows of a fixed number of
// entries, a text each: a step writes again only the rows it changed and
// lays out those alone, and a page of thousands of vertices holds hundreds
// of texts, not thousands of elements. A changed entry has a span of its own.
const ROW = 10;
// Each row is labelled with its first index, by the stylesheet, out of the
// text a screen reader reads as the dump.
function rows(container) {
  const made = [];
  for (let first = 0; first < session.vertices; first += ROW) {
    const row = document.createElement("div");
    row.dataset.first = String(first);
    row.textContent = "F, ".repeat(Math.min(ROW, session.vertices - first));
    made.push(row);
  }
  container.append(...made);
  return made;
}
const visitedRows = rows(document.getElementById("visited"));
const colourRows = rows(document.getElementById("colours"));

// Writes the row that holds a vertex's entry from the array's values, the
// entry marked as changed or not.
function writeEntry(rowsOf, values, vertex, changed) {
  const first = vertex - (vertex % ROW);
  const end = Math.min(first + ROW, session.vertices);
  const text = (from, to) => values.slice(from, to).map((value) => `${COLOUR(value)}, `).join("");
  const row = rowsOf[first / ROW];
  if (changed) {
    const entry = document.createElement("span");
    entry.className = "changed";
    entry.textContent = text(vertex, vertex + 1);
    row.replaceChildren(text(first, vertex), entry, text(vertex + 1, end));
  } else {
    row.textContent = text(first, end);
  }
}

// The trace lines, in the order the search entered their vertices: each
// vertex's list is the neighbours its steps examined, in order, and those a
// conflict skipped. traceOf is each vertex's line; examined, for each step
// that examines a neighbour, where it stands in its vertex's list;
// firstConflict the step from which on the odd cycle is marked.
const traceOf = [];
const lists = [];
const examined = [];
let firstConflict = total + 1;
steps.forEach(([kind, vertex, neighbour, skipped], i) => {
  if (kind === ROOT || kind === ENTER) {
    const entered = kind === ROOT ? vertex : neighbour;
    traceOf[entered] = lists.length;
    lists.push([]);
  }
  if (kind === ENTER || kind === CHECK || kind === CONFLICT) {
    const list = lists[traceOf[vertex]];
    examined[i] = list.length;
    list.push(neighbour, ...(skipped || []));
  }
  if (kind === CONFLICT && firstConflict > total) {
    firstConflict = i + 1;
  }
});
const entries = [];
traceOf.forEach((line, vertex) => {
  entries[line] = vertex;
});
const openLine = (line) => `${session.trace}${entries[line]}: `;
// A line is hidden until the search enters its vertex and writes it.
const traceItems = lists.map((list, line) => {
  const item = document.createElement("li");
  item.textContent = openLine(line) + list.map((w) => `${w}, `).join("");
  item.hidden = true;
  return item;
});
document.getElementById("trace").append(...traceItems);

// Where the ids a conflict skipped start in each line; and the line and
// place of the id the step examines.
const struckFrom = [];
let markedLine = -1;
let markedAt = -1;
// Writes a line again, its examined id in a mark and its skipped ids
// struck through, each alone, so that its text stays the transcript's.
function writeLine(line) {
  const list = lists[line];
  const from = struckFrom[line] ?? list.length;
  const at = line === markedLine ? markedAt : -1;
  const parts = [];
  let text = openLine(line);
  list.forEach((id, i) => {
    if (i === at || i >= from) {
      const element = document.createElement(i === at ? "mark" : "s");
      element.textContent = String(id);
      parts.push(text, element);
      text = ", ";
    } else {
      text += `${id}, `;
    }
  });
  traceItems[line].replaceChildren(...parts, text);
}

// The search's state after the steps applied so far.
const state = {
  step: 0,
  visited: new Array(session.vertices).fill(false),
  colour: new Array(session.vertices).fill(false),
  stack: [],
  flag: true,
};
// What each applied step overwrote, so that undoing it restores exactly that.
const undo = [];

// The stack's ids, root first, in rows of a fixed number, as the arrays
// are: a step pushes or pops one id and lays out only the last row, not
// the text of a stack a thousand deep.
const STACK_ROW = Math.max(1, Math.floor(30 / (String(session.vertices - 1).length + 1)));
// Writes a row of the stack; a space ends it if a row follows, so that the
// rows read as the ids separated by spaces.
function showRow(row) {
  const first = (row - 1) * STACK_ROW;
  const ids = state.stack.slice(first, first + STACK_ROW).join(" ");
  stackText.children[row - 1].textContent = state.stack.length > first + STACK_ROW ? `${ids} ` : ids;
}
function push(vertex) {
  state.stack.push(vertex);
  nodes[vertex].setAttribute("data-on-stack", "");
  const rows = Math.ceil(state.stack.length / STACK_ROW);
  if (rows > stackText.children.length) {
    stackText.append(document.createElement("div"));
    if (rows > 1) {
      showRow(rows - 1);
    }
  }
  showRow(rows);
}
function pop() {
  nodes[state.stack.pop()].removeAttribute("data-on-stack");
  const rows = Math.ceil(state.stack.length / STACK_ROW);
  if (rows < stackText.children.length) {
    stackText.lastChild.remove();
  }
  if (rows > 0) {
    showRow(rows);
  }
}

function enter(vertex, colour) {
  state.visited[vertex] = true;
  state.colour[vertex] = colour;
  push(vertex);
  nodes[vertex].setAttribute("data-visited", "");
  nodes[vertex].setAttribute("data-colour", COLOUR(colour));
  writeEntry(visitedRows, state.visited, vertex, false);
  writeEntry(colourRows, state.colour, vertex, false);
  traceItems[traceOf[vertex]].hidden = false;
}

function unenter(vertex) {
  state.visited[vertex] = false;
  state.colour[vertex] = false;
  pop();
  nodes[vertex].removeAttribute("data-visited");
  nodes[vertex].removeAttribute("data-colour");
  writeEntry(visitedRows, state.visited, vertex, false);
  writeEntry(colourRows, state.colour, vertex, false);
  traceItems[traceOf[vertex]].hidden = true;
}

// Marks an edge with the kind of its first examination; true if this was it.
function see(vertex, neighbour, kind) {
  const edge = edges.get(edgeKey(vertex, neighbour));
  if (edge.hasAttribute("data-seen")) {
    return false;
  }
  edge.setAttribute("data-seen", kind);
  return true;
}

function apply() {
  const [kind, vertex, neighbour] = steps[state.step];
  const done = { seen: false, flag: state.flag };
  if (kind === ROOT) {
    enter(vertex, false);
  } else if (kind === ENTER) {
    done.seen = see(vertex, neighbour, "tree");
    enter(neighbour, !state.colour[vertex]);
  } else if (kind === CHECK) {
    done.seen = see(vertex, neighbour, "checked");
  } else if (kind === CONFLICT) {
    done.seen = see(vertex, neighbour, "conflict");
    state.flag = false;
    struckFrom[traceOf[vertex]] = examined[state.step] + 1;
    writeLine(traceOf[vertex]);
  } else {
    pop();
  }
  undo.push(done);
  state.step += 1;
}

function unapply() {
  state.step -= 1;
  const [kind, vertex, neighbour] = steps[state.step];
  const done = undo.pop();
  if (done.seen) {
    edges.get(edgeKey(vertex, neighbour)).removeAttribute("data-seen");
  }
  state.flag = done.flag;
  if (kind === ROOT) {
    unenter(vertex);
  } else if (kind === ENTER) {
    unenter(neighbour);
  } else if (kind === CONFLICT) {
    delete struckFrom[traceOf[vertex]];
    writeLine(traceOf[vertex]);
  } else if (kind === LEAVE) {
    push(vertex);
  }
}

function sentence(step) {
  if (step === 0) {
    return "Before the search: no vertex is visited, every colour is F, and p_isBipartite is true.";
  }
  const [kind, v, w, skipped] = steps[step - 1];
  const colour = (vertex) => COLOUR(state.colour[vertex]);
  switch (kind) {
    case ROOT:
      return `The root loop takes up ${v}, not yet visited: it keeps colour F and roots a new search tree.`;
    case ENTER:
      return `${w} is not yet visited: it gets colour ${colour(w)}, the opposite of ${v}'s ${colour(v)}, and the search goes down the tree edge ${v}\u2013${w}.`;
    case CHECK:
      return state.stack[state.stack.length - 2] === w
        ? `${v} looks back at its parent ${w}, which is visited and has colour ${colour(w)}, unlike ${v} (${colour(v)}): nothing changes.`
        : `${w} is visited and has colour ${colour(w)}, unlike ${v} (${colour(v)}): nothing changes.`;
    case CONFLICT:
      return `${w} is visited and has colour ${colour(w)}, like ${v}: a conflict, and p_isBipartite is false. ${
        skipped.length > 0
          ? `The rest of ${v}'s list (${skipped.join(", ")}) is skipped.`
          : `Nothing of ${v}'s list is left to skip.`
      }`;
    default: {
      const cut = step >= 2 && steps[step - 2][0] === CONFLICT && steps[step - 2][1] === v;
      return `${v}'s list is ${cut ? "cut short by its conflict" : "done"}: the search goes back to ${
        w >= 0 ? w : "the root loop"
      }.`;
    }
  }
}

// Scrolls a box, and only that box, to show one of its lines: smoothly over
// a short way, unless the reader prefers reduced motion; at once over a
// long one, as after End or the slider, where a smooth scroll would take
// seconds to arrive, and when the page opens.
const traceList = document.getElementById("trace");
const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");
let opened = false;
function keepInView(box, item) {
  const top = item.offsetTop;
  const bottom = top + item.offsetHeight;
  const view = box.clientHeight;
  if (top < box.scrollTop || bottom > box.scrollTop + view) {
    const target = top - view / 2;
    const far = Math.abs(target - box.scrollTop) > 2 * view;
    const instant = reducedMotion.matches || far || !opened;
    box.scrollTo({ top: target, behavior: instant ? "instant" : "smooth" });
  }
}

// The marks that belong to one step: the vertex being searched, its trace
// line, the edge and the id the step examines, and what the step changed in
// the arrays and the flag.
let marked = [];
let changedEntries = [];
function mark() {
  for (const [element, name] of marked) {
    element.removeAttribute(name);
  }
  for (const [rowsOf, values, vertex] of changedEntries) {
    writeEntry(rowsOf, values, vertex, false);
  }
  const unmarked = markedLine;
  markedLine = -1;
  if (unmarked >= 0) {
    writeLine(unmarked);
  }
  marked = [];
  changedEntries = [];
  const add = (element, name, value) => {
    element.setAttribute(name, value);
    marked.push([element, name]);
  };
  const top = state.stack[state.stack.length - 1];
  if (top !== undefined) {
    add(nodes[top], "data-current", "");
    add(traceItems[traceOf[top]], "aria-current", "step");
    keepInView(traceList, traceItems[traceOf[top]]);
  }
  if (state.step > 0) {
    const [kind, vertex, neighbour] = steps[state.step - 1];
    const entered = kind === ROOT ? vertex : kind === ENTER ? neighbour : -1;
    if (entered >= 0) {
      changedEntries.push([visitedRows, state.visited, entered]);
      if (kind === ENTER) {
        changedEntries.push([colourRows, state.colour, entered]);
      }
    }
    if (kind === ENTER || kind === CHECK || kind === CONFLICT || (kind === LEAVE && neighbour >= 0)) {
      add(edges.get(edgeKey(vertex, neighbour)), "data-current", "");
    }
    if (kind !== ROOT && kind !== LEAVE) {
      markedLine = traceOf[vertex];
      markedAt = examined[state.step - 1];
      writeLine(markedLine);
    }
    if (kind === CONFLICT && undo[undo.length - 1].flag) {
      add(flagText, "data-changed", "");
    }
  }
  for (const [rowsOf, values, vertex] of changedEntries) {
    writeEntry(rowsOf, values, vertex, true);
    keepInView(rowsOf[0].parentElement, rowsOf[Math.floor(vertex / ROW)]);
  }
}

// Zoom and pan: the picture scaled and moved as one, by a transform, which
// the browser composites without drawing the picture again. The vertex
// being searched stays in view: a zoom is made about it, and a step that
// takes it out of the box moves the picture to show it.
const drawing = document.getElementById("drawing");
const zoomBox = document.getElementById("zoom");
const view = { scale: 1, x: 0, y: 0 };
const ZOOM = 1.5;
const MOST_ZOOM = 32;
function showView() {
  const width = drawing.clientWidth;
  const height = drawing.clientHeight;
  view.x = Math.min(0, Math.max(width - width * view.scale, view.x));
  view.y = Math.min(0, Math.max(height - height * view.scale, view.y));
  zoomBox.style.transform = view.scale === 1 ? "" : `translate(${view.x}px, ${view.y}px) scale(${view.scale})`;
  drawing.toggleAttribute("data-zoomed", view.scale > 1);
}
// The centre of the vertex being searched in the box, or the box's centre.
function zoomCentre() {
  const box = drawing.getBoundingClientRect();
  const top = state.stack[state.stack.length - 1];
  if (top === undefined) {
    return [box.width / 2, box.height / 2];
  }
  const shape = nodes[top].getBoundingClientRect();
  return [shape.left + shape.width / 2 - box.left, shape.top + shape.height / 2 - box.top];
}
function zoomAt(factor, [x, y]) {
  const scale = Math.min(MOST_ZOOM, Math.max(1, view.scale * factor));
  view.x = x - ((x - view.x) * scale) / view.scale;
  view.y = y - ((y - view.y) * scale) / view.scale;
  view.scale = scale;
  showView();
}
function followCurrent() {
  const [x, y] = zoomCentre();
  if (x < 0 || y < 0 || x > drawing.clientWidth || y > drawing.clientHeight) {
    view.x += drawing.clientWidth / 2 - x;
    view.y += drawing.clientHeight / 2 - y;
    showView();
  }
}
// A wheel with Ctrl, or a touchpad's pinch, which sends one, zooms at the
// pointer; a drag moves the picture.
drawing.addEventListener("wheel", (event) => {
  if (event.ctrlKey || event.metaKey) {
    event.preventDefault();
    const box = drawing.getBoundingClientRect();
    zoomAt(event.deltaY < 0 ? 1.25 : 0.8, [event.clientX - box.left, event.clientY - box.top]);
  }
}, { passive: false });
drawing.addEventListener("pointerdown", (event) => {
  if (view.scale === 1 || event.button !== 0) {
    return;
  }
  drawing.setPointerCapture(event.pointerId);
  let [lastX, lastY] = [event.clientX, event.clientY];
  const move = (moved) => {
    view.x += moved.clientX - lastX;
    view.y += moved.clientY - lastY;
    [lastX, lastY] = [moved.clientX, moved.clientY];
    showView();
  };
  drawing.addEventListener("pointermove", move);
  drawing.addEventListener("pointerup", () => drawing.removeEventListener("pointermove", move), { once: true });
});

function render() {
  const step = state.step;
  body.dataset.step = String(step);
  slider.value = String(step);
  position.textContent = `step ${step} of ${total}`;
  narration.textContent = `Step ${step} of ${total}: ${sentence(step)}`;
  const last = step === total;
  if (last !== (verdict.textContent !== "")) {
    verdict.textContent = last ? session.verdict : "";
    certificate.textContent = last ? session.certificate : "";
  }
  flagText.textContent = String(state.flag);
  // The top of a deep stack, the vertex being searched, stays in view.
  stackText.scrollTop = stackText.scrollHeight;
  body.toggleAttribute("data-cycle", step >= firstConflict);
  noColouring.hidden = step < firstConflict;
  mark();
  if (view.scale > 1) {
    followCurrent();
  }
}

// The step goes into the address, without filling the history, once the
// stepping pauses: a browser lets a page replace its address only so often
// (Chromium 200 times in 10 s, then ignores it), and each replacement costs
// more than a step.
const ADDRESS_DELAY = 150;
let addressTimer = 0;
function keepInAddress() {
  clearTimeout(addressTimer);
  addressTimer = setTimeout(() => history.replaceState(null, "", `#step=${state.step}`), ADDRESS_DELAY);
}

// Goes to a step, closing any question left open: only a step forward asks.
function goTo(target) {
  closeQuestion();
  if (feedback.textContent !== "") {
    feedback.textContent = "";
  }
  const step = Math.max(0, Math.min(total, target));
  while (state.step < step) {
    apply();
  }
  while (state.step > step) {
    unapply();
  }
  render();
  keepInAddress();
}

// Predict mode: a step forward first asks what the step will be, and shows
// it once answered. A question is the step's right answer, the answers
// offered, as [answer, label], and why the right one is right.
const predictButton = document.getElementById("predict");
const quiz = document.getElementById("quiz");
const questionBox = document.getElementById("question");
const asking = document.getElementById("asking");
const answers = document.getElementById("answers");
const feedback = document.getElementById("feedback");
const scoreText = document.getElementById("score");
const score = { right: 0, asked: 0 };
let question = null;

function questionFor([kind, v, w]) {
  const colour = (vertex) => COLOUR(state.colour[vertex]);
  if (kind === ROOT) {
    // The vertex taken up, the one before it (visited, as every smaller
    // vertex is) and the next one not visited.
    const later = state.visited.indexOf(false, v + 1);
    const ids = [v, v - 1, later, v + 1, v + 2, v - 2].filter((id) => id >= 0 && id < session.vertices);
    const offered = [...new Set(ids)].slice(0, 3).sort((a, b) => a - b);
    return {
      asked: "The root loop looks for its next vertex: which does it take up?",
      right: String(v),
      offered: offered.map((id) => [String(id), String(id)]),
      why: `the root loop takes up the smallest vertex not yet visited: ${v}.`,
    };
  }
  if (kind === LEAVE) {
    const grandparent = state.stack[state.stack.length - 3];
    const last = steps[state.step - 1];
    const child = last[0] !== ROOT && last[1] === v ? last[2] : undefined;
    const ids = [w, -1, grandparent, child].filter((id) => id !== undefined && id !== v);
    const offered = [...new Set(ids)].slice(0, 3).sort((a, b) => (a < 0) - (b < 0) || a - b);
    const name = (id) => (id < 0 ? "root" : String(id));
    return {
      asked: `${v}'s list is ${last[0] === CONFLICT && last[1] === v ? "cut short" : "done"}: where does the search go back to?`,
      right: name(w),
      offered: offered.map((id) => [name(id), id < 0 ? "the root loop" : String(id)]),
      why: w >= 0
        ? `${v} was entered from ${w}, its parent: the search goes back to ${w}.`
        : `${v} is the root of its search tree: the search goes back to the root loop.`,
    };
  }
  const parent = state.stack[state.stack.length - 2] === w ? `, ${v}'s parent,` : "";
  const why = {
    [ENTER]: `${w} is not yet visited: it gets colour ${COLOUR(!state.colour[v])}, the opposite of ${v}'s ${colour(v)}, down a tree edge.`,
    [CHECK]: `${w}${parent} is visited and has colour ${colour(w)}, unlike ${v} (${colour(v)}): a check.`,
    [CONFLICT]: `${w} is visited and has colour ${colour(w)}, like ${v}: a conflict.`,
  };
  return {
    asked: `${v} looks at its neighbour ${w}: what happens?`,
    right: { [ENTER]: "enter", [CHECK]: "check", [CONFLICT]: "conflict" }[kind],
    offered: [
      ["enter", `enter ${w}: a tree edge, and ${w} gets the other colour`],
      ["check", "check: nothing changes"],
      ["conflict", "conflict: both ends have one colour"],
    ],
    why: why[kind],
  };
}

function ask() {
  question = questionFor(steps[state.step]);
  asking.textContent = question.asked;
  answers.replaceChildren(...question.offered.map(([value, label], i) => {
    const button = document.createElement("button");
    button.type = "button";
    button.dataset.answer = value;
    button.setAttribute("aria-keyshortcuts", String(i + 1));
    button.textContent = `${i + 1}. ${label}`;
    return button;
  }));
  if (feedback.textContent !== "") {
    feedback.textContent = "";
  }
  questionBox.hidden = false;
}

function closeQuestion() {
  if (question === null) {
    return;
  }
  question = null;
  const focused = answers.contains(document.activeElement);
  questionBox.hidden = true;
  answers.replaceChildren();
  // The answer clicked goes with its question: the focus stays by the step.
  if (focused) {
    document.getElementById("forward").focus();
  }
}

function answer(value) {
  const { right, why } = question;
  score.asked += 1;
  score.right += value === right ? 1 : 0;
  scoreText.textContent = `${score.right} of ${score.asked}`;
  goTo(state.step + 1);
  feedback.textContent = `${value === right ? "Right" : "Not this time"}: ${why}`;
}

answers.addEventListener("click", (event) => {
  const button = event.target.closest("button");
  if (button !== null && question !== null) {
    answer(button.dataset.answer);
  }
});

function togglePredict() {
  const on = body.dataset.mode !== "predict";
  closeQuestion();
  if (on) {
    body.dataset.mode = "predict";
  } else {
    delete body.dataset.mode;
  }
  predictButton.setAttribute("aria-pressed", String(on));
  quiz.hidden = !on;
}
predictButton.addEventListener("click", togglePredict);

// A step forward, which in predict mode asks first, and waits for the answer.
function forward() {
  if (body.dataset.mode !== "predict" || state.step === total) {
    goTo(state.step + 1);
  } else if (question === null) {
    ask();
  }
}

let playing = null;
function pause() {
  clearInterval(playing);
  playing = null;
  playButton.textContent = "Play";
}
function play() {
  if (state.step === total) {
    goTo(0);
  }
  playButton.textContent = "Pause";
  playing = setInterval(() => {
    forward();
    if (state.step === total) {
      pause();
    }
  }, Number(speed.value));
}
function toggle() {
  if (playing === null) {
    play();
  } else {
    pause();
  }
}

document.getElementById("first").addEventListener("click", () => goTo(0));
document.getElementById("back").addEventListener("click", () => goTo(state.step - 1));
document.getElementById("forward").addEventListener("click", forward);
document.getElementById("last").addEventListener("click", () => goTo(total));
playButton.addEventListener("click", toggle);
slider.addEventListener("input", () => goTo(Number(slider.value)));
speed.addEventListener("change", () => {
  if (playing !== null) {
    pause();
    play();
  }
});

// The keys work wherever the focus is, but for the controls' own: the
// slider and the speed take the arrows, a button takes the space. While a
// question is open, its answers' numbers answer it.
const keys = {
  ArrowLeft: () => goTo(state.step - 1),
  ArrowRight: forward,
  Home: () => goTo(0),
  End: () => goTo(total),
  " ": toggle,
  p: togglePredict,
  "+": () => zoomAt(ZOOM, zoomCentre()),
  "=": () => zoomAt(ZOOM, zoomCentre()),
  "-": () => zoomAt(1 / ZOOM, zoomCentre()),
  0: () => zoomAt(1 / view.scale, zoomCentre()),
};
document.addEventListener("keydown", (event) => {
  const target = event.target;
  const own =
    target instanceof HTMLInputElement ||
    target instanceof HTMLSelectElement ||
    (event.key === " " && target instanceof HTMLButtonElement);
  if (own || event.altKey || event.ctrlKey || event.metaKey) {
    return;
  }
  const offered = question === null ? undefined : question.offered[Number(event.key) - 1];
  if (/^[1-9]$/.test(event.key) && offered !== undefined) {
    event.preventDefault();
    answer(offered[0]);
  } else if (event.key in keys) {
    event.preventDefault();
    keys[event.key]();
  }
});

function fromAddress() {
  const match = /^#step=(\d+)$/.exec(location.hash);
  goTo(match ? Number(match[1]) : 0);
}
window.addEventListener("hashchange", fromAddress);
fromAddress();
opened = true;
