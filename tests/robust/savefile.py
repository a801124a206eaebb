"""The save file's layout, decoded and encoded here on its own, apart from the program's code.

Layout: count N (1 byte); N formula records (2-byte token count T, then per token a 2-byte
code and, for code 256 only, an 8-byte double and 1 byte of places); N pairs of colour and
plot flag; sprache (2 bytes); prozent (double); drawmode (2 bytes). 16-bit fields are
little-endian; a double is the upper 32 bits of its pattern, then the lower 32 bits, each
word little-endian.
"""

import struct

# The token codes a formula is stored in, by the program's names for them: the parentheses
# and operators, the constants, the functions, and the number, x, the last answer and memory.
T_AUF, T_ZU, T_PLUS, T_MINUS, T_MAL, T_DURCH, T_HOCH, T_MOD = range(1, 9)
T_PI, T_E = 64, 65
(T_SIN, T_COS, T_TAN, T_SQR, T_ABS, T_LN, T_LOG, T_INT, T_RND, T_SGN, T_FAK, T_COT, T_ASI, T_ACO,
 T_ATA, T_ACT) = range(128, 144)
T_ZAHL, T_X, T_ANS, T_M = range(256, 260)
NUMBER = T_ZAHL
KNOWN_CODES = frozenset(list(range(T_AUF, T_MOD + 1)) + [T_PI, T_E] + list(range(T_SIN, T_ACT + 1))
                        + [T_ZAHL, T_X, T_ANS, T_M])


def number(value, places=0):
    """A number token for `encode`: its value and the decimal places it was typed with."""
    return (NUMBER, float(value), places)


class Incomplete(ValueError):
    pass


def _double(data, pos):
    hi, lo = struct.unpack_from("<II", data, pos)
    return struct.unpack("<d", struct.pack("<Q", (hi << 32) | lo))[0]


def _double_bytes(value):
    bits = struct.unpack("<Q", struct.pack("<d", value))[0]
    return struct.pack("<II", bits >> 32, bits & 0xFFFFFFFF)


def decode(data):
    """The bank in `data` as a dict; raises Incomplete unless the bytes are exactly one file."""
    pos = 0

    def take(size):
        nonlocal pos
        if pos + size > len(data):
            raise Incomplete("file ends at byte %d inside a field of %d bytes at %d" % (len(data), size, pos))
        pos += size
        return pos - size

    count = data[take(1)]
    formulas = []
    for _ in range(count):
        tokens = []
        for _ in range(struct.unpack_from("<H", data, take(2))[0]):
            code = struct.unpack_from("<H", data, take(2))[0]
            if code == NUMBER:
                value = _double(data, take(8))
                tokens.append((code, value, data[take(1)]))
            else:
                tokens.append((code,))
        formulas.append(tokens)
    colours, flags = [], []
    for _ in range(count):
        colours.append(data[take(1)])
        flags.append(data[take(1)])
    sprache = struct.unpack_from("<H", data, take(2))[0]
    prozent = _double(data, take(8))
    drawmode = struct.unpack_from("<H", data, take(2))[0]
    if pos != len(data):
        raise Incomplete("%d bytes after the end of the file's last field" % (len(data) - pos))
    return {"formulas": formulas, "colours": colours, "flags": flags,
            "sprache": sprache, "prozent": prozent, "drawmode": drawmode}


def encode(formulas, colours=None, flags=None, sprache=0, prozent=0.25, drawmode=0, count=None):
    """A save file. formulas: lists of codes, or (256, value, places) for numbers. `count`
    overrides the count byte, to make files whose count does not match their records."""
    out = bytearray([len(formulas) if count is None else count])
    for tokens in formulas:
        out += struct.pack("<H", len(tokens))
        for t in tokens:
            code = t[0] if isinstance(t, tuple) else t
            out += struct.pack("<H", code)
            if code == NUMBER:
                value, places = (t[1], t[2]) if isinstance(t, tuple) else (1.0, 0)
                out += _double_bytes(value) + bytes([places])
    colours = colours if colours is not None else [(9 + i) % 15 for i in range(len(formulas))]
    flags = flags if flags is not None else [1] * len(formulas)
    for c, f in zip(colours, flags):
        out += bytes([c, f])
    out += struct.pack("<H", sprache) + _double_bytes(prozent) + struct.pack("<H", drawmode)
    return bytes(out)


def consistency_faults(bank):
    """What makes a decoded bank one the program could not have written: a list of texts."""
    faults = []
    if len(bank["formulas"]) > 255:
        faults.append("%d formulas" % len(bank["formulas"]))
    for i, tokens in enumerate(bank["formulas"]):
        if len(tokens) > 1024:
            faults.append("formula %d has %d tokens" % (i, len(tokens)))
        unknown = sorted({t[0] for t in tokens if t[0] not in KNOWN_CODES})
        if unknown:
            faults.append("formula %d has unknown codes %s" % (i, unknown))
    for i, c in enumerate(bank["colours"]):
        if c > 14:
            faults.append("formula %d has colour %d" % (i, c))
    for i, f in enumerate(bank["flags"]):
        if f not in (0, 1):
            faults.append("formula %d has plot flag %d" % (i, f))
    return faults
