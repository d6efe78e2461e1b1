"""Long bot-against-bot runs at frame times from 1 ms to 250 ms keep every
velocity, position and gauge finite."""
import math
import unittest

from zsim import run, script

SHIP_NUMBERS = ("pos", "V", "a_roll", "life", "Shield_Energy", "Ammo_Energy", "Fuel")


def non_finite(state, camera=True):
    """Names of the numbers of a state that are not finite (the runner
    prints those as null)."""
    bad = []
    for s in state["ships"]:
        for key in SHIP_NUMBERS:
            values = s[key] if isinstance(s[key], list) else [s[key]]
            if not all(isinstance(v, (int, float)) and math.isfinite(v) for v in values):
                bad.append(f"ship {s['slot']} {key}")
    for name, gauge in state["hud"].items():
        if not all(isinstance(v, (int, float)) and math.isfinite(v) for v in gauge.values()):
            bad.append(name)
    for key in ("cam", "offset") if camera else ():
        if not all(isinstance(v, (int, float)) and math.isfinite(v) for v in state["camera"][key]):
            bad.append(key)
    return bad


class FiniteState(unittest.TestCase):
    def test_bots_fighting_at_any_frame_time(self):
        for dt in (0.001, 0.004, 1 / 60, 0.05, 0.1, 0.25):
            with self.subTest(dt=dt):
                seconds = min(60, 3000 * dt)
                states = run(script("timer Timer1", "menu select 3", "timer Timer1 Return", "set ship 2 AI_Active 1",
                                    [f"run {seconds / 10} {1 / dt}", "dump"] * 10))
                self.assertGreater(states[-1]["frames"], 0.9 * seconds / dt)
                for state in states:
                    self.assertEqual(non_finite(state), [], f"at {state['wall']} s")

    def test_asteroid_push_at_an_overflowing_speed(self):
        # The push grows with the square of the speed; from a speed whose
        # square no single holds it would give an infinite velocity. The
        # ship keeps its velocity instead, and the contact still costs
        # shield. (Flying 3e19 units a frame, it leaves the camera's
        # distance rule behind: that is not checked here.)
        states = run(script("set ship 2 pos 200 0 60", "set ship 1 pos 37.5 -3e19 19", "set ship 1 V 0 3e19 0",
                            "frame 0.02", "dump", "frame 0.02", "dump"), duel=True)
        for state in states:
            self.assertEqual(non_finite(state, camera=False), [])
        self.assertEqual(states[0]["texts"]["Panel1"], "Asteroid Collision\u2116:9")
        self.assertEqual(states[0]["ships"][0]["Shield_Energy"], 33)


if __name__ == "__main__":
    unittest.main()
