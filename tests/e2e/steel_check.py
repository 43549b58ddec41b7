#!/usr/bin/python3
"""Checks the steel of a floor's two drawing sets, written whole as DXF, as the engineer who
orders it reads them.

Usage: steel_check.py [--floor NAME] NUMBER:ROW:FILE... --products NUMBER:ROW:FILE...
                      [--next [--floor NAME] NUMBER:ROW:FILE... --products NUMBER:ROW:FILE...]...

The working drawings' sheets come first, then (after --products) the product set's, each as
NUMBER (the sheet's number in its set), ROW (its document's row of the batch, 1 the general data)
and FILE (its DXF file), in the batch's order (an argument @LIST stands for the lines of the file
LIST, see sheet_files.py). --next begins another floor's or format's pair of
sets (the pairs are checked side by side); --floor names a pair in its ERROR lines.

- Every bar row of a specification weighs what its diameter and length give (the length that
  the mass is of), and every product sheet's product weighs the sum of its rows; the title block
  of a product sheet carries that mass.
- A product's unit mass is the same in every specification that lists it.
- Every beam's and column's steel bill holds, class by class and diameter by diameter, what its
  specification lists (the products by their own rows, the details by theirs), and its totals
  are their sums; no column of a bill is without steel of its own.
- The summary steel bill equals the products and details of the summary specification, the bill
  by slabs those of the specification by slabs, by class and diameter.
- Every continued part of a split steel bill has its head: the mark column and its label.
- Every line of the sheet list names its sheets as their own titles do: each word and number of
  the line stands in the titles of the sheets it names; in the product set's list each product
  has the name its sheet gives it.
- The first sheet of the general data of each set gives the set's number of sheets.
- The general notes are exactly those that the set's content calls for: the cages' and the
  meshes' designations where cages and meshes are listed, the welded-mesh notes where slabs of
  meshes are laid out, the separate-bar note where slab bars are, the cut-out note where slab
  meshes meet columns.
Prints ERROR lines and finally OK or FAILED (exit status 0 only for OK).

Faults that are known and reported to the owners of their documents are the lines "steel:ROW"
of known_sheet_faults.txt (see sheet_set_check.py): an error of a working-drawing sheet of that
batch row that the expression finds is printed as KNOWN and does not fail the check (take a line
out when its fault is mended).
"""
import math
import os
import re
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sheet_files  # noqa: E402
import sheet_set_check as sets  # noqa: E402
import drawn_steel  # noqa: E402

STEEL = math.pi * 7.85e-6 / 4.0  # kg per mm of length per mm² of the diameter squared
SIGN = "\\U+2205"
BAR = re.compile(r"^\s*(\d+(?:\.\d+)?)\s+(\S+)\s+.*[Ll]=(\d+(?:\.\d+)?)\s*$")
PRODUCT = re.compile(r"(КР|С)(\d+)$")
CLASSES = ("A-I", "A-II", "A-III", "A-IV", "A-V", "A-VI", "Bp-I")


def bar_mass(d, length):
    return STEEL * d * d * length


def number(text):
    try:
        return float(text.strip())
    except ValueError:
        return None


class Text:
    __slots__ = ("x", "y", "text", "halign", "layer")

    def __init__(self, e):
        halign = e.halign
        p = e.insert
        if halign in (1, 2, 4) and e.align is not None:
            p = e.align
        self.x, self.y = p[0], p[1]
        self.text = e.text
        self.halign = halign
        self.layer = e.layer


class Sheet(sets.Sheet):
    def __init__(self, number, row, path, products):
        super().__init__(number, row, path)
        self.products = products
        self.all = []

    def load(self):
        sets.check_sheet(self, self.products, None)
        drawing = sheet_files.read(self.path)  # the set check reports an unreadable file
        self.all = [Text(e) for e in drawing.texts]

    def in_title_block(self, t):
        f = self.frame
        # The main title blocks (forms 3 and 4) are 55 mm high, that of a later sheet 15 mm.
        high = 56 if (self.designation or self.designation3 or not self.title
                      or any(abs(u.x - (f[2] - 60)) < 1.5 and abs(u.y - (f[1] + 49)) < 1.5
                             for u in self.all)) else 16
        return f is not None and t.y < f[1] + high and t.x > f[2] - 186


def near(items, x, tol=1.6):
    found = [t for t in items if abs(t.x - x) < tol and t.text.strip()]
    return found[0].text.strip() if found else ""


# Specifications -------------------------------------------------------------------------------

class SpecRow:
    def __init__(self, pos, designation, name, heading, qty, mass, bar):
        self.pos, self.designation, self.name = pos, designation, name
        self.heading, self.qty, self.mass, self.bar = heading, qty, mass, bar

    def product(self):
        """The product a row lists by its designation or its name ("КР3", "С1"), or None."""
        if re.match(r"^(КР|С)\d+$", self.pos):
            return self.pos
        for text in (self.designation, self.name, self.heading):
            m = re.search(r"(?:И-|Каркас\S* |Каркас \S+ |Сетка \S* ?)(КР|С)(\d+)$", text)
            if m:
                return m.group(1) + m.group(2)
        return None


def spec_rows(sheet, x0, top, last):
    """The rows of a specification column whose left edge is x0, from below `top` down to the
    first gap of more than two rows; `last` is where the rows may start (the head's bottom)."""
    band = [t for t in sheet.all if x0 - 1 < t.x < x0 + 186 and t.y < top
            and not sheet.in_title_block(t) and t.text.strip()]
    by_y = defaultdict(list)
    for t in band:
        by_y[round(t.y * 2) / 2].append(t)
    rows = []
    for y in sorted(by_y, reverse=True):
        if last - y > 17.5:
            break
        items = by_y[y]
        pos = near(items, x0 + 8)
        designation = near(items, x0 + 45, 12)
        qty = near(items, x0 + 145)
        mass = near(items, x0 + 158)
        heading = near([t for t in items if t.halign in (1, 4)], x0 + 107, 3)
        left = sorted([t for t in items if t.halign == 0 and x0 + 70 < t.x < x0 + 140],
                      key=lambda t: t.x)
        name, bar = "", None
        if left and left[0].text == SIGN and len(left) > 1:
            name = left[1].text.strip()
            m = BAR.match(name)
            if m:
                bar = (float(m.group(1)), m.group(2), float(m.group(3)))
        elif left:
            name = left[0].text.strip()
        if not (pos or qty or mass or heading or name):
            continue
        rows.append(SpecRow(pos, designation, name, heading, number(qty) if qty else None,
                            number(mass) if mass else None, bar))
        last = y
    return rows


def spec_tables(sheet):
    """The specification tables of a sheet: lists of rows under each head ("Поз." ...), and
    under no head in the right-hand column of an A3 sheet that continues the left one."""
    tables = []
    heads = [t for t in sheet.all if t.text.strip() == "Поз." and t.halign in (1, 4)]
    for head in heads:
        x0 = head.x - 7.0
        mass_head = [t for t in sheet.all if t.text.strip() == "Масса"
                     and abs(t.x - (x0 + 158)) < 1.5 and abs(t.y - head.y) < 4]
        if not mass_head:
            continue  # the details list and the sheet lists have "Поз." heads of their own
        # The head's bottom line stands 6 mm below its text.
        tables.append(spec_rows(sheet, x0, head.y - 4, head.y - 6))
        x1 = x0 + 210
        headed = any(abs(h.x - (x1 + 7)) < 2 for h in heads)
        if not headed and any(abs(t.x - (x1 + 145)) < 1.5 for t in sheet.all):
            tables.append(spec_rows(sheet, x1, head.y + 9, head.y + 9))
    return tables


def check_bar_rows(sheet, rows, errors):
    for r in rows:
        if r.bar and r.mass is not None:
            d, _, length = r.bar
            if abs(round(bar_mass(d, length), 2) - r.mass) > 0.0051:
                errors.append("sheet %d: the row %r weighs %.2f, its diameter and length %.3f"
                              % (sheet.number, r.name, r.mass, bar_mass(d, length)))


def product_sheets(sheets, errors):
    """The products of the product set: mark -> (mass, {(class, d): kg}) from their rows."""
    products = {}
    for sheet in sheets:
        if sheet.row == 1:
            continue
        found = []
        for rows in spec_tables(sheet):
            check_bar_rows(sheet, rows, errors)
            current = None
            for r in rows:
                mark = r.product() if r.heading and r.mass is not None else None
                if mark:
                    current = [mark, r.mass, defaultdict(float)]
                    found.append(current)
                elif current and r.bar and r.qty:
                    d, cls, length = r.bar
                    current[2][(cls, int(d))] += r.qty * bar_mass(d, length)
        for mark, mass, steel in found:
            total = sum(steel.values())
            if abs(total - mass) > 0.0051:
                errors.append("sheet %d: %s weighs %.2f, its rows %.3f"
                              % (sheet.number, mark, mass, total))
            products[mark] = (mass, steel)
        # The title block of a sheet of one product carries its mass.
        if len(found) == 1 and sheet.frame is not None:
            f = sheet.frame
            cell = [t for t in sheet.all if abs(t.x - (f[2] - 22.5)) < 1.5
                    and abs(t.y - (f[1] + 25)) < 1.5 and number(t.text) is not None]
            if cell and abs(number(cell[0].text) - found[0][1]) > 0.0051:
                errors.append("sheet %d: its title block gives %s, its table %.2f"
                              % (sheet.number, cell[0].text.strip(), found[0][1]))
    return products


def listed_steel(sheet, rows, products, errors, what):
    """Steel by (class, d) of the products and details a specification lists, and the sum of
    its rows as printed, with the rounding that the printed unit masses allow."""
    steel = defaultdict(float)
    printed = 0.0
    slack = 0.0
    for r in rows:
        if r.qty is None or r.mass is None:
            continue
        mark = r.product()
        if r.bar:
            d, cls, length = r.bar
            steel[(cls, int(d))] += r.qty * bar_mass(d, length)
        elif mark:
            if mark not in products:
                errors.append("sheet %d: %s lists %s, which the product set lacks"
                              % (sheet.number, what, mark))
                continue
            mass, bars = products[mark]
            if abs(mass - r.mass) > 0.0051:
                errors.append("sheet %d: %s gives %s %.2f kg, its product sheet %.2f"
                              % (sheet.number, what, mark, r.mass, mass))
            for key, kg in bars.items():
                steel[key] += r.qty * kg
        else:
            continue
        printed += r.qty * r.mass
        slack += r.qty * 0.005
    return steel, printed, slack


# Steel bills ----------------------------------------------------------------------------------

def tier_texts(sheet, label, top):
    """The texts of the bill tier whose class heading is label: from its mark column ("Марка",
    the nearest to the left of the heading) to its "Всего" column (the nearest to the right), so
    that a bill of many diameters is read whole; 120 mm either side of the heading where the tier
    lacks either."""
    band = [t for t in sheet.all if top - 50 < t.y < top]
    heads = [t.x for t in band if t.text.strip() == "Марка" and t.x < label.x]
    ends = [t.x for t in band if t.text.strip() == "Всего" and t.x > label.x]
    left = max(heads) - 40 if heads else label.x - 120
    right = min(ends) + 10 if ends else label.x + 120
    return [t for t in band if left < t.x < right]


def steel_bills(sheet, errors):
    """The steel bills of a sheet: list of (mark, {(class, d): kg}, {class: total}, all)."""
    bills = []
    for title in [t for t in sheet.all if t.text.startswith("ВЕДОМОСТЬ РАСХОДА СТАЛИ")]:
        tiers = sorted([t for t in sheet.all if t.text.strip() == "Арматура класса"
                        and title.y - 70 < t.y < title.y], key=lambda t: -t.y)
        # Each further tier stands 58 mm below the one before (a bill too wide for the frame
        # takes as many tiers as it needs).
        first = [t for t in tiers if t.y > tiers[0].y - 20] if tiers else []
        parts = first[:1]
        while parts:
            below = [t for t in sheet.all if t.text.strip() == "Арматура класса"
                     and abs(t.y - (parts[-1].y - 58)) < 1.5]
            if not below:
                break
            parts.append(below[0])
        mark = None
        values = {}
        totals = {}
        grand = None
        for part, label in enumerate(parts):
            top = label.y + 14  # the tier's top line
            rows = tier_texts(sheet, label, top)
            marks = [t for t in rows if abs(t.y - (top - 46)) < 1 and t.halign in (1, 4)
                     and number(t.text) is None and t.text.strip()]
            head = [t for t in rows if t.text.strip() == "Марка"]
            if part > 0 and not head:
                errors.append("sheet %d: the continued part of the steel bill of %s has no mark "
                              "column" % (sheet.number, mark))
            if marks:
                mark = mark or marks[0].text.strip()
            names = sorted([t for t in rows if abs(t.y - (top - 22)) < 1 and t.text in CLASSES],
                           key=lambda t: t.x)
            totals_x = sorted([t.x for t in rows if t.text.strip() == "Итого"
                               and abs(t.y - (top - 38)) < 1])
            everything = [t for t in rows if t.text.strip() == "Всего"]
            signs = [t for t in rows if t.text == SIGN and abs(t.y - (top - 38)) < 1]
            columns = []  # (x of the column's centre, d or None for the class total)
            for s in signs:
                digits = [t for t in rows if abs(t.y - s.y) < 0.5 and 0 < t.x - s.x < 5
                          and t.text.strip().isdigit()]
                if digits:
                    columns.append((s.x + 3.0, int(digits[0].text)))
            columns += [(x, None) for x in totals_x]
            columns.sort()
            # The class of a column: the classes in order, each closed by its "Итого".
            k = 0
            owner = []
            for x, d in columns:
                cls = names[k].text if k < len(names) else "?"
                owner.append((x, d, cls))
                if d is None:
                    k += 1
            masses = [t for t in rows if abs(t.y - (top - 46)) < 1 and number(t.text) is not None]
            for m in masses:
                v = number(m.text)
                if everything and abs(m.x - everything[0].x) < 3:
                    grand = (v, m.text)
                    continue
                best = min(owner, key=lambda c: abs(c[0] - m.x)) if owner else None
                if best is None or abs(best[0] - m.x) > 5:
                    continue
                x, d, cls = best
                if d is None:
                    totals[cls] = (v, m.text)
                else:
                    values[(cls, d)] = (v, m.text)
            for x, d, cls in owner:
                if d is not None and (cls, d) not in values:
                    errors.append("sheet %d: the steel bill of %s has a column %s %d without a "
                                  "mass" % (sheet.number, mark, cls, d))
        if parts:
            bills.append((mark or "?", values, totals, grand))
    return bills


def tolerance(text):
    """Half the last printed digit: "%5.0f" above 999, one decimal below."""
    return 0.5 if "." not in text else 0.05


def compare_bill(sheet, bill, steel, printed, slack, what, errors):
    mark, values, totals, grand = bill
    for key in sorted(set(values) | {k for k, v in steel.items() if v > 0.05}):
        have = values.get(key)
        want = steel.get(key, 0.0)
        if have is None:
            errors.append("sheet %d: the steel bill of %s has no %s %d, %s lists %.1f kg"
                          % (sheet.number, mark, key[0], key[1], what, want))
        elif abs(have[0] - want) > tolerance(have[1]) + 0.00001 * want + 0.01:
            errors.append("sheet %d: the steel bill of %s gives %s %d %s, %s lists %.2f"
                          % (sheet.number, mark, key[0], key[1], have[1].strip(), what, want))
    by_class = defaultdict(float)
    for (cls, _), kg in steel.items():
        by_class[cls] += kg
    for cls, (v, text) in totals.items():
        if abs(v - by_class.get(cls, 0.0)) > tolerance(text) + 0.00001 * v + 0.01:
            errors.append("sheet %d: the steel bill of %s totals %s at %s, %s lists %.2f"
                          % (sheet.number, mark, cls, text.strip(), what, by_class.get(cls, 0)))
    if grand:
        v, text = grand
        total = sum(steel.values())
        if abs(v - total) > tolerance(text) + 0.00001 * v + 0.01:
            errors.append("sheet %d: the steel bill of %s totals %s, %s lists %.2f"
                          % (sheet.number, mark, text.strip(), what, total))
        if printed and abs(v - printed) > tolerance(text) + slack + 0.01:
            errors.append("sheet %d: the steel bill of %s totals %s, the rows of %s sum to %.2f"
                          % (sheet.number, mark, text.strip(), what, printed))


def check_documents(sheets, products, errors):
    """Beams and columns: each bill against its specification; the summary and slab bills
    against their specifications."""
    specs = {}  # mark -> (sheet, rows)
    summary = []  # (kind, sheet, rows)
    bills = {}
    element_open = None  # the element whose specification the next sheet may continue
    for sheet in sheets:
        continued = any(t.text.strip().lower() == "спецификация (продолжение)"
                        for t in sheet.all)
        # A summary's part may begin with the last element of its list: it is no element's own.
        floor_wide = "сводная" in sheet.title or "по плитам" in sheet.title
        for rows in spec_tables(sheet):
            check_bar_rows(sheet, rows, errors)
            if not rows:
                continue
            element = re.match(r"^(Бм|Км)\d+$", rows[0].pos) if rows[0].pos else None
            if element and not floor_wide and not any(
                    r.pos != rows[0].pos and re.match(r"^(Бм|Км)\d+$", r.pos) for r in rows):
                kind = "Балка " if rows[0].pos.startswith("Бм") else "Колонна "
                specs[kind + rows[0].pos] = (sheet, rows)
                element_open = kind + rows[0].pos
            elif continued and element_open and not element and not floor_wide:
                # The rest of an element's specification, on the sheet after its first part.
                first, before = specs[element_open]
                specs[element_open] = (first, before + rows)
            elif "сводная" in sheet.title:
                summary.append(("summary", sheet, rows))
            elif "по плитам" in sheet.title:
                summary.append(("slabs", sheet, rows))
        for bill in steel_bills(sheet, errors):
            bills.setdefault(bill[0], []).append((sheet, bill))
    for mark, (sheet, rows) in specs.items():
        steel, printed, slack = listed_steel(sheet, rows, products, errors,
                                             "the specification of " + mark)
        found = bills.get(mark, [])
        if not found:
            errors.append("sheet %d: %s has a specification and no steel bill" % (sheet.number, mark))
        for bill_sheet, bill in found:
            compare_bill(bill_sheet, bill, steel, printed, slack, "its specification", errors)
    for kind, mark in (("summary", "Перекрытие"), ("slabs", "Плиты")):
        parts = [(s, rows) for k, s, rows in summary if k == kind]
        if not parts or mark not in bills:
            continue
        steel = defaultdict(float)
        printed = slack = 0.0
        for sheet, rows in parts:
            s, p, sl = listed_steel(sheet, rows, products, errors, "the specification")
            for key, kg in s.items():
                steel[key] += kg
            printed += p
            slack += sl
        for bill_sheet, bill in bills[mark]:
            compare_bill(bill_sheet, bill, steel, 0.0, 0.0,
                         "the specification" + (" by slabs" if kind == "slabs" else ""), errors)


# Sheet lists ----------------------------------------------------------------------------------

def tokens(text):
    """The words of four letters or more (by their first six letters) and every mark or number
    ("Бм1", "1-9"), so that a line and a title agree in both."""
    text = text.lower()
    out = {w[:6] for w in re.findall(r"[а-яёa-z]{4,}", text)}
    out |= set(re.findall(r"[а-яёa-z]*\d+(?:-\d+)?", text))
    return out


def check_register(sheets, errors):
    by_number = {s.number: s for s in sheets}
    for first, last, name in sets.register(sheets):
        titles = [by_number[n].title for n in range(first, last + 1)
                  if n in by_number and by_number[n].title and not by_number[n].not_built]
        if not titles:
            continue
        have = set()
        for t in titles:
            have |= tokens(t)
        # Notes that share a general-data sheet are named by their heading.
        for n in range(first, last + 1):
            if n in by_number:
                have |= {w for t in by_number[n].all if t.layer == "Report"
                         and t.text.strip().startswith("ОБЩИЕ") for w in tokens(t.text)}
        missing = sorted(tokens(name) - have)
        if missing:
            errors.append("the sheet list names sheets %d-%d %r; their titles %r lack %s"
                          % (first, last, name, titles, ", ".join(missing)))


def check_product_list(sheets, errors):
    general = [s for s in sheets if s.row == 1 and s.frame is not None]
    listed = {}
    for sheet in general:
        # Above the title block, or on a landscape sheet beside it.
        body = [t for t in sheet.all if t.y > sheet.frame[1] + sheet.block_top
                or t.x < sheet.frame[2] - 186]
        for t in body:
            if ".И-" not in t.text:
                continue
            right = [u for u in body if abs(u.y - t.y) < 0.5 and 3 < u.x - t.x < 60]
            if right:
                listed[t.text.strip()] = min(right, key=lambda u: u.x).text.strip()
    for s in sheets:
        if s.row == 1 or not s.designation or s.not_built:
            continue
        name = listed.get(s.designation)
        if name and not tokens(name) <= tokens(s.title):
            errors.append("sheet %d is titled %r, the general data calls it %r"
                          % (s.number, s.title, name))


def check_sheet_count(sheets, errors, what):
    first = [s for s in sheets if s.row == 1]
    if not first or first[0].frame is None:
        return
    f = first[0].frame
    cell = [t for t in first[0].all if abs(t.x - (f[2] - 11)) < 1.5 and abs(t.y - (f[1] + 19)) < 1.5]
    text = cell[0].text.strip() if cell else ""
    if text != str(len(sheets)):
        errors.append("the first sheet of the general data of the %s gives %r sheets, the set "
                      "has %d" % (what, text, len(sheets)))


# General notes ---------------------------------------------------------------------------------

NOTES = (
    ("cages", "Каркасы плоские имеют обозначения"),
    ("meshes", "Сетки арматурные имеют обозначения"),
    ("welded", "При армировании плиты сварными сетками"),
    ("bars", "При армировании плиты вязаными сетками"),
    ("columns", "В местах колонн сетки вырезать"),
)


def check_notes(sheets, products, errors):
    notes = [t for s in sheets for t in s.all if t.layer == "Report"]
    if not notes:
        return
    text = " ".join(t.text for t in notes)
    titles = " ".join(s.title for s in sheets)
    has = {
        "cages": any(m.startswith("КР") for m in products),
        "meshes": any(m.startswith("С") for m in products),
        "welded": "раскладки нижних сеток" in titles or "раскладки опорных (верхних) сеток"
                  in titles,
        "bars": "стержней" in titles and "раскладки" in titles,
        "columns": ("раскладки нижних сеток" in titles or "(верхних) сеток" in titles)
                   and "Колонна" in titles,
    }
    for key, words in NOTES:
        there = words in text
        if there != has[key]:
            errors.append("the general notes %s the note %r" % (
                "hold" if there else "lack", words))


def check_pair(argv):
    """The errors of one pair of sets given as the command line gives it."""
    name = ""
    if argv[:1] == ["--floor"]:
        name, argv = argv[1] + ": ", argv[2:]
    if "--products" not in argv:
        return [name + "no --products: both sets must be given"]
    at = argv.index("--products")
    try:
        working = [Sheet(a.number, a.row, a.path, False)
                   for a in map(sheet_files.sheet_arg, argv[:at])]
        made = [Sheet(a.number, a.row, a.path, True)
                for a in map(sheet_files.sheet_arg, argv[at + 1:])]
    except sheet_files.Usage as exc:
        return [name + str(exc)]
    if not working or not made:
        return [name + "both sets must be given, each with its sheets"]
    for s in working + made:
        s.load()
        if s.row == 0 and s.title.startswith("Общие данные"):
            s.row = 1  # a sheet given without its batch row: the general data by its title
    errors = []
    products = product_sheets(made, errors)
    check_documents(working, products, errors)
    check_register(working, errors)
    check_product_list(made, errors)
    check_sheet_count(working, errors, "working drawings")
    check_sheet_count(made, errors, "product set")
    check_notes(working, products, errors)
    errors += drawn_steel.check(working, made, spec_tables, name)
    errors = without_known_faults(errors, {s.number: s.row for s in working}, name)
    return [name + e for e in errors]


def known_faults():
    return sheet_files.known_faults("steel:")


def without_known_faults(errors, rows, name):
    """The errors that no "steel:ROW" line of known_sheet_faults.txt names; those it names are
    printed as KNOWN. `rows` gives the batch row of each working-drawing sheet by its number."""
    left = []
    for e in errors:
        m = re.match(r"sheet (\d+):", e)
        row = rows.get(int(m.group(1))) if m else None
        why = [w for r, pattern, w in known_faults() if r == row and pattern.search(e)]
        if why:
            print("KNOWN %s%s (%s)" % (name, e, why[0]))
        else:
            left.append(e)
    return left


def main(argv):
    try:
        pairs = sheet_files.split_at(sheet_files.arguments(argv), "--next")
    except sheet_files.Usage as exc:
        raise SystemExit("%s\n\n%s" % (exc, __doc__)) from exc
    if not any(pairs):
        raise SystemExit(__doc__)
    if len(pairs) == 1:
        results = [check_pair(pairs[0])]
    else:
        import multiprocessing
        with multiprocessing.Pool(min(len(pairs), os.cpu_count() or 1, 4)) as pool:
            results = pool.map(check_pair, pairs)
    errors = [e for r in results for e in r]
    for e in errors:
        print("ERROR %s" % e)
    print("FAILED" if errors else "OK")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
