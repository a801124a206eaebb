"""The real program, started on damaged save files and damaged data, in a window under Xvfb.

With a damaged "zuvik.dat" it shows a usable formula list (the highlight moves, the editor
opens and closes), keeps the damaged file as "zuvik.dat.damaged" at the first save and says so
on the screen, and exits cleanly, writing a file that decodes whole. With an interface image or
a font sheet missing or broken it names the file and ends with status 1 at once, without
touching the bank.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenario"))
sys.path.insert(0, HERE)
from damaged import corpus  # noqa: E402
from savefile import Incomplete, decode  # noqa: E402
from zuvik_session import ScenarioTest, Session  # noqa: E402

CHOSEN = ["sound", "cut-0005", "cut-0100", "count-255", "tokens-3000-then-more", "code-65535",
          "value-nan", "colours-15-255", "setting-prozent-nan", "setting-sprache-ffff",
          "random-count-03", "bank-full"]

IMAGES = ["leer.bmp", "voll.bmp", "help.bmp", "buttons.bmp", "window.bmp", "minus.bmp",
          "plus.bmp", "normal.bmp", "logo.bmp", "cursor.bmp"]
FONTS = ["text2.bmp", "textklein.bmp", "textklein2.bmp", "textmini.bmp"]


def passes_bank_check(data):
    """The program's bank check: a whole file, token counts within a formula, codes up to 259,
    colours 0..14, plot flags 0..1 and a pan step in 0..100."""
    try:
        bank = decode(data)
    except Incomplete:
        return False
    return (all(len(f) <= 1024 and all(t[0] <= 259 for t in f) for f in bank["formulas"])
            and all(c <= 14 for c in bank["colours"]) and all(f <= 1 for f in bank["flags"])
            and 0 <= bank["prozent"] <= 100)


def tour(s):
    """Every screen once: editor and its menu and plotter, calculator, options, both plotters."""
    s.press("a", "b", "Up")                   # a new formula: x
    s.press("Return")                          # the menu, when the formula passes
    s.press("a")                               # its plot (or nothing, when it failed)
    s.press("r", "x")                          # options from the plotter and back
    s.press("x")                               # back in the editor
    s.press("Escape")                          # store it
    s.press("Return", "b", "l", "Right", "x")  # all selected formulas: zoom out, Show, move
    s.press("y", "b", "Return", "Escape")      # calculator
    s.press("r", "Down", "x")                  # options from the list


class DamagedSaveFile(ScenarioTest):
    def test_each_damaged_file_gives_a_usable_list_and_a_clean_exit(self):
        files = dict(corpus())
        for name in CHOSEN:
            with self.subTest(name):
                with Session(savefile=files[name]) as s:
                    self.assertTrue(s.text_shown(s.screenshot(), 3, 244, 168, "(Start):"),
                                    "the formula list is not shown")
                    before = s.screenshot().pixels
                    s.press("Down", "Down", "space")
                    if files[name][:1] not in (b"", b"\0"):
                        self.wait_for(s, lambda sh: sh.pixels != before, "the list did not react")
                    # A new formula: the editor opens and L and R store it, or, on a bank that
                    # the file filled, a notice says the bank is full.
                    full = files[name][:1] == b"\xff"
                    s.press("a")
                    if full:
                        self.wait_for(s, lambda sh: s.text_shown(sh, 1, 8, 212, "(X): OK"), "no notice")
                        s.press("x")
                    else:
                        s.press("Escape")
                    # The first save keeps a damaged file as it was, and the screen says so; on a
                    # full bank that is the save at the end.
                    copy = os.path.join(s.dir, "zuvik.dat.damaged")
                    damaged = bool(files[name]) and not passes_bank_check(files[name])
                    if not full:
                        self.wait_for(s, lambda sh: os.path.exists(copy) == damaged,
                                      "the damaged file was not kept (or a sound one was)")
                        if damaged:
                            self.wait_for(s, lambda sh: s.text_shown(sh, 1, 8, 212, "(X): OK"), "no notice")
                            s.press("x")
                    self.wait_for(s, lambda sh: s.text_shown(sh, 3, 244, 168, "(Start):"),
                                  "the list did not come back after the editor")
                    s.press("Escape")
                    if full and damaged:
                        self.assertIsNotNone(s.ended_or_notice(), "the kept copy was not told")
                    self.assertEqual(s.wait_exit(), 0, s.proc.stderr.read().decode(errors="replace"))
                    self.assertEqual(os.path.exists(copy), damaged)
                    if damaged:
                        with open(copy, "rb") as f:
                            self.assertEqual(f.read(), files[name])
                    bank = decode(s.savefile())
                    self.assertLessEqual(max([len(f) for f in bank["formulas"]] + [0]), 1024)


class DamagedData(ScenarioTest):
    def session(self, damage):
        s = Session()
        for name, data in damage.items():
            path = os.path.join(s.dir, name)
            if data is None:
                os.remove(path)
            else:
                with open(path, "wb") as f:
                    f.write(data)
        return s

    def expect_refused(self, damage, named):
        """The start ends at once with status 1, naming the file, and leaves the bank alone."""
        s = self.session(damage)
        bank = bytes.fromhex("00" "0000" "0000d03f00000000" "0000")
        with open(s.savepath, "wb") as f:
            f.write(bank)
        try:
            s.start(wait_window=False)
            # Said on the screen too when the fonts to say it are there.
            shot = s.ended_or_notice()
            if not named.startswith("data/text"):
                self.assertIsNotNone(shot, "nothing shown on the screen")
            status = s.wait_exit()
            err = s.proc.stderr.read().decode(errors="replace")
            self.assertEqual(status, 1, err)
            self.assertIn(named, err)
            self.assertEqual(s.savefile(), bank)
        finally:
            s.stop()

    def test_without_any_interface_image_the_first_is_named(self):
        damage = {"data/" + n: None for n in IMAGES}
        damage["ZUVIK.png"] = None
        self.expect_refused(damage, "data/leer.bmp: it is missing")

    def test_each_broken_image_and_font_sheet_is_named(self):
        with open(os.path.join(os.environ.get("ZUVIK_SOURCE_DIR", "."), "data", "voll.bmp"), "rb") as f:
            bmp = f.read()
        for i, n in enumerate(IMAGES + FONTS + ["text.bmp"]):
            # Cut inside the header, cut inside the pixels, empty, or not a picture at all.
            data = [bmp[:20], bmp[:len(bmp) // 2], b"", b"BM" + b"\xff" * 100][i % 4]
            with self.subTest(n):
                self.expect_refused({"data/" + n: data}, "data/" + n)
        with self.subTest("ZUVIK.png"):
            self.expect_refused({"ZUVIK.png": b"\x89PNG\r\n\x1a\n" + b"\0" * 30}, "ZUVIK.png")


if __name__ == "__main__":
    unittest.main()
