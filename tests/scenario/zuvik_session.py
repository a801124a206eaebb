"""Drive the real zuvik program in a real X window, as a person would.

A Session starts a private Xvfb server the size of the console's screen, runs the
program in a fresh working directory holding a copy of data/ and ZUVIK.png (and,
when given, a save file), presses keys with xdotool, takes screenshots and reads
the save file back. Keys are held for a while before they are released: the
program reads buttons as levels once per frame, so a press and release inside one
frame would never be seen.
"""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

SOURCE_DIR = os.environ.get("ZUVIK_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
ZUVIK_BIN = os.environ.get("ZUVIK_BIN", os.path.join(SOURCE_DIR, "build", "zuvik"))

# Programs run under sanitizers are slower; every wait scales with this factor.
SLOW = float(os.environ.get("ZUVIK_SCENARIO_SLOW", "1"))


def read_bmp(path):
    """Pixels of an uncompressed 24- or 32-bit BMP as (width, height, rows of (r, g, b))."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bpp = struct.unpack_from("<H", data, 28)[0]
    step = bpp // 8
    stride = (width * step + 3) & ~3
    rows = []
    for y in range(abs(height)):
        src = (abs(height) - 1 - y) if height > 0 else y
        base = offset + src * stride
        rows.append([(data[base + i * step + 2], data[base + i * step + 1], data[base + i * step])
                     for i in range(width)])
    return width, abs(height), rows


class Screenshot:
    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def save_png(self, path):
        """Writes the screenshot as a PNG (for the README and for looking at failures)."""
        import zlib
        raw = b"".join(b"\0" + bytes(self.pixels[y * self.width * 3:(y + 1) * self.width * 3])
                       for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n"
               + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)


# Cells of the shared font-sheet layout for the characters the scenarios look for.
def _cell(ch):
    if "A" <= ch <= "Z":
        return ord(ch) - ord("A"), 0
    if "a" <= ch <= "z":
        return ord(ch) - ord("a"), 1
    if "1" <= ch <= "9":
        return 15 + int(ch), 3
    table = {"0": (25, 3), "+": (7, 2), "-": (8, 2), "*": (9, 2), "/": (10, 2), ".": (12, 2),
             ",": (13, 2), ":": (15, 2), "!": (20, 2), "(": (22, 2), ")": (23, 2), "=": (6, 3),
             "<": (8, 3), ">": (9, 3), "^": (11, 3), "~": (3, 3)}
    return table.get(ch)


# file, key colour, grid left, top, pitch x, pitch y, glyph width, height
FONTS = {
    1: ("text.bmp", (0, 0, 0), 1, 2, 10, 18, 10, 17),
    2: ("text2.bmp", (255, 255, 255), 1, 2, 10, 18, 10, 17),
    3: ("textklein.bmp", (0, 0, 0), 1, 1, 8, 13, 8, 13),
    4: ("textklein2.bmp", (255, 255, 255), 1, 1, 8, 13, 8, 13),
    5: ("textmini.bmp", (0, 0, 0), 1, 1, 4, 7, 4, 6),
}
_sheets = {}


def glyph_pixels(font, x, y, text):
    """The screen pixels a text covers with glyph (non-key) pixels: [((sx, sy), (r, g, b))]."""
    name, key, left, top, px, py, gw, gh = FONTS[font]
    if name not in _sheets:
        _sheets[name] = read_bmp(os.path.join(SOURCE_DIR, "data", name))
    w, h, rows = _sheets[name]
    out = []
    for i, ch in enumerate(text):
        cell = _cell(ch)
        if cell is None:
            continue
        col, row = cell
        for gy in range(gh):
            for gx in range(gw):
                sx, sy = px * col + left + gx, py * row + top + gy
                if sx >= w or sy >= h:
                    continue
                colour = rows[sy][sx]
                if colour != key:
                    out.append(((x + i * px + gx, y + gy), colour))
    return out


def close(a, b, tolerance=12):
    # The screen has 16 bits per pixel, so colours come back quantised.
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class Session:
    """A run of the program. By default the program is ZUVIK_BIN on a 320x240 screen in a folder
    that holds a copy of the data; `data=False` starts it in an empty folder (an installed copy
    finds its data beside its executable), `binary`, `args` and `env` change how it is started,
    and `screen` the size of the X screen ("640x480")."""

    def __init__(self, savefile=None, remove=(), keep_dir=False, screen="320x240", args=(),
                 env=None, data=True, binary=None, popen=None):
        self.dir = tempfile.mkdtemp(prefix="zuvik-scenario-")
        if data:
            shutil.copytree(os.path.join(SOURCE_DIR, "data"), os.path.join(self.dir, "data"))
            shutil.copy(os.path.join(SOURCE_DIR, "ZUVIK.png"), self.dir)
        self.screen, self.args, self.extra_env = screen, list(args), dict(env or {})
        self.binary = binary or ZUVIK_BIN
        # More for subprocess.Popen: another standard error, a limit set before the program runs.
        self.popen = dict(popen or {})
        for name in remove:
            os.remove(os.path.join(self.dir, name))
        if savefile is not None:
            with open(self.savepath, "wb") as f:
                f.write(savefile)
        self.keep_dir = keep_dir
        self.xvfb = None
        self.proc = None
        self.display = None

    @property
    def savepath(self):
        return os.path.join(self.dir, "zuvik.dat")

    def savefile(self):
        with open(self.savepath, "rb") as f:
            return f.read()

    # --- life cycle -------------------------------------------------------
    def start(self, wait_window=True):
        # Now and then a fresh Xvfb refuses the first client (seen under load, after many
        # servers came and went): the program then ends with "no usable display" before its
        # window appears. That is the test machine's fault, not the program's, so the server
        # and the program are started again, twice at most.
        for attempt in range(3):
            self._start_xvfb()
            self.proc = subprocess.Popen([self.binary] + self.args, cwd=self.dir, env=self.env,
                                         **dict(dict(stdout=subprocess.DEVNULL, stderr=subprocess.PIPE),
                                                **self.popen))
            if not wait_window:
                return self
            try:
                self.window = self._find_window()
                break
            except AssertionError as e:
                own_display = "DISPLAY" not in self.extra_env
                if attempt == 2 or not own_display or "no usable display" not in str(e):
                    raise
                if self.proc.stderr:
                    self.proc.stderr.close()
                self.xvfb.kill()
                self.xvfb.wait()
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
        self.pause(0.5)
        return self

    def _start_xvfb(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", self.screen + "x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                byte = pipe.read(1)
                if not byte:
                    break
                number += byte
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.env.pop("SDL12COMPAT_WINDOW_SCALING", None)
        self.env.update(self.extra_env)

    def _find_window(self):
        deadline = time.time() + 20 * SLOW
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError("zuvik ended before its window appeared on %s: status %r, %s"
                                     % (self.display, self.proc.returncode,
                                        self.proc.stderr.read().decode(errors="replace")))
            found = subprocess.run(["xdotool", "search", "--name", "Zuvik"], env=self.env,
                                   capture_output=True, text=True)
            ids = found.stdout.split()
            if ids:
                return ids[-1]
            time.sleep(0.1)
        raise AssertionError("zuvik's window did not appear")

    def geometry(self):
        """The window's place and size on the X screen: (x, y, width, height)."""
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window], env=self.env,
                             capture_output=True, text=True, check=True, timeout=10).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def ended_or_notice(self, seconds=3):
        """For a run that ends without a list: None once the process has ended by itself within
        `seconds` (scaled); otherwise its window must show a notice, which X dismisses, and the
        screenshot of the notice is returned."""
        deadline = time.time() + seconds * SLOW
        while time.time() < deadline:
            if self.proc.poll() is not None:
                return None
            time.sleep(0.05)
        self.window = self._find_window()
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
        for _ in range(40):
            shot = self.screenshot()
            if self.text_shown(shot, 1, 8, 212, "(X): OK"):
                self.press("x")
                return shot
            self.pause(0.25)
        raise AssertionError("the program runs on without showing a notice")

    def wait_exit(self, timeout=20):
        try:
            self.proc.wait(timeout=timeout * SLOW)
        except subprocess.TimeoutExpired:
            raise AssertionError("zuvik did not end")
        return self.proc.returncode

    def stop(self):
        if self.proc:
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait()
            if self.proc.stderr:
                self.proc.stderr.close()
        if self.xvfb:
            self.xvfb.kill()
            self.xvfb.wait()
        if not self.keep_dir:
            shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # --- input ------------------------------------------------------------
    def pause(self, seconds):
        time.sleep(seconds * SLOW)

    def _xdotool(self, *args, seconds=0):
        """Runs xdotool; `seconds` is the time its own sleeps take."""
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True, timeout=10 + seconds)

    def _taps(self, keys, hold, gap):
        """Presses and releases each key in turn, held `hold` and followed by `gap` seconds of
        real time. One xdotool run sends the whole sequence and times the holds itself: with a
        run per key event, starting the second run on a loaded machine stretched the hold."""
        args = []
        for key in keys:
            args += ["keydown", key, "sleep", "%.3f" % hold, "keyup", key, "sleep", "%.3f" % gap]
        if args:
            self._xdotool(*args, seconds=len(keys) * (hold + gap))

    def press(self, *keys, hold=0.15, gap=0.15):
        """Presses and releases each key in turn (X keysym names: Left, Return, a, ...)."""
        self._taps(keys, hold * SLOW, gap * SLOW)

    def tap(self, key, hold):
        """Presses `key` for `hold` seconds of real time, not stretched by the slow factor: for
        screens that repeat a held button, where a press held three times as long under the
        sanitizers would repeat. The pause after it is scaled as press's."""
        self._taps([key], hold, 0.15 * SLOW)

    def chord(self, *keys, hold=0.15):
        """Holds several keys together, then releases them (one xdotool run, as press)."""
        args = []
        for key in keys:
            args += ["keydown", key]
        args += ["sleep", "%.3f" % (hold * SLOW)]
        for key in reversed(keys):
            args += ["keyup", key]
        self._xdotool(*args, seconds=hold * SLOW)
        self.pause(0.12)

    def keydown(self, key):
        self._xdotool("keydown", key)

    def keyup(self, key):
        self._xdotool("keyup", key)

    def quit(self):
        """L and R together (Escape) on the formula list ends the program."""
        self.press("Escape")
        return self.wait_exit()

    # --- output -----------------------------------------------------------
    def _grab(self):
        shot = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                              capture_output=True, check=True, timeout=20)
        return shot.stdout

    def screenshot(self, settle=True):
        """The screen once it has stopped changing (the program redraws every frame, so a
        screen that shows the same in two grabs a moment apart has caught up with the keys)."""
        data = self._grab()
        for _ in range(20 if settle else 0):
            self.pause(0.15)
            again = self._grab()
            if again == data:
                break
            data = again
        return self._decode(data)

    @staticmethod
    def _decode(data):
        # P6 header: magic, width, height, maxval, each followed by whitespace.
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        pos += 1
        width, height = int(fields[1]), int(fields[2])
        return Screenshot(width, height, data[pos:pos + width * height * 3])

    def text_shown(self, shot, font, x, y, text, share=0.95):
        """True when at least `share` of the text's glyph pixels show the glyph's colour."""
        pixels = glyph_pixels(font, x, y, text)
        if not pixels:
            return False
        hits = sum(1 for (sx, sy), colour in pixels
                   if sx < shot.width and sy < shot.height and close(shot.at(sx, sy), colour))
        return hits >= share * len(pixels)


class ScenarioTest(unittest.TestCase):
    """Base class: fails clearly when a tool the scenarios need is missing."""

    def setUp(self):
        for tool in ("Xvfb", "xdotool", "import"):
            if shutil.which(tool) is None:
                self.fail("%s is missing: install xvfb, xdotool and imagemagick" % tool)
        if not os.path.exists(ZUVIK_BIN):
            self.fail("program not built: %s" % ZUVIK_BIN)

    def wait_for(self, s, check, what, seconds=5):
        """Takes screenshots until `check(shot)` holds; fails with `what` otherwise, keeping the
        last screenshot in /tmp for a look."""
        for _ in range(int(seconds / 0.25)):
            shot = s.screenshot()
            if check(shot):
                return shot
            s.pause(0.25)
        s.screenshot().save_png("/tmp/zuvik-scenario-%s-failure.png" % type(self).__name__)
        self.fail(what)
