#!/usr/bin/env python3
"""Measures bipartite-draw's step-by-step page (-T html) on a session of
2,000 vertices and 6,000 random pairs, beside the -T svg picture of the same
session: the bytes of each, the time to write each, the time Chromium takes
to load each, and, in the page, a step forward and back (script, style and
the next frame) and End from step 0 and Home from the last step; then a step
with the picture not shown, and with the picture and the lists (the arrays
and the trace) not shown, beside the least a step can cost in the same
browser.

Usage: bench/page.py BIPARTITE BIPARTITE_DRAW
"""

import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver

VERTICES, PAIRS, RUNS = 2000, 6000, 5

# Presses a key on the page: the milliseconds of its script, style and
# layout (forced at once), and the main thread's work on the next frame, from
# the frame's start to the task after it; the wait for the frame itself is
# the display's, not the page's, and is left out.
TIMED_KEY = """
const [key, done] = [arguments[0], arguments[arguments.length - 1]];
const start = performance.now();
document.body.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true}));
void document.body.offsetHeight;
const laidOut = performance.now() - start;
requestAnimationFrame(() => {
  const frame = performance.now();
  setTimeout(() => done([laidOut, laidOut + performance.now() - frame]));
});
"""

# The least any step can cost in this browser: a page that changes one
# number a key.
FLOOR_PAGE = """<!DOCTYPE html><html lang="en"><title>floor</title><p id="n">0</p>
<script>document.body.addEventListener('keydown', () => {
  const n = document.getElementById('n'); n.textContent = String(Number(n.textContent) + 1); });
</script></html>"""


def session(folder):
    rng = random.Random(5)
    pairs = "".join(f"{rng.randrange(VERTICES)} {rng.randrange(VERTICES)}\n" for _ in range(PAIRS))
    transcript = os.path.join(folder, "session.txt")
    with open(transcript, "wb") as out:
        subprocess.run([sys.argv[1]], input=f"{VERTICES}\n{pairs}-1 -1\n".encode(), stdout=out,
                       check=True)
    return transcript


def write_time(drawer, fmt, transcript, path):
    start = time.perf_counter()
    subprocess.run([drawer, "-T", fmt, "-o", path, transcript], check=True)
    return time.perf_counter() - start


def browser(folder):
    options = webdriver.ChromeOptions()
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1400,1000",
                 "--user-data-dir=" + os.path.join(folder, "profile")):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root without it
    return webdriver.Chrome(options=options)


def load_time(driver, url):
    """Milliseconds from the start of navigation to the end of the load event."""
    driver.get("about:blank")
    driver.get(url)
    return driver.execute_script(
        "const t = performance.getEntriesByType('navigation')[0]; return t.loadEventEnd;")


def main():
    drawer = sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        transcript = session(folder)
        svg, page = os.path.join(folder, "picture.svg"), os.path.join(folder, "page.html")
        writes = {"svg": [], "html": []}
        for _ in range(RUNS):
            writes["svg"].append(write_time(drawer, "svg", transcript, svg))
            writes["html"].append(write_time(drawer, "html", transcript, page))
        with open(page) as f:
            steps = int(f.read().split('data-steps="', 1)[1].split('"', 1)[0])
        svg_bytes, page_bytes = os.path.getsize(svg), os.path.getsize(page)
        allowed = svg_bytes + 32 * 1024 + 16 * steps

        driver = browser(folder)
        try:
            loads = {"svg": [], "html": []}
            for _ in range(RUNS):
                loads["svg"].append(load_time(driver, "file://" + svg))
                loads["html"].append(load_time(driver, "file://" + page))
            key = lambda name: driver.execute_async_script(TIMED_KEY, name)  # noqa: E731
            forward = [key("ArrowRight") for _ in range(200)]
            back = [key("ArrowLeft") for _ in range(200)]
            ends, homes = [], []
            for _ in range(RUNS):
                ends.append(key("End"))
                homes.append(key("Home"))
            # The same steps with parts of the page not shown, which the
            # browser then neither styles, lays out nor paints.
            hidden = {}
            for name, parts in (("picture", ["drawing"]),
                                ("picture and lists", ["drawing", "visited", "colours", "trace"])):
                driver.get("file://" + page)
                driver.execute_script(
                    "for (const id of arguments[0]) document.getElementById(id).style.display = 'none';",
                    parts)
                hidden[name] = [key("ArrowRight") for _ in range(200)]
            floor_page = os.path.join(folder, "floor.html")
            with open(floor_page, "w") as out:
                out.write(FLOOR_PAGE)
            driver.get("file://" + floor_page)
            floor = [key("ArrowRight") for _ in range(200)]
        finally:
            driver.quit()

    write_svg, write_html = statistics.median(writes["svg"]), statistics.median(writes["html"])
    load_svg, load_html = statistics.median(loads["svg"]), statistics.median(loads["html"])
    print(f"{VERTICES} vertices, {PAIRS} pairs: {steps:,} steps\n")
    print("| measure | page (-T html) | picture (-T svg) | ratio or bound |")
    print("|---|---|---|---|")
    print(f"| bytes | {page_bytes:,} | {svg_bytes:,} | {page_bytes - svg_bytes:,} more, "
          f"{(page_bytes - svg_bytes) / steps:.1f} a step; bound {allowed:,} |")
    print(f"| writing it (s) | {write_html:.3f} | {write_svg:.3f} | {write_html / write_svg:.3f} |")
    print(f"| loading it in Chromium (ms) | {load_html:.0f} | {load_svg:.0f} | "
          f"{load_html / load_svg:.3f} |")
    print("\n| in the page (ms) | script, style and layout: median | slowest | "
          "with the next frame: median |")
    print("|---|---|---|---|")
    for name, times in (("a step forward (200 steps)", forward), ("a step back (200 steps)", back),
                        ("End from step 0", ends), ("Home from the last step", homes),
                        ("a step forward, the picture not shown", hidden["picture"]),
                        ("a step forward, the picture and the lists not shown",
                         hidden["picture and lists"]),
                        ("the floor: a page that changes one number", floor)):
        laid_out = [t[0] for t in times]
        print(f"| {name} | {statistics.median(laid_out):.2f} | {max(laid_out):.2f} | "
              f"{statistics.median(t[1] for t in times):.2f} |")


if __name__ == "__main__":
    main()
