#!/usr/bin/env python3
"""Generate Zuvik's font sheets and interface images.

Usage:  python3 tools/gendata.py [OUTPUT_ROOT]

OUTPUT_ROOT defaults to the repository root. The script writes
  data/text.bmp data/text2.bmp data/textklein.bmp data/textklein2.bmp data/textmini.bmp
  data/leer.bmp data/voll.bmp data/help.bmp data/buttons.bmp data/window.bmp
  data/plus.bmp data/minus.bmp data/normal.bmp data/cursor.bmp data/logo.bmp
  ZUVIK.png dist/zuvik.png web/icon-192.png web/icon-512.png
below OUTPUT_ROOT (dist/zuvik.png is the desktop icon, the badge enlarged; the web icons are
the page's favicon and the installed page's icons). Glyphs come from the public-domain misc-fixed fonts of Debian's
xfonts-base package, read through pcf2bdf (Debian package pcf2bdf). Nothing else is
needed beyond the Python standard library.

The output is byte-for-byte reproducible: no timestamps, no floating-point maths
other than IEEE basic operations and sqrt, and the PNG is compressed with zlib at a
fixed level. The test tests/data (data_regenerates_identically) regenerates
everything and compares it with the committed files.
"""

import os
import struct
import subprocess
import sys
import zlib

FONT_DIR = "/usr/share/fonts/X11/misc"

# ---------------------------------------------------------------------------
# Colours (red, green, blue)

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
INK_LIGHT = (255, 255, 255)  # glyphs of the black-keyed fonts 1 and 3
INK_MINI = (208, 212, 220)  # glyphs of the mini font 5
INK_DARK = (16, 24, 56)  # glyphs of the white-keyed fonts 2 and 4
ACCENT = (255, 200, 64)  # amber: markers, arrows, button names in the help
PANEL = (18, 24, 42)
PANEL_BAND = (32, 44, 78)
PANEL_EDGE = (82, 104, 150)
PANEL_LINE = (48, 62, 98)
TEXT_SOFT = (214, 220, 232)

# The 15 curve colours as the plotter shows them, index 0..14.
PLOT_COLOURS = [
    (255, 255, 255), (192, 192, 192), (128, 128, 128), (255, 0, 0),
    (128, 0, 0), (255, 255, 0), (128, 128, 0), (0, 255, 0),
    (0, 128, 0), (0, 255, 255), (0, 128, 128), (64, 0, 255),
    (0, 0, 128), (255, 0, 255), (128, 0, 128),
]

# ---------------------------------------------------------------------------
# BDF fonts


class BdfFont:
    """Glyph bitmaps of one misc-fixed font, by ISO-8859-1 code point."""

    def __init__(self, pcf_name):
        path = os.path.join(FONT_DIR, pcf_name)
        if not os.path.exists(path):
            raise SystemExit("%s not found: install the Debian package xfonts-base" % path)
        try:
            text = subprocess.run(["pcf2bdf", path], check=True,
                                  stdout=subprocess.PIPE).stdout.decode("latin-1")
        except FileNotFoundError:
            raise SystemExit("pcf2bdf not found: install the Debian package pcf2bdf")
        self.ascent = None
        self.descent = None
        self.glyphs = {}
        lines = iter(text.splitlines())
        for line in lines:
            words = line.split()
            if not words:
                continue
            if words[0] == "FONT_ASCENT":
                self.ascent = int(words[1])
            elif words[0] == "FONT_DESCENT":
                self.descent = int(words[1])
            elif words[0] == "STARTCHAR":
                self._read_char(lines)
        if self.ascent is None or self.descent is None:
            raise SystemExit("%s: no FONT_ASCENT/FONT_DESCENT" % pcf_name)

    def _read_char(self, lines):
        code = None
        bbx = None
        for line in lines:
            words = line.split()
            if words[0] == "ENCODING":
                code = int(words[1])
            elif words[0] == "BBX":
                bbx = tuple(int(w) for w in words[1:5])
            elif words[0] == "BITMAP":
                rows = []
                for row in lines:
                    if row.strip() == "ENDCHAR":
                        break
                    rows.append(row.strip())
                w, h, xoff, yoff = bbx
                pixels = []  # (x, y), y = 0 at the top of the ascent
                for r, hexrow in enumerate(rows):
                    bits = int(hexrow, 16)
                    nbits = 4 * len(hexrow)
                    for c in range(w):
                        if bits >> (nbits - 1 - c) & 1:
                            # Row r of the box lies (yoff + h - 1 - r) above the baseline.
                            pixels.append((xoff + c, self.ascent - (yoff + h - r)))
                if code is not None and code >= 0:
                    self.glyphs[code] = pixels
                return

    def pixels(self, code):
        """Pixels of a glyph as (x, y), y = 0 at the top of the ascent."""
        if code not in self.glyphs:
            raise SystemExit("glyph %d missing" % code)
        return self.glyphs[code]


_font_cache = {}


def font(name):
    if name not in _font_cache:
        _font_cache[name] = BdfFont(name + "-ISO8859-1.pcf.gz")
    return _font_cache[name]


# ---------------------------------------------------------------------------
# A small RGB canvas


class Image:
    def __init__(self, width, height, colour=BLACK):
        self.width = width
        self.height = height
        self.data = bytearray(bytes(colour) * (width * height))

    def get(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = 3 * (y * self.width + x)
            self.data[i:i + 3] = bytes(colour)

    def blend(self, x, y, colour, cover):
        """Mix colour over the pixel by cover (0..16 sixteenths)."""
        if cover <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        if cover >= 16:
            self.set(x, y, colour)
            return
        old = self.get(x, y)
        self.set(x, y, tuple((o * (16 - cover) + n * cover + 8) // 16
                             for o, n in zip(old, colour)))

    def rect(self, x0, y0, x1, y1, colour):
        """Fill the rectangle with corners (x0, y0) and (x1, y1), inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def shape(self, inside, colour, box):
        """Paint the pixels of box (x0, y0, x1, y1) by 4x4 supersampling of inside(px, py)."""
        x0, y0, x1, y1 = box
        for y in range(max(0, y0), min(self.height - 1, y1) + 1):
            for x in range(max(0, x0), min(self.width - 1, x1) + 1):
                cover = 0
                for sy in range(4):
                    for sx in range(4):
                        if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4):
                            cover += 1
                self.blend(x, y, colour, cover)

    def round_rect(self, x0, y0, x1, y1, radius, colour):
        """Rounded rectangle covering pixels x0..x1, y0..y1 (inclusive)."""
        left, top, right, bottom = x0, y0, x1 + 1, y1 + 1

        def inside(px, py):
            if not (left <= px < right and top <= py < bottom):
                return False
            cx = min(max(px, left + radius), right - radius)
            cy = min(max(py, top + radius), bottom - radius)
            dx, dy = px - cx, py - cy
            return dx * dx + dy * dy <= radius * radius

        self.shape(inside, colour, (x0, y0, x1, y1))

    def ring(self, cx, cy, r_in, r_out, colour):
        def inside(px, py):
            dx, dy = px - cx, py - cy
            d = dx * dx + dy * dy
            return r_in * r_in <= d <= r_out * r_out

        r = int(r_out) + 2
        self.shape(inside, colour, (int(cx) - r, int(cy) - r, int(cx) + r, int(cy) + r))

    def segment(self, ax, ay, bx, by, half_width, colour):
        """A thick line between two points with round ends."""
        vx, vy = bx - ax, by - ay
        length2 = vx * vx + vy * vy

        def inside(px, py):
            t = ((px - ax) * vx + (py - ay) * vy) / length2
            t = min(max(t, 0.0), 1.0)
            dx, dy = px - (ax + t * vx), py - (ay + t * vy)
            return dx * dx + dy * dy <= half_width * half_width

        r = int(half_width) + 2
        self.shape(inside, colour, (int(min(ax, bx)) - r, int(min(ay, by)) - r,
                                    int(max(ax, bx)) + r, int(max(ay, by)) + r))

    def polygon(self, points, colour):
        """Fill a convex polygon given clockwise in screen coordinates."""
        def inside(px, py):
            n = len(points)
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                if (bx - ax) * (py - ay) - (by - ay) * (px - ax) < 0:
                    return False
            return True

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(inside, colour, (int(min(xs)) - 1, int(min(ys)) - 1,
                                    int(max(xs)) + 1, int(max(ys)) + 1))

    def text(self, fontname, x, y, s, colour):
        """Draw s with its ascent top-left at (x, y), advancing by the font's cell width."""
        f = font(fontname)
        advance = int(fontname.split("x")[0])
        for i, ch in enumerate(s):
            if ch == " ":
                continue
            for gx, gy in f.pixels(ord(ch)):
                self.set(x + i * advance + gx, y + gy, colour)


# ---------------------------------------------------------------------------
# Writers


def bmp_bytes(img):
    """Uncompressed 24-bit BMP with a BITMAPINFOHEADER, bottom-up, rows padded to 4 bytes."""
    row_size = (3 * img.width + 3) & ~3
    pixel_bytes = row_size * img.height
    out = bytearray()
    out += struct.pack("<2sIHHI", b"BM", 14 + 40 + pixel_bytes, 0, 0, 14 + 40)
    out += struct.pack("<IiiHHIIiiII", 40, img.width, img.height, 1, 24, 0,
                       pixel_bytes, 2835, 2835, 0, 0)
    pad = bytes(row_size - 3 * img.width)
    for y in range(img.height - 1, -1, -1):
        start = 3 * y * img.width
        row = img.data[start:start + 3 * img.width]
        for x in range(img.width):
            r, g, b = row[3 * x:3 * x + 3]
            out += bytes((b, g, r))
        out += pad
    return bytes(out)


def png_bytes(img, opaque=None):
    """8-bit RGB PNG, filter 0 on every row, zlib level 9, no ancillary chunks. With `opaque`
    (x0, y0, x1, y1, inclusive) an RGBA PNG, transparent outside that rectangle."""
    def chunk(kind, payload):
        return (struct.pack(">I", len(payload)) + kind + payload +
                struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))

    raw = bytearray()
    for y in range(img.height):
        raw.append(0)
        row = img.data[3 * y * img.width:3 * (y + 1) * img.width]
        if opaque is None:
            raw += row
            continue
        x0, y0, x1, y1 = opaque
        for x in range(img.width):
            inside = x0 <= x <= x1 and y0 <= y <= y1
            raw += row[3 * x:3 * x + 3] + bytes((255 if inside else 0,))
    comp = zlib.compressobj(9, zlib.DEFLATED, 15, 9, zlib.Z_DEFAULT_STRATEGY)
    idat = comp.compress(bytes(raw)) + comp.flush()
    header = struct.pack(">IIBBBBB", img.width, img.height, 8, 2 if opaque is None else 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", idat) +
            chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# Font sheets
#
# One layout for all five sheets: 26 columns, rows 0..4. Each entry maps a
# layout cell to the code point whose glyph it shows. The percent sign sits in
# row 3, column 3; the program reaches it through "~".

ROW2 = {0: "Ä", 1: "Ü", 2: "Ö", 3: "ä", 4: "ö", 5: "ü", 6: "ß", 7: "+", 8: "-",
        9: "*", 10: "/", 12: ".", 13: ",", 15: ":", 16: "_", 20: "!", 21: "?",
        22: "(", 23: ")"}
ROW3 = {0: "[", 1: "]", 3: "%", 6: "=", 8: "<", 9: ">", 10: "|", 11: "^"}
for _d in range(1, 10):
    ROW3[15 + _d] = str(_d)
ROW3[25] = "0"


def cell_of(ch):
    if "A" <= ch <= "Z":
        return ord(ch) - ord("A"), 0
    if "a" <= ch <= "z":
        return ord(ch) - ord("a"), 1
    for row, table in ((2, ROW2), (3, ROW3)):
        for col, c in table.items():
            if c == ch:
                return col, row
    raise KeyError(ch)


COMMON = ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
          "ÄÜÖäöü+-*/.,:!()0123456789<>^")

# Characters whose cells each sheet fills (its byte map; "%" stands for the "~" cell).
SHEET_CHARS = {
    1: COMMON + "_?%",
    2: COMMON + "|",
    3: COMMON + "ß?[]%=|",
    4: COMMON + "[]|",
    5: COMMON + "ß?[]=|",
}

# font: (file, bdf font, key, ink, pitch x, pitch y, margin x, margin y,
#        cell w, cell h, glyph offset x, glyph offset y, sheet w, sheet h)
SHEETS = {
    1: ("text.bmp", "9x15", BLACK, INK_LIGHT, 10, 18, 1, 2, 10, 17, 1, 1, 261, 73),
    2: ("text2.bmp", "9x15", WHITE, INK_DARK, 10, 18, 1, 2, 10, 17, 1, 1, 261, 91),
    3: ("textklein.bmp", "8x13", BLACK, INK_LIGHT, 8, 13, 1, 1, 8, 13, 0, 0, 209, 66),
    4: ("textklein2.bmp", "8x13", WHITE, INK_DARK, 8, 13, 1, 1, 8, 13, 0, 0, 209, 53),
    5: ("textmini.bmp", "4x6", BLACK, INK_MINI, 4, 7, 1, 1, 4, 6, 0, 0, 105, 28),
}


class Cell:
    """Drawing into one cell of a sheet, clipped to the cell, never in the key colour."""

    def __init__(self, sheet, key, left, top, w, h):
        self.sheet, self.key = sheet, key
        self.left, self.top, self.w, self.h = left, top, w, h

    def set(self, x, y, colour):
        if colour == self.key:
            raise SystemExit("glyph pixel in the key colour")
        if not (0 <= x < self.w and 0 <= y < self.h):
            raise SystemExit("glyph pixel (%d, %d) outside its %dx%d cell" % (x, y, self.w, self.h))
        self.sheet.set(self.left + x, self.top + y, colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)


def draw_box_mark(cell, x0, y0, size, colour, filled_colour=None):
    """The plot marks: an empty square, or one with a filled centre."""
    x1, y1 = x0 + size - 1, y0 + size - 1
    for i in range(size):
        cell.set(x0 + i, y0, colour)
        cell.set(x0 + i, y1, colour)
        cell.set(x0, y0 + i, colour)
        cell.set(x1, y0 + i, colour)
    if filled_colour:
        cell.rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, filled_colour)


def draw_special_small(cell, col):
    """Row 4 of the small font (8x13 cells; the text baseline is row 11)."""
    if col == 0:  # formula not plotted: empty box
        draw_box_mark(cell, 0, 3, 7, (150, 156, 170))
    elif col == 1:  # formula plotted: box with a filled centre
        draw_box_mark(cell, 0, 3, 7, WHITE, (96, 232, 128))
    elif col == 2:  # highlight marker: a triangle pointing left at the formula
        for i in range(6):
            cell.rect(1 + i, 6 - i, 1 + i, 6 + i, ACCENT)
    elif 3 <= col <= 17:  # colour swatch k = col - 3, corners cut
        colour = PLOT_COLOURS[col - 3]
        cell.rect(1, 2, 5, 10, colour)
        cell.rect(0, 3, 6, 9, colour)
    elif col == 18:  # continuation: an ellipsis of three 2x2 dots
        for x in (0, 3, 6):
            cell.rect(x, 9, x + 1, 10, TEXT_SOFT)
    elif col in (19, 20):  # down / up arrow
        down = col == 19
        for i in range(4):  # head, 7 px wide at its base
            y = 7 + i if down else 4 - i
            cell.rect(i, y, 6 - i, y, ACCENT)
        stem = (1, 6) if down else (5, 10)
        cell.rect(2, stem[0], 4, stem[1], ACCENT)
    elif col == 21:  # options row marker: a triangle pointing right at the row
        for i in range(6):
            cell.rect(6 - i, 6 - i, 6 - i, 6 + i, ACCENT)


def make_sheet(n):
    (_, fontname, key, ink, px, py, mx, my, cw, ch, gx, gy, sw, sh) = SHEETS[n]
    sheet = Image(sw, sh, key)
    f = font(fontname)

    def cell(col, row):
        return Cell(sheet, key, mx + px * col, my + py * row, cw, ch)

    for c in SHEET_CHARS[n]:
        col, row = cell_of(c)
        target = cell(col, row)
        for x, y in f.pixels(ord(c)):
            target.set(gx + x, gy + y, ink)
    if n == 3:
        for col in range(22):
            draw_special_small(cell(col, 4), col)
    if n == 2:
        # The same two plot marks, in the large cell and the dark ink.
        draw_box_mark(cell(0, 4), 1, 4, 9, ink)
        draw_box_mark(cell(1, 4), 1, 4, 9, ink, ink)
    return sheet


# ---------------------------------------------------------------------------
# Interface images


def bevel_key(body, light, shade):
    """A 32x32 keypad key: a rounded, bevelled button with a black gap around it."""
    img = Image(32, 32, BLACK)
    img.round_rect(1, 1, 30, 30, 4.0, shade)
    img.round_rect(1, 1, 29, 29, 4.0, light)
    img.round_rect(2, 2, 29, 29, 3.5, body)
    return img


def make_voll():
    # Unselected key: dark slate; labels are drawn on it in white (fonts 1 and 3).
    return bevel_key((46, 58, 90), (88, 106, 150), (22, 28, 44))


def make_leer():
    # Selected key: amber; its label is drawn in the dark fonts 2 and 4.
    return bevel_key((255, 196, 72), (255, 232, 160), (178, 120, 24))


def panel(width, height, radius=4.0):
    img = Image(width, height, BLACK)
    img.round_rect(0, 0, width - 1, height - 1, radius, PANEL_EDGE)
    img.round_rect(1, 1, width - 2, height - 2, radius - 1, PANEL)
    return img


HELP_LINES = [
    ("Stick:", "choose key"),
    ("B:", "press key"),
    ("L/R:", "change page"),
    ("Y+L/R:", "move cursor"),
    ("Select:", "digits"),
    ("Start:", "check, run"),
    ("Vol-/+:", "( )"),
    ("L+R:", "leave"),
]


def make_help():
    # 128x96 at (96, 144), between the keypad and the face-button panel.
    img = panel(128, 96)
    for i, (name, what) in enumerate(HELP_LINES):
        y = 5 + 11 * i
        img.text("6x10", 6, y, name, ACCENT)
        img.text("6x10", 6 + 6 * (len(name) + 1), y, what, TEXT_SOFT)
    return img


# Face buttons on the 96x96 panel at (224, 144), in their places on the
# console: Y top, A left, B right, X bottom. Each is a pill (panel coordinates,
# inclusive) around the caption the program draws there in 8x13 cells, with a
# tab in the button's colour carrying its letter at the end away from the caption.
FACE_BUTTONS = [
    ("Y", (236, 192, 64), (22, 22, 63, 41), "left"),
    ("A", (232, 88, 88), (3, 48, 43, 65), "right"),
    ("B", (96, 204, 112), (57, 48, 92, 65), "left"),
    ("X", (96, 148, 236), (22, 68, 63, 87), "left"),
]


def make_buttons():
    img = panel(96, 96)
    # Band behind the title, which the program draws at y 147..160 (3..16 here).
    img.rect(2, 2, 93, 17, PANEL_BAND)
    img.rect(1, 18, 94, 18, PANEL_EDGE)
    for letter, colour, (x0, y0, x1, y1), side in FACE_BUTTONS:
        fill = tuple((c * 3 + p * 13) // 16 for c, p in zip(colour, PANEL))
        img.round_rect(x0, y0, x1, y1, 6.0, colour)
        img.round_rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 4.0, fill)
        tx0, tx1 = (x0 + 2, x0 + 10) if side == "left" else (x1 - 10, x1 - 2)
        img.rect(tx0, y0 + 2, tx1, y1 - 2, colour)
        img.text("6x10", tx0 + 2, (y0 + y1 + 1) // 2 - 5, letter, INK_DARK)
    return img


def make_window():
    # Menu background at (60, 45); the menu texts run from (65, 60) to about
    # (255, 182). Title "Menü"/"Menu" at (140, 60), rows at 90, 105, 135, 165.
    w, h = 200, 142
    img = Image(w, h, BLACK)
    img.round_rect(0, 0, w - 1, h - 1, 6.0, (120, 150, 214))
    img.round_rect(2, 2, w - 3, h - 3, 4.0, PANEL)
    img.rect(3, 3, w - 4, 36, PANEL_BAND)
    img.rect(2, 37, w - 3, 38, (120, 150, 214))
    for y in (83, 113):  # between "Solve" and "Cancel", and before "Exit"
        img.rect(10, y, w - 11, y, PANEL_LINE)
    return img


def icon_base():
    img = Image(30, 30, BLACK)
    img.round_rect(0, 0, 29, 29, 6.0, PANEL_EDGE)
    img.round_rect(1, 1, 28, 28, 5.0, (30, 40, 68))
    return img


def magnifier(sign):
    img = icon_base()
    img.segment(18.5, 18.5, 24.5, 24.5, 2.2, ACCENT)  # handle
    img.ring(12.5, 12.5, 6.0, 8.3, WHITE)
    img.rect(9, 12, 16, 13, WHITE)  # minus bar
    if sign == "+":
        img.rect(12, 9, 13, 16, WHITE)
    return img


def make_normal():
    # Back to the default window: a house.
    img = icon_base()
    img.polygon([(15.0, 4.5), (26.0, 15.0), (4.0, 15.0)], ACCENT)
    img.rect(8, 14, 21, 24, WHITE)
    img.rect(13, 18, 16, 24, (30, 40, 68))  # door
    return img


def make_cursor():
    # 7x7 cross-hair, centred on (3, 3); black is the colour key.
    img = Image(7, 7, BLACK)
    orange = (255, 140, 0)
    img.rect(0, 3, 6, 3, orange)
    img.rect(3, 0, 3, 6, orange)
    return img


def scale3x(bits, w, h):
    """AdvMAME3x on a bitmap (list of rows of 0/1): triples the size, smooths diagonals."""
    def p(x, y):
        return bits[min(max(y, 0), h - 1)][min(max(x, 0), w - 1)]

    out = [[0] * (3 * w) for _ in range(3 * h)]
    for y in range(h):
        for x in range(w):
            a, b, c = p(x - 1, y - 1), p(x, y - 1), p(x + 1, y - 1)
            d, e, f = p(x - 1, y), p(x, y), p(x + 1, y)
            g, hh, i = p(x - 1, y + 1), p(x, y + 1), p(x + 1, y + 1)
            if b != hh and d != f:
                e0 = d if d == b else e
                e1 = b if (d == b and e != c) or (b == f and e != a) else e
                e2 = f if b == f else e
                e3 = d if (d == b and e != g) or (d == hh and e != a) else e
                e5 = f if (b == f and e != i) or (hh == f and e != c) else e
                e6 = d if d == hh else e
                e7 = hh if (d == hh and e != i) or (hh == f and e != g) else e
                e8 = f if hh == f else e
            else:
                e0 = e1 = e2 = e3 = e5 = e6 = e7 = e8 = e
            block = ((e0, e1, e2), (e3, e, e5), (e6, e7, e8))
            for j in range(3):
                for k in range(3):
                    out[3 * y + j][3 * x + k] = block[j][k]
    return out


def word_bitmap(fontname, s, pad=1):
    """The word s in a BDF font as a 0/1 bitmap, with pad empty pixels around it."""
    f = font(fontname)
    advance = int(fontname.split("x")[0])
    w = advance * len(s) + 2 * pad
    h = f.ascent + f.descent + 2 * pad
    bits = [[0] * w for _ in range(h)]
    for i, ch in enumerate(s):
        for x, y in f.pixels(ord(ch)):
            bits[pad + y][pad + advance * i + x] = 1
    return bits, w, h


def rnd(v):
    """Round half up, also for the negative values of a curve off the top."""
    return int(v + 1024.5) - 1024


def curve_rows(fn, x0, x1):
    """Rows of fn at each column, joined into vertical runs like the plotter does."""
    points = []
    for x in range(x0, x1 + 1):
        points.append((x, fn(x)))
    pixels = []
    for (xa, ya), (_, yb) in zip(points, points[1:]):
        lo, hi = min(ya, yb), max(ya, yb)
        for y in range(lo, max(lo, hi - 1) + 1):
            pixels.append((xa, y))
    pixels.append(points[-1])
    return pixels


def make_logo():
    # 220x56 at (0, 0): the name in 9x15 bold, tripled and smoothed, with a
    # shadow, a subtitle, and a little plot on the right.
    img = Image(220, 56, BLACK)
    bits, w, h = word_bitmap("9x15B", "Zuvik")
    big = scale3x(bits, w, h)
    f = font("9x15B")
    top_row = 3 * (1 + f.ascent - 10)  # scaled row of the capitals' top (cap height 10)
    ox, oy = 2 - 3, 4 - top_row
    cap_px = 30
    for y in range(3 * h):
        for x in range(3 * w):
            if big[y][x]:
                img.set(ox + x + 2, oy + y + 2, (22, 44, 104))
    for y in range(3 * h):
        t = min(max(y - top_row, 0), cap_px)
        colour = ((150 * (cap_px - t) + 40 * t) // cap_px,
                  (232 * (cap_px - t) + 132 * t) // cap_px,
                  255)
        for x in range(3 * w):
            if big[y][x]:
                img.set(ox + x, oy + y, colour)
    img.text("6x10", 4, 41, "graphing calculator", TEXT_SOFT)

    # The little plot, in the panel of x 150..215, y 4..51.
    gx0, gy0, gx1, gy1 = 152, 5, 215, 50
    img.round_rect(gx0 - 2, gy0 - 2, gx1 + 2, gy1 + 2, 4.0, PANEL_EDGE)
    img.round_rect(gx0 - 1, gy0 - 1, gx1 + 1, gy1 + 1, 3.0, PANEL)
    ax, ay = 183, 28  # axes cross
    img.rect(gx0 + 1, ay, gx1 - 1, ay, (112, 120, 140))
    img.rect(ax, gy0 + 1, ax, gy1 - 1, (112, 120, 140))

    def cubic(x):
        t = (x - ax) / 12.0
        return rnd(ay - 7.0 * (t * t * t - 3.0 * t) / 2.0)

    def parabola(x):
        t = (x - ax) / 10.0
        return rnd(ay + 14.0 - 5.0 * t * t)

    for fn, colour in ((parabola, ACCENT), (cubic, (0, 255, 255))):
        for x, y in curve_rows(fn, gx0 + 1, gx1 - 1):
            if gy0 < y < gy1:
                img.set(x, y, colour)
    return img


def make_badge():
    # 56x32 at (264, 200): the name over a small plotted curve, in a frame.
    img = Image(56, 32, BLACK)
    img.round_rect(0, 0, 55, 31, 6.0, PANEL_EDGE)
    img.round_rect(1, 1, 54, 30, 5.0, PANEL)
    img.text("7x13B", 11, 2, "Zuvik", (150, 224, 255))
    ax, ay = 28, 23
    img.rect(4, ay, 51, ay, (96, 104, 124))
    img.rect(ax, 17, ax, 28, (96, 104, 124))

    def wave(x):
        t = (x - ax) / 12.0
        return rnd(ay - 2.5 * (t * t * t - 3.0 * t))

    for x, y in curve_rows(wave, 5, 50):
        img.set(x, y, ACCENT)
    return img


ICON_SIZE = 128


def make_icon():
    # The desktop icon: the badge enlarged twice without smoothing, centred on a square of a
    # freedesktop icon size (the rest is transparent, see outputs()).
    badge = make_badge()
    img = Image(ICON_SIZE, ICON_SIZE, BLACK)
    left, top = (ICON_SIZE - 2 * badge.width) // 2, (ICON_SIZE - 2 * badge.height) // 2
    for y in range(2 * badge.height):
        for x in range(2 * badge.width):
            img.set(left + x, top + y, badge.get(x // 2, y // 2))
    return img, (left, top, left + 2 * badge.width - 1, top + 2 * badge.height - 1)


def make_web_icon(size):
    # The page's icon: the badge enlarged by the largest whole factor that leaves an eighth of
    # the square free on each side (an installed icon may be cut to a circle), on an opaque
    # square of the badge's own panel colour.
    badge = make_badge()
    k = (size * 3 // 4) // badge.width
    img = Image(size, size, PANEL)
    left, top = (size - k * badge.width) // 2, (size - k * badge.height) // 2
    for y in range(k * badge.height):
        for x in range(k * badge.width):
            img.set(left + x, top + y, badge.get(x // k, y // k))
    return img


# ---------------------------------------------------------------------------


def outputs():
    """Every generated file: (path relative to the output root, bytes)."""
    files = []
    for n in range(1, 6):
        files.append(("data/" + SHEETS[n][0], bmp_bytes(make_sheet(n))))
    images = [
        ("leer", make_leer), ("voll", make_voll), ("help", make_help),
        ("buttons", make_buttons), ("window", make_window),
        ("minus", lambda: magnifier("-")), ("plus", lambda: magnifier("+")),
        ("normal", make_normal), ("logo", make_logo), ("cursor", make_cursor),
    ]
    for name, maker in images:
        files.append(("data/%s.bmp" % name, bmp_bytes(maker())))
    files.append(("ZUVIK.png", png_bytes(make_badge())))
    icon, opaque = make_icon()
    files.append(("dist/zuvik.png", png_bytes(icon, opaque)))
    for size in (192, 512):
        files.append(("web/icon-%d.png" % size, png_bytes(make_web_icon(size))))
    return files


def main(argv):
    if len(argv) > 2:
        raise SystemExit("usage: gendata.py [OUTPUT_ROOT]")
    root = argv[1] if len(argv) == 2 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.makedirs(os.path.join(root, "data"), exist_ok=True)
    os.makedirs(os.path.join(root, "dist"), exist_ok=True)
    os.makedirs(os.path.join(root, "web"), exist_ok=True)
    for rel, payload in outputs():
        with open(os.path.join(root, rel), "wb") as f:
            f.write(payload)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
