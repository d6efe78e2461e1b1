"""Start-up: ship slots, the asteroid field, the generator after start-up,
repeatability, and what a missing or broken model file does."""
import tempfile
import unittest

from zsim import Generator, STARTUP_DRAWS, TYPE_VALUES, copy_data, run, script, ship


def expected_startup(duel):
    """Ship types, bot positions and the asteroid field drawn from seed 0."""
    g = Generator()
    types = {1: g.random(6), 2: g.random(6)}
    positions = {1: [-2, 0, 44], 2: [-4, 0, 44]}
    if not duel:
        for n in (3, 4, 5):
            x = g.random(22)
            z = 44 + g.random(22)
            types[n] = g.random(6)
            positions[n] = [x, 0, z]
    field = []
    for i in range(112):
        x = g.random(50) - g.random(50)
        z = g.random(50) - g.random(50)
        scale = g.random(10) / 20 + 0.3
        field.append((i, [x, 0, z], scale, g.random(6)))
    return types, positions, field, g.seed


class StartUp(unittest.TestCase):
    def test_ship_slots_types_and_positions(self):
        for duel in (False, True):
            with self.subTest(duel=duel):
                types, positions, _, _ = expected_startup(duel)
                self.assertEqual((types[1], types[2]), (0, 0))
                if not duel:
                    self.assertEqual(positions, {1: [-2, 0, 44], 2: [-4, 0, 44], 3: [18, 0, 48],
                                                 4: [14, 0, 51], 5: [8, 0, 53]})
                    self.assertEqual([types[3], types[4], types[5]], [1, 0, 0])
                (state,) = run("dump\n", duel=duel)
                self.assertEqual([s["slot"] for s in state["ships"]], sorted(positions))
                for slot, pos in positions.items():
                    s = ship(state, slot)
                    self.assertEqual(s["pos"], pos)
                    self.assertEqual(s["nose"], [-1, 0, 0])
                    self.assertEqual(s["Num_player_is"], slot)
                    self.assertTrue(s["visible"])
                    self.assertFalse(s["destroyed"])
                    # Pilots start human-flown; the bot ships fly themselves.
                    self.assertEqual(s["AI_Active"], slot >= 3)
                    # Type 0 is built as a type-1 ship.
                    values = TYPE_VALUES[types[slot]]
                    for key, value in values.items():
                        self.assertAlmostEqual(s[key], value, places=6, msg=key)
                    self.assertEqual(s["life"], s["life_max"])
                    self.assertEqual(s["Fuel"], s["Fuel_max"])

    def test_asteroid_field_and_generator_state(self):
        allowed_scales = [0.3 + k * 0.05 for k in range(10)]
        for duel in (False, True):
            with self.subTest(duel=duel):
                _, _, field, seed = expected_startup(duel)
                (state,) = run("dump asteroids\n", duel=duel)
                self.assertEqual(state["seed"], seed)
                rocks = state["asteroids"]
                self.assertEqual([r["i"] for r in rocks], list(range(112)))
                for rock, (i, pos, scale, tag) in zip(rocks, field):
                    self.assertEqual(rock["pos"], pos)
                    self.assertTrue(all(v == int(v) and -49 <= v <= 49 for v in rock["pos"]))
                    self.assertAlmostEqual(rock["scale"], scale, places=6)
                    self.assertTrue(any(abs(rock["scale"] - s) < 1e-6 for s in allowed_scales))
                    self.assertEqual(rock["Tag"], tag)
                    self.assertEqual(rock["master"], 1)

    def test_start_state_of_the_window(self):
        (state,) = run("dump\n")
        self.assertEqual(state["frames"], 0)
        self.assertEqual(state["menu"]["visible"], True)
        self.assertEqual(state["menu"]["selected"], 1)
        self.assertEqual(state["texts"]["WinText"], "Zorvane")
        self.assertTrue(state["texts"]["WinTextVisible"])
        self.assertEqual(state["texts"]["GLHUDText1"], "Kills:0")
        self.assertEqual(state["texts"]["Time_z"], "time- 300")
        self.assertEqual(state["clock"], 100)
        self.assertEqual(state["timers"], {"Timer1": True, "Timer2": True, "Timer3": True, "Timer4": True})
        self.assertEqual(state["errors"], [])

    def test_two_runs_are_identical(self):
        # Start-up and a few seconds of bots fighting: same script, same
        # output, in both builds.
        text = script("dump asteroids", "menu hide", "run 3 60", "dump")
        for duel in (False, True):
            with self.subTest(duel=duel):
                self.assertEqual(run(text, duel=duel), run(text, duel=duel))


class BrokenModels(unittest.TestCase):
    """A model file that is missing or unreadable fails the creation step
    where it is loaded; the failure's own text reaches the standard box and
    the rest of the step is skipped."""

    def start(self, more="", **broken):
        with tempfile.TemporaryDirectory() as tmp:
            return run(script("dump asteroids", more), cwd=copy_data(tmp, **broken))

    def test_start_up_stops_at_the_failing_model(self):
        cases = [
            # broken file, how, ships that exist, draws made, asteroids
            ("Spy1.3ds", "missing", [1], 1, 0),
            ("Spy1.3ds", "garbled", [1], 1, 0),
            ("Asteroid2.3ds", "missing", [1, 2, 3, 4, 5], 11, 0),
            ("Asteroid1.3ds", "garbled", [1, 2, 3, 4, 5], 11, 0),
            ("Spy1.3ds", "truncated", [1], 1, 0),
            # A FIFO no one writes to blocked the start for ever; /dev/zero
            # was read until memory ran out.
            ("Spy1.3ds", "fifo", [1], 1, 0),
            ("Asteroid1.3ds", "zero", [1, 2, 3, 4, 5], 11, 0),
        ]
        for name, how, slots, draws, rocks in cases:
            with self.subTest(name=name, how=how):
                broken = {"missing": {"drop": (name,)}, "garbled": {"garble": (name,)},
                          "truncated": {"truncate": (name,)}, "fifo": {"fifo": (name,)}, "zero": {"zero": (name,)}}[how]
                first, later = self.start(more="run 2 60\ndump", **broken)
                self.assertEqual(len(first["errors"]), 1)
                self.assertIn(name, first["errors"][0])
                self.assertNotIn("error in procedure", first["errors"][0])
                self.assertEqual([s["slot"] for s in first["ships"]], slots)
                self.assertEqual(first["seed"], Generator().skip(draws).seed)
                self.assertEqual(len(first["asteroids"]), rocks)
                # The game goes on: frames run, nothing else fails.
                self.assertGreater(later["frames"], 0)
                self.assertEqual(later["errors"], [])

    def test_without_the_data_folder_the_arena_still_runs(self):
        with tempfile.TemporaryDirectory() as empty:
            first, later = run(script("dump asteroids", "run 2 60\ndump"), cwd=empty)
        self.assertEqual(len(first["errors"]), 1)
        self.assertIn("3dModels/Spy1.3ds", first["errors"][0])
        self.assertEqual([s["slot"] for s in first["ships"]], [1])
        self.assertEqual(first["asteroids"], [])
        self.assertGreater(later["frames"], 0)
        self.assertEqual(later["errors"], [])

    def test_failed_ship_load_keeps_the_steps_before_it(self):
        (state,) = self.start(drop=("Spy1.3ds",))
        s = ship(state, 1)
        # Model made, placed and shown; no values, number or handler.
        self.assertEqual(s["pos"], [-2, 0, 44])
        self.assertTrue(s["visible"])
        self.assertEqual((s["life"], s["Num_player_is"]), (0, 0))

    def test_match_start_fails_in_the_menu_poll(self):
        # Only type 1 can be loaded; the match start draws another type for
        # ship 1, so its creation fails inside the menu poll.
        g = Generator().skip(STARTUP_DRAWS[True])
        x1, type1 = 6 + g.random(11), g.random(6)
        self.assertNotIn(type1, (0, 1))
        with tempfile.TemporaryDirectory() as tmp:
            cwd = copy_data(tmp, drop=("Spy2.3ds", "Spy3.3ds", "Spy4.3ds", "Spy5.3ds"))
            (state,) = run(script("set kills 2 3", "timer Timer1", "menu select 3", "timer Timer1 Return", "dump"),
                           duel=True, cwd=cwd)
        self.assertEqual(state["errors"], ["error in procedure Timer1Timer(Keyboard)"])
        self.assertEqual(state["kills"], [0, 0])
        s1, s2 = ship(state, 1), ship(state, 2)
        self.assertEqual(s1["pos"], [x1, 0, 44])
        self.assertFalse(s1["AI_Active"])
        self.assertEqual(s1["life"], 25)
        self.assertEqual(s2["pos"], [-4, 0, 44])
        self.assertTrue(state["menu"]["visible"])
        self.assertEqual(state["seed"], g.seed)

    def test_respawn_failure_is_retried_on_the_next_beat(self):
        with tempfile.TemporaryDirectory() as tmp:
            cwd = copy_data(tmp, drop=("Spy2.3ds", "Spy3.3ds", "Spy4.3ds", "Spy5.3ds"))
            states = run(script("set ship 2 life 0", "frame 0.02", "dump",
                                ["timer Timer2", "dump"] * 4), duel=True, cwd=cwd)
        self.assertTrue(states[1]["errors"], "the first respawn should fail")
        g = Generator(states[0]["seed"])
        for before, after in zip(states, states[1:]):
            if ship(before, 2)["life"] > 0:
                break
            x, z, kind = 6 - g.random(11), 44 + g.random(22), g.random(6)
            s = ship(after, 2)
            self.assertEqual(s["pos"], [x, 0, z])
            if kind in (0, 1):
                self.assertEqual(after["errors"], [])
                self.assertEqual(s["life"], 25)
            else:
                self.assertEqual(len(after["errors"]), 1)
                self.assertIn(f"Spy{kind}.3ds", after["errors"][0])
                self.assertNotIn("error in procedure", after["errors"][0])
                self.assertEqual(s["life"], 0)
                self.assertTrue(s["destroyed"])
            self.assertEqual(after["seed"], g.seed)
        self.assertGreater(ship(states[-1], 2)["life"], 0, "no respawn succeeded in four beats")


if __name__ == "__main__":
    unittest.main()
