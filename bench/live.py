#!/usr/bin/env python3
"""Measures the page a session is typed into (-T html --live) in Chromium:
its bytes, the time to write it and to load it, and, on a session of 200
vertices typed a pair at a time, the time from each Enter to the console's
new text (the program's work on the pair, its adjacency dump written out
and laid out, and the next frame's work), the median and the slowest of
the session's pairs, beside a 60 Hz frame's 16.7 ms. Then the replay of
sessions of 60 vertices and 120 pairs and of 300 vertices and 600 pairs,
from Replay to the drawer's page shown in its frame (the transcript read,
the picture laid out, the page written and its script run), the first
replay with its WebAssembly compiled, and another after New session,
beside the
drawer's own time for the same transcript.

Usage: bench/live.py BIPARTITE_DRAW BIPARTITE
"""

import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from page import browser

# Sends a line as Enter does and resolves, once the program waits again or
# has ended and the console's new text is laid out, to the milliseconds
# that took, with the main thread's work on the next frame.
TIMED_ENTER = """
const [line, done] = [arguments[0], arguments[arguments.length - 1]];
const field = document.getElementById('console-input');
const form = document.getElementById('console-form');
field.value = line;
const start = performance.now();
const settled = () => document.body.hasAttribute('data-waiting') || document.body.dataset.console === 'ended';
const watch = new MutationObserver(() => {
  if (settled()) {
    watch.disconnect();
    void document.getElementById('console').offsetHeight;
    const laidOut = performance.now() - start;
    // The next frame's own work too (the console scrolled to its end), but
    // not the wait for the frame, which is the display's.
    requestAnimationFrame(() => {
      const frame = performance.now();
      setTimeout(() => done(laidOut + performance.now() - frame));
    });
  }
});
watch.observe(document.body, {attributes: true});
form.requestSubmit();
"""


# Types the lines given, each as Enter sends it, then ends the input, and
# resolves once the program has ended.
TYPE_ALL = """
const [lines, done] = [arguments[0], arguments[arguments.length - 1]];
const field = document.getElementById('console-input');
const form = document.getElementById('console-form');
for (const line of lines) {
  field.value = line;
  form.requestSubmit();
}
document.getElementById('end-input').click();
const ended = () => document.body.dataset.console === 'ended' ? done() : setTimeout(ended, 10);
ended();
"""

# Presses Replay and resolves, once the replay's picture is shown and laid
# out and a frame has passed, to the milliseconds that took.
TIMED_REPLAY = """
const done = arguments[arguments.length - 1];
const start = performance.now();
document.getElementById('replay').click();
const shown = () => {
  const frame = document.getElementById('replay-page');
  const drawing = document.body.hasAttribute('data-replay') && frame.contentDocument.getElementById('drawing');
  if (drawing && !drawing.hidden) {
    void frame.contentDocument.body.offsetHeight;
    requestAnimationFrame(() => done(performance.now() - start));
  } else {
    setTimeout(shown, 2);
  }
};
shown();
"""


def replays(driver, drawer, bipartite, folder):
    """The replay's times, each session's once the WebAssembly is compiled
    and again, beside the drawer's."""
    for vertices, pairs in ((60, 120), (300, 600)):
        rng = random.Random(vertices)
        lines = [str(vertices)] + [f"{rng.randrange(vertices)} {rng.randrange(vertices)}" for _ in range(pairs)]
        lines.append("-1 -1")
        transcript = subprocess.run([bipartite], input="".join(f"{line}\n" for line in lines).encode(),
                                    stdout=subprocess.PIPE).stdout
        path = os.path.join(folder, "session.txt")
        with open(path, "wb") as f:
            f.write(transcript)
        start = time.perf_counter()
        subprocess.run([drawer, "-T", "html", "-o", os.path.join(folder, "drawn.html"), path], check=True)
        drawn = time.perf_counter() - start
        times = []
        driver.get("about:blank")
        driver.get("file://" + os.path.join(folder, "try.html"))
        for _ in range(2):
            driver.execute_async_script(TYPE_ALL, lines)
            times.append(driver.execute_async_script(TIMED_REPLAY))
            driver.execute_script("document.getElementById('new-session').click()")
        print(f"replay of {vertices} vertices and {pairs} pairs: {times[0]:.0f} ms, the WebAssembly compiled "
              f"first; {times[1]:.0f} ms after New session (bipartite-draw -T html: {drawn * 1000:.0f} ms)")


def main():
    drawer, bipartite = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "try.html")
        start = time.perf_counter()
        made = subprocess.run([drawer, "-T", "html", "--live", "-o", path], stderr=subprocess.PIPE, text=True)
        written = time.perf_counter() - start
        if made.returncode != 0:
            print(f"no live page to measure: {made.stderr.strip()}")
            return
        print(f"page: {os.path.getsize(path):,} bytes, written in {written * 1000:.0f} ms")
        driver = browser(folder)
        try:
            start = time.perf_counter()
            driver.get("file://" + path)
            driver.execute_script("return document.body.hasAttribute('data-waiting')")
            print(f"loaded (to the first prompt) in {(time.perf_counter() - start) * 1000:.0f} ms")
            rng = random.Random(200)
            times = [driver.execute_async_script(TIMED_ENTER, "200")]
            for _ in range(400):
                times.append(driver.execute_async_script(
                    TIMED_ENTER, f"{rng.randrange(200)} {rng.randrange(200)}"))
            times.append(driver.execute_async_script(TIMED_ENTER, "-1 -1"))
            pairs = times[1:-1]
            print(f"200 vertices, 400 pairs typed: Enter to the console's new text, median "
                  f"{statistics.median(pairs):.1f} ms, slowest {max(pairs):.1f} ms (a 60 Hz frame: 16.7 ms); "
                  f"the count {times[0]:.1f} ms; the last Enter, the search and its verdict, {times[-1]:.1f} ms")
            replays(driver, drawer, bipartite, folder)
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
