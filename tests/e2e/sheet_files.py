"""What the sheet checks share: their command lines and the sheets they read.

A sheet is given as NUMBER:ROW:FILE: its number in its set, its document's row of the batch (1 the
general data) and its DXF file. An argument @LIST stands for the lines of the file LIST, one
argument a line (the end-to-end tests keep the sheets of the sets they wrote in such a list), so
that any check can be run again over sheets written before.

A sheet's DXF file is read once (by ezdxf, the independent reader) into plain records of the
entities the checks look at, which every check of the process then shares.
"""
import os

import ezdxf

# The document of each batch row, as the checks and their lists of faults name the kinds of sheets.
KINDS = {
    False: {1: "general", 2: "notes", 3: "scheme", 4: "formwork", 5: "section", 6: "beam",
            7: "column", 8: "bottom", 9: "top", 10: "details", 11: "slab_bill", 12: "slab_spec",
            13: "bill", 14: "spec", 15: "holes"},
    True: {1: "kzhi_general", 2: "cage", 3: "mesh"},
}


def kind_of(products, row):
    """The kind of a sheet of the working drawings or (products) the product set by its row."""
    return KINDS[products].get(row, "row%d" % row)


class Usage(Exception):
    """A command line the check cannot read; its text says what is wrong."""


def arguments(argv):
    """The arguments with each @LIST replaced by the lines of LIST (blank lines skipped)."""
    out = []
    for arg in argv:
        if arg.startswith("@") and len(arg) > 1:
            try:
                with open(arg[1:], encoding="utf-8") as f:
                    out += [line.rstrip("\r\n") for line in f if line.strip()]
            except OSError as exc:
                raise Usage("cannot read the list %s: %s" % (arg[1:], exc)) from exc
        else:
            out.append(arg)
    return out


def take_flag(argv, flag):
    """Whether the flag is given, and the arguments without it."""
    return flag in argv, [a for a in argv if a != flag]


def take_option(argv, option):
    """The value after the option (None when it is not given), and the arguments without both."""
    if option not in argv:
        return None, argv
    at = argv.index(option)
    if at + 1 >= len(argv):
        raise Usage("%s needs a value" % option)
    return argv[at + 1], argv[:at] + argv[at + 2:]


def split_at(argv, separator):
    """The arguments in groups, a new group at each separator (the separators dropped)."""
    groups = [[]]
    for a in argv:
        if a == separator:
            groups.append([])
        else:
            groups[-1].append(a)
    return groups


class SheetArg:
    """One sheet of a set as the command line gives it."""
    __slots__ = ("number", "row", "path")

    def __init__(self, number, row, path):
        self.number, self.row, self.path = number, row, path


def sheet_arg(arg):
    """NUMBER:ROW:FILE as a SheetArg."""
    parts = arg.split(":", 2)
    if len(parts) != 3 or not parts[0].isdigit() or not parts[1].isdigit() or not parts[2]:
        raise Usage("%r is not NUMBER:ROW:FILE" % arg)
    return SheetArg(int(parts[0]), int(parts[1]), parts[2])


def named_sets(argv, markers):
    """Sets introduced by a marker and their name, each followed by its sheets: a list of
    (marker, name, [SheetArg]) in the order given."""
    sets = []
    i = 0
    while i < len(argv):
        a = argv[i]
        if a in markers:
            if i + 1 >= len(argv):
                raise Usage("%s needs the set's name" % a)
            sets.append((a, argv[i + 1], []))
            i += 2
            continue
        if not sets:
            raise Usage("%r comes before any of %s" % (a, ", ".join(markers)))
        sets[-1][2].append(sheet_arg(a))
        i += 1
    return sets


# Reading a sheet ------------------------------------------------------------------------------

class Text:
    """A TEXT entity: what it says (as the file has it, escapes and all) and how it stands."""
    __slots__ = ("text", "layer", "insert", "align", "halign", "valign", "height", "width",
                 "rotation", "oblique", "style")
    kind = "TEXT"


class Shape:
    """A drawn entity other than a text: its kind (LINE, POLYLINE, CIRCLE, ARC, ...), layer and
    points; for polylines the vertices, whether closed and their width; for circles and arcs the
    centre, radius and (arcs) the angles in degrees; the line type it names ("" for the
    layer's)."""
    __slots__ = ("kind", "layer", "points", "closed", "width", "center", "radius", "start", "end",
                 "linetype")

    def __init__(self, kind, layer):
        self.kind, self.layer = kind, layer
        self.linetype = ""
        self.points, self.closed, self.width = [], False, 0.0
        self.center, self.radius, self.start, self.end = None, 0.0, 0.0, 360.0


class Drawing:
    """A sheet as read: its entities in the order of the file (Text and Shape records), the
    header's extents ($EXTMIN, $EXTMAX: (x, y) or None) and the text styles (name -> (height,
    width factor, obliquing, font)); `error` says why the file could not be read (then it holds
    nothing)."""

    def __init__(self):
        self.entities, self.texts, self.shapes = [], [], []
        self.extmin = self.extmax = None
        self.styles = {}
        self.error = None

    def style(self, name):
        return self.styles.get(name.lower(), (0.0, 1.0, 0.0, ""))


def _xy(v):
    return (float(v[0]), float(v[1]))


def _text(e):
    t = Text()
    d = e.dxf
    t.text = d.text
    t.layer = d.layer
    t.insert = _xy(d.insert)
    t.align = _xy(d.align_point) if d.hasattr("align_point") else None
    t.halign = d.get("halign", 0)
    t.valign = d.get("valign", 0)
    t.height = d.get("height", 0.0)
    t.width = d.get("width", 1.0)
    t.rotation = d.get("rotation", 0.0)
    t.oblique = d.get("oblique", None)
    t.style = d.get("style", "Standard")
    return t


def _shape(e):
    kind = e.dxftype()
    s = Shape(kind, e.dxf.layer)
    d = e.dxf
    s.linetype = d.get("linetype", "")
    if kind == "LINE":
        s.points = [_xy(d.start), _xy(d.end)]
    elif kind == "POLYLINE":
        s.points = [_xy(v.dxf.location) for v in e.vertices]
        s.closed = e.is_closed
        s.width = max(d.get("default_start_width", 0.0), d.get("default_end_width", 0.0))
    elif kind == "LWPOLYLINE":
        s.points = [(float(p[0]), float(p[1])) for p in e.get_points()]
        s.closed = e.closed
        s.width = d.get("const_width", 0.0)
    elif kind in ("CIRCLE", "ARC"):
        s.center = _xy(d.center)
        s.radius = d.radius
        if kind == "ARC":
            s.start, s.end = d.start_angle, d.end_angle
        cx, cy, r = s.center[0], s.center[1], s.radius
        s.points = [(cx - r, cy - r), (cx + r, cy + r)]
    elif kind in ("SOLID", "TRACE", "3DFACE"):
        s.points = [_xy(d.get(k)) for k in ("vtx0", "vtx1", "vtx2", "vtx3") if d.hasattr(k)]
    elif kind == "POINT":
        s.points = [_xy(d.location)]
    return s


def _load(path):
    drawing = Drawing()
    try:
        doc = ezdxf.readfile(path)
    except Exception as exc:  # the DXF checker tells why; here the sheet is only missing
        drawing.error = str(exc)
        return drawing
    for style in doc.styles:
        drawing.styles[style.dxf.name.lower()] = (
            style.dxf.get("height", 0.0), style.dxf.get("width", 1.0) or 1.0,
            style.dxf.get("oblique", 0.0), style.dxf.get("font", ""))
    lo, hi = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    drawing.extmin = _xy(lo) if lo is not None else None
    drawing.extmax = _xy(hi) if hi is not None else None
    for e in doc.modelspace():
        if e.dxftype() == "TEXT":
            record = _text(e)
            drawing.texts.append(record)
        else:
            record = _shape(e)
            drawing.shapes.append(record)
        drawing.entities.append(record)
    return drawing


_read = {}


def read(path):
    """The sheet's Drawing, read from its file the first time it is asked for (and again when
    the file has been written anew since)."""
    try:
        st = os.stat(path)
        stamp = (st.st_mtime_ns, st.st_size)
    except OSError:
        stamp = None
    key = os.path.abspath(path)
    cached = _read.get(key)
    if cached is None or cached[0] != stamp:
        cached = _read[key] = (stamp, _load(path))
    return cached[1]



# Known faults ---------------------------------------------------------------------------------

KNOWN_FAULTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "known_sheet_faults.txt")


def known_faults(prefix, path=KNOWN_FAULTS):
    """The lines PREFIXROW of the known faults (prefix "steel:" for the steel check's faults of
    the working drawings, "products:" for those of the product set): (row, expression, why)."""
    import re
    known = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith(prefix):
                    row, pattern, why = line.rstrip("\n").split("\t", 2)
                    known.append((int(row[len(prefix):]), re.compile(pattern), why))
    return known


# Open faults ----------------------------------------------------------------------------------
#
# Faults the checks find that are not mended yet are listed in open_sheet_faults.txt beside this
# module, one a line: the check ("legibility", "screen" for the device road, "steel", "set"), the
# set ("office_bars A4 KZH"), the kind of sheet and the fault without places (the texts it
# names), separated by tabs; a fault found twice is listed twice. A check run over some sets
# compares what it finds on them with what the list holds for them: a fault it finds that the
# list lacks fails the check, and so does a listed fault it no longer finds (the list only
# shrinks). With --write-open the check writes its sets' lines anew instead (the other lines of
# the list stay), which is how the list is made again after a fault is mended.

OPEN_FAULTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "open_sheet_faults.txt")
_HEAD = """# Faults the sheet checks find that are not mended yet: check, set, kind of sheet, fault (without
# places), separated by tabs, one a fault. Written by the checks (--write-open), read by them: a
# fault not listed fails a check, and so does a listed one it no longer finds. Make the list again
# in the commit that mends a fault: ZEM_WRITE_OPEN_FAULTS=1 scripts/test -R
# 'ExamplesTest|GeneratedFloor|SetsUiTest' writes the lines of every set those tests check.
"""


def _open_lines(path, head=None):
    """The list's lines (check, set, kind, key); the comments at its head go into `head`."""
    lines = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if line.startswith("#"):
                    if head is not None and not lines:
                        head.append(line + "\n")
                elif line:
                    parts = line.split("\t", 3)
                    if len(parts) == 4:
                        lines.append(tuple(parts))
    return lines


def _clean(text):
    return text.replace("\t", " ").replace("\n", " ").replace("\r", " ")


def compare_open(check, sets, found, path=OPEN_FAULTS):
    """What a check found on the named sets against the open faults listed for them. `found` is
    a list of (set, kind, key, text) in the order found; returns (listed, new, mended): the texts
    of the faults the list holds, those of the faults it lacks, and the (set, kind, key) of the
    listed faults not found."""
    counts = {}
    for c, s, kind, key in _open_lines(path):
        if c == check and s in sets:
            counts[(s, kind, key)] = counts.get((s, kind, key), 0) + 1
    listed, new = [], []
    for s, kind, key, text in found:
        key = _clean(key)
        if counts.get((s, kind, key), 0) > 0:
            counts[(s, kind, key)] -= 1
            listed.append(text)
        else:
            new.append(text)
    mended = [k for k, n in sorted(counts.items()) for _ in range(n)]
    return listed, new, mended


def write_open(check, sets, found, path=OPEN_FAULTS):
    """Writes the lines of the check's named sets anew from what it found; the list's other
    lines stay. Checks running side by side take turns (the file is locked while it is
    rewritten)."""
    import fcntl
    with open(path, "a+", encoding="utf-8") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        head = []
        kept = [l for l in _open_lines(path, head) if not (l[0] == check and l[1] in sets)]
        lines = sorted(kept + [(check, s, kind, _clean(key)) for s, kind, key, _ in found])
        f.seek(0)
        f.truncate()
        f.write("".join(head or [_HEAD]) + "".join("\t".join(l) + "\n" for l in lines))
        f.flush()
        fcntl.flock(f, fcntl.LOCK_UN)


def hold_open(check, sets, found, path=OPEN_FAULTS, write=False, label=""):
    """Holds what a check found on the named sets against their open faults (or, with `write`,
    writes them anew) and prints each: OPEN for a listed one, FAULT for one the list lacks,
    MENDED for a listed one no longer found, each after `label`. Returns the number of FAULT
    and MENDED lines."""
    if write:
        write_open(check, sets, found, path)
        listed, new, mended = [f[3] for f in found], [], []
    else:
        listed, new, mended = compare_open(check, sets, found, path)
    for text in listed:
        print("OPEN %s%s" % (label, text))
    for text in new:
        print("FAULT %s%s" % (label, text))
    for name, kind, key in mended:
        print("MENDED open %sfault of %s %s no longer occurs: %s (make the list again)"
              % (label, name, kind, key))
    return len(new) + len(mended)

