"""Two zorvane-sim processes in one network game on 127.0.0.1: the host
plays its script and streams it, the guest flies pilot 2 from its own key
script and dumps what the host's script dumps. Both must end in the very
same state, directly and through a relay that delays and drops packets; a
killed peer is noticed within 3 s; a guest of another build is refused."""
import json
import os
import signal
import socket
import subprocess
import tempfile
import threading
import time
import unittest

from lossy_relay import LossyRelay

SIM = os.environ.get("ZORVANE_SIM", "")
DATA = os.environ.get("ZORVANE_DATA") or os.path.dirname(SIM)

# A minute of the full build's match: Human vs Human from the menu, pilot 1
# on the host's keys, pilot 2 on the guest's, the three bots on their own.
HOST_MATCH = "run 0.2 60 Return\nrun 20 60 U A\nrun 20 60 W D U\ndump\nrun 20 60 U\ndump asteroids\n"
GUEST_KEYS = "run 5 60 Up KP_3\nrun 15 60 Left KP_3\nrun 20 60 Up Right\nrun 30 60 KP_3\n"
# The host's wall clock runs this many times as fast as the real one.
SPEED = "4"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Runner:
    """A zorvane-sim process whose standard error is watched line by line."""

    def __init__(self, args, script):
        self.file = tempfile.NamedTemporaryFile("w", suffix=".sim", delete=False)
        self.file.write(script)
        self.file.close()
        self.proc = subprocess.Popen([SIM, *args, self.file.name], cwd=DATA, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        self.lines = []  # (monotonic time, line) of standard error
        self.out = ""
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.out_reader = threading.Thread(target=self._read_out, daemon=True)
        self.out_reader.start()

    def _read(self):
        for line in self.proc.stderr:
            self.lines.append((time.monotonic(), line.rstrip("\n")))

    def _read_out(self):
        self.out = self.proc.stdout.read()

    def wait_for(self, words, timeout):
        """The time the first standard error line with `words` came."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for when, line in list(self.lines):
                if words in line:
                    return when
            time.sleep(0.02)
        raise AssertionError(f"no '{words}' within {timeout} s; said: {self.said()}")

    def finish(self, timeout=120):
        code = self.proc.wait(timeout=timeout)
        self.reader.join(timeout=5)
        self.out_reader.join(timeout=5)
        if os.path.exists(self.file.name):
            os.unlink(self.file.name)
        return code

    def said(self):
        return " | ".join(line for _, line in self.lines)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.finish()


def host(script, port, *flags, speed=SPEED):
    runner = Runner([*flags, "--host", str(port), "--speed", speed], script)
    runner.wait_for("waiting for a guest", 30)
    return runner


def guest(keys, port, *flags):
    return Runner([*flags, "--join", f"127.0.0.1:{port}"], keys)


class NetworkPlay(unittest.TestCase):
    def setUp(self):
        if not SIM or not os.access(SIM, os.X_OK):
            self.skipTest("ZORVANE_SIM must name the zorvane-sim program")
        self.runners = []

    def tearDown(self):
        for r in self.runners:
            r.stop()

    def start(self, runner):
        self.runners.append(runner)
        return runner

    def test_a_match_ends_in_the_same_state_on_both_sides(self):
        for path in ("direct", "through a relay that delays and drops packets"):
            with self.subTest(path=path):
                port = free_port()
                # Through the relay at half the pace: the relay is a Python
                # thread that must not starve beside two busy runners.
                h = self.start(host(HOST_MATCH, port, speed=SPEED if path == "direct" else "2"))
                relay = LossyRelay(port) if path != "direct" else None
                try:
                    g = self.start(guest(GUEST_KEYS, relay.port if relay else port))
                    self.assertEqual(g.finish(), 0, g.said())
                    self.assertEqual(h.finish(), 0, h.said())
                finally:
                    if relay:
                        relay.stop()
                self.assertIn("the host ended the game", g.said())
                host_states, guest_states = h.out.splitlines(), g.out.splitlines()
                self.assertEqual(len(host_states), 2)
                self.assertEqual(host_states, guest_states)
                state = json.loads(guest_states[-1])
                self.assertGreater(state["frames"], 3000)
                self.assertEqual(len(state["asteroids"]), 112)
                # Pilot 2 flew on the guest's keys: its shots are in the air.
                self.assertTrue(any(s["owner"] == "Spy2" for s in state["shots"]))
                if relay:
                    self.assertGreater(relay.dropped, 0)

    def test_a_killed_peer_is_noticed_within_3_s(self):
        cases = [("guest", "lost the guest"), ("host", "lost the host")]
        for victim, news in cases:
            with self.subTest(killed=victim):
                port = free_port()
                h = self.start(host("run 0.2 60 Return\nrun 40 60 U\ndump\n", port))
                g = self.start(guest("run 40 60 Up\n", port))
                h.wait_for("a guest joined", 10)
                time.sleep(1)
                killed, survivor = (g, h) if victim == "guest" else (h, g)
                killed.proc.send_signal(signal.SIGKILL)
                killed_at = time.monotonic()
                noticed = survivor.wait_for(news, 10)
                print(f"killed {victim} noticed after {noticed - killed_at:.2f} s")
                self.assertLess(noticed - killed_at, 3, survivor.said())
                if victim == "guest":
                    # The host's game goes on alone to the end of its script.
                    self.assertEqual(h.finish(), 0, h.said())
                    self.assertEqual(len(h.out.splitlines()), 1)
                else:
                    self.assertEqual(g.finish(), 1, g.said())

    def test_a_guest_of_another_build_is_refused_on_both_sides(self):
        port = free_port()
        h = self.start(host("run 1 60\n", port, "--duel"))
        g = self.start(guest("", port))
        self.assertEqual(g.finish(30), 1)
        self.assertIn("the host runs the duel build", g.said())
        self.assertIn("this is the full build", g.said())
        h.wait_for("refused a guest: the guest runs the full build", 10)

    def test_a_host_script_that_would_change_the_game_behind_the_guest_is_refused(self):
        for line in ("set ship 1 life 3", "menu show", "create ship 1 0 0 44 1"):
            with self.subTest(line=line):
                r = Runner(["--host", str(free_port())], f"run 1 60\n{line}\n")
                self.assertEqual(r.finish(30), 2)
                self.assertIn("line 2: a network host's script may hold only", r.said())


if __name__ == "__main__":
    unittest.main()
