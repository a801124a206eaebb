"""Plotting the bank with the real program: curves in their colours, zoom and reset."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "robust"))

from savefile import T_X, decode, encode, number  # noqa: E402
from zuvik_session import ScenarioTest, Session, close  # noqa: E402

# Two formulas, both plotted: "x" in colour 3 (red) and "2" in colour 7 (green); German,
# 25 percent, Move mode.
TWO_FORMULAS = encode([[T_X], [number(2)]], colours=[3, 7], flags=[1, 1])

RED = (255, 0, 0)
GREEN = (0, 255, 0)
WHITE = (255, 255, 255)
CYAN = (0, 255, 255)


class PlotterTest(ScenarioTest):
    def assert_default_plot(self, shot):
        # In the window -6..6 the line y = x passes column c at row 240 - c, and y = 2 lies
        # on row 80; the axes cross at (120, 120).
        for c in (30, 60, 90, 200):
            self.assertTrue(close(shot.at(c, 240 - c), RED), "x at column %d: %r" % (c, shot.at(c, 240 - c)))
            self.assertTrue(close(shot.at(c, 80), GREEN), "2 at column %d: %r" % (c, shot.at(c, 80)))
            self.assertTrue(close(shot.at(c, 120), WHITE), "x axis at column %d" % c)
            self.assertTrue(close(shot.at(120, c), WHITE), "y axis at row %d" % c)
        self.assertTrue(close(shot.at(60, 100), (0, 0, 0)))

    def test_start_plots_both_curves_then_zoom_and_reset(self):
        with Session(savefile=TWO_FORMULAS) as s:
            s.press("Return")
            shot = self.wait_for(s, lambda sh: s.text_shown(sh, 3, 244, 5, "x :-6.000")
                                 and close(sh.at(60, 180), RED), "the plotter did not show the plot")
            s.pause(0.3)
            shot = s.screenshot()
            self.assert_default_plot(shot)
            self.assertTrue(s.text_shown(shot, 3, 240, 170, "Mode: Move"))
            self.assertTrue(s.text_shown(shot, 3, 250, 190, "mit 25~"))
            self.assertTrue(s.text_shown(shot, 3, 244, 50, "y :6.000"))

            # Show mode: the trace cursor starts on the origin.
            s.press("l")
            shot = self.wait_for(s, lambda sh: s.text_shown(sh, 3, 240, 170, "Mode: Show"), "no Show mode")
            # "X: 0.000000": its last digit lies beyond the screen's edge.
            self.assertTrue(s.text_shown(shot, 3, 240, 184, "X: 0.00000"))
            self.assertTrue(s.text_shown(shot, 3, 240, 196, "Y: 0.00000"))

            # A zoom box from the cursor toward the lower right: its left edge is x = 0.
            s.press("a")
            s.keydown("Next")
            s.pause(0.4)
            s.keyup("Next")
            s.pause(0.2)
            shot = s.screenshot()
            self.assertTrue(close(shot.at(120, 125), WHITE) or close(shot.at(125, 120), WHITE),
                            "no zoom rectangle")
            s.press("a")
            shot = self.wait_for(s, lambda sh: s.text_shown(sh, 3, 244, 5, "x :0.000"), "the zoom was not applied")
            self.assertFalse(s.text_shown(shot, 3, 244, 5, "x :-6.000"))

            # Y gives the default window and the default plot back.
            s.press("y")
            shot = self.wait_for(s, lambda sh: s.text_shown(sh, 3, 244, 5, "x :-6.000"), "no reset")
            s.pause(0.3)
            self.assert_default_plot(s.screenshot())

            # Start leaves to the list; the bank is unchanged, the mode is kept.
            s.press("Return")
            s.pause(0.3)
            self.assertEqual(s.quit(), 0)
            saved = s.savefile()
            self.assertEqual(decode(saved), dict(decode(TWO_FORMULAS), drawmode=1))

    def test_move_mode_pans_by_the_move_percent(self):
        with Session(savefile=TWO_FORMULAS) as s:
            s.press("Return")
            self.wait_for(s, lambda sh: s.text_shown(sh, 3, 244, 5, "x :-6.000"), "the plotter did not open")
            s.press("Right")
            shot = self.wait_for(s, lambda sh: s.text_shown(sh, 3, 244, 5, "x :-3.000"), "no pan right")
            self.assertTrue(s.text_shown(shot, 3, 244, 20, "x :9.000"))
            s.pause(0.3)
            shot = s.screenshot()
            # x = -3 + c * 0.05 now, so the line y = x is 60 rows higher than before.
            for c in (30, 90):
                self.assertTrue(close(shot.at(c, 180 - c), RED), "x at column %d" % c)
            self.assertTrue(close(shot.at(60, 120), WHITE) and close(shot.at(60, 30), WHITE), "y axis at column 60")
            s.press("Return")
            s.pause(0.3)
            self.assertEqual(s.quit(), 0)

    def test_the_editor_plots_its_formula_alone_in_cyan(self):
        with Session(savefile=TWO_FORMULAS) as s:
            s.press("b")          # edit the highlighted formula, "x"
            s.pause(0.3)
            s.press("Return")     # checked: the menu opens
            s.pause(0.3)
            s.press("a")          # "(A) f(x) zeichnen"
            shot = self.wait_for(s, lambda sh: close(sh.at(60, 180), CYAN), "the single plotter did not show x")
            for c in (30, 90, 200):
                self.assertTrue(close(shot.at(c, 240 - c), CYAN), "x at column %d" % c)
                self.assertTrue(close(shot.at(c, 80), (0, 0, 0)), "the other formula is not plotted")
            self.assertTrue(s.text_shown(shot, 3, 244, 5, "x :-6.000"))
            s.press("Return")     # back to the editor
            s.pause(0.3)
            s.press("Escape")     # L and R: back to the list, the formula stored unchanged
            s.pause(0.3)
            self.assertEqual(s.quit(), 0)
            self.assertEqual(s.savefile(), TWO_FORMULAS)


if __name__ == "__main__":
    unittest.main()
