#!/usr/bin/env python3
"""Colour it yourself in a browser: by clicks and by the keyboard, the
vertices left uncoloured, the edges of one colour, a right colouring, Why
and the odd cycle, and leaving the exercise.

Usage: page_exercise_test.py BIPARTITE BIPARTITE_DRAW AXE_SCRIPT [TEST...] (page_harness)
"""

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page_model import SESSIONS, lists_of, transcript_of, two_colouring
from page_harness import PageTest, main


class Exercise(PageTest):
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
            node = self.vertex_shape(v)
            for _ in range({None: 0, "F": 1, "T": 2}[colour]):
                self.click_shape(node)

    def test_colour_it_yourself(self):
        """The exercise on an even cycle, a tree, a 4 by 4 grid and the
        triangle with its tail, by clicks and by the keyboard: a check names
        the vertices left uncoloured; a wrong colouring's edges of one colour
        are exactly those; a right one, of either colour in each component,
        is a two-colouring; on a graph that is not bipartite, Why shows the
        odd cycle; leaving by a step goes back to the step it was entered
        from, and steps on from there."""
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
                # The edges among the coloured, all F, are marked already.
                among = [e for e in edges if str(n - 1) not in e.split("--")]
                self.assertEqual(among, shown["same"])
                self.assertTrue(shown["said"].startswith(f"1 vertex is not coloured yet: {n - 1}."), shown["said"])
                self.assertFalse(shown["why"], "Why offered before every vertex is coloured")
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
                self.assertEqual(expected[4], self.contract(), "a step leaves the exercise, entered at step 3")
                shown = self.browser.execute_script(self.EXERCISE)
                self.assertEqual([None, "false", {str(v): None for v in range(n)}, [], []],
                                 [shown["mode"], shown["pressed"], shown["guesses"], shown["uncoloured"],
                                  shown["same"]])
                self.assertEqual(0, self.browser.execute_script(
                    "return document.querySelectorAll('g.node[tabindex], g.node[role], [data-why]').length"))
                self.assert_clean()

    def test_check_is_fair_before_the_colouring_is_whole(self):
        """A check marks, and names, every edge whose two coloured ends share
        a colour while other vertices are uncoloured; Why is offered only
        once every vertex is coloured on a graph no colouring can mend, so
        it tells nothing before; the key shows the exercise's marks while
        it is on; leaving by the button, c or p goes back to the position
        the exercise was entered from."""
        six = "6\n" + "".join(f"{v} {(v + 1) % 6}\n" for v in range(6)) + "-1 -1\n"
        cases = (
            # name, input, colours, uncoloured, edges of one colour
            ("6-cycle", six, ["F", "F", "T"], [3, 4, 5], ["0--1"]),
            ("triangle with a tail", None, ["F", "F"], [2, 3], ["0--1"]),
        )
        keys = ("return [...document.querySelectorAll('#legend .exercise-key')]"
                ".map((li) => li.getClientRects().length > 0)")
        for name, session_input, colours, uncoloured, same in cases:
            with self.subTest(name):
                url, _, _ = self.page_of(name, session_input)
                self.open(url + "#step=7")
                self.assertEqual([False, False], self.browser.execute_script(keys))
                self.browser.find_element(By.ID, "colour-it").click()
                self.assertEqual([True, True], self.browser.execute_script(keys))
                self.colour_by_clicks(colours)
                self.browser.find_element(By.ID, "check").click()
                shown = self.browser.execute_script(self.EXERCISE)
                self.assertEqual([uncoloured, same, False], [shown["uncoloured"], shown["same"], shown["why"]])
                self.assertEqual(f"{len(uncoloured)} vertices are not coloured yet: "
                                 f"{', '.join(map(str, uncoloured))}. 1 edge joins two vertices of one colour "
                                 "(marked): 0\u20131.", shown["said"])
                button = self.browser.find_element(By.ID, "colour-it")
                for how, leave, mode in (("the button", button.click, None), ("c", lambda: self.press("c"), None),
                                         ("p", lambda: self.press("p"), "predict")):
                    leave()
                    self.assertEqual(["7", mode], [self.contract()["step"],
                                                   self.browser.execute_script(self.EXERCISE)["mode"]], how)
                    if mode == "predict":
                        self.press("p")
                    else:
                        self.browser.find_element(By.ID, "colour-it").click()
                self.assert_clean()


if __name__ == "__main__":
    main(Exercise)
