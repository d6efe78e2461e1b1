"""Three real programs in one network game on a virtual display: a host, a
guest and a watcher, each with a settings file and folders of its own, and
a headless watcher beside them. Keys pressed in the host's window and in the
guest's window both reach the match (the host's recording holds them), the
watchers follow it to its end, and the headless watcher's state at the
close is the host's state at its exit.

Usage: network_programs.py, from the folder that holds 3dModels and the
programs, with DISPLAY set."""
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Program:
    """A program with its own folders and standard error: the game in a
    window of 320 x 240 with a settings file of its own, or the headless
    runner watching with a script of one dump."""

    def __init__(self, name, options, dump_at_exit=False):
        self.folder = tempfile.mkdtemp(prefix="zorvane-network-")
        self.dump = os.path.join(self.folder, "state.json")
        self.errors = open(os.path.join(self.folder, "stderr.txt"), "w+")
        if name == "zorvane-sim":
            script = os.path.join(self.folder, "dump.sim")
            with open(script, "w") as f:
                f.write("dump\n")
            args = ["./" + name, *options, script]
        else:
            config = os.path.join(self.folder, "settings.toml")
            with open(config, "w") as f:
                f.write('[window]\nmode = "windowed"\nwidth = 320\nheight = 240\n[display]\nmax_fps = 30\n')
            args = ["./" + name, "--config", config, *options]
        if dump_at_exit:
            args += ["--dump-at-exit", self.dump]
        self.process = subprocess.Popen(args, env=dict(os.environ, XDG_DATA_HOME=self.folder),
                                        stdout=subprocess.PIPE, stderr=self.errors, text=True)

    def said(self):
        self.errors.flush()
        with open(self.errors.name) as f:
            return f.read()

    def wait_to_say(self, words, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if words in self.said():
                return
            time.sleep(0.1)
        raise AssertionError(f"no '{words}' within {timeout} s; said: {self.said()}")

    def recording(self):
        folder = os.path.join(self.folder, "zorvane", "replays")
        [name] = os.listdir(folder)
        with open(os.path.join(folder, name)) as f:
            return f.read().splitlines()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.errors.close()
        shutil.rmtree(self.folder)


def window_named(words):
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", words],
                           capture_output=True, text=True, timeout=60, check=True)
    return found.stdout.split()[0]


def hold_in(window, keys, seconds):
    """Holds `keys` in `window`, given the keyboard's focus first."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    subprocess.run(["xdotool", "keydown", *keys, "sleep", str(seconds), "keyup", *keys], check=True)


def held_ticks(recording, key):
    return sum(int(line.split()[1]) for line in recording if line.startswith("ticks ") and key in line.split()[2:])


class NetworkPrograms(unittest.TestCase):
    def setUp(self):
        self.programs = []

    def tearDown(self):
        for p in self.programs:
            p.stop()

    def start(self, name, options, dump_at_exit=False):
        program = Program(name, options, dump_at_exit)
        self.programs.append(program)
        return program

    def test_host_guest_and_watchers_play_one_match(self):
        port = free_port()
        address = f"127.0.0.1:{port}"
        host = self.start("zorvane", ["--host", address], dump_at_exit=True)
        host_window = window_named("hosting on port")
        watcher = self.start("zorvane", ["--watch", address])
        guest = self.start("zorvane", ["--join", address])
        host.wait_to_say("a guest joined", 30)
        host.wait_to_say("a watcher joined", 30)
        guest_window = window_named("network guest")
        window_named("watching " + address)
        # "DeathMach(Human Vs Human)" is highlighted at the start.
        hold_in(host_window, ["Return"], 0.15)
        time.sleep(1)
        headless = self.start("zorvane-sim", ["--watch", address])
        host.wait_to_say("(2 watching)", 30)
        hold_in(host_window, ["w", "a"], 1.5)
        hold_in(guest_window, ["Up", "Left"], 1.5)
        time.sleep(1)

        host.process.send_signal(signal.SIGTERM)
        self.assertEqual(host.process.wait(timeout=30), 0, host.said())
        out, _ = headless.process.communicate(timeout=30)
        self.assertEqual(headless.process.returncode, 0, headless.said())
        for p in (guest, watcher, headless):
            p.wait_to_say("the host ended the game", 30)
        for p in (host, guest, watcher, headless):
            self.assertNotIn("out of step", p.said())

        # Each side's keys reached the match.
        recording = host.recording()
        self.assertGreater(held_ticks(recording, "W"), 60)
        self.assertGreater(held_ticks(recording, "Up"), 60)
        # The headless watcher came late: what happened before it came (the
        # sounds and boxes since the last dump) is not in the game it got.
        # The menu stands in the middle of each side's own window.
        with open(host.dump) as f:
            at_exit = json.load(f)
        watched = json.loads(out.splitlines()[0])
        self.assertGreater(at_exit["frames"], 60)
        self.assertEqual((at_exit["menu"]["x"], at_exit["menu"]["y"]), (160, 120))
        for state in (at_exit, watched):
            del state["sounds"], state["errors"], state["menu"]["x"], state["menu"]["y"]
        self.assertEqual(watched, at_exit)


if __name__ == "__main__":
    unittest.main(argv=["network_programs", "-v"])
