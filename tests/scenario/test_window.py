"""The window screen with the real program: bounds typed on the entry line, a bound refused, y
fitted to the curve and equal axes, the plotter opening with the chosen window and returning to
it with Y, and the standard window back."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "robust"))

from savefile import T_HOCH, T_X, encode, number  # noqa: E402
from zuvik_session import ScenarioTest, Session  # noqa: E402

# One plotted formula, x ^ 2; German, Move mode.
BANK = encode([[T_X, T_HOCH, number(2)]], colours=[3], flags=[1])


def layout():
    """The screen's layout constants (WINDOW_ROW_Y, ...) as window/windowscreen.h gives them."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "window",
                          "windowscreen.h")
    with open(header) as f:
        return {name: int(value) for name, value in re.findall(r"constexpr int (WINDOW_\w+) = (\d+);", f.read())}


LAYOUT = layout()
XMIN, XMAX, YMIN, YMAX = range(4)


def row_y(row):
    return LAYOUT["WINDOW_ROW_Y"] + LAYOUT["WINDOW_ROW_H"] * row


def fitted(vonx, bisx):
    """y min and y max that fit y gives x ^ 2 over vonx..bisx, by the program's own rule: the
    values at the 240 columns, their middle and 1.1 times their half distance."""
    values = [((c * (bisx - vonx)) / 240 + vonx) ** 2 for c in range(240)]
    lo, hi = min(values), max(values)
    half, mid = 0.5 * hi - 0.5 * lo, 0.5 * lo + 0.5 * hi
    return mid - 1.1 * half, mid + 1.1 * half


class WindowTest(ScenarioTest):
    def shows_row(self, s, row, text):
        return lambda shot: s.text_shown(shot, 3, 40, row_y(row), text)

    def test_typed_bounds_fit_and_the_plotters_home_window(self):
        with Session(savefile=BANK) as s:
            s.press("Left")
            self.wait_for(s, self.shows_row(s, XMIN, "x min: -6"), "the window screen did not open")
            s.press("a", "l", "Return")        # x min: the entry line, the digit 0, taken
            self.wait_for(s, self.shows_row(s, XMIN, "x min: 0"), "x min was not typed")
            s.press("Down", "a", "b", "Return")  # x max: 5, the centre key
            self.wait_for(s, self.shows_row(s, XMAX, "x max: 5"), "x max was not typed")

            s.press("Up", "a", "b", "Return")  # x min 5 is not below x max 5: refused
            self.wait_for(s, lambda sh: s.text_shown(sh, 3, 0, LAYOUT["WINDOW_PANEL_Y"] + 64,
                                                     "min muss kleiner als max sein!"),
                          "the refusal is not shown")
            s.press("space")                   # Select leaves the entry line: x min stays 0
            self.wait_for(s, self.shows_row(s, XMIN, "x min: 0"), "the refused bound changed x min")

            s.press("Down", "Down", "Down", "Down", "a")  # fit y to the curve
            lo, hi = fitted(0, 5)
            shot = self.wait_for(s, self.shows_row(s, YMIN, "y min: %.10g" % lo), "y was not fitted")
            self.assertTrue(s.text_shown(shot, 3, 40, row_y(YMAX), "y max: %.10g" % hi))
            s.press("Down", "a")               # equal axes: y as wide as x, about its middle
            mid = 0.5 * lo + 0.5 * hi
            self.wait_for(s, self.shows_row(s, YMIN, "y min: %.10g" % (mid - 2.5)), "no equal axes")
            s.press("x")                       # back to the list

            s.press("Return")                  # the plotter opens with the chosen window
            bounds = [(5, "x :0.000"), (20, "x :5.000"), (35, "y :%.3f" % (mid - 2.5)),
                      (50, "y :%.3f" % (mid + 2.5))]
            self.wait_for(s, lambda sh: all(s.text_shown(sh, 3, 244, y, t) for y, t in bounds),
                          "the plotter did not open with the chosen window")
            s.press("Right")                   # a pan moves it...
            self.wait_for(s, lambda sh: s.text_shown(sh, 3, 244, 5, "x :1.250"), "no pan")
            s.press("y")                       # ...and Y goes back to the chosen window
            self.wait_for(s, lambda sh: all(s.text_shown(sh, 3, 244, y, t) for y, t in bounds),
                          "Y did not return to the chosen window")
            s.press("x")

            s.press("Left", "Up", "Up", "a")   # around to "Standard -6..6"
            self.wait_for(s, self.shows_row(s, XMIN, "x min: -6"), "the standard window is not back")
            shot = s.screenshot()
            self.assertTrue(s.text_shown(shot, 3, 40, row_y(YMAX), "y max: 6"))
            s.press("x")
            s.pause(0.3)
            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
