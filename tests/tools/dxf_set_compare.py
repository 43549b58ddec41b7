#!/usr/bin/python3
"""Compares two writings of the same drawing sets, sheet by sheet: what moved and what changed.

Usage: dxf_set_compare.py [--lines-on LAYER,...] [--verbose] BEFORE AFTER

BEFORE and AFTER are folders holding the same DXF files (any depth, matched by their path below
the folder). For each sheet:
- the texts are compared by content: each layer's multiset of texts must be the same; a text
  whose content stands elsewhere counts as moved (a label placed elsewhere);
- every other entity (LINE, POLYLINE with its vertices, ARC, CIRCLE) is compared by its kind,
  layer and geometry (to 0.01 mm): an entity of one writing that the other does not hold is a
  change, except on the layers given with --lines-on, whose lines are listed as lines of moved
  labels (leaders and shelves that go with a text placed elsewhere, cut marks moved off a chain);
  a LINE added in line with a line of its layer that both writings hold, and touching it, is the
  dimension line carried on under a value set beyond its segment, and is listed with them.
Prints one line per sheet that differs, and a summary: the sheets with moved texts, the sheets
with changed entities. Exit status 0 when no text's content and no entity outside the --lines-on
layers changed, 1 otherwise. --verbose lists each moved text and each changed entity.
"""
import collections
import multiprocessing
import os
import sys

import ezdxf


def geometry(e):
    """A comparable key of an entity other than a text."""
    t = e.dxftype()

    def r(v):
        return round(float(v), 2)

    if t == "LINE":
        a = (r(e.dxf.start[0]), r(e.dxf.start[1]))
        b = (r(e.dxf.end[0]), r(e.dxf.end[1]))
        return (t, e.dxf.layer) + tuple(sorted((a, b)))
    if t == "POLYLINE":
        pts = tuple((r(v.dxf.location[0]), r(v.dxf.location[1])) for v in e.vertices)
        if pts and pts[-1] < pts[0]:
            pts = tuple(reversed(pts))
        return (t, e.dxf.layer, r(e.dxf.get("default_start_width", 0))) + pts
    if t == "ARC":
        return (t, e.dxf.layer, r(e.dxf.center[0]), r(e.dxf.center[1]), r(e.dxf.radius),
                r(e.dxf.start_angle), r(e.dxf.end_angle))
    if t == "CIRCLE":
        return (t, e.dxf.layer, r(e.dxf.center[0]), r(e.dxf.center[1]), r(e.dxf.radius))
    return (t, e.dxf.layer)


def contents(path):
    """The texts of a sheet by layer and content with their places, and its other entities."""
    doc = ezdxf.readfile(path)
    texts = collections.defaultdict(list)
    others = collections.Counter()
    for e in doc.modelspace():
        if e.dxftype() == "TEXT":
            p = e.dxf.align_point if e.dxf.get("halign", 0) else e.dxf.insert
            texts[(e.dxf.layer, e.dxf.text)].append((round(p[0], 2), round(p[1], 2),
                                                     round(e.dxf.get("rotation", 0), 1),
                                                     round(e.dxf.get("height", 0), 2)))
        else:
            others[geometry(e)] += 1
    return texts, others


def sheets(folder):
    found = {}
    for root, _, files in os.walk(folder):
        for f in files:
            if f.upper().endswith(".DXF"):
                full = os.path.join(root, f)
                found[os.path.relpath(full, folder)] = full
    return found


def compare(before, after, free_layers):
    """The changes (texts whose contents differ, entities added or removed), the moved texts and
    the lines of moved labels between two writings of one sheet."""
    tb, ob = contents(before)
    ta, oa = contents(after)
    problems, moved, freed = [], [], []
    for key in sorted(set(tb) | set(ta)):
        a, b = sorted(tb.get(key, [])), sorted(ta.get(key, []))
        if len(a) != len(b):
            problems.append("text %r on %s: %d before, %d after" % (key[1], key[0], len(a), len(b)))
            continue
        for p, q in zip(a, b):
            if p != q:
                moved.append("%r on %s from (%.2f, %.2f) to (%.2f, %.2f)%s"
                             % (key[1], key[0], p[0], p[1], q[0], q[1],
                                "" if p[2:] == q[2:] else " turned or resized %s -> %s"
                                % (p[2:], q[2:])))
    kept = [k for k in ob if k[0] == "LINE" and oa.get(k, 0) > 0]
    for key in sorted(set(ob) | set(oa), key=repr):
        d = oa.get(key, 0) - ob.get(key, 0)
        if d == 0:
            continue
        line = "%s %s %s" % ("added" if d > 0 else "removed", abs(d), key)
        free = key[1] in free_layers or (d > 0 and carried(key, kept))
        (freed if free else problems).append(line)
    return problems, moved, freed


def carried(key, kept):
    """Whether an added LINE runs on from a line of its layer that both writings hold."""
    if key[0] != "LINE":
        return False
    (ax, ay), (bx, by) = key[2], key[3]
    for k in kept:
        if k[1] != key[1]:
            continue
        (cx, cy), (dx, dy) = k[2], k[3]
        horizontal = abs(ay - by) < 0.02 and abs(cy - dy) < 0.02 and abs(ay - cy) < 0.02
        vertical = abs(ax - bx) < 0.02 and abs(cx - dx) < 0.02 and abs(ax - cx) < 0.02
        if horizontal and min(ax, bx) <= max(cx, dx) + 0.02 and max(ax, bx) >= min(cx, dx) - 0.02:
            return True
        if vertical and min(ay, by) <= max(cy, dy) + 0.02 and max(ay, by) >= min(cy, dy) - 0.02:
            return True
    return False


def main(argv):
    free_layers, verbose, folders = set(), False, []
    i = 0
    while i < len(argv):
        if argv[i] == "--lines-on":
            free_layers.update(argv[i + 1].split(","))
            i += 2
            continue
        if argv[i] == "--verbose":
            verbose = True
        else:
            folders.append(argv[i])
        i += 1
    if len(folders) != 2:
        raise SystemExit(__doc__)
    left, right = sheets(folders[0]), sheets(folders[1])
    names = sorted(set(left) | set(right))
    both = [n for n in names if n in left and n in right]
    with multiprocessing.Pool() as pool:
        results = dict(zip(both, pool.starmap(
            compare, [(left[n], right[n], free_layers) for n in both])))
    failed = 0
    with_moves, with_changes = 0, 0
    for name in names:
        if name not in results:
            print("SHEET %s only %s" % (name, "after" if name in right else "before"))
            failed += 1
            continue
        problems, moved, freed = results[name]
        if not (problems or moved or freed):
            continue
        with_moves += bool(moved)
        with_changes += bool(problems)
        failed += bool(problems)
        print("%s %s: %d texts moved, %d label lines, %d changes"
              % ("CHANGED" if problems else "MOVED", name, len(moved), len(freed), len(problems)))
        for line in problems:
            print("    CHANGE " + line)
        if verbose:
            for line in moved:
                print("    moved " + line)
            for line in freed:
                print("    label line " + line)
    print("%d sheets compared: %d with moved texts, %d with changes"
          % (len(names), with_moves, with_changes))
    print("FAILED" if failed else "OK")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
