"""Shared helpers of the scenario tests: run zorvane-sim on a script and
read its dumps, and an independent model of the game's random generator so
that tests can work out what the next draws must be."""
import json
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time

SIM = os.environ.get("ZORVANE_SIM", "")
DATA = os.environ.get("ZORVANE_DATA") or os.path.dirname(SIM)

# Values of a type-1 ship (types 0 and 1 both build one).
TYPE_VALUES = {
    1: dict(life_max=25, Ammo_Energy_max=10, Shield_Energy_max=35, Fuel_max=120, massa=200, Dvigok=20, ROLL=1.5),
    2: dict(life_max=8, Ammo_Energy_max=5, Shield_Energy_max=25, Fuel_max=60, massa=120, Dvigok=15, ROLL=3.0),
    3: dict(life_max=10, Ammo_Energy_max=10, Shield_Energy_max=20, Fuel_max=120, massa=164, Dvigok=20, ROLL=1.6),
    4: dict(life_max=20, Ammo_Energy_max=12, Shield_Energy_max=40, Fuel_max=100, massa=170, Dvigok=13, ROLL=1.4),
    5: dict(life_max=6, Ammo_Energy_max=4, Shield_Energy_max=15, Fuel_max=120, massa=80, Dvigok=11, ROLL=3.2),
}
TYPE_VALUES[0] = TYPE_VALUES[1]

# Duel arena set-up with ship 1 far out on the right, nose to -x, so its
# shots fly through empty space, and ship 2 well out of their line.
APART = ["set ship 1 pos 200 0 0", "set ship 2 pos 200 0 60"]
# Full build set-up with the three bot ships left idle (they draw nothing).
BOTS_OFF = ["set ship 3 AI_Active 0", "set ship 4 AI_Active 0", "set ship 5 AI_Active 0"]

# Draws made by start-up: two ship types, (x, z, type) for ships 3 to 5 in
# the full build, then six per asteroid.
STARTUP_DRAWS = {False: 2 + 9 + 112 * 6, True: 2 + 112 * 6}


def run_raw(script, duel=False, cwd=None):
    if not SIM or not os.access(SIM, os.X_OK):
        raise RuntimeError("ZORVANE_SIM must name the zorvane-sim program")
    args = [SIM, "--duel", "-"] if duel else [SIM, "-"]
    return subprocess.run(args, input=script, capture_output=True, text=True, cwd=cwd or DATA, timeout=600)


def run_measured(args, stdin=b"", cwd=None, timeout=60, env=None):
    """Runs a program on the bytes `stdin`; returns its exit status, standard
    output and error (bytes), the seconds it took and its peak resident
    memory in MiB. The program is started by GNU time, which measures it
    alone (a child forked from this process would count this process's
    memory as its own). After `timeout` seconds it is killed (status -9)."""
    with tempfile.TemporaryFile() as given, tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            tempfile.NamedTemporaryFile("r") as usage:
        given.write(stdin)
        given.seek(0)
        start = time.monotonic()
        p = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%x %M", "-o", usage.name, *args], stdin=given,
                             stdout=out, stderr=err, cwd=cwd or DATA, env=env, start_new_session=True)
        killer = threading.Timer(timeout, lambda: os.killpg(p.pid, signal.SIGKILL))
        killer.start()
        try:
            p.wait()
        finally:
            killer.cancel()
        seconds = time.monotonic() - start
        status, peak = usage.read().split()[-2:] if p.returncode != -9 else ("-9", "0")
        out.seek(0)
        err.seek(0)
        return int(status), out.read(), err.read(), seconds, int(peak) / 1024


def run(script, duel=False, cwd=None):
    """Runs the script and returns the list of dumped states."""
    p = run_raw(script, duel, cwd)
    if p.returncode != 0:
        raise AssertionError(f"zorvane-sim ended with {p.returncode}: {p.stderr.strip()}")
    return [json.loads(line) for line in p.stdout.splitlines()]


def script(*parts):
    """Joins script lines; a part may be a line or a list of lines."""
    out = []
    for p in parts:
        out.extend([p] if isinstance(p, str) else p)
    return "\n".join(out) + "\n"


def ship(state, slot):
    return next((s for s in state["ships"] if s["slot"] == slot), None)


def f32(x):
    """x rounded to single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


def copy_data(dest, drop=(), garble=(), truncate=(), fifo=(), zero=()):
    """A working folder with a copy of 3dModels, less the files in drop,
    with the files in garble made unreadable as meshes, those in truncate
    cut short after their first 200 bytes, those in fifo made FIFOs and
    those in zero made symbolic links to /dev/zero."""
    models = os.path.join(dest, "3dModels")
    shutil.copytree(os.path.join(DATA, "3dModels"), models)
    for name in (*drop, *fifo, *zero):
        os.remove(os.path.join(models, name))
    for name in fifo:
        os.mkfifo(os.path.join(models, name))
    for name in zero:
        os.symlink("/dev/zero", os.path.join(models, name))
    for name in garble:
        with open(os.path.join(models, name), "wb") as f:
            f.write(b"not a mesh\n")
    for name in truncate:
        path = os.path.join(models, name)
        with open(path, "rb") as f:
            head = f.read(200)
        with open(path, "wb") as f:
            f.write(head)
    return dest


class Generator:
    """The program-wide generator: seed := seed * 134775813 + 1 (mod 2^32),
    Random(n) = high 32 bits of seed * n."""

    def __init__(self, seed=0):
        self.seed = seed

    def random(self, n):
        self.seed = (self.seed * 134775813 + 1) & 0xFFFFFFFF
        return (self.seed * n) >> 32

    def skip(self, count):
        for _ in range(count):
            self.random(2)
        return self

