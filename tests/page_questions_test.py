#!/usr/bin/env python3
"""Questions in a browser: predict mode before each pair and each step,
answered right and wrong by clicks and letter keys, its score; and
homework (--predict): the first question not answered stops every jump,
the summary and its links, the answers kept, and Start again.

Usage: page_questions_test.py BIPARTITE BIPARTITE_DRAW AXE_SCRIPT [TEST...] (page_harness)
"""

import os
import re
import subprocess

from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from page_model import SESSIONS, TRACE, answer_of, asks, lists_of, model, pair_outcomes, span_of, states, transcript_of
from page_harness import PATIENCE, PageTest, main


class Questions(PageTest):
    def reopen_until(self, reopen, kept, message):
        """Opens the page again by reopen, once more each second until kept()
        holds: Chromium on a busy machine can open a page before what the
        page left a moment earlier in local storage reaches it, which the
        page reads once, as it opens. What is never kept, or never
        forgotten, fails after a minute."""
        reopen()
        try:
            WebDriverWait(self.browser, PATIENCE, poll_frequency=1).until(lambda b: kept() or reopen())
        except TimeoutException:
            self.fail(message)

    def reopen_until_scored(self, reopen, score, message):
        """Opens the page again by reopen until it shows score."""
        self.reopen_until(reopen, lambda: self.contract()["score"] == score,
                          f"{message}: the score is not {score}")

    def student_shown(self):
        return self.browser.execute_script(
            "return document.getElementById('student-form').hidden ? "
            "document.getElementById('student-name').textContent : null")

    def open_afresh(self, url):
        """Opens a homework page with nothing kept, no name and no answer."""
        def forgotten():
            self.browser.execute_script("localStorage.clear()")
            self.open(url, at="#pair=0")
        self.open(url, at="#pair=0")
        self.reopen_until(forgotten, lambda: self.student_shown() is None and self.contract()["score"] == "0 of 0",
                          "a name or answers kept after the storage was cleared")

    def give_name(self, student):
        """Types the student's name, which homework asks for first."""
        self.browser.execute_script("document.getElementById('student').value = ''")
        self.browser.find_element(By.ID, "student").send_keys(student)
        self.browser.find_element(By.ID, "student-start").click()
        WebDriverWait(self.browser, PATIENCE).until(
            lambda b: b.find_element(By.ID, "student-name").text == student.strip())

    def homework_of(self, name, predict="--predict", session_input=None):
        """The page of a session, one of SESSIONS unless its input is given,
        written with --predict, or --predict=KINDS, and its states."""
        transcript = transcript_of(session_input or SESSIONS[name])
        path = os.path.join(self.folder.name, "homework-" + name.replace(" ", "-") + predict[2:] + ".html")
        result = subprocess.run([self.draw, "-T", "html", predict, "-o", path],
                                input=transcript.encode(), stderr=subprocess.PIPE)
        self.assertEqual(0, result.returncode, result.stderr)
        steps = model(lists_of(transcript))
        trace = [line for line in transcript.split("\n") if line.startswith(TRACE)]
        verdict = transcript.rstrip("\n").rsplit("\n", 1)[1]
        return "file://" + path, states(lists_of(transcript), steps, trace, verdict, span_of(transcript)), steps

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
            # One form whatever the outcome, the ids in increasing order.
            ids = re.fullmatch(r"The pair (\d+) (\d+) is read: what does the program do\?", asking)
            self.assertIsNotNone(ids, asking)
            self.assertLessEqual(int(ids[1]), int(ids[2]), asking)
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

    def test_homework_stops_at_the_first_question_not_answered(self):
        """A page written with --predict opens locked in predict mode: End,
        Last, the slider, the address and Play stop at the first question
        not yet answered and ask it; Back and Home go as always; the last
        step sums up, with a link to each step answered wrongly; a reload
        keeps the answers and the score, another session's page does not
        share them, and Start again, confirmed, forgets them and goes back to
        the first position, pair 0, which its confirmation names."""
        url, expected, steps = self.homework_of("triangle with a tail", "--predict=search")
        last = len(expected) - 1
        self.open(url)
        self.browser.execute_script("localStorage.clear()")
        self.open(url)
        self.assertTrue(self.browser.execute_script("return document.body.hasAttribute('data-locked')"))
        locked = {"mode": "predict", "score": "0 of 0"}
        self.assertEqual(expected[0] | locked, self.contract())
        self.press("p")
        self.assertEqual("predict", self.contract()["mode"], "p unlocked homework")
        self.give_name("Ada")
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
                WebDriverWait(self.browser, PATIENCE).until(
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
        self.wait_for_position(wrong[1], "the summary's link")
        self.set_address("#step=0", 0)
        self.assertEqual(expected[0] | {"mode": "predict", "score": score}, self.contract(), "step 0")
        self.reopen_until_scored(self.reload, score, "the answers after a reload")
        self.press(Keys.END)
        self.assertEqual(expected[last] | {"mode": "predict", "score": score}, self.contract(),
                         "the answers after a reload")
        other, other_expected, _ = self.homework_of("even cycle", "--predict=search")
        self.open(other)
        self.press(Keys.END)
        self.assertEqual("0 of 0", self.contract()["score"], "another session's page shares answers")
        self.assertEqual("0", self.contract()["step"])
        self.reopen_until_scored(lambda: self.open(url), score, "the answers on coming back")
        self.browser.find_element(By.ID, "restart").click()
        self.browser.find_element(By.ID, "restart-no").click()
        self.assertEqual(score, self.contract()["score"], "kept when not confirmed")
        self.browser.find_element(By.ID, "restart").click()
        self.assertEqual("Forget every answer, and the score, and start again from pair 0?",
                         self.browser.find_element(By.CSS_SELECTOR, "#restart-confirm p").text)
        self.browser.find_element(By.ID, "restart-yes").click()
        # From the first position, so that the entry's questions are asked again.
        first = self.positions("triangle with a tail", expected)[0]
        self.assertEqual(first | locked, self.contract(), "started again")
        self.reopen_until_scored(self.reload, "0 of 0", "the answers forgotten after a reload")
        self.press(Keys.END)
        self.assertEqual("0", self.contract()["step"], "forgotten answers came back")
        self.assert_clean()

    def test_homework_asks_only_the_kinds_it_names(self):
        """A page written with --predict=search asks nothing in entry, and
        End stops at step 0's question; one written with --predict=entry
        asks before each pair, and once they are answered End reaches the
        last step, no step asking."""
        name = "triangle with a tail"
        url, expected, _ = self.homework_of(name, "--predict=search")
        self.open_afresh(url)
        self.give_name("Ada")
        self.press(Keys.END)
        shown = self.contract()
        self.assertEqual(["search", "0"], [shown["phase"], shown["step"]], "End passed step 0's question")
        self.assertIsNotNone(shown["question"], "no question at step 0")
        url, expected, steps = self.homework_of(name, "--predict=entry")
        entry = self.positions(name, expected)[:-len(expected)]
        self.open_afresh(url)
        self.give_name("Ada")
        self.open(url + "#step=3")
        shown = self.contract()
        self.assertEqual(["entry", "0"], [shown["phase"], shown["pair"]], "an address passed pair 0's question")
        self.assertIsNotNone(shown["question"], "no question at pair 0")
        for pair in range(len(entry) - 1):
            self.press(Keys.END)
            shown = self.contract()
            self.assertEqual(["entry", str(pair)], [shown["phase"], shown["pair"]], f"End passed pair {pair}'s question")
            self.answer(shown["question"][1], shown["question"][1][0], by_key=True)
        self.press(Keys.END)
        self.assertEqual([str(len(expected) - 1), None], [self.contract()["step"], self.contract()["question"]],
                         "a step asked, or End stopped short")

    def test_homework_asks_for_a_name_first(self):
        """Homework asks for the student's name before its first question:
        before a name, or with one of spaces alone, a step forward neither
        asks nor moves, and nothing is kept; the name given is shown, and
        kept with the answers across a reload and Start again."""
        url, _, _ = self.homework_of("triangle with a tail")
        stored = "return Object.keys(localStorage).filter((k) => k.startsWith('bipartite-draw answers')).length"
        self.open_afresh(url)
        for name in ("", "   "):
            if name:
                self.browser.find_element(By.ID, "student").send_keys(name)
                self.browser.find_element(By.ID, "student-start").click()
            self.browser.find_element(By.ID, "forward").click()
            shown = self.contract()
            self.assertEqual(["0", None], [shown["pair"], shown["question"]], f"asked before a name of {name!r}")
            self.assertEqual(0, self.browser.execute_script(stored), "kept before a name")
            self.assertEqual("student", self.browser.switch_to.active_element.get_attribute("id"))
        self.give_name("  Ada Lovelace ")
        self.browser.find_element(By.ID, "forward").click()
        self.assertIsNotNone(self.contract()["question"], "no question once named")
        self.answer(self.contract()["question"][1], self.contract()["question"][1][0], by_key=True)
        self.assertEqual(1, self.browser.execute_script(stored))
        self.reopen_until(self.reload, lambda: self.student_shown() == "Ada Lovelace" and
                          self.contract()["score"] != "0 of 0", "the name and the answer after a reload")
        self.browser.find_element(By.ID, "restart").click()
        self.browser.find_element(By.ID, "restart-yes").click()
        self.reopen_until(self.reload, lambda: self.student_shown() == "Ada Lovelace" and
                          self.contract()["score"] == "0 of 0", "the name after Start again and a reload")

    def test_each_student_has_an_order_of_answers(self):
        """The answers of each question come in an order drawn from the
        student's name and the session: the same for one name on every
        reload, another for another name on some question, the meaning of
        each answer kept."""
        url, expected, steps = self.homework_of("triangle with a tail")

        def orders(student):
            """The answers offered at each question up to the last step, by
            the right answer's meaning, each answered rightly."""
            self.open_afresh(url)
            self.give_name(student)
            seen = []
            while self.contract()["step"] != str(len(expected) - 1):
                self.press(Keys.ARROW_RIGHT)
                question = self.contract()["question"]
                if question is None:
                    continue
                seen.append(question[1])
                self.answer(question[1], question[1][0], by_key=False)
            return seen

        ada = orders("Ada")
        self.assertGreaterEqual(len(ada), 3)
        self.assertEqual(ada, orders("Ada"), "one name, two orders")
        self.assertNotEqual(ada, orders("Grace"), "two names, one order")
        self.assertEqual([sorted(question) for question in ada], [sorted(question) for question in orders("Grace")])

    def answer_every_question(self, url, student="Ada", choose=lambda question, position: question[1][0]):
        """Opens a homework page afresh, gives a name and answers every
        question on to the last step, each by choose(question, position),
        its first answer unless told; returns the answers given, by the
        position they ask about ("pair K", "step K")."""
        self.open_afresh(url)
        self.give_name(student)
        last = self.browser.execute_script("return document.body.dataset.steps")
        given = {}
        while self.contract()["step"] != last or self.contract()["phase"] != "search":
            shown = self.contract()
            position = f"pair {int(shown['pair']) + 1}" if shown["phase"] == "entry" else f"step {int(shown['step']) + 1}"
            self.press(Keys.ARROW_RIGHT)
            asked = self.contract()
            # A question holds the step back; the verdict's, at the last, does not.
            question = asked["question"] if [asked["pair"], asked["step"]] == [shown["pair"], shown["step"]] else None
            if question is not None:
                given[position] = choose(question, position)
                self.answer(question[1], given[position], by_key=True)
        return given

    VERDICT = """
    return {
      asked: document.getElementById('question').hidden ? null : document.getElementById('asking').textContent,
      resultShown: getComputedStyle(document.getElementById('result')).visibility !== 'hidden',
      summary: !document.getElementById('summary').hidden,
      feedback: document.getElementById('feedback').textContent,
      handIn: !document.getElementById('hand-in').disabled,
    };"""

    def give_verdict(self, answer, proof):
        """At the last step, answers the verdict, yes or no, and gives its
        proof by clicks: for no the cycle's vertices in order, for yes each
        vertex's side ("F", "T" or None), then says it is done. Returns what
        the proof showed on the way: the cycle's text, the vertices marked
        chosen, the mode, the position, and the instructions up to a colon."""
        shown = self.browser.execute_script(self.VERDICT)
        self.assertEqual(["Is the graph bipartite?", False, False],
                         [shown["asked"], shown["resultShown"], shown["summary"]], "the verdict before its answer")
        self.answer(self.contract()["question"][1], answer, by_key=False)
        if answer == "no":
            for v in proof:  # the cycle, or the clicks that choose it
                self.click_shape(self.vertex_shape(v))
        else:
            for v, side in enumerate(proof):
                for _ in range({None: 0, "F": 1, "T": 2}[side]):
                    self.click_shape(self.vertex_shape(v))
        taken = self.browser.execute_script("""
            return [document.getElementById('cycle').textContent,
                    [...document.querySelectorAll('g.node[data-chosen]')].map((g) => Number(g.querySelector('title').textContent)).sort((a, b) => a - b),
                    document.body.dataset.mode, document.body.dataset.step,
                    document.getElementById('exercise-feedback').textContent.split(':')[0]];""")
        self.browser.find_element(By.ID, "cycle-done" if answer == "no" else "sides-done").click()
        return taken

    def hand_in(self):
        """Hands the sheet in: its text, and the text its download holds."""
        self.browser.find_element(By.ID, "hand-in").click()
        return self.browser.execute_script("""
            const link = document.getElementById('sheet-download');
            return [document.getElementById('sheet').textContent,
                    decodeURIComponent(link.href.slice(link.href.indexOf(',') + 1)), link.hasAttribute('download')];""")

    def grade(self, sheet, name):
        """bipartite-draw --grade on sheet and the session's transcript."""
        sheet_path = os.path.join(self.folder.name, "sheet.txt")
        transcript_path = os.path.join(self.folder.name, "session.txt")
        with open(sheet_path, "w") as f:
            f.write(sheet)
        with open(transcript_path, "w") as f:
            f.write(transcript_of(SESSIONS[name]))
        result = subprocess.run([self.draw, "--grade", sheet_path, transcript_path],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.assertEqual([0, ""], [result.returncode, result.stderr])
        return result.stdout

    def test_the_sheet_handed_in_holds_every_answer_and_grades_as_scored(self):
        """On the triangle with its tail, an even cycle, two components and
        a session with every kind of rejection, each question answered, a
        third of them wrongly, and the verdict proved: the sheet handed in
        (on screen and as its download) holds the name, the session, the
        attempt, each answer at the position it asks about, in order, and
        the proof, exactly; Hand in waits for the last answer; --grade
        scores it as the page did, every line right or wrong as the model
        says; after Start again the next sheet is attempt 2."""
        proofs = {
            "triangle with a tail": ("no", [1, 2, 0], "verdict: right"),
            "even cycle": ("yes", ["T", "F", "T", "F"], "verdict: right"),
            "two components": ("no", [4, 3, 2], "verdict: right"),
            "rejected pairs": ("no", [0, 2], "verdict: wrong, not a cycle: it has 2 vertices, fewer than 3"),
        }
        for name, (answer, proof, proved) in proofs.items():
            with self.subTest(name):
                url, expected, steps = self.homework_of(name)
                transcript = transcript_of(SESSIONS[name])
                lists = lists_of(transcript)
                right = {f"pair {k}": outcome for k, outcome in enumerate(pair_outcomes(transcript), 1)}
                right |= {f"step {i + 1}": answer_of(*steps[i][:3]) for i in range(len(steps)) if asks(lists, steps, i)}
                order = list(right)

                def choose(question, position):
                    wrong = [a for a in question[1] if a != right[position]]
                    return wrong[0] if order.index(position) % 3 == 0 else right[position]

                given = self.answer_every_question(url, "Ada Lovelace", choose)
                self.assertEqual(order, list(given), "the questions asked")
                self.assertFalse(self.browser.execute_script(self.VERDICT)["handIn"], "Hand in before the verdict")
                self.give_verdict(answer, proof)
                verdict = (f"no; odd cycle: {' '.join(map(str, proof))}" if answer == "no" else
                           "yes; F:" + "".join(f" {v}" for v, side in enumerate(proof) if side == "F") +
                           "; T:" + "".join(f" {v}" for v, side in enumerate(proof) if side == "T"))
                session = self.browser.execute_script("return document.body.dataset.session")
                sheet = ("bipartite-draw homework 1\nstudent: Ada Lovelace\n" f"session: {session}\nattempt: 1\n" +
                         "".join(f"{position}: {answer}\n" for position, answer in given.items()) +
                         f"verdict: {verdict}\n")
                self.assertTrue(self.browser.execute_script(self.VERDICT)["handIn"], "Hand in after the verdict")
                self.assertEqual([sheet, sheet, True], self.hand_in())
                graded = "".join(f"{position}: right\n" if given[position] == good else
                                 f"{position}: wrong, it was {good}\n" for position, good in right.items())
                score = f"{sum(given[p] == good for p, good in right.items()) + (proved == 'verdict: right')} of {len(right) + 1}"
                self.assertEqual(score, self.contract()["score"])
                self.assertEqual(f"{graded}{proved}\nscore: {score}\n", self.grade(sheet, name))
                if name == "triangle with a tail":
                    self.browser.find_element(By.ID, "restart").click()
                    self.browser.find_element(By.ID, "restart-yes").click()
                    self.assertEqual("Attempt 2", self.browser.find_element(By.ID, "attempt").text)
                    self.assertEqual(["entry", "0"], [self.contract()["phase"], self.contract()["pair"]])
                    self.assertFalse(self.browser.execute_script(self.VERDICT)["handIn"], "Hand in after Start again")
                    self.reopen_until(self.reload, lambda: self.browser.find_element(By.ID, "attempt").text == "Attempt 2",
                                      "the attempt after a reload")
                    self.press(Keys.END)
                    self.assertEqual(["entry", "0"], [self.contract()["phase"], self.contract()["pair"]],
                                     "the questions are asked again")

    def test_the_verdict_is_right_for_any_proof(self):
        """The verdict asked alone (--predict=verdict), on two triangles
        about a 4-cycle and on an even cycle: the search's cycle and another
        odd cycle are right, an even cycle and a path are wrong, each saying
        why; either colouring of the even cycle is right, and one with a
        vertex left out is wrong. The proof is taken on the graph as at step
        0, the cycle shown as it is chosen, the search's verdict hidden until
        the student's is given."""
        inputs = {"two triangles": "4\n0 1\n1 2\n2 0\n1 3\n3 2\n-1 -1\n"}
        cases = [
            ("two triangles", "no", [0, 1, 2], "Right: you answered no; odd cycle: 0 1 2; an odd cycle:"),
            ("two triangles", "no", [3, 2, 1], "Right: you answered no; odd cycle: 3 2 1; an odd cycle:"),
            ("two triangles", "no", [0, 1, 3, 2],
             "Not this time: you answered no; odd cycle: 0 1 3 2; an even cycle, of 4 vertices"),
            # 2 clicked twice is taken back.
            ("two triangles", "no", [0, 1, 2, 2, 3],
             "Not this time: you answered no; odd cycle: 0 1 3; not a cycle: 3 and 0 are not neighbours"),
            ("two triangles", "yes", ["F", "T", "F", "T"],
             "Not this time: you answered yes; F: 0 2; T: 1 3; the edge 0 2 lies inside side F"),
            ("even cycle", "yes", ["F", "T", "F", "T"], "Right: you answered yes; F: 0 2; T: 1 3; a two-colouring"),
            ("even cycle", "yes", ["T", "F", "T", "F"], "Right: you answered yes; F: 1 3; T: 0 2; a two-colouring"),
            ("even cycle", "yes", ["T", "F", None, "F"],
             "Not this time: you answered yes; F: 1 3; T: 0; vertex 2 is on neither side"),
        ]
        for name, answer, proof, said in cases:
            with self.subTest(f"{name}: {answer} {proof}"):
                url, expected, _ = self.homework_of(name, "--predict=verdict", inputs.get(name))
                self.open_afresh(url)
                self.give_name("Ada")
                self.press(Keys.END)
                self.assertEqual(str(len(expected) - 1), self.contract()["step"], "End stopped short")
                if name == "even cycle" and proof[0] == "F":
                    self.assertEqual([], self.axe_violations(), "the verdict's question")
                taken = self.give_verdict(answer, proof)
                if answer == "no":
                    cycle = []
                    for v in proof:
                        cycle = cycle[:-1] if cycle[-1:] == [v] else cycle + [v]
                    self.assertEqual([" ".join(map(str, cycle)), sorted(cycle), "cycle", "0",
                                      "Click the cycle's vertices in order round it, or press Enter on each; "
                                      "the last one again takes it back. The edge from the last to the first "
                                      "closes it."], taken)
                else:
                    # The instructions stay while the sides are coloured.
                    self.assertEqual(["", [], "colour", "0", "Give every vertex its side"], taken)
                shown = self.browser.execute_script(self.VERDICT)
                self.assertEqual(str(len(expected) - 1), self.contract()["step"], "back at the last step")
                self.assertTrue(shown["feedback"].startswith(said), shown["feedback"])
                self.assertEqual([None, True, True, True],
                                 [shown["asked"], shown["resultShown"], shown["summary"], shown["handIn"]])
                self.assertEqual("1 of 1" if said.startswith("Right") else "0 of 1", self.contract()["score"])
                sheet = self.hand_in()[0]
                self.assertEqual(said.split("you answered ")[1].split("; ")[0:3 if answer == "yes" else 2],
                                 sheet.split("\n")[4][len("verdict: "):].split("; "))

    def test_the_summary_stays_beside_the_verdict(self):
        """At 1024 by 768, homework's last step, most answers wrong and the
        verdict too, shows the summary, the score, Hand in, Start again and
        the verdict without a scroll of the page: the wrong answers, the
        verdict's among them, scroll in a box of their own."""
        url, _, _ = self.homework_of("triangle with a tail")
        try:
            self.screen(1024, 768)
            self.answer_every_question(url)
            self.give_verdict("no", [0, 1, 3])
            seen = self.browser.execute_script("""
                const inView = (id) => {
                  const box = document.getElementById(id).getBoundingClientRect();
                  return box.height > 0 && box.top >= -1 && box.bottom <= innerHeight + 1;
                };
                const wrong = document.getElementById('summary-wrong');
                return [document.documentElement.scrollHeight > innerHeight,
                        ['summary', 'summary-score', 'score', 'hand-in', 'restart', 'verdict'].filter((id) => !inView(id)),
                        wrong.children.length > 3 && wrong.scrollHeight > wrong.clientHeight,
                        wrong.lastElementChild.textContent];""")
            self.assertEqual([False, [], True, "the verdict: you answered no; odd cycle: 0 1 3; "
                              "not a cycle: 1 and 3 are not neighbours."], seen,
                             "the page scrolls, what is out of view, the list scrolls, the verdict's item")
            self.hand_in()
            seen = self.browser.execute_script("""
                const inView = (id) => {
                  const box = document.getElementById(id).getBoundingClientRect();
                  return box.height > 0 && box.top >= -1 && box.bottom <= innerHeight + 1;
                };
                return ['sheet', 'sheet-download', 'hand-in', 'verdict'].filter((id) => !inView(id));""")
            self.assertEqual([], seen, "out of view once handed in")
            self.assertEqual([], self.axe_violations(), "the summary and the sheet")
        finally:
            self.unscreen()

    def test_homework_prints_the_name_the_score_the_summary_and_the_sheet(self):
        """On paper, homework's last step shows the student's name, the score,
        the whole summary and the whole sheet, once complete, handed in or
        not, every code line, and no question, button or name field."""
        url, _, _ = self.homework_of("triangle with a tail")
        self.answer_every_question(url)
        self.give_verdict("no", [0, 1, 2])
        self.emulate(media="print")
        try:
            seen = self.browser.execute_script("""
                const shown = (element) => element.getClientRects().length > 0;
                const wrong = document.getElementById('summary-wrong');
                const sheet = document.getElementById('sheet');
                return [['student-shown', 'score', 'summary', 'sheet', 'question', 'restart', 'hand-in', 'student-form',
                         'controls'].filter((id) => shown(document.getElementById(id))),
                        wrong.scrollHeight <= wrong.clientHeight + 1, sheet.scrollHeight <= sheet.clientHeight + 1,
                        sheet.textContent.split('\\n').length,
                        [...document.querySelectorAll('#code li')].every(shown)];""")
            self.assertEqual([["student-shown", "score", "summary", "sheet"], True, True, 23, True], seen)
        finally:
            self.emulate()

if __name__ == "__main__":
    main(Questions)
