"""The real program in a small window on a virtual display, driven with
xdotool and given a settings file of its own with --config: the frame cap,
the game's fixed pace at a low frame rate, and taps shorter than the menu
poll's interval on keys bound by the file, and one effect per press of
Escape and the menu's keys, checked against the game's own recording; a
message box inside the window, read back from the window's pixels.

Usage: real_program.py PROGRAM [TEST ...], from the folder that holds
3dModels, with DISPLAY set."""
import json
import os
import re
import signal
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = ""


class Game:
    """The program running windowed at 320 x 240 with the given settings."""

    def __init__(self, settings, path=None, options=(), folder=None):
        self.path = path  # $PATH for the program; None: the test's own
        self.options = list(options)  # more of its command line
        # A folder of the caller's outlives the run (for the next start).
        self.keep = folder is not None
        self.folder = folder or tempfile.mkdtemp()
        self.config = os.path.join(self.folder, "settings.toml")
        self.dump = os.path.join(self.folder, "state.json")
        if settings is not None:  # None: the program writes the file, as at a first start
            with open(self.config, "w") as f:
                f.write('[window]\nmode = "windowed"\nwidth = 320\nheight = 240\n' + settings)

    def __enter__(self):
        # The recordings go to the game's own folder too.
        environment = dict(os.environ, XDG_DATA_HOME=self.folder)
        if self.path is not None:
            environment["PATH"] = self.path
        self.process = subprocess.Popen(["./" + PROGRAM, "--config", self.config, "--dump-at-exit", self.dump,
                                         *self.options], env=environment)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", PROGRAM],
                               capture_output=True, text=True, timeout=60, check=True)
        self.window = found.stdout.split()[0]
        time.sleep(0.5)
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        if not self.keep:
            shutil.rmtree(self.folder)

    def tap(self, key, seconds=0.02):
        subprocess.run(["xdotool", "keydown", key, "sleep", str(seconds), "keyup", key], check=True)

    def recording(self):
        """The lines of the run's recording (once the program has ended)."""
        folder = os.path.join(self.folder, "zorvane", "replays")
        [name] = os.listdir(folder)
        with open(os.path.join(folder, name)) as f:
            return f.read().splitlines()

    def frame_rate(self):
        """The rate the caption shows: once a second the program writes it."""
        caption = subprocess.run(["xdotool", "getwindowname", self.window], capture_output=True, text=True,
                                 check=True).stdout
        return float(re.search(r"([0-9.]+) FPS", caption).group(1))

    def picture(self):
        """The window's pixels: its width, height and a function giving the
        (red, green, blue) of a pixel."""
        data = subprocess.run(["xwd", "-id", self.window, "-silent"], capture_output=True, check=True).stdout
        h = struct.unpack(">25I", data[:100])
        header_size, width, height, byte_order, bpp, line = h[0], h[4], h[5], h[7], h[11], h[12]
        masks, ncolors = h[14:17], h[19]
        pixels = data[header_size + 12 * ncolors:]
        step = bpp // 8
        order = "little" if byte_order == 0 else "big"

        def rgb(x, y):
            at = y * line + x * step
            v = int.from_bytes(pixels[at:at + step], order)
            return tuple((v & m) >> ((m & -m).bit_length() - 1) for m in masks)

        return width, height, rgb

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


def menu_before_each_press(recording, key):
    """Replays the recording in zorvane-sim with a dump before each press of
    `key` (a run of ticks that hold it) besides the one at its end: whether
    the menu showed at each of those moments."""
    script = []
    held_before = False
    for line in recording:
        held = line.startswith("ticks ") and key in line.split()[2:]
        if held and not held_before:
            script.append("dump")
        if line.startswith("ticks "):
            held_before = held
        script.append(line)
    with tempfile.NamedTemporaryFile("w", suffix=".sim") as f:
        f.write("\n".join(script) + "\n")
        f.flush()
        replayed = subprocess.run(["./zorvane-sim", f.name], capture_output=True, text=True, check=True)
    return [json.loads(dump)["menu"]["visible"] for dump in replayed.stdout.splitlines()]


class OnePressOneEffect(unittest.TestCase):
    def test_each_escape_press_toggles_the_menu_once(self):
        # From the start screen (the menu shows) into play and back, of every
        # length from 30 to 150 ms, at a full and at a low frame rate.
        lengths = [0.03, 0.15, 0.06, 0.12, 0.09, 0.045, 0.135, 0.03, 0.105, 0.075]
        for max_fps in (60, 10):
            with self.subTest(max_fps=max_fps), Game(f"[display]\nvsync = false\nmax_fps = {max_fps}\n") as game:
                for seconds in lengths:
                    game.tap("Escape", seconds)
                    time.sleep(0.6)
                game.end()
                shown = menu_before_each_press(game.recording(), "Escape")
                print(f"max_fps {max_fps}: the menu before each Escape press and at the end: {shown}")
                self.assertEqual(shown, [press % 2 == 0 for press in range(len(lengths) + 1)])

    def test_a_tap_of_down_moves_one_entry(self):
        for max_fps in (60, 10):
            with self.subTest(max_fps=max_fps), Game(f"[display]\nvsync = false\nmax_fps = {max_fps}\n") as game:
                # From "DeathMach(Human Vs Human)" to "Go to ...".
                for _ in range(3):
                    game.tap("Down", 0.08)
                    time.sleep(0.3)
                self.assertEqual(game.end()["menu"]["selected"], 4)

    def test_alt_enter_does_not_choose(self):
        with Game("") as game:
            for _ in range(4):
                game.tap("Down", 0.08)
                time.sleep(0.3)
            # "Exit" is highlighted: Alt+Enter switches the window, and the
            # game runs on.
            subprocess.run(["xdotool", "key", "--delay", "100", "alt+Return"], check=True)
            time.sleep(1)
            self.assertIsNone(game.process.poll())
            state = game.end()
            self.assertEqual((state["menu"]["selected"], state["menu"]["visible"]), (5, True))
            self.assertIn('mode = "fullscreen"', game.settings())


def box_and_game(picture):
    """Where a message box's panel shows in the window's picture (the middle
    of its pixels, or None) and how many pixels show the green floor grid
    outside the panel."""
    width, height, rgb = picture
    panel = []
    grid = 0
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            r, g, b = rgb(x, y)
            if abs(r - 23) <= 2 and abs(g - 26) <= 2 and abs(b - 36) <= 2:
                panel.append((x, y))
            grid += g > 40 and g > 2 * r and g > 2 * b
    middle = None
    if len(panel) > 500:
        middle = (sum(x for x, _ in panel) / len(panel), sum(y for _, y in panel) / len(panel))
    return middle, grid


class MessageBox(unittest.TestCase):
    def test_the_window_draws_on_under_a_box_and_enter_answers_it(self):
        # No program to open web pages with: the menu's web entry says so in
        # a box.
        with Game("", path=tempfile.gettempdir() + "/no-such-folder") as game:
            started = time.monotonic() - 0.5  # the window showed half a second ago
            for _ in range(3):
                game.tap("Down", 0.08)
                time.sleep(0.3)
            game.tap("Return", 0.08)  # "Go to ..."
            raised = time.monotonic()
            time.sleep(1)
            middle, grid = box_and_game(game.picture())
            self.assertIsNotNone(middle, "no box in the window")
            self.assertAlmostEqual(middle[0], 160, delta=20)
            self.assertGreater(grid, 100, "the game is not drawn around the box")
            # The window grows while the box is up: the box moves to its new
            # middle and the game fills the new part too.
            subprocess.run(["xdotool", "windowsize", game.window, "480", "360"], check=True)
            time.sleep(1.5)
            width, height, rgb = picture = game.picture()
            self.assertEqual((width, height), (480, 360))
            middle, _ = box_and_game(picture)
            self.assertIsNotNone(middle, "no box after the window grew")
            self.assertAlmostEqual(middle[0], 240, delta=20)
            _, grid_right = box_and_game((width - 320, height, lambda x, y: rgb(x + 320, y)))
            self.assertGreater(grid_right, 50, "the game is not drawn in the window's new part")
            time.sleep(1)
            game.tap("Return", 0.08)
            answered = time.monotonic()
            time.sleep(1)
            middle, grid = box_and_game(game.picture())
            self.assertIsNone(middle, "the box is still up after Enter")
            self.assertIsNone(game.process.poll())
            ran = time.monotonic() - started
            state = game.end()
        boxed = answered - raised
        print(f"{ran:.2f} s of real time, the box up for {boxed:.2f} s: game clock {state['wall']:.2f} s")
        # Enter answered the box and did not choose the web entry again; the
        # game took the window's new size once the box was gone, and its
        # clock stood still while the box was up.
        self.assertEqual(state["urls"], 1)
        self.assertEqual((state["menu"]["visible"], state["menu"]["selected"]), (True, 4))
        self.assertEqual((state["menu"]["x"], state["menu"]["y"]), (240, 180))
        self.assertAlmostEqual(state["wall"], ran - boxed, delta=0.6)

    def test_a_replay_stands_still_while_its_box_is_up(self):
        no_opener = tempfile.gettempdir() + "/no-such-folder"
        with Game("", path=no_opener) as game:
            for _ in range(3):
                game.tap("Down", 0.08)
                time.sleep(0.3)
            game.tap("Return", 0.08)  # "Go to ...": a box
            time.sleep(1)
            game.tap("Return", 0.08)
            time.sleep(3)
            recorded = game.end()["wall"]
            [name] = os.listdir(os.path.join(game.folder, "zorvane", "replays"))
            replay = os.path.join(game.folder, "zorvane", "replays", name)
            # The replay reaches the box about a second and a half in. Up
            # for over two seconds, then a second more of the replay: it
            # stands short of its end unless the box's time was played on.
            with Game("", path=no_opener, options=["--replay", replay]) as viewer:
                deadline = time.monotonic() + 10
                while box_and_game(viewer.picture())[0] is None:
                    self.assertLess(time.monotonic(), deadline, "the replay shows no box")
                    time.sleep(0.2)
                time.sleep(2.5)
                viewer.tap("Return", 0.08)
                time.sleep(1)
                watched = viewer.end()["wall"]
        print(f"recorded {recorded:.2f} s; a second after the box the replay stood at {watched:.2f} s")
        self.assertLess(watched, recorded - 1.5)

def amber_in_corner(picture):
    """How many pixels of the window's bottom-left corner show the mute
    sign's amber."""
    width, height, rgb = picture
    amber = 0
    for y in range(height - 40, height):
        for x in range(0, min(width, 160)):
            r, g, b = rgb(x, y)
            amber += r > 200 and 150 < g < 230 and b < 110
    return amber


class MuteSign(unittest.TestCase):
    def test_the_sign_shows_while_the_sound_is_off(self):
        with Game('[keys]\nmute = "N"\n') as game:
            shown = [amber_in_corner(game.picture())]
            for _ in range(2):
                game.tap("n", 0.08)
                time.sleep(0.5)
                shown.append(amber_in_corner(game.picture()))
            self.assertIn("mute = false", game.settings())
        print(f"amber pixels in the corner: off, on, off: {shown}")
        self.assertLess(shown[0], 10)
        self.assertGreater(shown[1], 40)
        self.assertLess(shown[2], 10)


def timeline_fraction(picture):
    """How far the replay timeline's bar is filled (0 to 1), read from the
    window's bottom rows; None where no bar shows."""
    width, height, rgb = picture
    best = (0, 0)
    for y in range(height - 60, height):
        filled = track = 0
        for x in range(width):
            r, g, b = rgb(x, y)
            filled += abs(r - 64) <= 12 and abs(g - 179) <= 12 and b >= 240
            track += abs(r - 89) <= 6 and abs(g - 89) <= 6 and abs(b - 102) <= 6
        if filled + track > sum(best):
            best = (filled, track)
    if sum(best) < width // 4:
        return None
    return best[0] / sum(best)


class Timeline(unittest.TestCase):
    def test_the_timeline_shows_the_start_a_pause_and_the_end(self):
        with Game("") as game:
            game.tap("Return", 0.08)  # a match: the arena moves
            time.sleep(6)
            game.end()
            [name] = os.listdir(os.path.join(game.folder, "zorvane", "replays"))
            with open(os.path.join(game.folder, "zorvane", "replays", name)) as f:
                recording = f.read()
            replay = os.path.join(tempfile.gettempdir(), f"timeline-{os.getpid()}.sim")
            with open(replay, "w") as f:
                f.write(recording)
        try:
            with Game("", options=["--replay", replay]) as viewer:
                def title():
                    return subprocess.run(["xdotool", "getwindowname", viewer.window], capture_output=True,
                                          text=True).stdout

                deadline = time.monotonic() + 20
                while timeline_fraction(viewer.picture()) is None:
                    self.assertLess(time.monotonic(), deadline, "no timeline")
                    time.sleep(0.2)
                # Paused and back at the start, however long the first
                # pictures took.
                viewer.tap("space", 0.08)
                viewer.tap("Home", 0.08)
                time.sleep(0.5)
                start = timeline_fraction(viewer.picture())
                viewer.tap("space", 0.08)
                time.sleep(2.5)
                viewer.tap("space", 0.08)
                time.sleep(0.5)
                paused = timeline_fraction(viewer.picture())
                time.sleep(1.5)
                still = timeline_fraction(viewer.picture())
                viewer.tap("space", 0.08)
                while "replay ended" not in title():
                    self.assertLess(time.monotonic(), deadline + 30, "the replay does not end")
                    time.sleep(0.2)
                time.sleep(0.5)
                end = timeline_fraction(viewer.picture())
        finally:
            os.remove(replay)
        print(f"timeline filled: at the start {start}, paused {paused} and {still}, at the end {end}")
        self.assertEqual(start, 0)
        self.assertTrue(0.15 < paused < 0.85, paused)
        self.assertEqual(paused, still)
        self.assertGreater(end, 0.98)


def panel_pixels(picture):
    """How many pixels (of every fourth row and column) show the screens'
    panel."""
    width, height, rgb = picture
    return sum(1 for y in range(0, height, 4) for x in range(0, width, 4)
               if all(abs(c - e) <= 4 for c, e in zip(rgb(x, y), (23, 26, 36))))


class Screens(unittest.TestCase):
    def test_controls_at_the_first_start_and_options_by_keys(self):
        window = ["--windowed", "--size", "640x360"]
        folder = tempfile.mkdtemp()
        try:
            with Game(None, folder=folder, options=window) as game:
                time.sleep(1)
                first = panel_pixels(game.picture())
                game.tap("Return", 0.08)  # dismisses the controls
                time.sleep(0.5)
                dismissed = panel_pixels(game.picture())
                game.end()
            with open(game.config, "a") as f:
                f.write("# my own note\n")
            with Game(None, folder=folder, options=window) as game:
                second = panel_pixels(game.picture())
                game.tap("F4", 0.08)
                time.sleep(0.5)
                options = panel_pixels(game.picture())
                for _ in range(5):
                    game.tap("Left", 0.05)  # the volume, 10 a press
                    time.sleep(0.1)
                for _ in range(10):
                    game.tap("Down", 0.05)  # to pilot 1's fire key
                    time.sleep(0.1)
                game.tap("Return", 0.05)
                time.sleep(0.2)
                game.tap("k", 0.05)
                time.sleep(0.2)
                game.tap("Escape", 0.05)  # back to the game
                time.sleep(0.5)
                closed = panel_pixels(game.picture())
                game.end()
            with Game(None, folder=folder, options=window) as game:
                third = panel_pixels(game.picture())
                game.end()
                settings = game.settings()
        finally:
            shutil.rmtree(folder)
        print(f"panel pixels: first start {first}, dismissed {dismissed}, second start {second}, "
              f"options {options}, closed {closed}, third start {third}")
        self.assertGreater(first, 500)
        self.assertLess(dismissed, 50)
        self.assertLess(second, 50)
        self.assertGreater(options, 500)
        self.assertLess(closed, 50)
        self.assertLess(third, 50)
        self.assertIn("volume = 50\n", settings)
        self.assertRegex(settings, r'\[keys\.pilot1\][^\[]*fire = "K"')
        self.assertIn("# my own note\n", settings)


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
