"""The match: clock text, match end and winner display, respawns on the
3-second beat, and whole 100-second matches in each mode."""
import math
import unittest

from zsim import BOTS_OFF, Generator, TYPE_VALUES, run, script, ship

WINNER_TEXTS = ("Player1 is Win", "Player2 is Win", "is Draw!!!")


class Clock(unittest.TestCase):
    def test_clock_text_counts_frame_time(self):
        states = run(script(["frame 0.25", "dump"] * 6), duel=True)
        texts = [s["texts"]["Time_z"] for s in states]
        # Each frame shows the time left before its own step.
        self.assertEqual(texts, ["Time to Final: 100", "Time to Final: 99", "Time to Final: 99", "Time to Final: 99",
                                 "Time to Final: 99", "Time to Final: 98"])
        self.assertEqual(states[-1]["clock"], 98.5)

    def test_clock_goes_below_zero(self):
        states = run(script("set clock 0.25", ["frame 0.25", "dump"] * 3), duel=True)
        self.assertEqual([s["texts"]["Time_z"] for s in states],
                         ["Time to Final: 0", "Time to Final: 0", "Time to Final: -1"])
        self.assertEqual(states[-1]["clock"], -0.5)


class MatchEnd(unittest.TestCase):
    def test_winner_text_and_reset_five_seconds_later(self):
        cases = [
            (3, 1, "Player1 is Win"),
            (1, 3, "Player2 is Win"),
            (3, 3, "is Draw!!!"),
            (0, 0, "is Draw!!!"),
        ]
        for k1, k2, text in cases:
            with self.subTest(kills=(k1, k2)):
                shown, still, gone = run(script("run 5.05 20", f"set kills {k1} {k2}", "set clock 12", "timer Timer3",
                                                "dump", "run 4.9 20", "dump", "run 0.2 20", "dump"), duel=True)
                self.assertEqual((shown["texts"]["WinText"], shown["texts"]["WinTextVisible"]), (text, True))
                self.assertEqual(shown["clock"], 100)
                self.assertTrue(shown["timers"]["Timer4"])
                self.assertEqual((still["texts"]["WinTextVisible"], still["kills"]), (True, [k1, k2]))
                self.assertEqual((gone["texts"]["WinTextVisible"], gone["kills"]), (False, [0, 0]))
                self.assertEqual(gone["texts"]["WinText"], text)
                self.assertFalse(gone["timers"]["Timer4"])

    def test_title_goes_five_seconds_after_start(self):
        before, after = run(script("set kills 2 2", "run 4.99 10", "dump", "run 0.02 10", "dump"), duel=True)
        self.assertEqual((before["texts"]["WinTextVisible"], before["kills"]), (True, [2, 2]))
        self.assertEqual((after["texts"]["WinTextVisible"], after["kills"]), (False, [0, 0]))
        self.assertEqual(after["texts"]["WinText"], "Zorvane")


class Respawn(unittest.TestCase):
    def test_destroyed_ships_come_back_on_the_beat(self):
        for duel in (False, True):
            for slot in ((1, 2) if duel else (1, 2, 3)):
                with self.subTest(duel=duel, slot=slot):
                    before, after, flying = run(script([] if duel else BOTS_OFF, f"set ship {slot} life 0",
                                                       "frame 0.02", "run 2.9 10", "dump", "run 0.2 10", "dump",
                                                       "menu hide", "run 0.5 10", "dump"), duel=duel)
                    self.assertTrue(ship(before, slot)["destroyed"])
                    g = Generator(before["seed"])
                    if slot == 1:
                        pos = [6 + g.random(11), 0, 44]
                    else:
                        pos = [6 - g.random(11), 0, 44 + g.random(22)]
                    kind = g.random(6)
                    self.assertEqual(after["seed"], g.seed)
                    s = ship(after, slot)
                    self.assertFalse(s["destroyed"])
                    self.assertTrue(s["visible"])
                    self.assertEqual(s["pos"], pos)
                    self.assertEqual(s["V"], [0, 0, 0])
                    for key, value in TYPE_VALUES[kind].items():
                        self.assertAlmostEqual(s[key], value, places=6, msg=key)
                    self.assertEqual(s["life"], s["life_max"])
                    # The full build brings every ship back with the bot on;
                    # the duel build keeps the pilot flying.
                    self.assertEqual(s["AI_Active"], not duel or slot == 3)
                    if not duel:
                        self.assertNotEqual(ship(flying, slot)["nBot_target"], 0)


class WholeMatch(unittest.TestCase):
    # Pilots who are not bots hold fire and turn, then thrust and turn the
    # other way; the bots fight on their own.
    def match(self, entry, duel):
        return run(script("timer Timer1", f"menu select {entry}", "timer Timer1 Return",
                          "run 50 30 U A KP_3 Right", "run 49.99 30 W D Up Left", "dump", "run 0.01 30", "dump",
                          "run 5 30", "dump"), duel=duel)

    def test_each_mode_reaches_a_winner_text(self):
        for duel in (False, True):
            for entry in (1, 2, 3):
                with self.subTest(duel=duel, entry=entry):
                    states = self.match(entry, duel)
                    self.assertEqual(self.match(entry, duel), states)
                    last_second, end, after = states
                    k1, k2 = last_second["kills"]
                    text = WINNER_TEXTS[0] if k1 > k2 else WINNER_TEXTS[1] if k1 < k2 else WINNER_TEXTS[2]
                    self.assertEqual((end["texts"]["WinText"], end["texts"]["WinTextVisible"]), (text, True))
                    self.assertEqual(end["clock"], 100)
                    hits = [e for e in last_second["sounds"] if e["sample"].startswith("Hit")]
                    self.assertTrue(hits, "no shot hit a ship in the whole match")
                    self.assertFalse(after["texts"]["WinTextVisible"])
                    for s in after["ships"]:
                        self.assertTrue(all(math.isfinite(v) for v in s["pos"] + s["V"]))


if __name__ == "__main__":
    unittest.main()
