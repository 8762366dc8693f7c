// Colour it yourself: the picture becomes an exercise at step 0. Each
// vertex, focusable in id order (the arrows move between them), turns F,
// then T, then uncoloured again when clicked or pressed (Enter or Space);
// Check says which vertices are left and which edges join one colour, or
// that the colouring is a two-colouring; once every vertex is coloured and
// an edge still joins one colour on a graph that no colouring could mend,
// "Why can't it be done?" shows the certificate's odd cycle. In homework
// the same picture takes the proof of the verdict: the two sides, coloured
// as in the exercise, or an odd cycle, its vertices chosen in order (the
// last one chosen, chosen again, is taken back). Leaving takes off every
// mark the exercise put on. It owns the learner's colours, cycle and those
// marks.
/* exported createExercise */
function createExercise(replay, picture) {
  const body = document.body;
  const button = document.getElementById("colour-it");
  const panel = document.getElementById("exercise");
  const said = document.getElementById("exercise-feedback");
  const whyButton = document.getElementById("why");
  const checkButton = document.getElementById("check");
  const sidesDone = document.getElementById("sides-done");
  const cycleDone = document.getElementById("cycle-done");
  const cycleShown = document.getElementById("cycle-shown");
  const cycleText = document.getElementById("cycle");
  const NEXT = { undefined: "F", F: "T", T: undefined };
  let guesses = [];
  let cycle = [];
  let marked = [];
  let on = false;
  let modeBefore;
  // What the picture is taking: "exercise", "sides" or "cycle"; and, for a
  // proof, whom to give it to once done.
  let purpose = "exercise";
  let proved = null;

  const vertices = () => Array.from({ length: picture.vertexCount() }, (_, v) => picture.node(v));
  const label = (v) => {
    if (purpose === "cycle") {
      const at = cycle.indexOf(v);
      return `vertex ${v}, ${at < 0 ? "not chosen" : `number ${at + 1} of the cycle`}`;
    }
    return `vertex ${v}, ${guesses[v] === undefined ? "uncoloured" : `colour ${guesses[v]}`}`;
  };

  function unmark() {
    for (const [element, name] of marked) {
      element.removeAttribute(name);
    }
    marked = [];
    body.removeAttribute("data-why");
    whyButton.hidden = true;
  }
  function mark(element, name) {
    element.setAttribute(name, "");
    marked.push([element, name]);
  }

  function colour(v) {
    guesses[v] = NEXT[guesses[v]];
    const node = picture.node(v);
    if (guesses[v] === undefined) {
      node.removeAttribute("data-guess");
    } else {
      node.setAttribute("data-guess", guesses[v]);
    }
    node.setAttribute("aria-label", label(v));
    unmark();
    // A check's findings are stale once a colour changes; a proof's
    // instructions stay.
    if (purpose === "exercise") {
      said.textContent = "";
    }
  }

  // Chooses v as the cycle's next vertex; the last one chosen, again,
  // takes it back.
  function choose(v) {
    if (cycle.at(-1) === v) {
      cycle.pop();
      picture.node(v).removeAttribute("data-chosen");
    } else {
      cycle.push(v);
      picture.node(v).setAttribute("data-chosen", "");
    }
    picture.node(v).setAttribute("aria-label", label(v));
    cycleText.textContent = cycle.join(" ");
  }

  // An edge whose two ends are coloured alike is wrong whatever the
  // vertices still uncoloured get, and is marked at once.
  function check() {
    unmark();
    const left = vertices().map((_, v) => v).filter((v) => guesses[v] === undefined);
    for (const v of left) {
      mark(picture.node(v), "data-uncoloured");
    }
    const same = picture.edges().filter(([a, b]) => guesses[a] !== undefined && guesses[a] === guesses[b]);
    for (const [, , element] of same) {
      mark(element, "data-same-colour");
    }
    const told = [];
    if (left.length > 0) {
      told.push(left.length === 1 ? `1 vertex is not coloured yet: ${left[0]}.`
        : `${left.length} vertices are not coloured yet: ${left.join(", ")}.`);
    }
    if (same.length > 0) {
      // The first few named: a long list would read as noise.
      const named = same.slice(0, 12).map(([a, b]) => `${a}\u2013${b}`).join(", ");
      const more = same.length > 12 ? `, and ${same.length - 12} more` : "";
      told.push(`${same.length === 1 ? "1 edge joins" : `${same.length} edges join`} two vertices of one colour (marked): ${named}${more}.`);
    } else if (left.length === 0) {
      told.push("No edge joins two vertices of one colour: this is a two-colouring. The search finds one too: leave the exercise and step through it to compare.");
    }
    said.textContent = told.join(" ");
    // Offered only where every colouring fails, and only once this one is
    // whole: before, its presence would give the verdict away.
    whyButton.hidden = !(left.length === 0 && same.length > 0 && replay.cycle.length > 0);
  }

  function why() {
    const cycle = replay.cycle;
    body.setAttribute("data-why", "");
    said.textContent = `The graph has the cycle ${[...cycle, cycle[0]].join(" \u2013 ")}, of ${cycle.length} vertices. Round a cycle the colours must alternate, F, T, F, …; with an odd number of vertices, the last and the first, which are neighbours, would get one colour. A cycle of odd length cannot be two-coloured, so neither can the graph.`;
  }

  const INSTRUCTIONS = {
    exercise: "Click a vertex, or press Enter on it, to give it colour F, then T, then none; then Check.",
    sides: "Give every vertex its side: click it, or press Enter on it, for F, then T, then none; then say these are the sides.",
    cycle: "Click the cycle's vertices in order round it, or press Enter on each; the last one again takes it back. The edge from the last to the first closes it.",
  };

  // Enters the exercise; or, given what to prove ("sides" or "cycle") and
  // whom to give the proof to, takes that proof.
  function enter(proof = "exercise", then = null) {
    on = true;
    purpose = proof;
    proved = then;
    modeBefore = body.dataset.mode;
    body.dataset.mode = purpose === "cycle" ? "cycle" : "colour";
    button.setAttribute("aria-pressed", String(purpose === "exercise"));
    panel.hidden = false;
    checkButton.hidden = purpose !== "exercise";
    sidesDone.hidden = purpose !== "sides";
    cycleDone.hidden = purpose !== "cycle";
    cycleShown.hidden = purpose !== "cycle";
    guesses = [];
    cycle = [];
    cycleText.textContent = "";
    vertices().forEach((node, v) => {
      node.setAttribute("tabindex", v === 0 ? "0" : "-1");
      node.setAttribute("role", "button");
      node.setAttribute("aria-label", label(v));
    });
    said.textContent = INSTRUCTIONS[purpose];
  }

  // Gives the proof taken to whom asked for it.
  function done() {
    const then = proved;
    const proof = { cycle: [...cycle], sides: [...guesses] };
    leave();
    then(proof);
  }

  function leave() {
    if (!on) {
      return;
    }
    on = false;
    unmark();
    for (const node of vertices()) {
      for (const name of ["data-guess", "data-chosen", "tabindex", "role", "aria-label"]) {
        node.removeAttribute(name);
      }
    }
    guesses = [];
    cycle = [];
    proved = null;
    if (modeBefore === undefined) {
      delete body.dataset.mode;
    } else {
      body.dataset.mode = modeBefore;
    }
    button.setAttribute("aria-pressed", "false");
    panel.hidden = true;
    said.textContent = "";
  }

  const activate = (v) => (purpose === "cycle" ? choose(v) : colour(v));

  const vertexOf = (element) => {
    const node = element instanceof Element ? element.closest("g.node") : null;
    return node === null ? -1 : Number(node.querySelector("title").textContent);
  };

  document.getElementById("drawing").addEventListener("click", (event) => {
    const v = vertexOf(event.target);
    if (on && v >= 0) {
      activate(v);
    }
  });
  checkButton.addEventListener("click", check);
  whyButton.addEventListener("click", why);
  sidesDone.addEventListener("click", done);
  cycleDone.addEventListener("click", done);

  return {
    on: () => on,
    // Whether the picture takes a proof, not the exercise.
    proving: () => on && purpose !== "exercise",
    enter,
    leave,
    // A key pressed on a vertex of the exercise: true if it was the
    // exercise's own.
    key(event) {
      const v = vertexOf(event.target);
      if (!on || v < 0) {
        return false;
      }
      const moves = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };
      if (event.key === "Enter" || event.key === " ") {
        activate(v);
      } else if (event.key in moves) {
        const next = Math.max(0, Math.min(picture.vertexCount() - 1, v + moves[event.key]));
        picture.node(v).setAttribute("tabindex", "-1");
        picture.node(next).setAttribute("tabindex", "0");
        picture.node(next).focus();
      } else {
        return false;
      }
      return true;
    },
  };
}
