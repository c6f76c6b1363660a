#!/usr/bin/env python3
"""The autopilot's results per environment: every level of a range in the campaign (mode 0)
and the melee levels (mode 2), each on several seeds, from a fresh save that has every level
unlocked; one line of `--autoplay` output per run (docs/console.md). Prints a Markdown table
per environment and mode (win rate, median level time, median kills, the slowest level's
median) and, with --per-level, one row per level. docs/levels.md shows the table.

    tools/environment-results.py                      # Env_1..Env_4, levels 1-10, seeds 1-8
    tools/environment-results.py --envs 2 --levels 1-20 --per-level

Build the game first: cmake --build --preset release --target outpost-strike
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
UNLOCK = "".join(f"set pref Env_{k} int 100\n" for k in (1, 2, 3, 4, 21, 22, 23, 24))


def span(text):
    lo, _, hi = text.partition("-")
    return list(range(int(lo), int(hi or lo) + 1))


def run(binary, content, env, mode, level, seed, max_seconds):
    """One level from a fresh, unlocked save: its JSON line, or a line that says why not."""
    data = tempfile.mkdtemp(prefix="outpost-results-")
    where = ["--content", content] if content else []
    try:
        subprocess.run([binary, "--headless", "--data", data, *where, "--script", "-"], input=UNLOCK, text=True,
                       capture_output=True, check=True)
        out = subprocess.run([binary, "--headless", "--autoplay", "--mode", str(mode), "--env", str(env), "--level",
                              str(level), "--seed", str(seed), "--max-seconds", str(max_seconds), "--data", data,
                              *where], text=True, capture_output=True)
        lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
        if not lines:
            return {"env": env, "mode": mode, "level": level, "seed": seed, "result": "no result",
                    "why": (out.stderr.strip().splitlines() or ["exit " + str(out.returncode)])[-1]}
        line = json.loads(lines[-1])
        line["seed"] = seed
        return line
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--envs", default="1-4")
    ap.add_argument("--modes", default="0,2")
    ap.add_argument("--levels", default="1-10")
    ap.add_argument("--seeds", default="1-8")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--max-seconds", type=int, default=600)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "app", "outpost-strike"))
    ap.add_argument("--content", help="the scene data folder to play (default: the game's own)")
    ap.add_argument("--per-level", action="store_true")
    ap.add_argument("--json", help="also write every run's line to this file")
    a = ap.parse_args()
    if not os.access(a.binary, os.X_OK):
        print(f"{a.binary}: not built (cmake --build --preset release --target outpost-strike)", file=sys.stderr)
        return 2
    envs, levels, seeds = span(a.envs), span(a.levels), span(a.seeds)
    modes = [int(m) for m in a.modes.split(",")]
    jobs = [(e, m, l, s) for e in envs for m in modes for l in levels for s in seeds]
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        lines = list(pool.map(lambda j: run(a.binary, a.content, *j, a.max_seconds), jobs))
    if a.json:
        with open(a.json, "w", encoding="utf-8") as f:
            f.writelines(json.dumps(l) + "\n" for l in lines)
    for l in lines:
        if l["result"] == "no result":
            print(f"Env_{l['env']} mode {l['mode']} level {l['level']} seed {l['seed']}: {l['why']}", file=sys.stderr)

    def summary(group):
        won = [l for l in group if l["result"] == "complete"]
        times = [l["seconds"] for l in group if "seconds" in l]
        kills = [l["kills"] for l in group if "kills" in l]
        return (f"{100 * len(won) / len(group):.0f}% ({len(won)}/{len(group)})",
                f"{statistics.median(times):.0f}" if times else "-", f"{statistics.median(kills):g}" if kills else "-")

    name = {0: "campaign", 2: "melee"}
    print(f"Levels {a.levels}, seeds {a.seeds}: win rate, median level time (game seconds), median kills; the "
          f"slowest level by its median time.\n")
    print("| Environment | Mode | Won | Median time (s) | Median kills | Slowest level (median s) |")
    print("|---|---|---|---|---|---|")
    for e in envs:
        for m in modes:
            group = [l for l in lines if l["env"] == e and l["mode"] == m]
            won, time, kills = summary(group)
            by_level = {lv: statistics.median([l["seconds"] for l in group if l["level"] == lv and "seconds" in l] or [0])
                        for lv in levels}
            slow = max(by_level, key=by_level.get)
            print(f"| Env_{e} | {m} {name.get(m, '')} | {won} | {time} | {kills} | {slow} ({by_level[slow]:.0f}) |")
    if a.per_level:
        print("\n| Environment | Mode | Level | Won | Median time (s) | Median kills |")
        print("|---|---|---|---|---|---|")
        for e in envs:
            for m in modes:
                for lv in levels:
                    group = [l for l in lines if l["env"] == e and l["mode"] == m and l["level"] == lv]
                    won, time, kills = summary(group)
                    print(f"| Env_{e} | {m} | {lv} | {won} | {time} | {kills} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
