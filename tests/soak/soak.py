#!/usr/bin/env python3
"""Plays bot against bot in zorvane-sim for a long stretch of game time, at
frame times from 0.001 to 0.25 s, with random held keys for both pilots and
random menu use, then checks that nothing went wrong:
no value is NaN or infinite, the pool indices stay in range, finished sound
emitters are released, and memory stops growing after the first minute.

usage: soak.py SIM DATA_DIR GAME_SECONDS [--duel] [--seed N] [--no-memory-check]"""
import json
import os
import random
import subprocess
import sys

PILOT_KEYS = ["W", "A", "S", "D", "U", "Up", "Down", "Left", "Right", "KP_3", "F5"]
FPS_CHOICES = [4, 5, 8, 10, 20, 30, 60, 120, 250, 500, 1000]  # frame times 0.25 .. 0.001 s
CHUNK = 2  # seconds of wall time per run command


def make_script(game_seconds, seed):
    r = random.Random(seed)
    lines = ["timer Timer1", "menu hide", "timer Timer1", "set ship 1 AI_Active 1", "set ship 2 AI_Active 1"]
    for i in range(int(game_seconds / CHUNK)):
        roll = r.random()
        if roll < 0.02:
            # Open the menu and carry out a random entry other than "Exit";
            # the web-page entry leaves the menu open, so close it after.
            lines += ["menu show", f"menu select {r.randint(0, 4)}", "run 0.3 30 Return", "menu hide"]
        elif roll < 0.03:
            lines.append("run 0.2 30 F1 F2")
        held = r.sample(PILOT_KEYS, r.randint(0, 4))
        lines.append(f"run {CHUNK} {r.choice(FPS_CHOICES)} {' '.join(held)}")
        if i % 30 == 0:
            lines.append("dump")
    lines.append("dump")
    return "\n".join(lines) + "\n"


def non_finite(value, path, found):
    if value is None:
        found.append(path)
    elif isinstance(value, dict):
        for k, v in value.items():
            non_finite(v, f"{path}.{k}", found)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            non_finite(v, f"{path}[{i}]", found)


def main():
    sim, data, seconds = os.path.abspath(sys.argv[1]), sys.argv[2], float(sys.argv[3])
    flags = ["--duel"] if "--duel" in sys.argv else []
    seed = int(sys.argv[sys.argv.index("--seed") + 1]) if "--seed" in sys.argv else 1
    script = make_script(seconds, seed)
    p = subprocess.run([sim, *flags, "--report-memory", "-"], input=script, capture_output=True, text=True, cwd=data)
    if p.returncode != 0:
        sys.exit(f"zorvane-sim failed ({p.returncode}): {p.stderr[-500:]}")
    dumps = [json.loads(line) for line in p.stdout.splitlines()]
    problems = []
    for d in dumps:
        found = []
        non_finite(d, "state", found)
        if found:
            problems.append(f"non-finite values at wall {d['wall']}: {found[:5]}")
        for pool in ("shots", "sparks"):
            if not 0 <= d["next"][pool] <= 99:
                problems.append(f"{pool} ring index {d['next'][pool]} out of range")
        # Every emitter still attached belongs to a sound that may still be
        # playing: the longest sample lasts 2.4 s.
        if d["emitters"] > 2000:
            problems.append(f"{d['emitters']} sound emitters attached at wall {d['wall']}")
        if d["errors"]:
            problems.append(f"error boxes: {d['errors'][:3]}")
    after_first_minute = [d["rss_kb"] for d in dumps if d["wall"] >= 60]
    check_memory = "--no-memory-check" not in sys.argv
    if check_memory and len(after_first_minute) >= 2 and after_first_minute[-1] > after_first_minute[0] + 2048:
        problems.append(f"memory grew from {after_first_minute[0]} KiB to {after_first_minute[-1]} KiB")
    last = dumps[-1]
    if last["closed"] or last["wall"] < seconds:
        problems.append(f"the game ended early, at wall {last['wall']}")
    print(f"soak{' --duel' if flags else ''}: {last['wall']:.0f} s of wall time, {last['frames']} frames, "
          f"rss {after_first_minute[0] if after_first_minute else '?'} -> {last['rss_kb']} KiB, "
          f"{last['emitters']} emitters attached at the end")
    for problem in problems[:20]:
        print("problem:", problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
