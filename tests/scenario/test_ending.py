"""Ending the real program from outside: signals and a lost display, from every screen.

SIGTERM, SIGINT and SIGHUP end the program within a second with status 0 and the bank saved
as it stands, whichever screen is open; a second signal during that save leaves a whole file.
When the X server goes away the program saves the bank and is gone within two seconds with a
status that is not 0. The window's close button still only leaves the open screen.
"""

import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "robust"))
from savefile import T_AUF, T_MAL, T_PLUS, T_SIN, T_X, T_ZU, decode, encode, number  # noqa: E402
from zuvik_session import SLOW, ScenarioTest, Session  # noqa: E402

# Three plotted formulas, German, 25 percent, Move mode.
FORMULAS = [[T_SIN, T_AUF, T_X, T_ZU], [T_X, T_PLUS, number(1)], [T_X, T_MAL, number(2)]]
BANK = encode(FORMULAS, colours=[9, 10, 11], flags=[1, 1, 1])


def ended_within(s, seconds):
    """The exit status, once the process has ended within `seconds` (scaled); fails otherwise."""
    deadline = time.monotonic() + seconds * SLOW
    while time.monotonic() < deadline:
        if s.proc.poll() is not None:
            return s.proc.returncode
        time.sleep(0.01)
    raise AssertionError("zuvik was still running %.1f s later" % (seconds * SLOW))


def tokens(formula):
    return [t if isinstance(t, tuple) else (t,) for t in formula]


class SignalTest(ScenarioTest):
    # Each case: the screen, the keys that open it from the list after the first formula was
    # deleted there, and the signal that ends the program.
    CASES = [
        ("calculator", ("y",), signal.SIGTERM),
        ("multi-formula plotter", ("Return",), signal.SIGTERM),
        ("options", ("r",), signal.SIGTERM),
        ("table of values", ("Right",), signal.SIGINT),
        ("options over the plotter", ("Return", "r"), signal.SIGINT),
        ("single-formula plotter over the editor", ("b", "Return", "a"), signal.SIGHUP),
        ("editor's menu", ("b", "Return"), signal.SIGTERM),
        ("formula list", (), signal.SIGHUP),
    ]

    def test_a_signal_on_any_screen_saves_the_bank_as_it_stands_and_ends_with_status_0(self):
        for screen, keys, sig in self.CASES:
            with self.subTest(screen=screen, signal=sig.name), Session(savefile=BANK) as s:
                s.press("x")  # delete the first formula: only the bank in memory changes
                s.pause(0.3)
                self.assertEqual(s.savefile(), BANK, "a deletion is written only at the next save")
                s.press(*keys)
                s.pause(0.8)
                self.assertIsNone(s.proc.poll(), "the screen did not open")
                os.kill(s.proc.pid, sig)
                self.assertEqual(ended_within(s, 1.0), 0)
                saved = decode(s.savefile())
                self.assertEqual(saved["formulas"], [tokens(f) for f in FORMULAS[1:]])
                self.assertEqual(saved["colours"], [10, 11])
                leftovers = [n for n in os.listdir(s.dir)
                             if n.startswith("zuvik.dat") and n not in ("zuvik.dat", "zuvik.dat.lock")]
                self.assertEqual(leftovers, [], "the save left its temporary file behind")

    def test_an_edit_in_progress_is_not_saved_only_the_bank(self):
        with Session(savefile=BANK) as s:
            s.press("b")           # edit the first formula
            s.press("x")           # clear it on the keypad
            s.pause(0.3)
            os.kill(s.proc.pid, signal.SIGTERM)
            self.assertEqual(ended_within(s, 1.0), 0)
            self.assertEqual(decode(s.savefile())["formulas"], [tokens(f) for f in FORMULAS])

    def test_a_second_signal_in_the_middle_of_a_large_save_leaves_a_whole_file(self):
        # 255 formulas of 1024 numbers, the largest bank there is: a save file of 2.9 MB,
        # whose save takes a while.
        big = [[(256, i + j / 8.0, 3) for j in range(1024)] for i in range(255)]
        with Session(savefile=encode(big)) as s:
            self.assertGreater(len(s.savefile()), 2850000)
            s.press("x")  # delete the first formula, so the save has something to write
            s.pause(0.5)
            os.kill(s.proc.pid, signal.SIGTERM)
            # More signals, one every few milliseconds, until the process has ended; those
            # sent while the save's temporary file exists arrive in the middle of the save.
            temp = s.savepath + ".tmp"
            sent = during = 0
            deadline = time.monotonic() + 5 * SLOW
            while s.proc.poll() is None and time.monotonic() < deadline:
                time.sleep(0.002)
                saving = os.path.exists(temp)
                try:
                    os.kill(s.proc.pid, signal.SIGTERM if sent % 2 else signal.SIGINT)
                except ProcessLookupError:
                    break
                sent += 1
                during += saving
            self.assertEqual(ended_within(s, 1.0), 0)
            self.assertGreater(during, 0, "no signal arrived during the save (%d sent)" % sent)
            self.assertFalse(os.path.exists(temp))
            saved = decode(s.savefile())  # raises when the file is cut or lengthened
            self.assertEqual(len(saved["formulas"]), 254)
            self.assertEqual(saved["formulas"][0][0], (256, 1.0, 3))

    def test_the_window_close_button_only_leaves_the_open_screen(self):
        with Session(savefile=BANK) as s:
            s.press("y")
            s.pause(0.3)
            close_window(s)
            s.pause(0.5)
            self.assertIsNone(s.proc.poll(), "closing the window in the calculator ends only the calculator")
            shot = s.screenshot()
            self.assertTrue(s.text_shown(shot, 3, 248, 3, "(L)+(R):"), "the formula list is not back")
            s.press("Right")
            s.pause(0.3)
            self.assertFalse(s.text_shown(s.screenshot(), 3, 248, 3, "(L)+(R):"), "the table did not open")
            close_window(s)
            s.pause(0.5)
            self.assertIsNone(s.proc.poll(), "closing the window in the table ends only the table")
            shot = s.screenshot()
            self.assertTrue(s.text_shown(shot, 3, 248, 3, "(L)+(R):"), "the formula list is not back from the table")
            close_window(s)
            self.assertEqual(ended_within(s, 2.0), 0, "on the formula list the close button quits")


def close_window(s):
    """What a window manager does for the close button: a WM_DELETE_WINDOW client message to
    the window (Xvfb runs no window manager, and xdotool only destroys windows)."""
    import ctypes
    import ctypes.util

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(s.display.encode())
    if not display:
        raise AssertionError("cannot open the display " + s.display)
    try:
        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.display = display
        event.xclient.window = int(s.window)
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        xlib.XSendEvent(display, int(s.window), 0, 0, ctypes.byref(event))
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


class LostDisplayTest(ScenarioTest):
    def test_the_x_server_going_away_saves_the_change_and_ends_the_program_with_an_error(self):
        screens = (("formula list", ()), ("calculator", ("y",)), ("multi-formula plotter", ("Return",)))
        for screen, keys in screens:
            with self.subTest(screen=screen), Session(savefile=BANK) as s:
                s.press("x")
                s.press(*keys)
                s.pause(0.5)
                s.xvfb.kill()
                s.xvfb.wait()
                # Status 3 comes from the program's own handler of the lost connection; the
                # library's default handler would exit with 1 (after a hang in the shutdown).
                self.assertEqual(ended_within(s, 2.0), 3)
                self.assertIn(b"Lost the connection to the display", s.proc.stderr.read())
                saved = decode(s.savefile())
                self.assertEqual(saved["formulas"], [tokens(f) for f in FORMULAS[1:]])


if __name__ == "__main__":
    unittest.main()
