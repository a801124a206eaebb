#!/usr/bin/env python3
"""Regenerate the data files into a scratch folder and compare them with the committed ones.

Usage: check_regenerates.py SOURCE_DIR SCRATCH_DIR

Fails when a generated file differs from the file of the same name in SOURCE_DIR,
when one is missing there, or when SOURCE_DIR/data holds a .bmp the generator
does not make. Running the generator here also proves it is deterministic,
since the committed files came from an earlier run.
"""

import os
import shutil
import subprocess
import sys


def main(argv):
    if len(argv) != 3:
        print("usage: check_regenerates.py SOURCE_DIR SCRATCH_DIR", file=sys.stderr)
        return 2
    source, scratch = argv[1], argv[2]
    if os.path.isdir(scratch):
        shutil.rmtree(scratch)
    os.makedirs(scratch)
    subprocess.run([sys.executable, os.path.join(source, "tools", "gendata.py"), scratch],
                   check=True)

    generated = []
    for folder, _, names in os.walk(scratch):
        for name in names:
            generated.append(os.path.relpath(os.path.join(folder, name), scratch))
    generated.sort()

    faults = []
    if not generated:
        faults.append("the generator wrote no files")
    for rel in generated:
        committed = os.path.join(source, rel)
        if not os.path.isfile(committed):
            faults.append("%s: generated but not committed" % rel)
            continue
        with open(os.path.join(scratch, rel), "rb") as f:
            new = f.read()
        with open(committed, "rb") as f:
            old = f.read()
        if new != old:
            first = next((i for i, (a, b) in enumerate(zip(new, old)) if a != b),
                         min(len(new), len(old)))
            faults.append("%s: differs from the committed file (%d vs %d bytes, first difference "
                          "at byte %d)" % (rel, len(new), len(old), first))
    data_dir = os.path.join(source, "data")
    if os.path.isdir(data_dir):
        for name in sorted(os.listdir(data_dir)):
            rel = os.path.join("data", name)
            if name.endswith(".bmp") and rel not in generated:
                faults.append("%s: committed but not made by tools/gendata.py" % rel)

    for fault in faults:
        print(fault, file=sys.stderr)
    print("%d files checked, %d faults" % (len(generated), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
