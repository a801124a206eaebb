"""The options screen with the real program: settings kept across a restart."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "robust"))

from savefile import encode  # noqa: E402
from zuvik_session import ScenarioTest, Session  # noqa: E402

EMPTY = encode([])


def settings(saved):
    """sprache, prozent and drawmode from the end of a save file."""
    sprache = struct.unpack_from("<H", saved, len(saved) - 12)[0]
    high, low = struct.unpack_from("<II", saved, len(saved) - 10)
    prozent = struct.unpack("<d", struct.pack("<Q", (high << 32) | low))[0]
    drawmode = struct.unpack_from("<H", saved, len(saved) - 2)[0]
    return sprache, prozent, drawmode


class OptionsTest(ScenarioTest):
    def test_language_and_percent_are_kept_after_a_restart(self):
        with Session(savefile=EMPTY) as s:
            s.press("r")
            s.pause(0.3)
            shot = s.screenshot()
            self.assertTrue(s.text_shown(shot, 1, 120, 5, "Optionen"))
            self.assertTrue(s.text_shown(shot, 1, 40, 30, "Bewegungsprozent: <25~>"))
            s.keydown("Right")
            s.pause(0.3)
            s.keyup("Right")
            s.press("Down", "Left")
            s.pause(0.3)
            shot = s.screenshot()
            self.assertTrue(s.text_shown(shot, 1, 124, 5, "Options"))
            self.assertTrue(s.text_shown(shot, 1, 40, 50, "Language: <english>"))
            s.press("x")
            s.pause(0.3)
            # Leaving the options wrote the save file at once.
            sprache, prozent, _ = settings(s.savefile())
            self.assertEqual(sprache, 1)
            self.assertGreater(prozent, 0.25)
            self.assertEqual(s.quit(), 0)
            saved = s.savefile()
        sprache, prozent, _ = settings(saved)
        shown = "%.0f~" % (100 * prozent)

        with Session(savefile=saved) as s:
            s.press("r")
            s.pause(0.3)
            shot = s.screenshot()
            self.assertTrue(s.text_shown(shot, 1, 124, 5, "Options"))
            self.assertTrue(s.text_shown(shot, 1, 40, 30, "Move-percent: <%s>" % shown))
            s.press("x")
            s.pause(0.2)
            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
