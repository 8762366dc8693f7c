#!/usr/bin/env python3
"""Measures bipartite-draw's step-by-step page (-T html) on sessions of
2,000 vertices and 6,000 random pairs and of 200 and 600, beside the -T svg
picture of the same session: the bytes of each, the time to write each, the
time Chromium takes to load each, and, in the page, a pair of entry forward,
a step forward and back (script, style and the next frame), End from the
first position (pair 0) and Home from the last step; on the larger, a step with the picture not shown, and with the
picture and the lists (the arrays and the trace) not shown; and the least a
step can cost in the same browser. Given an earlier drawer, it measures
that one's page too, in the same run, beside this one's.

Usage: bench/page.py BIPARTITE BIPARTITE_DRAW [EARLIER_BIPARTITE_DRAW]
"""

import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver

# The largest session a page draws well, and the largest a classroom uses.
SIZES, RUNS = ((2000, 6000), (200, 600)), 5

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


def session(folder, vertices, pairs):
    rng = random.Random(5)
    lines = "".join(f"{rng.randrange(vertices)} {rng.randrange(vertices)}\n" for _ in range(pairs))
    transcript = os.path.join(folder, f"session-{vertices}.txt")
    with open(transcript, "wb") as out:
        subprocess.run([sys.argv[1]], input=f"{vertices}\n{lines}-1 -1\n".encode(), stdout=out,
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


def measure(driver, drawer, transcript, folder, hidden_parts):
    """The page's and the picture's figures for one drawer: medians of its
    bytes, writing, loading, steps, End and Home, and, with hidden_parts,
    a step with parts of the page not shown."""
    svg, page = os.path.join(folder, "picture.svg"), os.path.join(folder, "page.html")
    writes = {"svg": [], "html": []}
    for _ in range(RUNS):
        writes["svg"].append(write_time(drawer, "svg", transcript, svg))
        writes["html"].append(write_time(drawer, "html", transcript, page))
    with open(page) as f:
        steps = int(f.read().split('data-steps="', 1)[1].split('"', 1)[0])
    loads = {"svg": [], "html": []}
    for _ in range(RUNS):
        loads["svg"].append(load_time(driver, "file://" + svg))
        loads["html"].append(load_time(driver, "file://" + page))
    key = lambda name: driver.execute_async_script(TIMED_KEY, name)  # noqa: E731
    # Opened at no position, the page shows the first: pair 0.
    timed = {"a pair forward (200 pairs)": [key("ArrowRight") for _ in range(200)]}
    driver.get("file://" + page + "#step=0")
    timed |= {"a step forward (200 steps)": [key("ArrowRight") for _ in range(200)],
              "a step back (200 steps)": [key("ArrowLeft") for _ in range(200)],
              "End from the first position": [], "Home from the last step": []}
    for _ in range(RUNS):
        timed["Home from the last step"].append(key("Home"))
        timed["End from the first position"].append(key("End"))
    # The same steps with the picture zoomed in three times, as a large
    # graph is read.
    driver.get("file://" + page + "#step=0")
    for _ in range(3):
        key("+")
    timed["a step forward, zoomed in"] = [key("ArrowRight") for _ in range(200)]
    key("Home")
    timed["End from the first position, zoomed in"] = [key("End")]
    # The same steps with parts of the page not shown, which the browser
    # then neither styles, lays out nor paints.
    for name, parts in hidden_parts:
        driver.get("file://" + page + "#step=0")
        driver.execute_script(
            "for (const id of arguments[0]) document.getElementById(id).style.display = 'none';",
            parts)
        timed[f"a step forward, {name} not shown"] = [key("ArrowRight") for _ in range(200)]
    return {
        "steps": steps, "bytes": (os.path.getsize(page), os.path.getsize(svg)),
        "writing": (statistics.median(writes["html"]), statistics.median(writes["svg"])),
        "loading": (statistics.median(loads["html"]), statistics.median(loads["svg"])),
        "timed": {name: (statistics.median(t[0] for t in times), max(t[0] for t in times),
                         statistics.median(t[1] for t in times)) for name, times in timed.items()},
    }


def main():
    drawers = [("now", sys.argv[2])] + ([("before", sys.argv[3])] if len(sys.argv) > 3 else [])
    hidden_parts = (("the picture", ["drawing"]),
                    ("the picture and the lists", ["drawing", "visited", "colours", "trace"]))
    with tempfile.TemporaryDirectory() as folder:
        driver = browser(folder)
        try:
            figures = {}
            for vertices, pairs in SIZES:
                transcript = session(folder, vertices, pairs)
                for label, drawer in drawers:
                    figures[vertices, label] = measure(
                        driver, drawer, transcript, folder,
                        hidden_parts if vertices == SIZES[0][0] else ())
            floor_page = os.path.join(folder, "floor.html")
            with open(floor_page, "w") as out:
                out.write(FLOOR_PAGE)
            driver.get("file://" + floor_page)
            key = lambda name: driver.execute_async_script(TIMED_KEY, name)  # noqa: E731
            floor = [key("ArrowRight") for _ in range(200)]
        finally:
            driver.quit()

    for vertices, pairs in SIZES:
        print(f"\n{vertices:,} vertices, {pairs:,} pairs: "
              + ", ".join(f"{figures[vertices, label]['steps']:,} steps ({label})" for label, _ in drawers))
        print("\n| measure | " + " | ".join(f"page, {label}" for label, _ in drawers)
              + " | picture (-T svg) | page now to picture |")
        print("|---|" + "---|" * (len(drawers) + 2))
        now = figures[vertices, "now"]
        for measure_name, unit, form in (("bytes", "", "{:,}"), ("writing", " (s)", "{:.3f}"),
                                         ("loading", " in Chromium (ms)", "{:.0f}")):
            pages = [form.format(figures[vertices, label][measure_name][0]) for label, _ in drawers]
            page_now, picture = now[measure_name]
            print(f"| {measure_name}{unit} | " + " | ".join(pages)
                  + f" | {form.format(picture)} | {page_now / picture:.3f} |")
        print("\n| in the page (ms): script, style and layout, median / slowest / with the next "
              "frame, median | " + " | ".join(label for label, _ in drawers) + " |")
        print("|---|" + "---|" * len(drawers))
        for name in now["timed"]:
            cells = [" / ".join(f"{x:.2f}" for x in figures[vertices, label]["timed"][name])
                     for label, _ in drawers]
            print(f"| {name} | " + " | ".join(cells) + " |")
    print("\n| the floor: a page that changes one number | "
          + " / ".join(f"{x:.2f}" for x in (statistics.median(t[0] for t in floor),
                                           max(t[0] for t in floor),
                                           statistics.median(t[1] for t in floor))) + " |")


if __name__ == "__main__":
    main()
