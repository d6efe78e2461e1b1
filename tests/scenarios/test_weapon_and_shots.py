"""The ship weapon (fire rate, ammunition, sparks, sound) and the flight,
end and fade-out of a shot."""
import unittest

from zsim import APART, Generator, run, script, ship


class FireRate(unittest.TestCase):
    def frames_with_shots(self, dt, frames, ammo=None):
        setup = APART + ([f"set ship 1 Ammo_Energy {ammo}"] if ammo is not None else [])
        states = run(script(setup, "dump", [f"frame {dt} U", "dump"] * frames), duel=True)
        fired = []
        for k, (before, after) in enumerate(zip(states, states[1:]), start=1):
            shots = (after["next"]["shots"] - before["next"]["shots"]) % 100
            self.assertIn(shots, (0, 1))
            sounds = [e for e in after["sounds"] if e["sample"] == "Vibro.WAV"]
            self.assertEqual(len(sounds), shots)
            a0, a1 = ship(before, 1)["Ammo_Energy"], ship(after, 1)["Ammo_Energy"]
            regen = 2 * dt if a0 < 10 else 0
            self.assertAlmostEqual(a1, a0 + regen - shots, places=5)
            # Each shot draws speed and x, y, z for six sparks; nothing
            # else draws in this arena.
            self.assertEqual(after["seed"], Generator(before["seed"]).skip(24 * shots).seed)
            if shots:
                fired.append(k)
                self.assertEqual(sounds[0], {"sample": "Vibro.WAV", "on": "Spy1", "min": 10, "max": 10000})
                shot = next(s for s in after["shots"] if s["slot"] == after["next"]["shots"])
                self.assertEqual(shot["owner"], "Spy1")
                self.assertEqual(shot["damage"], 3)
                self.assertEqual(shot["dir"], [-1, 0, 0])
                self.assertAlmostEqual(shot["a"], 11 - dt, places=5)
                self.assertAlmostEqual(shot["pos"][0], 200 - 11 * dt, places=4)
        return fired

    def test_one_shot_per_completed_interval(self):
        cases = [
            # frame time, frames held, start ammunition, frames that fire
            (0.03, 16, None, [4, 8, 12, 16]),
            (0.02, 18, None, [6, 12, 18]),  # 5 x 0.02 leaves a rounding rest
            (0.05, 8, None, [2, 4, 6, 8]),
            (0.25, 4, None, [1, 2, 3, 4]),
            (0.03, 12, 0.75, [8]),  # 0.99 when the first interval ends: lost
        ]
        for dt, frames, ammo, expected in cases:
            with self.subTest(dt=dt, ammo=ammo):
                self.assertEqual(self.frames_with_shots(dt, frames, ammo), expected)

    def test_shots_take_the_pool_in_a_ring(self):
        states = run(script(APART, "set ship 1 Ammo_Energy 1000", "frame 0.25 U", "dump",
                            ["frame 0.25 U"] * 98, "dump", "frame 0.25 U", "dump"), duel=True)
        self.assertEqual([s["next"]["shots"] for s in states], [1, 99, 0])
        self.assertEqual(ship(states[-1], 1)["Ammo_Energy"], 900)


class ShotFlight(unittest.TestCase):
    def test_flight_distance_and_fade(self):
        # Speed 11, slowing 1 per second for 3 s: 28.5 + 1.5 t units with
        # frames of t seconds; it ends at speed 8 and fades where it ended.
        cases = [
            # frame time, frame of the first shot
            (0.25, 1),
            (0.125, 1),
            (0.0625, 2),
            (0.03125, 4),
        ]
        for dt, first in cases:
            with self.subTest(dt=dt):
                steps = int(3 / dt)
                fade = 17  # frames of 0.03 s until the fade has run out
                states = run(script(APART, [f"frame {dt} U"] * first, "dump",
                                    [f"frame {dt}"] * (steps - 2), "dump", f"frame {dt}", "dump",
                                    "frame 0.03", "dump", ["frame 0.03"] * (fade - 2), "dump", "frame 0.03", "dump"),
                             duel=True)
                fired, flying, ended, fading, almost, faded = (s["shots"][0] for s in states)
                self.assertEqual(fired["slot"], 1)
                self.assertGreater(flying["life"], 0)
                self.assertEqual(ended["life"], 0)
                self.assertEqual(ended["damage"], 0)
                self.assertEqual(ended["pos"], [200 - (28.5 + 1.5 * dt), 0, 0])
                self.assertEqual(ended["a"], 8)
                self.assertTrue(ended["fading"])
                # First fade step: three times the size, alpha twice the
                # time left of 0.5 s.
                self.assertAlmostEqual(fading["tag"], 0.47, places=6)
                self.assertAlmostEqual(fading["alpha"], 0.94, places=6)
                self.assertAlmostEqual(fading["width"], 3 - 0.3, places=5)
                self.assertTrue(almost["fading"])
                self.assertFalse(faded["fading"])
                self.assertEqual(faded["tag"], 0)
                self.assertLessEqual(faded["alpha"], 0)
                self.assertEqual(faded["width"], 0)
                self.assertTrue(faded["visible"])
                for s in (fading, almost, faded):
                    self.assertEqual(s["pos"], ended["pos"])


if __name__ == "__main__":
    unittest.main()
