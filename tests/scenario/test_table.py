"""The table of values with the real program: opened with right on the list, its digits on
screen, a typed step, and the way back to a list that looks exactly as before."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "robust"))

from savefile import T_DURCH, T_HOCH, T_MINUS, T_X, encode, number  # noqa: E402
from zuvik_session import ScenarioTest, Session  # noqa: E402

# Two plotted formulas, x ^ 2 - 2 (colour 13) and 1 / x (colour 9); English.
BANK = encode([[T_X, T_HOCH, number(2), T_MINUS, number(2)], [number(1), T_DURCH, T_X]],
              colours=[13, 9], flags=[1, 1], sprache=1)


def layout():
    """The table's layout constants (TABLE_COLUMN_W, TABLE_ROW_Y, ...) as table/table.h gives them."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "table", "table.h")
    with open(header) as f:
        return {name: int(value) for name, value in re.findall(r"constexpr int (TABLE_\w+) = (\d+);", f.read())}


LAYOUT = layout()

# A single press of up or down: held a third of the delay after which the table repeats it.
ONE_ROW = LAYOUT["TABLE_REPEAT_DELAY"] * 0.010 / 3


def cell(column, row, text):
    """Where the table draws `text` right-aligned in cell `row` of `column` (0 is x)."""
    return (LAYOUT["TABLE_COLUMN_W"] * (column + 1) - 8 - 8 * len(text),
            LAYOUT["TABLE_ROW_Y"] + LAYOUT["TABLE_ROW_H"] * row)


class TableTest(ScenarioTest):
    def assert_cells(self, s, shot, cells):
        for column, row, text in cells:
            x, y = cell(column, row, text)
            self.assertTrue(s.text_shown(shot, 3, x, y, text), "column %d row %d: %s" % (column, row, text))

    def test_right_shows_the_values_and_x_returns_to_the_same_list(self):
        with Session(savefile=BANK) as s:
            s.pause(0.3)
            before = s.screenshot()
            s.press("Right")
            shot = self.wait_for(s, lambda sh: s.text_shown(sh, 5, 0, 1, "(A) Start = 0"), "the table did not open")
            self.assert_cells(s, shot, [(0, 0, "0"), (0, 2, "2"), (0, 12, "12"),
                                        (1, 0, "-2"), (1, 2, "2"), (1, 12, "142"),
                                        (2, 0, "inf"), (2, 3, "0.3333333"), (2, 4, "0.25")])
            self.assertTrue(s.text_shown(shot, 5, 0, 232, "-2"))

            # Down twice: the bottom line shows row 1's, then row 2's value of x ^ 2 - 2. Each
            # press is seen before the next, so a slow frame cannot swallow one.
            s.tap("Down", ONE_ROW)
            self.wait_for(s, lambda sh: s.text_shown(sh, 5, 0, 232, "-1"), "the highlight did not move")
            s.tap("Down", ONE_ROW)
            shot = self.wait_for(s, lambda sh: s.text_shown(sh, 5, 0, 232, "2"), "the highlight did not move on")

            # Step 0.5, typed: B, then 0 (L), the point (A) and 5 (B on the centre), Start.
            s.press("b", "l", "a", "b")
            shot = self.wait_for(s, lambda sh: s.text_shown(sh, 3, 0, 155, "Step = 0.5"), "no entry line")
            s.press("Return")
            shot = self.wait_for(s, lambda sh: s.text_shown(sh, 5, 0, 1, "(A) Start = 0    (B) Step = 0.5"),
                                 "the step was not taken")
            self.assert_cells(s, shot, [(0, 1, "0.5"), (1, 1, "-1.75"), (2, 1, "2"), (0, 12, "6")])

            # X: back to the list, pixel for pixel as it was.
            s.press("x")
            s.pause(0.3)
            after = s.screenshot()
            self.assertEqual(after.pixels, before.pixels, "the list looks different after the table")

            # The table again, then L and R together: the program ends with the bank saved
            # in the format it always had.
            s.press("Right")
            self.wait_for(s, lambda sh: s.text_shown(sh, 5, 0, 1, "(A) Start = 0"), "the table did not open again")
            s.press("Escape")
            self.assertEqual(s.wait_exit(), 0)
            self.assertEqual(s.savefile(), BANK)


if __name__ == "__main__":
    unittest.main()
