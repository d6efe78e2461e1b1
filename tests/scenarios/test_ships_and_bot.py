"""Ship destruction (explosion, kill credit) and the bot pilot (targeting,
steering, throttle, aim and random wander)."""
import math
import unittest

from zsim import BOTS_OFF, Generator, run, script, ship


class Destruction(unittest.TestCase):
    def test_explosion_and_kill_credit(self):
        cases = [
            # duel build, ship destroyed, kills after
            (True, 1, [0, 1]),
            (True, 2, [1, 0]),
            (False, 3, [0, 0]),
            (False, 5, [0, 0]),
        ]
        for duel, slot, kills in cases:
            with self.subTest(duel=duel, slot=slot):
                before, after, again = run(script([] if duel else BOTS_OFF, "frame 0.02",
                                                  f"set ship {slot} life 0", "dump", "frame 0.02", "dump",
                                                  "frame 0.02", "dump"), duel=duel)
                g = Generator(before["seed"])
                puffs = g.random(22) + 23
                g.skip(5 * puffs)  # size, speed, x, y, z of each puff
                self.assertTrue(23 <= puffs <= 44)
                self.assertEqual(after["seed"], g.seed)
                debris = [s for s in after["sparks"] if s["owner"] == ""]
                self.assertEqual(len(debris), puffs)
                self.assertTrue(all(abs(s["life"] - (0.9 - 0.02)) < 1e-6 for s in debris))
                s = ship(after, slot)
                self.assertTrue(s["destroyed"])
                self.assertFalse(s["visible"])
                self.assertEqual((s["life"], s["V"], s["a_roll"]), (0, [0, 0, 0], 0))
                self.assertEqual(after["kills"], kills)
                self.assertEqual([e for e in after["sounds"] if e["sample"] == "boomMesh.wav"],
                                 [{"sample": "boomMesh.wav", "on": f"Spy{slot}", "min": 15, "max": 10000}])
                # Destroyed already: no second explosion, credit or sound.
                self.assertEqual(again["seed"], after["seed"])
                self.assertEqual(again["kills"], kills)
                self.assertEqual(again["sounds"], [])
                self.assertEqual(ship(again, slot)["duit_command"], "Destroy_Player1")


class BotTargets(unittest.TestCase):
    def test_nearest_living_ship_within_33(self):
        cases = [
            # the bot's slot, settings, expected target
            (1, ["set ship 2 pos 210 0 0", "create ship 3 200 0 20 1"], 2),
            (1, ["set ship 2 pos 210 0 0", "create ship 3 200 0 10 1"], 3),  # tie: higher slot
            (1, ["set ship 2 pos 233 0 0"], 2),                              # exactly 33
            (1, ["set ship 2 pos 233.01 0 0"], 0),
            (1, ["set ship 2 pos 220 0 0", "create ship 32 205 0 0 1"], 2),  # slot 32 never
            # Ship 3 is updated before ship 1: ship 1's life is gone but it
            # is not destroyed yet; the bot skips it all the same.
            (3, ["set ship 2 pos 220 0 0", "create ship 3 200 0 10 1", "set ship 1 life 0"], 2),
        ]
        for bot, settings, target in cases:
            with self.subTest(bot=bot, settings=settings):
                (state,) = run(script("set ship 1 pos 200 0 0", "set ship 2 pos 500 0 500", settings,
                                      f"set ship {bot} AI_Active 1", "frame 0.02", "dump"), duel=True)
                self.assertEqual(ship(state, bot)["nBot_target"], target)


def wander(g):
    """The bot's random wander: returns (turn, thrust) it adds."""
    if g.random(5) == 3:
        return 0, 1
    if g.random(5) == 2:
        return 1, 0
    if g.random(5) == 1:
        return -1, 0
    return 0, 0


class BotPilot(unittest.TestCase):
    def test_steering_throttle_and_aim(self):
        dt = 0.1  # long enough for the first shot to leave at once
        deg = math.radians

        def at_angle(a, dist=10):  # a target at a degrees left of the nose
            return f"{200 - dist * math.cos(deg(a))} 0 {dist * math.sin(deg(a))}"

        cases = [
            # ship 2's position, settings, turn (+1 right), thrust (+1 forward,
            # -0.5 reverse), fires; ship 1 at 200 0 0, nose to -x, right to -z
            ("190 0 0", [], -1, 1, True),          # dead ahead: turns left
            ("200 0 -10", [], 1, 1, False),        # on the right
            ("200 0 10", [], -1, 1, False),        # on the left
            (at_angle(16.5), [], -1, 1, True),     # within the aim chord 0.3
            (at_angle(-16.5), [], 1, 1, True),
            (at_angle(18), [], -1, 1, False),
            ("203 0 0", [], 0, 0.5, False),        # 3 behind: reverse, then forward
            ("197 0 0", ["set ship 1 Shield_Energy 20"], 0, -1, True),  # shield not above life
        ]
        for pos, settings, turn, thrust, fires in cases:
            with self.subTest(pos=pos, settings=settings):
                before, after = run(script("set ship 1 pos 200 0 0", f"set ship 2 pos {pos}", settings,
                                           "set ship 1 AI_Active 1", "dump", f"frame {dt}", "dump"), duel=True)
                g = Generator(before["seed"])
                if fires:
                    g.skip(24)
                w_turn, w_thrust = wander(g)
                self.assertEqual(after["seed"], g.seed)
                s = ship(after, 1)
                self.assertEqual(s["nBot_target"], 2)
                self.assertEqual(after["next"]["shots"], 1 if fires else 0)
                self.assertAlmostEqual(s["a_roll"], 0.98 * 1.5 * dt * (turn + w_turn), places=6)
                # Forward adds 20 / 200 x dt along the nose (-x), reverse half.
                self.assertAlmostEqual(s["V"][0], -0.99 * 0.01 * (thrust + w_thrust), places=6)

    def test_wander_without_target(self):
        frames = 1000
        states = run(script("set ship 1 pos 500 0 500", "set ship 2 pos -500 0 -500", "set ship 1 AI_Active 1",
                            "dump", ["frame 0.02", "dump"] * frames), duel=True)
        counts = {"Foward_Go": 0, "Right_roll": 0, "Left_roll": 0, "none": 0}
        for before, after in zip(states, states[1:]):
            g = Generator(before["seed"])
            turn, thrust = wander(g)
            command = {(0, 1): "Foward_Go", (1, 0): "Right_roll", (-1, 0): "Left_roll", (0, 0): "none"}[turn, thrust]
            s = ship(after, 1)
            self.assertEqual((s["nBot_target"], s["duit_command"]), (0, command))
            self.assertEqual(after["seed"], g.seed)
            counts[command] += 1
        for command, p in (("Foward_Go", 1 / 5), ("Right_roll", 4 / 25), ("Left_roll", 16 / 125),
                           ("none", 64 / 125)):
            sigma = math.sqrt(frames * p * (1 - p))
            self.assertLess(abs(counts[command] - frames * p), 4 * sigma, command)


if __name__ == "__main__":
    unittest.main()
