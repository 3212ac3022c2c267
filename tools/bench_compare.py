#!/usr/bin/env python3
"""Compares two builds' render benchmarks on a noisy machine.

The two benchmark programs run one after the other, alternately, several
times; each benchmark's "x_realtime" (or its real time when it has no such
counter) is reduced to the median of its runs, and the ratio new / old is
printed. Alternating spreads the machine's load changes over both sides, so
the ratio is steadier than either figure.

  tools/bench_compare.py --old-rev HEAD~1
      builds the engine benchmark of that revision (in build/bench-prev/,
      reused on later calls) and compares it with build/tests/cindravel_bench
  tools/bench_compare.py --old OLD_BENCH --new NEW_BENCH
  tools/bench_compare.py --old-cmd "OLD_HOST --format=VST3 --plugin=... --benchmark --block-size=256" \\
                         --new-cmd "NEW_HOST ... --benchmark --block-size=256"

Options: --runs N (default 7), --min-time S (per benchmark and run, default
0.2), --filter REGEX (Google Benchmark's filter), --cpu N (pin both to one
core with taskset).
"""

import argparse
import json
import os
import shlex
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build_old_bench(rev):
    """The engine benchmark of a revision, built once in a worktree of its own."""
    sha = subprocess.run(["git", "-C", ROOT, "rev-parse", "--verify", rev + "^{commit}"],
                         check=True, capture_output=True, text=True).stdout.strip()
    base = os.path.join(ROOT, "build", "bench-prev", sha[:12])
    src = os.path.join(base, "src")
    bld = os.path.join(base, "build")
    if not os.path.isdir(src):
        os.makedirs(base, exist_ok=True)
        subprocess.run(["git", "-C", ROOT, "worktree", "add", "--detach", src, sha], check=True)
    subprocess.run(["cmake", "-S", src, "-B", bld, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DCINDRAVEL_BUILD_PLUGIN=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", bld, "-j4", "--target", "cindravel_bench"], check=True)
    return os.path.join(bld, "tests", "cindravel_bench")


def run_once(cmd, args):
    full = list(cmd) + ["--benchmark_format=json", "--benchmark_min_time=%g" % args.min_time]
    if args.filter:
        full.append("--benchmark_filter=" + args.filter)
    if args.cpu is not None:
        full = ["taskset", "-c", str(args.cpu)] + full
    out = subprocess.run(full, check=True, capture_output=True, text=True).stdout
    # The test host may print lines of its own before the JSON document.
    doc = json.loads(out[out.index("{"):])
    result = {}
    for bench in doc["benchmarks"]:
        if bench.get("run_type", "iteration") != "iteration":
            continue
        if "x_realtime" in bench:
            result[bench["name"]] = float(bench["x_realtime"])
        else:
            result[bench["name"]] = 1.0 / float(bench["real_time"])
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--old", help="old benchmark program")
    parser.add_argument("--new", help="new benchmark program",
                        default=os.path.join(ROOT, "build", "tests", "cindravel_bench"))
    parser.add_argument("--old-rev", help="build the old engine benchmark from this revision")
    parser.add_argument("--old-cmd", help="old command line (program and options)")
    parser.add_argument("--new-cmd", help="new command line (program and options)")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--min-time", type=float, default=0.2)
    parser.add_argument("--filter", default="")
    parser.add_argument("--cpu", type=int)
    args = parser.parse_args()

    if args.old_cmd:
        old_cmd = shlex.split(args.old_cmd)
    elif args.old_rev:
        old_cmd = [build_old_bench(args.old_rev)]
    elif args.old:
        old_cmd = [args.old]
    else:
        parser.error("give --old, --old-rev or --old-cmd")
    new_cmd = shlex.split(args.new_cmd) if args.new_cmd else [args.new]

    old_runs = {}
    new_runs = {}
    for run in range(args.runs):
        # Alternate which side goes first, so neither always meets a warmer
        # or a busier machine.
        pair = [(old_cmd, old_runs), (new_cmd, new_runs)]
        if run % 2 == 1:
            pair.reverse()
        for cmd, store in pair:
            for name, val in run_once(cmd, args).items():
                store.setdefault(name, []).append(val)
        print("run %d of %d done" % (run + 1, args.runs), file=sys.stderr)

    width = max([len(n) for n in new_runs] + [9])
    print("%-*s %12s %12s %8s" % (width, "benchmark", "old x_rt", "new x_rt", "new/old"))
    for name in new_runs:
        new_med = statistics.median(new_runs[name])
        if name in old_runs:
            old_med = statistics.median(old_runs[name])
            print("%-*s %12.1f %12.1f %8.3f" % (width, name, old_med, new_med, new_med / old_med))
        else:
            print("%-*s %12s %12.1f %8s" % (width, name, "-", new_med, "-"))


if __name__ == "__main__":
    main()
