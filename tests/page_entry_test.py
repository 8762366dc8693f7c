#!/usr/bin/env python3
"""The entry pair by pair in a browser: each pair's sentence, message, lists
and edges against the model read from the transcript, forward to step 0
and back.

Usage: page_entry_test.py BIPARTITE BIPARTITE_DRAW AXE_SCRIPT [TEST...] (page_harness)
"""

from selenium.webdriver.common.keys import Keys

from page_harness import PageTest, main


class Entry(PageTest):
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


if __name__ == "__main__":
    main(Entry)
