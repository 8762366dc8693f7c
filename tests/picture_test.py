#!/usr/bin/env python3
"""bipartite-draw's pictures, checked as a user and a browser see them.

Each session runs through the built bipartite, then bipartite-draw. The SVG
is read with an XML parser: one node per vertex titled by its id, filled as
the transcript's own colour dump says, the F column left of the T column in
a bipartite picture, and in an odd-cycle picture exactly the cycle's edges
in the cycle's wide stroke, and a caption naming the cycle. Headless
Chromium shows the SVG, and its screenshot holds both fills (and the
cycle's stroke). The PNG, PDF and dot formats are checked by their own
readers, and the size bound by a graph past it.

Usage: picture_test.py BIPARTITE BIPARTITE_DRAW
"""

import itertools
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET
import zlib

BIPARTITE = BIPARTITE_DRAW = None
SVG = "{http://www.w3.org/2000/svg}"
FILL = {False: "#1f4e9c", True: "#ffb000"}
CYCLE_STROKE = "#d62728"
COLOURS = "vertexColor[ ] array data member of the Bipartite instance contains: \n"

SESSIONS = {
    "bipartite with isolated vertices": "7\n0 1\n0 2\n1 3\n4 5\n-1 -1\n",
    "bipartite in several components": "6\n0 1\n2 3\n3 4\n-1 -1\n",
    "triangle beside other components": "8\n3 4\n0 1\n1 2\n2 0\n5 6\n6 7\n7 5\n-1 -1\n",
    "five-cycle and isolated vertices": "7\n0 1\n1 2\n2 3\n3 4\n4 0\n-1 -1\n",
}


def transcript_of(session_input):
    return subprocess.run([BIPARTITE], input=session_input.encode(), stdout=subprocess.PIPE,
                          check=True).stdout


def draw(transcript, *arguments):
    return subprocess.run([BIPARTITE_DRAW, *arguments], input=transcript, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)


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
            centres[int(vertex)] = float(shape.get("cx"))
        self.assertNotEqual(FILL[False], FILL[True])

        edges, dashed = {}, {}
        for g in svg.iter(SVG + "g"):
            if g.get("class") == "edge":
                a, b = g.find(SVG + "title").text.split("--")
                path = g.find(SVG + "path")
                edges[tuple(sorted((int(a), int(b))))] = (path.get("stroke"), float(path.get("stroke-width", "1")))
                dashed[tuple(sorted((int(a), int(b))))] = path.get("stroke-dasharray") is not None
        self.assertEqual(edges_of(transcript), set(edges), "one edge per edge of the graph")
        caption = " ".join(t.text or "" for t in svg.iter(SVG + "text") if t.text not in nodes)

        if report[0] == "bipartite":
            right_of_f = max(x for v, x in centres.items() if not colours[v])
            left_of_t = min((x for v, x in centres.items() if colours[v]), default=right_of_f + 1)
            self.assertLess(right_of_f, left_of_t, "every F vertex lies left of every T vertex")
            self.assertFalse(any(stroke == CYCLE_STROKE for stroke, _ in edges.values()))
            sides = (colours.count(False), colours.count(True))
            self.assertIn(f"bipartite: {sides[0]} + {sides[1]} vertices", caption)
        else:
            cycle = [int(v) for v in report[1].split(": ")[1].split()]
            on_cycle = {tuple(sorted((cycle[i], cycle[(i + 1) % len(cycle)]))) for i in range(len(cycle))}
            red = {edge for edge, (stroke, _) in edges.items() if stroke == CYCLE_STROKE}
            self.assertEqual(on_cycle, red, "exactly the cycle's edges have its stroke")
            narrowest_on_cycle = min(width for edge, (_, width) in edges.items() if edge in red)
            widest_other = max((width for edge, (_, width) in edges.items() if edge not in red), default=0)
            self.assertGreater(narrowest_on_cycle, widest_other)
            conflict = tuple(sorted((cycle[-1], cycle[0])))
            self.assertEqual({conflict}, {edge for edge in red if dashed[edge]},
                             "the conflict alone is dashed on the cycle")
            named = " \u2013 ".join(str(v) for v in cycle + cycle[:1])
            self.assertIn("odd cycle " + named, caption)
        return result.stdout, report[0] == "bipartite"

    def test_sessions(self):
        for name, session_input in SESSIONS.items():
            with self.subTest(name):
                self.check_session(name, session_input)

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
                wanted = [FILL[False], FILL[True]] + ([] if bipartite else [CYCLE_STROKE])
                for colour in wanted:
                    self.assertIn(rgb(colour), seen, f"{colour} on screen")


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

    def test_past_the_bound_is_refused_at_once(self):
        for vertices, edges in ((2501, 0), (1000000, 0), (130, 7501)):
            with self.subTest(vertices=vertices, edges=edges):
                transcript = transcript_of(f"{vertices}\n" + dense_pairs(vertices, edges) + "-1 -1\n")
                start = time.monotonic()
                result = draw(transcript, "-T", "svg")
                self.assertLess(time.monotonic() - start, 5, "refused after the time a layout takes")
                self.assertEqual(1, result.returncode)
                self.assertEqual(b"", result.stdout)
                self.assertEqual(f"bipartite-draw: {vertices} vertices and {edges} edges are more than "
                                 "a picture shows (2500 and 7500 at most); -T text reports any size\n",
                                 result.stderr.decode())


if __name__ == "__main__":
    BIPARTITE, BIPARTITE_DRAW = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
