"""The runner's input and limits: scripts that cannot be read, lines it must
refuse with a short message, line ends, and the bounded lists and numbers
of its dumps."""
import json
import os
import subprocess
import tempfile
import unittest

from zsim import DATA, SIM, run, run_measured, run_raw, script


class ScriptFiles(unittest.TestCase):
    def test_every_unreadable_script_is_one_message_and_status_2(self):
        with tempfile.TemporaryDirectory() as tmp:
            fifo = os.path.join(tmp, "fifo.sim")
            os.mkfifo(fifo)
            zero = os.path.join(tmp, "zero.sim")
            os.symlink("/dev/zero", zero)
            plain = os.path.join(tmp, "plain.sim")
            with open(plain, "w") as f:
                f.write("dump\n")
            cases = [
                # arguments, standard input, message
                ([tmp], None, f"cannot read {tmp}: not a regular file"),
                (["/dev/zero"], None, "cannot read /dev/zero: not a regular file"),
                ([zero], None, f"cannot read {zero}: not a regular file"),
                ([fifo], None, f"cannot read {fifo}: not a regular file"),
                ([os.path.join(tmp, "missing.sim")], None, "No such file or directory"),
                (["-"], "/dev/zero", "cannot read standard input: larger than 16 MiB"),
                ([], tmp, "cannot read standard input: Is a directory"),
            ]
            for args, stdin, message in cases:
                with self.subTest(args=args, stdin=stdin):
                    source = os.open(stdin, os.O_RDONLY) if stdin else subprocess.DEVNULL
                    try:
                        p = subprocess.run([SIM, *args], stdin=source, capture_output=True, cwd=DATA, timeout=60)
                    finally:
                        if stdin:
                            os.close(source)
                    self.assertEqual(p.returncode, 2)
                    self.assertEqual(p.stdout, b"")
                    lines = p.stderr.decode().splitlines()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertTrue(lines[0].startswith("zorvane-sim: "), lines)
                    self.assertIn(message, lines[0])
            # Two scripts are a command-line error (the last one used to win).
            p = subprocess.run([SIM, plain, plain], capture_output=True, cwd=DATA, timeout=60)
            self.assertEqual((p.returncode, p.stdout), (2, b""))
            self.assertEqual(p.stderr.decode().splitlines()[0],
                             f"zorvane-sim: The following argument was not expected: {plain}")


class ScriptLines(unittest.TestCase):
    def test_refused_lines(self):
        long_word = "\x1b[31m" + "é" * 100
        cases = [
            ("run 1e9 60", "SECONDS must be at most 1000000"),
            ("run 1000000 1000", "SECONDS times FPS must be at most 100000000 frames"),
            ("frame 1e400", "number out of range for DT: 1e400"),
            ("frame 12abc", "not a number for DT: 12abc"),
            # Every time within what the clock holds.
            ("frame -0.5", "DT must be from 0 to 1000000000 seconds"),
            ("frame 1e10", "DT must be from 0 to 1000000000 seconds"),
            ("set clock -2e9", "T must be from -1000000000 to 1000000000 seconds"),
            ("frame 0.1 W S Up W", "key W named twice"),
            # Only the match options a player can choose.
            ("set match length 90", "a match's length is 60, 100, 180 or 300 seconds"),
            ("set match kill_limit 1000", "KILLS must be a whole number from 0 to 999"),
            ("set match pilots_keep_ships 2", "the value must be a whole number from 0 to 1"),
            ("set match lives 3", "unknown match option lives"),
            # At most 80 characters of a bad word, control bytes escaped.
            (f"frame 0.1 {long_word}", "unknown key \\x1b[31m" + "é" * 75 + "..."),
        ]
        for line, message in cases:
            with self.subTest(line=line):
                p = run_raw(script("dump", line, "dump"))
                self.assertEqual(p.returncode, 2)
                self.assertEqual(p.stdout, "")
                self.assertEqual(p.stderr, f"line 2: {message}\n")

    def test_any_line_end_ends_a_line(self):
        lines = ["dump", "frame 0.02 W", "dump"]
        expected = run("\n".join(lines) + "\n", duel=True)
        for end in ("\r\n", "\r"):
            with self.subTest(end=repr(end)):
                self.assertEqual(run(end.join(lines) + end, duel=True), expected)

    def test_raw_bytes_are_escaped_in_messages(self):
        # Well-formed characters stay; other bytes and controls are escaped.
        p = subprocess.run([SIM, "-"], input=b"frame 0.1 \xff\xfe\x80ok\xc2\x9b\xc3\xa9\xed\xa0\x80\n",
                           capture_output=True, cwd=DATA, timeout=60)
        self.assertEqual(p.returncode, 2)
        self.assertEqual(p.stderr, "line 1: unknown key \\xff\\xfe\\x80ok\\xc2\\x9b\u00e9\\xed\\xa0\\x80\n".encode())


class Costs(unittest.TestCase):
    """Lines the runner cannot make run for ever, or make it take memory far
    beyond their size."""

    def measured(self, text):
        return run_measured([SIM, "--duel", "-"], text.encode(), timeout=60)

    def test_a_wall_clock_beyond_its_limit_is_refused_at_once(self):
        for wall in ("1e9.5", "1e18", "1e19", "1e25", "1e300", "-1e300", "1000000000.5"):
            with self.subTest(wall=wall):
                status, out, err, seconds, _ = self.measured(script(f"set wall {wall}", "run 1 60", "dump"))
                self.assertLess(seconds, 10)
                self.assertEqual((status, out), (2, b""))
                message = "not a number for T: 1e9.5" if wall == "1e9.5" else \
                    "T must be from -1000000000 to 1000000000 seconds"
                self.assertEqual(err.decode(), f"line 1: {message}\n")

    def test_runs_near_the_limit_advance_and_none_passes_it(self):
        start = ["timer Timer1", "menu select 3", "timer Timer1 Return", "set wall 999999990"]
        status, out, err, seconds, _ = self.measured(script(start, "dump", "run 0.1 100000", "dump"))
        self.assertEqual(status, 0, err)
        self.assertLess(seconds, 60)
        before, after = (json.loads(line) for line in out.splitlines())
        self.assertEqual(after["frames"] - before["frames"], 10000)
        status, out, err, seconds, _ = self.measured(script(start, "run 9.5 60", "run 1 60", "dump"))
        self.assertEqual((status, out), (1, b""))
        self.assertEqual(err.decode(), "zorvane-sim: line 6: the wall clock must not pass 1000000000 seconds\n")

    def test_ticks_after_a_clock_set_far_ahead_go_there_in_one_step(self):
        # The fixed clock used to walk there a tick at a time: 31 s for 1e9.
        for wall in ("1e9", "-1e9"):
            with self.subTest(wall=wall):
                status, out, err, seconds, _ = self.measured(script("ticks 1", f"set wall {wall}", "ticks 2", "dump"))
                self.assertEqual(status, 0, err)
                self.assertLess(seconds, 10)
                state = json.loads(out)
                reached = max(float(wall), 2 / 60)
                self.assertGreater(state["wall"], reached)
                self.assertLessEqual(state["wall"], reached + 3 / 60)

    def test_a_long_line_costs_memory_in_proportion(self):
        size = 10 * 2**20
        cases = [
            # line, message
            ("frame 0.1" + " W" * (size // 2), "line 1: key W named twice"),
            ("close" + " x" * (size // 2), "line 1: unexpected x"),
            ("frame 0.1 " + "Q" * size, "line 1: unknown key " + "Q" * 80 + "..."),
        ]
        _, _, _, _, baseline = self.measured("frame x\n")
        for line, message in cases:
            with self.subTest(message=message[:30]):
                status, out, err, seconds, peak = self.measured(line + "\n")
                self.assertEqual((status, out, err.decode()), (2, b"", message + "\n"))
                self.assertLess(seconds, 3)
                self.assertLess(peak - baseline, 4 * size / 2**20)


class DumpLimits(unittest.TestCase):
    def test_sounds_and_errors_beyond_ten_thousand_are_counted(self):
        # Each frame fires one shot (a sound); each set on a ship without a
        # model is an error box.
        states = run(script("set ship 1 pos 200 0 0", "set ship 1 Ammo_Energy 1e9", ["frame 0.1 U"] * 10001,
                            ["set ship 9 pos 0 0 0"] * 10003, "dump", "dump"), duel=True)
        full, after = states
        self.assertEqual(len(full["sounds"]), 10000)
        self.assertGreaterEqual(full["soundsLeftOut"], 1)
        self.assertEqual(len(full["errors"]), 10000)
        self.assertEqual(full["errorsLeftOut"], 3)
        # The counts start again at each dump, and the keys stay away at 0.
        self.assertEqual((after["sounds"], after["errors"]), ([], []))
        self.assertNotIn("soundsLeftOut", after)
        self.assertNotIn("errorsLeftOut", after)

    def test_tiles_beyond_an_integer_stay_a_float(self):
        cases = [("7.5", 7), ("1e20", 1.00000002e+20), ("1e300", None)]  # 1e300 is infinite as a single
        for ammo, tiles in cases:
            with self.subTest(ammo=ammo):
                (state,) = run(script(f"set ship 1 Ammo_Energy {ammo}", "frame 0.001", "dump"), duel=True)
                self.assertEqual(state["hud"]["ammo1"]["xtiles"], tiles)


if __name__ == "__main__":
    unittest.main()
