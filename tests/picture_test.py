#!/usr/bin/env python3
"""bipartite-draw's pictures, checked as a user and a browser see them.

Each session runs through the built bipartite, then bipartite-draw. The SVG
is read with an XML parser: one node per vertex titled by its id, filled as
the transcript's own colour dump says; in a small bipartite picture the F
row above the T row and the isolated vertices below, in increasing order;
red on exactly the edges whose ends share a colour, the odd cycle's edges
alone in its wide stroke, a caption naming the cycle and counting the
conflicts, and a key naming each kind of mark present and no other. A grid
and a graph of isolated vertices keep a slide's shape, -K takes Graphviz's
engines and refuses another, and -T dot has no bound. Headless
Chromium shows the SVG, and its screenshot holds both fills (and the
cycle's stroke). The PNG, PDF and dot formats are checked by their own
readers, and the size bound by a graph past it.

Usage: picture_test.py BIPARTITE BIPARTITE_DRAW CALL_COUNTER
"""

import itertools
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zlib

BIPARTITE = BIPARTITE_DRAW = CALL_COUNTER = None
SVG = "{http://www.w3.org/2000/svg}"
FILL = {False: "#1f4e9c", True: "#ffb000"}
CONFLICT_STROKE = "#d62728"
TREE_STROKE = "#303030"
OTHER_STROKE = "#a8a8a8"
COLOURS = "vertexColor[ ] array data member of the Bipartite instance contains: \n"

SESSIONS = {
    "bipartite with isolated vertices": "7\n0 1\n0 2\n1 3\n4 5\n-1 -1\n",
    "bipartite in several components": "6\n0 1\n2 3\n3 4\n-1 -1\n",
    "even cycle beside an edge and a vertex": "7\n0 1\n1 2\n2 3\n3 0\n4 5\n-1 -1\n",
    "triangle beside other components": "8\n3 4\n0 1\n1 2\n2 0\n5 6\n6 7\n7 5\n-1 -1\n",
    "five-cycle and isolated vertices": "7\n0 1\n1 2\n2 3\n3 4\n4 0\n-1 -1\n",
}


def transcript_of(session_input):
    return subprocess.run([BIPARTITE], input=session_input.encode(), stdout=subprocess.PIPE,
                          check=True).stdout


def draw(transcript, *arguments, environment=None):
    return subprocess.run([BIPARTITE_DRAW, *arguments], input=transcript, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=environment)


def layouts_asked(transcript, *arguments):
    """The drawer's result, and the layouts it asked of Graphviz, counted by
    tests/call_counter.cpp preloaded into it."""
    with tempfile.NamedTemporaryFile() as counts:
        counts.write(bytes(16))  # two counts, as call_counts.h lays them out
        counts.flush()
        environment = dict(os.environ, LD_PRELOAD=CALL_COUNTER, BIPARTITE_CALL_COUNTS=counts.name,
                           ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")
        result = draw(transcript, *arguments, environment=environment)
        counts.seek(0)
        return result, struct.unpack("<qq", counts.read(16))[1]


def colours_of(transcript):
    """The colour each vertex got, read from the transcript's own dump."""
    text = transcript.decode()
    line = text[text.rindex(COLOURS) + len(COLOURS):].split("\n", 1)[0]
    return [letter == "T" for letter in line.split(", ") if letter]


def edges_of(transcript):
    """The undirected edges of the transcript's last adjacency dump."""
    text = transcript.decode()
    header = "Adjacencies: All Vertices and their respective adj lists:\n"
    if header not in text:
        return set()
    lines = text[text.rindex(header) + len(header):].split("\n\n", 1)[0].split("\n")
    edges = set()
    for line in lines:
        vertex, _, neighbours = line.partition(": ")
        for w in filter(None, neighbours.split(", ")):
            edges.add(tuple(sorted((int(vertex), int(w)))))
    return edges


def forest_parents(edges):
    """Each non-root vertex's parent in the search's trees, if the edges
    make a forest: each tree's root is its smallest id, which the root loop
    takes up first. None if they hold a cycle."""
    neighbours = {}
    for a, b in edges:
        neighbours.setdefault(a, set()).add(b)
        neighbours.setdefault(b, set()).add(a)
    parents, seen = {}, set()
    for root in sorted(neighbours):
        if root in seen:
            continue
        seen.add(root)
        frontier = [root]
        while frontier:
            v = frontier.pop()
            for w in neighbours[v]:
                if w not in seen:
                    seen.add(w)
                    parents[w] = v
                    frontier.append(w)
    return parents if len(parents) == len(edges) else None


def centres_of(svg_bytes):
    """Each vertex's centre in an SVG picture."""
    svg = ET.fromstring(svg_bytes)
    return {int(g.find(SVG + "title").text): (float(g.find(SVG + "ellipse").get("cx")),
                                               float(g.find(SVG + "ellipse").get("cy")))
            for g in svg.iter(SVG + "g") if g.get("class") == "node"}


def crossings(svg_bytes, pairs):
    """The pairs of edges that cross, drawn straight between the centres of
    their ends; edges that share an end do not."""
    at = centres_of(svg_bytes)

    def side(a, b, c):
        (px, py), (qx, qy), (rx, ry) = at[a], at[b], at[c]
        turn = (qx - px) * (ry - py) - (qy - py) * (rx - px)
        return (turn > 0) - (turn < 0)
    return sum(1 for i, (a, b) in enumerate(pairs) for c, d in pairs[i + 1:]
               if len({a, b, c, d}) == 4 and side(a, b, c) * side(a, b, d) < 0
               and side(c, d, a) * side(c, d, b) < 0)


def dense_pairs(vertices, edges):
    """Answers for that many distinct edges among that many vertices, in a
    fixed order: each vertex with the ones after it, nearest first."""
    pairs = ((a, a + gap) for gap in range(1, vertices) for a in range(vertices - gap))
    return "".join(f"{a} {b}\n" for a, b in itertools.islice(pairs, edges))


def png_pixels(data):
    """The RGB pixels of an 8-bit, non-interlaced RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"PNG depth {depth}, colour type {colour}"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                best = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))
                line[i] = (line[i] + best[2]) & 255
        rows.append(line)
        previous = line
    return {tuple(row[i:i + 3]) for row in rows for i in range(0, stride, channels)}


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


class SvgStructure(unittest.TestCase):
    def check_session(self, name, session_input):
        transcript = transcript_of(session_input)
        result = draw(transcript, "-T", "svg")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(b"", result.stderr)
        report = draw(transcript, "-T", "text").stdout.decode().split("\n")
        svg = ET.fromstring(result.stdout)
        colours = colours_of(transcript)

        nodes = {g.find(SVG + "title").text: g for g in svg.iter(SVG + "g") if g.get("class") == "node"}
        self.assertEqual({str(v) for v in range(len(colours))}, set(nodes), "one node per vertex")
        centres = {}
        for vertex, node in nodes.items():
            shape = node.find(SVG + "ellipse")
            self.assertEqual(FILL[colours[int(vertex)]], shape.get("fill"), f"fill of {vertex}")
            self.assertEqual(vertex, node.find(SVG + "text").text, f"label of {vertex}")
            centres[int(vertex)] = (float(shape.get("cx")), float(shape.get("cy")))
        self.assertNotEqual(FILL[False], FILL[True])

        strokes = {}
        for g in svg.iter(SVG + "g"):
            if g.get("class") == "edge":
                a, b = g.find(SVG + "title").text.split("--")
                path = g.find(SVG + "path")
                strokes[tuple(sorted((int(a), int(b))))] = (
                    path.get("stroke"), float(path.get("stroke-width", "1")),
                    path.get("stroke-dasharray") is not None)
        graph_edges = edges_of(transcript)
        self.assertEqual(graph_edges, set(strokes), "one edge per edge of the graph")
        caption = "\n".join(t.text or "" for t in svg.iter(SVG + "text") if t.text not in nodes)

        # Exactly the edges whose ends share a colour are red, and the odd
        # cycle's edges alone have its wide stroke.
        red = {edge for edge, (stroke, _, _) in strokes.items() if stroke == CONFLICT_STROKE}
        same = {(a, b) for a, b in graph_edges if colours[a] == colours[b]}
        if report[0] == "bipartite":
            self.assertEqual(set(), red | same)
            sides = (colours.count(False), colours.count(True))
            self.assertIn(f"bipartite: {sides[0]} + {sides[1]} vertices", caption)
            # A forest is its search trees, every tree edge running down
            # from parent to child; another small graph's sides, in rows
            # (which -K dot keeps), are two rows, F above T. The isolated
            # vertices are rows of their own below, in increasing order.
            joined = {v for edge in graph_edges for v in edge}
            parents = forest_parents(graph_edges)
            if parents is not None:
                for child, parent in parents.items():
                    self.assertLess(centres[parent][1], centres[child][1],
                                    f"the tree edge {parent}-{child} runs down")
            else:
                centres = centres_of(draw(transcript, "-T", "svg", "-K", "dot").stdout)
                rows_f = {centres[v][1] for v in joined if not colours[v]}
                rows_t = {centres[v][1] for v in joined if colours[v]}
                self.assertLessEqual(len(rows_f | rows_t), 2, "one row a side")
                self.assertLess(max(rows_f, default=0), min(rows_t, default=1), "F above T")
            isolated = sorted(v for v in range(len(colours)) if v not in joined)
            if joined and isolated:
                self.assertGreater(min(centres[v][1] for v in isolated),
                                   max(centres[v][1] for v in joined), "isolated vertices below")
            self.assertEqual(isolated, sorted(isolated, key=lambda v: (centres[v][1], centres[v][0])),
                             "isolated vertices in increasing order")
            on_cycle = set()
        else:
            cycle = [int(v) for v in report[1].split(": ")[1].split()]
            on_cycle = {tuple(sorted((cycle[i], cycle[(i + 1) % len(cycle)]))) for i in range(len(cycle))}
            self.assertEqual(same | on_cycle, red, "exactly the same-coloured edges and the cycle are red")
            widest_other = max((width for edge, (_, width, _) in strokes.items() if edge not in on_cycle),
                               default=0)
            self.assertTrue(all(strokes[edge][1] > widest_other for edge in on_cycle),
                            "the odd cycle's stroke is wider than any other")
            conflict = tuple(sorted((cycle[-1], cycle[0])))
            self.assertEqual({conflict}, {edge for edge in on_cycle if strokes[edge][2]},
                             "the conflict alone is dashed on the cycle")
            named = " \u2013 ".join(str(v) for v in cycle + cycle[:1])
            self.assertIn("odd cycle " + named, caption)
            count = len(same)
            self.assertIn(f"{count} edge{' joins' if count == 1 else 's join'} one colour", caption)

        # The key names each kind of mark the picture holds, and no other.
        kinds = {
            "blue: F": any(not c for c in colours),
            "orange: T": any(colours),
            "solid: an edge of the search's tree": any(
                stroke == TREE_STROKE for stroke, _, _ in strokes.values()),
            "grey dashes: another edge between the colours": any(
                stroke == OTHER_STROKE for stroke, _, _ in strokes.values()),
            "thick red: the odd cycle's tree edges": bool(on_cycle),
            "thick red dashes: the first conflict": bool(on_cycle),
            "thin red: another edge that joins one colour": bool(same - on_cycle),
        }
        for phrase, present in kinds.items():
            self.assertEqual(present, phrase in caption, f"the key on {phrase!r}")
        return result.stdout, report[0] == "bipartite"

    def test_sessions(self):
        for name, session_input in SESSIONS.items():
            with self.subTest(name):
                self.check_session(name, session_input)

    def test_the_shape_fits_a_slide(self):
        """A grid and a graph of isolated vertices are no strips: neither
        side is more than 3 times the other."""
        grid = "".join(f"{v} {v + 1}\n" for v in range(42) if v % 7 != 6)
        grid += "".join(f"{v} {v + 7}\n" for v in range(35))
        for name, session_input in (("6 x 7 grid", "42\n" + grid + "-1 -1\n"),
                                    ("30 vertices, 2 edges", "30\n3 7\n12 20\n-1 -1\n")):
            with self.subTest(name):
                transcript = transcript_of(session_input)
                svg = ET.fromstring(draw(transcript, "-T", "svg").stdout)
                width, height = (float(svg.get(side).rstrip("pt")) for side in ("width", "height"))
                self.assertLessEqual(max(width / height, height / width), 3, f"{width} x {height}")

    def test_a_small_graph_is_as_wide_as_its_caption(self):
        """The triangle with its tail, spread out under its caption: its
        vertices span the picture's width but for the margins."""
        for session_input in ("4\n0 1\n1 2\n2 0\n2 3\n-1 -1\n", "4\n0 1\n1 2\n2 3\n3 0\n-1 -1\n"):
            with self.subTest(session_input):
                svg = ET.fromstring(draw(transcript_of(session_input), "-T", "svg").stdout)
                width = float(svg.get("width").rstrip("pt"))
                circles = [g.find(SVG + "ellipse") for g in svg.iter(SVG + "g") if g.get("class") == "node"]
                span = (max(float(c.get("cx")) + float(c.get("rx")) for c in circles)
                        - min(float(c.get("cx")) - float(c.get("rx")) for c in circles))
                self.assertGreaterEqual(span, width - 30, f"{span} of {width}")

    def test_an_engine_of_the_users(self):
        transcript = transcript_of("4\n0 1\n1 2\n2 3\n3 0\n-1 -1\n")
        for engine in ("neato", "circo"):
            with self.subTest(engine):
                result = draw(transcript, "-K", engine, "-T", "dot")
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertIn(f"layout={engine}", result.stdout.decode())
                svg = draw(transcript, "-K", engine)
                self.assertEqual(0, svg.returncode, svg.stderr)
                ET.fromstring(svg.stdout)
        refused = draw(transcript, "-K", "spring")
        self.assertEqual(2, refused.returncode)
        self.assertRegex(refused.stderr.decode(), r"^bipartite-draw: unknown engine 'spring' "
                         r"\(this build has [a-z, ]*\bdot\b[a-z, ]*\bneato\b[a-z, ]*\); try "
                         r"'bipartite-draw --help'\n$")

    def test_a_forest_is_drawn_as_its_search_trees(self):
        """A tree of 10, two trees and a path of 6: every tree edge runs
        down from parent to child, and each level holds one colour."""
        for name, session_input in (
                ("tree of 10", "10\n0 1\n0 2\n1 3\n1 4\n2 5\n2 6\n3 7\n5 8\n6 9\n-1 -1\n"),
                ("two trees, children below parents of larger ids",
                 "7\n0 4\n4 1\n4 2\n3 5\n5 6\n-1 -1\n"),
                ("path of 6", "6\n0 1\n1 2\n2 3\n3 4\n4 5\n-1 -1\n")):
            with self.subTest(name):
                transcript = transcript_of(session_input)
                svg = ET.fromstring(draw(transcript).stdout)
                centres = {int(g.find(SVG + "title").text): float(g.find(SVG + "ellipse").get("cy"))
                           for g in svg.iter(SVG + "g") if g.get("class") == "node"}
                parents = forest_parents(edges_of(transcript))
                for child, parent in parents.items():
                    self.assertLess(centres[parent], centres[child], f"{parent}-{child} runs down")
                colours = colours_of(transcript)
                levels = {}
                for v, y in centres.items():
                    levels.setdefault(round(y), set()).add(colours[v])
                self.assertTrue(all(len(c) == 1 for c in levels.values()), "a colour a level")
                # Every edge of a forest is a tree edge, drawn solid and dark,
                # whichever of its ends has the larger id.
                strokes = {tuple(sorted(map(int, g.find(SVG + "title").text.split("--")))):
                           (g.find(SVG + "path").get("stroke"), g.find(SVG + "path").get("stroke-dasharray"))
                           for g in svg.iter(SVG + "g") if g.get("class") == "edge"}
                self.assertEqual({edge: ("#303030", None) for edge in strokes}, strokes)

    def test_no_more_crossings_than_neato(self):
        """A bipartite graph with a plain drawing gets it: an even cycle of
        8, a ladder of 5 and the 4 by 4 grid cross no more pairs of edges,
        counted here from the vertices' centres, than neato's layout."""
        ladder = [(i, i + 1) for i in range(4)] + [(i + 5, i + 6) for i in range(4)] + \
            [(i, i + 5) for i in range(5)]
        grid = [(4 * r + c, 4 * r + c + 1) for r in range(4) for c in range(3)] + \
            [(4 * r + c, 4 * r + c + 4) for r in range(3) for c in range(4)]
        for name, vertices, pairs in (("even cycle of 8", 8, [(v, (v + 1) % 8) for v in range(8)]),
                                      ("ladder of 5", 10, ladder), ("4 by 4 grid", 16, grid)):
            with self.subTest(name):
                transcript = transcript_of(f"{vertices}\n" + "".join(f"{a} {b}\n" for a, b in pairs)
                                           + "-1 -1\n")
                counts = [crossings(draw(transcript, *engine).stdout, pairs)
                          for engine in ((), ("-K", "neato"))]
                self.assertLessEqual(counts[0], counts[1], "crossings: the drawer's, neato's")

    def test_bare_and_without_caption(self):
        """--bare: one style for every vertex and one for every edge, and no
        text but the ids; --no-caption: no text but the ids, the fills and
        strokes kept, as the full picture has them."""
        for name, session_input in SESSIONS.items():
            with self.subTest(name):
                transcript = transcript_of(session_input)
                ids = {str(v) for v in range(len(colours_of(transcript)))}
                pictures = {}
                for option in ("--bare", "--no-caption", "-Tsvg"):
                    result = draw(transcript, option, "-T", "svg")
                    self.assertEqual((0, b""), (result.returncode, result.stderr), option)
                    svg = ET.fromstring(result.stdout)
                    style = lambda g, shape: tuple(  # noqa: E731
                        g.find(SVG + shape).get(a) for a in ("fill", "stroke", "stroke-width",
                                                              "stroke-dasharray"))
                    pictures[option] = (
                        sorted(t.text for t in svg.iter(SVG + "text")),
                        {g.find(SVG + "title").text: style(g, "ellipse")
                         for g in svg.iter(SVG + "g") if g.get("class") == "node"},
                        {g.find(SVG + "title").text: style(g, "path")
                         for g in svg.iter(SVG + "g") if g.get("class") == "edge"})
                texts, nodes, edges = pictures["--bare"]
                self.assertEqual(sorted(ids), texts, "--bare: no text but the ids")
                self.assertEqual(1, len(set(nodes.values())), "--bare: one style of vertex")
                self.assertTrue(all(style[1] == "black" for style in nodes.values()),
                                f"--bare: circles drawn black on the page: {set(nodes.values())}")
                # Laid out as the page is, never by dot, whose ranks show the sides.
                described = draw(transcript, "--bare", "-T", "dot").stdout.decode()
                self.assertRegex(described, r"layout=(neato|sfdp)", "--bare's engine")
                self.assertLessEqual(len(set(edges.values())), 1, "--bare: one style of edge")
                texts, nodes, edges = pictures["--no-caption"]
                self.assertEqual(sorted(ids), texts, "--no-caption: no text but the ids")
                self.assertEqual(pictures["-Tsvg"][1], nodes, "--no-caption: the fills kept")
                self.assertEqual(pictures["-Tsvg"][2], edges, "--no-caption: the strokes kept")

    def test_graph_attributes(self):
        """-Gdpi=192 makes a PNG twice as wide; -Gbgcolor paints the
        background, or none; an attribute Graphviz does not know is warned of."""
        transcript = transcript_of(SESSIONS["bipartite in several components"])
        width = lambda png: int.from_bytes(png[16:20], "big")  # noqa: E731
        plain, sharp = draw(transcript, "-T", "png"), draw(transcript, "-Gdpi=192", "-T", "png")
        self.assertEqual((0, 0), (plain.returncode, sharp.returncode))
        self.assertEqual(b"", sharp.stderr, "dpi is one of Graphviz's attributes")
        self.assertAlmostEqual(2 * width(plain.stdout), width(sharp.stdout), delta=2)
        backgrounds = {}
        for value in ("white", "transparent", "lightblue"):
            svg = ET.fromstring(draw(transcript, "-G", f"bgcolor={value}").stdout)
            graph = next(g for g in svg.iter(SVG + "g") if g.get("class") == "graph")
            backgrounds[value] = [p.get("fill") for p in graph.findall(SVG + "polygon")]
        self.assertEqual({"white": ["white"], "transparent": [], "lightblue": ["lightblue"]},
                         backgrounds)
        # Set after the drawer's own: a label of the user's in place of the caption.
        labelled = ET.fromstring(draw(transcript, "-Glabel=Colour this graph").stdout)
        graph = next(g for g in labelled.iter(SVG + "g") if g.get("class") == "graph")
        self.assertEqual(["Colour this graph"], [t.text for t in graph.findall(SVG + "text")])
        unknown = draw(transcript, "-Gbgcolour=blue", "-T", "svg")
        self.assertEqual(0, unknown.returncode)
        self.assertEqual(b"bipartite-draw: warning: Graphviz has no graph attribute 'bgcolour' "
                         b"(-G bgcolour=blue)\n", unknown.stderr)

    def test_a_long_cycle_is_named_by_its_ends(self):
        """Past 25 ids the caption names the first 24 and the last."""
        pairs = "".join(f"{v} {(v + 1) % 31}\n" for v in range(31))
        result = draw(transcript_of("31\n" + pairs + "-1 -1\n"), "-T", "svg")
        self.assertEqual(0, result.returncode, result.stderr)
        caption = " ".join(t.text or "" for t in ET.fromstring(result.stdout).iter(SVG + "text"))
        named = " \u2013 ".join(str(v) for v in range(24))
        self.assertIn(f"odd cycle {named} \u2013 \u2026 \u2013 30 \u2013 0 (31 vertices)", caption)

    @unittest.skipUnless(shutil.which("chromium"), "needs Debian's chromium")
    def test_browser_shows_both_fills_and_the_cycle(self):
        for name in ("bipartite with isolated vertices", "triangle beside other components"):
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                svg, bipartite = self.check_session(name, SESSIONS[name])
                page = os.path.join(folder, "picture.svg")
                with open(page, "wb") as f:
                    f.write(svg)
                shot = os.path.join(folder, "shot.png")
                flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--user-data-dir=" + os.path.join(folder, "profile"),
                         "--window-size=800,800", "--screenshot=" + shot]
                if hasattr(os, "geteuid") and os.geteuid() == 0:
                    flags.append("--no-sandbox")  # Chromium will not start as root without it
                subprocess.run(["chromium", *flags, "file://" + page], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=60, check=True)
                with open(shot, "rb") as f:
                    seen = png_pixels(f.read())
                wanted = [FILL[False], FILL[True]] + ([] if bipartite else [CONFLICT_STROKE])
                for colour in wanted:
                    self.assertIn(rgb(colour), seen, f"{colour} on screen")


def picture_of(output):
    """The SVG picture of a drawer's output: the output itself, or the
    page's picture, the one inside its zoom box."""
    if not output.startswith(b"<!DOCTYPE html"):
        return output
    start = output.index(b"<svg", output.index(b'id="zoom"'))
    return output[start:output.index(b"</svg>", start) + len(b"</svg>")]


def drawn(svg_bytes):
    """The vertices as {id: (x, y, radius)}, and the edges as (a, b, points
    along the path as drawn), its Bezier curves sampled finely."""
    svg = ET.fromstring(svg_bytes)
    for element in svg.iter():
        if not element.tag.startswith("{"):
            element.tag = SVG + element.tag
    vertices, edges = {}, []
    for g in svg.iter(SVG + "g"):
        if g.get("class") == "node":
            ring = g.find(SVG + "ellipse")
            vertices[int(g.find(SVG + "title").text)] = tuple(float(ring.get(name)) for name in ("cx", "cy", "rx"))
        elif g.get("class") == "edge":
            a, b = map(int, g.find(SVG + "title").text.split("--"))
            numbers = [float(x) for x in re.findall(r"-?[\d.]+(?:e[-+]?\d+)?", g.find(SVG + "path").get("d"))]
            controls = list(zip(numbers[0::2], numbers[1::2]))
            points = [controls[0]]
            for i in range(1, len(controls) - 2, 3):
                p0, p1, p2, p3 = controls[i - 1:i + 3]
                for k in range(1, 17):
                    t = k / 16
                    points.append(tuple((1 - t) ** 3 * p0[j] + 3 * (1 - t) ** 2 * t * p1[j]
                                        + 3 * (1 - t) * t * t * p2[j] + t ** 3 * p3[j] for j in (0, 1)))
            edges.append((a, b, points))
    return vertices, edges


def near_misses(svg_bytes):
    """Each (edge, vertex) where the edge, as drawn, comes within a quarter
    of the vertex's radius of its ring without joining it."""
    vertices, edges = drawn(svg_bytes)

    def distance(p, a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = dx * dx + dy * dy
        t = 0 if length == 0 else max(0, min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length))
        return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)
    return [(a, b, v) for a, b, points in edges for v, (x, y, r) in vertices.items() if v not in (a, b)
            and min(distance((x, y), points[i], points[i + 1]) for i in range(len(points) - 1)) < 1.25 * r]


def random_input(rng, vertices, pairs):
    return f"{vertices}\n" + "".join(f"{rng.randrange(vertices)} {rng.randrange(vertices)}\n"
                                     for _ in range(pairs)) + "-1 -1\n"


class DrawingNeverMisleads(unittest.TestCase):
    """No edge runs through or grazes a vertex it does not join, no cycle of
    up to 12 is drawn crossed, and no layout the drawer tries crosses fewer
    edges than the one it draws: in the picture, --bare and the page."""

    FORMATS = (("-T", "svg"), ("--bare",), ("-T", "html"))

    def sessions(self):
        cycles = {}
        for n in range(4, 13):
            ring = "".join(f"{v} {(v + 1) % n}\n" for v in range(n))
            cycles[f"cycle of {n}"] = f"{n}\n{ring}-1 -1\n"
            cycles[f"cycle of {n} beside an edge and a vertex"] = f"{n + 3}\n{ring}{n} {n + 1}\n-1 -1\n"
        rng = random.Random(7)
        others = {f"random {i}": random_input(rng, n, 2 * n)
                  for i, n in enumerate(rng.randrange(10, 41) for _ in range(20))}
        # The page test's random graph of 15, whose first page ran its first
        # conflict's edge through a vertex.
        fifteen = random.Random(2)
        others["random, 15 vertices"] = "15\n" + "".join(
            f"{fifteen.randrange(15)} {fifteen.randrange(15)}\n" for _ in range(30)) + "-1 -1\n"
        # Three graphs found among many: one whose page's best layout,
        # routed, ran an edge past a vertex when the page was laid out more
        # loosely; one that circo alone draws with the fewest crossings; and
        # one that fdp lays out with vertices too near to route an edge
        # between.
        for name, seed in (("routed past a vertex", 1000), ("circo's best", 1254), ("fdp's crowd", 5031)):
            rng = random.Random(seed)
            vertices = rng.randrange(8, 41)
            others[name] = random_input(rng, vertices, rng.choice([vertices, 3 * vertices // 2, 2 * vertices]))
        return cycles, others

    def test_no_edge_passes_a_vertex_and_no_cycle_crosses(self):
        cycles, others = self.sessions()
        for name, session_input in {**cycles, **others}.items():
            transcript = transcript_of(session_input)
            for arguments in self.FORMATS:
                with self.subTest(f"{name}, {' '.join(arguments)}"):
                    result = draw(transcript, *arguments)
                    self.assertEqual([0, b""], [result.returncode, result.stderr])
                    svg = picture_of(result.stdout)
                    self.assertEqual([], near_misses(svg))
                    if name in cycles:
                        self.assertEqual(0, crossings(svg, sorted(edges_of(transcript))))

    def test_an_engine_given_draws_without_graphvizs_warnings(self):
        """fdp, given by -K, can set vertices so near that no edge can be
        routed between them: Graphviz draws the edges straight, and the
        drawer keeps its warning from the user, who asked for fdp."""
        _, others = self.sessions()
        result = draw(transcript_of(others["fdp's crowd"]), "-K", "fdp")
        self.assertEqual([0, b""], [result.returncode, result.stderr])

    def test_no_layout_tried_crosses_fewer_edges(self):
        """Each layout the drawer tries, drawn alone by -K and -Gstart,
        crosses no fewer edges than the one it drew, but one whose edges
        pass a vertex: no layout is drawn for crossing less by misleading."""
        _, others = self.sessions()
        for name, session_input in others.items():
            transcript = transcript_of(session_input)
            pairs = sorted(edges_of(transcript))
            bipartite = draw(transcript, "-T", "text").stdout.startswith(b"bipartite")
            vertices = int(session_input.split("\n", 1)[0])
            tried = [("-K", "neato"), ("-K", "neato", "-Gstart=2"), ("-K", "neato", "-Gstart=3")]
            if vertices <= 60:
                tried += [("-K", "circo"), ("-K", "sfdp", "-Gstart=1")]
            for arguments in (("-T", "svg"), ("-T", "html")):
                with self.subTest(f"{name}, {' '.join(arguments)}"):
                    alone = tried + ([("-K", "dot")] if bipartite and arguments == ("-T", "svg") else [])
                    pictures = [picture_of(draw(transcript, *arguments, *engine).stdout)
                                for engine in [()] + alone]
                    honest = [crossings(svg, pairs) for svg in pictures[1:] if not near_misses(svg)]
                    self.assertLessEqual(crossings(pictures[0], pairs), min(honest),
                                         f"the drawer's, then each of {alone} that passes no vertex")


class Formats(unittest.TestCase):
    def setUp(self):
        self.transcript = transcript_of(SESSIONS["triangle beside other components"])

    def test_png_opens(self):
        result = draw(self.transcript, "-T", "png")
        self.assertEqual(0, result.returncode, result.stderr)
        pixels = png_pixels(result.stdout)
        self.assertIn(rgb(FILL[False]), pixels)

    def test_pdf(self):
        result = draw(self.transcript, "-T", "pdf")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertTrue(result.stdout.startswith(b"%PDF"))

    def test_dot_is_read_by_graphviz_with_every_edge(self):
        result = draw(self.transcript, "-T", "dot")
        self.assertEqual(0, result.returncode, result.stderr)
        counted = subprocess.run(["gc", "-e"], input=result.stdout, stdout=subprocess.PIPE, check=True)
        self.assertEqual(len(edges_of(self.transcript)), int(counted.stdout.split()[0]))

    def test_svg_is_the_default(self):
        result = draw(self.transcript)
        self.assertEqual(0, result.returncode, result.stderr)
        ET.fromstring(result.stdout)


class Size(unittest.TestCase):
    def test_two_thousand_vertices_draw(self):
        pairs = "".join(f"{v} {v + 1}\n" for v in range(0, 1998, 2))
        transcript = transcript_of("2000\n" + pairs + "-1 -1\n")
        result = draw(transcript, "-T", "svg")
        self.assertEqual(0, result.returncode, result.stderr)
        svg = ET.fromstring(result.stdout)
        self.assertEqual(2000, sum(1 for g in svg.iter(SVG + "g") if g.get("class") == "node"))

    def test_the_bounds_themselves_draw(self):
        """2,500 vertices, and 4,000 edges (more than half the bound on edges)."""
        for name, session_input, nodes, edges in (
                ("2500 vertices", "2500\n-1 -1\n", 2500, 0),
                ("4000 edges", "100\n" + dense_pairs(100, 4000) + "-1 -1\n", 100, 4000)):
            with self.subTest(name):
                result = draw(transcript_of(session_input), "-T", "svg")
                self.assertEqual(0, result.returncode, result.stderr)
                svg = ET.fromstring(result.stdout)
                kinds = [g.get("class") for g in svg.iter(SVG + "g")]
                self.assertEqual((nodes, edges), (kinds.count("node"), kinds.count("edge")))

    def test_the_description_has_no_bound(self):
        result = draw(transcript_of("2501\n0 1\n-1 -1\n"), "-T", "dot")
        self.assertEqual(0, result.returncode, result.stderr)
        counted = subprocess.run(["gc", "-n"], input=result.stdout, stdout=subprocess.PIPE, check=True)
        self.assertEqual(2501, int(counted.stdout.split()[0]))

    def test_past_the_bound_is_refused_at_once(self):
        # The count is seen: a graph within the bound is laid out.
        _, layouts = layouts_asked(transcript_of("3\n0 1\n-1 -1\n"), "-T", "svg")
        self.assertGreater(layouts, 0)
        for vertices, edges in ((2501, 0), (1000000, 0), (130, 7501)):
            with self.subTest(vertices=vertices, edges=edges):
                transcript = transcript_of(f"{vertices}\n" + dense_pairs(vertices, edges) + "-1 -1\n")
                # Refused before any layout, which would take far longer.
                result, layouts = layouts_asked(transcript, "-T", "svg")
                self.assertEqual(0, layouts, "laid out before it was refused")
                self.assertEqual(1, result.returncode)
                self.assertEqual(b"", result.stdout)
                self.assertEqual(f"bipartite-draw: {vertices} vertices and {edges} edges are more than "
                                 "a picture shows (2500 and 7500 at most); -T text reports any size\n",
                                 result.stderr.decode())


if __name__ == "__main__":
    BIPARTITE, BIPARTITE_DRAW, CALL_COUNTER = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
