// The search the page replays, with no document: the session's steps
// decoded, the trace lines they write, and the search's state after the
// steps applied so far. It owns that state; each step is applied, and
// undone, by changing only what that step changed. The facts of a step,
// which its sentence and its question both state, are found here once.
/* exported Core */
const Core = (() => {
  const COLOUR = (colour) => (colour ? "T" : "F");

  // Whether a step of this kind examines one of its vertex's neighbours.
  const examinesNeighbour = (kind) => kind === "enter" || kind === "check" || kind === "conflict";

  const edgeKey = (a, b) => (a < b ? `${a}--${b}` : `${b}--${a}`);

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
  // firstConflict the step from which on the odd cycle is marked.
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
    const sorts = { root: 0, leave: 0, look: 0 };
    let firstConflict = total + 1;
    steps.forEach(({ kind, vertex, neighbour, skipped }, i) => {
      const sort = examinesNeighbour(kind) ? "look" : kind;
      ordinal[i] = sorts[sort];
      sorts[sort] += 1;
      if (kind === "leave") {
        lastLook[i] = lastOf[vertex];
      }
      if (kind === "root" || kind === "enter") {
        const entered = kind === "root" ? vertex : neighbour;
        traceOf[entered] = lists.length;
        lists.push([]);
      }
      if (examinesNeighbour(kind)) {
        const list = lists[traceOf[vertex]];
        examined[i] = list.length;
        list.push(neighbour, ...skipped);
        const key = edgeKey(vertex, neighbour);
        firstLook[i] = !looked.has(key);
        looked.add(key);
        lastOf[vertex] = neighbour;
      }
      if (kind === "conflict" && firstConflict > total) {
        firstConflict = i + 1;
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
      // The text that opens a line, before its list.
      openLine: (line) => `${session.trace}${entries[line]}: `,
      verdict: session.verdict,
      certificate: session.certificate,
    };
  }

  // The search's state after the steps applied so far, and what each step
  // it applied overwrote, so that undoing it restores exactly that.
  class Search {
    constructor(replay) {
      this.replay = replay;
      this.step = 0;
      this.visited = new Array(replay.vertices).fill(false);
      this.colour = new Array(replay.vertices).fill(false);
      this.stack = [];
      this.flag = true;
      this.done = [];
    }

    // The vertex being searched, or undefined between search trees.
    top() {
      return this.stack[this.stack.length - 1];
    }

    // The facts of the next step, from the state before it: its colours,
    // whether it looks back at the vertex's parent, whether a conflict cut
    // the list it leaves short, the vertices near it on the stack and the
    // last one a vertex it leaves examined.
    facts() {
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
      this.done.push({ facts, flag: this.flag });
      if (kind === "root") {
        this.enter(vertex, false);
      } else if (kind === "enter") {
        this.enter(neighbour, !this.colour[vertex]);
      } else if (kind === "conflict") {
        this.flag = false;
      } else if (kind === "leave") {
        this.stack.pop();
      }
      this.step += 1;
      return facts;
    }

    // Undoes the last step applied; returns its facts.
    unapply() {
      this.step -= 1;
      const { facts, flag } = this.done.pop();
      const { kind, vertex, neighbour } = facts;
      this.flag = flag;
      if (kind === "root") {
        this.unenter(vertex);
      } else if (kind === "enter") {
        this.unenter(neighbour);
      } else if (kind === "leave") {
        this.stack.push(vertex);
      }
      return facts;
    }

    // The facts of the last step applied, undefined at step 0.
    last() {
      return this.done.length === 0 ? undefined : this.done[this.done.length - 1].facts;
    }

    // Whether the last step turned the flag false.
    flagChanged() {
      const done = this.done[this.done.length - 1];
      return done !== undefined && done.facts.kind === "conflict" && done.flag;
    }

    enter(vertex, colour) {
      this.visited[vertex] = true;
      this.colour[vertex] = colour;
      this.stack.push(vertex);
    }

    unenter(vertex) {
      this.visited[vertex] = false;
      this.colour[vertex] = false;
      this.stack.pop();
    }
  }

  return { COLOUR, examinesNeighbour, edgeKey, decode, Search };
})();
