// Colour it yourself: the picture becomes an exercise at step 0. Each
// vertex, focusable in id order (the arrows move between them), turns F,
// then T, then uncoloured again when clicked or pressed (Enter or Space);
// Check says which vertices are left and which edges join one colour, or
// that the colouring is a two-colouring; once every vertex is coloured and
// an edge still joins one colour on a graph that no colouring could mend,
// "Why can't it be done?" shows the certificate's odd cycle. Leaving takes
// off every mark the exercise put on. It owns the learner's colours and
// those marks.
/* exported createExercise */
function createExercise(replay, picture) {
  const body = document.body;
  const button = document.getElementById("colour-it");
  const panel = document.getElementById("exercise");
  const said = document.getElementById("exercise-feedback");
  const whyButton = document.getElementById("why");
  const NEXT = { undefined: "F", F: "T", T: undefined };
  let guesses = [];
  let marked = [];
  let on = false;
  let modeBefore;

  const vertices = () => Array.from({ length: picture.vertexCount() }, (_, v) => picture.node(v));
  const label = (v) => `vertex ${v}, ${guesses[v] === undefined ? "uncoloured" : `colour ${guesses[v]}`}`;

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
    said.textContent = "";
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

  function enter() {
    on = true;
    modeBefore = body.dataset.mode;
    body.dataset.mode = "colour";
    button.setAttribute("aria-pressed", "true");
    panel.hidden = false;
    guesses = [];
    vertices().forEach((node, v) => {
      node.setAttribute("tabindex", v === 0 ? "0" : "-1");
      node.setAttribute("role", "button");
      node.setAttribute("aria-label", label(v));
    });
    said.textContent = "Click a vertex, or press Enter on it, to give it colour F, then T, then none; then Check.";
  }

  function leave() {
    if (!on) {
      return;
    }
    on = false;
    unmark();
    for (const node of vertices()) {
      for (const name of ["data-guess", "tabindex", "role", "aria-label"]) {
        node.removeAttribute(name);
      }
    }
    guesses = [];
    if (modeBefore === undefined) {
      delete body.dataset.mode;
    } else {
      body.dataset.mode = modeBefore;
    }
    button.setAttribute("aria-pressed", "false");
    panel.hidden = true;
    said.textContent = "";
  }

  const vertexOf = (element) => {
    const node = element instanceof Element ? element.closest("g.node") : null;
    return node === null ? -1 : Number(node.querySelector("title").textContent);
  };

  document.getElementById("drawing").addEventListener("click", (event) => {
    const v = vertexOf(event.target);
    if (on && v >= 0) {
      colour(v);
    }
  });
  document.getElementById("check").addEventListener("click", check);
  whyButton.addEventListener("click", why);

  return {
    on: () => on,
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
        colour(v);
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
