// The search the page replays, with no document: the session's steps
// decoded, the trace lines they write, and the search's state after the
// steps applied so far. It owns that state; each step is applied, and
// undone, by changing only what that step changed, and a jump sets the
// state at its target from the steps at which each vertex was entered and
// left. The facts of a step, which its sentence and its question both
// state, are found here once.
/* exported Core */
const Core = (() => {
  const COLOUR = (colour) => (colour ? "T" : "F");

  // Whether a step of this kind examines one of its vertex's neighbours.
  const examinesNeighbour = (kind) => kind === "enter" || kind === "check" || kind === "conflict";

  // A position's name, "pair K" or "step K", and its address: the span
  // pairs' positions first (none in a session without a pair), then the
  // steps'.
  const nameOf = (position, span) => (position < span ? `pair ${position}` : `step ${position - span}`);
  const addressOf = (position, span) => `#${nameOf(position, span).replace(" ", "=")}`;

  const edgeKey = (a, b) => (a < b ? `${a}--${b}` : `${b}--${a}`);

  // The first index of ascending whose value is at least value.
  function lowerBound(ascending, value) {
    let low = 0;
    let high = ascending.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (ascending[middle] < value) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }

  // The values of ascending from low up to, not including, high.
  const between = (ascending, low, high) => ascending.slice(lowerBound(ascending, low), lowerBound(ascending, high));

  // The session as the drawer wrote it, decoded: each step as its kind's
  // name, vertex, neighbour and, for a conflict, the ids of the list it
  // skips. The trace lines, in the order the search entered their
  // vertices: each vertex's list is the neighbours its steps examined, in
  // order, and those a conflict skipped. traceOf is each vertex's line;
  // examined, for each step that examines a neighbour, where it stands in
  // its vertex's list; firstLook, whether a step is the first to examine
  // its edge; lastLook, for a step that leaves a vertex, the neighbour it
  // examined last; ordinal, for each step, how many steps of its sort
  // (root, leave, or one that examines a neighbour) come before it;
  // firstConflict the step from which on the odd cycle is marked. For
  // jumps: entering, the vertices in the order the search entered them,
  // enterSteps the steps that entered them and colourOf the colour each
  // got; leftAt, the step that left each vertex; and the steps, ascending,
  // that examined an edge first (looks) and that met a conflict.
  function decode(session) {
    const steps = [];
    for (let i = 0; i < session.steps.length; i += 3) {
      const [code, vertex, neighbour] = session.steps.slice(i, i + 3);
      steps.push({ kind: session.kinds[code], vertex, neighbour, skipped: [] });
    }
    for (const [step, ...ids] of session.skipped) {
      steps[step].skipped = ids;
    }
    const total = steps.length;
    const traceOf = [];
    const lists = [];
    const examined = [];
    const firstLook = [];
    const looked = new Set();
    const lastOf = [];
    const lastLook = [];
    const ordinal = [];
    const enterSteps = [];
    const colourOf = [];
    const leftAt = [];
    const looks = [];
    const conflicts = [];
    const sorts = { root: 0, leave: 0, look: 0 };
    let firstConflict = total + 1;
    steps.forEach(({ kind, vertex, neighbour, skipped }, i) => {
      const sort = examinesNeighbour(kind) ? "look" : kind;
      ordinal[i] = sorts[sort];
      sorts[sort] += 1;
      if (kind === "leave") {
        lastLook[i] = lastOf[vertex];
        leftAt[vertex] = i;
      }
      if (kind === "root" || kind === "enter") {
        const entered = kind === "root" ? vertex : neighbour;
        traceOf[entered] = lists.length;
        lists.push([]);
        enterSteps.push(i);
        colourOf[entered] = kind === "enter" && !colourOf[vertex];
      }
      if (examinesNeighbour(kind)) {
        const list = lists[traceOf[vertex]];
        examined[i] = list.length;
        list.push(neighbour, ...skipped);
        const key = edgeKey(vertex, neighbour);
        firstLook[i] = !looked.has(key);
        if (firstLook[i]) {
          looks.push(i);
        }
        looked.add(key);
        lastOf[vertex] = neighbour;
      }
      if (kind === "conflict") {
        conflicts.push(i);
        firstConflict = Math.min(firstConflict, i + 1);
      }
    });
    const entries = [];
    traceOf.forEach((line, vertex) => {
      entries[line] = vertex;
    });
    return {
      vertices: session.vertices,
      steps,
      total,
      cycle: session.cycle,
      traceOf,
      lists,
      examined,
      firstLook,
      lastLook,
      ordinal,
      firstConflict,
      entering: entries,
      enterSteps,
      colourOf,
      leftAt,
      looks,
      conflicts,
      // Each step's facts, found by the first search made of the replay.
      facts: [],
      // The text that opens a line, before its list.
      traceWords: session.trace,
      enteredBy: (line) => entries[line],
      verdict: session.verdict,
      certificate: session.certificate,
    };
  }

  // The entry as the drawer wrote it, decoded: each pair as its outcome's
  // name, its ids, the prompts asked again before it and, for a rejected
  // pair, the program's message. The lists are each vertex's adjacency list
  // once entry ended; a list only grows, by its end, so the list after K
  // pairs is the first addedAt[v] entries below K of it. added holds, in
  // order, the pairs that added an edge.
  function decodeEntry(session) {
    const pairs = [];
    const lists = Array.from({ length: session.vertices }, () => []);
    const addedAt = Array.from({ length: session.vertices }, () => []);
    const added = [];
    let rejected = 0;
    for (let i = 0; i < session.pairs.length; i += 4) {
      const [code, a, b, retries] = session.pairs.slice(i, i + 4);
      const outcome = session.outcomes[code];
      const index = pairs.length;
      let message = "";
      if (outcome === "added") {
        lists[a].push(b);
        lists[b].push(a);
        addedAt[a].push(index);
        addedAt[b].push(index);
        added.push(index);
      } else {
        message = session.messages[rejected];
        rejected += 1;
      }
      pairs.push({ outcome, a, b, retries, message });
    }
    return {
      pairs,
      total: pairs.length,
      lists,
      added,
      retry: session.retry,
      // Vertex's dump line after the first count pairs, as the program
      // writes it.
      line: (vertex, count) =>
        `${vertex}: ${lists[vertex].slice(0, lowerBound(addedAt[vertex], count)).map((id) => `${id}, `).join("")}`,
      // The ends of the edge that the pair shown at position pair added, if
      // it added one: pair 0 is the count alone.
      addedBy: (pair) => {
        const last = pair > 0 ? pairs[pair - 1] : null;
        return last?.outcome === "added" ? [last.a, last.b] : undefined;
      },
    };
  }

  // The search's state after the steps applied so far.
  class Search {
    constructor(replay) {
      this.replay = replay;
      this.step = 0;
      this.visited = new Array(replay.vertices).fill(false);
      this.colour = new Array(replay.vertices).fill(false);
      this.stack = [];
      // Each step's facts are found from the state before it, by running
      // the search through once: a jump reaches a state without passing
      // the steps before it.
      if (replay.facts.length < replay.total) {
        while (this.step < replay.total) {
          replay.facts.push(this.found());
          this.apply();
        }
        this.jumpTo(0);
      }
    }

    // The vertex being searched, or undefined between search trees.
    top() {
      return this.stack[this.stack.length - 1];
    }

    // p_isBipartite: false from the first conflict on.
    get flag() {
      return this.step < this.replay.firstConflict;
    }

    // The facts of the next step: its colours, whether it looks back at the
    // vertex's parent, whether a conflict cut the list it leaves short, the
    // vertices near it on the stack and the last one a vertex it leaves
    // examined.
    facts() {
      return this.replay.facts[this.step];
    }

    // The next step's facts, from the state before it.
    found() {
      const { kind, vertex: v, neighbour: w, skipped } = this.replay.steps[this.step];
      const previous = this.replay.steps[this.step - 1];
      return {
        step: this.step + 1,
        ordinal: this.replay.ordinal[this.step],
        kind,
        vertex: v,
        neighbour: w,
        skipped,
        vertexColour: COLOUR(this.colour[v]),
        // The colour the neighbour has, or gets when it is entered.
        neighbourColour: COLOUR(kind === "enter" ? !this.colour[v] : this.colour[w]),
        toParent: this.stack[this.stack.length - 2] === w,
        cutShort: previous !== undefined && previous.kind === "conflict" && previous.vertex === v,
        grandparent: this.stack[this.stack.length - 3],
        lastExamined: this.replay.lastLook[this.step],
        nextUnvisited: this.visited.indexOf(false, v + 1),
      };
    }

    // Applies the next step; returns its facts.
    apply() {
      const facts = this.facts();
      const { kind, vertex, neighbour } = facts;
      if (kind === "root" || kind === "enter") {
        this.enter(kind === "root" ? vertex : neighbour);
      } else if (kind === "leave") {
        this.stack.pop();
      }
      this.step += 1;
      return facts;
    }

    // Undoes the last step applied; returns its facts.
    unapply() {
      this.step -= 1;
      const facts = this.facts();
      const { kind, vertex, neighbour } = facts;
      if (kind === "root" || kind === "enter") {
        this.unenter(kind === "root" ? vertex : neighbour);
      } else if (kind === "leave") {
        this.stack.push(vertex);
      }
      return facts;
    }

    // Sets the state at step target, from any step; returns what differs:
    // the vertices entered between the two, in the order they were, which
    // are now entered if the jump went forward and no longer if back, the
    // steps between as [low, high), and the stack before.
    jumpTo(target) {
      const { entering, enterSteps, colourOf, leftAt } = this.replay;
      const forward = target > this.step;
      const low = Math.min(this.step, target);
      const high = Math.max(this.step, target);
      const changed = entering.slice(lowerBound(enterSteps, low), lowerBound(enterSteps, high));
      for (const vertex of changed) {
        this.visited[vertex] = forward;
        this.colour[vertex] = forward && colourOf[vertex];
      }
      const before = this.stack;
      // The stack at target: the vertices entered before it and not yet
      // left, which the search entered in their order on the stack.
      const entered = lowerBound(enterSteps, target);
      this.stack = entering.slice(0, entered).filter((vertex) => !(leftAt[vertex] < target));
      this.step = target;
      return { forward, changed, low, high, before };
    }

    // The facts of the last step applied, undefined at step 0.
    last() {
      return this.step === 0 ? undefined : this.replay.facts[this.step - 1];
    }

    // Whether the last step turned the flag false.
    flagChanged() {
      return this.step === this.replay.firstConflict;
    }

    enter(vertex) {
      this.visited[vertex] = true;
      this.colour[vertex] = this.replay.colourOf[vertex];
      this.stack.push(vertex);
    }

    unenter(vertex) {
      this.visited[vertex] = false;
      this.colour[vertex] = false;
      this.stack.pop();
    }
  }

  return { COLOUR, examinesNeighbour, nameOf, addressOf, edgeKey, between, decode, decodeEntry, Search };
})();
