"""Starting and ending the real program."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "robust"))

from savefile import T_PLUS, T_X, encode, number  # noqa: E402
from zuvik_session import ScenarioTest, Session  # noqa: E402

# One formula x + 1, colour 9, plotted; German, 25 percent, Move mode.
ONE_FORMULA = encode([[T_X, T_PLUS, number(1)]], colours=[9], flags=[1])


class StartupTest(ScenarioTest):
    def test_shows_its_window_and_ends_on_l_and_r_keeping_the_bank(self):
        with Session(savefile=ONE_FORMULA) as s:
            shot = s.screenshot()
            self.assertEqual((shot.width, shot.height), (320, 240))
            # The formula list follows the loading message: its help panel and the formula.
            self.assertTrue(s.text_shown(shot, 3, 248, 3, "(L)+(R):"), "the help panel is not on screen")
            self.assertTrue(s.text_shown(shot, 3, 252, 16, "beenden"))
            self.assertTrue(s.text_shown(shot, 3, 48, 60, "f(x)=x"), "the stored formula is not listed")
            self.assertTrue(s.text_shown(shot, 1, 96, 60, "+"))
            self.assertTrue(s.text_shown(shot, 3, 104, 60, "1"))
            self.assertEqual(s.quit(), 0)
            self.assertEqual(s.savefile(), ONE_FORMULA)

    def test_without_the_large_font_it_names_the_file_ends_with_status_1_and_keeps_the_save_file(self):
        s = Session(savefile=ONE_FORMULA, remove=["data/text.bmp"])
        try:
            s.start(wait_window=False)
            self.assertEqual(s.wait_exit(), 1)
            self.assertIn("data/text.bmp: it is missing", s.proc.stderr.read().decode(errors="replace"))
            self.assertEqual(s.savefile(), ONE_FORMULA)
        finally:
            s.stop()


if __name__ == "__main__":
    unittest.main()
