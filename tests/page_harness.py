"""The harness the page's test files share: a browser for each file's
tests, a session's page written by the built bipartite-draw, the page
opened, moved and read, and the runner each file ends with.

Each test file runs as
    page_FILE_test.py BIPARTITE BIPARTITE_DRAW AXE_SCRIPT [TEST...]
the names after the three arguments running those tests alone, for a quick
loop. BIPARTITE_BROWSER picks the engine (chromium, firefox or webkit) and
BIPARTITE_FONTS the fonts the browser may use (page_engines.FONT_SETS)."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

from selenium.common.exceptions import TimeoutException
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from page_model import HEADER, READ_CONTRACT, SESSIONS, TRACE, entry_states, lists_of, model, span_of, states, transcript_of
from page_engines import BROWSER_LOST, CANNOT, ENGINE, start_browser, use_fonts

# How long a test waits for the page's own sign that an action took effect:
# a bound for liveness alone, past what a busy machine of two cores takes.
PATIENCE = 60


class PageTest(unittest.TestCase):
    """A browser shared by one file's tests, one at a time, and what they do
    with it. draw and axe are the drawer and axe-core's script."""
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        use_fonts(cls.folder.name)
        cls.browser = start_browser(cls.folder.name)
        cls.measure_bars()
        capabilities = cls.browser.capabilities
        fonts = os.environ.get("BIPARTITE_FONTS", "the machine's")
        print(f"page test in {capabilities.get('browserName', ENGINE)} "
              f"{capabilities.get('browserVersion', '')}, fonts: {fonts}", file=sys.stderr, flush=True)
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
        result = subprocess.run([self.draw, "-T", "html", "-o", path], input=transcript.encode(),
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
        WebDriverWait(self.browser, PATIENCE).until(lambda b: b.execute_script(
            "const drawing = document.getElementById('drawing'); return drawing !== null && !drawing.hidden"))

    def set_address(self, fragment, step, phase="step"):
        """Sets the address's fragment, and waits for the page to show step,
        or in entry the pair step: a hash change reaches the page only after
        the script that made it, and in WebKit after a later script too.
        The page's address is awaited first: set to what it still says while
        the page's own replacement is due, it would change nothing."""
        WebDriverWait(self.browser, PATIENCE).until(lambda b: b.execute_script(
            "const d = document.body.dataset;"
            "return location.hash === (d.phase === 'entry' ? `#pair=${d.pair}` : `#step=${d.step}`)"))
        self.browser.execute_script("location.hash = arguments[0]", fragment)
        WebDriverWait(self.browser, PATIENCE).until(
            lambda b: b.execute_script("return document.body.dataset[arguments[0]]", phase) == str(step))

    def wait_for_position(self, step, message, phase="step"):
        """Waits for the page to show step, or in entry the pair step, after
        an action whose effect comes in a later task: a link's hash change,
        a timer."""
        try:
            WebDriverWait(self.browser, PATIENCE).until(
                lambda b: b.execute_script("return document.body.dataset[arguments[0]]", phase) == str(step))
        except TimeoutException:
            self.fail(f"{message}: the page shows {phase} {self.contract()[phase]}, not {step}")

    def reload(self):
        """Reloads the page, and waits for the new page's script to show the
        picture: a busy machine's driver can answer while the old page is
        still there, which is told apart by a mark put on it."""
        self.take_coverage()
        self.browser.execute_script("window.leftForReload = true")
        self.browser.refresh()
        WebDriverWait(self.browser, PATIENCE).until(lambda b: b.execute_script(
            "const drawing = document.getElementById('drawing');"
            "return !window.leftForReload && drawing !== null && !drawing.hidden"))

    def contract(self):
        return self.browser.execute_script(READ_CONTRACT)

    def assert_address(self, step, message):
        """The address names the step, or the position "pair=K", once the
        stepping pauses."""
        position = step if isinstance(step, str) else f"step={step}"
        try:
            WebDriverWait(self.browser, PATIENCE).until(lambda b: b.current_url.endswith(f"#{position}"))
        except TimeoutException:
            self.fail(f"{message}: the address is {self.browser.current_url}")

    def cdp(self, command, parameters):
        """A command of Chromium's DevTools protocol; a test that needs one is
        skipped, by name, in the other engines."""
        if "emulation" in CANNOT:
            raise unittest.SkipTest(f"needs emulation: {CANNOT['emulation']}")
        return self.browser.execute_cdp_cmd(command, parameters)

    def axe_violations(self, frames=True):
        """What axe-core finds wrong with the page as it stands, each rule
        broken with the elements that break it; without frames, in this
        document alone, for a frame that axe-core cannot reach from it, as
        a file's page cannot post to another's."""
        with open(self.axe) as f:
            axe = f.read()
        return self.browser.execute_async_script(
            axe + "\nconst done = arguments[arguments.length - 1];"
            f"axe.run(document, {{iframes: {'true' if frames else 'false'}}}).then((r) => done(r.violations.map("
            "(v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))));")

    def vertex_shape(self, v):
        """Vertex v's circle in the picture."""
        return self.browser.find_element(By.XPATH, f"//*[local-name()='g'][@class='node']"
                                                   f"[*[local-name()='title' and text()='{v}']]"
                                                   "/*[local-name()='ellipse']")

    def click_shape(self, shape):
        """Clicks a shape of the picture with the pointer, at its centre, as a
        person does: WebKit's driver clicks no SVG element itself, and a
        vertex's label lies over its circle. Firefox's client clicks so."""
        if ENGINE == "firefox":
            shape.click()
        else:
            ActionChains(self.browser).move_to_element(shape).click().perform()

    # What a window holds beyond its viewport, its bars, is less than this.
    # The window's size at the start, which the browser's own bars, a
    # constant strip of it, are measured from, and the most they may take:
    # the start is farther than that from any engine's default window.
    START = (1400, 1000)
    BARS = 200

    @classmethod
    def measure_bars(cls):
        """Learns the bars' width and height, once the start's viewport is
        seen: from then on each size of the window has one viewport, told
        apart from the one before however close the two are."""
        cls.browser.set_window_size(*cls.START)
        inner = "return [innerWidth, innerHeight]"

        def taken(b):
            seen = b.execute_script(inner)
            return all(size - cls.BARS < side <= size for side, size in zip(seen, cls.START)) and seen
        seen = WebDriverWait(cls.browser, PATIENCE).until(taken)
        cls.bars = [size - side for side, size in zip(seen, cls.START)]

    def window(self, width, height):
        """Sizes the window to width by height, and waits for its viewport to
        take the new size: in WebKit it reaches the page a while after the
        driver has answered."""
        self.browser.set_window_size(width, height)
        self.await_viewport(width - self.bars[0], height - self.bars[1])

    def viewport(self, width, height):
        """Sizes the window so that the page's viewport is width by height."""
        self.browser.set_window_size(width + self.bars[0], height + self.bars[1])
        self.await_viewport(width, height)

    def await_viewport(self, width, height):
        inner = "return [innerWidth, innerHeight]"
        try:
            WebDriverWait(self.browser, PATIENCE).until(lambda b: b.execute_script(inner) == [width, height])
        except TimeoutException:
            self.fail(f"the viewport is {self.browser.execute_script(inner)}, not {width} by {height}")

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

    def screen(self, width, height, zoom=1):
        if "emulation" in CANNOT and zoom == 1:
            self.viewport(width, height)
        else:
            self.cdp("Emulation.setDeviceMetricsOverride", {
                "width": round(width / zoom), "height": round(height / zoom),
                "deviceScaleFactor": zoom, "mobile": False})

    def unscreen(self):
        if "emulation" in CANNOT:
            self.window(*self.START)
        else:
            self.cdp("Emulation.clearDeviceMetricsOverride", {})

    def emulate(self, media="", **features):
        # The engines that emulate nothing show their default: the screen, in
        # the light scheme.
        if "emulation" in CANNOT and not media and features in ({}, {"prefers_color_scheme": "light"}):
            return
        self.cdp("Emulation.setEmulatedMedia", {"media": media, "features": [
            {"name": name.replace("_", "-"), "value": value} for name, value in features.items()]})


def main(case):
    """Runs case's tests, in the order written, so that a planted fault's
    run, which stops at the first failure, stops soonest, and exits 0 if
    they all pass."""
    import page_model  # noqa: PLC0415: the model's program, set from the command line
    page_model.BIPARTITE = sys.argv[1]
    PageTest.draw, PageTest.axe = sys.argv[2], sys.argv[3]
    chosen = sys.argv[4:]
    names = [name for name in vars(case) if name.startswith("test_") and (not chosen or name in chosen)]
    runner = unittest.TextTestRunner(verbosity=2, failfast="BIPARTITE_FAILFAST" in os.environ)
    result = runner.run(unittest.TestSuite(case(name) for name in names))
    # A browser whose page process crashes (WebKitGTK's has, in about one
    # run of many on a busy machine) loses its session, and every test after
    # errs with it, which says nothing of the page: those tests, and any a
    # failfast run left unrun, run once more in a new browser. A failure of
    # what a test asserts stands.
    # A subtest's error is its test's.
    lost = [getattr(test, "test_case", test) for test, trace in result.errors if BROWSER_LOST.search(trace)]
    crashed = list(dict.fromkeys(test._testMethodName for test in lost if isinstance(test, PageTest)))
    if crashed and len(lost) == len(result.errors) and not result.failures:
        print(f"the browser was lost, at {crashed[0]} first: {len(crashed)} run once more, in a new browser",
              file=sys.stderr, flush=True)
        result = runner.run(unittest.TestSuite(case(name) for name in crashed + names[result.testsRun:]))
    sys.exit(0 if result.wasSuccessful() else 1)
