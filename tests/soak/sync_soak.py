#!/usr/bin/env python3
"""Plays a soak script in zorvane-sim straight, then going back and playing
again (the runner's --sync-test) every step and every few steps: the
output must be the same byte for byte, and every step played again must
come out as the first time. The script mixes the soak's frames at random
frame times with a network game's ticks: random pilot and menu keys held
for a tick or a few, F1, F2 and F5, the menu opened and its entries chosen.

usage: sync_soak.py SIM DATA_DIR GAME_SECONDS [--duel]"""
import os
import random
import subprocess
import sys

from soak import make_script

TICK_KEYS = ["W", "A", "S", "D", "U", "Up", "Down", "Left", "Right", "KP_3", "F1", "F2", "F5",
             "Escape", "MenuNext", "MenuPrevious", "MenuChoose", "Return"]


def ticks_script(game_seconds, seed):
    """Random keys a tick at a time, as a network game plays them."""
    r = random.Random(seed)
    lines, ticks = [], 0
    while ticks < game_seconds * 60:
        n = r.choice([1, 1, 2, 3, 7, 20, 60])
        keys = r.sample(TICK_KEYS, r.randint(0, 3))
        # "Exit" would end the game: the menu is left before it is chosen.
        if "MenuChoose" in keys or "Return" in keys:
            keys = [k for k in keys if k not in ("MenuNext", "MenuPrevious")]
        lines.append(f"ticks {n} {' '.join(keys)}".rstrip())
        ticks += n
        if r.random() < 0.02:
            lines.append("dump")
    return "\n".join(lines) + "\ndump\n"


def main():
    sim, data, seconds = os.path.abspath(sys.argv[1]), sys.argv[2], float(sys.argv[3])
    flags = ["--duel"] if "--duel" in sys.argv else []
    scripts = {"frames": make_script(seconds, 3), "ticks": ticks_script(seconds, 4)}
    failed = False
    for kind, script in scripts.items():
        runs = {}
        for extra in ([], ["--sync-test", "1"], ["--sync-test", "9"]):
            p = subprocess.run([sim, *flags, *extra, "-"], input=script, capture_output=True, text=True, cwd=data)
            name = f"{kind} {' '.join(extra) or 'straight'}"
            if p.returncode != 0:
                print(f"{name}: zorvane-sim ended with {p.returncode}: {p.stderr.strip()[-500:]}")
                failed = True
            runs[name] = p.stdout
        outputs = set(runs.values())
        print(f"{kind}: {len(script.splitlines())} lines, {len(outputs)} distinct outputs of {len(runs)} runs")
        failed |= len(outputs) != 1
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
