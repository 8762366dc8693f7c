"""What bipartite-draw's page must show, modelled here without the project's
code: the sessions the page tests draw, the search's steps and the entry's
pairs read from the transcript's own dumps and messages, the page's whole
contract at each position, the script that reads that contract off the
page, and the colour arithmetic of the contrast checks."""

import random
import re
import subprocess

# The program the sessions run through, set by the harness from its command
# line.
BIPARTITE = None
HEADER = "Adjacencies: All Vertices and their respective adj lists:\n"
NOTE = "NOTE: All vertex IDs must be from zero to "
TRACE = "getAdjVertices() find vertices adjacent to "

def random_session(seed, vertices, pairs):
    rng = random.Random(seed)
    lines = [f"{rng.randrange(vertices)} {rng.randrange(vertices)}" for _ in range(pairs)]
    return f"{vertices}\n" + "\n".join(lines) + "\n-1 -1\n"

SESSIONS = {
    "tree": "6\n0 1\n0 2\n1 3\n1 4\n2 5\n-1 -1\n",
    "even cycle": "4\n0 1\n1 2\n2 3\n3 0\n-1 -1\n",
    "triangle with a tail": "4\n0 1\n1 2\n2 0\n2 3\n-1 -1\n",
    "two components": "7\n0 1\n2 3\n3 4\n4 2\n5 6\n-1 -1\n",
    "no edges": "3\n-1 -1\n",
    "zero vertices": "0\n-1 -1\n",
    "one vertex": "1\n-1 -1\n",
    "rejected pairs": "5\n3 3\n0 9\nzero 1\n0 1\n1 0\n5 0\n1 2\n2 0\n-1 -1\n",
    "random, 12 vertices": random_session(1, 12, 20),
    "random, 15 vertices": random_session(2, 15, 30),
}

def transcript_of(session_input):
    return subprocess.run([BIPARTITE], input=session_input.encode(), stdout=subprocess.PIPE,
                          check=True).stdout.decode()

def lists_of(transcript):
    """The neighbour lists of the transcript's last dump, in list order."""
    count = int(transcript[transcript.index(NOTE) + len(NOTE):].split(" ", 1)[0]) + 1
    if HEADER not in transcript:
        return [[] for _ in range(count)]
    lines = transcript[transcript.rindex(HEADER) + len(HEADER):].split("\n")[:count]
    return [[int(w) for w in line.split(": ", 1)[1].split(", ") if w] for line in lines]

def model(lists):
    """The search's steps, as (kind, vertex, neighbour, skipped), by the
    recursive definition: roots in increasing order, each list in order, an
    unvisited neighbour entered with the other colour, a visited one of the
    same colour a conflict that ends that list."""
    visited = [False] * len(lists)
    colour = [False] * len(lists)
    steps = []

    def search(v, parent):
        visited[v] = True
        for i, w in enumerate(lists[v]):
            if not visited[w]:
                colour[w] = not colour[v]
                steps.append(("enter", v, w, None))
                search(w, v)
            elif colour[w] == colour[v]:
                steps.append(("conflict", v, w, lists[v][i + 1:]))
                break
            else:
                steps.append(("check", v, w, None))
        steps.append(("leave", v, parent, None))

    for root in range(len(lists)):
        if not visited[root]:
            steps.append(("root", root, -1, None))
            search(root, -1)
    return steps

def letter(flag):
    return "T" if flag else "F"

def answer_of(kind, v, w):
    """The right answer to predict mode's question before a step."""
    if kind == "root":
        return str(v)
    if kind == "leave":
        return str(w) if w >= 0 else "root"
    return kind

def asks(lists, steps, index):
    """Whether predict mode asks before a step: every question offers at
    least two answers, but a lone vertex's root question (with no other
    vertex to offer) and a root's leave when it examined nothing (the root
    loop alone)."""
    kind, v, w, _ = steps[index]
    if kind == "root":
        return len(lists) > 1
    if kind == "leave" and w < 0:
        return bool(lists[v])
    return True

def two_colouring(lists):
    """A colouring of each component by breadth-first search, or None."""
    colour = [None] * len(lists)
    for root in range(len(lists)):
        if colour[root] is None:
            colour[root], queue = "F", [root]
            while queue:
                v = queue.pop(0)
                for w in lists[v]:
                    if colour[w] is None:
                        colour[w] = "T" if colour[v] == "F" else "F"
                        queue.append(w)
                    elif colour[w] == colour[v]:
                        return None
    return colour

def odd_cycle(steps):
    """The search path from the first conflict's neighbour down to its
    vertex, and the conflict; nothing for a bipartite graph."""
    stack = []
    for kind, v, w, _ in steps:
        if kind == "root" or kind == "enter":
            stack.append(v if kind == "root" else w)
        elif kind == "leave":
            stack.pop()
        elif kind == "conflict":
            return stack[stack.index(w):], (v, w)
    return [], None

def certificate(colour, cycle, conflict):
    """The text report: the two sides, or the odd cycle and its conflict."""
    if conflict is None:
        return "bipartite\n" + "".join(
            f"{side}:" + "".join(f" {v}" for v in range(len(colour)) if letter(colour[v]) == side) + "\n"
            for side in "FT")
    return (f"not bipartite\nodd cycle: {' '.join(map(str, cycle))}\n"
            f"conflict: {conflict[0]} {conflict[1]}\n")

# The line of the code panel that takes each kind of step.
CODE = {
    "root": "  if (!wasVisited[v]) visit(v);",
    "enter": "      vertexColor[w] = !vertexColor[v]; visit(w);",
    "check": "    else if (vertexColor[w] == vertexColor[v])",
    "conflict": "      { p_isBipartite = false; break; }",
    "leave": "  return;",
}

def span_of(transcript):
    """How many positions of entry come before the search's: pairs 0 to K,
    one dump after each pair, or none in a session of no pair."""
    pairs = transcript.count(HEADER)
    return pairs + 1 if pairs else 0

def dump_line(v, neighbours):
    return f"{v}: " + "".join(f"{w}, " for w in neighbours)

def states(lists, steps, trace, verdict, span):
    """The page's contract at every step, from 0 to the last, after span
    positions of entry."""
    n = len(lists)
    key = lambda a, b: f"{min(a, b)}--{max(a, b)}"  # noqa: E731
    visited, colour, stack, flag = [False] * n, [False] * n, [], True
    seen, first_conflict = {}, None
    # The vertices entered after the first conflict, whose colours prove nothing.
    after_conflict = set()
    cycle, conflict = odd_cycle(steps)
    on_cycle = {key(a, cycle[(i + 1) % len(cycle)]) for i, a in enumerate(cycle)}
    # The array entries the last step changed: wasVisited[]'s and vertexColor[]'s.
    changed = [[], []]
    # The edge and the id the last step examined, and the ids each line has
    # struck through.
    examined, marked, struck = None, None, {}
    flag_changed = False
    result = []

    def contract(step, sentence):
        top = stack[-1] if stack else None
        return {
            "phase": "search", "pair": None, "message": "",
            "adjacency": [dump_line(v, lists[v]) for v in range(n)], "adjacencyChanged": [],
            "adjacencyCurrent": [top] if top is not None else [],
            "adjacencyMarked": [[steps[step - 1][1], marked[1]]] if marked else [],
            "step": str(step),
            "steps": str(len(steps)),
            "slider": str(span + step),
            "nodes": {str(v): [visited[v], letter(colour[v]) if visited[v] else None, v == top,
                               v in stack, v in after_conflict] for v in range(n)},
            "edges": {key(a, b): [seen.get((min(a, b), max(a, b))), key(a, b) == examined,
                                  key(a, b) in on_cycle, True]
                      for a in range(n) for b in lists[a] if a < b},
            "visited": "".join(letter(x) + ", " for x in visited),
            "colours": "".join(letter(x) + ", " for x in colour),
            "changed": changed,
            "stack": " ".join(map(str, stack)),
            "flag": "true" if flag else "false",
            "flagChanged": flag_changed,
            "narration": f"Step {step} of {len(steps)}: {sentence}",
            "verdict": verdict if step == len(steps) else "",
            "certificate": certificate(colour, cycle, conflict) if step == len(steps) else "",
            "trace": [[not visited[v], trace[i], struck.get(i, [])] for i, v in enumerate(order)],
            "current": trace[order.index(top)] if top is not None else None,
            "code": [CODE[steps[step - 1][0]]] if step > 0 else [],
            "marked": marked,
            "cycle": first_conflict is not None and step >= first_conflict,
            "noColouring": first_conflict is not None and step >= first_conflict,
            "scroll": [0, 0],
            "mode": None, "question": None, "score": "0 of 0",
        }

    order = [v if kind == "root" else w for kind, v, w, _ in steps if kind in ("root", "enter")]
    result.append(contract(0, "Entry has ended, at a negative pair or the end of input. "
                              "Before the search: no vertex is visited, so none has a colour yet, "
                              "though vertexColor[] starts all F; and p_isBipartite is true."))
    for step, (kind, v, w, skipped) in enumerate(steps, 1):
        changed = [[], []]
        examined = key(v, w) if kind != "root" and w >= 0 else None
        marked = [order.index(v), str(w)] if kind in ("enter", "check", "conflict") else None
        flag_changed = kind == "conflict" and first_conflict is None
        if kind in ("root", "enter") and first_conflict is not None:
            after_conflict.add(v if kind == "root" else w)
        if kind == "root":
            visited[v] = True
            changed = [[v], []]
            stack.append(v)
            sentence = (f"The root loop takes up {v}, not yet visited: it keeps colour F and roots "
                        "a new search tree.")
        elif kind == "enter":
            seen.setdefault((min(v, w), max(v, w)), "tree")
            visited[w], colour[w] = True, not colour[v]
            changed = [[w], [w]]
            stack.append(w)
            sentence = (f"{w} is not yet visited: it gets colour {letter(colour[w])}, the opposite "
                        f"of {v}'s {letter(colour[v])}, and the search goes down the tree edge "
                        f"{v}\u2013{w}.")
        elif kind == "check":
            seen.setdefault((min(v, w), max(v, w)), "checked")
            sentence = (f"{v} looks back at its parent {w}, which is visited and has colour "
                        if len(stack) > 1 and stack[-2] == w else f"{w} is visited and has colour ")
            sentence += f"{letter(colour[w])}, unlike {v} ({letter(colour[v])}): nothing changes."
        elif kind == "conflict":
            seen.setdefault((min(v, w), max(v, w)), "conflict")
            flag = False
            struck[order.index(v)] = [str(x) for x in skipped]
            first_conflict = first_conflict or step
            rest = (f"The rest of {v}'s list ({', '.join(map(str, skipped))}) is skipped."
                    if skipped else f"Nothing of {v}'s list is left to skip.")
            sentence = (f"{w} is visited and has colour {letter(colour[w])}, like {v}: a conflict, "
                        f"and p_isBipartite is false. {rest}")
        else:
            stack.pop()
            cut = steps[step - 2][0] == "conflict" and steps[step - 2][1] == v
            back = w if w >= 0 else "the root loop"
            sentence = (f"{v}'s list is {'cut short by its conflict' if cut else 'done'}: the "
                        f"search goes back to {back}.")
        result.append(contract(step, sentence))
    return result

# What ends each prompt for a pair, and what the dialogue says when a
# token is not an integer.
PAIR_PROMPT = "(separated by a space, then return): "

RETRY = "That's not an integer - please try again: "

def outcome_of(message):
    """A pair's outcome, as homework names it, from the message the program
    wrote for it, and its ids as the message shows them (none for an added
    pair, whose message is empty)."""
    if message == "":
        return "added", None, None
    if "duplicate adjacency" in message:
        b, a = map(int, re.match(r"addAdj\(\): duplicate adjacency (\d+) already exists for (\d+)", message).groups())
        return "repeat", a, b
    a, b = map(int, re.match(r"AddEdge: edge (\d+), (\d+)is", message).groups())
    return ("loop" if a == b else "range"), a, b

def pair_outcomes(transcript):
    """Each pair's outcome, in order."""
    answers = transcript.split(PAIR_PROMPT)[1:-1]
    return [outcome_of(answer.replace(RETRY, "").split(HEADER)[0].strip("\n"))[0] for answer in answers]

def entry_states(transcript, first):
    """The page's contract at each pair of entry, from 0 to the last, read
    from the transcript's own dumps and messages: the search as at step 0,
    first, with the lists, the message and the edges after each pair."""
    n = len(first["nodes"])
    key = lambda a, b: f"{min(a, b)}--{max(a, b)}"  # noqa: E731
    answers = transcript.split(PAIR_PROMPT)[1:-1]
    dump = [f"{v}: " for v in range(n)]
    result = []

    def contract(pair, sentence, message, changed, current):
        entered = {key(v, int(w)) for v, line in enumerate(dump) for w in line.split(": ", 1)[1].split(", ") if w}
        return first | {
            "phase": "entry", "pair": str(pair), "step": None, "slider": str(pair),
            "narration": f"Pair {pair} of {len(answers)}: {sentence}", "message": message,
            "adjacency": list(dump), "adjacencyChanged": changed, "adjacencyCurrent": [], "adjacencyMarked": [],
            "edges": {edge: [None, edge == current, on_cycle, edge in entered]
                      for edge, (_, _, on_cycle, _) in first["edges"].items()},
        }

    counted = {0: "no vertex, so every pair is out of bounds.", 1: "one vertex, 0, with an empty list."}
    result.append(contract(0, "The vertex count is read: " +
                           counted.get(n, f"{n} vertices, 0 to {n - 1}, each with an empty list."), "", [], None))
    for pair, answer in enumerate(answers, 1):
        retries = 0
        while answer.startswith(RETRY):
            answer, retries = answer[len(RETRY):], retries + 1
        head, lines = answer.split(HEADER)
        message = head.strip("\n")
        before, dump = dump, lines.split("\n")[:n]
        changed, current = [], None
        outcome, a, b = outcome_of(message)
        if outcome == "added":
            a, b = [v for v in range(n) if dump[v] != before[v]]
            changed, current = [a, b], key(a, b)
            told = f"the pair of {a} and {b} is added: {b} goes on the end of {a}'s list, and {a} on the end of {b}'s."
        elif outcome == "repeat":
            told = f"the pair {a} {b} is rejected: {b} is already on {a}'s list, and {a} on {b}'s. Nothing changes."
        elif outcome == "loop":
            told = f"the pair {a} {b} is rejected: it joins {a} to itself, a loop. Nothing changes."
        else:
            out = [str(v) for v in dict.fromkeys((a, b)) if v >= n]
            told = (f"the pair {a} {b} is rejected: {' and '.join(out)} {'are' if len(out) > 1 else 'is'} "
                    f"out of bounds, 0 to {n - 1}. Nothing changes.")
        sentence = told[0].upper() + told[1:]
        if retries:
            sentence = ("A token was not an integer: the rest of its line was thrown away, and the prompt asked "
                        f"again{f', {retries} times' if retries > 1 else ''}: \"{RETRY.rstrip()}\". The ids are "
                        f"read one at a time, so this pair may take them from two lines. Then {told}")
        result.append(contract(pair, sentence, message, changed, current))
    return result

# The page's contract as the browser shows it now.
READ_CONTRACT = """
const text = (id) => document.getElementById(id).textContent;
const nodes = {};
for (const g of document.querySelectorAll('g.node')) {
  nodes[g.querySelector('title').textContent] = [g.hasAttribute('data-visited'),
    g.getAttribute('data-colour'), g.hasAttribute('data-current'), g.hasAttribute('data-on-stack'),
    g.hasAttribute('data-after-conflict')];
}
const edges = {};
for (const g of document.querySelectorAll('g.edge')) {
  const [a, b] = g.querySelector('title').textContent.split('--').map(Number);
  edges[`${Math.min(a, b)}--${Math.max(a, b)}`] = [g.getAttribute('data-seen'),
    g.hasAttribute('data-current'), g.hasAttribute('data-on-cycle'), g.hasAttribute('data-entered')];
}
const lists = [...document.querySelectorAll('#adjacency li')];
const listsWith = (name) => lists.flatMap((li, i) => (li.hasAttribute(name) ? [i] : []));
// The indices of the entries marked as changed, by the entries before each.
const changed = (id) => [...document.getElementById(id).querySelectorAll('.changed')].map((mark) => {
  const before = document.createRange();
  before.setStart(document.getElementById(id), 0);
  before.setEndBefore(mark);
  return before.toString().length / 3;
});
const items = [...document.querySelectorAll('#trace li')];
const current = items.filter((li) => li.getAttribute('aria-current') === 'step');
const marks = [...document.querySelectorAll('#trace mark')];
const question = document.getElementById('question');
return {
  phase: document.body.dataset.phase, pair: document.body.dataset.pair, message: text('message'),
  adjacency: lists.map((li) => li.textContent), adjacencyChanged: listsWith('data-changed'),
  adjacencyCurrent: listsWith('aria-current'),
  adjacencyMarked: [...document.querySelectorAll('#adjacency mark')].map((mark) =>
    [lists.indexOf(mark.closest('li')), mark.textContent]),
  step: document.body.dataset.step, steps: document.body.dataset.steps,
  slider: document.getElementById('slider').value, nodes, edges,
  visited: text('visited'), colours: text('colours'), changed: [changed('visited'), changed('colours')],
  stack: text('stack'), flag: text('flag'),
  flagChanged: document.getElementById('flag').hasAttribute('data-changed'),
  narration: text('narration'), verdict: text('verdict'), certificate: text('certificate'),
  trace: items.map((li) => [li.hidden, li.textContent,
    [...li.querySelectorAll('s')].map((s) => s.textContent)]),
  current: current.length === 1 ? current[0].textContent : (current.length ? 'several' : null),
  code: [...document.querySelectorAll('#code li[aria-current="step"]')].map((li) => li.textContent),
  marked: marks.length === 1 ? [items.indexOf(marks[0].closest('li')), marks[0].textContent]
    : (marks.length ? 'several' : null),
  cycle: document.body.hasAttribute('data-cycle'),
  noColouring: !document.getElementById('no-colouring').hidden,
  scroll: [window.scrollX, window.scrollY],
  mode: document.body.dataset.mode || null,
  question: question.hidden ? null : [document.getElementById('asking').textContent,
    [...question.querySelectorAll('#answers button')].map((b) => b.dataset.answer)],
  score: text('score'),
};
"""

# The colours the browser applies to each kind of vertex, edge and text, on
# probes cloned from the page's own shapes, and to the legend's keys.
PROBE_STYLES = """
const page = getComputedStyle(document.documentElement).backgroundColor;
const node = document.querySelector('#picture g.node');
const edge = document.querySelector('#picture g.edge');
const probe = (model, shape, attributes) => {
  const made = model.cloneNode(true);
  for (const name of ['data-visited', 'data-colour', 'data-on-stack', 'data-current', 'data-seen',
                      'data-on-cycle']) made.removeAttribute(name);
  for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
  model.parentNode.append(made);
  const style = getComputedStyle(made.querySelector(shape));
  const seen = [style.fill, style.stroke, style.strokeDasharray];
  made.remove();
  return seen;
};
const visited = {'data-visited': ''};
const vertices = {
  unvisited: probe(node, 'ellipse', {}),
  F: probe(node, 'ellipse', {...visited, 'data-colour': 'F'}),
  T: probe(node, 'ellipse', {...visited, 'data-colour': 'T'}),
  'on the stack': probe(node, 'ellipse', {...visited, 'data-colour': 'T', 'data-on-stack': ''}),
  current: probe(node, 'ellipse', {...visited, 'data-colour': 'F', 'data-on-stack': '', 'data-current': ''}),
};
const labels = {
  F: probe(node, 'text', {...visited, 'data-colour': 'F'})[0],
  T: probe(node, 'text', {...visited, 'data-colour': 'T'})[0],
};
// The examined edge, on the odd cycle once the cycle is drawn.
const cycleShown = document.body.hasAttribute('data-cycle');
document.body.setAttribute('data-cycle', '');
const examinedOnCycle = probe(edge, 'path', {'data-current': '', 'data-on-cycle': '', 'data-seen': 'conflict'});
document.body.toggleAttribute('data-cycle', cycleShown);
const edges = {
  unseen: probe(edge, 'path', {}), tree: probe(edge, 'path', {'data-seen': 'tree'}),
  checked: probe(edge, 'path', {'data-seen': 'checked'}),
  conflict: probe(edge, 'path', {'data-seen': 'conflict'}),
  examined: probe(edge, 'path', {'data-current': ''}),
  cycle: probe(edge, 'path', {'data-on-cycle': '', 'data-seen': 'tree'}),
};
const text = (element, pseudo) => {
  const style = getComputedStyle(element, pseudo);
  let ground = element;
  while (ground && getComputedStyle(ground).backgroundColor === 'rgba(0, 0, 0, 0)') ground = ground.parentElement;
  return [style.color, ground ? getComputedStyle(ground).backgroundColor : page];
};
const current = document.querySelector('#trace [aria-current]');
const key = (name) => getComputedStyle(document.querySelector('.key.' + name)).backgroundColor;
return {
  page, vertices, edges, labels, examinedOnCycle,
  texts: {
    sentence: text(document.getElementById('narration')),
    'current trace line': text(current),
    'marked id': text(current.querySelector('mark')),
    'struck id': text(current.querySelector('s')),
    'array index': text(document.querySelector('#visited div'), '::before'),
    legend: text(document.querySelector('#legend li')),
    'flag changed': text(document.getElementById('flag')),
  },
  keys: {'fill-f': key('fill-f'), 'fill-t': key('fill-t')},
  currentLine: getComputedStyle(current).outlineStyle,
  markedId: getComputedStyle(current.querySelector('mark')).outlineStyle,
  changedFlag: getComputedStyle(document.getElementById('flag')).outlineStyle,
};
"""

def rgb(colour):
    """The red, green and blue of a computed colour, "rgb(r, g, b)"."""
    return [int(x) for x in re.findall(r"\d+", colour)[:3]]

def luminance(colour):
    channels = [c / 255 for c in rgb(colour)]
    linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]

def contrast(a, b):
    """WCAG 2.1's contrast ratio of two colours."""
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)
