#!/usr/bin/env python3
"""The page on screens in a browser: the whole step on one screen at each
size, zoomed, the picture whole and its layout, the labels' height, the
code's and the trace's lines in their boxes, contrast in both schemes,
forced colours and print. These are the tests that text metrics decide,
and so they also run under each of the font sets of page_engines.

Usage: page_screens_test.py BIPARTITE BIPARTITE_DRAW AXE_SCRIPT [TEST...] (page_harness)
"""

import base64
import math
import random
import re

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from page_model import PROBE_STYLES, SESSIONS, contrast, luminance, random_session
from page_engines import CANNOT, ENGINE
from page_harness import PATIENCE, PageTest, main


class Screens(PageTest):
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

    def test_the_picture_is_shown_whole(self):
        """The picture has a size, and every vertex and edge lies within it
        as shown: a picture left hidden, or a frame that cuts it, fails, a
        lone vertex's too."""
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
            self.window(size["width"], size["height"])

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

    # What a box cuts at the position shown, the trace shown: each id of
    # the current trace line, by its own box, out of the trace's box or the
    # window, or behind a sideways scroll; the stack's root or top out of
    # its box; an array that scrolls sideways, if it holds no more than
    # 15 entries, or a row of it in view only in part.
    CUT = """
        const cut = [];
        // Two pixels of slack: an engine rounds a box's scrolled height down
        // to a whole pixel, and a line's is fractional at a grown font.
        const within = (rect, box) => rect.left >= box.left - 2 && rect.right <= box.right + 2 &&
          rect.top >= box.top - 2 && rect.bottom <= box.bottom + 2;
        const window = {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
        // A scrolling box's visible part, its scroll bars left out.
        const visible = (element) => {
          const box = element.getBoundingClientRect();
          return {left: box.left + element.clientLeft, top: box.top + element.clientTop,
                  right: box.left + element.clientLeft + element.clientWidth,
                  bottom: box.top + element.clientTop + element.clientHeight};
        };
        const view = document.getElementById('trace-view');
        const line = document.querySelector('#trace [aria-current]');
        if (line !== null) {
          if (view.scrollWidth > view.clientWidth) cut.push('the trace scrolls sideways');
          const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
          for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
            for (const id of node.data.matchAll(/\\d+/g)) {
              const range = document.createRange();
              range.setStart(node, id.index);
              range.setEnd(node, id.index + id[0].length);
              const rects = [...range.getClientRects()];
              if (rects.length !== 1 || !within(rects[0], visible(view)) || !within(rects[0], window)) {
                cut.push(`trace id ${id[0]}`);
              }
            }
          }
        }
        const stack = document.getElementById('stack');
        for (const [name, row] of [['root', stack.firstElementChild], ['top', stack.lastElementChild]]) {
          if (row !== null && !within(row.getBoundingClientRect(), visible(stack))) cut.push(`the stack's ${name}`);
        }
        for (const id of ['visited', 'colours']) {
          const box = document.getElementById(id);
          if (box.children.length <= 2 && box.scrollWidth > box.clientWidth) cut.push(`${id} scrolls sideways`);
          const shown = visible(box);
          for (const row of box.children) {
            const rect = row.getBoundingClientRect();
            if (!within(rect, shown) && rect.bottom > shown.top + 2 && rect.top < shown.bottom - 2) {
              cut.push(`${id} row ${row.dataset.first} in part`);
            }
          }
        }
        return cut;"""

    # Each size a page is shown at: a projector's and laptops', half a lab
    # screen, and 150% and 200% zoom of a 1080p projector.
    SIZES = ((1024, 768, 1), (1280, 720, 1), (1366, 768, 1), (1920, 1080, 1), (960, 1000, 1),
             (1920, 1080, 1.5), (1920, 1080, 2))

    def assert_whole(self, message):
        """Waits for the boxes to scroll to what the position shows, which
        they may do smoothly, and so for nothing to be cut."""
        try:
            WebDriverWait(self.browser, PATIENCE).until(lambda b: b.execute_script(self.CUT) == [])
        except TimeoutException:
            self.fail(f"{message}: cut: {self.browser.execute_script(self.CUT)}")

    def test_nothing_is_cut_at_any_size(self):
        """At each size, the current trace line's ids, the stack's root and
        top and the arrays' rows are shown whole: at every position of the
        triangle with its tail, and at the first conflict and the last step
        of the other sessions, 60 vertices among them."""
        sessions = {name: self.page_of(name) for name in SESSIONS}
        sessions["60 vertices"] = self.page_of("60 vertices", random_session(4, 60, 90))
        try:
            for width, height, zoom in self.SIZES:
                with self.subTest(f"{width} by {height} at {zoom:.0%}"):
                    self.screen(width, height, zoom)
                    for name, (url, expected, steps) in sessions.items():
                        conflicts = [i for i, (kind, _, _, _) in enumerate(steps, 1) if kind == "conflict"]
                        positions = ([f"pair={pair}" for pair in range(len(self.positions(name, expected)) -
                                                                         len(expected))] +
                                     [f"step={step}" for step in range(len(expected))]
                                     if name == "triangle with a tail" else
                                     [f"step={step}" for step in sorted({conflicts[0] if conflicts else 0,
                                                                         len(expected) - 1})])
                        self.open(url)
                        for position in positions:
                            phase, at = position.split("=")
                            self.set_address(f"#{position}", int(at), phase)
                            # The search shows the code at its start.
                            self.show_trace()
                            self.assert_whole(f"{name} at {position}")
        finally:
            self.unscreen()

    def test_200_percent_of_1080p_is_one_screen(self):
        """At 200% zoom of a 1080p projector, 960 by 540 pixels of the page's
        own (a viewport of that size in an engine that emulates no zoom),
        the page does not scroll, and the picture, the sentence, Back and
        Forward, the stack, both arrays, the flag and the key are in the
        window, at the triangle's conflict and at its last step."""
        url, expected, steps = self.page_of("triangle with a tail")
        conflict = next(i for i, (kind, _, _, _) in enumerate(steps, 1) if kind == "conflict")
        parts = ["#drawing", "#narration", "#back", "#forward", "#stack:not(:empty)", "#visited", "#colours", "#flag",
                 "#legend"]
        try:
            if "emulation" in CANNOT:
                self.screen(960, 540)
            else:
                self.screen(1920, 1080, 2)
            self.open(url)
            for step in (conflict, len(expected) - 1):
                with self.subTest(f"step {step}"):
                    self.set_address(f"#step={step}", step)
                    self.assertEqual({"scrolls": False, "outOfView": []},
                                     self.browser.execute_script(self.IN_VIEW, parts))
        finally:
            self.unscreen()

    def test_a_projector_shows_the_graph_large(self):
        """At 1920 by 1080 the graph takes at least 60% of its box's width or
        height, its labels at least 28 pixels high, on every session of 2
        to 30 vertices; the sentence's font is at least 24 pixels, the
        code's, the trace's and the arrays' at least 20. Every vertex's ring
        is as wide as every other's and stands out from the page, whatever
        its colour, so that none looks smaller."""
        grid = "16\n" + "".join(f"{v} {v + 1}\n" for v in range(16) if v % 4 < 3) + \
            "".join(f"{v} {v + 4}\n" for v in range(12)) + "-1 -1\n"
        def ring(n):
            return f"{n}\n" + "".join(f"{v} {(v + 1) % n}\n" for v in range(n)) + "-1 -1\n"
        sessions = {name: None for name in SESSIONS if name not in ("zero vertices", "one vertex")}
        sessions.update({"4 by 4 grid": grid, "6-cycle": ring(6), "9-cycle": ring(9), "cycle of 30": ring(30)})
        measure = """
            const drawing = document.getElementById('drawing').getBoundingClientRect();
            const shapes = [...document.querySelectorAll('#picture g.node ellipse, #picture g.edge path')]
              .map((shape) => shape.getBoundingClientRect()).filter((box) => box.width > 0 || box.height > 0);
            const left = Math.min(...shapes.map((b) => b.left)), right = Math.max(...shapes.map((b) => b.right));
            const top = Math.min(...shapes.map((b) => b.top)), bottom = Math.max(...shapes.map((b) => b.bottom));
            const size = (id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize);
            const rings = [...document.querySelectorAll('#zoom g.node ellipse')].map((ellipse) => {
              const style = getComputedStyle(ellipse);
              return [style.strokeWidth, style.stroke];
            });
            return {
              share: Math.max((right - left) / drawing.width, (bottom - top) / drawing.height),
              label: Math.min(...[...document.querySelectorAll('#picture g.node text')]
                .map((label) => label.getBoundingClientRect().height)),
              fonts: [size('narration'), Math.min(size('code'), size('trace'), size('visited'))],
              widths: [...new Set(rings.map(([width]) => width))],
              strokes: rings.map(([, stroke]) => stroke),
              page: getComputedStyle(document.documentElement).backgroundColor,
            };"""
        try:
            self.screen(1920, 1080)
            for name, session in sessions.items():
                with self.subTest(name):
                    url, expected, _ = self.page_of(name, session)
                    self.open(f"{url}#step={len(expected) - 1}")
                    seen = self.browser.execute_script(measure)
                    self.assertGreaterEqual(seen["share"], 0.6, "the graph's share of its box")
                    self.assertGreaterEqual(seen["label"], 28, "the labels' height")
                    self.assertGreaterEqual(seen["fonts"][0], 24, "the sentence's font")
                    self.assertGreaterEqual(seen["fonts"][1], 20, "the code's, the trace's and the arrays' font")
                    self.assertEqual(1, len(seen["widths"]), "the rings' widths")
                    for stroke in seen["strokes"]:
                        self.assertGreaterEqual(contrast(stroke, seen["page"]), 3, f"a ring of {stroke}")
        finally:
            self.unscreen()

    def test_a_question_keeps_the_codes_current_line_in_view(self):
        """At 1024 by 768, and by 700 (the window of such a screen less its
        browser's bars), where the code's box must scroll, a question
        opening above the code shrinks its box: the code's current line
        stays in view, within its box as within the window, beside the
        question's answers."""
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
            for height in (768, 700):
                self.screen(1024, height)
                self.open(url + "#step=5")
                self.press("p")
                self.press(Keys.ARROW_RIGHT)
                try:
                    WebDriverWait(self.browser, PATIENCE).until(lambda b: b.execute_script(in_view))
                except TimeoutException:
                    self.fail(f"at 1024 by {height}, the code's current line is out of its box")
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
        for its box: it wraps between ids, or between its fixed words,
        which are wider than the box, never between the vertex and its first
        id."""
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
                const opening = line.querySelector('.opening');
                const words = document.createRange();
                words.setStart(line, 0);
                words.setEnd(opening, opening.childNodes.length);
                return [tops(line), tops(opening), words.toString()];""")
            self.assertGreater(lines[0], 1, "the line fits: no wrap to test")
            self.assertEqual([1, expected[4]["trace"][0][1].split(", ")[0] + ","], lines[1:])
        finally:
            self.unscreen()

    def test_labels_read_from_the_back_of_the_room(self):
        """At 1024 by 768, each vertex label, measured by its box, is at least
        20 pixels high, on small graphs, on a tree of 30 vertices, on a
        path of 30, which neato draws straight and far too long for its box,
        and on cycles of 24 and 30, whose rings have no room for routes
        between their vertices."""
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
                    self.assertGreaterEqual(min(heights), 20)
        finally:
            self.unscreen()

    def test_contrast_in_both_schemes(self):
        """Every kind of vertex, by its ring or its fill, and every kind of
        edge at least 3:1 against the page, F's fill 3:1 against T's, and
        the texts 4.5:1, the labels on their fills and hatches too,
        computed from the styles the browser applies, in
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
                    stripes = self.browser.execute_script("""
                        return Object.fromEntries(['F', 'T'].map((colour) => [colour, getComputedStyle(
                          document.querySelector(`#hatch-${colour.toLowerCase()} .stripe`)).fill]));""")
                    for colour, ink in probes["labels"].items():
                        # On its fill, and on the stripes it is hatched with
                        # after the first conflict.
                        for fill in (probes["vertices"][colour][0], stripes[colour]):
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


if __name__ == "__main__":
    main(Screens)
