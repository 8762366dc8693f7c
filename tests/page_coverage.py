#!/usr/bin/env python3
"""Prints the coverage of the page's script by the page's test, from the
ranges Chromium's precise coverage counted (page_harness.py keeps them when
BIPARTITE_PAGE_COVERAGE names a file, take by take): each module's
functions and lines reached, and the functions and lines never run, each by
its module and line.

Usage: page_coverage.py COVERAGE_JSON... SOURCE_DIR
"""

import json
import os
import re
import sys


def modules(source):
    """The script's modules in the order the build joins them, after the one
    line it starts the script with."""
    with open(os.path.join(source, "src", "page", "CMakeLists.txt")) as f:
        names = re.search(r"set\(page_scripts ([^)]*)\)", f.read()).group(1).split()
    folder = os.path.join(source, "src", "page", "assets", "script")
    texts = []
    for name in names:
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            texts.append((name, f.read()))
    return texts


def main():
    takes = []
    for name in sys.argv[1:-1]:
        with open(name) as f:
            takes += json.load(f)
    parts = modules(sys.argv[-1])
    script = '"use strict";\n' + "".join(text for _, text in parts)
    # Whether each character ran in some take: in a take, the innermost
    # range that holds it decides.
    counts = [0] * len(script)
    functions = {}
    for ranges in takes:
        ran = [0] * len(script)
        for _, start, end, _, count in sorted(ranges, key=lambda r: r[1] - r[2]):
            ran[start:end] = [count] * (end - start)
        counts = [a + b for a, b in zip(counts, ran)]
        for name, start, end, whole, count in ranges:
            if whole and start > 0:
                functions[start] = (name, functions.get(start, (name, 0))[1] + count)
    print("| module | functions | reached | lines | reached |\n|---|---|---|---|---|")
    offset = len('"use strict";\n')
    unreached = []
    unreached_lines = []
    totals = [0, 0, 0, 0]
    for name, text in parts:
        line_start = offset
        lines = reached_lines = 0
        for number, line in enumerate(text.split("\n"), 1):
            code = line.strip()
            if code and not code.startswith(("//", "/*", "*", "}")):
                first = line_start + len(line) - len(line.lstrip())
                lines += 1
                reached_lines += counts[first] > 0
                if counts[first] == 0:
                    unreached_lines.append(f"{name}:{number} {code[:70]}")
            line_start += len(line) + 1
        inside = [(start, fn) for start, fn in functions.items() if offset <= start < offset + len(text)]
        reached = sum(1 for _, (_, count) in inside if count > 0)
        for start, (fn, count) in sorted(inside):
            if count == 0:
                line = script.count("\n", offset, start) + 1
                unreached.append(f"{name}:{line} {fn or '(anonymous)'}")
        print(f"| {name} | {len(inside)} | {reached} | {lines} | {reached_lines} |")
        totals = [a + b for a, b in zip(totals, [len(inside), reached, lines, reached_lines])]
        offset += len(text)
    print(f"| all | {totals[0]} | {totals[1]} ({100 * totals[1] / max(1, totals[0]):.1f}%) | "
          f"{totals[2]} | {totals[3]} ({100 * totals[3] / max(1, totals[2]):.1f}%) |")
    print("\nFunctions never run:" if unreached else "\nEvery function ran.")
    for where in unreached:
        print("  " + where)
    print("\nLines never run:" if unreached_lines else "\nEvery line ran.")
    for where in unreached_lines:
        print("  " + where)


if __name__ == "__main__":
    main()
