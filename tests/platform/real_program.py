"""The real program in a small window on a virtual display, driven with
xdotool and given a settings file of its own with --config: the frame cap,
the game's fixed pace at a low frame rate, and taps shorter than the menu
poll's interval on keys bound by the file.

Usage: real_program.py PROGRAM [TEST ...], from the folder that holds
3dModels, with DISPLAY set."""
import json
import os
import re
import signal
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = ""


class Game:
    """The program running windowed at 320 x 240 with the given settings."""

    def __init__(self, settings):
        self.folder = tempfile.mkdtemp()
        self.config = os.path.join(self.folder, "settings.toml")
        self.dump = os.path.join(self.folder, "state.json")
        with open(self.config, "w") as f:
            f.write('[window]\nmode = "windowed"\nwidth = 320\nheight = 240\n' + settings)

    def __enter__(self):
        self.process = subprocess.Popen(["./" + PROGRAM, "--config", self.config, "--dump-at-exit", self.dump])
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", PROGRAM],
                               capture_output=True, text=True, timeout=60, check=True)
        self.window = found.stdout.split()[0]
        time.sleep(0.5)
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        shutil.rmtree(self.folder)

    def tap(self, key, seconds=0.02):
        subprocess.run(["xdotool", "keydown", key, "sleep", str(seconds), "keyup", key], check=True)

    def frame_rate(self):
        """The rate the caption shows: once a second the program writes it."""
        caption = subprocess.run(["xdotool", "getwindowname", self.window], capture_output=True, text=True,
                                 check=True).stdout
        return float(re.search(r"([0-9.]+) FPS", caption).group(1))

    def settings(self):
        with open(self.config) as f:
            return f.read()

    def end(self):
        """Ends the program as the desktop would; its state at the end."""
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=10)
        with open(self.dump) as f:
            return json.load(f)


class FrameCap(unittest.TestCase):
    def median_rate(self, max_fps):
        with Game(f"[display]\nvsync = false\nmax_fps = {max_fps}\n") as game:
            # "DeathMach(Human Vs Human)" is highlighted at the start: frames run.
            game.tap("Return", 0.15)
            time.sleep(2)
            rates = []
            for _ in range(5):
                time.sleep(1.05)
                rates.append(game.frame_rate())
            print(f"max_fps {max_fps}: {rates} frames per second")
            return statistics.median(rates)

    def test_frames_keep_to_the_cap(self):
        cap = 30
        # Without the cap the machine must make frames well above it, or the
        # test could not tell the two apart.
        self.assertGreater(self.median_rate(0), 1.35 * cap)
        self.assertAlmostEqual(self.median_rate(cap), cap, delta=0.1 * cap)


class FixedClock(unittest.TestCase):
    def test_the_game_keeps_its_pace_at_fifteen_drawings_a_second(self):
        with Game("[display]\nvsync = false\nmax_fps = 15\n") as game:
            started = time.monotonic() - 0.5  # the window showed half a second ago
            game.tap("Return", 0.05)  # "DeathMach(Human Vs Human)": the bots fight on
            time.sleep(20)
            drawn = game.frame_rate()
            ran = time.monotonic() - started
            state = game.end()
        print(f"{ran:.2f} s of real time, {drawn} drawings a second: game clock {state['wall']:.2f} s, "
              f"{state['frames']} frames over {state['newTime']:.2f} s of frame time")
        self.assertLess(drawn, 16)
        self.assertAlmostEqual(state["wall"], ran, delta=0.5)
        self.assertAlmostEqual(state["frames"] / state["newTime"], 60, delta=1)
        self.assertGreater(state["newTime"], 18)


class Keys(unittest.TestCase):
    def test_taps_on_keys_from_the_settings_file(self):
        with Game('[keys.menu]\nnext = ["J"]\nchoose = ["Space"]\n') as game:
            # The mute key switches the sound off and the settings file keeps it.
            game.tap("m")
            for _ in range(30):
                if "mute = true" in game.settings():
                    break
                time.sleep(0.1)
            self.assertIn("mute = true", game.settings())
            self.assertIn('next = ["J"]', game.settings())
            # From "DeathMach(Human Vs Human)", four taps of 20 ms, each
            # between two polls 100 ms apart, walk down to "Exit"; a tap of
            # the choose key carries it out.
            for _ in range(4):
                game.tap("j")
                time.sleep(0.3)
            game.tap("space")
            self.assertEqual(game.process.wait(timeout=10), 0)


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
