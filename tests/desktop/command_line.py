"""The programs' command lines and start without a display: --help and
--version answer and end, anything refused ends with one line naming the
problem, the usage and status 2, a recording of the other build is refused
with status 2, and with no display the game says so in one line and ends
with status 1.

    command_line.py BIN_FOLDER"""
import os
import subprocess
import sys
import tempfile
import unittest

BIN = sys.argv.pop(1) if len(sys.argv) > 1 else ""


def run(program, *args, env=None, home=None):
    """Runs a program with its settings and recordings in HOME (a scratch
    folder unless given), from that folder."""
    with tempfile.TemporaryDirectory() as scratch:
        home = home or scratch
        environment = dict(os.environ if env is None else env, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home)
        return subprocess.run([os.path.join(BIN, program), *args], capture_output=True, text=True,
                              env=environment, timeout=60, cwd=home)


class CommandLine(unittest.TestCase):
    def test_help_and_version_answer_and_end(self):
        for program in ("zorvane", "zorvane-duel", "zorvane-sim"):
            with self.subTest(program=program):
                helped = run(program, "--help")
                self.assertEqual(helped.returncode, 0, helped.stderr)
                self.assertIn("--version", helped.stdout)
                self.assertIn("--data", helped.stdout)
                version = run(program, "--version")
                self.assertEqual(version.returncode, 0, version.stderr)
                self.assertRegex(version.stdout, r"^\S+ \d+\.\d+\.\d+ \(\w+\)\n$")

    def test_refused_command_lines(self):
        cases = [
            ("zorvane", ["--bogus"], "--bogus"),
            ("zorvane-duel", ["--size", "12x"], "WIDTHxHEIGHT"),
            ("zorvane", ["--size", "100x100"], "320x240"),
            ("zorvane", ["--fullscreen", "--windowed"], "excludes"),
            ("zorvane", ["--data"], "--data"),
            ("zorvane", ["extra"], "extra"),
            ("zorvane-duel", ["--replay", "no-such-recording.sim"], "--replay"),
            ("zorvane-sim", ["--bogus"], "--bogus"),
        ]
        for program, args, named in cases:
            with self.subTest(program=program, args=args):
                p = run(program, *args)
                self.assertEqual(p.returncode, 2)
                first, _, rest = p.stderr.partition("\n")
                self.assertIn(named, first)
                self.assertIn("Usage", rest)
                self.assertEqual(p.stdout, "")

    def test_without_a_display_the_game_says_so_and_ends(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        for program in ("zorvane", "zorvane-duel"):
            with self.subTest(program=program), tempfile.TemporaryDirectory() as home:
                p = run(program, env=env, home=home)
                self.assertEqual(p.returncode, 1)
                lines = [l for l in p.stderr.splitlines() if "cannot start" in l]
                self.assertEqual(len(lines), 1, p.stderr)
                self.assertIn("no display", lines[0])
                # A game that never started leaves no recording.
                replays = os.path.join(home, "zorvane", "replays")
                self.assertEqual(os.listdir(replays) if os.path.isdir(replays) else [], [])

    def test_a_recording_of_the_other_build_is_refused(self):
        # Refused before any window opens, so no display is needed.
        with tempfile.TemporaryDirectory() as folder:
            cases = [("zorvane", "recording duel\n", "line 1: a recording of zorvane-duel, not of zorvane"),
                     ("zorvane-duel", "# args:\nrecording full\n", "line 2: a recording of zorvane, not of"),
                     ("zorvane", "frame 0.02\n", "line 1: not a recording")]
            for program, text, message in cases:
                with self.subTest(program=program, text=text):
                    path = os.path.join(folder, "recording.sim")
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                    p = run(program, "--replay", path)
                    self.assertEqual(p.returncode, 2)
                    self.assertIn(message, p.stderr)


if __name__ == "__main__":
    unittest.main()
