#!/usr/bin/env python3
"""The replay's walk in a browser: every step of each session, forward with
the arrow key and back again, against the model's states; jumps by the
slider against what stepping reaches; Home, End, the address and its
changes; the controls, the keyboard reaching every control, the browser's
own keys; axe-core; and the policy.

Usage: page_walk_test.py BIPARTITE BIPARTITE_DRAW AXE_SCRIPT [TEST...] (page_harness)
"""

import base64
import hashlib
import os
import random
import re
import subprocess

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from page_model import READ_CONTRACT, SESSIONS, transcript_of
from page_engines import CANNOT
from page_harness import PATIENCE, PageTest, main


class Walk(PageTest):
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
        self.window(size["width"], 400)
        try:
            self.open(url + "#step=6")
            self.assertEqual(expected[6], self.contract(), "opened at #step=6")
            self.press(Keys.END)
            self.assertEqual(expected[last], self.contract(), "End")
            self.assert_address(last, "End")
            self.press(Keys.HOME)
            self.assertEqual(entry[0], self.contract(), "Home")
        finally:
            self.window(size["width"], size["height"])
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
        WebDriverWait(self.browser, PATIENCE).until(lambda b: b.execute_script("return document.body.dataset.step") == "4")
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
        self.wait_for_position(len(expected) - 1, "played to the end")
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

    def test_forward_stays_under_the_pointer(self):
        """At 1024 by 768, from pair 0 to the last step of a session that
        rejects pairs, Forward keeps its place, the point at its centre is
        Forward's at every position, and a click there steps."""
        url, expected, _ = self.page_of("rejected pairs")
        positions = self.positions("rejected pairs", expected)
        try:
            self.screen(1024, 768)
            self.open(url, at="")
            first = None
            for at in range(len(positions) - 1):
                place = self.browser.execute_script("""
                    const r = document.getElementById('forward').getBoundingClientRect();
                    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
                    return [[r.left, r.top, r.width, r.height], hit !== null && hit.id === 'forward'];""")
                first = first or place[0]
                self.assertEqual([first, True], place, f"Forward at position {at}")
                self.browser.find_element(By.ID, "forward").click()
                self.assertEqual(positions[at + 1], self.contract(), f"the click at position {at}")
        finally:
            self.unscreen()

    def test_a_presenters_keys_step_from_any_focus(self):
        """Page Down and Page Up, a clicker's keys, step forward and back
        whatever has the focus but a text field: the page, a tab, a tab's
        panel, the speed, the slider, a button; a tab keeps its arrows;
        s and Step 0 go to the search's step 0."""
        url, expected, _ = self.page_of("rejected pairs")
        positions = self.positions("rejected pairs", expected)
        self.open(url, at="")
        by_id = lambda name: self.browser.find_element(By.ID, name)  # noqa: E731
        focuses = [("the page", lambda: self.browser.find_element(By.TAG_NAME, "body"))] + [
            (name, lambda name=name: by_id(name))
            for name in ("adjacency-tab", "adjacency-view", "speed", "slider", "first")]
        at = 0
        for name, element in focuses:
            element().send_keys(Keys.PAGE_DOWN)
            at += 1
            self.assertEqual(positions[at], self.contract(), f"Page Down on {name}")
            element().send_keys(Keys.PAGE_DOWN)
            element().send_keys(Keys.PAGE_UP)
            self.assertEqual(positions[at], self.contract(), f"Page Down then Page Up on {name}")
        by_id("adjacency-tab").send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(positions[at], self.contract(), "the arrow on a tab")
        self.assertEqual("code-tab", self.browser.execute_script("return document.activeElement.id"),
                         "the arrow on a tab moves to the next tab")
        self.press("s")
        self.assertEqual(expected[0], self.contract(), "s")
        self.press(Keys.HOME)
        by_id("to-search").click()
        self.assertEqual(expected[0], self.contract(), "Step 0")
        self.assert_clean()

    def test_axe_finds_no_violation(self):
        """axe-core at the first, a middle and the last step, and with a
        question open, in the light scheme and the dark, and on homework's
        name field and first question; the step's sentence
        and the questions are in live regions, which a screen reader reads
        out and axe does not check."""
        violations = self.axe_violations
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
                    self.assertEqual([], violations(), f"step {step}")
                if scheme == "light":
                    # Homework's name field, then its first question.
                    path = os.path.join(self.folder.name, "homework-axe.html")
                    subprocess.run([self.draw, "-T", "html", "--predict", "-o", path], check=True,
                                   input=transcript_of(SESSIONS[name]).encode())
                    self.open("file://" + path, at="#pair=0")
                    self.browser.execute_script("localStorage.clear()")
                    self.open("file://" + path, at="#pair=0")
                    for what in ("homework's name", "homework's question"):
                        if what == "homework's question":
                            self.browser.find_element(By.ID, "student").send_keys("Ada")
                            self.browser.find_element(By.ID, "student-start").click()
                            self.press(Keys.ARROW_RIGHT)
                        self.assertEqual([], violations(), what)
                self.emulate()
                self.assertEqual([True, True, True], self.browser.execute_script("""
                    const live = [...document.querySelectorAll('[aria-live="polite"]')];
                    return ['narration', 'asking', 'exercise-feedback'].map(
                      (id) => live.some((region) => region.contains(document.getElementById(id))));"""))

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
                         f"script-src '{digest(script)}'; font-src data:; base-uri 'none'; form-action 'none'", policy)


if __name__ == "__main__":
    main(Walk)
