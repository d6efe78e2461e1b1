"""Contacts: shots against ships (the damage rule), shots against asteroids,
ships against ships and ships against asteroids. All in the duel arena,
whose asteroid field is fixed from one start to the next."""
import unittest

from zsim import APART, Generator, f32, run, script, ship

# Asteroids of the duel field with nothing else near them.
ROCK_SMALL = ([37, 0, 19], 9, 0.6)   # centre, index, contact radius
ROCK_HALF = ([22, 0, -38], 31, 1.0)


def hit_outcome(g, S, F):
    """Draws of one hit after the damage left shield S and life F: returns
    the number of sparks made and the sound's sample."""
    sparks = 0
    count = g.random(15) + 6
    if S >= F:
        g.skip(4 * count + 4 * 9)  # shield sparks and shield flash
        sparks += count + 9
    count = g.random(15) + 6
    if S < F:
        g.skip(5 * count)  # hull sparks, each with its own size
        sparks += count
    if S <= F:
        g.skip(4 * 9)  # hull flash
        sparks += 9
    sound = f"Hit{g.random(3) + 1}.wav" if S >= F else f"HitDamage{g.random(1) + 1}.wav"
    return sparks, sound


class ShotsOnShips(unittest.TestCase):
    def check_hits(self, before, after, shield_life_after_each_hit):
        g = Generator(before["seed"])
        sparks = 0
        sounds = []
        for S, F in shield_life_after_each_hit:
            n, sound = hit_outcome(g, S, F)
            sparks += n
            sounds.append({"sample": sound, "on": "Spy2", "min": 8, "max": 10000})
        self.assertEqual(after["sounds"], sounds)
        self.assertEqual(after["seed"], g.seed)
        self.assertEqual((after["next"]["sparks"] - before["next"]["sparks"]) % 100, sparks % 100)

    def test_five_hits_from_full_shield(self):
        # Five shots fired 0.1 s apart while ship 1 follows the first one,
        # so they fly bunched; ship 2 is then put where they are and takes
        # all five in one contact pass, before any regeneration.
        follow = [198.9, 197.81, 196.73, 195.66]
        states = run(script(APART, "frame 0.1 U",
                            [f"set ship 1 pos {x} 0 0\nframe 0.1 U" for x in follow],
                            "set ship 1 pos 200 0 30", "set ship 2 pos 194.57 0 0", "dump", "frame 0.001", "dump"),
                     duel=True)
        before, after = states
        s2 = ship(after, 2)
        # 35 -> 32 -> 29 -> 26 -> 23 with life untouched; at 23 the shield
        # is no longer above life: life 25 - 3/23, shield 20.
        self.assertAlmostEqual(s2["life"], f32(25 - 3 / 23), places=5)
        self.assertAlmostEqual(s2["Shield_Energy"], 20 + 0.001, places=5)
        self.assertEqual([s["damage"] for s in after["shots"]], [0] * 5)
        self.check_hits(before, after, [(32, 25), (29, 25), (26, 25), (23, 25), (20, 25 - 3 / 23)])

    def test_damage_rule(self):
        cases = [
            # shield, life before; shield, life after one hit of 3
            (35, 25, 32, 25),            # shield above life takes it alone
            (30, 29.5, 27, 29.5),        # ... even when it ends below life
            (28, 25, 25, 25),            # ends equal: all three flash bursts
            (25, 25, 22, 25 - 3 / 25),   # not above life: life loses 3 / S
            (0.5, 25, -2.5, 19),         # a weak shield multiplies the damage
            (0.005, 1000, 0.005 - 3, 400),  # from 0.001 on: 3 / S
            (0.0005, 25, 0.0005 - 3, 22),  # below 0.001: the full 3
            (0, 25, f32(1e-7) - 3, 22),
            (-4, 25, -7, 22),
        ]
        for S0, F0, S1, F1 in cases:
            with self.subTest(shield=S0, life=F0):
                states = run(script(APART, "frame 0.125 U",
                                    "set ship 1 pos 200 0 30", "set ship 2 pos 198.625 0 0",
                                    f"set ship 2 Shield_Energy {S0}", f"set ship 2 life {F0}", "dump",
                                    "frame 0.000001", "dump"), duel=True)
                before, after = states
                s2 = ship(after, 2)
                self.assertAlmostEqual(s2["Shield_Energy"], S1, places=4)
                self.assertAlmostEqual(s2["life"], F1, places=4)
                self.assertEqual(after["shots"][0]["damage"], 0)
                self.check_hits(before, after, [(S1, F1)])

    def test_own_shots_pass_through(self):
        # Ship 1 put onto its own shot: no hit.
        (state,) = run(script(APART, "frame 0.125 U",
                              "set ship 1 pos 198.625 0 0", "frame 0.125", "dump"), duel=True)
        self.assertGreater(state["shots"][0]["life"], 0)
        self.assertEqual(ship(state, 1)["Shield_Energy"], 35)


class ShotsOnAsteroids(unittest.TestCase):
    def test_shot_ends_within_reach(self):
        (cx, _, cz), index, reach = ROCK_HALF
        cases = [
            # where the shot stands after its first step, ends there?
            (reach, True),        # exactly at the reach
            (reach + 0.005, False),
        ]
        for offset, ends in cases:
            with self.subTest(offset=offset):
                # The first step of 0.125 s carries the shot 1.375 units.
                before, after = run(script(f"set ship 1 pos {cx + offset + 1.375} 0 {cz}", "set ship 2 pos 200 0 60",
                                           "frame 0.125 U", "dump", "frame 0.125", "dump"), duel=True)
                shot = after["shots"][0]
                self.assertEqual(shot["damage"] == 0, ends)
                if not ends:
                    continue
                self.assertEqual(shot["pos"], before["shots"][0]["pos"])
                g = Generator(before["seed"])
                count = g.random(15) + 6
                g.skip(4 * count + 1)
                self.assertEqual(after["seed"], g.seed)
                impact = [s for s in after["sparks"] if s["owner"] == ""]
                self.assertEqual(len(impact), count)
                self.assertTrue(all(s["life"] == 0.5 - 0.125 for s in impact))
                self.assertEqual(after["sounds"],
                                 [{"sample": "HitDamage1.wav", "on": "shot1", "min": 8, "max": 10000}])

    def test_a_two_second_frame_cannot_carry_a_shot_through_an_asteroid(self):
        # The frame counts as 0.25 s: the shot flies 2.75 units, to the
        # asteroid's centre, and ends there in the next frame's contact pass
        # (in 2 s it flew 22 units, far past the asteroid).
        (cx, _, cz), index, reach = ROCK_HALF
        before, after = run(script(f"set ship 1 pos {cx + 2.75} 0 {cz}", "set ship 2 pos 200 0 60", "frame 2 U", "dump",
                                   "frame 0.02", "dump"), duel=True)
        self.assertEqual(before["shots"][0]["pos"], [cx, 0, cz])
        self.assertEqual(after["shots"][0]["damage"], 0)


class ShipsTouching(unittest.TestCase):
    def test_ship_pairs(self):
        dt = 0.02
        cases = [
            # ship 2's x (ship 1 at 200, nose to -x), settings, expected:
            # destroyed (1, 2), life (1, 2), kills
            (199.5, [], (True, True), (0, 0), [1, 1]),
            (199.5, ["set ship 2 Shield_Energy 10"], (False, True), (24, 0), [1, 0]),
            (199.5, ["set ship 1 life 1000", "set ship 2 life 1000"], (False, False), (922, 922), [0, 0]),
            (198.2, ["set ship 1 life 1000", "set ship 2 life 1000"], (False, False), (922, 922), [0, 0]),
            (198.19, [], (False, False), (25, 25), [0, 0]),  # ahead probe 1.01 away
        ]
        for x2, settings, destroyed, life, kills in cases:
            with self.subTest(x2=x2, settings=settings):
                (state,) = run(script("set ship 1 pos 200 0 0", f"set ship 2 pos {x2} 0 0", settings,
                                      f"frame {dt}", "dump"), duel=True)
                s1, s2 = ship(state, 1), ship(state, 2)
                self.assertEqual((s1["destroyed"], s2["destroyed"]), destroyed)
                self.assertEqual((s1["life"], s2["life"]), life)
                self.assertEqual(state["kills"], kills)
                touched = life != (25, 25)
                clank = [e for e in state["sounds"] if e["sample"] == "uderzenie w metal 2.wav"]
                self.assertEqual(clank, [{"sample": "uderzenie w metal 2.wav", "on": "Spy2", "min": 10,
                                          "max": 10000}] if touched else [])
                self.assertAlmostEqual(state["soundGate"], 0.1 - dt if touched else 0, places=9)
                # Survivors were pushed apart at dt units per frame, then
                # moved and damped once by their own update.
                for s, away in ((s1, 1), (s2, -1)):
                    if s["destroyed"]:
                        self.assertEqual(s["V"], [0, 0, 0])
                    elif touched:
                        self.assertAlmostEqual(s["V"][0], away * dt * 0.99, places=7)
                        self.assertEqual(f32(s["Shield_Energy"]), f32(dt))
                    else:
                        self.assertEqual(s["V"], [0, 0, 0])

    def test_ships_on_the_same_spot_keep_their_velocities(self):
        (state,) = run(script("set ship 1 pos 200 0 0", "set ship 2 pos 200 0 0", "set ship 1 life 1000",
                              "set ship 2 life 1000", "set ship 1 V 0 0 0.5", "set ship 2 V 0 0 -0.5",
                              "frame 0.02", "dump"), duel=True)
        s1, s2 = ship(state, 1), ship(state, 2)
        self.assertEqual((s1["life"], s2["life"]), (922, 922))
        self.assertEqual(s1["V"][:2] + [f32(s1["V"][2])], [0, 0, f32(0.5 * 0.99)])
        self.assertEqual(s2["V"][:2] + [f32(s2["V"][2])], [0, 0, f32(-0.5 * 0.99)])
        self.assertEqual(s1["pos"], [200, 0, 0.5])


class ShipOnAsteroid(unittest.TestCase):
    def test_contact_response(self):
        (cx, _, cz), index, reach = ROCK_SMALL
        dt = 0.02
        cases = [
            # ship's offset from the centre (nose to -x), settings,
            # velocity x after the contact, shield, life
            (0.5, [], 0.25 * 3 * dt, 35 - 100 * dt, 25),     # centre probe
            (-0.5, [], -0.25 * 3 * dt, 35 - 100 * dt, 25),   # centre wins over behind
            (1.0, [], 0.1 * 3 * dt, 35 - 100 * dt, 25),      # only the probe ahead
            (-1.0, [], -0.1 * 3 * dt, 35 - 100 * dt, 25),    # only the probe behind
            # moving at 0.1: moved and damped before the contact
            (0.4, ["set ship 1 V 0.1 0 0"], (0.099 + 0.25) * (3 * dt + 0.4 * 0.099), 35 - 100 * dt, 25),
            # shield regenerates, then falls to -0.98: life goes too
            (0.5, ["set ship 1 Shield_Energy 1"], 0.25 * 3 * dt, 1 + dt - 100 * dt, 25 - 10 * dt),
            (1.5, [], 0, 35, 25),                             # out of reach
        ]
        for offset, settings, vx, shield, life in cases:
            with self.subTest(offset=offset, settings=settings):
                (state,) = run(script("set ship 2 pos 200 0 60", f"set ship 1 pos {cx + offset} 0 {cz}", settings,
                                      f"frame {dt}", "dump"), duel=True)
                s1 = ship(state, 1)
                self.assertAlmostEqual(s1["V"][0], vx, places=6)
                self.assertEqual(s1["V"][1:], [0, 0])
                self.assertAlmostEqual(s1["Shield_Energy"], shield, places=5)
                self.assertAlmostEqual(s1["life"], life, places=5)
                contact = shield != 35
                self.assertEqual(state["texts"]["Panel1"],
                                 f"Asteroid Collision\u2116:{index}" if contact else "no Collision")
                self.assertEqual(state["sounds"], [{"sample": "GroundCollision.wav", "on": "Spy1", "min": 10,
                                                    "max": 10000}] if contact else [])


if __name__ == "__main__":
    unittest.main()
