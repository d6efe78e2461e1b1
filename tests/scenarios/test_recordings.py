"""The runner on the programs' recordings: the `recording` line chooses the
build (a --duel that disagrees is refused), a recording's last line without
a line end was cut short and is refused with its number, and the commands a
recording adds: `set wall`, `set window`, `close` and `ticks`."""
import unittest

from zsim import run, run_raw, script


class Recordings(unittest.TestCase):
    def test_the_recording_chooses_the_build(self):
        for duel_flag in (False, True):
            with self.subTest(duel_flag=duel_flag):
                states = run(script("# args: --duel", "recording duel", "frame 0.02", "dump"), duel=duel_flag)
                self.assertEqual([s["slot"] for s in states[0]["ships"]], [1, 2])
        states = run(script("recording full", "dump"))
        self.assertEqual([s["slot"] for s in states[0]["ships"]], [1, 2, 3, 4, 5])

    def test_refused_recordings(self):
        cases = [
            ("full recording, --duel", "# args:\nrecording full\ndump\n", True,
             "line 2: a recording of the full build: run it without --duel"),
            ("last line cut short", "recording full\nframe 0.02 W\nframe 0.0", False,
             "line 3: the line is cut short: the recording is truncated"),
            ("recording not first", "frame 0.02\nrecording full\ndump\n", False,
             "line 2: recording must be the script's first command"),
        ]
        for what, text, duel, message in cases:
            with self.subTest(what):
                p = run_raw(text, duel=duel)
                self.assertEqual(p.returncode, 2)
                self.assertEqual(p.stderr.strip(), message)
                self.assertEqual(p.stdout, "")
        # Any other script's last line needs no line end.
        self.assertEqual(len(run("frame 0.02\ndump")), 1)

    def test_wall_window_and_close(self):
        states = run(script("recording duel", "set window 1024 576", "set wall 0.25", "timer Timer1", "dump",
                            "close", "frame 0.02 W", "timer Timer1 Down", "set wall 7.5", "dump"))
        polled, closed = states
        self.assertEqual(polled["wall"], 0.25)
        self.assertEqual((polled["menu"]["x"], polled["menu"]["y"]), (512, 288))
        self.assertFalse(polled["closed"])
        # After the close request nothing runs, but the wall clock still moves.
        self.assertTrue(closed["closed"])
        self.assertEqual((closed["frames"], closed["menu"]["selected"]), (polled["frames"], polled["menu"]["selected"]))
        self.assertEqual(closed["wall"], 7.5)


    def test_ticks_run_as_run_does_at_sixty(self):
        cases = [
            ("flight and fire", ["ticks 90 W D", "ticks 30 U A"], ["run 1.5 60 W D", "run 0.5 60 U A"]),
            ("both pilots, bots", ["ticks 200 Up KP_3", "ticks 1", "ticks 59 S"],
             ["run 3.3333333333333335 60 Up KP_3", "run 0.016666666666666666 60", "run 0.9833333333333333 60 S"]),
        ]
        for what, ticks, runs in cases:
            with self.subTest(what):
                by_ticks = run(script("menu hide", "frame 0", *ticks, "dump"))[0]
                by_run = run(script("menu hide", "frame 0", *runs, "dump"))[0]
                self.assertGreater(by_ticks["frames"], 100)
                for state in (by_ticks, by_run):
                    del state["wall"]
                self.assertEqual(by_ticks, by_run)

    def test_ticks_hold_exactly_their_keys(self):
        # The start screen highlights entry 1; the menu polls every 6 ticks.
        cases = [
            ("a pilot's key is not the menu's", "ticks 30 Down", 1),
            ("the menu's own key, held across two polls", "ticks 15 MenuNext", 3),
            ("held for one tick between two polls: counts once",
             "ticks 2\nticks 1 MenuNext\nticks 27", 2),
        ]
        for what, lines, selected in cases:
            with self.subTest(what):
                state = run(script("recording duel", lines, "dump"))[0]
                self.assertEqual(state["menu"]["selected"], selected)


if __name__ == "__main__":
    unittest.main()
