"""Two zorvane-sim processes in one network game on 127.0.0.1: the host
flies pilot 1 and the menu from its key script, the guest pilot 2 from its
own. Both must end in the very same state and record the same match,
directly and through a relay that delays and drops packets; a killed peer is
noticed within 3 s; a guest of another build is refused; joining where
nobody answers says so. Watchers that come and go at any time end in the
players' state too."""
import json
import os
import random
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

# Pilot 1's and pilot 2's keys, each held for a random while.
PILOT_1 = ["W", "A", "S", "D", "U"]
PILOT_2 = ["Up", "Left", "Down", "Right", "KP_3"]
INPUT_DELAY = 2
# The host waits for its guest, which starts from the host's game before
# its first tick and flies pilot 2 from this tick on.
GUEST_FROM = 41
# The origin of the times in a failure's story, shared by every runner.
STARTED = time.monotonic()


def random_keys(rng, names, seconds, lead=""):
    """A script of `ticks` lines holding random keys for `seconds`, and the
    keys of every tick (counted from 1)."""
    lines, per_tick = [lead] if lead else [], []
    if lead:
        per_tick += [set(lead.split()[2:])] * int(lead.split()[1])
    while len(per_tick) < seconds * 60:
        n = rng.randint(1, 40)
        keys = sorted(rng.sample(names, rng.randint(0, 3)))
        lines.append(f"ticks {n} {' '.join(keys)}".rstrip())
        per_tick += [set(keys)] * n
    return "\n".join(lines) + "\n", per_tick


def recorded_keys(path):
    """The keys of every tick of a recording (counted from 1)."""
    per_tick = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if words and words[0] == "ticks":
                per_tick += [set(words[2:])] * int(words[1])
    return per_tick


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Runner:
    """A zorvane-sim process whose standard error is watched line by line."""

    def __init__(self, name, args, script):
        self.name = name
        self.code = None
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
        self.code = self.proc.wait(timeout=timeout)
        self.reader.join(timeout=5)
        self.out_reader.join(timeout=5)
        if os.path.exists(self.file.name):
            os.unlink(self.file.name)
        return self.code

    def said(self):
        return " | ".join(line for _, line in self.lines)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.finish()

    def story(self):
        """Its exit code and standard error, each line with its time."""
        code = "still running" if self.code is None else f"exit {self.code}"
        lines = "".join(f"\n  {when - STARTED:8.2f} {line}" for when, line in list(self.lines))
        return f"{self.name} ({code}):{lines}"


def stories(*runners):
    """What every runner of a case said, for a failure's message: the side
    that fails first is often not the one at fault."""
    return "\n" + "\n".join(r.story() for r in runners)


def host(script, port, *flags, speed="1"):
    runner = Runner("host", [*flags, "--host", str(port), "--speed", speed], script)
    runner.wait_for("waiting for a guest", 30)
    return runner


def guest(keys, port, *flags, speed="1"):
    return Runner("guest", [*flags, "--join", f"127.0.0.1:{port}", "--speed", speed], keys)


def watcher(port, speed="1"):
    return Runner("watcher", ["--watch", f"127.0.0.1:{port}", "--speed", speed], "dump\ndump asteroids\n")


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
        paths = [("direct", "4", None, 30),
                 ("through a relay that delays and drops packets", "1", (0.04, 0.08), 60),
                 ("through a relay that holds every packet 300 ms", "1", (0.3, 0.3), 15)]
        for path, speed, delay, seconds in paths:
            with self.subTest(path=path):
                rng = random.Random(11)
                host_keys, host_ticks = random_keys(rng, PILOT_1, seconds, "ticks 12 Return MenuChoose")
                guest_keys, guest_ticks = random_keys(rng, PILOT_2, seconds)
                scratch = tempfile.mkdtemp(prefix="zorvane-net-")
                records = [os.path.join(scratch, side + ".rec") for side in ("host", "guest")]
                port = free_port()
                h = self.start(host(host_keys + "dump\ndump asteroids\n", port, "--record", records[0], speed=speed))
                relay = LossyRelay(port, delay=delay) if delay else None
                try:
                    g = self.start(guest(guest_keys + "dump\ndump asteroids\n", relay.port if relay else port,
                                         "--record", records[1], speed=speed))
                    g.finish()
                    h.finish()
                finally:
                    if relay:
                        relay.stop()
                story = stories(h, g) + (f"\n{relay.story()}" if relay else "")
                self.assertEqual((h.code, g.code), (0, 0), story)
                self.assertIn("the host ended the game", g.said(), story)
                for r in (h, g):
                    self.assertNotIn("out of step", r.said(), story)
                    self.assertRegex(r.said(), r"net: input delay 2 ticks, rollbacks \d+, ticks replayed \d+, "
                                               r"longest rollback \d+ ticks, sent [\d.]+ kB/s, received [\d.]+ kB/s")
                host_states, guest_states = h.out.splitlines(), g.out.splitlines()
                self.assertEqual(len(host_states), 2)
                self.assertEqual(host_states, guest_states)
                self.assertGreater(json.loads(host_states[0])["frames"], (seconds - 1) * 60, "the match ran")
                self.assertEqual(len(json.loads(guest_states[1])["asteroids"]), 112)
                # Both recordings hold the same match, and each side's keys
                # act in the tick they were pressed plus the input delay.
                recorded = [recorded_keys(r) for r in records]
                self.assertEqual(recorded[0], recorded[1])
                ticks = recorded[0]
                self.assertGreaterEqual(len(ticks), seconds * 60)
                for t in range(GUEST_FROM, seconds * 60):
                    self.assertEqual(ticks[t - 1] & set(PILOT_1), host_ticks[t - 1 - INPUT_DELAY], f"tick {t}")
                    self.assertEqual(ticks[t - 1] & set(PILOT_2), guest_ticks[t - 1 - INPUT_DELAY], f"tick {t}")
                replays = [subprocess.run([SIM, r], cwd=DATA, capture_output=True, text=True) for r in records]
                self.assertEqual(replays[0].returncode, 0, replays[0].stderr)
                self.assertEqual(replays[0].stdout, replays[1].stdout)
                if relay:
                    self.assertGreater(relay.dropped, 0)

    def test_watchers_that_come_and_go_end_in_the_players_state(self):
        rng = random.Random(5)
        host_keys, _ = random_keys(rng, PILOT_1, 40, "ticks 12 Return MenuChoose")
        guest_keys, _ = random_keys(rng, PILOT_2, 40)
        port = free_port()
        # The first watcher comes before the guest, the second while they
        # play; a third is killed in the middle, which the players go on
        # without.
        h = self.start(host(host_keys + "dump\ndump asteroids\n", port, speed="2"))
        early = self.start(watcher(port, speed="2"))
        h.wait_for("a watcher joined (1 watching)", 10)
        g = self.start(guest(guest_keys + "dump\ndump asteroids\n", port, speed="2"))
        h.wait_for("a guest joined", 10)
        time.sleep(3)
        late = self.start(watcher(port, speed="2"))
        killed = self.start(watcher(port, speed="2"))
        h.wait_for("(3 watching)", 10)
        time.sleep(2)
        killed.proc.send_signal(signal.SIGKILL)
        h.wait_for("a watcher left (2 watching)", 10)
        for r in (g, h, early, late):
            r.finish()
        story = stories(h, g, early, late)
        self.assertEqual([r.code for r in (h, g, early, late)], [0, 0, 0, 0], story)
        for r in (h, g, early, late):
            self.assertNotIn("out of step", r.said(), story)
        self.assertIn("the host ended the game", late.said())
        states = [r.out.splitlines() for r in (h, g, early, late)]
        self.assertEqual(len(states[0]), 2)
        self.assertGreater(json.loads(states[0][0])["frames"], 39 * 60, "the match ran")
        self.assertEqual(states[1], states[0])
        self.assertEqual(states[2], states[0])
        # What happened before the late watcher came (the sounds and boxes
        # since the last dump) is not in the game it got.
        late_state, host_state = json.loads(states[3][0]), json.loads(states[0][0])
        for state in (late_state, host_state):
            del state["sounds"], state["errors"]
        self.assertEqual(late_state, host_state)
        self.assertEqual(states[3][1], states[0][1])

    def test_a_busy_machine_and_a_stopped_side_leave_every_side_in_the_same_state(self):
        # Two busy loops take the processors the runners need; the guest is
        # stopped for a moment (the host waits for its keys), then a watcher
        # for longer than the window of ticks kept (it catches up from what
        # came meanwhile).
        busy = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(2)]
        try:
            rng = random.Random(17)
            host_keys, _ = random_keys(rng, PILOT_1, 30, "ticks 12 Return MenuChoose")
            guest_keys, _ = random_keys(rng, PILOT_2, 30)
            port = free_port()
            h = self.start(host(host_keys + "dump\ndump asteroids\n", port, speed="2"))
            stopped = self.start(watcher(port, speed="2"))
            h.wait_for("a watcher joined (1 watching)", 10)
            g = self.start(guest(guest_keys + "dump\ndump asteroids\n", port, speed="2"))
            h.wait_for("a guest joined", 10)
            other = self.start(watcher(port, speed="2"))
            h.wait_for("(2 watching)", 10)
            time.sleep(2)
            for victim, seconds in ((g, 0.5), (stopped, 1.2)):
                victim.proc.send_signal(signal.SIGSTOP)
                time.sleep(seconds)
                victim.proc.send_signal(signal.SIGCONT)
                time.sleep(1)
            for r in (g, h, stopped, other):
                r.finish()
        finally:
            for b in busy:
                b.kill()
                b.wait()
        story = stories(h, g, stopped, other)
        self.assertEqual([r.code for r in (h, g, stopped, other)], [0, 0, 0, 0], story)
        states = [r.out.splitlines() for r in (h, g, stopped, other)]
        self.assertEqual(len(states[0]), 2, story)
        self.assertGreater(json.loads(states[0][0])["frames"], 29 * 60, "the match ran")
        self.assertEqual(states[1], states[0], story)
        self.assertEqual(states[2], states[0], story)
        self.assertEqual(states[3][1], states[0][1], story)

    def test_a_killed_peer_is_noticed_within_3_s(self):
        cases = [("guest", "lost the guest"), ("host", "lost the host")]
        for victim, news in cases:
            with self.subTest(killed=victim):
                port = free_port()
                h = self.start(host("ticks 12 Return MenuChoose\nticks 2400 U\ndump\n", port))
                g = self.start(guest("ticks 2400 Up\n", port))
                h.wait_for("a guest joined", 10)
                time.sleep(1)
                killed, survivor = (g, h) if victim == "guest" else (h, g)
                killed.proc.send_signal(signal.SIGKILL)
                killed_at = time.monotonic()
                noticed = survivor.wait_for(news, 10)
                print(f"killed {victim} noticed after {noticed - killed_at:.2f} s")
                self.assertLess(noticed - killed_at, 3, stories(survivor))
                if victim == "guest":
                    # The host's game goes on alone to the end of its script.
                    self.assertEqual(h.finish(), 0, stories(h))
                    self.assertEqual(len(h.out.splitlines()), 1)
                else:
                    self.assertEqual(g.finish(), 1, stories(g))

    def test_a_guest_of_another_build_is_refused_on_both_sides(self):
        port = free_port()
        h = self.start(host("ticks 60\n", port, "--duel"))
        g = self.start(guest("ticks 60\n", port))
        self.assertEqual(g.finish(30), 1)
        self.assertIn("the host runs the duel build", g.said())
        self.assertIn("this is the full build", g.said())
        h.wait_for("refused a guest: the guest runs the full build", 10)

    def test_a_script_that_is_not_keys_then_dumps_is_refused(self):
        for script in ("ticks 60\nset ship 1 life 3\n", "ticks 60\nmenu show\n", "dump\nticks 60\n",
                       "run 1 30 U\n"):
            with self.subTest(script=script):
                r = Runner("host", ["--host", str(free_port())], script)
                self.assertEqual(r.finish(30), 2)
                self.assertIn("a network game's script holds", r.said())

    def test_joining_where_nobody_answers_says_so_within_5_s(self):
        started = time.monotonic()
        g = self.start(guest("ticks 60\n", free_port()))
        self.assertEqual(g.finish(30), 1)
        self.assertLess(time.monotonic() - started, 7)
        self.assertIn("nobody answers", g.said())


if __name__ == "__main__":
    unittest.main()
