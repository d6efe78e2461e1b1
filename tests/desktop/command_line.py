"""The programs' command lines and start without a display: --help and
--version answer and end, anything refused ends with one line naming the
problem, the usage and status 2, and with no display the game says so in
one line and ends with status 1.

    command_line.py BIN_FOLDER"""
import os
import subprocess
import sys
import tempfile
import unittest

BIN = sys.argv.pop(1) if len(sys.argv) > 1 else ""


def run(program, *args, env=None):
    with tempfile.TemporaryDirectory() as config:
        environment = dict(os.environ if env is None else env, XDG_CONFIG_HOME=config)
        return subprocess.run([os.path.join(BIN, program), *args], capture_output=True, text=True,
                              env=environment, timeout=60, cwd=config)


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
            with self.subTest(program=program):
                p = run(program, env=env)
                self.assertEqual(p.returncode, 1)
                lines = [l for l in p.stderr.splitlines() if "cannot start" in l]
                self.assertEqual(len(lines), 1, p.stderr)
                self.assertIn("no display", lines[0])


if __name__ == "__main__":
    unittest.main()
