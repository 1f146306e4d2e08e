#!/usr/bin/env python3
"""Prints one table from Google Benchmark JSON files.

A benchmark labelled "<comparison>/engine" or "<comparison>/peer" is half of a comparison; the
halves pair up by comparison and by the benchmark's arguments (its name after the first '/').
Every other benchmark is listed alone. Times are real (wall) times per iteration; of repeated
runs the median is taken, which a drifting machine moves least.
"""
import json
import statistics
import sys

SCALE = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def pretty(ns):
    if ns is None:
        return "-"
    for unit, factor in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= factor:
            return f"{ns / factor:.3g} {unit}"
    return f"{ns:.3g} ns"


def main(paths):
    runs = {}  # (program, name) -> [label, [times]]
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as error:
            print(f"skipping {path}: {error}", file=sys.stderr)
            continue
        program = path.rsplit("/", 1)[-1].removesuffix(".json")
        for bench in data.get("benchmarks", []):
            if bench.get("run_type", "iteration") != "iteration" or bench.get("error_occurred"):
                continue
            name = bench.get("run_name", bench["name"])
            ns = bench["real_time"] * SCALE.get(bench.get("time_unit", "ns"), 1.0)
            entry = runs.setdefault((program, name), [bench.get("label", ""), []])
            entry[1].append(ns)

    pairs = {}  # (comparison, args) -> {"engine": ns, "peer": ns}
    alone = []
    for (program, name), (label, times) in sorted(runs.items()):
        ns = statistics.median(times)
        comparison, _, side = label.rpartition("/")
        if comparison and side in ("engine", "peer"):
            args = name.split("/", 1)[1] if "/" in name else ""
            pairs.setdefault((comparison, args), {})[side] = ns
        else:
            alone.append((f"{program} {name}", label, ns))

    rows = [("comparison", "engine", "peer", "engine/peer")]
    for (comparison, args), sides in sorted(pairs.items()):
        engine, peer = sides.get("engine"), sides.get("peer")
        ratio = f"{engine / peer:.2f}" if engine is not None and peer else "-"
        title = f"{comparison} {args}".strip()
        rows.append((title, pretty(engine), pretty(peer), ratio))
    widths = [max(len(r[i]) for r in rows) for i in range(4)]
    for row in rows:
        print("  ".join(cell.ljust(widths[i]) if i == 0 else cell.rjust(widths[i])
                        for i, cell in enumerate(row)))
    if alone:
        print()
        width = max(len(a[0]) for a in alone)
        print("alone".ljust(width) + "  time")
        for title, label, ns in alone:
            extra = f"  ({label})" if label else ""
            print(f"{title.ljust(width)}  {pretty(ns)}{extra}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
