"""Typing on the keypad of the editor and the calculator, as a person would."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "robust"))

from savefile import T_PLUS, T_X, encode, number  # noqa: E402
from zuvik_session import ScenarioTest, Session  # noqa: E402


class KeypadTest(ScenarioTest):
    def test_a_typed_formula_reaches_the_save_file(self):
        with Session() as s:
            s.press("a")          # new formula: the editor opens on an empty formula
            s.press("space")      # number entry
            s.press("b")          # stick at rest: the digit 5
            s.press("space")      # back to the keypad
            s.keydown("Up")       # the key above the centre: "+" on the standard page
            s.press("b")
            s.keyup("Up")
            s.press("b")          # centre key: "x"
            shot = s.screenshot()
            self.assertTrue(s.text_shown(shot, 3, 0, 0, "f(x)=5"), "the formula line is not on screen")
            self.assertTrue(s.text_shown(shot, 1, 48, 0, "+"))
            self.assertTrue(s.text_shown(shot, 3, 56, 0, "x"))
            s.press("Escape")     # L and R: leave the editor, the list stores the formula
            s.pause(0.3)
            self.assertEqual(s.quit(), 0)
            # One formula, 5 + x, colour 9, plotted; German, 25 percent, Move mode.
            expected = encode([[number(5), T_PLUS, T_X]], colours=[9], flags=[1])
            self.assertEqual(s.savefile(), expected)

    def test_the_calculator_shows_two_plus_three(self):
        with Session() as s:
            s.press("y")          # calculator
            s.press("space")
            s.keydown("Up")       # digit 2
            s.press("b")
            s.keyup("Up")
            s.press("space")
            s.keydown("Up")       # "+"
            s.press("b")
            s.keyup("Up")
            s.press("space")
            s.keydown("Prior")    # up-right: digit 3
            s.press("b")
            s.keyup("Prior")
            s.press("space")
            s.press("Return")     # Start evaluates at once
            shot = s.screenshot()
            self.assertTrue(s.text_shown(shot, 3, 40, 0, "2"))
            self.assertTrue(s.text_shown(shot, 1, 48, 0, "+"))
            self.assertTrue(s.text_shown(shot, 3, 56, 0, "3"))
            self.assertTrue(s.text_shown(shot, 3, 0, 115, "L\u00f6sung: 5.0000000000"),
                            "the result line does not show 5")
            self.assertTrue(s.text_shown(shot, 3, 0, 100, "M=0.0000000000"))
            s.press("Escape")     # back to the list
            s.pause(0.3)
            self.assertEqual(s.quit(), 0)
            # Nothing typed in the calculator is stored.
            self.assertEqual(s.savefile(), encode([]))


if __name__ == "__main__":
    unittest.main()
