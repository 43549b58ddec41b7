#!/usr/bin/python3
"""Holds the drawings of a floor's two sets against their tables, as the engineer who checks a
drawing reads its dimensions (the steel check, steel_check.py, calls it for each pair of sets).

- Chains: every dimension chain of a cage, a column and a beam closes on the overall dimension
  it stands under. An overall is a lone segment (a dimension line with a tick at each end and a
  value); the chain under it is a parallel dimension line with ticks at both of its ends. Between
  them every segment of the chain carries a value, and the values sum to the overall's. One bare
  gap is allowed where the rules leave it: the middle gap of a split chain, between gaps of one
  spacing, which takes up what their rounding leaves.
- Bars: each bar of a product's specification has the length its drawn dimensions give. The bar
  a row lists is found by its position number's callout on the product's picture (the number and
  its leader to the bar); its length is the sum of its straight runs, each measured from end to
  end by a chain or by chains end to end, and a hook allowance for each hook drawn at its ends
  (7.5 diameters rounded to 5 mm). A bar none of whose drawings is dimensioned whole is not
  judged. The longitudinal bars of a column's specification (the positions its sections' callouts
  give to bars) have the length the chains of its elevation give its bars.
- Ties: every main bar of a column section lies inside its tie: within the outermost legs of
  the ties (or, with flat cages, of the cage and connecting bars), or within the hoop of a round
  column.

Errors of the working drawings read "sheet NUMBER: ..." (the steel check's known faults, the
lines "steel:ROW" of known_sheet_faults.txt, apply to them); those of the product set read
"product sheet NUMBER: ...", and the lines "products:ROW" of the same file name the known faults
of the product set's batch row ROW: such an error is printed as KNOWN and not returned.
"""
import bisect
import math
import os
import re
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sheet_files  # noqa: E402
from sheet_legibility import advance, plain  # noqa: E402

TICK = 0.45  # mm: ticks, run ends and bar ends that stand within this are one point
BESIDE = 20  # mm: the farthest a chain stands from the overall dimension it stands under
SIGN = "\\U+2205"
HOOK_STEP = 5  # mm: a hook's allowance of 7.5 diameters is rounded to it
# mm: the ends of a chain and of the overall it closes on, drawn from the same lengths, lie within
# the truncation of two device units; a tick further off is another length's (a bar's lap ending
# 20 mm short of a tie zone, half a millimetre on the sheet).
SAME_END = 0.3
KEPT_TO_END = 1.0  # mm: a value whose box ends this near a segment's end keeps to that segment


# Reading a sheet ------------------------------------------------------------------------------

class Line:
    __slots__ = ("layer", "x1", "y1", "x2", "y2", "thick")

    def __init__(self, layer, x1, y1, x2, y2, thick):
        self.layer, self.x1, self.y1, self.x2, self.y2, self.thick = layer, x1, y1, x2, y2, thick

    def length(self):
        return math.hypot(self.x2 - self.x1, self.y2 - self.y1)

    def ends(self):
        return ((self.x1, self.y1), (self.x2, self.y2))


class Arc:
    __slots__ = ("layer", "cx", "cy", "r", "start", "end")

    def __init__(self, layer, cx, cy, r, start, end):
        self.layer, self.cx, self.cy, self.r, self.start, self.end = layer, cx, cy, r, start, end

    def ends(self):
        return tuple((self.cx + self.r * math.cos(math.radians(a)),
                      self.cy + self.r * math.sin(math.radians(a))) for a in (self.start, self.end))


class Circle:
    __slots__ = ("layer", "cx", "cy", "r")

    def __init__(self, layer, cx, cy, r):
        self.layer, self.cx, self.cy, self.r = layer, cx, cy, r


class Label:
    __slots__ = ("layer", "x", "y", "text", "rotation", "height", "width")

    def __init__(self, layer, x, y, text, rotation, height, width=1.0):
        self.layer, self.x, self.y, self.text = layer, x, y, text
        self.rotation, self.height, self.width = rotation, height, width


class Drawing:
    """The entities of a sheet that the checks read, from the shared reading of its DXF file
    (sheet_files.read): lines (a polyline gives its segments, thick), arcs, circles and texts
    (at their alignment point when they have one)."""

    def __init__(self, path):
        self.lines, self.arcs, self.circles, self.texts = [], [], [], []
        sheet = sheet_files.read(path)
        for e in sheet.shapes:
            if e.kind == "LINE":
                (x1, y1), (x2, y2) = e.points
                self.lines.append(Line(e.layer, x1, y1, x2, y2, False))
            elif e.kind in ("POLYLINE", "LWPOLYLINE"):
                pts = e.points + (e.points[:1] if e.closed else [])
                for a, b in zip(pts, pts[1:]):
                    self.lines.append(Line(e.layer, a[0], a[1], b[0], b[1], True))
            elif e.kind == "ARC":
                self.arcs.append(Arc(e.layer, e.center[0], e.center[1], e.radius, e.start,
                                     e.end))
            elif e.kind == "CIRCLE":
                self.circles.append(Circle(e.layer, e.center[0], e.center[1], e.radius))
        for t in sheet.texts:
            x, y = t.align if t.halign in (1, 2, 4) and t.align else t.insert
            self.texts.append(Label(t.layer, x, y, t.text, t.rotation, t.height or 2.5,
                                    t.width or 1.0))


# Dimension chains -----------------------------------------------------------------------------

VALUE = re.compile(r"^(\d+(?:\.\d+)?)$")
SPACES = re.compile(r"^(\d+(?:\.\d+)?)x(\d+)(?:=(\d+(?:\.\d+)?))?$")


def value_of(text):
    """The length a dimension text gives: a number, "SxN=L" (L) or "SxN" (S times N)."""
    t = text.strip()
    m = VALUE.match(t)
    if m:
        return float(m.group(1))
    m = SPACES.match(t)
    if m:
        return float(m.group(3)) if m.group(3) else float(m.group(1)) * int(m.group(2))
    return None


class Segment:
    __slots__ = ("a", "b", "text", "value")

    def __init__(self, a, b):
        self.a, self.b, self.text, self.value = a, b, None, None


class Chain:
    """A dimension line of ticks: `vertical` chains run along y at x = `level`; the positions
    of their ticks are y (x for horizontal chains)."""

    def __init__(self, vertical, level, lo, hi, ticks):
        self.vertical, self.level, self.lo, self.hi = vertical, level, lo, hi
        self.ticks = ticks
        self.segments = [Segment(a, b) for a, b in zip(ticks, ticks[1:])]

    def tick_at(self, p, tol=TICK):
        for i, t in enumerate(self.ticks):
            if abs(t - p) <= tol:
                return i
        return None

    def describe(self, i, j):
        parts = [s.text.strip() if s.text else "(none)" for s in self.segments[i:j]]
        return " + ".join(parts)


def chains(drawing, layer="Dimension"):
    """The dimension lines of a sheet with their ticks, segments and values."""
    dims = [l for l in drawing.lines if l.layer == layer and not l.thick]
    ticks = {False: [], True: []}  # by the direction of the chain they stand on
    pieces = {False: [], True: []}  # (level, from, to)
    for l in dims:
        dx, dy = l.x2 - l.x1, l.y2 - l.y1
        if 1.2 < abs(dx) < 3.0 and abs(abs(dx) - abs(dy)) < 0.3:
            # A tick: a stroke at 45 degrees, rising to the right on a horizontal chain.
            ticks[dx * dy < 0].append(((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2))
        elif abs(dy) < 0.05 and abs(dx) > 0.5:
            pieces[False].append((l.y1, min(l.x1, l.x2), max(l.x1, l.x2)))
        elif abs(dx) < 0.05 and abs(dy) > 0.5:
            pieces[True].append((l.x1, min(l.y1, l.y2), max(l.y1, l.y2)))
    runs = {False: defaultdict(list), True: defaultdict(list)}
    for vertical in (False, True):
        # Lines of one level, their positions truncated apart by a device unit at most.
        level = None
        for at, lo, hi in sorted(pieces[vertical]):
            if level is None or at - level > 0.15:
                level = at
            runs[vertical][level].append((lo, hi))
    out = []
    for vertical in (False, True):
        for level, spans in runs[vertical].items():
            spans.sort()
            merged = []
            for lo, hi in spans:
                if merged and lo <= merged[-1][1] + 0.3:
                    merged[-1][1] = max(merged[-1][1], hi)
                else:
                    merged.append([lo, hi])
            for lo, hi in merged:
                along = sorted(t[1] if vertical else t[0] for t in ticks[vertical]
                               if abs((t[0] if vertical else t[1]) - level) < 0.3
                               and lo - 1.0 <= (t[1] if vertical else t[0]) <= hi + 1.0)
                unique = []
                for p in along:
                    if not unique or p - unique[-1] > TICK:
                        unique.append(p)
                if len(unique) >= 2:
                    out.append(Chain(vertical, level, lo, hi, unique))
    place_texts(drawing, out, layer)
    return out


def place_texts(drawing, found, layer):
    """Gives each segment the text that stands on it: over a horizontal line, left of a turned
    one; a text beyond the first or the last tick belongs to the end segment. A segment that
    holds two texts gives the one nearer a bare neighbour to it. A bare segment then takes a
    text that stands clear beside it on the far side of its line."""
    texts = [t for t in drawing.texts if t.layer == layer and t.text.strip()]
    used = set()
    for c in found:
        held = defaultdict(list)
        for t in texts:
            turned = abs(t.rotation - 90) < 1
            if turned != c.vertical:
                continue
            across = (c.level - t.x) if c.vertical else (t.y - c.level)
            if not 0.1 < across < 2.6:
                continue
            along = t.y if c.vertical else t.x
            if not c.lo - 12 < along < c.hi + 12:
                continue
            i = next((k for k, s in enumerate(c.segments) if s.a <= along <= s.b), None)
            if i is None:
                if along < c.ticks[0] and along >= c.lo - 12:
                    i = 0
                elif along > c.ticks[-1]:
                    i = len(c.segments) - 1
                else:
                    continue
            held[i].append((along, t))
        for i in sorted(held):
            items = held[i]
            s = c.segments[i]
            while len(items) > 1:
                moved = False
                for k, side in ((i - 1, 0), (i + 1, -1)):
                    if 0 <= k < len(c.segments) and k not in held and len(items) > 1:
                        items.sort(key=lambda a: a[0])
                        c.segments[k].text = items.pop(side)[1].text
                        moved = True
                if not moved:
                    break
            items.sort(key=lambda a: abs(a[0] - (s.a + s.b) / 2))
            s.text = items[0][1].text
            used.add(id(items[0][1]))
    # A value the sheet set on the far side of its line, as the mirror of its own place (clear
    # of the line by no more than a text on its own side is), belongs to the bare segment it
    # stands beside, unless another chain holds it as its own: the segment its middle stands
    # by, else the bare segment its box reaches or ends next to (a value too long for a short
    # segment kept to that segment's end, within it or just beyond it), else, beyond the
    # chain's first or last tick, the end segment there.
    for c in found:
        for t in texts:
            turned = abs(t.rotation - 90) < 1
            if turned != c.vertical or id(t) in used:
                continue
            gap = (t.x - t.height - c.level) if c.vertical else (c.level - t.y - t.height)
            if not 0.1 < gap < 2.6:
                continue
            along = t.y if c.vertical else t.x
            if not c.lo - 12 < along < c.hi + 12:
                continue
            s = next((s for s in c.segments if s.a < along < s.b), None)
            if s is None or s.text is not None:
                half = text_length(t) / 2
                near = [(max(s.a - (along + half), (along - half) - s.b, 0.0), k)
                        for k, s in enumerate(c.segments) if s.text is None]
                near = [n for n in near if n[0] <= KEPT_TO_END]
                s = c.segments[min(near)[1]] if near else None
            if s is None and along > c.ticks[-1]:
                s = c.segments[-1]
            elif s is None and along < c.ticks[0]:
                s = c.segments[0]
            if s is not None and s.text is None:
                s.text = t.text
                used.add(id(t))
    for c in found:
        for s in c.segments:
            if s.text is not None:
                s.value = value_of(s.text)


def text_length(t):
    """The length of a text's ink along its baseline, as the sheet's font advances it."""
    return advance(plain(t.text.strip())) * t.height * t.width


def check_chains(found, where):
    """The chains that do not close on the overall they stand under: a parallel chain within
    BESIDE of the overall that has ticks at both of its ends, or that starts at one of them and
    stops short of the other."""
    errors = []
    overalls = [c for c in found if len(c.segments) == 1 and c.segments[0].value is not None]
    for o in overalls:
        a, b = o.ticks
        under, short = [], []
        for c in found:
            if c is o or c.vertical != o.vertical or abs(c.level - o.level) > BESIDE:
                continue
            i, j = c.tick_at(a, SAME_END), c.tick_at(b, SAME_END)
            if i is not None and j is not None and j - i >= 2:
                under.append((abs(c.level - o.level), c, i, j))
            elif (i is None) != (j is None):
                # One end shared: the chain stands under the overall when it runs on into it
                # over more than one segment, and stays within it.
                inner = [t for t in c.ticks if a + TICK < t < b - TICK]
                outer = [t for t in c.ticks if t < a - TICK or t > b + TICK]
                if len(inner) >= 2 and not outer:
                    short.append((abs(c.level - o.level), c))
        if not under:
            if short:
                _, c = min(short, key=lambda u: u[0])
                errors.append("%s: the chain %s stops at %g short of the end of the overall %s"
                              % (where, c.describe(0, len(c.segments)),
                                 sum(s.value or 0 for s in c.segments), o.segments[0].text.strip()))
            continue
        _, c, i, j = min(under, key=lambda u: u[0])
        total = o.segments[0].value
        parts = c.segments[i:j]
        bare = [k for k, s in enumerate(parts) if s.value is None]
        known = sum(s.value for s in parts if s.value is not None)
        what = "%s: the chain %s" % (where, c.describe(i, j))
        if len(bare) > 1:
            errors.append("%s under the overall %s has %d segments without a value"
                          % (what, o.segments[0].text.strip(), len(bare)))
        elif bare:
            k = bare[0]
            left = parts[k - 1].value if k > 0 else None
            right = parts[k + 1].value if k + 1 < len(parts) else None
            rest = total - known
            spacing = left if left is not None and left == right else None
            equal = sum(1 for s in parts if s.value == spacing)
            if spacing is None or abs(rest - spacing) > HOOK_STEP * (equal + 1):
                errors.append("%s under the overall %s leaves a segment without a value that "
                              "is no middle gap of a split chain"
                              % (what, o.segments[0].text.strip()))
        elif abs(known - total) > 0.5 * len(parts) + 0.5:
            errors.append("%s = %g does not close on the overall %s"
                          % (what, known, o.segments[0].text.strip()))
    return errors


# Bars of the products -------------------------------------------------------------------------

def hook_allowance(d):
    return HOOK_STEP * math.floor(7.5 * d / HOOK_STEP + 0.5)


def near(p, q, tol=TICK):
    return abs(p[0] - q[0]) <= tol and abs(p[1] - q[1]) <= tol


def components(lines, arcs):
    """The bars of a picture: its thick lines and arcs joined where their ends meet."""
    items = [("line", l) for l in lines] + [("arc", a) for a in arcs]
    parent = list(range(len(items)))

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i
    ends = defaultdict(list)  # grid cell -> (item, point)
    for i, (_, e) in enumerate(items):
        for p in e.ends():
            ends[(round(p[0]), round(p[1]))].append((i, p))
    for i, (_, e) in enumerate(items):
        for p in e.ends():
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    for k, q in ends.get((round(p[0]) + dx, round(p[1]) + dy), []):
                        if k != i and near(p, q, 0.35):
                            parent[find(i)] = find(k)
    groups = defaultdict(list)
    for i, item in enumerate(items):
        groups[find(i)].append(item)
    return list(groups.values())


def distance_to_segment(p, l):
    (x1, y1), (x2, y2) = l.ends()
    dx, dy = x2 - x1, y2 - y1
    n = dx * dx + dy * dy
    t = 0 if n == 0 else max(0.0, min(1.0, ((p[0] - x1) * dx + (p[1] - y1) * dy) / n))
    return math.hypot(p[0] - x1 - t * dx, p[1] - y1 - t * dy)


def measured(vertical, lo, hi, found):
    """The length the chains give from `lo` to `hi` along one direction, and the number of
    printed values summed for it; None when no chain or chains end to end reach from one to the
    other. Each step is a stretch of one chain between two of its ticks with a value on every
    segment; the fewest steps win (an overall before the chain under it)."""
    chains_along = [c for c in found if c.vertical == vertical]
    # The ticks of different chains at one place are one point.
    points = []
    for t in sorted(t for c in chains_along for t in c.ticks):
        if not points or t - points[-1] > TICK:
            points.append(t)

    def point(t):
        k = bisect.bisect_left(points, t)
        near_by = [i for i in (k - 1, k) if 0 <= i < len(points)]
        return min(near_by, key=lambda i: abs(points[i] - t))
    steps = defaultdict(list)  # from point -> (to point, length, values)
    for c in chains_along:
        for i in range(len(c.ticks)):
            total = 0.0
            for j in range(i + 1, len(c.ticks)):
                v = c.segments[j - 1].value
                if v is None:
                    break
                total += v
                steps[point(c.ticks[i])].append((point(c.ticks[j]), total, j - i))
    if not points:
        return None
    start, end = point(lo), point(hi)
    if abs(points[start] - lo) > TICK or abs(points[end] - hi) > TICK:
        return None
    reached = {start: (0.0, 0)}
    frontier = [start]
    while frontier:  # breadth first: the fewest steps
        following = []
        for k in frontier:
            if k == end:
                return reached[k]
            for to, step, n in steps.get(k, []):
                if to in reached or to > end:
                    continue
                reached[to] = (reached[k][0] + step, reached[k][1] + n)
                following.append(to)
        frontier = following
    return None


def drawn_length(bar, found, diameter):
    """The length a bar's dimensions give it and the number of printed values summed for it, or
    None when a run of it is not dimensioned whole: its straight runs (collinear pieces joined)
    by the chains from end to end, a tail of a hook and a bar's end stroke not counted, and each
    hook's allowance."""
    lines = [e for kind, e in bar if kind == "line"]
    arcs = [e for kind, e in bar if kind == "arc"]
    # The ends of the pieces that meet nothing: a hook's tail, a bar's end or its end stroke.
    free = []
    for l in lines:
        for p in l.ends():
            touching = sum(1 for m in lines
                           if m is not l and any(near(p, q, 0.35) for q in m.ends()))
            touching += sum(1 for a in arcs if any(near(p, q, 0.35) for q in a.ends()))
            if touching == 0:
                free.append((l, p))
    skipped = set()
    hooks = 0
    for a in arcs:
        attached = [l for l in lines if any(near(p, q, 0.35) for p in l.ends() for q in a.ends())]
        tail = [l for l in attached if any(f[0] is l for f in free)
                and l.length() <= 4 * a.r + 0.5]
        if len(attached) == 1 or (tail and len(attached) == 2):
            hooks += 1
            skipped.update(id(l) for l in tail)
    # An end stroke: a short slanting piece at a bar's end, the mark of its end on an elevation.
    for l, _ in free:
        slanting = abs(l.x1 - l.x2) > 0.05 and abs(l.y1 - l.y2) > 0.05
        if slanting and l.length() < 3 and not arcs:
            skipped.add(id(l))
    runs = merge_runs([l for l in lines if id(l) not in skipped])
    if not runs:
        return None
    total, summed = 0.0, 0
    for vertical, lo, hi in runs:
        got = measured(vertical, lo, hi, found)
        if got is None:
            return None
        total += got[0]
        summed += got[1]
    return total + hooks * hook_allowance(diameter), summed


def merge_runs(lines):
    """Straight runs of axis-parallel pieces, joined end to end: (vertical, from, to); None for a
    piece that is neither upright nor level (its run cannot be measured)."""
    runs = []
    for l in lines:
        if abs(l.x1 - l.x2) < 0.05:
            runs.append([True, round(l.x1, 1), min(l.y1, l.y2), max(l.y1, l.y2)])
        elif abs(l.y1 - l.y2) < 0.05:
            runs.append([False, round(l.y1, 1), min(l.x1, l.x2), max(l.x1, l.x2)])
        else:
            return []
    runs.sort()
    merged = []
    for r in runs:
        if merged and merged[-1][:2] == r[:2] and r[2] <= merged[-1][3] + 0.35:
            merged[-1][3] = max(merged[-1][3], r[3])
        else:
            merged.append(r)
    return [(v, lo, hi) for v, _, lo, hi in merged]


PRODUCT = re.compile(r"^(КР|C|С)(\d+)$")


def product_slots(drawing, frame, marks):
    """The pictures of a product sheet: (mark, area) for each; one picture on an A4 sheet, on an
    A3 sheet one for each mark written over its picture."""
    # An A3 sheet's pictures stand left of its specification column.
    right = frame[2] - 186 if frame and frame[2] - frame[0] > 300 else None
    over = sorted([t for t in drawing.texts if PRODUCT.match(t.text.strip())
                   and t.layer.endswith("_T") and (right is None or t.x < right)],
                  key=lambda t: -t.y)
    if len(marks) == 1 and len(over) <= 1:
        return [(marks[0], (-1e9, 1e9, right if right else 1e9))]
    slots = []
    for k, t in enumerate(over):
        bottom = over[k + 1].y + 3 if k + 1 < len(over) else -1e9
        slots.append((PRODUCT.match(t.text.strip()).group(0).replace("C", "С"),
                      (bottom, t.y + 3, right if right else 1e9)))
    return slots


def in_slot(y, x, slot):
    bottom, top, right = slot
    return bottom < y <= top and x < right


def shelf_under(l, box, h):
    """Whether a level line is the shelf a number stands on: under its box, across its middle."""
    if abs(l.y1 - l.y2) > 0.05:
        return False
    middle = (box[0] + box[2]) / 2
    return min(l.x1, l.x2) <= middle <= max(l.x1, l.x2) and 0 <= box[1] - l.y1 < 0.6 * h


def callouts(drawing, slot):
    """Position number -> the points its leaders point at: the numbers of the callout layers,
    the lines of those layers that start at them followed through the lines joined to them, and
    their far free ends (a leader's tip on its bar)."""
    layers = ("Karkas_T", "Setka_T")
    marks = [t for t in drawing.texts if t.layer in layers and t.text.strip().isdigit()
             and in_slot(t.y, t.x, slot)]
    thin = [l for l in drawing.lines if l.layer in layers and in_slot(l.y1, l.x1, slot)]
    out = defaultdict(list)
    for t in marks:
        h = t.height or 2.5
        # The number's box (it is centred on its point) and the lines that start at it.
        half = 0.35 * h * len(t.text.strip())
        box = (t.x - half, t.y, t.x + half, t.y + h)

        def off(p):
            return math.hypot(max(box[0] - p[0], 0, p[0] - box[2]),
                              max(box[1] - p[1], 0, p[1] - box[3]))
        start = [l for l in thin if min(off(p) for p in l.ends()) < 1.2 * h
                 or shelf_under(l, box, h)]
        seen = set(id(l) for l in start)
        todo = list(start)
        while todo:
            l = todo.pop()
            for m in thin:
                if id(m) not in seen and any(near(p, q, 0.35) for p in l.ends() for q in m.ends()):
                    seen.add(id(m))
                    todo.append(m)
        joined = [l for l in thin if id(l) in seen]
        # Where the leaders leave the number: the end of each first line nearest to it.
        starts = [min(l.ends(), key=off) for l in start if not shelf_under(l, box, h)]
        for l in joined:
            for p in l.ends():
                shared = any(m is not l and any(near(p, q, 0.35) for q in m.ends())
                             for m in joined)
                if not shared and not any(near(p, q, 0.01) for q in starts):
                    out[t.text.strip()].append(p)
    return out


def pointed_bars(tips, bars, dots):
    """The bars the tips of a position's leaders point at, each with how close: for each tip the
    bar whose end it points at (within 1.6 mm), else the bar it touches (within 1.2 mm), unless
    the tip points at a bar seen in section (a dot)."""
    chosen = {}
    for p in tips:
        if any(math.hypot(p[0] - c.cx, p[1] - c.cy) <= c.r + 0.6 for c in dots):
            continue
        best = None
        for k, bar in enumerate(bars):
            pieces = [e for kind, e in bar if kind == "line"]
            if not pieces:
                continue
            end = min(math.hypot(p[0] - q[0], p[1] - q[1]) for l in pieces for q in l.ends())
            touch = min(distance_to_segment(p, l) for l in pieces)
            rank = (0, end) if end < 1.6 else (1, touch) if touch < 1.2 else None
            if rank is not None and (best is None or rank < best[0]):
                best = (rank, k)
        if best and (best[1] not in chosen or best[0] < chosen[best[1]]):
            chosen[best[1]] = best[0]
    return chosen


def bars_by_position(reached, bars, dots):
    """Position -> its bars: a bar that the leaders of two positions reach is the one's whose
    leader points at it more closely (a leader passing another bar's end does not take it)."""
    owner = {}
    for pos, tips in reached.items():
        for k, rank in pointed_bars(tips, bars, dots).items():
            if k not in owner or rank < owner[k][0]:
                owner[k] = (rank, pos)
    out = defaultdict(list)
    for k, (_, pos) in owner.items():
        out[pos].append(bars[k])
    return out


def check_product_bars(sheet, drawing, tables, where):
    """The bar rows of each product on the sheet against the lengths its picture gives them."""
    errors = []
    products = {}  # mark -> {position: (d, class, L)}
    for rows in tables:
        current = None
        for r in rows:
            mark = r.product() if r.heading and r.mass is not None else None
            if mark:
                current = products.setdefault(mark, {})
            elif current is not None and r.bar and r.pos:
                current[r.pos.rstrip("*")] = r.bar
    if not products:
        return errors
    for mark, area in product_slots(drawing, sheet.frame, list(products)):
        rows = products.get(mark)
        if not rows:
            continue
        found = [c for c in chains(drawing) if in_slot(c.ticks[0] if c.vertical else c.level,
                                                       c.level if c.vertical else c.ticks[0], area)]
        thick = [l for l in drawing.lines if l.thick and l.layer in ("Karkas", "Setka")
                 and in_slot(l.y1, l.x1, area)]
        arcs = [a for a in drawing.arcs if a.layer in ("Karkas", "Setka")
                and in_slot(a.cy, a.cx, area)]
        bars = components(thick, arcs)
        dots = [c for c in drawing.circles if c.layer in ("Karkas", "Setka")
                and in_slot(c.cy, c.cx, area)]
        owned = bars_by_position(callouts(drawing, area), bars, dots)
        for pos, (d, cls, length) in sorted(rows.items()):
            lengths = {}
            for bar in owned.get(pos, []):
                drawn = drawn_length(bar, found, d)
                if drawn is not None:
                    lengths[drawn[0]] = drawn[1]
            # Each value printed is rounded to the millimetre: so may their sum be.
            if lengths and not any(abs(v - length) <= 0.5 * n + 0.01 for v, n in lengths.items()):
                errors.append("%s: %s lists position %s (%g %s) at L=%g; its drawn dimensions "
                              "give %s" % (where, mark, pos, d, cls, length,
                                           ", ".join("%g" % v for v in sorted(lengths))))
    return errors


# Column sections ------------------------------------------------------------------------------

def rectangles(lines):
    """Axis-parallel rectangles of four lines (a section's outline)."""
    level = [l for l in lines if abs(l.y1 - l.y2) < 0.05]
    upright = [l for l in lines if abs(l.x1 - l.x2) < 0.05]
    out = []
    for top in level:
        x0, x1 = sorted((top.x1, top.x2))
        for bottom in level:
            if bottom is top or bottom.y1 >= top.y1:
                continue
            b0, b1 = sorted((bottom.x1, bottom.x2))
            if abs(b0 - x0) > 0.2 or abs(b1 - x1) > 0.2:
                continue
            sides = [u for u in upright if min(abs(u.x1 - x0), abs(u.x1 - x1)) < 0.2
                     and abs(min(u.y1, u.y2) - bottom.y1) < 0.2
                     and abs(max(u.y1, u.y2) - top.y1) < 0.2]
            if len(sides) >= 2:
                out.append((x0, bottom.y1, x1, top.y1))
    return out


def column_sections(drawing):
    """The sections of a column sheet with their bars: ("rect", (x0, y0, x1, y1), bars) for an
    outline of four lines, ("round", outline circle, bars) for a circle, each holding four bars
    (dots) or more."""
    beton = [l for l in drawing.lines if l.layer == "Beton"]
    dots = [c for c in drawing.circles if c.layer == "Karkas"]
    out = []
    for x0, y0, x1, y1 in rectangles(beton):
        inside = [c for c in dots if x0 < c.cx < x1 and y0 < c.cy < y1]
        if len(inside) >= 4:
            out.append(("rect", (x0, y0, x1, y1), inside))
    for outline in [c for c in drawing.circles if c.layer == "Beton"]:
        inside = [c for c in dots if math.hypot(c.cx - outline.cx, c.cy - outline.cy) < outline.r]
        if len(inside) >= 4:
            out.append(("round", outline, inside))
    return out


def check_column_sections(drawing, where):
    errors = []
    legs = [l for l in drawing.lines if l.layer == "Karkas" and l.thick]
    hoops = [a for a in drawing.arcs if a.layer == "Karkas" and abs((a.end - a.start) % 360) > 359]
    for kind, shape, inside in column_sections(drawing):
        if kind == "rect":
            x0, y0, x1, y1 = shape
            w, h = x1 - x0, y1 - y0
            own = [l for l in legs
                   if all(x0 - 0.1 <= p[0] <= x1 + 0.1 and y0 - 0.1 <= p[1] <= y1 + 0.1
                          for p in l.ends())]
            upright = [l.x1 for l in own if abs(l.x1 - l.x2) < 0.05 and abs(l.y1 - l.y2) > 0.3 * h]
            level = [l.y1 for l in own if abs(l.y1 - l.y2) < 0.05 and abs(l.x1 - l.x2) > 0.3 * w]
            if not upright or not level:
                errors.append("%s: the section at (%.1f, %.1f) has no tie around its bars"
                              % (where, x0, y0))
                continue
            left, right = min(upright), max(upright)
            bottom, top = min(level), max(level)
            for c in inside:
                if not (left - 0.15 <= c.cx - c.r and c.cx + c.r <= right + 0.15
                        and bottom - 0.15 <= c.cy - c.r and c.cy + c.r <= top + 0.15):
                    errors.append("%s: the bar at (%.1f, %.1f) of the section at (%.1f, %.1f) "
                                  "lies outside its tie (%.1f-%.1f, %.1f-%.1f)"
                                  % (where, c.cx, c.cy, x0, y0, left, right, bottom, top))
        else:
            outline = shape
            hoop = [a for a in hoops
                    if abs(a.cx - outline.cx) < 0.2 and abs(a.cy - outline.cy) < 0.2]
            if not hoop:
                errors.append("%s: the round section at (%.1f, %.1f) has no hoop"
                              % (where, outline.cx, outline.cy))
                continue
            r = max(a.r for a in hoop)
            for c in inside:
                if math.hypot(c.cx - outline.cx, c.cy - outline.cy) + c.r > r + 0.15:
                    errors.append("%s: the bar at (%.1f, %.1f) of the round section at "
                                  "(%.1f, %.1f) lies outside its hoop"
                                  % (where, c.cx, c.cy, outline.cx, outline.cy))
    return errors


def check_column_bars(mark, drawing, tables, where):
    """The longitudinal bars a column's specification lists (the positions its sections' callouts
    give to bars) against the length the chains of its elevation give its bars."""
    sections = column_sections(drawing)
    if not sections:
        return []
    dots = [c for _, _, inside in sections for c in inside]

    def in_section(x, y):
        for kind, shape, _ in sections:
            if kind == "rect" and (shape[0] - 1 <= x <= shape[2] + 1
                                   and shape[1] - 1 <= y <= shape[3] + 1):
                return True
            if kind == "round" and math.hypot(x - shape.cx, y - shape.cy) <= shape.r + 1:
                return True
        return False
    # The bars of the elevation: its longest upright bars outside the sections.
    thick = [l for l in drawing.lines if l.layer == "Karkas" and l.thick
             and not in_section(l.x1, l.y1) and not in_section(l.x2, l.y2)]
    bars = components(thick, [])
    upright = [b for b in bars if any(abs(e.x1 - e.x2) < 0.05 for _, e in b)]
    if not upright:
        return []
    height = lambda b: max(abs(e.y1 - e.y2) for _, e in b)  # noqa: E731
    tallest = max(height(b) for b in upright)
    main = [b for b in upright if height(b) > 0.9 * tallest]
    # The chains right of the elevation.
    x = max(e.x1 for b in main for _, e in b)
    found = [c for c in chains(drawing) if c.vertical and x < c.level < x + 60]
    drawn = {}
    for b in main:
        got = drawn_length(b, found, 0)
        if got is not None:
            drawn[got[0]] = got[1]
    if not drawn:
        return []
    # The positions of the bars: the numbers whose leaders point at a section's bar.
    positions = set()
    for pos, tips in callouts(drawing, (-1e9, 1e9, 1e9)).items():
        if any(math.hypot(p[0] - c.cx, p[1] - c.cy) <= c.r + 0.6 for p in tips for c in dots):
            positions.add(pos)
    errors = []
    for rows in tables:
        if not rows or rows[0].pos != mark:
            continue
        for r in rows:
            if r.bar is None or r.pos.rstrip("*") not in positions:
                continue
            d, cls, length = r.bar
            if not any(abs(v - length) <= 0.5 * n + 0.01 for v, n in drawn.items()):
                errors.append("%s: %s lists position %s (%g %s) at L=%g; its drawn dimensions "
                              "give %s" % (where, mark, r.pos, d, cls, length,
                                           ", ".join("%g" % v for v in sorted(drawn))))
    return errors


# The pair of sets -----------------------------------------------------------------------------

def element_sheet(sheet):
    return re.match(r"^(Балка Бм|Колонна Км)\d+", sheet.title or "") is not None


def check(working, made, spec_tables, name=""):
    """The errors of one pair of sets: `working` and `made` are the steel check's loaded sheets
    (their numbers, rows, frames and titles), `spec_tables` its reader of a sheet's
    specification tables."""
    errors = []
    columns = defaultdict(list)  # "Км1" -> its sheets, each with its drawing
    for sheet in working:
        if not element_sheet(sheet) or sheet.not_built:
            continue
        drawing = Drawing(sheet.path)
        where = "sheet %d" % sheet.number
        errors += check_chains(chains(drawing), where)
        if sheet.title.startswith("Колонна"):
            errors += check_column_sections(drawing, where)
            columns[sheet.title.split()[1]].append((sheet, drawing))
    for mark, sheets in columns.items():
        tables = [rows for sheet, _ in sheets for rows in spec_tables(sheet)]
        for sheet, drawing in sheets:
            errors += check_column_bars(mark, drawing, tables, "sheet %d" % sheet.number)
    known = sheet_files.known_faults("products:")
    for sheet in made:
        if sheet.row == 1 or sheet.not_built:
            continue
        drawing = Drawing(sheet.path)
        where = "product sheet %d" % sheet.number
        found = check_chains(chains(drawing), where)
        found += check_product_bars(sheet, drawing, spec_tables(sheet), where)
        errors += without_known(found, sheet.row, known, name)
    return errors


def without_known(errors, row, known, name=""):
    """The errors of a product sheet of batch row `row` that no known fault names; those that
    one names are printed as KNOWN."""
    left = []
    for e in errors:
        why = [w for r, pattern, w in known if r == row and pattern.search(e)]
        if why:
            print("KNOWN %s%s (%s)" % (name, e, why[0]))
        else:
            left.append(e)
    return left
