"""Answers from the graph with the real program: the stick click puts the cross-hair on a zero,
and the area between two zeros is shaded and read out."""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "robust"))

from savefile import T_HOCH, T_MINUS, T_X, encode, number  # noqa: E402
from zuvik_session import ScenarioTest, Session, close, glyph_pixels  # noqa: E402

# One formula, x ^ 2 - 2, plotted in colour 3 (red); German, 25 percent, Show mode.
PARABOLA = encode([[T_X, T_HOCH, number(2), T_MINUS, number(2)]], colours=[3], flags=[1], drawmode=1)

RED = (255, 0, 0)


class AnswersTest(ScenarioTest):
    @staticmethod
    def shown_in(shot, font, x, y, text, colour):
        pixels = glyph_pixels(font, x, y, text)
        hits = sum(1 for (sx, sy), _ in pixels if close(shot.at(sx, sy), colour))
        return bool(pixels) and hits >= 0.95 * len(pixels)

    @staticmethod
    def crosshair_moved(before, after, column, row):
        """Whether the 7 x 7 square of the cross-hair centred on (column, row) changed."""
        return any(before.at(column + dx, row + dy) != after.at(column + dx, row + dy)
                   for dx in range(-3, 4) for dy in range(-3, 4))

    def test_stick_click_stands_on_the_zero_at_root_2(self):
        with Session(savefile=PARABOLA) as s:
            s.press("Return")
            self.wait_for(s, lambda sh: s.text_shown(sh, 3, 240, 170, "Mode: Show"),
                          "the plotter did not open in Show mode")
            s.pause(0.3)
            before = s.screenshot()
            s.press("c")  # the stick click
            # sqrt 2 = 1.41421356... lies on column (1.41421356 + 6) / 0.05 = 148.3: column 148.
            shot = self.wait_for(s, lambda sh: s.text_shown(sh, 5, 240, 188, "X:1.414213562"),
                                 "the read-out does not show X of the zero")
            self.assertTrue(self.shown_in(shot, 5, 240, 181, "Nullstelle 1", RED), "the read-out does not name a zero")
            # On one curve the read-out has four lines: kind, X, Y and the slope 2 * sqrt 2.
            self.assertTrue(s.text_shown(shot, 5, 240, 202, "dy/dx:2.82842712"), "the read-out does not show the slope")
            self.assertTrue(self.crosshair_moved(before, shot, 148, 120), "no cross-hair on column 148")
            self.assertTrue(self.crosshair_moved(before, shot, 120, 120), "the cross-hair is still at the centre")
            # The window is the same.
            self.assertTrue(s.text_shown(shot, 3, 244, 5, "x :-6.000"))
            self.assertTrue(s.text_shown(shot, 3, 244, 20, "x :6.000"))
            s.press("Return")
            s.pause(0.3)
            self.assertEqual(s.quit(), 0)

    def test_area_between_the_zeros_of_the_parabola(self):
        with Session(savefile=PARABOLA) as s:
            s.press("Return")
            self.wait_for(s, lambda sh: s.text_shown(sh, 3, 240, 170, "Mode: Show"),
                          "the plotter did not open in Show mode")
            s.pause(0.3)
            s.press("space")     # Select: snapped to the parabola at x = 0
            s.press("c", "c")    # its zero at sqrt 2, then around to the one at -sqrt 2
            self.wait_for(s, lambda sh: s.text_shown(sh, 5, 240, 188, "X:-1.414213562"),
                          "the cross-hair is not on the left zero")
            s.press("a")         # the first bound
            s.press("c", "c")    # the minimum, then the right zero
            self.wait_for(s, lambda sh: s.text_shown(sh, 5, 240, 188, "X:1.414213562"),
                          "the cross-hair is not on the right zero")
            s.press("a")         # the second bound
            # The integral of x^2 - 2 between its zeros, -(8/3) sqrt 2, with both bounds.
            # In the curve's colour, like the curve's number.
            shot = self.wait_for(s, lambda sh: self.shown_in(sh, 5, 246, 113, "=-3.771236166", RED),
                                 "the read-out does not show the area")
            self.assertTrue(s.text_shown(shot, 5, 240, 120, "a:-1.414213562"))
            self.assertTrue(s.text_shown(shot, 5, 240, 127, "b:1.414213562"))
            # The shade is red at half strength, between the x axis (row 120) and the curve
            # (row 240 - (x^2 - 2 + 6) * 20 at column c, x = c / 20 - 6), between the zeros.
            shaded = [(c, r) for c in range(240) for r in range(240)
                      if close(shot.at(c, r), (127, 0, 0), 16)]
            self.assertGreater(len(shaded), 300, "hardly anything is shaded")
            for c, r in shaded:
                wx = c / 20 - 6
                self.assertLessEqual(abs(wx), math.sqrt(2), (c, r))
                self.assertGreater(r, 120, (c, r))
                self.assertLessEqual(r, 240 - (wx * wx - 2 + 6) * 20, (c, r))
            s.press("a")         # a third press clears it
            shot = self.wait_for(s, lambda sh: not self.shown_in(sh, 5, 246, 113, "=-3.771236166", RED),
                                 "the area stays after the third press")
            self.assertFalse(any(close(shot.at(c, r), (127, 0, 0), 16)
                                 for c in range(240) for r in range(240)))
            s.press("space", "x")
            s.pause(0.3)
            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
