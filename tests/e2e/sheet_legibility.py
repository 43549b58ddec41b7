#!/usr/bin/python3
"""Checks that every text of the DXF sheets of drawing sets can be read where it stands.

Usage: sheet_legibility.py [--partial] [--margin] [--open LIST] [--write-open]
       (--working NAME | --products NAME) NUMBER:ROW:FILE... [...]

Each --working (the working drawings) or --products (the product set) starts a set called NAME
(the project and the format, say "office_bars A4 KZH") whose sheets follow, given as in
sheet_set_check.py: NUMBER the sheet's number in the set, ROW its document's row of the batch,
FILE its DXF file (an argument @LIST stands for the lines of the file LIST, see sheet_files.py).
--partial: the sets given are some of those the accepted list was made from (the sets of one
sample, say), so that an accepted line that finds nothing is not reported. --margin: the title
blocks carry the margin columns ("Инв. N подл", ...), whose texts stand in the binding margin
between the sheet border and the frame.

A text's box is measured as a DXF reader draws the TEXT entity: from the insertion point or, for
a justified text, the alignment point; by the horizontal justification (left, centre, right,
middle; aligned and fitted texts fill the span between their two points); the rotation; the
height (the height of a capital: the box runs from the baseline to it, descenders aside); the
width factor; the obliquing of the entity or else of its text style (the sheets' style leans 15°,
so the box is a parallelogram whose top stands h tan 15° further along than its foot); and the
advance of each character. The sheets' text style names the shape font Romans.shx, which is not
installed here: the advances below are those of its simplex strokes, in 21sts of the capital
height (a digit is 20, so a digit of 2.5 mm at the width factor 0.7 is 1.67 mm wide); a Cyrillic
letter has the advance of the Latin letter of its build. Blanks at the ends of a text take room
but are not ink: the box covers the characters between them. A text's core is its box shrunk by
CORE_ALONG mm at both ends and CORE_ACROSS mm at its foot and its top: the strokes a reader reads.

On every sheet:
- no two texts of the sheet's drawing overlap (boxes that intersect by more than OVERLAP mm each
  way; a text written twice at one place is one text);
- no two values (texts with a digit) stand on one baseline closer than RUN_TOGETHER mm ("805"
  and "805" read "805805");
- no line strikes a text through: STRUCK mm or more of a line (a LINE, a segment of a polyline,
  an arc or a circle; not the frame's and title block's lines of layer Ramka) inside its core. A
  leader or shelf that ends at a text's box, a dimension line under its value and a bubble round
  its number stay outside the core;
- no cut mark (the thick strokes of layer Text: a shaft, the arrow of the direction of view and
  the section's number beside it) crosses or touches a dimension chain (a line of layer
  Dimension) or enters an axis bubble (a circle of layer Axis), and its number stands at least
  TITLE_GAP mm from a section's title ("1 - 1"), which would read "1 - 1 1";
- no text of the drawing crosses the frame or enters the title block (the frame and the title
  block from the lines of layer Ramka: the frame as sheet_set_check.py finds it, the title block
  as the box of the other lines of the frame's lower right corner);
- a text of the title block (a fixed form, anchored in one of its cells) stays in its cell: the
  nearest lines of the form around its anchor.
The texts below the frame ("Копировал", "Формат ...") belong to the sheet's edge, not its
drawing.

What a reader cannot misread although the rules flag it is listed in legibility_accepted.txt
beside this script, one a line: the kind of sheet (the document of its batch row, see
sheet_files.KINDS; "screen/KIND" lines are the device road's, see tests/support/text_boxes.h), a
tab, a regular expression of the fault, a tab, why a reader reads it right. A fault of a sheet of
that kind that the expression finds is printed as ACCEPTED and does not fail the check; an
accepted line that finds no fault is printed as GONE and fails it (take the line out: the list
only shrinks).

The other faults are compared with the open faults listed for the sets (open_sheet_faults.txt,
check "legibility"; see sheet_files.py; --open names another list): a listed one is printed as
OPEN, one the list lacks as FAULT, a listed one no longer found as MENDED; FAULT and MENDED fail
the check. --write-open writes the sets' open faults anew instead. Prints finally OK or FAILED (exit status 0 only for
OK).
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
CORE_ALONG = 0.25  # mm the core of a text stands in from the ends of its box
CORE_ACROSS = 0.2  # mm the core stands in from its foot and its top
STRUCK = 1.0  # mm of a line inside a text's core that strike the text through
RUN_TOGETHER = 0.5  # mm two values on one baseline keep apart
TITLE_GAP = 1.5  # mm a cut mark's number keeps from a section's title
THICK = 0.3  # mm of width from which a polyline of layer Text is a stroke of a cut mark
CHORD = 0.05  # mm an arc's chords may stand off it
EXTENSION = 3.0  # mm of an extension line beside its chain line that read as part of the chain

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
    """A text's box: a parallelogram (its corners counter-clockwise from the foot of the ink's
    start), what the text says and how it stands: its baseline from `origin` along `direction`,
    the ink from u0 to u1 along it, `height` up from it, leaning `lean` (tan of the obliquing)."""

    def __init__(self, e, style):
        self.text = plain(e.text)
        self.layer = e.layer
        h = e.height or style[0] or 2.5
        wf = e.width or 1.0
        oblique = e.oblique if e.oblique is not None else style[2]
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
            # Aligned or fitted: the text runs from the insertion point to the alignment point
            # (an aligned text keeps its proportions, a fitted one its height).
            span = math.hypot(point[0] - insert[0], point[1] - insert[1])
            a = math.atan2(point[1] - insert[1], point[0] - insert[0])
            scale = span / full if full > 0 else 1.0
            if halign == 3:
                h *= scale
            base, start = insert, 0.0
        elif halign in (1, 4):
            base, start = point, -full / 2
        elif halign == 2:
            base, start = point, -full
        else:
            base, start = insert, 0.0
        # The baseline's height below the reference point: middle, top and the middle of a
        # middle-justified text stand above the baseline.
        drop = {2: h / 2, 3: h}.get(e.valign, 0.0) if halign not in (3, 4, 5) else 0.0
        if halign == 4:
            drop = h / 2
        c, s = math.cos(a), math.sin(a)
        self.direction = (c, s)
        self.normal = (-s, c)
        self.origin = (base[0] + drop * s, base[1] - drop * c)
        self.anchor = (base[0], base[1])
        self.angle = a
        self.height = h
        self.lean = math.tan(math.radians(oblique))
        self.u0 = (start + lead) * scale
        self.u1 = (start + full - trail) * scale
        self.corners = self.quad(self.u0, self.u1, 0.0, h)
        xs = [p[0] for p in self.corners]
        ys = [p[1] for p in self.corners]
        self.bounds = (min(xs), min(ys), max(xs), max(ys))
        self.key = (self.text, round(base[0], 1), round(base[1], 1), round(a, 3))

    def point(self, u, v):
        """The sheet's point u along the baseline and v up from it, the obliquing applied."""
        u += v * self.lean
        return (self.origin[0] + u * self.direction[0] + v * self.normal[0],
                self.origin[1] + u * self.direction[1] + v * self.normal[1])

    def quad(self, u0, u1, v0, v1):
        return [self.point(u0, v0), self.point(u1, v0), self.point(u1, v1), self.point(u0, v1)]

    def core(self):
        """The strokes a reader reads: the box shrunk at both ends and at its foot and top, or
        None when nothing is left of it."""
        u0, u1 = self.u0 + CORE_ALONG, self.u1 - CORE_ALONG
        v0, v1 = CORE_ACROSS, self.height - CORE_ACROSS
        if u1 - u0 < 1e-6 or v1 - v0 < 1e-6:
            return None
        return self.quad(u0, u1, v0, v1)

    def is_value(self):
        return any(ch.isdigit() for ch in self.text)

    def where(self):
        return "%r at (%.1f, %.1f)" % (self.text, self.anchor[0], self.anchor[1])


class Fault:
    """A fault of a sheet: where (the set, the sheet and its kind), what (with the places of the
    texts, for a person) and its key (the same without places: what the list of open faults
    names)."""
    __slots__ = ("where", "what", "key", "kind")

    def __init__(self, where, kind, what, key):
        self.where, self.kind, self.what, self.key = where, kind, what, key

    def __str__(self):
        return "%s: %s" % (self.where, self.what)


# Geometry -------------------------------------------------------------------------------------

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


def length_inside(p, q, poly):
    """The length of the segment p-q inside a convex polygon given counter-clockwise."""
    t0, t1 = 0.0, 1.0
    dx, dy = q[0] - p[0], q[1] - p[1]
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        # Inside is left of each edge: f(x) = cross(b - a, x - a) >= 0.
        ex, ey = b[0] - a[0], b[1] - a[1]
        f = ex * (p[1] - a[1]) - ey * (p[0] - a[0])
        g = ex * dy - ey * dx
        if abs(g) < 1e-12:
            if f < 0:
                return 0.0
            continue
        t = -f / g
        if g > 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 >= t1:
            return 0.0
    return (t1 - t0) * math.hypot(dx, dy)


def point_segment(p, a, b):
    """The distance of point p from the segment a-b."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = dx * dx + dy * dy
    t = 0.0 if n < 1e-18 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / n))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def segments_apart(a, b, c, d):
    """The distance between the segments a-b and c-d (0 when they cross)."""
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    d1, d2 = side(a, b, c), side(a, b, d)
    d3, d4 = side(c, d, a), side(c, d, b)
    if ((d1 > 0) != (d2 > 0)) and ((d3 > 0) != (d4 > 0)) and d1 and d2 and d3 and d4:
        return 0.0
    return min(point_segment(a, c, d), point_segment(b, c, d), point_segment(c, a, b),
               point_segment(d, a, b))


def polygons_apart(a, b):
    """The distance between two convex polygons (0 when they meet)."""
    if shared(a, b) > 0:
        return 0.0
    return min(segments_apart(a[i], a[(i + 1) % len(a)], b[k], b[(k + 1) % len(b)])
               for i in range(len(a)) for k in range(len(b)))


def arc_points(center, radius, start, end):
    """Points along an arc (degrees, counter-clockwise from start to end) whose chords stand no
    further than CHORD off it; a whole circle when start and end meet."""
    span = (end - start) % 360.0
    if span < 1e-9:
        span = 360.0
    step = 2 * math.acos(1 - CHORD / radius) if radius > CHORD else math.pi / 2
    n = max(4, int(math.ceil(math.radians(span) / step)))
    cx, cy = center
    return [(cx + radius * math.cos(math.radians(start + span * k / n)),
             cy + radius * math.sin(math.radians(start + span * k / n))) for k in range(n + 1)]


class Segment:
    """One straight piece of a drawn line: its ends, its layer, its width, and the entity it is
    a piece of (for naming it)."""
    __slots__ = ("a", "b", "layer", "width", "kind", "owner")

    def __init__(self, a, b, shape):
        self.a, self.b = a, b
        self.layer, self.width, self.kind, self.owner = shape.layer, shape.width, shape.kind, shape


def segments_of(shape):
    if shape.kind in ("LINE", "POLYLINE", "LWPOLYLINE"):
        pts = list(shape.points)
        if shape.closed and len(pts) > 2:
            pts.append(pts[0])
    elif shape.kind in ("CIRCLE", "ARC") and shape.radius > 0:
        pts = arc_points(shape.center, shape.radius, shape.start, shape.end)
    else:
        return []
    return [Segment(pts[i], pts[i + 1], shape) for i in range(len(pts) - 1)
            if pts[i] != pts[i + 1]]


class Grid:
    """A spatial index of items by the square cells of CELL mm their boxes cover."""
    CELL = 5.0

    def __init__(self):
        self.cells = {}

    def _range(self, x0, y0, x1, y1):
        c = self.CELL
        return (range(int(math.floor(x0 / c)), int(math.floor(x1 / c)) + 1),
                range(int(math.floor(y0 / c)), int(math.floor(y1 / c)) + 1))

    def add_box(self, item, bounds):
        xs, ys = self._range(*bounds)
        for gx in xs:
            for gy in ys:
                self.cells.setdefault((gx, gy), []).append(item)

    def add_segment(self, item, a, b):
        """A segment by the cells along it (a long slanting line does not fill its whole box)."""
        c = self.CELL
        gx0, gx1 = sorted((int(math.floor(a[0] / c)), int(math.floor(b[0] / c))))
        gy0, gy1 = sorted((int(math.floor(a[1] / c)), int(math.floor(b[1] / c))))
        if gx1 - gx0 <= 1 or gy1 - gy0 <= 1:
            cells = self.cells
            for gx in range(gx0, gx1 + 1):
                for gy in range(gy0, gy1 + 1):
                    cells.setdefault((gx, gy), []).append(item)
            return
        n = max(1, int(math.hypot(b[0] - a[0], b[1] - a[1]) / (c / 2)))
        done = set()
        for k in range(n):
            p = (a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n)
            q = (a[0] + (b[0] - a[0]) * (k + 1) / n, a[1] + (b[1] - a[1]) * (k + 1) / n)
            xs, ys = self._range(min(p[0], q[0]), min(p[1], q[1]), max(p[0], q[0]),
                                 max(p[1], q[1]))
            for gx in xs:
                for gy in ys:
                    if (gx, gy) not in done:
                        done.add((gx, gy))
                        self.cells.setdefault((gx, gy), []).append(item)

    def near(self, bounds, margin=0.0):
        """The items of the cells a box (grown by margin) covers, each once."""
        x0, y0, x1, y1 = bounds
        xs, ys = self._range(x0 - margin, y0 - margin, x1 + margin, y1 + margin)
        seen, out = set(), []
        for gx in xs:
            for gy in ys:
                for item in self.cells.get((gx, gy), ()):
                    if id(item) not in seen:
                        seen.add(id(item))
                        out.append(item)
        return out


# The rules ------------------------------------------------------------------------------------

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


def baseline_span(box, other):
    """Where the ink of `other` runs along the baseline of `box`: its interval, and how far its
    baseline stands above that of `box`."""
    c, s = box.direction
    o = box.origin
    foot = [other.point(other.u0, 0.0), other.point(other.u1, 0.0)]
    us = [(p[0] - o[0]) * c + (p[1] - o[1]) * s for p in foot]
    v = (foot[0][0] - o[0]) * -s + (foot[0][1] - o[1]) * c
    return min(us), max(us), v


def run_together(boxes, grid, overlapping):
    """Pairs of values on one baseline (the same angle, baselines within a third of the smaller
    height) whose ink stands less than RUN_TOGETHER apart along it, left one first; the pairs
    that overlap are the overlap rule's."""
    pairs = []
    for i, a in enumerate(boxes):
        if not a.is_value():
            continue
        for j in grid.near(a.bounds, RUN_TOGETHER):
            b = boxes[j]
            if j <= i or not b.is_value() or (i, j) in overlapping:
                continue
            turn = (a.angle - b.angle) % (2 * math.pi)
            if min(turn, 2 * math.pi - turn) > math.radians(1):
                continue
            b0, b1, v = baseline_span(a, b)
            if abs(v) > min(a.height, b.height) / 3:
                continue
            gap = max(b0 - a.u1, a.u0 - b1)
            if gap < RUN_TOGETHER:
                pairs.append((i, j) if b0 >= a.u0 else (j, i))
    return pairs


def struck(box, lines):
    """The layers of the lines that strike the text through (STRUCK or more of them inside its
    core), with the length of each layer's lines inside it."""
    core = box.core()
    if core is None:
        return {}
    inside = {}
    for seg in lines.near(box.bounds):
        length = length_inside(seg.a, seg.b, core)
        if length > 0:
            inside[seg.layer] = inside.get(seg.layer, 0.0) + length
    if sum(inside.values()) < STRUCK:
        return {}
    return inside


TITLE = re.compile(r"^\s*(?:[А-Яа-я]+\s+)?(\d+)\s*-\s*(\d+)\s*$")


def cut_marks(shapes, boxes):
    """The cut marks of a sheet: each the strokes of one mark (thick polylines of layer Text
    that touch each other) with its number, the integer beside it (or None)."""
    strokes = [seg for sh in shapes
               if sh.kind in ("POLYLINE", "LWPOLYLINE") and sh.layer == "Text"
               and sh.width >= THICK for seg in segments_of(sh)]
    parent = list(range(len(strokes)))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i
    index = Grid()
    for k, seg in enumerate(strokes):
        index.add_segment(k, seg.a, seg.b)
    for k, seg in enumerate(strokes):
        bounds = (min(seg.a[0], seg.b[0]), min(seg.a[1], seg.b[1]), max(seg.a[0], seg.b[0]),
                  max(seg.a[1], seg.b[1]))
        for m in index.near(bounds, 0.3):
            if m != k and segments_apart(seg.a, seg.b, strokes[m].a, strokes[m].b) < 0.3:
                parent[root(m)] = root(k)
    groups = {}
    for k in range(len(strokes)):
        groups.setdefault(root(k), []).append(strokes[k])
    numbers = [b for b in boxes if b.layer == "Text" and b.text.strip().isdigit()]
    marks = []
    for group in groups.values():
        xs = [p[0] for seg in group for p in (seg.a, seg.b)]
        ys = [p[1] for seg in group for p in (seg.a, seg.b)]
        outline = [(min(xs), min(ys)), (max(xs), min(ys)), (max(xs), max(ys)), (min(xs), max(ys))]
        near = [(polygons_apart(outline, b.corners), k) for k, b in enumerate(numbers)]
        near = [n for n in near if n[0] < 3.0]
        marks.append((group, numbers[min(near)[1]] if near else None))
    return marks


def nearest_text(boxes, point, layer, within):
    found = [(math.hypot(b.anchor[0] - point[0], b.anchor[1] - point[1]), b.text) for b in boxes
             if b.layer == layer]
    found = [f for f in found if f[0] < within]
    return min(found)[1] if found else None


def bounds_of(seg):
    return (min(seg.a[0], seg.b[0]), min(seg.a[1], seg.b[1]), max(seg.a[0], seg.b[0]),
            max(seg.a[1], seg.b[1]))


def unit(seg):
    dx, dy = seg.b[0] - seg.a[0], seg.b[1] - seg.a[1]
    n = math.hypot(dx, dy)
    return (dx / n, dy / n), n


def drawn_solid(seg):
    """Whether the segment is drawn in an unbroken line, as every line of a chain is (an axis
    line, dash-dotted, is none, though the ticks of the chains across it stand on it)."""
    return seg.owner.linetype.lower() in ("", "continuous", "bylayer", "byblock")


def chains(lines, segments):
    """The dimension chains of a sheet, whatever their layer: each chain line (a segment drawn
    unbroken that carries two or more ticks: short strokes at 45° to it whose middles lie on it)
    with its ticks and its extension lines (the segments across it through a tick), as a map
    from each of those segments to its chain line."""
    ticks = {}
    for seg in segments:
        (ux, uy), n = unit(seg)
        if not 1.0 <= n <= 4.5:
            continue
        mid = ((seg.a[0] + seg.b[0]) / 2, (seg.a[1] + seg.b[1]) / 2)
        for line in lines.near((mid[0], mid[1], mid[0], mid[1]), 0.3):
            if line is seg or not drawn_solid(line):
                continue
            (lx, ly), m = unit(line)
            if m < n or abs(abs(ux * lx + uy * ly) - math.sqrt(0.5)) > 0.1:
                continue
            if point_segment(mid, line.a, line.b) < 0.25:
                ticks.setdefault(id(line), (line, []))[1].append((seg, mid))
    member = {}
    for line, found in ticks.values():
        if len(found) < 2:
            continue
        member[id(line)] = (line, False)
        (lx, ly), _ = unit(line)
        for tick, mid in found:
            member[id(tick)] = (line, False)
            for other in lines.near((mid[0], mid[1], mid[0], mid[1]), 0.3):
                (ox, oy), _ = unit(other)
                if abs(ox * lx + oy * ly) < 0.05 and point_segment(mid, other.a, other.b) < 0.3:
                    member.setdefault(id(other), (line, True))
    return member


def chain_value(boxes, line, point):
    """The value of a chain nearest a point of it: a text of the chain line's layer with a digit
    that stands along the line within 6 mm of it."""
    found = [(math.hypot(b.anchor[0] - point[0], b.anchor[1] - point[1]), b.text) for b in boxes
             if b.layer == line.layer and b.is_value()
             and point_segment(b.anchor, line.a, line.b) < 6.0]
    return min(found)[1] if found else None


def crossing(a, b, c, d):
    """Where the lines of the segments a-b and c-d meet (a when they are parallel)."""
    r = (b[0] - a[0], b[1] - a[1])
    q = (d[0] - c[0], d[1] - c[1])
    den = r[0] * q[1] - r[1] * q[0]
    if abs(den) < 1e-12:
        return a
    t = ((c[0] - a[0]) * q[1] - (c[1] - a[1]) * q[0]) / den
    return (a[0] + t * r[0], a[1] + t * r[1])


def cut_mark_faults(marks, lines, chain_of, boxes, circles, where, kind):
    faults = []
    titles = [b for b in boxes if TITLE.match(b.text)
              and TITLE.match(b.text).group(1) == TITLE.match(b.text).group(2)]
    for group, number in marks:
        name = repr(number.text) if number else "without a number"
        at = number.where() if number else "at (%.1f, %.1f)" % group[0].a
        crossed, bubbles = set(), set()
        for seg in group:
            for other in lines.near(bounds_of(seg), 0.1):
                line, extension = chain_of.get(id(other), (None, False))
                if line is None or segments_apart(seg.a, seg.b, other.a, other.b) > 0.05:
                    continue
                # An extension line belongs to the chain where it runs out of the chain line,
                # not all the way to what it measures.
                at = crossing(seg.a, seg.b, other.a, other.b)
                if extension and point_segment(at, line.a, line.b) > EXTENSION:
                    continue
                crossed.add(chain_value(boxes, line, at))
            for circle in circles:
                if point_segment(circle.center, seg.a, seg.b) < circle.radius - 0.05:
                    bubbles.add(nearest_text(boxes, circle.center, "Axis", circle.radius))
        what = "cut mark %s" % (number.where() if number else "without a number " + at)
        for value in sorted(crossed, key=str):
            chain = "the chain of %r" % value if value else "a chain"
            faults.append(Fault(where, kind, "%s crosses %s" % (what, chain),
                                "cut mark %s crosses %s" % (name, chain)))
        for axis in sorted(bubbles, key=str):
            bubble = "the bubble of axis %r" % axis if axis else "an axis bubble"
            faults.append(Fault(where, kind, "%s enters %s" % (what, bubble),
                                "cut mark %s enters %s" % (name, bubble)))
        if number is None:
            continue
        for title in titles:
            if title is number:
                continue
            gap = polygons_apart(number.corners, title.corners)
            if gap < TITLE_GAP:
                faults.append(Fault(
                    where, kind, "cut mark number %s stands %.1f mm from the title %s"
                    % (number.where(), gap, title.where()),
                    "cut mark number %r stands by the title %r" % (number.text, title.text)))
    return faults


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
    """The faults of one sheet (Fault records)."""
    where = "%s sheet %d %s" % (name, number, kind)

    def fault(what, key):
        return Fault(where, kind, what, key)
    drawing = sheet_files.read(path)
    if drawing.error is not None:
        return [fault("cannot be read: %s" % drawing.error, "cannot be read")]
    found = rectangles(drawing)
    if len(found) < 2:
        return [fault("no frame", "no frame")]
    border = max(found, key=lambda r: (r[2] - r[0]) * (r[3] - r[1]))
    frames = [r for r in found if r != border and r[0] >= border[0] and r[2] <= border[2]
              and r[1] >= border[1] and r[3] <= border[3]]
    if not frames:
        return [fault("no frame inside the sheet border", "no frame inside the sheet border")]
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
        box = Box(e, drawing.style(e.style))
        if box.key in seen:
            continue
        seen.add(box.key)
        if block and block[0] < box.anchor[0] < block[2] and block[1] < box.anchor[1] < block[3]:
            cell = cell_of(box.anchor, edges, block)
            if not within(box.bounds, cell):
                faults.append(fault(
                    "title block text %s leaves its cell (%.1f, %.1f, %.1f, %.1f)"
                    % (box.where(), *cell), "title block text %r leaves its cell" % box.text))
            continue
        texts.append(box)
    for b in texts:
        if not within(b.bounds, frame):
            faults.append(fault("%s crosses the frame" % b.where(),
                                "%r crosses the frame" % b.text))
        elif block and shared(b.corners, [(block[0], block[1]), (block[2], block[1]),
                                          (block[2], block[3]), (block[0], block[3])]) > EDGE:
            faults.append(fault("%s enters the title block" % b.where(),
                                "%r enters the title block" % b.text))
    pairs = overlaps(texts)
    for i, j in pairs:
        a, b = sorted((texts[i], texts[j]), key=lambda t: (t.anchor[1], t.anchor[0]))
        faults.append(fault("%s over %s" % (a.where(), b.where()),
                            "%r over %r" % (a.text, b.text)))
    grid = Grid()
    for i, b in enumerate(texts):
        grid.add_box(i, b.bounds)
    for i, j in run_together(texts, grid, set(pairs)):
        a, b = texts[i], texts[j]
        faults.append(fault("%s runs into %s" % (a.where(), b.where()),
                            "%r runs into %r" % (a.text, b.text)))

    lines = Grid()
    circles, straight = [], []
    for sh in drawing.shapes:
        if sh.layer == "Ramka":
            continue
        for seg in segments_of(sh):
            lines.add_segment(seg, seg.a, seg.b)
            if sh.kind not in ("CIRCLE", "ARC"):
                straight.append(seg)
        if sh.kind == "CIRCLE" and sh.layer == "Axis":
            circles.append(sh)
    for b in texts:
        layers = struck(b, lines)
        if layers:
            # The layers that strike it, not those that only touch its core.
            named = sorted(l for l, length in layers.items() if length >= 0.2) or sorted(layers)
            names = ("a line of layer %s" if len(named) == 1 else "lines of layers %s") % (
                ", ".join(named))
            faults.append(fault("%s struck by %.1f mm of %s"
                                % (b.where(), sum(layers.values()), names),
                                "%r struck by %s" % (b.text, names)))
    marks = cut_marks(drawing.shapes, texts)
    if marks:
        faults += cut_mark_faults(marks, lines, chains(lines, straight), texts, circles, where,
                                  kind)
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


def check_sets(sets, margin, accepted, report=print):
    """The faults of the sets ((products, name, [SheetArg])) that no accepted line finds, as
    (set, kind, key, text); those it finds go to `report`. Returns them and the indexes of the
    accepted lines that found a fault."""
    found, matched = [], set()
    for products, name, sheets in sets:
        for s in sheets:
            kind = sheet_files.kind_of(products, s.row)
            for fault in check_sheet(name, s.number, kind, s.path, margin):
                text = str(fault)
                hit = [i for i, (k, pattern, _) in enumerate(accepted)
                       if k == kind and pattern.search(text)]
                if hit:
                    matched.update(hit)
                    report("ACCEPTED %s (%s)" % (text, accepted[hit[0]][2]))
                else:
                    found.append((name, kind, fault.key, text))
    return found, matched


def report_gone(accepted, matched, kinds):
    """Prints the accepted lines of the kinds of sheets checked (only they can find theirs) that
    found no fault as GONE; returns how many."""
    gone = 0
    for i, (kind, pattern, why) in enumerate(accepted):
        if i not in matched and kind in kinds:
            gone += 1
            print("GONE accepted collision of %s no longer occurs: %s (%s)"
                  % (kind, pattern.pattern, why))
    return gone


def main(argv):
    try:
        argv = sheet_files.arguments(argv)
        partial, argv = sheet_files.take_flag(argv, "--partial")
        margin, argv = sheet_files.take_flag(argv, "--margin")
        write, argv = sheet_files.take_flag(argv, "--write-open")
        listing, argv = sheet_files.take_option(argv, "--open")
        sets = [(marker == "--products", name, sheets) for marker, name, sheets in
                sheet_files.named_sets(argv, ("--working", "--products"))]
    except sheet_files.Usage as exc:
        raise SystemExit("%s\n\n%s" % (exc, __doc__)) from exc
    if not sets:
        raise SystemExit(__doc__)
    accepted = accepted_lines()
    found, matched = check_sets(sets, margin, accepted)
    failures = 0
    names = {name for _, name, _ in sets}
    failures += sheet_files.hold_open("legibility", names, found,
                                      listing or sheet_files.OPEN_FAULTS, write)
    kinds = {sheet_files.kind_of(p, s.row) for p, _, sheets in sets for s in sheets}
    if not partial:
        failures += report_gone(accepted, matched, kinds)
    print("FAILED" if failures else "OK")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
