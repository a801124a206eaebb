"""Typing on the keypad of the editor and the calculator, as a person would."""

import unittest

from zuvik_session import ScenarioTest, Session

SETTINGS = "0000" "0000d03f00000000" "0000"  # German, 25 percent, Move mode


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
            expected = bytes.fromhex(
                "01"                                              # one formula
                "0300" "0001" "0000144000000000" "00" "0300" "0101"  # 5 + x
                "0901"                                            # colour 9, plotted
                + SETTINGS)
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
            self.assertEqual(s.savefile(), bytes.fromhex("00" + SETTINGS))


if __name__ == "__main__":
    unittest.main()
