"""The real program, started on damaged save files and damaged data, in a window under Xvfb.

With a damaged "zuvik.dat" it shows a usable formula list (the highlight moves, the editor
opens and closes) and exits cleanly, writing a file that decodes whole. With interface
images or font sheets missing or broken it runs through every screen and exits cleanly; a
broken large font ends it quietly at once, as a missing one does.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenario"))
sys.path.insert(0, HERE)
from damaged import corpus  # noqa: E402
from savefile import decode  # noqa: E402
from zuvik_session import ScenarioTest, Session  # noqa: E402

CHOSEN = ["sound", "cut-0005", "cut-0100", "count-255", "tokens-3000-then-more", "code-65535",
          "value-nan", "colours-15-255", "setting-prozent-nan", "setting-sprache-ffff",
          "random-count-03", "bank-full"]

IMAGES = ["leer.bmp", "voll.bmp", "help.bmp", "buttons.bmp", "window.bmp", "minus.bmp",
          "plus.bmp", "normal.bmp", "logo.bmp", "cursor.bmp"]
FONTS = ["text2.bmp", "textklein.bmp", "textklein2.bmp", "textmini.bmp"]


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
                    s.press("a")
                    s.press("Escape")
                    self.wait_for(s, lambda sh: s.text_shown(sh, 3, 244, 168, "(Start):"),
                                  "the list did not come back after the editor")
                    self.assertEqual(s.quit(), 0, s.proc.stderr.read().decode(errors="replace"))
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

    def run_tour(self, damage):
        s = self.session(damage)
        try:
            s.start()
            tour(s)
            self.assertEqual(s.quit(), 0, s.proc.stderr.read().decode(errors="replace"))
        finally:
            s.stop()

    def test_without_any_interface_image_every_screen_runs(self):
        damage = {"data/" + n: None for n in IMAGES}
        damage["ZUVIK.png"] = None
        self.run_tour(damage)

    def test_with_broken_images_and_font_sheets_every_screen_runs(self):
        with open(os.path.join(os.environ.get("ZUVIK_SOURCE_DIR", "."), "data", "voll.bmp"), "rb") as f:
            bmp = f.read()
        damage = {}
        for i, n in enumerate(IMAGES + FONTS):
            # Cut inside the header, cut inside the pixels, empty, or not a picture at all.
            damage["data/" + n] = [bmp[:20], bmp[:len(bmp) // 2], b"", b"BM" + b"\xff" * 100][i % 4]
        damage["ZUVIK.png"] = b"\x89PNG\r\n\x1a\n" + b"\0" * 30
        self.run_tour(damage)

    def test_a_broken_large_font_ends_the_program_quietly(self):
        s = self.session({"data/text.bmp": b"BM" + b"\0" * 60})
        try:
            s.start(wait_window=False)
            self.assertEqual(s.wait_exit(), 0)
        finally:
            s.stop()


if __name__ == "__main__":
    unittest.main()
