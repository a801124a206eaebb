#!/usr/bin/env python3
"""Measures what the program costs while it sits idle: tools/idlecpu.py [BUILD_DIR] [SECONDS].

Starts the program built in BUILD_DIR (default build-run, then build) in a window under Xvfb
with a small bank, opens one screen at a time (the formula list, the keypad editor, the
editor's menu, the calculator, both plotters, the options), leaves every button alone, and
reads the process's CPU time (user + system, from /proc/PID/stat) over SECONDS (default 10).
Prints one line per screen with the share of one core. Needs Xvfb, xdotool and ImageMagick's
import, as the scenario tests do. The figures depend on the machine; compare runs made on the
same one.
"""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "scenario"))
sys.path.insert(0, os.path.join(ROOT, "tests", "robust"))
os.environ.setdefault("ZUVIK_SOURCE_DIR", ROOT)

from savefile import encode  # noqa: E402

X, PLUS, MAL, SIN, AUF, ZU = 257, 3, 5, 128, 1, 2

# Two plotted formulas, so the plotter has curves to show; German, 25 percent, Move mode.
BANK = encode([[SIN, AUF, X, ZU, MAL, (256, 3.0, 0)], [X, PLUS, (256, 1.0, 0)]],
              colours=[9, 10], flags=[1, 1], sprache=0, prozent=0.25, drawmode=0)

# Each screen: the keys that open it from the formula list (the menu: edit the highlighted
# formula, which passes the check, and ask for the menu; "one plot": the single-formula
# plotter, from the menu).
SCREENS = [("list", ()), ("editor", ("a",)), ("menu", ("b", "Return")), ("calculator", ("y",)),
           ("plotter", ("Return",)), ("one plot", ("b", "Return", "a")), ("options", ("r",))]


def cputime(pid):
    """User plus system time of the process, in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        # The command name may hold spaces; the fields after it are fixed.
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure(session, seconds):
    before, start = cputime(session.proc.pid), time.monotonic()
    time.sleep(seconds)
    after, end = cputime(session.proc.pid), time.monotonic()
    return (after - before) / (end - start)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else next(
        (d for d in ("build-run", "build") if os.path.exists(os.path.join(ROOT, d, "zuvik"))), "build")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    os.environ["ZUVIK_BIN"] = os.path.abspath(os.path.join(ROOT, build, "zuvik"))
    import zuvik_session
    zuvik_session.ZUVIK_BIN = os.environ["ZUVIK_BIN"]

    worst = 0.0
    for name, keys in SCREENS:
        with zuvik_session.Session(savefile=BANK) as s:
            s.press(*keys)
            # Let the screen settle (the plotter samples on its first frame).
            s.pause(1.5)
            if s.proc.poll() is not None:
                raise SystemExit("zuvik ended on the %s" % name)
            share = measure(s, seconds)
            worst = max(worst, share)
            print("%-11s %5.1f %% of a core over %.0f s" % (name, 100 * share, seconds), flush=True)
    print("%-11s %5.1f %%" % ("worst", 100 * worst))


if __name__ == "__main__":
    main()
