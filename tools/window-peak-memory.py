#!/usr/bin/env python3
"""Peak memory of the window build in a level: the largest resident set (the kernel's maxrss)
of one run that starts in an environment's level with a graphics preset, waits 3 s, skips the
intro and plays on 6 s, drawn by the software GL driver in a hidden window on two rasteriser
threads. Prints a Markdown table: median, lowest and highest peak per environment and preset,
in MB (10^6 bytes). Given several builds, their runs alternate, so a loaded machine weighs on
each alike.

    tools/window-peak-memory.py                              # Env_1..Env_4, high and low, 3 runs
    tools/window-peak-memory.py --envs 1 --runs 5 --game OLD --game build/release/app/outpost-strike

Build the game first: cmake --build --preset release --target outpost-strike
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PRESETS = {
    "high": "set pref gfxShadows int 1\nset pref gfxRenderScale int 100\n",
    "low": "set pref gfxShadows int 0\nset pref gfxRenderScale int 50\n",
}
PLAY = "wait 3\nclick Canvas/introSkip/skip\nwait 6\n"


def peak_kb(game, env, preset):
    """One run's peak resident set in kB; raises when the run fails."""
    work = tempfile.mkdtemp(prefix="outpost-peak-")
    try:
        script = os.path.join(work, "play.txt")
        with open(script, "w") as f:
            f.write(PRESETS[preset] + PLAY)
        data = os.path.join(work, "data")
        os.mkdir(data)
        env_vars = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="2")
        log = os.path.join(work, "stderr.txt")
        with open(log, "w") as err:
            proc = subprocess.Popen([game, "--scene", f"Env_{env}", "--data", data, "--script", script, "--no-vsync"],
                                    env=env_vars, stdout=subprocess.DEVNULL, stderr=err)
            _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            with open(log) as f:
                raise RuntimeError(f"{game} Env_{env} {preset}: exit {proc.returncode}: {f.read().strip()[-300:]}")
        return usage.ru_maxrss
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", action="append", help="a build of the game (repeat to compare; runs alternate)")
    ap.add_argument("--envs", default="1,2,3,4", help="environments, comma separated (1,2,3,4)")
    ap.add_argument("--presets", default="high,low", help="graphics presets: high, low (both)")
    ap.add_argument("--runs", type=int, default=3, help="runs per build, environment and preset (3)")
    args = ap.parse_args()
    games = args.game or [os.path.join(ROOT, "build", "release", "app", "outpost-strike")]
    envs = [int(e) for e in args.envs.split(",")]
    presets = args.presets.split(",")
    for p in presets:
        if p not in PRESETS:
            sys.exit(f"unknown preset {p!r}: high or low")
    peaks = {}
    for env in envs:
        for preset in presets:
            for _ in range(args.runs):
                for game in games:
                    peaks.setdefault((game, env, preset), []).append(peak_kb(game, env, preset) / 1000)
    head = "| environment | preset | " + " | ".join(f"{g}: median (low–high) MB" for g in games) + " |"
    print(head)
    print("|" + "---|" * (2 + len(games)))
    for env in envs:
        for preset in presets:
            cells = []
            for game in games:
                v = peaks[(game, env, preset)]
                cells.append(f"{statistics.median(v):.1f} ({min(v):.1f}–{max(v):.1f})")
            print(f"| Env_{env} | {preset} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
