#!/usr/bin/env python3
"""bipartite-draw's step-by-step page (-T html), driven in a real browser.

Each session runs through the built bipartite, then bipartite-draw -T html.
Headless Chromium opens the page from file:// through WebDriver. At every
step, reached with the right arrow key, the page's whole contract is read
and compared with a model of the search's steps written here, from the
transcript's last adjacency dump, without the project's code: the body's
step, the slider, each node's and edge's marks, the stack, both arrays and
the entries the step changed in them, the flag and its change, the
narration, the verdict and the certificate, the trace lines shown, the id
each marks or strikes, and the window's scroll. Then the left arrow walks
back through exactly the same states; Home, End, #step=K on load and a hash
change are followed; predict mode asks before each step forward and keeps
the score; the layout does not part the two sides; no console error and no
request but the page itself; axe-core finds no violation, and the keyboard
reaches every control and answer.

Usage: page_test.py BIPARTITE BIPARTITE_DRAW AXE_SCRIPT [TEST...]
"""

import base64
import hashlib
import json
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

BIPARTITE = BIPARTITE_DRAW = AXE = None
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
        if message == "":
            a, b = [v for v in range(n) if dump[v] != before[v]]
            changed, current = [a, b], key(a, b)
            told = f"the pair of {a} and {b} is added: {b} goes on the end of {a}'s list, and {a} on the end of {b}'s."
        elif "duplicate adjacency" in message:
            b, a = map(int, re.match(r"addAdj\(\): duplicate adjacency (\d+) already exists for (\d+)", message).groups())
            told = f"the pair {a} {b} is rejected: {b} is already on {a}'s list, and {a} on {b}'s. Nothing changes."
        else:
            a, b = map(int, re.match(r"AddEdge: edge (\d+), (\d+)is", message).groups())
            if a == b:
                told = f"the pair {a} {b} is rejected: it joins {a} to itself, a loop. Nothing changes."
            else:
                out = [str(v) for v in dict.fromkeys((a, b)) if v >= n]
                told = (f"the pair {a} {b} is rejected: {' and '.join(out)} {'are' if len(out) > 1 else 'is'} "
                        f"out of bounds, 0 to {n - 1}. Nothing changes.")
        sentence = told[0].upper() + told[1:]
        if retries:
            sentence = (f"A token was not an integer, and the prompt asked again{f', {retries} times' if retries > 1 else ''}"
                        f": \"{RETRY.rstrip()}\". Then {told}")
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


# The engine the test drives: chromium (the default), firefox or webkit, as
# BIPARTITE_BROWSER names it.
ENGINE = os.environ.get("BIPARTITE_BROWSER", "chromium")
# What an engine's driver cannot do here, by the name the tests skip it by.
CANNOT = {
    "chromium": {},
    "firefox": {"emulation": "WebDriver BiDi in Firefox ESR emulates no media, zoom or "
                             "forced colours and prints no page here",
                "button keys": "the keys WebDriver BiDi sends Firefox ESR press no focused button"},
    "webkit": {"emulation": "WebKitGTK's driver emulates no media, zoom or forced colours and "
                            "prints no page"},
}[ENGINE]

# Errors and policy violations, gathered in a page whose driver gives no
# console log: the listeners go in once the page has loaded.
LISTEN = """
if (!window.__problems) {
  window.__problems = [];
  addEventListener('error', (e) => __problems.push(String(e.message)));
  addEventListener('securitypolicyviolation', (e) => __problems.push('policy: ' + e.violatedDirective));
}"""


# What a test's error says when the browser's page process crashed and took
# the session with it, rather than the page failing.
BROWSER_LOST = re.compile(r"InvalidSessionIdException|invalid session id|page crash|tab crashed|"
                          r"Could not parse script result")


def start_browser(folder):
    if ENGINE == "firefox":
        import bidi  # noqa: PLC0415: Firefox's client, needed by this engine alone
        return bidi.Firefox(folder)
    if ENGINE == "webkit":
        from selenium.webdriver.webkitgtk.options import Options  # noqa: PLC0415

        class WebKit(webdriver.WebKitGTK):
            def get(self, url):
                super().get(url)
                self.execute_script(LISTEN)

            def get_log(self, _kind):
                return [{"message": m} for m in self.execute_script(
                    LISTEN + "const seen = __problems; window.__problems = []; return seen;")]

        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        browser = WebKit(options=options)
        browser.set_window_size(1400, 1000)
        return browser
    options = webdriver.ChromeOptions()
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1400,1000",
                 "--user-data-dir=" + os.path.join(folder, "profile")):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(options=options)


# WebKitGTK's own browser, which its driver automates.
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class Page(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.browser = start_browser(cls.folder.name)
        capabilities = cls.browser.capabilities
        print(f"page test in {capabilities.get('browserName', ENGINE)} "
              f"{capabilities.get('browserVersion', '')}", file=sys.stderr, flush=True)
        for what, why in CANNOT.items():
            print(f"skipped in {ENGINE}, what needs {what}: {why}", file=sys.stderr, flush=True)

    @classmethod
    def tearDownClass(cls):
        try:
            cls.keep_coverage()
            cls.browser.quit()
        finally:
            cls.folder.cleanup()

    # The page script's coverage, when BIPARTITE_PAGE_COVERAGE names a file:
    # Chromium's precise coverage, taken before each page is left, since a
    # page's script goes with it, and kept take by take: in each, a block
    # with no range of its own has its function's count.
    COVERAGE = os.environ.get("BIPARTITE_PAGE_COVERAGE") if ENGINE == "chromium" else None
    takes = []

    @classmethod
    def take_coverage(cls):
        if not cls.COVERAGE:
            return
        try:
            taken = cls.browser.execute_cdp_cmd("Profiler.takePreciseCoverage", {})["result"]
        except WebDriverException:
            # Not started in this tab yet: it starts now.
            cls.browser.execute_cdp_cmd("Profiler.enable", {})
            cls.browser.execute_cdp_cmd("Profiler.startPreciseCoverage", {"callCount": True, "detailed": True})
            return
        for script in taken:
            if script["url"].startswith("file://") and script["functions"]:
                # The first range of a function is its own, the others its blocks.
                cls.takes.append([[function["functionName"], block["startOffset"], block["endOffset"],
                                   i == 0, block["count"]]
                                  for function in script["functions"]
                                  for i, block in enumerate(function["ranges"])])

    @classmethod
    def keep_coverage(cls):
        if not cls.COVERAGE:
            return
        cls.take_coverage()
        with open(cls.COVERAGE, "w") as f:
            json.dump(cls.takes, f)

    def setUp(self):
        self.take_coverage()

    def page_of(self, name, session_input=None):
        """The page of a session, one of SESSIONS unless its input is given,
        saved in the test's folder, its model's states and its steps."""
        transcript = transcript_of(session_input or SESSIONS[name])
        path = os.path.join(self.folder.name, name.replace(" ", "-").replace(",", "") + ".html")
        result = subprocess.run([BIPARTITE_DRAW, "-T", "html", "-o", path], input=transcript.encode(),
                                stderr=subprocess.PIPE)
        self.assertEqual(0, result.returncode, result.stderr)
        lists = lists_of(transcript)
        steps = model(lists)
        trace = [line for line in transcript.split("\n") if line.startswith(TRACE)]
        verdict = transcript.rstrip("\n").rsplit("\n", 1)[1]
        return "file://" + path, states(lists, steps, trace, verdict, span_of(transcript)), steps

    @staticmethod
    def positions(name, expected):
        """Every position of a session's page, its pairs' and its steps',
        from the model's states of its steps, expected."""
        transcript = transcript_of(SESSIONS[name])
        return (entry_states(transcript, expected[0]) if HEADER in transcript else []) + expected

    def open(self, url, at="#step=0"):
        """Opens url, at the position at unless url names one, the page's
        coverage taken first, before it goes, and waits for its script to
        show the picture: a busy machine can answer a driver before the
        script has run, and Firefox before the page is there at all."""
        self.take_coverage()
        # A page already open at an address that differs by its fragment
        # alone would only be told of a hash change, and keep its state.
        self.browser.get("about:blank")
        self.browser.get(url if "#" in url else url + at)
        WebDriverWait(self.browser, 20).until(lambda b: b.execute_script(
            "const drawing = document.getElementById('drawing'); return drawing !== null && !drawing.hidden"))

    def set_address(self, fragment, step, phase="step"):
        """Sets the address's fragment, and waits for the page to show step,
        or in entry the pair step: a hash change reaches the page only after
        the script that made it, and in WebKit after a later script too.
        The page's address is awaited first: set to what it still says while
        the page's own replacement is due, it would change nothing."""
        WebDriverWait(self.browser, 20).until(lambda b: b.execute_script(
            "const d = document.body.dataset;"
            "return location.hash === (d.phase === 'entry' ? `#pair=${d.pair}` : `#step=${d.step}`)"))
        self.browser.execute_script("location.hash = arguments[0]", fragment)
        WebDriverWait(self.browser, 20).until(
            lambda b: b.execute_script("return document.body.dataset[arguments[0]]", phase) == str(step))

    def reload(self):
        self.take_coverage()
        self.browser.refresh()

    def contract(self):
        return self.browser.execute_script(READ_CONTRACT)

    def assert_address(self, step, message):
        """The address names the step, or the position "pair=K", once the
        stepping pauses."""
        position = step if isinstance(step, str) else f"step={step}"
        try:
            WebDriverWait(self.browser, 20).until(lambda b: b.current_url.endswith(f"#{position}"))
        except TimeoutException:
            self.fail(f"{message}: the address is {self.browser.current_url}")

    def cdp(self, command, parameters):
        """A command of Chromium's DevTools protocol; a test that needs one is
        skipped, by name, in the other engines."""
        if "emulation" in CANNOT:
            raise unittest.SkipTest(f"needs emulation: {CANNOT['emulation']}")
        return self.browser.execute_cdp_cmd(command, parameters)

    def click_shape(self, shape):
        """Clicks a shape of the picture with the pointer, at its centre, as a
        person does: WebKit's driver clicks no SVG element itself, and a
        vertex's label lies over its circle. Firefox's client clicks so."""
        if ENGINE == "firefox":
            shape.click()
        else:
            ActionChains(self.browser).move_to_element(shape).click().perform()

    def viewport(self, width, height):
        """Sizes the window so that the page's viewport is width by height:
        the window holds the browser's own bars too."""
        self.browser.set_window_size(width, height)
        inner = self.browser.execute_script("return [innerWidth, innerHeight]")
        self.browser.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def show_trace(self):
        """Shows the trace lines, which share their place with the code."""
        self.browser.find_element(By.ID, "trace-tab").click()

    def press(self, key):
        self.browser.find_element(By.TAG_NAME, "body").send_keys(key)

    def assert_clean(self):
        """No console message of any kind, and no request but the page."""
        self.assertEqual([], [entry["message"] for entry in self.browser.get_log("browser")])
        self.assertEqual([], self.browser.execute_script(
            "return performance.getEntriesByType('resource').map((r) => r.name)"))

    def test_every_step_forward_and_back(self):
        for name in SESSIONS:
            with self.subTest(name):
                url, expected, _ = self.page_of(name)
                self.open(url)
                self.assertEqual(expected[0], self.contract(), "step 0")
                for step in range(1, len(expected)):
                    self.press(Keys.ARROW_RIGHT)
                    self.assertEqual(expected[step], self.contract(), f"step {step}")
                self.press(Keys.ARROW_RIGHT)  # past the last step: nothing changes
                self.assertEqual(expected[-1], self.contract(), "after the last step")
                for step in range(len(expected) - 2, -1, -1):
                    self.press(Keys.ARROW_LEFT)
                    self.assertEqual(expected[step], self.contract(), f"back to step {step}")
                self.assert_clean()

    def test_a_jump_reaches_what_stepping_does(self):
        """A jump by the slider, from every position, a pair's or a step's,
        to 20 others at random and back, shows the whole contract the model
        reaches by stepping; so does a step on from where it lands."""
        # To the first step given, then to the second: the contract there.
        jump = ("const s = document.getElementById('slider');"
                "for (const step of [arguments[0], arguments[1]]) {"
                "  s.value = step; s.dispatchEvent(new Event('input'));"
                "} return (() => {" + READ_CONTRACT + "})();")
        for name in ("triangle with a tail", "random, 15 vertices"):
            with self.subTest(name):
                url, expected, _ = self.page_of(name)
                expected = self.positions(name, expected)
                self.open(url)
                rng = random.Random(name)
                for start in range(len(expected)):
                    for target in rng.sample(range(len(expected)), min(20, len(expected))):
                        self.assertEqual(expected[target], self.browser.execute_script(jump, start, target),
                                         f"from {start} to {target}")
                    if target > 0:
                        self.press(Keys.ARROW_LEFT)
                        self.assertEqual(expected[target - 1], self.contract(), f"back from {target}")
                self.assert_clean()

    def test_the_picture_is_shown_whole(self):
        """The picture has a size, and every vertex and edge lies within it
        as shown: a picture left hidden, or a frame that cuts it, fails. A
        lone vertex, its label at the largest font, is about 40 pixels
        across."""
        for name in ("random, 15 vertices", "one vertex"):
            with self.subTest(name):
                url, _, _ = self.page_of(name)
                self.open(url)
                self.assertEqual([], self.browser.execute_script("""
                    const frame = document.querySelector('#picture svg').getBoundingClientRect();
                    if (frame.width < 30 || frame.height < 30) {
                      return [`the picture is ${frame.width} by ${frame.height}`];
                    }
                    const shapes = document.querySelectorAll('#picture g.node, #picture g.edge path');
                    return [...shapes].filter((shape) => {
                      const box = shape.getBoundingClientRect();
                      return (box.width === 0 && box.height === 0) || box.left < frame.left - 1 ||
                        box.top < frame.top - 1 || box.right > frame.right + 1 ||
                        box.bottom > frame.bottom + 1;
                    }).map((shape) => shape.closest('g').querySelector('title').textContent);"""))

    def test_a_jump_shows_the_top_of_the_stack_and_its_trace_line(self):
        """Sent deep into a long chain, the stack shows its top, the vertex
        being searched, the trace that vertex's line and the arrays the
        entries the step changed, at once: not after a smooth scroll of
        seconds through a hundred lines; and the stack's rows fit their box."""
        chain = "".join(f"{v} {v + 1}\n" for v in range(199))
        url, expected, _ = self.page_of("chain", f"200\n{chain}-1 -1\n")
        deepest = max(range(len(expected)), key=lambda step: len(expected[step]["stack"].split()))
        self.open(url)
        self.set_address(f"#step={deepest}", deepest)
        self.assertEqual(expected[deepest], self.contract())
        self.show_trace()
        self.assertEqual({"stack": True, "trace": True, "visited": True, "colours": True},
                         self.browser.execute_script("""
            const inView = (id, item) => {
              const box = document.getElementById(id).getBoundingClientRect();
              const line = item.getBoundingClientRect();
              return line.height > 0 && line.top >= box.top - 1 && line.bottom <= box.bottom + 1;
            };
            return {stack: inView('stack', document.getElementById('stack').lastElementChild),
                    trace: inView('trace-view', document.querySelector('#trace [aria-current]')),
                    visited: inView('visited', document.querySelector('#visited .changed')),
                    colours: inView('colours', document.querySelector('#colours .changed'))};"""))
        self.assertEqual([], self.browser.execute_script("""
            return [...document.querySelectorAll('#stack div')]
              .filter((row) => row.scrollWidth > row.clientWidth).map((row) => row.textContent);"""),
                         "stack rows cut off by their box")

    def test_reduced_motion_scrolls_the_trace_at_once(self):
        """A reader who prefers reduced motion sees the current trace line at
        once after each step, however short the way: never a smooth scroll."""
        chain = "".join(f"{v} {v + 1}\n" for v in range(59))
        url, expected, _ = self.page_of("chain of 60", f"60\n{chain}-1 -1\n")
        self.cdp("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        try:
            self.open(url)
            self.show_trace()
            in_view = """
                const box = document.getElementById('trace-view').getBoundingClientRect();
                const line = document.querySelector('#trace [aria-current]').getBoundingClientRect();
                return line.height > 0 && line.top >= box.top - 1 && line.bottom <= box.bottom + 1;"""
            for step in range(1, 61):
                self.press(Keys.ARROW_RIGHT)
                self.assertTrue(self.browser.execute_script(in_view),
                                f"step {step}: the current trace line is out of view")
            self.assertEqual(expected[60], self.contract())
            # From the far end of the chain the search goes back up it, and
            # the current line up the trace: the trace scrolls up too.
            deepest = max(range(len(expected)), key=lambda step: len(expected[step]["stack"].split()))
            self.set_address(f"#step={deepest}", deepest)
            for step in range(deepest + 1, len(expected) - 1):
                self.press(Keys.ARROW_RIGHT)
                self.assertTrue(self.browser.execute_script(in_view),
                                f"going back up at step {step}: the current trace line is out of view")
        finally:
            self.cdp("Emulation.setEmulatedMedia", {"features": []})

    def test_the_entry_pair_by_pair(self):
        """From pair 0, Forward shows each pair as the model reads it from the
        transcript: its sentence, the rejected pair's message, the lists as
        each dump printed them, those it changed, the edges added so far
        and the one it added; then step 0. Back goes through them again.
        The session rejects a loop, an id out of bounds, a repeated pair and
        a word, and adds edges in an order the ids do not have."""
        url, expected, _ = self.page_of("rejected pairs")
        entry = self.positions("rejected pairs", expected)[:-len(expected)]
        words = {"added": "is added", "range": "out of bounds", "loop": "a loop", "repeat": "already on",
                 "retry": "not an integer"}
        self.assertEqual(set(words), {kind for state in entry[1:] for kind, said in words.items()
                                      if said in state["narration"]}, "the session's kinds of pair")
        self.open(url, at="")
        for pair, state in enumerate(entry):
            self.assertEqual(state, self.contract(), f"pair {pair}")
            self.press(Keys.ARROW_RIGHT)
        self.assertEqual(expected[0], self.contract(), "Forward at the last pair")
        for pair in reversed(range(len(entry))):
            self.press(Keys.ARROW_LEFT)
            self.assertEqual(entry[pair], self.contract(), f"back at pair {pair}")
        self.assertEqual([f"pair 0 of {len(entry) - 1}", "true"], self.browser.execute_script(
            "return [document.getElementById('position').textContent,"
            " document.getElementById('adjacency-tab').getAttribute('aria-selected')]"),
            "the position, and the lists shown in entry")
        self.assert_clean()

    def test_home_end_and_the_address(self):
        """Home and End go to the ends, pair 0 and the last step, and leave
        the window where it was, in a window short enough to scroll; Back at
        pair 0 stays there; Back at step 0 goes to the last pair, and Forward
        there to step 0; the address is followed, and one that names no
        position shows the first, pair 0, or step 0 in a session of no
        pair."""
        url, expected, _ = self.page_of("triangle with a tail")
        entry = self.positions("triangle with a tail", expected)[:-len(expected)]
        last = len(expected) - 1
        size = self.browser.get_window_size()
        self.browser.set_window_size(size["width"], 400)
        try:
            self.open(url + "#step=6")
            self.assertEqual(expected[6], self.contract(), "opened at #step=6")
            self.press(Keys.END)
            self.assertEqual(expected[last], self.contract(), "End")
            self.assert_address(last, "End")
            self.press(Keys.HOME)
            self.assertEqual(entry[0], self.contract(), "Home")
        finally:
            self.browser.set_window_size(size["width"], size["height"])
        self.press(Keys.ARROW_LEFT)
        self.assertEqual(entry[0], self.contract(), "Back at pair 0")
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(entry[1], self.contract(), "Forward after Back at pair 0")
        self.set_address("#step=0", 0)
        self.press(Keys.ARROW_LEFT)
        self.assertEqual(entry[-1], self.contract(), "Back at step 0")
        self.assert_address(f"pair={len(entry) - 1}", "Back at step 0")
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(expected[0], self.contract(), "Forward at the last pair")
        for address, pair, shown in (("#step=0", None, expected[0]), ("#nonsense", 0, entry[0]),
                                     ("#pair=2", 2, entry[2]), ("#pair=999", len(entry) - 1, entry[-1])):
            self.set_address("#step=5", 5)
            self.assertEqual(expected[5], self.contract(), "#step=5")
            self.set_address(address, *((0,) if pair is None else (pair, "pair")))
            self.assertEqual(shown, self.contract(), address)
        self.open(url, at="")
        self.assertEqual(entry[0], self.contract(), "opened with no position")
        url, expected, _ = self.page_of("no edges")
        self.open(url, at="")
        self.assertEqual(expected[0], self.contract(), "opened with no position, no pair")
        self.press(Keys.HOME)
        self.press(Keys.ARROW_LEFT)
        self.assertEqual(expected[0], self.contract(), "Home and Back with no pair")
        url, expected, _ = self.page_of("triangle with a tail")
        # In a tab of its own, whose history holds nothing else: a tab's
        # history stops growing at 50 entries.
        first = self.browser.current_window_handle
        self.browser.switch_to.new_window("tab")
        self.open(url)
        history = self.browser.execute_script("return history.length")
        self.press(Keys.ARROW_RIGHT)
        self.press(Keys.ARROW_RIGHT)
        self.assert_address(2, "two steps")
        self.assertEqual(history, self.browser.execute_script("return history.length"),
                         "stepping fills no history")
        self.browser.close()
        self.browser.switch_to.window(first)
        self.open(url + "#step=2")
        self.set_address("#step=9", 9)
        self.assertEqual(expected[9], self.contract(), "a hash change")
        # The page's own replacement of its address, due from a step just
        # taken, lands before the change's event: the change still holds.
        self.press(Keys.ARROW_RIGHT)
        self.browser.execute_script("location.hash = '#step=4'; history.replaceState(null, '', '#step=10')")
        WebDriverWait(self.browser, 20).until(lambda b: b.execute_script("return document.body.dataset.step") == "4")
        self.assertEqual(expected[4], self.contract(), "a hash change overtaken by a replacement")
        self.open(url + "#step=999")
        self.assertEqual(expected[last], self.contract(), "a step past the last")
        self.assert_clean()

    def test_the_address_follows_many_quick_steps(self):
        """More steps in a moment than a browser lets a page replace its
        address: the address still ends at the step, and nothing is logged."""
        url, expected, _ = self.page_of("triangle with a tail")
        self.open(url)
        self.browser.execute_script("""
            const replace = history.replaceState.bind(history);
            window.replacements = 0;
            history.replaceState = (...args) => {
              window.replacements += 1;
              return replace(...args);
            };
            for (let i = 0; i < 301; i += 1) {
              const key = i % 2 === 0 ? 'ArrowRight' : 'ArrowLeft';
              document.body.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true}));
            }""")
        self.assertEqual(expected[1], self.contract())
        self.assert_address(1, "after 301 quick steps")
        # Once the address is right, replacements still due would come
        # within moments; a second is far past the page's delay.
        replacements = self.browser.execute_async_script(
            "const done = arguments[0]; setTimeout(() => done(window.replacements), 1000)")
        self.assertEqual(1, replacements, "the address replaced once the stepping paused")
        self.assert_clean()

    def test_controls(self):
        url, expected, _ = self.page_of("even cycle")
        positions = self.positions("even cycle", expected)
        self.open(url)
        click = lambda name: self.browser.find_element(By.ID, name).click()  # noqa: E731
        click("forward")
        click("forward")
        self.assertEqual(expected[2], self.contract())
        click("back")
        self.assertEqual(expected[1], self.contract())
        click("last")
        self.assertEqual(expected[-1], self.contract())
        click("first")
        self.assertEqual(positions[0], self.contract())
        self.browser.execute_script(
            "const s = document.getElementById('slider'); s.value = 7;"
            "s.dispatchEvent(new Event('input'))")
        self.assertEqual(positions[7], self.contract(), "the slider")
        self.browser.execute_script("document.getElementById('speed').value = '1500'")
        click("play")
        self.assertEqual("Pause", self.browser.find_element(By.ID, "play").text)
        # A new speed while playing: it plays on, faster.
        self.browser.execute_script("const s = document.getElementById('speed'); s.value = '250';"
                                    "s.dispatchEvent(new Event('change'))")
        self.assertEqual("Pause", self.browser.find_element(By.ID, "play").text, "paused by a new speed")
        self.browser.implicitly_wait(0)
        for _ in range(100):
            if self.contract()["step"] == str(len(expected) - 1):
                break
            self.browser.execute_script("return new Promise((done) => setTimeout(done, 100))")
        self.assertEqual(expected[-1], self.contract(), "played to the end")
        self.assertEqual("Play", self.browser.find_element(By.ID, "play").text)
        self.browser.execute_script("document.getElementById('speed').value = '1500'")
        click("play")
        self.assertEqual(positions[0], self.contract(), "Play at the last step starts again")
        click("play")
        self.assert_clean()

    def test_keyboard_reaches_every_control_and_answer(self):
        url, _, _ = self.page_of("tree")
        self.open(url)
        self.press("p")
        self.press(Keys.ARROW_RIGHT)
        self.press("a")  # the root, 0; then 0 looks at its first neighbour
        self.press(Keys.ARROW_RIGHT)
        reached = []
        for _ in range(18):
            self.browser.switch_to.active_element.send_keys(Keys.TAB)
            active = self.browser.switch_to.active_element
            reached.append(active.get_attribute("id") or active.get_attribute("data-answer"))
        for control in ("first", "back", "play", "forward", "last", "slider", "speed", "predict",
                        "colour-it", "enter", "check", "conflict", "restart"):
            self.assertIn(control, reached)

    def answer(self, offered, choice, by_key):
        """Answers the open question with choice, by its letter's key or by
        a click on its button, whose text starts with that letter."""
        buttons = self.browser.find_elements(By.CSS_SELECTOR, "#answers button")
        button = buttons[offered.index(choice)]
        key = "abcdefghij"[offered.index(choice)]
        self.assertEqual(key, button.get_attribute("data-key"))
        text = button.text
        self.assertTrue(text.startswith(key.upper() + ". "), text)
        if by_key:
            self.press(key)
        else:
            button.click()
        return text[3:]

    def test_predict_mode_asks_before_each_pair(self):
        """In predict mode, a step forward in entry asks what the program does
        with the next pair, offering its four outcomes; the answer, right or
        wrong, by letter or by click, shows the pair with its feedback and
        counts in the score; the last pair asks nothing before step 0, which
        asks of step 1."""
        url, expected, _ = self.page_of("rejected pairs")
        entry = self.positions("rejected pairs", expected)[:-len(expected)]
        words = (("added", "is added"), ("range", "out of bounds"), ("loop", "a loop"), ("repeat", "already on"))
        outcomes = [next(kind for kind, said in words if said in state["narration"]) for state in entry[1:]]
        self.open(url, at="")
        self.press("p")
        right = 0
        for pair, outcome in enumerate(outcomes):
            by_key = pair % 2 == 0
            self.press(Keys.ARROW_RIGHT)
            shown = self.contract()
            self.assertEqual(str(pair), shown["pair"], f"the pair moved before an answer, at {pair}")
            asking, offered = shown["question"]
            self.assertTrue(asking.endswith(" is typed: what does the program do?"), asking)
            self.assertEqual(["added", "loop", "range", "repeat"], sorted(offered))
            choice = outcome if pair % 3 else next(a for a in offered if a != outcome)
            label = self.answer(offered, choice, by_key)
            right += choice == outcome
            score = {"mode": "predict", "score": f"{right} of {pair + 1}"}
            self.assertEqual(entry[pair + 1] | score, self.contract(), f"pair {pair + 1}")
            feedback = self.browser.find_element(By.ID, "feedback").text
            self.assertTrue(feedback.startswith(f"{'Right' if choice == outcome else 'Not this time'}: "
                                                f"you answered {'abcd'[offered.index(choice)].upper()}, {label}"),
                            feedback)
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(expected[0] | score, self.contract(), "the last pair asked before step 0")
        self.press(Keys.ARROW_RIGHT)
        self.assertIsNotNone(self.contract()["question"], "step 0 asked nothing of step 1")
        self.assert_clean()

    def test_predict_mode_asks_before_each_step(self):
        """With predict mode on, a step forward asks about the next step and
        shows nothing of it until an answer is given, by a click or by its
        letter; every question of four sessions answered, right and wrong in
        turn; the feedback names the answer by its text; the score counts
        each question once: Home, then every step again, asks nothing and
        shows each step's feedback again; a step with one answer to offer is
        not asked; the right answer does not always stand in one place; the
        number keys answer nothing; and p switches the mode off."""
        for name in ("triangle with a tail", "two components", "tree", "one vertex"):
            with self.subTest(name):
                url, expected, steps = self.page_of(name)
                lists = lists_of(transcript_of(SESSIONS[name]))
                self.open(url)
                self.press("p")
                predicting = {"mode": "predict", "score": "0 of 0"}
                self.assertEqual(expected[0] | predicting, self.contract())
                self.assertEqual("true", self.browser.find_element(By.ID, "predict")
                                 .get_attribute("aria-pressed"))
                right = asked = 0
                said = {}
                places = {}
                for step, (kind, v, w, _) in enumerate(steps):
                    by_key = step % 2 == 1
                    if by_key:
                        self.press(Keys.ARROW_RIGHT)
                    else:
                        self.browser.find_element(By.ID, "forward").click()
                    score = {"score": f"{right} of {asked}"}
                    if not asks(lists, steps, step):
                        self.assertEqual(expected[step + 1] | predicting | score, self.contract(),
                                         f"step {step}: asked with one answer to offer")
                        continue
                    shown = self.contract()
                    self.assertIsNotNone(shown["question"], f"step {step}: no question")
                    asking, offered = shown["question"]
                    self.assertGreaterEqual(len(offered), 2)
                    self.assertEqual("", self.browser.find_element(By.ID, "feedback").text,
                                     "the last answer's feedback under a new question")
                    self.assertEqual(expected[step] | predicting | score | {
                        "question": shown["question"]}, shown, f"asked at {step}")
                    if kind in ("enter", "check", "conflict"):
                        self.assertEqual(f"{v} looks at its neighbour {w}: what happens?", asking)
                        self.assertEqual({"enter", "check", "conflict"}, set(offered))
                    self.press(Keys.ARROW_RIGHT)
                    self.press("1")
                    self.assertEqual(shown, self.contract(), "the step moved before an answer")
                    good = answer_of(kind, v, w)
                    self.assertIn(good, offered, f"step {step}")
                    sort = kind if kind in ("root", "leave") else "look"
                    places.setdefault(sort, set()).add(offered.index(good))
                    wrong = step % 3 == 2
                    choice = next((a for a in offered if a != good), good) if wrong else good
                    label = self.answer(offered, choice, by_key)
                    if not by_key:
                        self.assertEqual("forward", self.browser.switch_to.active_element.get_attribute("id"),
                                         "the focus left the step")
                    asked += 1
                    right += choice == good
                    self.assertEqual(expected[step + 1] | predicting | {
                        "score": f"{right} of {asked}"}, self.contract(), f"answered at {step}")
                    feedback = self.browser.find_element(By.ID, "feedback").text
                    self.assertTrue(feedback.startswith(
                        ("Right" if choice == good else "Not this time") + f": you answered "
                        f"{'abcdefghij'[offered.index(choice)].upper()}, {label}; "), feedback)
                    if kind == "root":
                        self.assertIn(f"vertex {choice}", feedback)
                    said[step + 1] = feedback
                for sort, seen in places.items():
                    count = sum(1 for i, step in enumerate(steps) if asks(lists, steps, i) and (
                        step[0] if step[0] in ("root", "leave") else "look") == sort)
                    if count >= 3:
                        self.assertGreater(len(seen), 1, f"the right {sort} answer always in one place")
                score = {"mode": "predict", "score": f"{right} of {asked}"}
                self.press(Keys.ARROW_RIGHT)  # at the last step: nothing to ask
                self.assertEqual(expected[-1] | score, self.contract(), "asked past the last step")
                self.set_address("#step=0", 0)
                for step in range(1, len(expected)):
                    self.press(Keys.ARROW_RIGHT)
                    self.assertEqual(expected[step] | score, self.contract(), f"again at {step}")
                    self.assertEqual(said.get(step, ""),
                                     self.browser.find_element(By.ID, "feedback").text)
                self.press(Keys.ARROW_LEFT)
                self.assertEqual(expected[-2] | score, self.contract(), "Back asks nothing")
                self.press("p")
                self.press(Keys.ARROW_RIGHT)
                self.assertEqual(expected[-1] | score | {"mode": None}, self.contract(),
                                 "p switched predict mode off")
                self.assert_clean()

    def homework_of(self, name):
        """The page of a session written with --predict, and its states."""
        transcript = transcript_of(SESSIONS[name])
        path = os.path.join(self.folder.name, "homework-" + name.replace(" ", "-") + ".html")
        result = subprocess.run([BIPARTITE_DRAW, "-T", "html", "--predict", "-o", path],
                                input=transcript.encode(), stderr=subprocess.PIPE)
        self.assertEqual(0, result.returncode, result.stderr)
        steps = model(lists_of(transcript))
        trace = [line for line in transcript.split("\n") if line.startswith(TRACE)]
        verdict = transcript.rstrip("\n").rsplit("\n", 1)[1]
        return "file://" + path, states(lists_of(transcript), steps, trace, verdict, span_of(transcript)), steps

    def test_homework_stops_at_the_first_question_not_answered(self):
        """A page written with --predict opens locked in predict mode: End,
        Last, the slider, the address and Play stop at the first question
        not yet answered and ask it; Back and Home go as always; the last
        step sums up, with a link to each step answered wrongly; a reload
        keeps the answers and the score, another session's page does not
        share them, and Start again, confirmed, forgets them."""
        url, expected, steps = self.homework_of("triangle with a tail")
        last = len(expected) - 1
        self.open(url)
        self.browser.execute_script("localStorage.clear()")
        self.open(url)
        self.assertTrue(self.browser.execute_script("return document.body.hasAttribute('data-locked')"))
        locked = {"mode": "predict", "score": "0 of 0"}
        self.assertEqual(expected[0] | locked, self.contract())
        self.press("p")
        self.assertEqual("predict", self.contract()["mode"], "p unlocked homework")
        good = lambda step: answer_of(*steps[step][:3])  # noqa: E731
        stops = [
            ("End", lambda: self.press(Keys.END)),
            ("Last", lambda: self.browser.find_element(By.ID, "last").click()),
            ("the slider", lambda: self.browser.execute_script(
                "const s = document.getElementById('slider'); s.value = s.max;"
                "s.dispatchEvent(new Event('input'))")),
            ("the address", lambda: self.set_address("#step=13", step)),
            ("Play", lambda: self.browser.find_element(By.ID, "play").click()),
        ]
        right = 0
        for step in range(last):
            what, jump = stops[step % len(stops)]
            jump()
            if what == "Play":  # asks at its first tick
                WebDriverWait(self.browser, 20).until(
                    lambda b: not b.find_element(By.ID, "question").get_attribute("hidden"))
            shown = self.contract()
            self.assertEqual(str(step), shown["step"], f"{what} passed the question before step {step + 1}")
            self.assertIsNotNone(shown["question"], f"{what} did not ask at {step}")
            if what == "Play":
                self.browser.find_element(By.ID, "play").click()  # paused, the question stays
            offered = shown["question"][1]
            choice = good(step) if step % 4 else next(a for a in offered if a != good(step))
            right += choice == good(step)
            self.answer(offered, choice, by_key=step % 2 == 0)
        self.press(Keys.END)
        score = f"{right} of {last}"
        self.assertEqual(expected[last] | {"mode": "predict", "score": score}, self.contract())
        wrong = [step + 1 for step in range(last) if step % 4 == 0]
        summary = self.browser.execute_script("""
            const summary = document.getElementById('summary');
            return [summary.hidden, document.getElementById('summary-score').textContent,
                    [...summary.querySelectorAll('a[href^="#step="]')].map((a) => a.getAttribute('href'))];""")
        self.assertEqual([False, f"You predicted {score} right.", [f"#step={k}" for k in wrong]], summary)
        self.browser.find_element(By.CSS_SELECTOR, f'#summary a[href="#step={wrong[1]}"]').click()
        self.assertEqual(str(wrong[1]), self.contract()["step"], "the summary's link")
        self.set_address("#step=0", 0)
        self.assertEqual(expected[0] | {"mode": "predict", "score": score}, self.contract(), "step 0")
        self.reload()
        self.press(Keys.END)
        self.assertEqual(expected[last] | {"mode": "predict", "score": score}, self.contract(),
                         "the answers after a reload")
        other, other_expected, _ = self.homework_of("even cycle")
        self.open(other)
        self.press(Keys.END)
        self.assertEqual("0 of 0", self.contract()["score"], "another session's page shares answers")
        self.assertEqual("0", self.contract()["step"])
        self.open(url)
        self.browser.find_element(By.ID, "restart").click()
        self.browser.find_element(By.ID, "restart-no").click()
        self.assertEqual(score, self.contract()["score"], "kept when not confirmed")
        self.browser.find_element(By.ID, "restart").click()
        self.browser.find_element(By.ID, "restart-yes").click()
        self.assertEqual(expected[0] | locked, self.contract(), "started again")
        self.reload()
        self.press(Keys.END)
        self.assertEqual("0", self.contract()["step"], "forgotten answers came back")
        self.assert_clean()

    EXERCISE = """
    return {
      mode: document.body.dataset.mode || null,
      pressed: document.getElementById('colour-it').getAttribute('aria-pressed'),
      guesses: Object.fromEntries([...document.querySelectorAll('g.node')].map((g) =>
        [g.querySelector('title').textContent, g.getAttribute('data-guess')])),
      uncoloured: [...document.querySelectorAll('g.node[data-uncoloured]')]
        .map((g) => Number(g.querySelector('title').textContent)).sort((a, b) => a - b),
      same: [...document.querySelectorAll('g.edge[data-same-colour]')].map((g) => {
        const [a, b] = g.querySelector('title').textContent.split('--').map(Number);
        return `${Math.min(a, b)}--${Math.max(a, b)}`;
      }).sort(),
      said: document.getElementById('exercise-feedback').textContent,
      why: !document.getElementById('why').hidden,
      shownWhy: document.body.hasAttribute('data-why'),
    };"""

    def colour_by_keys(self, colours):
        """Gives each vertex, in id order, its colour (None for none) from
        the keyboard: Enter once for F, twice for T, then the right arrow."""
        self.browser.execute_script("document.querySelector('g.node[tabindex=\"0\"]').focus()")
        for v, colour in enumerate(colours):
            active = self.browser.switch_to.active_element
            self.assertEqual(f"vertex {v}, uncoloured", active.get_attribute("aria-label"))
            for _ in range({None: 0, "F": 1, "T": 2, "round": 3}[colour]):
                active.send_keys(Keys.ENTER)
            if colour in ("F", "T"):
                self.assertEqual(f"vertex {v}, colour {colour}", active.get_attribute("aria-label"))
            if colour == "round":  # F, T, then uncoloured again
                self.assertEqual(f"vertex {v}, uncoloured", active.get_attribute("aria-label"))
            active.send_keys(Keys.ARROW_RIGHT)

    def colour_by_clicks(self, colours):
        for v, colour in enumerate(colours):
            node = self.browser.find_element(By.XPATH, f"//*[local-name()='g'][@class='node']"
                                                       f"[*[local-name()='title' and text()='{v}']]"
                                                       "/*[local-name()='ellipse']")
            for _ in range({None: 0, "F": 1, "T": 2}[colour]):
                self.click_shape(node)

    def test_colour_it_yourself(self):
        """The exercise on an even cycle, a tree, a 4 by 4 grid and the
        triangle with its tail, by clicks and by the keyboard: a check names
        the vertices left uncoloured; a wrong colouring's edges of one colour
        are exactly those; a right one, of either colour in each component,
        is a two-colouring; on a graph that is not bipartite, Why shows the
        odd cycle; leaving, by the button, c or a step, restores the step."""
        grid = "16\n" + "".join(f"{4 * r + c} {4 * r + c + 1}\n" for r in range(4) for c in range(3)) + \
            "".join(f"{4 * r + c} {4 * r + c + 4}\n" for r in range(3) for c in range(4)) + "-1 -1\n"
        for name, session_input in (("even cycle", None), ("tree", None), ("4 by 4 grid", grid),
                                    ("triangle with a tail", None)):
            with self.subTest(name):
                url, expected, _ = self.page_of(name, session_input)
                lists = lists_of(transcript_of(session_input or SESSIONS[name]))
                n = len(lists)
                edges = sorted({f"{min(a, b)}--{max(a, b)}" for a in range(n) for b in lists[a]})
                self.open(url + "#step=3")
                self.browser.find_element(By.ID, "colour-it").click()
                shown = self.browser.execute_script(self.EXERCISE)
                self.assertEqual(["colour", "true"], [shown["mode"], shown["pressed"]])
                self.assertEqual(expected[0]["step"], self.contract()["step"], "the exercise is at step 0")
                self.browser.find_element(By.ID, "check").click()
                shown = self.browser.execute_script(self.EXERCISE)
                self.assertEqual(list(range(n)), shown["uncoloured"])
                self.assertIn(f"{n} vertices are not coloured yet", shown["said"])
                # Every vertex but the last F, by the keyboard, the last one
                # round to uncoloured again: it is named.
                self.colour_by_keys(["F"] * (n - 1) + ["round"])
                self.browser.find_element(By.ID, "check").click()
                shown = self.browser.execute_script(self.EXERCISE)
                self.assertEqual([n - 1], shown["uncoloured"])
                self.assertEqual(f"1 vertex is not coloured yet: {n - 1}.", shown["said"])
                # All F, the last by a click: every edge joins one colour.
                self.colour_by_clicks([None] * (n - 1) + ["F"])
                self.browser.find_element(By.ID, "check").click()
                shown = self.browser.execute_script(self.EXERCISE)
                self.assertEqual(edges, shown["same"])
                self.assertEqual({str(v): "F" for v in range(n)}, shown["guesses"])
                colouring = two_colouring(lists)
                if colouring is None:
                    self.assertTrue(shown["why"], "no Why on a graph that is not bipartite")
                    self.browser.find_element(By.ID, "why").click()
                    shown = self.browser.execute_script(self.EXERCISE)
                    self.assertTrue(shown["shownWhy"])
                    self.assertIn("0 \u2013 1 \u2013 2 \u2013 0, of 3 vertices", shown["said"])
                    self.assertIn("cycle of odd length", shown["said"])
                else:
                    self.assertFalse(shown["why"])
                    # Left then entered again with c: every vertex uncoloured.
                    self.press("c")
                    self.press("c")
                    self.assertEqual({str(v): None for v in range(n)},
                                     self.browser.execute_script(self.EXERCISE)["guesses"])
                    # The other colour in the component of vertex 0.
                    flipped = list(colouring)
                    component = {0}
                    while True:
                        grown = component | {w for v in component for w in lists[v]}
                        if grown == component:
                            break
                        component = grown
                    for v in component:
                        flipped[v] = "T" if colouring[v] == "F" else "F"
                    self.colour_by_clicks(flipped)
                    self.browser.find_element(By.ID, "check").click()
                    shown = self.browser.execute_script(self.EXERCISE)
                    self.assertEqual([[], []], [shown["same"], shown["uncoloured"]])
                    self.assertIn("this is a two-colouring", shown["said"])
                self.press(Keys.ARROW_RIGHT)
                self.assertEqual(expected[1], self.contract(), "a step leaves the exercise")
                shown = self.browser.execute_script(self.EXERCISE)
                self.assertEqual([None, "false", {str(v): None for v in range(n)}, [], []],
                                 [shown["mode"], shown["pressed"], shown["guesses"], shown["uncoloured"],
                                  shown["same"]])
                self.assertEqual(0, self.browser.execute_script(
                    "return document.querySelectorAll('g.node[tabindex], g.node[role], [data-why]').length"))
                self.assert_clean()

    def test_the_layout_does_not_part_the_sides(self):
        """The picture must not give the colouring away before the search:
        no line parts the F vertices from the T ones, and no row of three or
        more vertices is of one side alone."""
        rng = random.Random(3)
        grid = "".join(f"{4 * r + c} {4 * r + c + 1}\n" for r in range(4) for c in range(3)) + \
            "".join(f"{4 * r + c} {4 * r + c + 4}\n" for r in range(3) for c in range(4))
        graphs = {
            "even cycle of 8": "8\n" + "".join(f"{v} {(v + 1) % 8}\n" for v in range(8)),
            "4 by 4 grid": "16\n" + grid,
            "random bipartite": "20\n" + "".join(
                f"{2 * rng.randrange(10)} {2 * rng.randrange(10) + 1}\n" for _ in range(30)),
        }
        for name, pairs in graphs.items():
            with self.subTest(name):
                url, expected, _ = self.page_of(name, pairs + "-1 -1\n")
                self.assertEqual("That graph is a bipartite graph", expected[-1]["verdict"])
                self.open(url)
                centres = self.browser.execute_script("""
                    const centres = {};
                    for (const node of document.querySelectorAll('#picture g.node')) {
                      const shape = node.querySelector('ellipse');
                      centres[node.querySelector('title').textContent] =
                        [Number(shape.getAttribute('cx')), Number(shape.getAttribute('cy'))];
                    }
                    return centres;""")
                sides = {"F": [], "T": []}
                for vertex, (_, colour, _, _, _) in expected[-1]["nodes"].items():
                    sides[colour].append(centres[vertex])
                for degrees in range(0, 360):
                    a = math.radians(degrees)
                    along = lambda side: [x * math.cos(a) + y * math.sin(a) for x, y in sides[side]]  # noqa: E731
                    self.assertGreaterEqual(max(along("F")), min(along("T")),
                                            f"a line at {degrees} degrees parts the sides")
                rows = {}
                for side, points in sides.items():
                    for _, y in points:
                        rows.setdefault(round(y), set()).add(side)
                by_row = sorted(rows)
                one_sided = [y for y in by_row if len(rows[y]) == 1 and
                             sum(round(p[1]) == y for points in sides.values() for p in points) >= 3]
                self.assertEqual([], one_sided, "rows of one side")

    def test_axe_finds_no_violation(self):
        """axe-core at the first, a middle and the last step, and with a
        question open, in the light scheme and the dark; the step's sentence
        and the questions are in live regions, which a screen reader reads
        out and axe does not check."""
        with open(AXE) as f:
            axe = f.read()
        cases = [(name, scheme) for name in ("triangle with a tail", "tree") for scheme in ("light", "dark")]
        for name, scheme in cases:
            with self.subTest(f"{name}, {scheme}"):
                self.emulate(prefers_color_scheme=scheme)
                url, expected, _ = self.page_of(name)
                for step in ("pair=1", 0, len(expected) // 2, len(expected) - 1, "a question", "the summary",
                             "the exercise"):
                    if step == "a question":
                        self.press("p")
                        self.set_address("#step=0", 0)
                        self.press(Keys.ARROW_RIGHT)
                    elif step == "the summary":
                        self.press("b")  # a wrong answer, listed in the summary
                        self.press(Keys.END)
                        self.assertEqual(1, len(self.browser.find_elements(By.CSS_SELECTOR, "#summary a")))
                    elif step == "the exercise":
                        self.press("c")
                        self.click_shape(self.browser.find_element(By.CSS_SELECTOR, "g.node ellipse"))
                        self.browser.find_element(By.ID, "check").click()
                    else:
                        self.open(f"{url}#{step}" if isinstance(step, str) else f"{url}#step={step}")
                    result = self.browser.execute_async_script(
                        axe + "\nconst done = arguments[arguments.length - 1];"
                        "axe.run(document).then((r) => done(r.violations.map("
                        "(v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))));")
                    self.assertEqual([], result, f"step {step}")
                self.emulate()
                self.assertEqual([True, True, True], self.browser.execute_script("""
                    const live = [...document.querySelectorAll('[aria-live="polite"]')];
                    return ['narration', 'asking', 'exercise-feedback'].map(
                      (id) => live.some((region) => region.contains(document.getElementById(id))));"""))

    def test_zoom_keeps_the_vertex_being_searched_in_view(self):
        """On 300 vertices: + three times makes the vertex being searched at
        least 1.5 times as large and keeps it in the picture's box, and so
        do steps while zoomed; 0 gives the picture back whole; and the
        entry a step changes in the arrays is in view in its box."""
        url, expected, steps = self.page_of("300 vertices", random_session(7, 300, 600))
        entered = next(i for i, (kind, v, w, _) in enumerate(steps, 1)
                       if (v if kind == "root" else w) == 250 and kind in ("root", "enter"))
        self.open(f"{url}#step={entered}")
        current = """
            const shape = document.querySelector('#picture g.node[data-current] ellipse');
            const box = document.getElementById('drawing').getBoundingClientRect();
            const at = shape.getBoundingClientRect();
            return [at.width, at.left >= box.left - 1 && at.right <= box.right + 1 &&
                    at.top >= box.top - 1 && at.bottom <= box.bottom + 1];"""
        self.assertTrue(self.browser.execute_script("""
            const box = document.getElementById('visited').getBoundingClientRect();
            const entry = document.querySelector('#visited .changed').getBoundingClientRect();
            return entry.top >= box.top - 1 && entry.bottom <= box.bottom + 1;"""),
            "vertex 250's changed entry is in view")
        width, shown = self.browser.execute_script(current)
        self.assertTrue(shown)
        for _ in range(3):
            self.press("+")
        zoomed, shown = self.browser.execute_script(current)
        self.assertGreaterEqual(zoomed, 1.5 * width, "zoomed in")
        self.assertTrue(shown, "the vertex being searched in the box, zoomed")
        for step in range(1, 31):
            self.press(Keys.ARROW_RIGHT)
            self.assertTrue(self.browser.execute_script(current)[1], f"{step} steps on, zoomed")
        size = lambda: self.browser.execute_script(current)[0]  # noqa: E731
        zoomed = size()
        # A drag moves the zoomed picture with the pointer.
        where = "return document.querySelector('#picture g.node[data-current] ellipse').getBoundingClientRect().left"
        before = self.browser.execute_script(where)
        drawing = self.browser.find_element(By.ID, "drawing")
        # Towards whichever side the zoomed picture has room to move.
        by = self.browser.execute_script("""
            const m = new DOMMatrix(getComputedStyle(document.getElementById('zoom')).transform);
            const width = document.getElementById('drawing').clientWidth;
            return m.e - 40 >= width - width * m.a ? -40 : 40;""")
        if ENGINE == "firefox":
            drawing.drag(by, 0)
        else:
            ActionChains(self.browser).move_to_element(drawing).click_and_hold().move_by_offset(by, 0) \
                .release().perform()
        self.assertAlmostEqual(before + by, self.browser.execute_script(where), delta=2, msg="dragged")
        self.press("-")
        self.assertAlmostEqual(zoomed / 1.5, size(), delta=0.5, msg="- zooms out by 1.5")
        self.press("0")
        self.assertAlmostEqual(width, size(), delta=0.5, msg="0 gives the picture back whole")
        self.press("-")
        self.assertAlmostEqual(width, size(), delta=0.5, msg="- goes no smaller than whole")
        # A wheel with Ctrl, as a touchpad's pinch sends: up zooms in, down out.
        wheel = """
            const box = document.querySelector('#picture g.node[data-current] ellipse').getBoundingClientRect();
            document.getElementById('drawing').dispatchEvent(new WheelEvent('wheel', {
              deltaY: arguments[0], ctrlKey: true, bubbles: true, cancelable: true,
              clientX: box.left + box.width / 2, clientY: box.top + box.height / 2}));"""
        self.browser.execute_script(wheel, -100)
        self.assertAlmostEqual(1.25 * width, size(), delta=0.5, msg="Ctrl and the wheel up zoom in")
        self.browser.execute_script(wheel, 100)
        self.assertAlmostEqual(width, size(), delta=0.5, msg="Ctrl and the wheel down zoom out")
        self.assertEqual(expected[entered + 30], self.contract())
        # Before the search no vertex is being searched: + zooms about the
        # picture's centre.
        self.press(Keys.HOME)
        self.press("+")
        self.assertEqual([True, 1.5], self.browser.execute_script("""
            const m = new DOMMatrix(getComputedStyle(document.getElementById('zoom')).transform);
            return [document.getElementById('drawing').hasAttribute('data-zoomed'), m.a];"""))
        self.press("0")
        self.assert_clean()

    def test_the_browsers_own_keys_and_a_buttons_space(self):
        """A key with Ctrl is the browser's (Ctrl+P prints): the page takes
        none of them; the space bar on a focused button presses it, and
        does not play."""
        url, expected, _ = self.page_of("triangle with a tail")
        self.open(url)
        for key in ("p", "c", "ArrowRight", "End"):
            taken = self.browser.execute_script("""
                const event = new KeyboardEvent('keydown', {key: arguments[0], ctrlKey: true,
                                                            bubbles: true, cancelable: true});
                document.body.dispatchEvent(event);
                return event.defaultPrevented;""", key)
            self.assertFalse(taken, f"Ctrl+{key} taken from the browser")
            self.assertEqual(expected[0], self.contract(), f"Ctrl+{key}")
        self.browser.find_element(By.ID, "forward").send_keys(" ")
        self.assertEqual("Play", self.browser.find_element(By.ID, "play").text, "the space bar played")
        if "button keys" not in CANNOT:
            self.assertEqual(expected[1], self.contract(), "the space bar pressed Forward")
        self.assert_clean()

    def test_lines_and_rings_drawn_alike_in_every_engine(self):
        """In a viewport 1280 wide, the current trace line of the triangle
        with its tail at its conflict is one line, in WebKit too, whose
        glyphs are whole pixels; and the legend's rings are circles stroked
        as the picture's are, the stack's dashed and the current one solid,
        not borders, which some engines dash in two arcs."""
        url, _, _ = self.page_of("triangle with a tail")
        size = self.browser.get_window_size()
        try:
            self.viewport(1280, 800)
            self.open(url + "#step=6")
            self.show_trace()
            shown = self.browser.execute_script("""
                const line = document.querySelector('#trace [aria-current]');
                const range = document.createRange();
                range.selectNodeContents(line);
                const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
                const ring = (name) => {
                  const circle = document.querySelector('#legend .key.' + name + ' circle');
                  return circle === null ? null : getComputedStyle(circle).strokeDasharray !== 'none';
                };
                return [innerWidth, tops.size, ring('on-stack'), ring('current')];""")
            self.assertEqual([1280, 1, True, False], shown)
        finally:
            self.browser.set_window_size(size["width"], size["height"])

    # Each part of a step that must be in the window, by the element that
    # shows it: the current lines and the changed entries only where a step
    # has them.
    IN_VIEW = """
        const inView = (element) => {
          const box = element.getBoundingClientRect();
          return box.height > 0 && box.top >= -1 && box.left >= -1 &&
            box.bottom <= innerHeight + 1 && box.right <= innerWidth + 1;
        };
        const shown = (ids) => ids.flatMap((id) => [...document.querySelectorAll(id)].map((e) => [id, e]));
        const parts = shown(arguments[0]);
        const root = document.documentElement;
        return {
          scrolls: root.scrollHeight > innerHeight || root.scrollWidth > root.clientWidth,
          outOfView: parts.filter(([, e]) => !inView(e)).map(([id]) => id),
        };"""
    WHOLE_STEP = ["#drawing", "#narration", "#controls button", "#controls input", "#controls select",
                  "#stack:not(:empty)", "#visited .changed", "#colours .changed", "#flag", "#no-colouring:not([hidden])",
                  "#verdict", "#code [aria-current]"]
    WHOLE_PAIR = ["#drawing", "#narration", "#controls button", "#controls input", "#controls select",
                  "#message:not(:empty)", "#adjacency [data-changed]", "#flag"]

    def screen(self, width, height, zoom=1):
        if "emulation" in CANNOT and zoom == 1:
            self.viewport(width, height)
        else:
            self.cdp("Emulation.setDeviceMetricsOverride", {
                "width": round(width / zoom), "height": round(height / zoom),
                "deviceScaleFactor": zoom, "mobile": False})

    def unscreen(self):
        if "emulation" in CANNOT:
            self.browser.set_window_size(1400, 1000)
        else:
            self.cdp("Emulation.clearDeviceMetricsOverride", {})

    def test_the_whole_step_fits_each_screen(self):
        """At 1024 by 768, 1280 by 720, 1366 by 768, 1280 by 800 and 1920 by
        1080 the page does not scroll, and the picture, the sentence, every
        control, the stack, the arrays' changed entries, the flag, the note
        from the first conflict on, the verdict and the code's current line
        are in the window: at every step of the triangle with its tail, and at
        the first conflict and the last step of the other sessions; with the
        trace shown in the code's place, its current line too. At every pair
        of a session that rejects some, the picture, the sentence, the
        controls, the message and the lists the pair changed."""
        sessions = {name: self.page_of(name) for name in SESSIONS}
        try:
            for width, height in ((1024, 768), (1280, 720), (1366, 768), (1280, 800), (1920, 1080)):
                self.screen(width, height)
                for name, (url, expected, steps) in sessions.items():
                    conflicts = [i for i, (kind, _, _, _) in enumerate(steps, 1) if kind == "conflict"]
                    chosen = (range(len(expected)) if name == "triangle with a tail"
                              else sorted({conflicts[0] if conflicts else 0, len(expected) - 1}))
                    self.open(url)
                    for step in chosen:
                        with self.subTest(f"{name} at {width} by {height}, step {step}"):
                            self.set_address(f"#step={step}", step)
                            self.assertEqual(str(step), self.contract()["step"])
                            self.assertEqual({"scrolls": False, "outOfView": []},
                                             self.browser.execute_script(self.IN_VIEW, self.WHOLE_STEP))
                            self.show_trace()
                            self.assertEqual({"scrolls": False, "outOfView": []},
                                             self.browser.execute_script(self.IN_VIEW, ["#trace [aria-current]"]))
                            self.browser.find_element(By.ID, "code-tab").click()
                    if name == "rejected pairs":
                        for pair in range(len(self.positions(name, expected)) - len(expected)):
                            with self.subTest(f"{name} at {width} by {height}, pair {pair}"):
                                self.set_address(f"#pair={pair}", pair, "pair")
                                self.assertEqual({"scrolls": False, "outOfView": []},
                                                 self.browser.execute_script(self.IN_VIEW, self.WHOLE_PAIR))
        finally:
            self.unscreen()

    def test_a_question_keeps_the_codes_current_line_in_view(self):
        """At 1024 by 768, a question opening above the code shrinks its
        box: the code's current line stays in view, within its box as within
        the window, beside the question's answers."""
        url, _, _ = self.page_of("triangle with a tail")
        in_view = """
            const line = document.querySelector('#code [aria-current]').getBoundingClientRect();
            const box = document.getElementById('code-view').getBoundingClientRect();
            const answers = [...document.querySelectorAll('#quiz button')].filter((b) => b.getClientRects().length)
              .map((b) => b.getBoundingClientRect());
            return !document.getElementById('quiz').hidden && line.top >= box.top - 1 &&
              line.bottom <= Math.min(box.bottom, innerHeight) + 1 &&
              answers.length > 1 && answers.every((a) => a.bottom <= innerHeight + 1);"""
        try:
            self.screen(1024, 768)
            self.open(url + "#step=5")
            self.press("p")
            self.press(Keys.ARROW_RIGHT)
            WebDriverWait(self.browser, 10).until(lambda b: b.execute_script(in_view))
        finally:
            self.unscreen()

    def test_a_zoomed_page_keeps_the_picture_the_sentence_and_the_buttons_together(self):
        """At 150% and 200% zoom of 1280 by 720, at 600 by 900, the picture,
        the sentence, Back and Forward are in view together, the rest a
        scroll away, never sideways, and the sentence never cut; below 50rem
        the page is one column, the picture the window's width, not a sliver
        beside the panel."""
        url, expected, _ = self.page_of("random, 15 vertices")
        try:
            for width, height, zoom in ((1280, 720, 1.5), (1280, 720, 2), (600, 900, 1)):
                with self.subTest(f"{width} by {height} at {zoom:.0%}"):
                    self.screen(width, height, zoom)
                    self.open(f"{url}#step={len(expected) // 2}")
                    seen = self.browser.execute_script(self.IN_VIEW, ["#drawing", "#narration", "#back", "#forward"])
                    self.assertEqual([], seen["outOfView"])
                    self.assertEqual([False, False], self.browser.execute_script("""
                        const narration = document.getElementById('narration');
                        return [document.documentElement.scrollWidth > document.documentElement.clientWidth,
                                narration.scrollHeight > narration.clientHeight + 1];"""))
                    if width / zoom < 800:
                        share = self.browser.execute_script(
                            "return document.getElementById('picture').getBoundingClientRect().width / innerWidth")
                        self.assertGreater(share, 0.8, "the picture's share of the window's width")
        finally:
            self.unscreen()

    def test_the_tabs_and_a_long_trace_line(self):
        """The code, the trace and the lists share a place: on a tab, the arrows, Home
        and End move between the tabs, as the tabs pattern has it, and leave
        the step alone. At 1024 by 768, a star's centre has a line too long
        for its box: it wraps, but only between ids, its fixed words and
        first id on one line."""
        star = "".join(f"0 {w}\n" for w in range(1, 41))
        url, expected, _ = self.page_of("star", f"41\n{star}-1 -1\n")
        try:
            self.screen(1024, 768)
            self.open(url + "#step=4")
            selected = 'return document.querySelector(\'[role="tab"][aria-selected="true"]\').id'
            self.browser.find_element(By.ID, "code-tab").send_keys(Keys.ARROW_RIGHT)
            self.assertEqual("trace-tab", self.browser.execute_script(selected))
            self.assertEqual("trace-tab", self.browser.switch_to.active_element.get_attribute("id"))
            self.browser.switch_to.active_element.send_keys(Keys.HOME)
            self.assertEqual("code-tab", self.browser.execute_script(selected))
            self.browser.switch_to.active_element.send_keys(Keys.END)
            self.assertEqual("adjacency-tab", self.browser.execute_script(selected))
            self.browser.switch_to.active_element.send_keys(Keys.ARROW_LEFT)
            self.assertEqual("trace-tab", self.browser.execute_script(selected))
            self.assertEqual(expected[4], self.contract(), "the step after the tabs' keys")
            lines = self.browser.execute_script("""
                const tops = (node) => {
                  const range = document.createRange();
                  range.selectNodeContents(node);
                  return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
                };
                const line = document.querySelector('#trace [aria-current]');
                return [tops(line), tops(line.querySelector('.opening')),
                        line.querySelector('.opening').textContent];""")
            self.assertGreater(lines[0], 1, "the line fits: no wrap to test")
            self.assertEqual([1, expected[4]["trace"][0][1].split(", ")[0] + ","], lines[1:])
        finally:
            self.unscreen()

    def test_labels_read_from_the_back_of_the_room(self):
        """At 1024 by 768, each vertex label, measured by its box, is at most
        32 pixels high, however few the vertices: a picture scaled up to
        fill its box stops there; and at least 20, on small graphs, on a
        tree of 30 vertices, on a path of 30, which neato draws straight and
        far too long for its box, and on cycles of 24 and 30, whose rings
        have no room for routes between their vertices."""
        five_cycle = "5\n0 1\n1 2\n2 3\n3 4\n4 0\n-1 -1\n"
        parents = [0, 0, 0, 2, 1, 5, 6, 4, 4, 9, 3, 9, 0, 9, 10, 5, 13, 12, 16, 11, 17, 14, 16, 8, 1, 0,
                   11, 14, 10]
        tree = "30\n" + "".join(f"{parent} {child}\n" for child, parent in enumerate(parents, 1)) + "-1 -1\n"
        path = "30\n" + "".join(f"{v} {v + 1}\n" for v in range(29)) + "-1 -1\n"
        def ring(n):
            return f"{n}\n" + "".join(f"{v} {(v + 1) % n}\n" for v in range(n)) + "-1 -1\n"
        try:
            self.screen(1024, 768)
            for name, session in (("5-cycle", five_cycle), ("one vertex", None),
                                  ("triangle with a tail", None), ("tree of 30", tree), ("path of 30", path), ("cycle of 24", ring(24)), ("cycle of 30", ring(30))):
                with self.subTest(name):
                    url, _, _ = self.page_of(name, session)
                    self.open(url)
                    heights = self.browser.execute_script("""
                        return [...document.querySelectorAll('#picture g.node text')]
                          .map((label) => label.getBoundingClientRect().height);""")
                    self.assertLessEqual(max(heights), 32)
                    self.assertGreaterEqual(min(heights), 20)
        finally:
            self.unscreen()

    def emulate(self, media="", **features):
        # The engines that emulate nothing show their default: the screen, in
        # the light scheme.
        if "emulation" in CANNOT and not media and features in ({}, {"prefers_color_scheme": "light"}):
            return
        self.cdp("Emulation.setEmulatedMedia", {"media": media, "features": [
            {"name": name.replace("_", "-"), "value": value} for name, value in features.items()]})

    def test_contrast_in_both_schemes(self):
        """Every kind of vertex, by its ring or its fill, and every kind of
        edge at least 3:1 against the page, F's fill 3:1 against T's, and
        the texts 4.5:1, computed from the styles the browser applies, in
        the light scheme and the dark; checked edges dashed, unlike those
        not yet examined and the tree's."""
        url, _, _ = self.page_of("triangle with a tail")
        try:
            for scheme in ("light", "dark"):
                with self.subTest(scheme):
                    self.emulate(prefers_color_scheme=scheme)
                    self.open(url + "#step=6")
                    probes = self.browser.execute_script(PROBE_STYLES)
                    page = probes["page"]
                    if scheme == "dark":
                        self.assertLess(luminance(page), 0.1, "the dark scheme's page is dark")
                    for kind, (fill, stroke, _) in probes["vertices"].items():
                        self.assertGreaterEqual(max(contrast(fill, page), contrast(stroke, page)), 3,
                                                f"vertex {kind}: {fill} {stroke} on {page}")
                    self.assertGreaterEqual(contrast(probes["vertices"]["F"][0],
                                                     probes["vertices"]["T"][0]), 3, "F against T")
                    for kind, (_, stroke, _) in probes["edges"].items():
                        self.assertGreaterEqual(contrast(stroke, page), 3, f"edge {kind}: {stroke}")
                    dashes = {kind: dash for kind, (_, _, dash) in probes["edges"].items()}
                    self.assertNotEqual(dashes["checked"], dashes["unseen"])
                    self.assertNotEqual(dashes["checked"], dashes["tree"])
                    for kind, (ink, ground) in probes["texts"].items():
                        self.assertGreaterEqual(contrast(ink, ground), 4.5, f"text {kind}: {ink} on {ground}")
                    for colour, ink in probes["labels"].items():
                        fill = probes["vertices"][colour][0]
                        self.assertGreaterEqual(contrast(ink, fill), 4.5, f"{colour}'s label: {ink} on {fill}")
                    # The vertex being searched has a solid ring, the stack's are dashed.
                    self.assertEqual("none", probes["vertices"]["current"][2])
                    self.assertNotEqual("none", probes["vertices"]["on the stack"][2])
                    # The edge examined shows over every other mark, the cycle's too.
                    self.assertEqual(probes["edges"]["examined"][1], probes["examinedOnCycle"][1])
                    self.assertEqual("none", probes["examinedOnCycle"][2])
        finally:
            self.emulate()

    def test_forced_colours_keep_the_kinds_apart(self):
        """With forced colours (Windows' high contrast), unvisited, F, T and
        current vertices are still drawn apart, the legend's F and T keys
        too, and the current trace line keeps a mark of its own."""
        url, _, _ = self.page_of("triangle with a tail")
        self.emulate(forced_colors="active")
        try:
            self.open(url + "#step=6")
            probes = self.browser.execute_script(PROBE_STYLES)
            kinds = [tuple(probes["vertices"][kind]) for kind in ("unvisited", "F", "T", "current")]
            self.assertEqual(4, len(set(kinds)), kinds)
            self.assertNotEqual(probes["keys"]["fill-f"], probes["keys"]["fill-t"])
            self.assertNotEqual("none", probes["currentLine"])
            self.assertNotEqual("none", probes["markedId"], "the marked id's outline")
            self.assertNotEqual("none", probes["changedFlag"], "the changed flag's outline")
        finally:
            self.emulate()

    def test_print_gives_one_page_without_controls(self):
        """On paper, a step of a 60-vertex chain, 35 deep: its number, the sentence,
        the picture, the stack, the arrays and the current trace line on one
        page, and no control."""
        chain = "".join(f"{v} {v + 1}\n" for v in range(59))
        url, expected, _ = self.page_of("chain of 60", f"60\n{chain}-1 -1\n")
        self.open(url + "#step=70")
        self.emulate(media="print")
        try:
            shown = self.browser.execute_script("""
                return ['controls', 'quiz', 'narration', 'drawing', 'stack', 'visited', 'colours', 'trace']
                  .map((id) => [id, getComputedStyle(document.getElementById(id)).display !== 'none']);""")
            self.assertEqual([["controls", False], ["quiz", False], ["narration", True], ["drawing", True],
                              ["stack", True], ["visited", True], ["colours", True], ["trace", True]],
                             shown)
            # The stack, deep, printed whole, not cut to its box on screen.
            self.assertEqual([True, expected[70]["stack"]], self.browser.execute_script("""
                const stack = document.getElementById('stack');
                return [stack.scrollHeight <= stack.clientHeight + 1, stack.textContent];"""))
        finally:
            self.emulate()
        pdf = base64.b64decode(self.cdp("Page.printToPDF", {})["data"])
        self.assertEqual(1, len(re.findall(rb"/Type\s*/Page[^s]", pdf)), "pages printed")

    def test_the_policy_allows_only_the_pages_own_style_and_script(self):
        """No request of any kind, and only the inline stylesheet and script
        whose hashes the policy names, computed here from the page itself."""
        url, _, _ = self.page_of("tree")
        with open(url[len("file://"):]) as f:
            page = f.read()
        digest = lambda text: "sha256-" + base64.b64encode(  # noqa: E731
            hashlib.sha256(text.encode()).digest()).decode()
        style = re.search(r"<style>(.*?)</style>", page, re.S).group(1)
        script = re.findall(r"<script>(.*?)</script>", page, re.S)[-1]
        policy = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', page).group(1)
        self.assertEqual(f"default-src 'none'; style-src '{digest(style)}'; "
                         f"script-src '{digest(script)}'; base-uri 'none'; form-action 'none'", policy)


if __name__ == "__main__":
    BIPARTITE, BIPARTITE_DRAW, AXE = sys.argv[1], sys.argv[2], sys.argv[3]
    # In the order written, the whole walk first, so that the planted
    # faults' runs, which stop at the first failure, stop soonest.
    # Names after the three arguments run those tests alone, for a quick loop.
    # BIPARTITE_PAGE_PART=K/N runs every Nth test from the Kth, so that N
    # browsers share the suite.
    chosen = sys.argv[4:]
    names = [name for name in vars(Page) if name.startswith("test_") and (not chosen or name in chosen)]
    part, parts = map(int, os.environ.get("BIPARTITE_PAGE_PART", "1/1").split("/"))
    mine = names[part - 1::parts]
    runner = unittest.TextTestRunner(verbosity=2, failfast="BIPARTITE_FAILFAST" in os.environ)
    result = runner.run(unittest.TestSuite(Page(name) for name in mine))
    # A browser whose page process crashes (WebKitGTK's has, in about one
    # run of many on a busy machine) loses its session, and every test after
    # errs with it, which says nothing of the page: those tests, and any a
    # failfast run left unrun, run once more in a new browser. A failure of
    # what a test asserts stands.
    lost = [test for test, trace in result.errors if BROWSER_LOST.search(trace)]
    crashed = [test._testMethodName for test in lost if isinstance(test, Page)]
    if crashed and len(lost) == len(result.errors) and not result.failures:
        print(f"the browser was lost, at {crashed[0]} first: {len(crashed)} run once more, in a new browser",
              file=sys.stderr, flush=True)
        result = runner.run(unittest.TestSuite(Page(name) for name in crashed + mine[result.testsRun:]))
    sys.exit(0 if result.wasSuccessful() else 1)
