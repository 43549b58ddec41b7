#!/usr/bin/python3
"""Checks the DXF sheets of one drawing set, written whole, as a set.

Usage: sheet_set_check.py [--products] [--margin] [--pdf PDF] NUMBER:ROW:FILE...

NUMBER is the sheet's number in the set, ROW its document's row of the batch (1 the general
data), FILE its DXF file; the sheets are given in the batch's order (an argument @LIST stands for
the lines of the file LIST, see sheet_files.py). --products: the product set,
whose cage and mesh sheets are documents of their own (their title block numbers the sheets of
the product's document, their designation names the product, or on A3 the first and the last of
the products the sheet holds: "...И-КР1-КР3"). --margin: the title blocks carry the margin
columns ("Инв. N подл", ...), whose texts stand in the binding margin between the sheet border
and the frame.

For every sheet:
- the frame: the sheet border and, inside it, the frame, each four lines of layer Ramka;
- the title block with its number: on a main title block (form 3) or the title block of a later
  sheet (form 6) the sheet's number in its cell; on the title block of a product document or the
  details list (form 4) the designation ending in "-NUMBER" (the details list) or a sheet number
  of the product's document (product sheets); the later sheets of the details list, a document
  with a designation of its own, number its own sheets (2, 3, ...); a main title block carries
  the designation of the set's first sheet, or it with "-NUMBER" of the sheet itself;
- the title: the document's name in the title block, Cyrillic; a sheet that says "не построено"
  (a document not built yet) needs none;
- nothing outside the frame: every entity but the lines of layer Ramka and the two texts below
  the frame ("Копировал", "Формат ...") lies inside the frame, texts by their estimated extents;
- the extents of its header ($EXTMIN, $EXTMAX) enclose every entity and lie within the sheet's
  border, so that a CAD program's "zoom to extents" frames the sheet.
With --pdf, the set printed into one PDF file, a page a sheet in the order given: page k is the
k-th sheet (the number its title block shows at the place of the sheet's number cell) on a page of
the sheet's size and orientation.
For the set:
- the numbers run from the first sheet without a gap or a repeat;
- the register (the sheet list on the general-data sheets: "1-4 Общие данные", ...) names every
  sheet of the set exactly once and only sheets of the set, and each document it names has its
  sheets: each sheet's title shares a word with the register's name of its document; in the
  product set the list of the general data names every product document by its designation,
  and each has its sheet.
Prints TITLE <number> <title> for every sheet with a title, NOTBUILT <number> for a sheet not
built, ERROR lines, and finally OK or FAILED (exit status 0 only for OK).

Faults that are known and reported to the owners of their documents are listed in
known_sheet_faults.txt beside this script, one a line: the batch row of the document, a tab, a
regular expression of the error, a tab, what is wrong. A fault of a sheet of that row that the
expression finds is printed as KNOWN and does not fail the set; a listed fault that no longer
occurs is printed as GONE (take its line out).
"""
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sheet_files  # noqa: E402

TOLERANCE = 0.6  # mm
NOT_BUILT = "не построено"
EDGE_TEXTS = ("Копировал", "Формат")


def rectangles(drawing):
    """Axis-parallel rectangles drawn as four consecutive lines of layer Ramka."""
    lines = [e for e in drawing.shapes if e.kind == "LINE" and e.layer == "Ramka"]
    found = []
    for i in range(len(lines) - 3):
        seg = [(round(l.points[0][0], 2), round(l.points[0][1], 2),
                round(l.points[1][0], 2), round(l.points[1][1], 2)) for l in lines[i:i + 4]]
        if all(seg[k][2:] == seg[(k + 1) % 4][:2] for k in range(4)):
            xs = [s[0] for s in seg]
            ys = [s[1] for s in seg]
            if max(xs) - min(xs) > 50 and max(ys) - min(ys) > 50:
                found.append((min(xs), min(ys), max(xs), max(ys)))
    return found


def text_extent(e):
    """Estimated corners of a TEXT: its length by the text height and width factor."""
    h = e.height or 2.5
    w = len(e.text) * h * 0.7 * e.width
    halign = e.halign
    base = e.insert
    if halign in (1, 2, 4) and e.align is not None:
        base = e.align
    start = {0: 0.0, 1: -w / 2, 4: -w / 2, 2: -w}.get(halign, 0.0)
    if halign in (3, 5) and e.align is not None:  # aligned or fitted between two points
        return [e.insert, e.align]
    a = math.radians(e.rotation)
    c, s = math.cos(a), math.sin(a)
    pts = []
    for dx in (start, start + w):
        for dy in (0.0, h):
            pts.append((base[0] + dx * c - dy * s, base[1] + dx * s + dy * c))
    return pts


def points(e):
    """The points that bound an entity of a sheet (sheet_files records): a text's estimated
    corners, a shape's points (a circle's or arc's by its bounding square)."""
    if e.kind == "TEXT":
        return text_extent(e)
    return e.points


def fmt_box(r):
    return "(%.1f, %.1f)-(%.1f, %.1f)" % tuple(r)


def inside(p, r):
    return (r[0] - TOLERANCE <= p[0] <= r[2] + TOLERANCE
            and r[1] - TOLERANCE <= p[1] <= r[3] + TOLERANCE)


def texts_at(texts, x, y, dy_span=0.0):
    """Non-blank texts inserted at x (within 1.5 mm) and between y and y + dy_span."""
    return [t for t in texts
            if abs(t[0] - x) < 1.5 and y - 1.5 < t[1] < y + dy_span + 1.5 and t[2].strip()]


class Sheet:
    def __init__(self, number, row, path):
        self.number = number
        self.row = row
        self.path = path
        self.errors = []
        self.title = ""
        self.not_built = False
        self.texts = []
        self.frame = None
        self.designation = ""  # form 4: the designation line
        self.designation3 = ""  # form 3: the designation line
        self.extents = None
        self.border = None
        self.number_cell = None  # (x, y, text): where the title block shows the sheet's number
        self.block_top = 56  # mm from the frame's foot to the top of the title block

    def error(self, message):
        self.errors.append("sheet %d (%s): %s" % (self.number, self.path, message))


def check_sheet(sheet, products, own_document, margin=False):
    """own_document: the index (from 1) of the sheet in its document when the document numbers
    its sheets itself (its first sheet carries a designation of its own), else None."""
    drawing = sheet_files.read(sheet.path)
    if drawing.error is not None:
        sheet.error("cannot be read: %s" % drawing.error)
        return
    sheet.texts = [(e.insert[0], e.insert[1], e.text) for e in drawing.texts]
    sheet.not_built = any(t[2] == NOT_BUILT for t in sheet.texts)

    found = rectangles(drawing)
    if len(found) < 2:
        sheet.error("no frame: %d rectangles of layer Ramka" % len(found))
        return
    border = max(found, key=lambda r: (r[2] - r[0]) * (r[3] - r[1]))
    frames = [r for r in found if r != border and inside(r[:2], border) and inside(r[2:], border)]
    if not frames:
        sheet.error("no frame inside the sheet border")
        return
    frame = max(frames, key=lambda r: (r[2] - r[0]) * (r[3] - r[1]))
    sheet.frame = frame
    right, bottom = frame[2], frame[1]

    # The title block and its number.
    main = texts_at(sheet.texts, right - 28, bottom + 19)    # form 3: the sheet cell
    later = texts_at(sheet.texts, right - 5, bottom + 3)     # form 6
    product = texts_at(sheet.texts, right - 34, bottom + 16)  # form 4
    code = texts_at(sheet.texts, right - 60, bottom + 46)     # form 4: the designation
    main_code = texts_at(sheet.texts, right - 60, bottom + 49)  # form 3: the designation
    if main:
        sheet.designation3 = main_code[0][2].strip() if main_code else ""
    number = str(sheet.number)
    if main or later:
        if later and not main:
            sheet.block_top = 16  # the title block of a later sheet is 15 mm high
        cell = (main or later)[0][2].strip()
        sheet.number_cell = (main or later)[0]
        expected = str(own_document) if later and own_document else number
        if cell != expected:
            sheet.error("its title block numbers it %r, not %s" % (cell, expected))
        if main:
            sheet.title = " ".join(t[2].strip() for t in sorted(
                texts_at(sheet.texts, right - 85, bottom + 1, 10), key=lambda t: -t[1]))
        else:
            sheet.title = " ".join(t[2].strip() for t in texts_at(sheet.texts, right - 65,
                                                                   bottom + 6))
    elif code:
        designation = sheet.designation = code[0][2].strip()
        if product:
            sheet.number_cell = product[0]
        if products and sheet.row != 1:
            if product and not product[0][2].strip().isdigit():
                sheet.error("the sheet cell of its title block holds %r" % product[0][2])
            if not product:
                sheet.error("its title block has no sheet number")
        elif not designation.endswith("-" + number):
            sheet.error("its designation %r does not end in its number" % designation)
        sheet.title = " ".join(t[2].strip() for t in sorted(
            texts_at(sheet.texts, right - 85, bottom + 16, 10), key=lambda t: -t[1]))
    else:
        sheet.error("no title block texts with a sheet number")

    if not sheet.not_built:
        if not sheet.title:
            sheet.error("its title block has no title")
        elif not re.search("[а-яА-ЯёЁ]", sheet.title):
            sheet.error("its title %r has no Cyrillic letter" % sheet.title)

    # Nothing outside the frame.
    outside = []
    for e in drawing.entities:
        if e.layer == "Ramka" and e.kind == "LINE":
            continue
        in_margin = margin and e.layer == "Ramka"
        if e.kind == "TEXT" and (in_margin or e.text.startswith(EDGE_TEXTS)):
            if not all(inside(p, border) for p in points(e)):
                outside.append(e)
            continue
        if not all(inside(p, frame) for p in points(e)):
            outside.append(e)
    # The header's extents: around every entity, within the sheet.
    lo, hi = drawing.extmin, drawing.extmax
    if lo is None or hi is None:
        sheet.error("its header gives no extents")
    else:
        ext = (lo[0], lo[1], hi[0], hi[1])
        sheet.extents = ext
        if not (inside(ext[:2], border) and inside(ext[2:], border)):
            sheet.error("its extents %s lie outside its border %s" % (fmt_box(ext), fmt_box(border)))
        around = [e for e in drawing.entities if not all(inside(p, ext) for p in points(e))]
        for e in around[:3]:
            sheet.error("%s of layer %s lies outside the extents %s of the header: %s" % (
                e.kind, e.layer, fmt_box(ext),
                ", ".join("(%.1f, %.1f)" % p for p in points(e)[:4])))
    sheet.border = border
    for e in outside[:5]:
        what = e.text if e.kind == "TEXT" else ""
        box = points(e)
        sheet.error("%s %r of layer %s lies outside the frame %s: %s" % (
            e.kind, what, e.layer, frame,
            ", ".join("(%.1f, %.1f)" % p for p in box[:4])))
    if len(outside) > 5:
        sheet.error("%d more entities lie outside the frame" % (len(outside) - 5))


RANGE = re.compile(r"^(\d+)(?:-(\d+))?$")


def register(sheets):
    """The register's rows: (first, last, name) from the sheet lists of the general data."""
    rows = []
    for sheet in sheets:
        if sheet.row != 1 or sheet.frame is None:
            continue
        # Above the title block, or on a landscape sheet beside it.
        block_left = sheet.frame[2] - 185
        body = [t for t in sheet.texts
                if t[1] > sheet.frame[1] + sheet.block_top or t[0] < block_left - 1]
        for x, y, text in body:
            m = RANGE.match(text.strip())
            if not m:
                continue
            right = [t for t in body if abs(t[1] - y) < 0.5 and 3 < t[0] - x < 30
                     and not RANGE.match(t[2].strip())]
            if not right:
                continue
            name = min(right, key=lambda t: t[0])[2].strip()
            first = int(m.group(1))
            rows.append((first, int(m.group(2) or first), name))
    return rows


def check_product_register(sheets):
    """The product set: its general data lists every product document by its designation and
    name ("Прилагаемые документы"); each product sheet is listed, under its own name, and every
    product listed has its sheet."""
    errors = []
    general = [s for s in sheets if s.row == 1 and s.frame is not None]
    listed = {}
    for sheet in general:
        # Above the title block, or on a landscape sheet beside it.
        block_left = sheet.frame[2] - 185
        body = [t for t in sheet.texts
                if t[1] > sheet.frame[1] + sheet.block_top or t[0] < block_left - 1]
        for x, y, text in body:
            right = [t for t in body if abs(t[1] - y) < 0.5 and 3 < t[0] - x < 60]
            if right:
                listed.setdefault(text.strip(), min(right, key=lambda t: t[0])[2].strip())
    products = [s for s in sheets if s.row != 1 and s.designation]
    prefixes = set()
    mine = set()
    for s in products:
        held = held_products(s.designation)
        prefixes.add(held[0].rsplit("-", 1)[0] + "-")
        mine.update(held)
        for d in held:
            if d not in listed:
                errors.append("sheet %d (%s) is not in the list of the general data"
                              % (s.number, d))
            elif not s.not_built and not words(listed[d]) & words(s.title):
                errors.append("sheet %d is titled %r, the general data calls it %r"
                              % (s.number, s.title, listed[d]))
    for d in listed:
        if any(d.startswith(p) for p in prefixes) and d not in mine:
            errors.append("the general data lists %s, which the set lacks" % d)
    return errors


PRODUCT_RANGE = re.compile(r"^(.*-)([^-\d]+)(\d+)-([^-\d]+)(\d+)$")


def held_products(designation):
    """The designations of the products a sheet holds: its own, or, on an A3 sheet of several
    products ("...И-КР1-КР3"), each mark from the first to the last."""
    m = PRODUCT_RANGE.match(designation)
    if not m or m.group(2) != m.group(4) or int(m.group(5)) < int(m.group(3)):
        return [designation]
    return ["%s%s%d" % (m.group(1), m.group(2), k)
            for k in range(int(m.group(3)), int(m.group(5)) + 1)]


def words(text):
    """The stems of the words of four letters or more (the first six letters), so that the
    forms of a word ("раскладка", "раскладки") meet."""
    return {w[:6] for w in re.findall(r"[а-яА-ЯёЁa-zA-Z]{4,}", text.lower())}


def check_set(sheets, products):
    errors = []
    numbers = [s.number for s in sheets]
    first = min(numbers) if numbers else 1
    if sorted(numbers) != list(range(first, first + len(numbers))):
        errors.append("the sheet numbers %s do not run from %d without a gap or a repeat"
                      % (sorted(numbers), first))
    # The main title blocks name the set's designation, or it with the sheet's own number.
    base = sheets[0].designation3 if sheets and sheets[0].row == 1 else ""
    for s in sheets:
        if base and s.designation3 and s.designation3 not in (base, "%s-%d" % (base, s.number)):
            errors.append("sheet %d carries the designation %r, not %r or %r-%d"
                          % (s.number, s.designation3, base, base, s.number))
    if products:
        return errors + check_product_register(sheets)
    by_number = {s.number: s for s in sheets}
    rows = register(sheets)
    if not rows:
        errors.append("no register rows found on the general-data sheets")
        return errors
    named = {}
    for a, b, name in rows:
        if b < a:
            errors.append("register row %d-%d %r runs backwards" % (a, b, name))
        for n in range(a, b + 1):
            if n in named:
                errors.append("the register names sheet %d twice (%r, %r)" % (n, named[n], name))
            named[n] = name
            if n not in by_number:
                errors.append("the register names sheet %d (%r), which the set lacks" % (n, name))
                continue
            sheet = by_number[n]
            if sheet.not_built or not sheet.title:
                continue
            if not words(name) & words(sheet.title):
                errors.append("sheet %d is titled %r, the register calls it %r"
                              % (n, sheet.title, name))
    for n in numbers:
        if n not in named:
            errors.append("the register does not name sheet %d (%s)" % (n, by_number[n].title))
    return errors


MM = 72 / 25.4  # points per millimetre


def pdf_pages(path, count):
    """Per page of the PDF (1 .. count): its size in points and its words with their boxes."""
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", str(count), path], capture_output=True,
                          text=True).stdout
    sizes = {}
    for m in re.finditer(r"^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+)", info, re.M):
        sizes[int(m.group(1))] = (float(m.group(2)), float(m.group(3)))
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1)) if "Pages:" in info else 0
    html = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True,
                          text=True).stdout
    words = []
    for page in html.split("<page ")[1:]:
        words.append([(float(m.group(1)), float(m.group(2)), float(m.group(3)),
                       float(m.group(4)), m.group(5))
                      for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" '
                                           r'xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', page)])
    return pages, sizes, words


def check_pdf(path, sheets):
    """Page k of the PDF is sheets[k-1]: a page of its sheet's size and orientation whose title
    block shows the sheet's number where the DXF sheet has it."""
    errors = []
    pages, sizes, words = pdf_pages(path, len(sheets))
    if pages != len(sheets):
        errors.append("the PDF has %d pages for %d sheets" % (pages, len(sheets)))
    for k, sheet in enumerate(sheets, 1):
        if sheet.extents is None or sheet.border is None or k > len(words):
            continue
        b = sheet.border
        w_mm, h_mm = b[2] - b[0], b[3] - b[1]
        size = sizes.get(k)
        if size is None:
            errors.append("page %d has no size" % k)
            continue
        if abs(size[0] - w_mm * MM) > 3 or abs(size[1] - h_mm * MM) > 3:
            errors.append("page %d (sheet %d) is %.0f x %.0f pt, its sheet %.0f x %.0f mm "
                          "(%.0f x %.0f pt)" % (k, sheet.number, size[0], size[1], w_mm, h_mm,
                                                w_mm * MM, h_mm * MM))
            continue
        if sheet.number_cell is None:
            continue
        x, y, text = sheet.number_cell
        # The cell's place on the page, from the sheet's top-left corner (pages run down).
        px, py = (x - b[0]) * MM, (b[3] - y) * MM
        near = [wd for wd in words[k - 1]
                if abs((wd[0] + wd[2]) / 2 - px) < 6 * MM and wd[1] - 4 * MM < py < wd[3] + 4 * MM]
        shown = [wd[4] for wd in near]
        if text.strip() not in shown:
            errors.append("page %d shows %s at the sheet number's place, not %r of sheet %d"
                          % (k, shown or "nothing", text.strip(), sheet.number))
    return errors


def known_faults():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "known_sheet_faults.txt")
    faults = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    row, pattern, why = line.rstrip("\n").split("\t", 2)
                    if row.isdigit():  # "steel:ROW" lines are the steel check's
                        faults.append((int(row), re.compile(pattern), why))
    return faults


def check_whole_set(sheets, products, margin=False, pdf=None, report=print):
    """The errors of a set of Sheet records, checked sheet by sheet and as a set; the lines of
    the report other than errors (KNOWN, NOTBUILT, TITLE, GONE) go to `report`."""
    errors = []
    known = known_faults() if not products else []
    seen = set()
    own = {}  # row -> sheets so far, for the documents that number their own sheets
    for sheet in sheets:
        k = own.get(sheet.row)
        check_sheet(sheet, products, k + 1 if k else None, margin)
        if k:
            own[sheet.row] = k + 1
        elif sheet.designation and not products:
            own[sheet.row] = 1
        for e in sheet.errors:
            match = [i for i, (row, pattern, _) in enumerate(known)
                     if row == sheet.row and pattern.search(e)]
            if match:
                seen.update(match)
                report("KNOWN %s (%s)" % (e, known[match[0]][2]))
            else:
                errors.append(e)
        if sheet.not_built:
            report("NOTBUILT %d" % sheet.number)
        if sheet.title:
            report("TITLE %d %s" % (sheet.number, sheet.title))
    for i, (row, pattern, why) in enumerate(known):
        if i not in seen:
            report("GONE known fault of row %d no longer occurs: %s" % (row, why))
    errors += check_set(sheets, products)
    if pdf:
        errors += check_pdf(pdf, sheets)
    return errors


def main(argv):
    try:
        argv = sheet_files.arguments(argv)
        products, argv = sheet_files.take_flag(argv, "--products")
        margin, argv = sheet_files.take_flag(argv, "--margin")
        pdf, argv = sheet_files.take_option(argv, "--pdf")
        sheets = [Sheet(a.number, a.row, a.path) for a in map(sheet_files.sheet_arg, argv)]
    except sheet_files.Usage as exc:
        raise SystemExit("%s\n\n%s" % (exc, __doc__)) from exc
    if not sheets:
        raise SystemExit(__doc__)
    errors = check_whole_set(sheets, products, margin, pdf)
    for e in errors:
        print("ERROR %s" % e)
    print("FAILED" if errors else "OK")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
