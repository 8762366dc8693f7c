#!/usr/bin/env python3
"""Measures bipartite against the write floor.

Every line the program writes ends with a flush, as its output rules ask, so
a program that only writes its own expected output one line per call is the
least any faithful program can cost (the program itself writes a line longer
than 64 KiB in several pieces, which only adds to its side). For each
generated input this runs the program and that floor alternately, and
reports the median wall times, the median of the per-pair ratios, the
user-space instructions per line written of each (callgrind, which counts
the same for the same binary and input however busy the machine is), and
the program's peak memory over its baseline, resident (GNU time) and heap
(massif), next to what it needs: the graph's head table, list entries and
list texts and the analysis's two flags per vertex. Lines are formed in a
fixed 64 KiB buffer, so no line adds to the need. For the million-vertex
inputs it also compares the program's peak with that of the plain reading
(bench/plain.cpp).

It then measures bipartite-draw reading such transcripts back (-T text)
against the time bipartite took to write them, and its peak memory on two
sessions of one graph size, one ten times as long as the other; and its
pictures against Graphviz's own command with the same engine on the same
graph description.

Usage: bench/run.py PROGRAM FLOOR PLAIN DRAWER [--runs N] [--bipartite-only]
"""

import argparse
import concurrent.futures
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

NODE_BYTES = 16  # one list entry: an int id and a pointer
HEAD_BYTES = 8  # one list head per vertex
TEXT_BYTES = 40  # beside a list's first entry, its text's pointer, length, room and 16 in place
IN_PLACE = 16  # the text a list holds beside its first entry
ANALYSIS_BYTES = 2  # a visited and a colour flag per vertex


def random_graph(n, pairs, seed=1):
    """n vertices and `pairs` pairs, about 5% out of range and some repeated."""
    rng = random.Random(seed)
    lines = [str(n)]
    seen = []
    for _ in range(pairs):
        roll = rng.random()
        if roll < 0.05:
            a, b = rng.randrange(n), n + rng.randrange(100)
        elif roll < 0.10 and seen:
            b, a = rng.choice(seen)
        else:
            a, b = rng.randrange(n), rng.randrange(n)
            seen.append((a, b))
        lines.append(f"{a} {b}")
    lines.append("-1 -1")
    return "\n".join(lines) + "\n"


def random_bipartite(n, edges, seed=2):
    """n vertices and that many distinct edges, each between an even and an odd id."""
    rng = random.Random(seed)
    pairs = set()
    while len(pairs) < edges:
        pairs.add((rng.randrange(0, n, 2), rng.randrange(1, n, 2)))
    return f"{n}\n" + "".join(f"{a} {b}\n" for a, b in sorted(pairs, key=lambda _: rng.random())) \
        + "-1 -1\n"


def random_general(n, edges, seed=3):
    """n vertices and that many distinct edges between any two, odd cycles among them."""
    rng = random.Random(seed)
    pairs = set()
    while len(pairs) < edges:
        a, b = rng.randrange(n), rng.randrange(n)
        if a != b and (b, a) not in pairs:
            pairs.add((a, b))
    return f"{n}\n" + "".join(f"{a} {b}\n" for a, b in sorted(pairs, key=lambda _: rng.random())) \
        + "-1 -1\n"


def star(n):
    return "\n".join([str(n)] + [f"0 {v}" for v in range(1, n)] + ["-1 -1"]) + "\n"


def chain(n):
    return "\n".join([str(n)] + [f"{v} {v + 1}" for v in range(n - 1)] + ["-1 -1"]) + "\n"


def table_bytes(text):
    """What the graph's and the analysis's own tables need for this input,
    each list's text (every id and ", ") among them."""
    words = text.split()
    n = int(words[0])
    lists = [set() for _ in range(n)]
    for a, b in zip(words[1::2], words[2::2]):
        a, b = int(a), int(b)
        if a < 0 or b < 0:
            break
        if a < n and b < n and a != b:
            lists[a].add(b)
            lists[b].add(a)
    entries = sum(len(s) for s in lists)
    texts = [sum(len(str(b)) + 2 for b in s) for s in lists if s]
    return (n * (HEAD_BYTES + ANALYSIS_BYTES) + entries * NODE_BYTES + len(texts) * TEXT_BYTES
            + sum(t for t in texts if t > IN_PLACE))


def run(command, stdin_path, stdout_path=os.devnull):
    """Wall seconds of one run, its output discarded (or kept at stdout_path)."""
    with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=stdout, check=True)
        return time.perf_counter() - start


def peak_kb(command, stdin_path):
    """Peak resident kilobytes of one run, read by GNU time: a child forked
    from this interpreter would count the interpreter's pages too. Address
    randomisation is off for it, so that every run maps its libraries, heap
    and stack alike and touches the same pages: with it on, one run's size
    differs from the next by up to 200 KiB."""
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as devnull:
        done = subprocess.run(["setarch", "-R", "/usr/bin/time", "-f", "%M"] + command,
                              stdin=stdin, stdout=devnull, stderr=subprocess.PIPE, check=True,
                              text=True)
    return int(done.stderr.strip().splitlines()[-1])


def instructions(command, stdin_path):
    """User-space instructions of one run, as callgrind counts them."""
    with open(stdin_path, "rb") as stdin:
        done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                              + command, stdin=stdin, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, check=True, text=True)
    return int(re.search(r"Collected : (\d+)", done.stderr).group(1))


def heap_peak(command, stdin_path, out_path):
    """Peak heap bytes of one run, its blocks and their bookkeeping, as
    valgrind's massif records them: exact, where a resident size moves in
    steps of 64 KiB and more."""
    with open(stdin_path, "rb") as stdin:
        subprocess.run(["valgrind", "--tool=massif", "--massif-out-file=" + out_path] + command,
                       stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
    with open(out_path) as f:
        record = f.read()
    heap = map(int, re.findall(r"mem_heap_B=(\d+)", record))
    extra = map(int, re.findall(r"mem_heap_extra_B=(\d+)", record))
    return max(h + e for h, e in zip(heap, extra))


def session(name, text, program, workdir):
    """Saves the input text and the transcript program writes for it; returns
    both paths."""
    input_path = os.path.join(workdir, name + ".in")
    transcript_path = os.path.join(workdir, name + ".txt")
    with open(input_path, "w") as f:
        f.write(text)
    with open(input_path, "rb") as stdin, open(transcript_path, "wb") as out:
        subprocess.run([program], stdin=stdin, stdout=out, check=True)
    return input_path, transcript_path


def measure(input_path, expected_path, program, floor, runs):
    """Wall times of the program and the floor, alternately, and the
    program's peak resident size."""
    program_times, floor_times, ratios = [], [], []
    for _ in range(runs):
        p = run([program], input_path)
        f = run([floor, expected_path], input_path)
        program_times.append(p)
        floor_times.append(f)
        ratios.append(p / f)
    return {
        "program": statistics.median(program_times),
        "floor": statistics.median(floor_times),
        "ratio": statistics.median(ratios),
        "peak_kb": statistics.median(peak_kb([program], input_path) for _ in range(5)),
    }


def counts(input_path, expected_path, program, floor):
    """The lines a session writes, the instructions per line of the program
    and of the floor writing them, and the program's peak heap. Run before
    any timing, all at once, since counting takes a while but does not
    depend on the load."""
    with open(expected_path, "rb") as f:
        lines = f.read().count(b"\n")
    return {"lines": lines, "program": instructions([program], input_path) / lines,
            "floor": instructions([floor, expected_path], input_path) / lines,
            "heap": heap_peak([program], input_path, expected_path + ".massif")}


def plain_peak(input_path, expected_path, plain):
    """The plain reading's peak resident size, once it is shown to write the
    program's bytes."""
    with open(input_path, "rb") as stdin:
        written = subprocess.run([plain], stdin=stdin, stdout=subprocess.PIPE, check=True).stdout
    with open(expected_path, "rb") as f:
        if written != f.read():
            sys.exit(f"bench: the plain reading does not write the program's bytes "
                     f"for {input_path}")
    return statistics.median(peak_kb([plain], input_path) for _ in range(5))


def measure_reader(name, text, program, drawer, runs, workdir):
    """bipartite writing a session's transcript to a file, as a saved session
    is written, against bipartite-draw reading that file back."""
    input_path, transcript_path = session(name, text, program, workdir)
    reader = [drawer, "-T", "text", transcript_path]
    writes, nulls, reads, ratios, null_ratios = [], [], [], [], []
    for _ in range(runs):
        w = run([program], input_path, transcript_path)
        n = run([program], input_path)
        r = run(reader, os.devnull)
        writes.append(w)
        nulls.append(n)
        reads.append(r)
        ratios.append(r / w)
        null_ratios.append(r / n)
    with open(transcript_path, "rb") as f:
        lines = f.read().count(b"\n")
    return {
        "instructions": instructions(reader, os.devnull) / lines,
        "write": statistics.median(writes),
        "null": statistics.median(nulls),
        "null_ratio": statistics.median(null_ratios),
        "read": statistics.median(reads),
        "ratio": statistics.median(ratios),
        "peak_kb": statistics.median(peak_kb(reader, os.devnull) for _ in range(5)),
    }


def measure_picture(name, text, program, drawer, runs, workdir):
    """bipartite-draw drawing a session as an SVG, against Graphviz's own
    command laying out and rendering the drawer's -T dot description of it
    with the same engine: the drawer's work beyond the layout."""
    _, transcript_path = session(name, text, program, workdir)
    dot_path = os.path.join(workdir, name + ".dot")
    with open(dot_path, "wb") as out:
        subprocess.run([drawer, "-T", "dot", transcript_path], stdout=out, check=True)
    with open(dot_path) as f:
        engine = re.search(r"layout=(\w+)", f.read()).group(1)
    draws, graphviz, ratios = [], [], []
    for _ in range(runs):
        d = run([drawer, "-T", "svg", transcript_path], os.devnull)
        g = run(["dot", "-K" + engine, "-Tsvg", dot_path], os.devnull)
        draws.append(d)
        graphviz.append(g)
        ratios.append(d / g)
    return {"engine": engine, "draw": statistics.median(draws),
            "graphviz": statistics.median(graphviz), "ratio": statistics.median(ratios)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("floor")
    parser.add_argument("plain")
    parser.add_argument("drawer")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--bipartite-only", action="store_true",
                        help="measure bipartite alone, not the drawer")
    args = parser.parse_args()

    inputs = [
        ("random 100 v, 3000 pairs", random_graph(100, 3000)),
        ("random 1000 v, 3000 pairs", random_graph(1000, 3000)),
        ("1,000,000 v, no edges", "1000000\n-1 -1\n"),
        ("1,000,000 v, one edge", "1000000\n0 1\n-1 -1\n"),
        ("star 2000 v", star(2000)),
        ("chain 2000 v", chain(2000)),
    ]
    # How the cost grows: with vertices at a fixed number of pairs, then with
    # pairs at a fixed number of vertices. Each pair dumps every vertex.
    growth = [(f"random {n} v, 3000 pairs", random_graph(n, 3000)) for n in (250, 500, 2000)]
    growth += [(f"random 1000 v, {p} pairs", random_graph(1000, p)) for p in (750, 1500, 6000)]

    with tempfile.TemporaryDirectory() as workdir:
        baseline_path = os.path.join(workdir, "baseline.in")
        with open(baseline_path, "w") as f:
            f.write("0\n-1 -1\n")
        baseline_kb = statistics.median(peak_kb([args.program], baseline_path) for _ in range(5))
        baseline_heap = heap_peak([args.program], baseline_path,
                                  os.path.join(workdir, "baseline.massif"))

        rows = inputs + growth
        paths = [session(f"input-{number}", text, args.program, workdir)
                 for number, (_, text) in enumerate(rows)]
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
            counted = list(pool.map(lambda p: counts(*p, args.program, args.floor), paths))

        print(f"baseline: {baseline_kb} KiB resident, {baseline_heap / 1024:,.0f} KiB of heap; "
              f"{args.runs} alternating runs per input\n")
        print("| input | lines | program (s) | floor (s) | ratio | instructions per line: "
              "program | floor | peak resident over baseline (KiB) | peak heap over baseline "
              "(KiB) | need: tables (KiB) | heap / need |")
        print("|" + "---|" * 11)
        peaks = []
        for (name, text), p, c in zip(rows, paths, counted):
            r = measure(*p, args.program, args.floor, args.runs)
            peaks.append(r["peak_kb"])
            heap_kb = (c["heap"] - baseline_heap) / 1024
            tables_kb = table_bytes(text) / 1024
            print(f"| {name} | {c['lines']:,} | {r['program']:.3f} | {r['floor']:.3f} | "
                  f"{r['ratio']:.3f} | {c['program']:.0f} | {c['floor']:.0f} | "
                  f"{r['peak_kb'] - baseline_kb:,} | {heap_kb:,.0f} | {tables_kb:,.0f} | "
                  f"{heap_kb / tables_kb:.2f} |", flush=True)

        print("\n| input | bipartite's peak (KiB) | plain reading's peak (KiB) | ratio |")
        print("|" + "---|" * 4)
        for (name, _), p, program_kb in zip(rows, paths, peaks):
            if name.startswith("1,000,000"):
                plain_kb = plain_peak(*p, args.plain)
                print(f"| {name} | {program_kb:,} | {plain_kb:,} | {program_kb / plain_kb:.3f} |",
                      flush=True)
        if args.bipartite_only:
            return

        print("\n| transcript read back | bipartite writes it to a file (s) | "
              "bipartite-draw reads it (s) | ratio | bipartite to /dev/null (s) | ratio | "
              "reader's instructions per line | reader's peak (KiB) |")
        print("|" + "---|" * 8)
        for name, text in [("random 2000 v, 3000 pairs", random_graph(2000, 3000)),
                           ("random 2000 v, 300 pairs", random_graph(2000, 300)),
                           ("1,000,000 v, no edges", "1000000\n-1 -1\n")]:
            r = measure_reader("reader-" + name.replace(" ", "-"), text, args.program,
                               args.drawer, args.runs, workdir)
            print(f"| {name} | {r['write']:.3f} | {r['read']:.3f} | {r['ratio']:.3f} | "
                  f"{r['null']:.3f} | {r['null_ratio']:.3f} | {r['instructions']:.0f} | "
                  f"{r['peak_kb']:,} |", flush=True)

        print("\n| picture (-T svg) | engine | bipartite-draw (s) | Graphviz's dot -K (s) | ratio |")
        print("|" + "---|" * 5)
        for n in (100, 500, 2000):
            for kind, make in (("bipartite", random_bipartite), ("not bipartite", random_general)):
                name = f"{n} v, {3 * n} edges, {kind}"
                r = measure_picture("picture-" + name.replace(" ", "-").replace(",", ""),
                                    make(n, 3 * n), args.program, args.drawer,
                                    3 if n == 2000 else 5, workdir)
                print(f"| {name} | {r['engine']} | {r['draw']:.3f} | {r['graphviz']:.3f} | "
                      f"{r['ratio']:.3f} |", flush=True)


if __name__ == "__main__":
    main()
