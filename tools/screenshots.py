#!/usr/bin/env python3
"""Makes the README's screenshots from the real program: tools/screenshots.py [BUILD_DIR] [OUT_DIR].

Starts the program built in BUILD_DIR (default build-run, then build) in a window under Xvfb
with a small bank of formulas, walks through every screen with the keyboard as a person
would, and writes one PNG per screen into OUT_DIR (default docs/). Needs Xvfb, xdotool and
ImageMagick's import, as the scenario tests do. Run it again after any change to a screen.
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "scenario"))
sys.path.insert(0, os.path.join(ROOT, "tests", "robust"))
os.environ.setdefault("ZUVIK_SOURCE_DIR", ROOT)

from savefile import encode  # noqa: E402

X, PLUS, MINUS, MAL, DURCH, HOCH, AUF, ZU = 257, 3, 4, 5, 6, 7, 1, 2
SIN, COS, SQR, ABS = 128, 129, 131, 132


def n(value, places=0):
    return (256, float(value), places)


# Four formulas, three of them plotted; English, 25 percent, Move mode.
BANK = encode(
    [
        [SIN, AUF, X, ZU, MAL, n(3)],                                 # sin(x) * 3
        [X, HOCH, n(2), DURCH, n(4), MINUS, n(3)],                    # x ^ 2 / 4 - 3
        [SQR, AUF, ABS, AUF, X, ZU, ZU],                              # sqr(abs(x))
        [COS, AUF, X, MAL, n(2), ZU, PLUS, n(1.5, 1)],                # cos(x * 2) + 1.5
    ],
    colours=[9, 13, 2, 6], flags=[1, 1, 1, 0], sprache=1, prozent=0.25, drawmode=0)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else next(
        (d for d in ("build-run", "build") if os.path.exists(os.path.join(ROOT, d, "zuvik"))), "build")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs")
    os.environ["ZUVIK_BIN"] = os.path.abspath(os.path.join(ROOT, build, "zuvik"))
    import zuvik_session
    zuvik_session.ZUVIK_BIN = os.environ["ZUVIK_BIN"]
    os.makedirs(out, exist_ok=True)

    def shot(s, name):
        s.pause(0.4)
        path = os.path.join(out, name + ".png")
        s.screenshot().save_png(path)
        print("wrote", os.path.relpath(path, ROOT))

    with zuvik_session.Session(savefile=BANK) as s:
        s.press("Down")                  # highlight the second formula
        shot(s, "list")

        s.press("b")                     # edit it
        s.press("Right")                 # the stick on the right-hand key: "/"
        s.keydown("Right")
        shot(s, "editor")
        s.keyup("Right")

        s.press("Return")                # the formula passes the check: the menu
        shot(s, "menu")
        s.press("a")                     # draw it alone
        s.pause(1.0)
        shot(s, "plot-single")
        s.press("x")                     # back to the editor
        s.press("Escape")                # back to the list, the formula stored

        s.press("y")                     # the calculator: 12 * 3.5
        s.press("space")                 # digit entry on
        s.chord("Home", "b")             # 1 (up-left)
        s.chord("Up", "b")               # 2 (up)
        s.press("space")                 # digit entry off
        s.chord("Left", "b")             # "*" (left on the standard page)
        s.press("space")
        s.chord("Prior", "b")            # 3 (up-right)
        s.press("a", "b")                # decimal point, 5 (the centre key)
        s.press("space")
        s.press("Return")                # evaluate
        shot(s, "calculator")
        s.press("Escape")

        s.press("Return")                # plot all selected formulas, Move mode
        s.pause(1.0)
        shot(s, "plot-move")
        s.press("l")                     # Show mode: the cross-hair reads off coordinates
        s.keydown("Left")
        s.pause(0.6)
        s.keyup("Left")
        s.press("a")                     # the first corner of a zoom rectangle at the cross-hair
        s.keydown("Next")                # stretch it down and right
        s.pause(0.8)
        s.keyup("Next")
        shot(s, "plot-show-zoom")
        s.press("a")                     # zoom in
        s.pause(1.0)
        s.press("y")                     # the default window again
        s.pause(1.0)
        s.press("space")                 # Select: the cross-hair snaps to the nearest curve
        s.press("c")                     # the stick click: on to its next points of interest
        s.pause(0.3)
        s.press("c")
        shot(s, "plot-answer")
        s.press("b")                     # snapped, B: the tangent at the cross-hair
        s.press("a")                     # A: the area from here...
        s.press("c")                     # ...to the next point of interest...
        s.press("a")                     # ...fixed there
        shot(s, "plot-area")
        s.press("a", "b", "space")       # the area and the tangent cleared, the cross-hair free
        s.press("l")                     # back to Move mode for the next start
        s.press("x")

        s.press("Right")                 # the table of values for the highlighted formula
        s.press("b", "l", "a", "b")      # type the step 0.5: 0, point, 5 (the centre key)
        s.press("Return")
        s.press("Down", "Down", "Down")
        shot(s, "table")
        s.press("x")

        s.press("r")                     # the options
        shot(s, "options")
        s.press("x")
        s.quit()


if __name__ == "__main__":
    main()
