"""The frame: camera rule, camera pull, the turning light, the asteroids'
mesh choice by distance to the camera, F5 and Escape, and frame time
across a pause."""
import math
import unittest

from zsim import run, script, ship


def camera_position(state):
    return [c + o for c, o in zip(state["camera"]["cam"], state["camera"]["offset"])]


class Camera(unittest.TestCase):
    def test_offset_follows_the_pilots_distance(self):
        cases = [
            # ship 2's position (ship 1 at 200 0 0)
            [212, 0, 0],
            [200, 0, 5],
            [200, 0, 0],  # same point: the camera sits on its target
        ]
        for pos in cases:
            with self.subTest(pos=pos):
                (state,) = run(script("set ship 1 pos 200 0 0", "set ship 2 pos {} {} {}".format(*pos),
                                      "set ship 1 life 1000", "set ship 2 life 1000", "frame 0.02", "dump"),
                               duel=True)
                d = math.dist(ship(state, 1)["pos"], ship(state, 2)["pos"])
                x, y, z = state["camera"]["offset"]
                self.assertAlmostEqual(y, d / 1.2, places=4)
                self.assertAlmostEqual(x, d / 4, places=4)
                self.assertAlmostEqual(z, d / 4, places=4)

    def test_each_ship_pulls_the_target_one_percent(self):
        (state,) = run(script("set ship 1 pos 100 0 0", "set ship 2 pos 0 0 100", "frame 0.02", "dump"), duel=True)
        # Ship 2 is updated before ship 1; the target starts at (0, 0, 1).
        cam = [0, 0, 1]
        for pos in ([0, 0, 100], [100, 0, 0]):
            cam = [c + (p - c) * 0.01 for c, p in zip(cam, pos)]
        for got, want in zip(state["camera"]["cam"], cam):
            self.assertAlmostEqual(got, want, places=5)

    def test_asteroids_near_the_camera_show_the_near_mesh(self):
        # The camera's target moves with the ships; the mesh choice must use
        # where the camera is now.
        (state,) = run(script("menu hide", "run 3 60", "dump asteroids"), duel=True)
        cam = camera_position(state)
        near = [a["i"] for a in state["asteroids"] if math.dist(cam, a["pos"]) <= 15]
        self.assertTrue(near)
        self.assertEqual([a["i"] for a in state["asteroids"] if a["master"] == 2], near)

    def test_light_turns_five_degrees_a_second(self):
        (state,) = run(script(["frame 0.25"] * 8, "dump"), duel=True)
        x, y, z = state["camera"]["light_up"]
        self.assertAlmostEqual(math.degrees(math.atan2(x, y)), 10, places=4)


class FrameKeys(unittest.TestCase):
    def test_f5_clears_the_kill_counters_while_the_arena_runs(self):
        states = run(script("set kills 3 4", "frame 0.02 F5", "dump", "set kills 3 4", "timer Timer1",
                            "frame 0.02 F5", "dump"), duel=True)
        self.assertEqual(states[0]["kills"], [0, 0])
        # The menu is up and has stopped the frames: F5 is not polled.
        self.assertFalse(states[1]["cadencer"])
        self.assertEqual(states[1]["kills"], [3, 4])

    def test_escape_toggles_the_menu_and_pauses_300_ms(self):
        states = run(script("menu hide", "frame 0.02 Escape", "dump", "frame 0.02 Escape", "dump"), duel=True)
        self.assertEqual([s["menu"]["visible"] for s in states], [True, False])
        self.assertEqual([s["wall"] for s in states], [0.3, 0.6])

    def test_a_long_frame_counts_as_a_quarter_second(self):
        # A stopped process, a stall or a debugger makes one long frame: the
        # game moves on by 0.25 s, in a frame of the `frame` command and in
        # one that `run` makes after 110 s. Before, the clock went 10 s below
        # zero and an empty ammunition gauge refilled to several times its
        # maximum.
        for command in ("frame 110", "run 110 0.0090909091"):
            with self.subTest(command=command):
                (state,) = run(script("menu hide", "set ship 2 Ammo_Energy 0", command, "dump"), duel=True)
                self.assertEqual(state["frames"], 1)
                self.assertEqual(state["newTime"], 0.25)
                self.assertEqual(state["clock"], 99.75)
                s2 = ship(state, 2)
                self.assertLess(s2["Ammo_Energy"], s2["Ammo_Energy_max"])

    def test_frame_time_leaves_out_the_pause(self):
        # Half a second of play, a minute under the menu, half a second of
        # play. The menu stops the frames at the poll at 0.6 s (the poll
        # comes before the frame due at the same instant) and lets them run
        # again at 60.6 s: frame time and the match clock count one second.
        states = run(script("menu hide", "run 0.5 50", "dump", "menu show", "run 60 50", "dump",
                            "menu hide", "run 0.5 50", "dump"), duel=True)
        first, paused, resumed = states
        self.assertEqual((first["frames"], first["newTime"]), (25, 0.5))
        self.assertFalse(paused["cadencer"])
        self.assertEqual(paused["frames"], 29)
        self.assertAlmostEqual(paused["newTime"], 0.58, places=9)
        self.assertEqual(resumed["frames"], 50)
        self.assertAlmostEqual(resumed["newTime"], 1.0, places=9)
        self.assertAlmostEqual(resumed["clock"], 99, places=3)


if __name__ == "__main__":
    unittest.main()
