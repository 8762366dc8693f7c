#!/usr/bin/env python3
"""The page a session is typed into (-T html --live) in a browser: sessions
typed line by line into the console, the console after each Enter a prefix
of the native program's output for the same input, and its whole output at
the end, with its exit status; End of input; a new session; no request and
no console message. Then the replay of what was typed: at every position
the drawer's own page for that transcript, but for where its vertices
stand.

Usage: page_live_test.py BIPARTITE BIPARTITE_DRAW AXE_SCRIPT [TEST...] (page_harness)
"""

import os
import random
import subprocess

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import page_model
from page_harness import PATIENCE, PageTest, main
from page_model import READ_CONTRACT

CONSOLE = """
return [document.getElementById('console').textContent, document.body.dataset.console,
        document.body.hasAttribute('data-waiting'), document.getElementById('console-status').textContent,
        document.getElementById('console-ended').hidden];"""


class Live(PageTest):
    def live_page(self):
        path = os.path.join(self.folder.name, "try.html")
        if not os.path.exists(path):
            result = subprocess.run([self.draw, "-T", "html", "--live", "-o", path], stderr=subprocess.PIPE)
            self.assertEqual(0, result.returncode, result.stderr)
        return "file://" + path

    def console(self):
        text, state, waiting, status, hidden = self.browser.execute_script(CONSOLE)
        return {"text": text, "state": state, "waiting": waiting, "status": None if hidden else status}

    def settled(self):
        """The console once the program waits for input again, or has ended."""
        WebDriverWait(self.browser, PATIENCE).until(
            lambda b: b.execute_script("return document.body.hasAttribute('data-waiting') || "
                                       "document.body.dataset.console === 'ended'"))
        return self.console()

    def type_session(self, lines, end_of_input=False):
        """Types lines into the console, one Enter each, then End of input
        if asked; after each, the console is a prefix of the native
        program's output for the whole input, and the line is shown after
        the prompt that took it. Returns the console at the end and the
        native program's run."""
        typed = "".join(line + "\n" for line in lines)
        native = subprocess.run([page_model.BIPARTITE], input=typed.encode(), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        expected = native.stdout.decode()
        shown = self.settled()
        self.assertEqual(["running", True], [shown["state"], shown["waiting"]], "the program's first prompt")
        self.assertTrue(expected.startswith(shown["text"]), shown["text"])
        field = self.browser.find_element(By.ID, "console-input")
        read = []
        for line in lines:
            if shown["state"] == "ended":
                break
            self.browser.execute_script("arguments[0].value = arguments[1]", field, line)
            self.browser.find_element(By.ID, "console-enter").click()
            shown = self.settled()
            self.assertTrue(expected.startswith(shown["text"]), f"after {line!r}: {shown['text'][-200:]!r}")
            # Shown after the prompt that took it, as a terminal echoes it, and not in the text.
            read.append(line)
            self.assertEqual("\n".join(read), self.browser.execute_script(
                "return [...document.querySelectorAll('#console .output')].map((b) => b.dataset.typed)"
                ".filter((t) => t !== undefined).join('\\n');"))
        if end_of_input and shown["state"] != "ended":
            self.browser.find_element(By.ID, "end-input").click()
            shown = self.settled()
        return shown, native

    def test_sessions_typed_are_the_programs_own(self):
        """The triangle with its tail; zero and one vertex; a count out of
        range and one not a number; every kind of rejected pair; a word in
        mid-pair; a pair on two lines; end of input in mid-entry and before the count; random
        dialogues: the console shows exactly the native program's output,
        then its exit status."""
        rng = random.Random(51)
        sessions = {
            "triangle with a tail": (["4", "0 1", "1 2", "2 0", "2 3", "-1 -1"], False),
            "zero vertices": (["0", "0 0", "-1 -1"], False),
            "one vertex": (["1", "0 0", "0 1", "-1 -1"], False),
            "a count out of range": (["1000001"], False),
            "a count not a number": (["six", "-1 -1"], False),
            "every kind of rejection": (["5", "3 3", "0 9", "0 1", "1 0", "9 9", "-1 -1"], False),
            "a word in mid-pair": (["3", "1 x", "2", "0 2", "-1 -1"], False),
            "a pair on two lines": (["3", "0", "1", "-1", "-1"], False),
            "end of input in mid-entry": (["4", "0 1", "1"], True),
            "end of input before the count": ([], True),
        }
        for seed in range(3):
            n = rng.randrange(2, 12)
            sessions[f"random {seed}"] = ([str(n)] + [f"{rng.randrange(n + 1)} {rng.randrange(n + 1)}"
                                                      for _ in range(rng.randrange(4, 20))] + ["-1 -1"], False)
        for name, (lines, end) in sessions.items():
            with self.subTest(name):
                self.browser.get(self.live_page())
                shown, native = self.type_session(lines, end)
                self.assertEqual({"text": native.stdout.decode(), "state": "ended", "waiting": False,
                                  "status": str(native.returncode)}, shown)
        self.assert_clean()

    def test_a_new_session_starts_the_program_again(self):
        """New session, once the program has ended, clears the console and
        runs the program again from its first prompt; the field takes the
        focus. axe-core finds nothing wrong, at the first prompt or at the
        end."""
        self.browser.get(self.live_page())
        self.assertEqual([], self.axe_violations(), "at the first prompt")
        shown, _ = self.type_session(["2", "0 1", "-1 -1"])
        self.assertEqual("ended", shown["state"])
        self.assertEqual([], self.axe_violations(), "once ended")
        self.browser.find_element(By.ID, "new-session").click()
        shown, native = self.type_session(["3", "0 1", "1 2", "-1 -1"])
        self.assertEqual([native.stdout.decode(), "0"], [shown["text"], shown["status"]])
        self.browser.find_element(By.ID, "new-session").click()
        self.assertEqual("console-input", self.browser.switch_to.active_element.get_attribute("id"))
        self.assert_clean()


    def replay_shown(self):
        """Presses Replay, and waits for the replay's page in its frame, into
        which the driver then looks."""
        self.browser.find_element(By.ID, "replay").click()
        WebDriverWait(self.browser, PATIENCE).until(
            lambda b: b.execute_script("return document.body.hasAttribute('data-replay')"))
        self.assertTrue(self.browser.find_element(By.ID, "replay-status").get_attribute("hidden"),
                        "the status, once replayed")
        self.browser.switch_to.frame(self.browser.find_element(By.ID, "replay-page"))

    def walked(self, keys):
        """The page's contract at each position, from the first to the last,
        stepped by the Right arrow, then back by the Left; where the picture
        puts the vertices, and how far the page is scrolled, are its own."""
        seen = []
        for key in [None] + keys:
            if key is not None:
                self.press(key)
            contract = self.browser.execute_script(READ_CONTRACT)
            contract.pop("scroll")
            seen.append(contract)
        return seen

    def modes(self):
        """The page's mode, then after each of Predict, Predict again and
        Colour it yourself, by their keys."""
        mode = "return document.body.dataset.mode ?? null"
        seen = [self.browser.execute_script(mode)]
        for key in ("p", "p", "c"):
            self.press(key)
            seen.append(self.browser.execute_script(mode))
        return seen

    def test_the_replay_is_the_drawers_page_at_every_position(self):
        """The session typed, replayed: its page in the frame holds, at
        every position, what the drawer's page holds for the console's text,
        forward and back, with Predict and Colour it yourself; axe-core finds
        nothing wrong; New session returns to the console, and a second
        session replays too. No request, no console message."""
        sessions = {
            "triangle with a tail": ["4", "0 1", "1 2", "2 0", "2 3", "-1 -1"],
            "every kind of rejection": ["5", "3 3", "0 9", "0 1", "1 0", "9 9", "zero 1", "1 2", "-1 -1"],
            "two components, bipartite": ["6", "0 1", "1 2", "2 3", "3 0", "4 5", "-1 -1"],
            "zero vertices": ["0", "0 0", "-1 -1"],
        }
        for name, lines in sessions.items():
            with self.subTest(name):
                self.browser.switch_to.default_content()
                self.browser.get(self.live_page())
                shown, _ = self.type_session(lines)
                self.assertEqual("ended", shown["state"])
                transcript = shown["text"]
                self.replay_shown()
                self.assertEqual("forward", self.browser.execute_script("return document.activeElement.id"))
                positions = int(self.browser.find_element(By.ID, "slider").get_attribute("max"))
                keys = [Keys.ARROW_RIGHT] * positions + [Keys.ARROW_LEFT] * positions
                replayed = self.walked(keys)
                modes = self.modes()
                self.assertEqual([], self.axe_violations(), "the replay")
                frame_requests = self.browser.execute_script(
                    "return performance.getEntriesByType('resource').map((r) => r.name)")
                self.browser.switch_to.default_content()
                self.assertEqual([], frame_requests)
                self.assertEqual([], self.axe_violations(frames=False), "the live page, replaying")

                path = os.path.join(self.folder.name, "drawn.html")
                result = subprocess.run([self.draw, "-T", "html", "-o", path], input=transcript.encode(),
                                        stderr=subprocess.PIPE)
                self.assertEqual(0, result.returncode, result.stderr)
                self.open("file://" + path, "#pair=0" if replayed[0]["phase"] == "entry" else "#step=0")
                self.assertEqual(self.walked(keys), replayed)
                self.assertEqual(self.modes(), modes)
        self.assert_clean()

    def test_a_session_the_drawer_refuses_is_not_replayed(self):
        """A count refused ends the program with status 1, and its output is
        no session: Replay says why, as the drawer's reader does, and shows
        no frame."""
        self.browser.get(self.live_page())
        shown, _ = self.type_session(["1000001"])
        self.assertEqual(["ended", "1"], [shown["state"], shown["status"]])
        drawn = subprocess.run([self.draw, "-T", "html"], input=shown["text"].encode(), capture_output=True)
        self.assertEqual(1, drawn.returncode)
        line, reason = drawn.stderr.decode().removeprefix("bipartite-draw: ").rstrip("\n").split(": ", 1)
        self.browser.find_element(By.ID, "replay").click()
        WebDriverWait(self.browser, PATIENCE).until(
            lambda b: not b.find_element(By.ID, "replay-error").get_attribute("hidden"))
        self.assertEqual(f"This session cannot be replayed: line {line}: {reason}.",
                         self.browser.find_element(By.ID, "replay-error").get_attribute("textContent"))
        self.assertEqual([False, True], self.browser.execute_script(
            "return [document.body.hasAttribute('data-replay'), document.getElementById('replay-page').hidden]"))
        self.assert_clean()

    def test_new_session_after_a_replay(self):
        """New session, from the replay, shows the console again with the
        program at its first prompt, and a second session replays as its
        own."""
        self.browser.get(self.live_page())
        self.type_session(["2", "0 1", "-1 -1"])
        self.replay_shown()
        self.browser.switch_to.default_content()
        self.browser.find_element(By.ID, "new-session").click()
        self.assertEqual([False, True], self.browser.execute_script(
            "return [document.body.hasAttribute('data-replay'), document.getElementById('replay-page').hidden]"))
        shown, native = self.type_session(["3", "0 1", "1 2", "2 0", "-1 -1"])
        self.assertEqual(native.stdout.decode(), shown["text"])
        self.replay_shown()
        self.assertEqual(3, self.browser.execute_script("return document.querySelectorAll('g.node').length"))
        self.press(Keys.END)
        self.assertEqual("That graph is NOT a bipartite graph",
                         self.browser.find_element(By.ID, "verdict").get_attribute("textContent"))
        self.browser.switch_to.default_content()
        self.assert_clean()


if __name__ == "__main__":
    main(Live)
