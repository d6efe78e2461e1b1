"""The programs' command lines and start without a display: --help and
--version answer and end, anything refused ends with one line naming the
problem, the usage and status 2, a recording of the other build is refused
with status 2, and with no display the game says so in one line and ends
with status 1.

    command_line.py BIN_FOLDER"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BIN = sys.argv.pop(1) if len(sys.argv) > 1 else ""
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenarios"))
from zsim import run_measured  # noqa: E402

NO_DISPLAY = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}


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

    def test_every_option_help_prints_is_in_the_man_page(self):
        dist = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dist")
        for program, page in (("zorvane", "zorvane.6"), ("zorvane-duel", "zorvane.6"),
                              ("zorvane-sim", "zorvane-sim.6")):
            with open(os.path.join(dist, page)) as f:
                text = f.read().replace("\\-", "-")
            options = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", run(program, "--help").stdout))
            self.assertIn("--data", options)
            for option in sorted(options):
                with self.subTest(program=program, option=option):
                    self.assertTrue(re.search(re.escape(option) + r"(?![\w-])", text), f"{option} is not in {page}")

    def test_refused_command_lines(self):
        cases = [
            ("zorvane", ["--bogus"], "--bogus"),
            ("zorvane-duel", ["--size", "12x"], "WIDTHxHEIGHT"),
            ("zorvane", ["--size", "100x100"], "320x240"),
            ("zorvane", ["--fullscreen", "--windowed"], "excludes"),
            ("zorvane", ["--data"], "--data"),
            ("zorvane", ["--data", "/no/such/folder"], "/no/such/folder"),
            # A folder that exists but holds no models is not passed over.
            ("zorvane", ["--data", os.path.dirname(os.path.abspath(__file__))], "holds no 3dModels folder"),
            ("zorvane", ["extra"], "extra"),
            ("zorvane-duel", ["--replay", "no-such-recording.sim"], "--replay"),
            ("zorvane-sim", ["--bogus"], "--bogus"),
            ("zorvane", ["--watch", "127.0.0.1", "--join", "127.0.0.1"], "excludes --watch"),
            ("zorvane-sim", ["--watch", "127.0.0.1", "--host", "4000"], "excludes --watch"),
        ]
        for program, args, named in cases:
            with self.subTest(program=program, args=args):
                p = run(program, *args)
                self.assertEqual(p.returncode, 2)
                first, _, rest = p.stderr.partition("\n")
                self.assertIn(named, first)
                self.assertIn("Usage", rest)
                self.assertEqual(p.stdout, "")

    def test_without_a_data_folder_the_game_says_so_once_and_ends(self):
        # A copy of the program in a folder of its own finds no models
        # anywhere: one message, exit status 1, no window, no recording.
        bare = {k: v for k, v in os.environ.items() if k != "ZORVANE_DATA"}
        with tempfile.TemporaryDirectory() as home:
            os.mkdir(os.path.join(home, "games"))
            program = os.path.join(home, "games", "zorvane")
            shutil.copy(os.path.join(BIN, "zorvane"), program)
            environment = dict(bare, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home, SDL_VIDEODRIVER="dummy")
            p = subprocess.run([program], capture_output=True, text=True, env=environment, timeout=60, cwd=home)
            self.assertEqual(p.returncode, 1, p.stderr)
            self.assertEqual(p.stderr.count("no data folder"), 1, p.stderr)
            self.assertEqual(p.stderr.count("\n"), 1, p.stderr)
            self.assertFalse(os.path.isdir(os.path.join(home, "zorvane", "replays")))

    def test_without_a_display_the_game_says_so_and_ends(self):
        # Without XDG_RUNTIME_DIR as well: no library's line comes first.
        bare = {k: v for k, v in NO_DISPLAY.items() if k != "XDG_RUNTIME_DIR"}
        for program, env in (("zorvane", NO_DISPLAY), ("zorvane-duel", NO_DISPLAY), ("zorvane", bare)):
            with self.subTest(program=program, runtime_dir=env.get("XDG_RUNTIME_DIR")), \
                    tempfile.TemporaryDirectory() as home:
                p = run(program, env=env, home=home)
                self.assertEqual(p.returncode, 1)
                self.assertTrue(p.stderr.startswith("zorvane: cannot start: no display"), p.stderr)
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


class FilesRead(unittest.TestCase):
    """Files the game reads at start that are not what they should be: one
    line each with the path and the reason, at once, in little memory."""

    @staticmethod
    def start(home, *args):
        environment = dict(NO_DISPLAY, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home)
        return run_measured([os.path.join(BIN, "zorvane"), *args], cwd=home, timeout=30, env=environment)

    def special_files(self, folder):
        """Paths of a folder, a FIFO, /dev/zero behind a link, a loop of
        links and a large sparse file, by name."""
        paths = {name: os.path.join(folder, name) for name in ("folder", "fifo", "zero", "loop", "large")}
        os.mkdir(paths["folder"])
        os.mkfifo(paths["fifo"])
        os.symlink("/dev/zero", paths["zero"])
        os.symlink(paths["loop"], paths["loop"])
        with open(paths["large"], "wb") as f:
            f.truncate(2**30)
        return paths

    def test_recordings_that_cannot_be_watched(self):
        with tempfile.TemporaryDirectory() as home:
            paths = self.special_files(home)
            cases = [
                # recording, status, message
                ("/dev/zero", 2, "zorvane: cannot read /dev/zero: not a regular file"),
                (paths["zero"], 2, f"zorvane: cannot read {paths['zero']}: not a regular file"),
                (paths["fifo"], 2, f"zorvane: cannot read {paths['fifo']}: not a regular file"),
                (paths["folder"], 2, f"zorvane: cannot read {paths['folder']}: not a regular file"),
                (paths["large"], 2, f"zorvane: cannot read {paths['large']}: larger than 64 MiB"),
                (paths["loop"], 2, f"--replay: cannot read {paths['loop']}: Too many levels of symbolic links"),
            ]
            for recording, status, message in cases:
                with self.subTest(recording=recording):
                    code, out, err, seconds, peak = self.start(home, "--replay", recording)
                    self.assertEqual((code, out), (status, b""))
                    self.assertIn(message, err.decode())
                    self.assertLess(seconds, 10)
                    self.assertLess(peak, 100)

    def test_settings_files_that_cannot_be_read(self):
        dots = "[a" + ".a" * 40000 + "]\n"
        with tempfile.TemporaryDirectory() as home:
            paths = self.special_files(home)
            cases = [
                # what settings.toml is, the problem named after its path
                (paths["folder"], ": not a regular file"),
                (paths["fifo"], ": not a regular file"),
                (paths["zero"], ": not a regular file"),
                (paths["loop"], ": Too many levels of symbolic links"),
                (paths["large"], ": larger than 1 MiB"),
                (dots, ":1: nested more than 32 levels deep"),
                ("b" + ".b" * 100000 + " = 1\n", ":1: nested more than 32 levels deep"),
            ]
            for made, problem in cases:
                with self.subTest(settings=made[:20]):
                    settings = os.path.join(home, "zorvane", "settings.toml")
                    os.makedirs(os.path.dirname(settings), exist_ok=True)
                    if os.path.lexists(settings):
                        os.remove(settings)
                    if made in paths.values():
                        os.symlink(made, settings)
                    else:
                        with open(settings, "w") as f:
                            f.write(made)
                    code, out, err, seconds, peak = self.start(home)
                    lines = err.decode().splitlines()
                    self.assertEqual(code, 1, lines)
                    self.assertTrue(lines[0].startswith(f"zorvane: cannot read {settings}" if made in paths.values()
                                                        else f"zorvane: {settings}"), lines)
                    self.assertIn(problem, lines[0])
                    self.assertIn("cannot start", lines[-1])
                    self.assertLess(seconds, 10)
                    self.assertLess(peak, 100)


if __name__ == "__main__":
    unittest.main()
