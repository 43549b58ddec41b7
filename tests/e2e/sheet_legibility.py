#!/usr/bin/python3
"""Checks that every text of the DXF sheets of drawing sets can be read where it stands.

Usage: sheet_legibility.py [--partial] [--margin] (--working NAME | --products NAME)
       NUMBER:ROW:FILE... [...]

Each --working (the working drawings) or --products (the product set) starts a set called NAME
(the project and the format, say "office_bars A4 KZH") whose sheets follow, given as in
sheet_set_check.py: NUMBER the sheet's number in the set, ROW its document's row of the batch,
FILE its DXF file (an argument @LIST stands for the lines of the file LIST, see sheet_files.py). --partial: the sets given are some of those the accepted list was made from
(the sets of one sample, say), so that an accepted line that finds nothing is not reported.
--margin: the title blocks carry the margin columns ("Инв. N подл", ...), whose texts stand in
the binding margin between the sheet border and the frame.

A text's box is measured from its TEXT entity: the insertion point or, for a justified text, the
alignment point; the horizontal justification (left, centre, right, middle; aligned and fitted
texts fill the span between their two points); the rotation; the height (the height of a
capital: the box runs from the baseline to it, descenders and the style's obliquing aside); the
width factor; and the advance of each character. The sheets' text style names the shape font
Romans.shx, which is not installed here: the advances below are those of its simplex strokes,
in 21sts of the capital height (a digit is 20, so a digit of 2.5 mm at the width factor 0.7 is
1.67 mm wide); a Cyrillic letter has the advance of the Latin letter of its build. Blanks at the
ends of a text take room but are not ink: the box covers the characters between them.

On every sheet:
- no two texts of the sheet's drawing overlap (boxes that intersect by more than OVERLAP mm each
  way; a text written twice at one place is one text);
- no text of the drawing crosses the frame or enters the title block (the frame and the title
  block from the lines of layer Ramka: the frame as sheet_set_check.py finds it, the title block
  as the box of the other lines of the frame's lower right corner);
- a text of the title block (a fixed form, anchored in one of its cells) stays in its cell: the
  nearest lines of the form around its anchor.
The texts below the frame ("Копировал", "Формат ...") belong to the sheet's edge, not its
drawing.

Collisions accepted for now are listed in legibility_accepted.txt beside this script, one a
line: the kind of sheet (the document of its batch row, see sheet_files.KINDS; "screen/KIND"
lines are the device road's, see tests/support/text_boxes.h), a tab, a regular expression of the
fault, a tab, why it is accepted. A fault of a sheet of that kind that the expression finds is printed as
ACCEPTED and does not fail the check; an accepted line that finds no fault is printed as GONE
and fails it (take the line out: the list only shrinks). Prints FAULT lines for the others, and
finally OK or FAILED (exit status 0 only for OK).
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sheet_files  # noqa: E402
from sheet_set_check import EDGE_TEXTS, rectangles  # noqa: E402

OVERLAP = 0.2  # mm two boxes must share each way to be a collision
EDGE = 0.3  # mm a box may stand past a frame, title block or cell line

# Advances of the simplex strokes in 21sts of the capital height.
LATIN = {
    " ": 16, "!": 10, '"': 16, "#": 21, "$": 20, "%": 24, "&": 26, "'": 10, "(": 14, ")": 14,
    "*": 16, "+": 26, ",": 10, "-": 26, ".": 10, "/": 22, ":": 10, ";": 10, "<": 24, "=": 26,
    ">": 24, "?": 18, "@": 27, "[": 14, "\\": 14, "]": 14, "^": 16, "_": 16, "`": 10, "{": 14,
    "|": 8, "}": 14, "~": 24,
    "A": 18, "B": 21, "C": 21, "D": 21, "E": 19, "F": 18, "G": 21, "H": 22, "I": 8, "J": 16,
    "K": 21, "L": 17, "M": 24, "N": 22, "O": 22, "P": 21, "Q": 22, "R": 21, "S": 20, "T": 16,
    "U": 22, "V": 18, "W": 24, "X": 20, "Y": 18, "Z": 20,
    "a": 19, "b": 19, "c": 18, "d": 19, "e": 18, "f": 12, "g": 19, "h": 19, "i": 8, "j": 10,
    "k": 17, "l": 8, "m": 30, "n": 19, "o": 19, "p": 19, "q": 19, "r": 13, "s": 17, "t": 12,
    "u": 19, "v": 16, "w": 22, "x": 17, "y": 16, "z": 17,
}
for d in "0123456789":
    LATIN[d] = 20
CYRILLIC = {
    "А": 18, "Б": 21, "В": 21, "Г": 17, "Д": 22, "Е": 19, "Ё": 19, "Ж": 26, "З": 20, "И": 22,
    "Й": 22, "К": 21, "Л": 20, "М": 24, "Н": 22, "О": 22, "П": 22, "Р": 21, "С": 21, "Т": 16,
    "У": 18, "Ф": 22, "Х": 20, "Ц": 23, "Ч": 20, "Ш": 28, "Щ": 30, "Ъ": 23, "Ы": 26, "Ь": 21,
    "Э": 21, "Ю": 28, "Я": 21,
    "а": 19, "б": 19, "в": 18, "г": 15, "д": 20, "е": 18, "ё": 18, "ж": 24, "з": 17, "и": 19,
    "й": 19, "к": 17, "л": 18, "м": 22, "н": 19, "о": 19, "п": 19, "р": 19, "с": 18, "т": 16,
    "у": 16, "ф": 24, "х": 17, "ц": 20, "ч": 18, "ш": 26, "щ": 28, "ъ": 20, "ы": 24, "ь": 18,
    "э": 18, "ю": 26, "я": 18,
    "№": 30, "°": 14, "×": 26, "\u2205": 22, "±": 26, "«": 20, "»": 20, "–": 26, "—": 30,
}
ADVANCE = dict(LATIN, **CYRILLIC)


def plain(text):
    """The characters a text shows: the escapes of DXF ("\\U+2205", "%%c") as the characters they
    stand for, the underline and overline switches ("%%u", "%%o") gone."""
    text = re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
    text = re.sub(r"%%[uUoO]", "", text)
    return (text.replace("%%c", "\u2205").replace("%%C", "\u2205").replace("%%d", "°")
            .replace("%%D", "°").replace("%%p", "±").replace("%%P", "±").replace("%%%", "%"))


def advance(text):
    return sum(ADVANCE.get(c, 20) for c in text) / 21.0


class Box:
    """A text's box: its corners (counter-clockwise from the lower left of the ink) and what it
    says."""

    def __init__(self, e):
        self.text = plain(e.text)
        self.layer = e.layer
        h = e.height or 2.5
        wf = e.width
        unit = h * wf
        full = advance(self.text) * unit
        lead = advance(self.text[:len(self.text) - len(self.text.lstrip(" "))]) * unit
        trail = advance(self.text[len(self.text.rstrip(" ")):]) * unit
        halign = e.halign
        insert = e.insert
        point = e.align if e.align is not None else insert
        a = math.radians(e.rotation)
        scale = 1.0
        if halign in (3, 5) and math.hypot(point[0] - insert[0], point[1] - insert[1]) > 1e-6:
            # Aligned or fitted: the text runs from the insertion point to the alignment point.
            span = math.hypot(point[0] - insert[0], point[1] - insert[1])
            a = math.atan2(point[1] - insert[1], point[0] - insert[0])
            scale = span / full if full > 0 else 1.0
            base, start = insert, 0.0
        elif halign in (1, 4):
            base, start = point, -full / 2
        elif halign == 2:
            base, start = point, -full
        else:
            base, start = insert, 0.0
        self.anchor = (base[0], base[1])
        x0 = (start + lead) * scale
        x1 = (start + full - trail) * scale
        y0, y1 = (-h / 2, h / 2) if halign == 4 else (0.0, h)
        c, s = math.cos(a), math.sin(a)
        self.corners = [(base[0] + dx * c - dy * s, base[1] + dx * s + dy * c)
                        for dx, dy in ((x0, y0), (x1, y0), (x1, y1), (x0, y1))]
        xs = [p[0] for p in self.corners]
        ys = [p[1] for p in self.corners]
        self.bounds = (min(xs), min(ys), max(xs), max(ys))
        self.key = (self.text, round(base[0], 1), round(base[1], 1), round(a, 3))

    def where(self):
        return "%r at (%.1f, %.1f)" % (self.text, self.anchor[0], self.anchor[1])


def shared(a, b):
    """How far two convex quadrilaterals overlap: the smallest depth over the separating axes
    of both (0 or less when they are apart)."""
    depth = float("inf")
    for quad in (a, b):
        for i in range(4):
            p, q = quad[i], quad[(i + 1) % 4]
            nx, ny = q[1] - p[1], p[0] - q[0]
            n = math.hypot(nx, ny)
            if n < 1e-9:
                continue
            nx, ny = nx / n, ny / n
            pa = [x * nx + y * ny for x, y in a]
            pb = [x * nx + y * ny for x, y in b]
            depth = min(depth, min(max(pa), max(pb)) - max(min(pa), min(pb)))
    return depth


def overlaps(boxes):
    """Pairs of boxes that overlap, found through a grid of 10 mm cells."""
    cell = 10.0
    grid = {}
    for i, b in enumerate(boxes):
        x0, y0, x1, y1 = b.bounds
        for gx in range(int(math.floor(x0 / cell)), int(math.floor(x1 / cell)) + 1):
            for gy in range(int(math.floor(y0 / cell)), int(math.floor(y1 / cell)) + 1):
                grid.setdefault((gx, gy), []).append(i)
    pairs = set()
    for members in grid.values():
        for k, i in enumerate(members):
            for j in members[k + 1:]:
                if (i, j) in pairs:
                    continue
                a, b = boxes[i].bounds, boxes[j].bounds
                if a[0] >= b[2] or b[0] >= a[2] or a[1] >= b[3] or b[1] >= a[3]:
                    continue
                if shared(boxes[i].corners, boxes[j].corners) > OVERLAP:
                    pairs.add((i, j))
    return sorted(pairs)


def title_block(drawing, frame):
    """The title block's box: the lines of layer Ramka of the frame's lower right corner other
    than the frame's own, and those lines."""
    lines = []
    for e in drawing.shapes:
        if e.kind != "LINE" or e.layer != "Ramka":
            continue
        (x0, y0), (x1, y1) = e.points
        on_frame = ((abs(x0 - x1) < 0.01 and min(abs(x0 - frame[0]), abs(x0 - frame[2])) < 0.01)
                    or (abs(y0 - y1) < 0.01
                        and min(abs(y0 - frame[1]), abs(y0 - frame[3])) < 0.01))
        within = all(frame[0] - 0.01 <= x <= frame[2] + 0.01 for x in (x0, x1)) and all(
            frame[1] - 0.01 <= y <= frame[3] + 0.01 for y in (y0, y1))
        if on_frame or not within:
            continue
        if min(x0, x1) >= frame[2] - 190 and max(y0, y1) <= frame[1] + 60:
            lines.append((min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)))
    if not lines:
        return None, []
    block = (min(l[0] for l in lines), frame[1], frame[2], max(l[3] for l in lines))
    edges = lines + [(block[0], block[1], block[2], block[1]), (block[2], block[1], block[2], block[3])]
    return block, edges


def cell_of(point, edges, block):
    """The cell of the title block around a point: the nearest lines left, right, below and
    above it that pass it."""
    x, y = point
    left, right, bottom, top = block[0], block[2], block[1], block[3]
    for x0, y0, x1, y1 in edges:
        if abs(x0 - x1) < 0.01 and y0 - 0.01 <= y <= y1 + 0.01:
            if x0 <= x + 0.01 and x0 > left:
                left = x0
            if x0 >= x - 0.01 and x0 < right:
                right = x0
        if abs(y0 - y1) < 0.01 and x0 - 0.01 <= x <= x1 + 0.01:
            if y0 <= y + 0.01 and y0 > bottom:
                bottom = y0
            if y0 >= y - 0.01 and y0 < top:
                top = y0
    return left, bottom, right, top


def within(bounds, r, edge=EDGE):
    return (bounds[0] >= r[0] - edge and bounds[1] >= r[1] - edge and bounds[2] <= r[2] + edge
            and bounds[3] <= r[3] + edge)


def check_sheet(name, number, kind, path, margin=False):
    """The faults of one sheet, each a line of text."""
    where = "%s sheet %d %s" % (name, number, kind)
    drawing = sheet_files.read(path)
    if drawing.error is not None:
        return ["%s: cannot be read: %s" % (where, drawing.error)]
    found = rectangles(drawing)
    if len(found) < 2:
        return ["%s: no frame" % where]
    border = max(found, key=lambda r: (r[2] - r[0]) * (r[3] - r[1]))
    frames = [r for r in found if r != border and r[0] >= border[0] and r[2] <= border[2]
              and r[1] >= border[1] and r[3] <= border[3]]
    if not frames:
        return ["%s: no frame inside the sheet border" % where]
    frame = max(frames, key=lambda r: (r[2] - r[0]) * (r[3] - r[1]))
    block, edges = title_block(drawing, frame)

    faults = []
    texts, seen = [], set()
    for e in drawing.texts:
        if not e.text.strip():
            continue
        if plain(e.text).startswith(EDGE_TEXTS) and e.insert[1] < frame[1]:
            continue
        x, y = e.insert
        if margin and e.layer == "Ramka" and not (frame[0] < x < frame[2]
                                                  and frame[1] < y < frame[3]):
            continue  # a margin column's text, beside the frame
        box = Box(e)
        if box.key in seen:
            continue
        seen.add(box.key)
        if block and block[0] < box.anchor[0] < block[2] and block[1] < box.anchor[1] < block[3]:
            cell = cell_of(box.anchor, edges, block)
            if not within(box.bounds, cell):
                faults.append("%s: title block text %s leaves its cell (%.1f, %.1f, %.1f, %.1f)"
                              % (where, box.where(), *cell))
            continue
        texts.append(box)
    for b in texts:
        if not within(b.bounds, frame):
            faults.append("%s: %s crosses the frame" % (where, b.where()))
        elif block and shared(b.corners, [(block[0], block[1]), (block[2], block[1]),
                                          (block[2], block[3]), (block[0], block[3])]) > EDGE:
            faults.append("%s: %s enters the title block" % (where, b.where()))
    for i, j in overlaps(texts):
        a, b = sorted((texts[i], texts[j]), key=lambda t: (t.anchor[1], t.anchor[0]))
        faults.append("%s: %s over %s" % (where, a.where(), b.where()))
    return faults


def accepted_lines():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "legibility_accepted.txt")
    lines = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    kind, pattern, why = line.rstrip("\n").split("\t", 2)
                    lines.append((kind, re.compile(pattern), why))
    return lines


def main(argv):
    try:
        argv = sheet_files.arguments(argv)
        partial, argv = sheet_files.take_flag(argv, "--partial")
        margin, argv = sheet_files.take_flag(argv, "--margin")
        sets = [(marker == "--products", name, sheets) for marker, name, sheets in
                sheet_files.named_sets(argv, ("--working", "--products"))]
    except sheet_files.Usage as exc:
        raise SystemExit("%s\n\n%s" % (exc, __doc__)) from exc
    if not sets:
        raise SystemExit(__doc__)
    accepted = accepted_lines()
    matched = set()
    failures = 0
    for products, name, sheets in sets:
        for s in sheets:
            kind = sheet_files.kind_of(products, s.row)
            for fault in check_sheet(name, s.number, kind, s.path, margin):
                hit = [i for i, (k, pattern, _) in enumerate(accepted)
                       if k == kind and pattern.search(fault)]
                if hit:
                    matched.update(hit)
                    print("ACCEPTED %s (%s)" % (fault, accepted[hit[0]][2]))
                else:
                    failures += 1
                    print("FAULT %s" % fault)
    # Only the kinds of sheets the sets hold can find their accepted lines.
    kinds = {sheet_files.kind_of(p, s.row) for p, _, sheets in sets for s in sheets}
    for i, (kind, pattern, why) in enumerate(accepted):
        if i not in matched and kind in kinds and not partial:
            failures += 1
            print("GONE accepted collision of %s no longer occurs: %s (%s)"
                  % (kind, pattern.pattern, why))
    print("FAILED" if failures else "OK")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
