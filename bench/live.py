#!/usr/bin/env python3
"""Measures the page a session is typed into (-T html --live) in Chromium:
its bytes, the time to write it and to load it, and, on a session of 200
vertices typed a pair at a time, the time from each Enter to the console's
new text (the program's work on the pair, its adjacency dump written out
and laid out, and the next frame's work), the median and the slowest of
the session's pairs, beside a 60 Hz frame's 16.7 ms.

Usage: bench/live.py BIPARTITE_DRAW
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


def main():
    drawer = sys.argv[1]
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
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
