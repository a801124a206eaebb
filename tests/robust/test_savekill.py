"""The save file survives a kill in the middle of a save, a full disk and a read-only folder.

tools/savestress saves two large banks, A and B, alternately. Killing it with SIGKILL at
random moments must leave a "zuvik.dat" that decodes completely as exactly A or exactly B.
A save that cannot be written (the file system is full, the file grows past the process's
size limit, the folder is read-only) must leave the old file as it was, say so on standard
error, and keep the program running. Environment: SAVESTRESS (the driver), ZUVIK_KILLS (number
of kills, 200), and ZUVIK_KILL_SEED (the random moments; printed, so a failing run can be repeated).
"""

import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from savefile import Incomplete, decode, encode  # noqa: E402

SAVESTRESS = os.environ.get("SAVESTRESS", "savestress")
KILLS = int(os.environ.get("ZUVIK_KILLS", "200"))


def run(folder, *args, **kw):
    return subprocess.run([SAVESTRESS] + list(args), cwd=folder, capture_output=True, text=True,
                          timeout=120, **kw)


def reference(folder, bank):
    result = run(folder, "write", bank)
    assert result.returncode == 0 and result.stdout == "saved\n", result
    with open(os.path.join(folder, "zuvik.dat"), "rb") as f:
        return f.read()


class Banks:
    """The two banks' files, made once by the driver in a scratch folder."""
    a = b = None

    @classmethod
    def get(cls):
        if cls.a is None:
            folder = tempfile.mkdtemp(prefix="zuvik-savekill-")
            try:
                cls.a, cls.b = reference(folder, "A"), reference(folder, "B")
            finally:
                shutil.rmtree(folder)
        return cls.a, cls.b


class ReferenceBanks(unittest.TestCase):
    def test_the_two_banks_are_large_complete_files_that_differ(self):
        a, b = Banks.get()
        da, db = decode(a), decode(b)
        self.assertEqual((len(da["formulas"]), len(db["formulas"])), (255, 190))
        self.assertEqual((da["sprache"], da["prozent"], da["drawmode"]), (0, 0.25, 0))
        self.assertEqual((db["sprache"], db["prozent"], db["drawmode"]), (1, 0.1, 1))
        self.assertNotEqual(da["formulas"][:190], db["formulas"])
        self.assertGreater(min(len(a), len(b)), 200000, "a save must take long enough to interrupt")
        # The encoder here and the program's writer agree on the layout.
        self.assertEqual(encode(da["formulas"], da["colours"], da["flags"],
                                da["sprache"], da["prozent"], da["drawmode"]), a)
        # The decoder tells a cut or a lengthened file from a whole one.
        for damaged in (a[:-1], a[:len(a) // 2], a + b"\0"):
            with self.assertRaises(Incomplete):
                decode(damaged)


class KilledWhileSaving(unittest.TestCase):
    def setUp(self):
        # A kill cannot undo what reached the page cache, so the disk adds nothing here but the
        # time its fsync takes: the folder lies in memory where there is a place for it.
        shm = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
        self.folder = tempfile.mkdtemp(prefix="zuvik-savekill-", dir=shm)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_a_kill_at_any_moment_leaves_exactly_the_bank_before_or_after(self):
        a, b = Banks.get()
        banks = {a: "A", b: "B"}
        seed = int(os.environ.get("ZUVIK_KILL_SEED", str(random.randrange(1 << 30))))
        print("\nkill seed %d (ZUVIK_KILL_SEED=%d repeats it), %d kills" % (seed, seed, KILLS))
        rng = random.Random(seed)
        path = os.path.join(self.folder, "zuvik.dat")
        with open(path, "wb") as f:
            f.write(a)
        seen = {"A": 0, "B": 0}
        mid_save = 0
        save_time = 0.05
        for n in range(KILLS):
            proc = subprocess.Popen([SAVESTRESS, "loop"], cwd=self.folder, stdout=subprocess.PIPE)
            # Let it finish 0 to 3 saves, then kill it at a random moment of one save's time.
            started = time.monotonic()
            for finished in range(rng.randint(0, 3)):
                proc.stdout.readline()
                save_time = 0.8 * save_time + 0.2 * (time.monotonic() - started) / (finished + 1)
            time.sleep(rng.uniform(0.0, save_time))
            proc.send_signal(signal.SIGKILL)
            proc.stdout.close()
            proc.wait()
            self.assertEqual(proc.returncode, -signal.SIGKILL, "kill %d: the driver ended by itself" % n)
            if any(name.startswith("zuvik.dat.tmp") for name in os.listdir(self.folder)):
                mid_save += 1
            with open(path, "rb") as f:
                data = f.read()
            if data not in banks:
                try:
                    decode(data)
                    what = "a complete file of another bank"
                except Incomplete as e:
                    what = "a damaged file: %s" % e
                self.fail("kill %d (seed %d): %d bytes, neither bank A nor bank B but %s"
                          % (n, seed, len(data), what))
            # Byte for byte one of the two files, which decode completely (checked above).
            seen[banks[data]] += 1
            if n % 25 == 0:
                # The program's own reader takes it back as the same bank.
                self.assertEqual(run(self.folder, "read").stdout.strip(), banks[data])
        print("kills: %d, in the middle of a save: %d, left bank A: %d, bank B: %d"
              % (KILLS, mid_save, seen["A"], seen["B"]))
        self.assertGreater(mid_save, KILLS // 10, "too few kills landed inside a save to prove anything")
        self.assertGreater(min(seen.values()), 0, "the kills never caught one of the two banks on disk")


def can_mount():
    if os.geteuid() != 0 or shutil.which("mount") is None:
        return False
    probe = tempfile.mkdtemp(prefix="zuvik-mount-")
    try:
        ok = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", probe],
                            capture_output=True).returncode == 0
        if ok:
            subprocess.run(["umount", probe], check=True)
        return ok
    finally:
        os.rmdir(probe)


MOUNT = can_mount()
NO_MOUNT = "needs root and permission to mount a tmpfs (not given here)"


class SaveThatCannotBeWritten(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zuvik-savefail-")
        self.mounted = False

    def tearDown(self):
        if self.mounted:
            subprocess.run(["umount", self.folder])
        os.chmod(self.folder, 0o755)
        shutil.rmtree(self.folder, ignore_errors=True)

    def mount(self, size):
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s" % size, "tmpfs", self.folder], check=True)
        self.mounted = True

    def place(self, data):
        with open(os.path.join(self.folder, "zuvik.dat"), "wb") as f:
            f.write(data)

    def expect_old_file_kept(self, result, old):
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, "saved\n", "the program did not run on after the failed save")
        with open(os.path.join(self.folder, "zuvik.dat"), "rb") as f:
            self.assertEqual(f.read(), old, "the old save file was changed")
        self.assertEqual(sorted(os.listdir(self.folder)), ["zuvik.dat"],
                         "the failed save left a file behind")
        # Never silently lost: the user is told which file could not be written.
        self.assertIn("could not save the bank to zuvik.dat", result.stderr)

    @unittest.skipUnless(MOUNT, NO_MOUNT)
    def test_a_full_file_system(self):
        a, b = Banks.get()
        # B (340 kB) fits; B and a new A (465 kB) beside it do not.
        self.mount("600k")
        self.place(b)
        self.expect_old_file_kept(run(self.folder, "write", "A"), b)

    def test_a_file_size_limit(self):
        # The same failure without root: the process may not write files of A's size.
        a, b = Banks.get()
        self.place(b)

        # The driver ignores SIGXFSZ itself, as the program does: the harness leaves it at its
        # default, which would kill the process.
        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
            resource.setrlimit(resource.RLIMIT_FSIZE, (len(b) + 1000, len(b) + 1000))
        self.expect_old_file_kept(run(self.folder, "write", "A", preexec_fn=limit), b)

    def test_a_read_only_folder(self):
        a, b = Banks.get()
        if MOUNT:
            # Root ignores permission bits: only a read-only mount stops it.
            self.mount("2m")
            self.place(b)
            subprocess.run(["mount", "-o", "remount,ro", self.folder], check=True)
        elif os.geteuid() == 0:
            self.skipTest("root ignores a folder's permission bits, and " + NO_MOUNT)
        else:
            self.place(b)
            os.chmod(self.folder, 0o555)
        self.expect_old_file_kept(run(self.folder, "write", "A"), b)


if __name__ == "__main__":
    unittest.main()
