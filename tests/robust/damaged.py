"""Writes a corpus of damaged save files: `damaged.py OUTDIR`.

The files start from one sound bank (fourteen formulas with every class of token, numbers,
an empty formula, English, 10 percent, Show mode) and break it in the ways a file breaks:
cut at every length, counts that do not match the records, token counts above 1024, codes
the program never writes, values and settings out of every range, single bytes changed,
and plain random bytes. The seed is fixed, so the corpus is the same on every run. Each
name says what is wrong with the file.
"""

import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(__file__))
from savefile import (T_ACT, T_ANS, T_ATA, T_AUF, T_DURCH, T_E, T_FAK, T_HOCH, T_M,  # noqa: E402
                      T_MAL, T_MINUS, T_MOD, T_PI, T_PLUS, T_SIN, T_SQR, T_X, T_ZU, encode, number)

N = number(2.5, 1)  # the number 2.5 with one decimal place
X, PLUS, MINUS, MAL, DURCH, HOCH, MOD, AUF, ZU = T_X, T_PLUS, T_MINUS, T_MAL, T_DURCH, T_HOCH, T_MOD, T_AUF, T_ZU

SOUND = [
    [X, PLUS, N],
    [T_SIN, AUF, X, ZU],
    [],
    [MINUS, X, HOCH, number(2)],
    [T_SQR, AUF, X, ZU, DURCH, X],
    [T_PI, MAL, T_E, MOD, N],
    [T_FAK, AUF, number(5), ZU],
    [T_ANS, PLUS, T_M],
    [T_ACT, AUF, X, ZU, MINUS, T_ATA, AUF, X, ZU],
    [AUF, AUF, X],                                   # not closed: fails the check
    [X, ZU],                                         # closes nothing
    [PLUS, PLUS],                                    # refused token
    [number(123456.789, 3)] + [PLUS, X] * 20,
    [N] * 7,
]


def sound(**kw):
    args = dict(colours=[(3 * i) % 15 for i in range(len(SOUND))],
                flags=[i % 2 for i in range(len(SOUND))], sprache=1, prozent=0.1, drawmode=1)
    args.update(kw)
    return encode(SOUND, **args)


def corpus():
    """(name, bytes) for every damaged file."""
    base = sound()
    yield "sound", base
    for n in range(len(base)):
        yield "cut-%04d" % n, base[:n]

    # The count byte against the records that follow.
    for count in (0, 1, 13, 15, 200, 255):
        yield "count-%d" % count, sound(count=count)

    # Token counts that do not fit: the reader may keep at most 1024 tokens of a formula.
    yield "tokens-1024-numbers", encode([[N] * 1024])
    yield "tokens-1025", encode([[X] * 1025, [X, PLUS, N]])
    yield "tokens-3000-then-more", encode([[X, PLUS] * 1500, [N] * 3])
    claimed = bytearray(encode([[X, PLUS, X], [X]]))
    claimed[1:3] = struct.pack("<H", 65535)
    yield "tokens-65535-claimed", bytes(claimed)
    yield "tokens-1100-claimed-file-ends", b"\x02" + struct.pack("<H", 1100) + struct.pack("<H", X) * 50

    # Codes the program never writes, alone and among sound tokens.
    for code in (0, 9, 63, 66, 127, 144, 200, 255, 260, 511, 65535):
        yield "code-%d" % code, encode([[code], [X, PLUS, code, AUF, code, ZU], [code, X]])
    yield "codes-all-low", encode([list(range(0, 300))[i:i + 100] for i in range(0, 300, 100)])

    # Numbers out of every range, and places no one can type.
    for name, value in (("nan", float("nan")), ("inf", float("inf")), ("-inf", float("-inf")),
                        ("huge", 1e308), ("tiny", 5e-324), ("-zero", -0.0), ("int-edge", 2147483648.0)):
        yield "value-%s" % name, encode([[number(value)], [number(value, 200), PLUS, X], [T_FAK, AUF, number(value, 255), ZU]])

    # Colours and plot flags out of range.
    yield "colours-15-255", sound(colours=[15, 255] * 7)
    yield "flags-2-255", sound(flags=[2, 255] * 7)

    # Settings out of range.
    for name, kw in (("sprache-ffff", dict(sprache=0xFFFF)), ("drawmode-2", dict(drawmode=2)),
                     ("drawmode-ffff", dict(drawmode=0xFFFF)), ("prozent-nan", dict(prozent=float("nan"))),
                     ("prozent-inf", dict(prozent=float("inf"))), ("prozent-negative", dict(prozent=-0.5)),
                     ("prozent-zero", dict(prozent=0.0)), ("prozent-huge", dict(prozent=1e300)),
                     ("prozent-tiny", dict(prozent=1e-300))):
        yield "setting-" + name, sound(**kw)

    # A full bank: 255 formulas, the last ones full.
    full = [[X, PLUS, N]] * 250 + [[X, PLUS] * 511 + [X, N]] * 5
    yield "bank-full", encode(full)

    rng = random.Random(20261216)
    for n in range(100):
        damaged = bytearray(base)
        for _ in range(rng.randint(1, 4)):
            damaged[rng.randrange(len(damaged))] = rng.randrange(256)
        yield "changed-%03d" % n, bytes(damaged)
    for n in range(60):
        yield "random-%02d" % n, bytes(rng.randrange(256) for _ in range(rng.choice((1, 2, 13, 100, 1000, 5000))))
    # Random bytes behind a small count, so the reader follows them for a while.
    for n in range(20):
        yield "random-count-%02d" % n, bytes([rng.randint(1, 20)]) + bytes(rng.randrange(256) for _ in range(3000))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, data in corpus():
        with open(os.path.join(out, name + ".dat"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
