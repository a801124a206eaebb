"""The real program against hostile files, data, environments and signals, as one table.

Each row sets up a folder (a bank in the way a careless or hostile user leaves it, a damaged
data file, an environment without a display, a file-size limit, a second copy), runs the
program in it under Xvfb as a person would (or without a display where that is the case), and
checks that nothing was lost, overwritten or hidden: the status it ended with, what it said on
standard error and on the screen, and every file it must not have touched. No row may hang:
every run has a deadline.
"""

import fcntl
import os
import resource
import signal
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scenario"))
sys.path.insert(0, HERE)
from savefile import decode, encode  # noqa: E402
from zuvik_session import SLOW, ZUVIK_BIN, ScenarioTest, Session  # noqa: E402

X, PLUS = 257, 3
BANK = encode([[X, PLUS, (256, 1.0, 0)], [X]], colours=[9, 10], flags=[1, 1])
VICTIM = b"a file of the person's that no save may touch\n"
NOBODY = 65534


def bmp_header(width, height):
    """A 24-bit BMP header that promises width x height pixels and holds none of them."""
    info = (40).to_bytes(4, "little") + width.to_bytes(4, "little") + height.to_bytes(4, "little")
    info += (1).to_bytes(2, "little") + (24).to_bytes(2, "little") + bytes(24)
    return b"BM" + (54).to_bytes(4, "little") + bytes(4) + (54).to_bytes(4, "little") + info


def png_header(width, height):
    return (b"\x89PNG\r\n\x1a\n" + (13).to_bytes(4, "big") + b"IHDR" + width.to_bytes(4, "big")
            + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0]) + bytes(4))


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def as_nobody():
    # Root reads every file whatever its mode: the unreadable bank needs another user.
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def fsize_limit():
    # The limit lies below the size of the bank after one more formula; SIGXFSZ stays at its
    # default, which would kill the process: the program must ignore it itself.
    signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
    resource.setrlimit(resource.RLIMIT_FSIZE, (len(BANK) + 4, len(BANK) + 4))


class Hostile(ScenarioTest):
    """Every row: (kind, name, prepare(s) -> extra state, run(s, extra) -> status, check(s, extra))."""

    # --- ways to run ----------------------------------------------------------
    def ends_with_notice(self, s, seconds=3):
        """The program shows why on the screen (X dismisses it) and ends; its status."""
        s.start(wait_window=False)
        shot = s.ended_or_notice(seconds)
        self.assertIsNotNone(shot, "it ended without saying so on the screen")
        return s.wait_exit()

    def ends_alone(self, s, within):
        """The program ends by itself within `within` seconds (scaled), no window needed."""
        s.start(wait_window=False)
        started = time.monotonic()
        status = s.wait_exit(timeout=within)
        self.assertLess(time.monotonic() - started, within * SLOW)
        return status

    def edits_and_quits(self, s, notices=0):
        """A formula typed (x) and stored, then L and R; `notices` save notices dismissed on the way."""
        s.start()
        s.press("a", "b", "Escape")
        for _ in range(notices):
            self.wait_for(s, lambda sh: s.text_shown(sh, 1, 8, 212, "(X): OK"), "no notice of the save")
            s.press("x")
        self.wait_for(s, lambda sh: s.text_shown(sh, 3, 244, 168, "(Start):"), "the list did not come back")
        s.press("Escape")
        for _ in range(notices):
            if s.ended_or_notice() is None:
                break
        return s.wait_exit()

    # --- the table --------------------------------------------------------------
    def cases(self):
        d = lambda s, *p: os.path.join(s.dir, *p)  # noqa: E731

        def unreadable(make, nobody=False):
            def prepare(s):
                make(s)
                if nobody:
                    os.chmod(s.dir, 0o777)
                    s.popen["preexec_fn"] = as_nobody
            return prepare

        def left_alone(kind):
            def check(s, status, err, extra):
                self.assertEqual(status, 5, err)
                self.assertIn("cannot read the bank", err)
                self.assertTrue(kind(d(s, "zuvik.dat")), "the bank's place was changed")
                self.assertFalse([n for n in os.listdir(s.dir) if n.startswith("zuvik.dat.tmp")])
            return check

        def held_lock(s):
            write(d(s, "zuvik.dat"), BANK)
            f = open(d(s, "zuvik.dat.lock"), "w")
            fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return f

        def in_use(s, status, err, extra):
            self.assertEqual(status, 4, err)
            self.assertIn("in use by another running Zuvik", err)
            self.assertEqual(read(d(s, "zuvik.dat")), BANK)
            if extra:
                extra.close()

        def saved_x(path):
            bank = decode(read(path))
            self.assertEqual(bank["formulas"][-1], [(X,)])
            return bank

        def second_copy(s):
            write(d(s, "zuvik.dat"), BANK)
            first = subprocess.Popen([ZUVIK_BIN], cwd=s.dir, env=dict(os.environ, SDL_VIDEODRIVER="dummy"),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.5 * SLOW)
            return first

        def after_second(s, status, err, first):
            self.assertEqual(status, 4, err)
            self.assertIsNone(first.poll(), "the first copy ended")
            # The first copy killed: its lock goes with it, and the next start takes the bank.
            first.kill()
            first.wait()
            third = subprocess.Popen([ZUVIK_BIN], cwd=s.dir, env=dict(os.environ, SDL_VIDEODRIVER="dummy"),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            time.sleep(1.5 * SLOW)
            self.assertIsNone(third.poll(), "a killed copy's lock blocked the next start")
            third.send_signal(signal.SIGTERM)
            _, err = third.communicate(timeout=10 * SLOW)
            self.assertEqual(third.returncode, 0, err)
            self.assertEqual(read(d(s, "zuvik.dat")), BANK)

        def data(path, content):
            def prepare(s):
                write(d(s, "zuvik.dat"), BANK)
                full = d(s, path)
                if content is None:
                    os.remove(full)
                elif content == "fifo":
                    os.remove(full)
                    os.mkfifo(full)
                else:
                    write(full, content)
            return prepare

        def data_refused(named):
            def check(s, status, err, extra):
                self.assertEqual(status, 1, err)
                self.assertIn("a data file is missing or damaged: " + named, err)
                self.assertEqual(read(d(s, "zuvik.dat")), BANK)
            return check

        def no_display(display):
            def prepare(s):
                write(d(s, "zuvik.dat"), BANK)
                s.extra_env["DISPLAY"] = display
            return prepare

        def no_window(s, status, err, extra):
            self.assertEqual(status, 2, err)
            self.assertIn("no usable display", err)
            self.assertEqual(read(d(s, "zuvik.dat")), BANK)

        def limited(s):
            write(d(s, "zuvik.dat"), BANK)
            s.popen["preexec_fn"] = fsize_limit

        def old_file_kept(s, status, err, extra):
            self.assertEqual(status, 0, err)
            self.assertEqual(read(d(s, "zuvik.dat")), BANK)
            self.assertIn("could not save the bank", err)
            self.assertEqual(sorted(n for n in os.listdir(s.dir) if n.startswith("zuvik")),
                             ["zuvik.dat", "zuvik.dat.lock"])

        def deaf_pipe(s):
            limited(s)
            r, w = os.pipe()
            os.close(r)  # nobody reads what the program says
            s.popen["stderr"] = w
            return w

        def not_killed_by_sigpipe(s, status, err, w):
            os.close(w)
            self.assertEqual(status, 0)
            self.assertEqual(read(d(s, "zuvik.dat")), BANK)

        def run_signalled(s, f):
            # The notice of a bank in use is up; a signal then ends the program with that status.
            s.start(wait_window=False)
            s.window = s._find_window()
            s.pause(1)
            os.kill(s.proc.pid, signal.SIGTERM)
            return s.wait_exit(timeout=5)

        files = [
            ("a bank without read permission", unreadable(lambda s: (write(d(s, "zuvik.dat"), BANK),
                                                                   os.chmod(d(s, "zuvik.dat"), 0)), True),
             lambda s, e: self.ends_with_notice(s),
             lambda s, st, err, e: (left_alone(os.path.isfile)(s, st, err, e),
                                    os.chmod(d(s, "zuvik.dat"), 0o600),
                                    self.assertEqual(read(d(s, "zuvik.dat")), BANK))),
            ("a folder named zuvik.dat", unreadable(lambda s: os.mkdir(d(s, "zuvik.dat"))),
             lambda s, e: self.ends_with_notice(s), left_alone(os.path.isdir)),
            ("a FIFO named zuvik.dat", unreadable(lambda s: os.mkfifo(d(s, "zuvik.dat"))),
             lambda s, e: self.ends_with_notice(s), left_alone(lambda p: not os.path.isfile(p))),
            ("a link to a device", unreadable(lambda s: os.symlink("/dev/zero", d(s, "zuvik.dat"))),
             lambda s, e: self.ends_with_notice(s), left_alone(os.path.islink)),
            ("a loop of links", unreadable(lambda s: (os.symlink("loop", d(s, "zuvik.dat")),
                                                      os.symlink("zuvik.dat", d(s, "loop")))),
             lambda s, e: self.ends_with_notice(s), left_alone(os.path.islink)),
            ("a link to a bank elsewhere",
             lambda s: (os.mkdir(d(s, "elsewhere")), write(d(s, "elsewhere", "bank.dat"), BANK),
                        os.symlink("elsewhere/bank.dat", d(s, "zuvik.dat"))),
             lambda s, e: self.edits_and_quits(s),
             lambda s, st, err, e: (self.assertEqual(st, 0, err), self.assertTrue(os.path.islink(d(s, "zuvik.dat"))),
                                    saved_x(d(s, "elsewhere", "bank.dat")),
                                    self.assertEqual(sorted(os.listdir(d(s, "elsewhere"))),
                                                     ["bank.dat", "bank.dat.lock"]))),
            ("a link to a bank not made yet", lambda s: os.symlink("new.dat", d(s, "zuvik.dat")),
             lambda s, e: self.edits_and_quits(s),
             lambda s, st, err, e: (self.assertEqual(st, 0, err), self.assertTrue(os.path.islink(d(s, "zuvik.dat"))),
                                    saved_x(d(s, "new.dat")))),
            ("random bytes as the bank", lambda s: write(d(s, "zuvik.dat"), bytes(range(7, 250, 3)) * 40),
             lambda s, e: self.edits_and_quits(s, notices=1),
             lambda s, st, err, e: (self.assertEqual(st, 0, err),
                                    self.assertEqual(read(d(s, "zuvik.dat.damaged")), bytes(range(7, 250, 3)) * 40),
                                    self.assertIn("it is kept as", err),
                                    decode(read(d(s, "zuvik.dat"))))),
            ("an empty bank file", lambda s: write(d(s, "zuvik.dat"), b""),
             lambda s, e: self.edits_and_quits(s),
             lambda s, st, err, e: (self.assertEqual(st, 0, err), saved_x(d(s, "zuvik.dat")),
                                    self.assertFalse(os.path.exists(d(s, "zuvik.dat.damaged"))))),
            ("a link in the temporary file's place",
             lambda s: (write(d(s, "zuvik.dat"), BANK), write(d(s, "victim"), VICTIM),
                        os.symlink("victim", d(s, "zuvik.dat.tmp"))),
             lambda s, e: self.edits_and_quits(s),
             lambda s, st, err, e: (self.assertEqual(st, 0, err), self.assertEqual(read(d(s, "victim")), VICTIM),
                                    saved_x(d(s, "zuvik.dat")))),
            ("a folder in the temporary file's place",
             lambda s: (write(d(s, "zuvik.dat"), BANK), os.mkdir(d(s, "zuvik.dat.tmp"))),
             lambda s, e: self.edits_and_quits(s),
             lambda s, st, err, e: (self.assertEqual(st, 0, err), self.assertTrue(os.path.isdir(d(s, "zuvik.dat.tmp"))),
                                    saved_x(d(s, "zuvik.dat")))),
            ("a lock held by another program", held_lock, lambda s, e: self.ends_with_notice(s), in_use),
            ("a lock file left by a killed copy",
             lambda s: (write(d(s, "zuvik.dat"), BANK), write(d(s, "zuvik.dat.lock"), b"")),
             lambda s, e: self.edits_and_quits(s),
             lambda s, st, err, e: (self.assertEqual(st, 0, err), saved_x(d(s, "zuvik.dat")))),
            ("a link in the lock file's place",
             lambda s: (write(d(s, "zuvik.dat"), BANK), write(d(s, "victim"), VICTIM),
                        os.symlink("victim", d(s, "zuvik.dat.lock"))),
             lambda s, e: self.edits_and_quits(s),
             lambda s, st, err, e: (self.assertEqual(st, 0, err), self.assertEqual(read(d(s, "victim")), VICTIM),
                                    self.assertIn("running without a lock", err), saved_x(d(s, "zuvik.dat")))),
            ("a second copy on the same bank, then the first killed", second_copy,
             lambda s, e: self.ends_with_notice(s), after_second),
        ]
        datafiles = [
            ("help.bmp promising 60000 x 60000 pixels", data("data/help.bmp", bmp_header(60000, 60000)),
             lambda s, e: self.ends_with_notice(s, seconds=2), data_refused("data/help.bmp")),
            ("ZUVIK.png promising 60000 x 60000 pixels", data("ZUVIK.png", png_header(60000, 60000)),
             lambda s, e: self.ends_with_notice(s, seconds=2), data_refused("ZUVIK.png")),
            ("an empty large font", data("data/text.bmp", b""),
             lambda s, e: self.ends_alone(s, 3), data_refused("data/text.bmp: it is empty")),
            ("a large font cut after its header", data("data/text.bmp", read(os.path.join(
                os.environ.get("ZUVIK_SOURCE_DIR", "."), "data", "text.bmp"))[:600]),
             lambda s, e: self.ends_alone(s, 3), data_refused("data/text.bmp: it is cut short")),
            ("an empty data folder",
             lambda s: ([os.remove(d(s, "data", n)) for n in os.listdir(d(s, "data"))], write(d(s, "zuvik.dat"), BANK)),
             lambda s, e: self.ends_alone(s, 3), data_refused("data/text.bmp: it is missing")),
            ("a FIFO as an image", data("data/leer.bmp", "fifo"),
             lambda s, e: self.ends_with_notice(s), data_refused("data/leer.bmp: it is not a regular file")),
        ]
        environments = [
            ("no DISPLAY", no_display(""), lambda s, e: self.ends_alone(s, 1), no_window),
            ("an X server that refuses the connection", no_display(":987"), lambda s, e: self.ends_alone(s, 1),
             no_window),
            ("a file-size limit below the bank (SIGXFSZ)", limited,
             lambda s, e: self.edits_and_quits(s, notices=1), old_file_kept),
            ("standard error a pipe nobody reads, with saves failing (SIGPIPE)", deaf_pipe,
             lambda s, e: self.edits_and_quits(s, notices=1), not_killed_by_sigpipe),
            ("SIGTERM while a notice is up", held_lock, run_signalled, in_use),
        ]
        return [("file", *c) for c in files] + [("data", *c) for c in datafiles] + \
            [("environment", *c) for c in environments]

    def test_no_hostile_file_data_or_environment_loses_overwrites_or_hides_the_bank(self):
        counts = {}
        for kind, name, prepare, run, check in self.cases():
            counts[kind] = counts.get(kind, 0) + 1
            with self.subTest(kind=kind, case=name):
                s = Session()
                try:
                    extra = prepare(s)
                    status = run(s, extra)
                    err = ""
                    if s.proc.stderr and not s.popen.get("stderr"):
                        err = s.proc.stderr.read().decode(errors="replace")
                    check(s, status, err, extra)
                finally:
                    s.stop()
        print("\nhostile files: %(file)d, data files: %(data)d, environments: %(environment)d" % counts)

    def test_help_and_version_that_cannot_be_written_end_with_status_1(self):
        for option in ("--help", "--version"):
            with self.subTest(option), open("/dev/full", "w") as full:
                result = subprocess.run([ZUVIK_BIN, option], stdout=full, stderr=subprocess.PIPE,
                                        timeout=10 * SLOW)
                self.assertEqual(result.returncode, 1)
                self.assertIn(b"cannot write to standard output", result.stderr)


if __name__ == "__main__":
    unittest.main()
