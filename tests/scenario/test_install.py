"""The program as a desktop user gets it: installed, started from any folder, with options.

An installed copy (cmake --install into a fresh prefix, or with ZUVIK_INSTALLED_BIN the copy that
the Debian package put in /usr/bin) finds its data beside its executable and keeps the bank in the
user's data folder. The options and the enlarged window are checked on the build's program.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "robust"))
from savefile import T_PLUS, T_X, encode, number  # noqa: E402
from zuvik_session import SLOW, ZUVIK_BIN, ScenarioTest, Screenshot, Session  # noqa: E402

BUILD_DIR = os.environ.get("ZUVIK_BUILD_DIR", os.path.dirname(ZUVIK_BIN))
CMAKE = os.environ.get("ZUVIK_CMAKE", "cmake")
INSTALLED_BIN = os.environ.get("ZUVIK_INSTALLED_BIN")

# The bank after typing the formula x (code 257) into an empty bank: one formula of one token,
# colour 9, plotted, then the default settings (German, pan step 0.25, Move mode).
BANK_X = encode([[T_X]], colours=[9], flags=[1])
# An empty bank with the default settings: what a run that shows nothing writes at exit.
EMPTY_BANK = encode([])


def headless(**extra):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", **extra)
    env.pop("DISPLAY", None)
    return env


class Installed(ScenarioTest):
    """A copy installed into a prefix of its own, started from an unrelated folder."""

    def setUp(self):
        super().setUp()
        self.tmp = tempfile.mkdtemp(prefix="zuvik-installed-")
        if INSTALLED_BIN:
            self.bin = INSTALLED_BIN
            self.share = os.path.join(os.path.dirname(os.path.dirname(INSTALLED_BIN)), "share", "zuvik")
        else:
            prefix = os.path.join(self.tmp, "prefix")
            subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", prefix], check=True,
                           stdout=subprocess.DEVNULL)
            self.bin = os.path.join(prefix, "bin", "zuvik")
            self.share = os.path.join(prefix, "share", "zuvik")
        self.xdg = os.path.join(self.tmp, "xdg")
        self.elsewhere = os.path.join(self.tmp, "elsewhere")
        os.mkdir(self.elsewhere)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_the_installed_files_are_in_their_places(self):
        prefix = os.path.dirname(os.path.dirname(self.bin))
        for path in ["bin/zuvik", "share/zuvik/ZUVIK.png", "share/zuvik/data/text.bmp",
                     "share/zuvik/data/cursor.bmp", "share/applications/zuvik.desktop",
                     "share/icons/hicolor/128x128/apps/zuvik.png", "share/man/man6/zuvik.6.gz",
                     "share/doc/zuvik/copyright"]:
            self.assertTrue(os.path.isfile(os.path.join(prefix, path)), path)

    def test_started_from_another_folder_it_keeps_the_bank_in_the_users_data_folder(self):
        with Session(data=False, binary=self.bin, env={"XDG_DATA_HOME": self.xdg}) as s:
            shot = s.screenshot()
            # The formula list with its badge and version line: the data was found.
            self.assertTrue(s.text_shown(shot, 5, 254, 232, "Version 1.21"), "no formula list")
            s.press("a")
            s.press("b")
            s.press("Escape")
            s.pause(0.5)
            self.assertEqual(s.quit(), 0, s.proc.stderr.read().decode(errors="replace"))
            self.assertEqual(os.listdir(s.dir), [], "the program left files in its working folder")
        with open(os.path.join(self.xdg, "zuvik", "zuvik.dat"), "rb") as f:
            self.assertEqual(f.read(), BANK_X)
        self.assertFalse(os.path.exists(os.path.join(self.share, "zuvik.dat")))

    def test_the_installed_copy_opens_its_window_at_2x_where_it_fits(self):
        for screen, size in (("640x480", (640, 480)), ("320x240", (320, 240))):
            with Session(data=False, binary=self.bin, env={"XDG_DATA_HOME": self.xdg}, screen=screen) as s:
                s.screenshot()
                self.assertEqual(s.geometry()[2:], size, screen)
                self.assertEqual(s.quit(), 0, s.proc.stderr.read().decode(errors="replace"))

    def run_until_signal(self, env, cwd=None):
        """Runs the installed copy headless until it has started, then ends it with SIGTERM (which
        saves the bank); its status and standard error."""
        proc = subprocess.Popen([self.bin], cwd=cwd or self.elsewhere, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        time.sleep(2 * SLOW)
        proc.send_signal(signal.SIGTERM)
        _, err = proc.communicate(timeout=30 * SLOW)
        return proc.returncode, err.decode(errors="replace")

    def test_without_xdg_data_home_the_bank_goes_below_home(self):
        home = os.path.join(self.tmp, "home")
        env = headless(HOME=home)
        env.pop("XDG_DATA_HOME", None)
        status, err = self.run_until_signal(env)
        self.assertEqual(status, 0, err)
        with open(os.path.join(home, ".local", "share", "zuvik", "zuvik.dat"), "rb") as f:
            self.assertEqual(f.read(), EMPTY_BANK)
        self.assertEqual(os.stat(os.path.join(home, ".local", "share", "zuvik")).st_mode & 0o777, 0o700)

    def test_a_folder_holding_a_data_folder_of_its_own_changes_nothing(self):
        # A project folder, ~/data: the installed copy still reads its own data, keeps its bank
        # in the user's folder, and leaves the working folder as it was.
        os.mkdir(os.path.join(self.elsewhere, "data"))
        status, err = self.run_until_signal(headless(XDG_DATA_HOME=self.xdg))
        self.assertEqual(status, 0, err)
        self.assertEqual(os.listdir(self.elsewhere), ["data"])
        self.assertEqual(os.listdir(os.path.join(self.elsewhere, "data")), [])
        with open(os.path.join(self.xdg, "zuvik", "zuvik.dat"), "rb") as f:
            self.assertEqual(f.read(), EMPTY_BANK)

    def test_a_long_data_folder_path_holds_the_bank(self):
        xdg = self.xdg
        while len(xdg) < 600:
            xdg = os.path.join(xdg, "d" * 100)
        status, err = self.run_until_signal(headless(XDG_DATA_HOME=xdg))
        self.assertEqual(status, 0, err)
        with open(os.path.join(xdg, "zuvik", "zuvik.dat"), "rb") as f:
            self.assertEqual(f.read(), EMPTY_BANK)
        self.assertFalse(os.path.exists(os.path.join(self.share, "zuvik.dat")))

    def test_a_bank_folder_that_cannot_be_made_is_said_and_the_program_ends_with_status_5(self):
        blocker = os.path.join(self.tmp, "a-file")
        with open(blocker, "w") as f:
            f.write("not a folder")
        status, err = self.run_until_signal(headless(XDG_DATA_HOME=blocker))
        self.assertEqual(status, 5, err)
        self.assertIn("there is no place for the bank: cannot create %s/zuvik" % blocker, err)
        with open(blocker) as f:
            self.assertEqual(f.read(), "not a folder")
        self.assertFalse(os.path.exists(os.path.join(self.share, "zuvik.dat")))
        self.assertEqual(os.listdir(self.elsewhere), [])


class CommandLine(unittest.TestCase):
    def run_zuvik(self, *args, cwd=None):
        return subprocess.run([ZUVIK_BIN] + list(args), cwd=cwd, env=headless(), capture_output=True,
                              text=True, timeout=60 * SLOW)

    def test_help_and_version(self):
        result = self.run_zuvik("--version")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "Zuvik Version 1.21\n", ""))
        result = self.run_zuvik("--help")
        self.assertEqual(result.returncode, 0)
        for option in ("--scale N", "--fullscreen", "--help", "--version", "zuvik.dat"):
            self.assertIn(option, result.stdout)

    def test_bad_options_end_with_status_2_and_say_why(self):
        cases = [
            (["--bogus"], "unknown option '--bogus'"),
            (["-x"], "unknown option '-x'"),
            (["file.txt"], "unexpected argument 'file.txt'"),
            (["--scale"], "option needs a number '--scale'"),
            (["--scale", "0"], "not '0'"),
            (["--scale", "17"], "not '17'"),
            (["--scale", "2x"], "not '2x'"),
            (["--scale="], "not ''"),
            (["--fullscreen", "--scale", "-1"], "not '-1'"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = self.run_zuvik(*args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stdout, "")

    def test_without_a_data_folder_anywhere_it_names_both_places_and_fails(self):
        tmp = tempfile.mkdtemp(prefix="zuvik-nodata-")
        try:
            os.mkdir(os.path.join(tmp, "bin"))
            copy = os.path.join(tmp, "bin", "zuvik")
            shutil.copy(ZUVIK_BIN, copy)
            result = subprocess.run([copy], cwd=tmp, env=headless(), capture_output=True, text=True,
                                    timeout=60 * SLOW)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertIn("looked for %s/data and %s/bin/../share/zuvik/data" % (tmp, tmp), result.stderr)
            self.assertEqual(sorted(os.listdir(tmp)), ["bin"], "it wrote a bank without data")
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


# A bank of two formulas, so the enlarged screens show text, swatches and marks; English.
TWO_FORMULAS = encode([[T_X, T_PLUS, number(1)], [T_X]], colours=[9, 10], flags=[1, 0], sprache=1)


class EnlargedWindow(ScenarioTest):
    """The window shows the 320x240 screen enlarged by whole numbers without smoothing."""

    def shot(self, screen, *args):
        """The window's pixels as a screenshot of their own, and the window's place and size."""
        with Session(savefile=TWO_FORMULAS, screen=screen, args=args) as s:
            whole = s.screenshot()
            x0, y0, w, h = s.geometry()
            self.assertEqual(s.quit(), 0, s.proc.stderr.read().decode(errors="replace"))
        pixels = b"".join(whole.pixels[((y0 + y) * whole.width + x0) * 3:((y0 + y) * whole.width + x0 + w) * 3]
                          for y in range(h))
        return Screenshot(w, h, pixels)

    def assert_enlarged(self, big, small, k):
        self.assertEqual((big.width, big.height), (320 * k, 240 * k), "the window's size")
        for y in range(240 * k):
            row = big.pixels[y * big.width * 3:(y + 1) * big.width * 3]
            want = bytes(b for x in range(320) for b in small.at(x, y // k) * k)
            if row != want:
                x = next(i for i in range(320 * k) if row[i * 3:i * 3 + 3] != want[i * 3:i * 3 + 3])
                self.fail("%dx: pixel (%d, %d) is %r, the 1x screen has %r at (%d, %d)"
                          % (k, x, y, tuple(row[x * 3:x * 3 + 3]), small.at(x // k, y // k), x // k, y // k))

    def test_the_console_size_by_default_and_other_sizes_on_request(self):
        small = self.shot("320x240")
        # Not a blank screen: the list's colours are there to be compared.
        self.assertGreater(len({small.at(x, y) for x in range(0, 320, 4) for y in range(0, 240, 4)}), 4)
        # Started from a folder that holds its data, without options, it is the console's window.
        self.assert_enlarged(self.shot("640x480"), small, 1)
        self.assert_enlarged(self.shot("640x480", "--scale", "2"), small, 2)
        self.assert_enlarged(self.shot("1000x800", "--scale", "3"), small, 3)
        self.assert_enlarged(self.shot("640x480", "--scale", "1"), small, 1)

    def test_a_scale_that_does_not_fit_is_cut_down_and_fullscreen_takes_the_largest(self):
        small = self.shot("320x240")
        self.assert_enlarged(self.shot("700x500", "--scale", "4"), small, 2)
        self.assert_enlarged(self.shot("960x720", "--fullscreen"), small, 3)


if __name__ == "__main__":
    unittest.main()
