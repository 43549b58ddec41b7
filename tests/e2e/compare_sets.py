#!/usr/bin/python3
"""Compares two writings of the same drawing sets sheet by sheet: what a change of the labels'
places may change (where texts stand) and what it must not (what the texts say, how high and in
which layer they are, and every line, polyline, arc and circle).

Usage: compare_sets.py BEFORE AFTER

BEFORE and AFTER are folders of DXF sheets written before and after a change (the end-to-end
tests keep them with ZEM_KEEP_SHEETS=DIR; every sheet of the folders and of their folders below
is compared with the sheet of the same name in the other). For each sheet that differs it prints
SHEET <name>: how many texts moved, and a CHANGED line for each text or shape only one of the two
holds (a value, count or mark that changed, a line drawn anew); a sheet only one folder holds is
MISSING. Finally a line of counts and OK (no sheet changed but by texts that moved) or FAILED;
exit status 0 only for OK.
"""
import collections
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sheet_files  # noqa: E402


def sheets_in(folder):
    found = {}
    for top, _, files in os.walk(folder):
        for name in files:
            if name.upper().endswith(".DXF"):
                path = os.path.join(top, name)
                found[os.path.relpath(path, folder)] = path
    return found


def shape_key(s):
    """A shape whatever the direction it was drawn in: its kind, layer, width and points to the
    hundredth of a millimetre."""
    points = [(round(x, 2), round(y, 2)) for x, y in s.points]
    if s.kind in ("LINE", "POLYLINE", "LWPOLYLINE") and points and points[::-1] < points:
        points = points[::-1]
    extra = (round(s.radius, 2), round(s.start, 1), round(s.end, 1)) if s.center else ()
    return (s.kind, s.layer, round(s.width, 2), tuple(points)) + extra


def text_key(t):
    """What a text says and how it is written, not where."""
    return (t.text, t.layer, round(t.height, 2), round(t.width, 2), round(t.rotation, 1), t.style)


def text_place(t):
    point = t.align if t.align is not None and t.halign else t.insert
    return (round(point[0], 2), round(point[1], 2))


def compare_sheet(pair):
    """(moved texts, changed lines) of one sheet read twice: its two files."""
    before, after = pair
    a, b = sheet_files.read(before), sheet_files.read(after)
    if a.error or b.error:
        return 0, ["cannot be read: %s" % (a.error or b.error)]
    changed = []
    for what, key, left, right in (("shape", shape_key, a.shapes, b.shapes),
                                   ("text", text_key, a.texts, b.texts)):
        lc = collections.Counter(map(key, left))
        rc = collections.Counter(map(key, right))
        for k in sorted((lc - rc).keys(), key=str):
            changed.append("%s only before: %s" % (what, k))
        for k in sorted((rc - lc).keys(), key=str):
            changed.append("%s only after: %s" % (what, k))
    # The texts that say the same: moved when their places differ.
    places = collections.defaultdict(lambda: [collections.Counter(), collections.Counter()])
    for side, texts in ((0, a.texts), (1, b.texts)):
        for t in texts:
            places[text_key(t)][side][text_place(t)] += 1
    moved = sum(sum((p[1] - p[0]).values()) for p in places.values())
    return moved, changed


def main(argv):
    if len(argv) != 2 or not all(os.path.isdir(d) for d in argv):
        raise SystemExit(__doc__)
    before, after = sheets_in(argv[0]), sheets_in(argv[1])
    changed_sheets = moved_sheets = moved_texts = 0
    failed = False
    names = sorted(set(before) | set(after))
    both = [n for n in names if n in before and n in after]
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        results = dict(zip(both, pool.map(compare_sheet, [(before[n], after[n]) for n in both],
                                          chunksize=8)))
    for name in names:
        if name not in results:
            failed = True
            print("MISSING %s only %s" % (name, "after" if name not in before else "before"))
            continue
        moved, changed = results[name]
        if not moved and not changed:
            continue
        print("SHEET %s: %d texts moved" % (name, moved))
        for line in changed:
            print("CHANGED %s: %s" % (name, line))
        moved_sheets += 1 if moved else 0
        moved_texts += moved
        if changed:
            changed_sheets += 1
            failed = True
    print("%d sheets compared: %d with texts moved (%d texts), %d changed otherwise"
          % (len(names), moved_sheets, moved_texts, changed_sheets))
    print("FAILED" if failed else "OK")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
