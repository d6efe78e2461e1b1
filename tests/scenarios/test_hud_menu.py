"""HUD gauges and kill texts, the game menu and its poll, taps between two
polls, the restart keys and the pilots' keys under both keyboard layouts."""
import unittest

from zsim import APART, Generator, TYPE_VALUES, run, script, ship


class Hud(unittest.TestCase):
    def test_gauges(self):
        cases = [
            # field, value, gauge of pilot 1, of pilot 2: width, x (, tiles)
            ("Ammo_Energy", 7.5, "ammo", (75, 45, 7), (75, 545, 7)),
            ("Ammo_Energy", 0.5, "ammo", (5, 10, 0), (5, 510, 0)),
            ("life", 25, "Life", (250, 125), (250, 625)),
            ("life", -2, "Life", (-20, -10), (-20, 490)),
            ("Shield_Energy", 40, "Shield", (400, 200), (400, 700)),
            ("Fuel", 200, "Fuels", (50, 25), (50, 525)),
        ]
        for field, value, gauge, one, two in cases:
            with self.subTest(field=field, value=value):
                # The gauges show the values the ships had when the frame
                # began.
                (state,) = run(script(APART, f"set ship 1 {field} {value}", f"set ship 2 {field} {value}",
                                      "frame 0.02", "dump"), duel=True)
                for pilot, want in ((1, one), (2, two)):
                    g = state["hud"][f"{gauge}{pilot}"]
                    got = (g["width"], g["x"]) + ((g["xtiles"],) if "xtiles" in g else ())
                    self.assertEqual(got, want)

    def test_kill_texts(self):
        (state,) = run(script(APART, "set kills 3 12", "frame 0.02", "dump"), duel=True)
        self.assertEqual((state["texts"]["GLHUDText1"], state["texts"]["GLHUDText2"]), ("Kills:3", "Kills:12"))


def select_trace(start, keys, polls):
    """The highlight after each of several polls with the keys held."""
    states = run(script(f"menu select {start}", [f"timer Timer1 {keys}", "dump"] * polls), duel=True)
    return [s["menu"]["selected"] for s in states]


class Menu(unittest.TestCase):
    def test_highlight_moves_one_entry_per_poll(self):
        cases = [
            (1, "Down", [2, 3, 4, 5, 5]),
            (4, "Up", [3, 2, 1, 0, 0]),
            (2, "S", [3, 4]),
            (2, "W", [1, 0]),
            (0, "Down Up", [0, 0]),
            (3, "Down Up", [3, 3]),
            (5, "Down Up", [4, 4]),  # no next at "Exit": only the step up
        ]
        for start, keys, trace in cases:
            with self.subTest(start=start, keys=keys):
                self.assertEqual(select_trace(start, keys, len(trace)), trace)

    def test_menu_pauses_the_arena_from_the_next_poll(self):
        states = run(script("dump", "timer Timer1", "dump", "menu hide", "dump", "timer Timer1", "dump",
                            "frame 0.02 Escape", "dump", "timer Timer1", "dump", "timer Timer1 Escape", "dump",
                            "timer Timer1", "dump"), duel=True)
        self.assertEqual([(s["menu"]["visible"], s["cadencer"]) for s in states],
                         [(True, True), (True, False), (False, False), (False, True), (True, True), (True, False),
                          (False, False), (False, True)])

    def test_match_start_in_each_mode(self):
        for duel in (False, True):
            for entry, ai in ((1, (False, False)), (2, (False, True)), (3, (True, False))):
                with self.subTest(duel=duel, entry=entry):
                    before, after = run(script("set kills 2 3", "set clock 50", "timer Timer1",
                                               f"menu select {entry}", "dump", "timer Timer1 Return", "dump"),
                                        duel=duel)
                    g = Generator(before["seed"])
                    x1, type1 = 6 + g.random(11), g.random(6)
                    x2, z2, type2 = 6 - g.random(11), 44 + g.random(22), g.random(6)
                    self.assertEqual(after["seed"], g.seed)
                    s1, s2 = ship(after, 1), ship(after, 2)
                    self.assertEqual((s1["pos"], s2["pos"]), ([x1, 0, 44], [x2, 0, z2]))
                    self.assertEqual((s1["life_max"], s2["life_max"]),
                                     (TYPE_VALUES[type1]["life_max"], TYPE_VALUES[type2]["life_max"]))
                    self.assertEqual((s1["AI_Active"], s2["AI_Active"]), ai)
                    self.assertEqual(after["kills"], [0, 0])
                    self.assertEqual(after["clock"], 50)
                    self.assertFalse(after["menu"]["visible"])
                    # Frames run again from the next poll on.
                    self.assertFalse(after["cadencer"])

    def test_back_hides_and_exit_ends_the_game(self):
        back, = run(script("timer Timer1", "menu select 0", "timer Timer1 KP_3", "dump"), duel=True)
        self.assertFalse(back["menu"]["visible"])
        self.assertFalse(back["closed"])
        ended, later = run(script("timer Timer1", "menu select 5", "timer Timer1 Return", "dump", "menu hide",
                                  "run 2 60", "frame 0.02", "dump"), duel=True)
        self.assertTrue(ended["closed"])
        self.assertTrue(ended["menu"]["visible"])
        self.assertEqual(later, ended | {"sounds": [], "errors": []})

    def test_web_page_opens_once_per_press(self):
        states = run(script("timer Timer1", "menu select 4", ["timer Timer1 Return", "dump"] * 3, "timer Timer1",
                            "dump", "timer Timer1 U", "dump"), duel=True)
        self.assertEqual([s["urls"] for s in states], [1, 1, 1, 1, 2])
        self.assertTrue(all(s["menu"]["visible"] for s in states))

    def test_restart_keys(self):
        for duel in (False, True):
            for key, slot in (("F1", 1), ("F2", 2)):
                with self.subTest(duel=duel, key=key):
                    before, after = run(script("set kills 1 1", "dump", f"timer Timer1 {key}", "dump"), duel=duel)
                    g = Generator(before["seed"])
                    if slot == 1:
                        pos = [6 + g.random(11), 0, 44]
                    else:
                        pos = [6 - g.random(11), 0, 44 + g.random(22)]
                    g.random(6)
                    self.assertEqual(after["seed"], g.seed)
                    s = ship(after, slot)
                    self.assertEqual(s["pos"], pos)
                    # The full build's creation turns the bot on; the duel
                    # build keeps the pilot flying.
                    self.assertEqual(s["AI_Active"], not duel)
                    self.assertEqual(after["kills"], [1, 1])
                    self.assertTrue(after["menu"]["visible"])


class Taps(unittest.TestCase):
    """A key let go again before the menu poll counts at that poll, once."""

    def test_a_tap_between_polls_counts_once(self):
        def after_taps(*keys):
            # The menu is up on entry 2 and frames are off; the keys are
            # tapped, then the poll comes at 0.1 s of wall time, and once
            # more straight after.
            taps = [f"tap {key}" for key in keys]
            (state,) = run(script("timer Timer1", "menu select 2", taps, "run 0.1 60", "timer Timer1", "dump"),
                           duel=True)
            return state

        untouched = after_taps()
        cases = [
            # taps, highlighted entry, menu shown, random draws (ships made anew)
            (["Down"], 3, True, 0),
            (["S"], 3, True, 0),
            (["Up"], 1, True, 0),
            (["W"], 1, True, 0),
            (["Down", "Down"], 3, True, 0),  # two taps before one poll count once
            (["Down", "Escape"], 3, False, 0),  # taps of two keys both count
            (["Escape"], 2, False, 0),
            (["F1"], 2, True, 2),
            (["KP_3"], 2, False, 5),  # a match against the bot: both ships anew
        ]
        for keys, selected, shown, draws in cases:
            with self.subTest(keys=keys):
                state = after_taps(*keys)
                self.assertEqual((state["menu"]["selected"], state["menu"]["visible"]), (selected, shown))
                self.assertEqual(state["seed"], Generator(untouched["seed"]).skip(draws).seed)


class Layouts(unittest.TestCase):
    def test_pilot_keys_work_by_physical_key(self):
        dt = 0.1
        cases = [
            # key, ship, velocity x (nose -x), turn rate, shots
            ("W", 1, -0.01, 0, 0),
            ("S", 1, 0.005, 0, 0),
            ("A", 1, 0, -1.5 * dt, 0),
            ("D", 1, 0, 1.5 * dt, 0),
            ("U", 1, 0, 0, 1),
            ("Up", 2, -0.01, 0, 0),
            ("Down", 2, 0.005, 0, 0),
            ("Left", 2, 0, -1.5 * dt, 0),
            ("Right", 2, 0, 1.5 * dt, 0),
            ("KP_3", 2, 0, 0, 1),
        ]
        for layout in ("us", "ru"):
            for key, slot, vx, turn, shots in cases:
                with self.subTest(layout=layout, key=key):
                    (state,) = run(script(f"layout {layout}", APART, f"frame {dt} {key}", "dump"), duel=True)
                    s, other = ship(state, slot), ship(state, 3 - slot)
                    self.assertAlmostEqual(s["V"][0], 0.99 * vx, places=7)
                    # Keys act after the turn rate is damped.
                    self.assertAlmostEqual(s["a_roll"], turn, places=6)
                    self.assertEqual(state["next"]["shots"], shots)
                    self.assertEqual((other["V"], other["a_roll"]), ([0, 0, 0], 0))

    def test_menu_keys_work_by_physical_key(self):
        for layout in ("us", "ru"):
            with self.subTest(layout=layout):
                states = run(script(f"layout {layout}", "menu select 2", "timer Timer1 S", "dump", "timer Timer1 W",
                                    "timer Timer1 W", "dump", "timer Timer1 U", "dump"), duel=True)
                self.assertEqual([s["menu"]["selected"] for s in states], [3, 1, 1])
                self.assertFalse(states[-1]["menu"]["visible"])


if __name__ == "__main__":
    unittest.main()
