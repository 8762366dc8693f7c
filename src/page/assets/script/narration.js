// What the page says of a step, with no document: the sentence that tells
// what the last step did, and the question predict mode asks before a step,
// both from the step's facts (Core's Search.facts); the sentence that
// tells what the program did with a pair of the entry; and the verdict's
// question, and whether a proof of its answer holds.
/* exported Narration */
const Narration = (() => {
  // The sentence for the position after facts' step; at step 0, facts is
  // undefined.
  function sentence(facts) {
    if (facts === undefined) {
      return "Entry has ended, at a negative pair or the end of input. Before the search: no vertex is visited, so none has a colour yet, though vertexColor[] starts all F; and p_isBipartite is true.";
    }
    const { kind, vertex: v, neighbour: w, skipped, vertexColour, neighbourColour } = facts;
    switch (kind) {
      case "root":
        return `The root loop takes up ${v}, not yet visited: it keeps colour F and roots a new search tree.`;
      case "enter":
        return `${w} is not yet visited: it gets colour ${neighbourColour}, the opposite of ${v}'s ${vertexColour}, and the search goes down the tree edge ${v}\u2013${w}.`;
      case "check":
        return facts.toParent
          ? `${v} looks back at its parent ${w}, which is visited and has colour ${neighbourColour}, unlike ${v} (${vertexColour}): nothing changes.`
          : `${w} is visited and has colour ${neighbourColour}, unlike ${v} (${vertexColour}): nothing changes.`;
      case "conflict":
        return `${w} is visited and has colour ${neighbourColour}, like ${v}: a conflict, and p_isBipartite is false. ${
          skipped.length > 0
            ? `The rest of ${v}'s list (${skipped.join(", ")}) is skipped.`
            : `Nothing of ${v}'s list is left to skip.`
        }`;
      default:
        return `${v}'s list is ${facts.cutShort ? "cut short by its conflict" : "done"}: the search goes back to ${
          w >= 0 ? w : "the root loop"
        }.`;
    }
  }

  // What the program did with the pair at index of entry, over a graph of
  // so many vertices, and why, starting in lower case.
  function told(entry, index, vertices) {
    const { outcome, a, b } = entry.pairs[index];
    switch (outcome) {
      case "added":
        return `the pair of ${a} and ${b} is added: ${b} goes on the end of ${a}'s list, and ${a} on the end of ${b}'s.`;
      case "range": {
        const out = [...new Set([a, b])].filter((id) => id >= vertices);
        return `the pair ${a} ${b} is rejected: ${out.join(" and ")} ${out.length > 1 ? "are" : "is"} out of bounds, 0 to ${vertices - 1}. Nothing changes.`;
      }
      case "loop":
        return `the pair ${a} ${b} is rejected: it joins ${a} to itself, a loop. Nothing changes.`;
      default:
        return `the pair ${a} ${b} is rejected: ${b} is already on ${a}'s list, and ${a} on ${b}'s. Nothing changes.`;
    }
  }
  const capital = (text) => text.charAt(0).toUpperCase() + text.slice(1);

  // The sentence for the position after the first count pairs of entry,
  // over a graph of so many vertices.
  function pairSentence(entry, count, vertices) {
    if (count === 0) {
      if (vertices < 2) {
        return vertices === 0
          ? "The vertex count is read: no vertex, so every pair is out of bounds."
          : "The vertex count is read: one vertex, 0, with an empty list.";
      }
      return `The vertex count is read: ${vertices} vertices, 0 to ${vertices - 1}, each with an empty list.`;
    }
    const { retries } = entry.pairs[count - 1];
    if (retries === 0) {
      return capital(told(entry, count - 1, vertices));
    }
    // An id read before the bad token stays, and the next integer typed
    // becomes the other: the pair named may not be one line's typing.
    return `A token was not an integer: the rest of its line was thrown away, and the prompt asked again${retries > 1 ? `, ${retries} times` : ""}: "${entry.retry.trimEnd()}". The ids are read one at a time, so this pair may take them from two lines. Then ${told(entry, count - 1, vertices)}`;
  }

  // The question before the pair at index of entry, asked as the search's
  // are: the pair in one form whatever its outcome, its ids in increasing
  // order (the transcript holds no echo of an added pair's own order, and
  // an order kept for the rejected alone would tell them apart), the four
  // outcomes, and why.
  function pairQuestion(entry, index, vertices) {
    const { outcome, a, b } = entry.pairs[index];
    return {
      asked: `The pair ${Math.min(a, b)} ${Math.max(a, b)} is read: what does the program do?`,
      right: outcome,
      offered: turned([
        ["added", "added: an edge on both lists"],
        ["range", "rejected: out of bounds"],
        ["loop", "rejected: a loop"],
        ["repeat", "rejected: already a neighbour"],
      ], index),
      why: told(entry, index, vertices),
    };
  }

  // The answers offered, as [answer, label], turned by the question's
  // ordinal among the questions of its sort, so that the right one does not
  // always stand in one place, and the same page asks the same way.
  const turned = (offered, ordinal) => offered.map((_, i) => offered[(i + ordinal) % offered.length]);
  const vertex = (id) => (id < 0 ? "the root loop" : `vertex ${id}`);

  // The question before facts' step, over a graph of so many vertices: the
  // step's right answer, the answers offered, as [answer, label], and why
  // the right one is right. A question with fewer than two answers offered
  // is not asked.
  function question(facts, vertices) {
    const { kind, vertex: v, neighbour: w, vertexColour, neighbourColour, ordinal } = facts;
    if (kind === "root") {
      // The vertex taken up, the one before it (visited, as every smaller
      // vertex is) and the next one not visited.
      const ids = [v, v - 1, facts.nextUnvisited, v + 1, v + 2, v - 2].filter((id) => id >= 0 && id < vertices);
      const offered = [...new Set(ids)].slice(0, 3).sort((a, b) => a - b);
      return {
        asked: "The root loop looks for its next vertex: which does it take up?",
        right: String(v),
        offered: turned(offered.map((id) => [String(id), vertex(id)]), ordinal),
        why: `the root loop takes up the smallest vertex not yet visited: ${v}.`,
      };
    }
    if (kind === "leave") {
      const ids = [w, -1, facts.grandparent, facts.lastExamined].filter((id) => id !== undefined && id !== v);
      const offered = [...new Set(ids)].slice(0, 3).sort((a, b) => (a < 0) - (b < 0) || a - b);
      const name = (id) => (id < 0 ? "root" : String(id));
      return {
        asked: `${v}'s list is ${facts.cutShort ? "cut short" : "done"}: where does the search go back to?`,
        right: name(w),
        offered: turned(offered.map((id) => [name(id), vertex(id)]), ordinal),
        why: w >= 0
          ? `${v} was entered from ${w}, its parent: the search goes back to ${w}.`
          : `${v} is the root of its search tree: the search goes back to the root loop.`,
      };
    }
    const parent = facts.toParent ? `, ${v}'s parent,` : "";
    const why = {
      enter: `${w} is not yet visited: it gets colour ${neighbourColour}, the opposite of ${v}'s ${vertexColour}, down a tree edge.`,
      check: `${w}${parent} is visited and has colour ${neighbourColour}, unlike ${v} (${vertexColour}): a check.`,
      conflict: `${w} is visited and has colour ${neighbourColour}, like ${v}: a conflict.`,
    };
    return {
      asked: `${v} looks at its neighbour ${w}: what happens?`,
      right: kind,
      offered: turned([
        ["enter", `enter ${w}: a tree edge, and ${w} gets the other colour`],
        ["check", "check: nothing changes"],
        ["conflict", "conflict: both ends have one colour"],
      ], ordinal),
      why: why[kind],
    };
  }

  // The question after the last step, in homework: is the graph
  // bipartite? Its answer is then proved, by an odd cycle or by the sides.
  const verdictQuestion = () => ({
    asked: "Is the graph bipartite?",
    offered: [
      ["yes", "yes: give its two sides"],
      ["no", "no: give an odd cycle"],
    ],
  });

  // Why a proof of the verdict fails, or "" when it holds, over the
  // lists, each vertex's neighbours: for "no", cycle, the ids in the order
  // chosen, must be an odd cycle, any of the graph's; for "yes", sides, each
  // vertex's side ("F", "T", or undefined), must be a two-colouring.
  function proofFault(lists, answer, { cycle, sides }) {
    if (answer === "no") {
      if (cycle.length < 3) {
        return `not a cycle: it has ${cycle.length} vertices, fewer than 3`;
      }
      const met = new Set();
      for (const [i, v] of cycle.entries()) {
        const next = cycle[(i + 1) % cycle.length];
        if (met.has(v)) {
          return `not a cycle: it meets ${v} twice`;
        }
        met.add(v);
        if (!lists[v].includes(next)) {
          return `not a cycle: ${v} and ${next} are not neighbours`;
        }
      }
      return cycle.length % 2 === 0 ? `an even cycle, of ${cycle.length} vertices` : "";
    }
    const missing = lists.findIndex((_, v) => sides[v] === undefined);
    if (missing >= 0) {
      return `vertex ${missing} is on neither side`;
    }
    for (const [v, list] of lists.entries()) {
      const w = list.find((id) => v < id && sides[id] === sides[v]);
      if (w !== undefined) {
        return `the edge ${v} ${w} lies inside side ${sides[v]}`;
      }
    }
    return "";
  }

  // A proof as an answer sheet writes it, after "verdict: ".
  function proofLine(answer, { cycle, sides }) {
    if (answer === "no") {
      return `no; odd cycle:${cycle.map((v) => ` ${v}`).join("")}`;
    }
    const side = (colour) => sides.flatMap((s, v) => (s === colour ? [` ${v}`] : [])).join("");
    return `yes; F:${side("F")}; T:${side("T")}`;
  }

  return { sentence, pairSentence, question, pairQuestion, verdictQuestion, proofFault, proofLine };
})();
