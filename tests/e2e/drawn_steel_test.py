#!/usr/bin/python3
"""The check of drawings against their tables finds each fault on small sheets made here and
passes the sound ones: a chain that does not close on its overall, that leaves a segment
without a value or stops short of the overall's end (a split chain's bare middle gap passes, a
chain beyond the overall's reach is not its chain); a bar listed at another length than its
dimensions and drawn hooks give (a bar not dimensioned whole is not judged), a column's bar
listed at another length than its elevation's chains give it; a column bar outside its tie or
its hoop; a steel bill read whole however wide it runs, and held against both parts of a
specification continued on the next sheet and not against a summary's part that begins with its
element; a known fault of the product set named by its line."""
import io
import os
import sys
import tempfile
from contextlib import redirect_stdout

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import drawn_steel  # noqa: E402
from steel_check import SIGN, SpecRow, check_documents, steel_bills  # noqa: E402


class Sheet:
    """A DXF written with ezdxf in the code page of the program's sheets."""

    def __init__(self):
        self.doc = ezdxf.new("R2000")
        self.doc.header["$DWGCODEPAGE"] = "ANSI_1251"
        self.msp = self.doc.modelspace()

    def line(self, layer, a, b):
        self.msp.add_line(a, b, dxfattribs={"layer": layer})

    def bar(self, a, b, layer="Karkas"):
        self.msp.add_polyline2d([a, b], dxfattribs={"layer": layer})

    def text(self, layer, x, y, text, rotation=0):
        e = self.msp.add_text(text, dxfattribs={"height": 2.5, "rotation": rotation,
                                               "layer": layer, "insert": (x, y)})
        e.dxf.halign = 1
        e.dxf.align_point = (x, y)

    def hchain(self, y, ticks, texts, above=0.6):
        """A horizontal chain at y: its line 1.5 mm past the end ticks, a tick at each point and
        the texts (None: a bare segment) over the segments' middles."""
        self.line("Dimension", (ticks[0] - 1.5, y), (ticks[-1] + 1.5, y))
        for t in ticks:
            self.line("Dimension", (t + 1, y + 1), (t - 1, y - 1))
        for a, b, text in zip(ticks, ticks[1:], texts):
            if text is not None:
                self.text("Dimension", (a + b) / 2, y + above, text)

    def vchain(self, x, ticks, texts, left=0.6):
        """A vertical chain at x, its texts turned and left of the line (right of it with a
        negative `left`)."""
        self.line("Dimension", (x, ticks[0] - 1.5), (x, ticks[-1] + 1.5))
        for t in ticks:
            self.line("Dimension", (x + 1, t - 1), (x - 1, t + 1))
        for a, b, text in zip(ticks, ticks[1:], texts):
            if text is not None:
                self.text("Dimension", x - left, (a + b) / 2, text, 90)

    def read(self, folder, name):
        path = os.path.join(folder, name + ".dxf")
        self.doc.saveas(path)
        return drawn_steel.Drawing(path)


def chain_cases():
    """(what, sheet, errors expected: parts of their texts; none for a sound sheet)."""
    cases = []

    def overall(s, total="1000"):
        s.hchain(10, [0, 100], [total])
        return s

    s = overall(Sheet())
    s.hchain(18, [0, 20, 80, 100], ["200", "600", "200"])
    cases.append(("a chain that closes", s, []))
    s = overall(Sheet())
    s.hchain(18, [0, 20, 80, 100], ["200", "650", "200"])
    cases.append(("a chain that does not close", s, ["= 1050 does not close on the overall 1000"]))
    s = overall(Sheet())
    s.hchain(18, [0, 20, 80, 100], ["200x1=200", "300x2", "200"])
    cases.append(("chained texts give their lengths", s, []))
    s = overall(Sheet())
    s.hchain(18, [0, 20, 80, 100], ["200", None, "300"])
    cases.append(("a bare segment that is no middle gap", s, ["no middle gap"]))
    s = overall(Sheet(), "495")
    s.hchain(18, [0, 20, 40, 60, 80, 100], ["100", "100", None, "100", "100"])
    cases.append(("a split chain's bare middle gap", s, []))
    s = overall(Sheet())
    s.hchain(18, [0, 20, 40, 60, 80, 100], ["200", None, None, "200", "200"])
    cases.append(("two bare segments", s, ["2 segments without a value"]))
    s = overall(Sheet())
    s.hchain(18, [0, 20, 60], ["200", "400"])
    cases.append(("a chain that stops short", s, ["stops at 600 short of the end of the overall"]))
    s = overall(Sheet())
    s.hchain(40, [0, 20, 80, 100], ["200", "650", "200"])
    cases.append(("a chain too far from the overall to stand under it", s, []))
    # A vertical chain whose zone text stands right of its line, by the overall beside it: the
    # zone has no value of its own.
    s = Sheet()
    s.vchain(20, [0, 100], ["4150"])
    s.vchain(12, [0, 5, 40, 100], ["30", None, "920"])
    s.text("Dimension", 14.5, 20, "400x5=2000", 90)
    cases.append(("a zone text off its chain", s, ["no middle gap"]))
    s = Sheet()
    s.vchain(20, [0, 100], ["4150"])
    s.vchain(12, [0, 5, 40, 100], ["30", "2000", "2120"])
    cases.append(("a vertical chain that closes", s, []))
    # Values set clear beside their segments on the far side of the line, as the mirror of
    # their own place, are theirs: below a horizontal line, right of a turned one.
    s = overall(Sheet())
    s.hchain(18, [0, 20, 80, 100], ["200", None, "200"])
    s.text("Dimension", 50, 18 - 0.6 - 2.5, "600")
    cases.append(("a value below its horizontal line", s, []))
    s = Sheet()
    s.vchain(20, [0, 100], ["4150"])
    s.vchain(12, [0, 5, 40, 100], ["30", None, "2120"])
    s.text("Dimension", 12 + 0.6 + 2.5, 20, "2000", 90)
    cases.append(("a value right of its turned line", s, []))
    s = Sheet()
    s.vchain(20, [0, 100], ["4150"])
    s.vchain(12, [0, 5, 40, 100], ["30", None, "2120"])
    s.text("Dimension", 12 + 0.6 + 2.5, 20, "2100", 90)
    cases.append(("a value beside its segment that does not close", s, ["does not close"]))
    # A column's tie chain under the storey, the lap carried on above it on the same line with
    # its value over it: the short last segment's value stands across the line, kept to its top
    # end; where the segment is shorter than half the value, the value's middle stands by the
    # zone below and its box still reaches its own segment.
    for top, what in ((95, "a short end segment's value kept to its end across the line"),
                      (98.5, "a value longer than twice its segment kept to its end")):
        s = Sheet()
        s.vchain(20, [0, 100], ["3600"])
        rest = 36 * (100 - top)
        s.vchain(12, [0, 2, 50, top, 100, 114], ["20", "1800", "%g" % (1780 - rest), None, "350"])
        s.text("Dimension", 12 + 0.6 + 2.5, 100 - 0.5 - 2.0, "%g" % rest, 90)
        cases.append((what, s, []))
    # The starter bars' lap beside a column's tie chain, ending 0.4 mm short of the first zone's
    # end: it is no overall of the tie chain.
    s = Sheet()
    s.vchain(20, [0, 84], ["4200"])
    s.vchain(6, [0, 42], ["2100"])
    s.vchain(12, [0, 2, 42.4, 84], ["20", "150x14=2100", "2080"])
    cases.append(("a lap ending beside a zone's end is no overall of the zones", s, []))
    # A value set just beyond a short segment's end, across the line from the next segment's
    # value, keeps to that segment.
    s = Sheet()
    s.vchain(20, [0, 100], ["3600"])
    s.vchain(12, [0, 2, 50, 98.5, 100, 114], ["20", "1800", "1726", None, "350"])
    s.text("Dimension", 12 + 0.6 + 2.5, 100 + 0.5 + 1.2, "54", 90)
    cases.append(("a value just beyond its short segment's end across the line", s, []))
    # A value set beyond the chain's last tick across the line belongs to its last segment.
    s = Sheet()
    s.vchain(20, [0, 100], ["3600"])
    s.vchain(12, [0, 2, 50, 98.5, 100], ["20", "1800", "1726", None])
    s.text("Dimension", 12 + 0.6 + 2.5, 103, "54", 90)
    cases.append(("a value beyond the chain's end across the line", s, []))
    s = Sheet()
    s.vchain(20, [0, 100], ["3600"])
    s.vchain(12, [0, 2, 50, 98.5, 100], ["20", "1800", "1726", None])
    s.text("Dimension", 12 + 0.6 + 2.5, 103, "80", 90)
    cases.append(("a value beyond the chain's end that does not close", s, ["does not close"]))
    return cases


def product_table(mark, bars):
    """The rows of a product's specification: its heading with the mass, then its bars
    (position, diameter, class, length)."""
    rows = [SpecRow("", "", "", "Каркас плоский " + mark, None, 10.0, None)]
    for pos, d, cls, length in bars:
        rows.append(SpecRow(pos, "", "%g %s ГОСТ L=%g" % (d, cls, length), "", 2, 1.0,
                            (d, cls, length)))
    return [rows]


class Frameless:
    frame = None
    title = ""


def bar_cases():
    """A column of 100 mm drawn bar with its callout "1" at the foot; the bar is dimensioned by
    a vertical chain beside it (or not at all)."""
    cases = []

    def cage(hook=False, dimensioned=True):
        s = Sheet()
        s.bar((50, 0), (50, 100))
        s.line("Karkas_T", (50, -0.6), (48.8, -2.5))
        s.text("Karkas_T", 47.5, -2.5 - 2.5, "1")
        if dimensioned:
            s.vchain(70, [0, 100], ["4150"])
            s.vchain(62, [0, 60, 100], ["2000", "2150"])
        if hook:
            s.msp.add_arc((51.5, 100), 1.5, 0, 180, dxfattribs={"layer": "Karkas"})
            s.bar((53, 100), (53, 97))
        return s

    cases.append(("a bar of its listed length", cage(), [("1", 12, "A-III", 4150)], []))
    cases.append(("a bar listed longer than drawn", cage(), [("1", 12, "A-III", 4240)],
                  ["lists position 1 (12 A-III) at L=4240; its drawn dimensions give 4150"]))
    cases.append(("a drawn hook adds its allowance", cage(hook=True),
                  [("1", 12, "A-I", 4240)], []))
    cases.append(("a hook listed and not drawn", cage(), [("1", 12, "A-I", 4240)],
                  ["give 4150"]))
    cases.append(("a hook drawn and not listed", cage(hook=True), [("1", 12, "A-I", 4150)],
                  ["give 4240"]))
    cases.append(("a bar not dimensioned is not judged", cage(dimensioned=False),
                  [("1", 12, "A-III", 4240)], []))
    return cases


def column_sheet():
    """A column's elevation and its section: a bar of 4150 (storey 3300 on the outer chain and
    the lap of 850 above it on the inner one) with its end stroke, and a section whose corner
    bar carries callout "1" and whose tie carries "2"."""
    s = section()
    s.bar((40, 0), (40, 83))
    s.bar((40, 83), (41, 81))  # the end stroke
    s.vchain(70, [0, 66], ["3300"])
    s.vchain(62, [66, 83], ["850"])
    s.line("Karkas_T", (1.3, 14.7), (-1.0, 17.0))
    s.text("Karkas_T", -1.5, 17.5, "1")
    s.line("Karkas_T", (0.8, 8.0), (-2.0, 9.0))
    s.text("Karkas_T", -3.0, 9.0, "2")
    return s


def column_table(bars):
    rows = [SpecRow("Км1", "КЖ 5", "Колонна монолитная Км1", "", None, None, None)]
    for pos, d, cls, length in bars:
        rows.append(SpecRow(pos, "", "", "", 8, 1.0, (d, cls, length)))
    return [rows]


def section(legs_in=0.0, hoop=None):
    """A 400 mm column section at 1:25 (16 mm): outline, four corner bars of 1 mm and the tie on
    the inset lines, moved `legs_in` towards the middle; or, with `hoop`, a round section of 8 mm
    radius with its bars on a 6.3 mm circle and a hoop of that radius."""
    s = Sheet()
    if hoop is None:
        corners = ((0, 0), (16, 0), (16, 16), (0, 16))
        for k in range(4):
            s.line("Beton", corners[k], corners[(k + 1) % 4])
        for x in (1.3, 14.7):
            for y in (1.3, 14.7):
                s.msp.add_circle((x, y), 0.5, dxfattribs={"layer": "Karkas"})
        lo, hi = 0.8 + legs_in, 15.2 - legs_in
        s.bar((lo, 1.3), (lo, 14.7))
        s.bar((hi, 1.3), (hi, 14.7))
        s.bar((1.3, lo), (14.7, lo))
        s.bar((1.3, hi), (14.7, hi))
    else:
        s.msp.add_circle((50, 50), 8, dxfattribs={"layer": "Beton"})
        for k in range(8):
            a = k * 3.14159265 / 4
            s.msp.add_circle((50 + 6.3 * ezdxf.math.Vec2.from_angle(a).x,
                              50 + 6.3 * ezdxf.math.Vec2.from_angle(a).y), 0.5,
                             dxfattribs={"layer": "Karkas"})
        s.msp.add_arc((50, 50), hoop, 0, 359.9, dxfattribs={"layer": "Karkas"})
    return s


def bill_texts(mark, classes, columns, grand):
    """A steel bill of one tier as texts at the places the bill writes them, (x, y, text): its
    mark column at 107 and its "Всего" at 409, the classes' names at their x, and for each
    column (x, diameter or None for the class's "Итого", mass)."""
    texts = [(245, 271.5, "ВЕДОМОСТЬ РАСХОДА СТАЛИ, кг"), (265, 253, "Арматура класса"),
             (107, 253, "Марка"), (409, 245, "Всего"), (107, 221, mark), (409, 221, grand)]
    texts += [(x, 245, name) for x, name in classes]
    for x, d, kg in columns:
        if d is None:
            texts += [(x, 229, "Итого"), (x, 221, kg)]
        else:
            texts += [(x, 229, SIGN), (x + 2.7, 229, d), (x + 3, 221, kg)]
    return texts


def wide_bill():
    """A bill as wide as a floor of many diameters makes it: its mark column and its last class
    lie more than 120 mm from the tier's class heading."""
    return bill_texts("Перекрытие", [(163, "A-I"), (289, "A-III"), (391, "Bp-I")],
                      [(129.9, "6", "390.0"), (193, None, "390.0"), (225, "10", "77.3"),
                       (373, None, "77.3"), (381.9, "3", "10.7"), (397, None, "10.7")], "478.0")


def spec_texts(top, rows, title):
    """A specification's head under its title and its rows of bars, as (x, y, text, halign):
    rows of (position, diameter, length, quantity, unit mass) below a "Детали" heading."""
    texts = [(112, top + 11, title, 1), (27, top, "Поз.", 1), (178, top + 3, "Масса", 1),
             (127, top - 12, "Детали", 1)]
    for k, (pos, d, length, qty, kg) in enumerate(rows):
        y = top - 20 - 8 * k
        texts += [(28, y, pos, 1), (98, y, SIGN, 0),
                  (101.6, y, "%s A-I ГОСТ 5781-82* L=%s" % (d, length), 0),
                  (165, y, qty, 1), (178, y, kg, 1)]
    return texts


class Bill:
    """A sheet of texts alone, each centred unless it says otherwise."""

    class Text:
        def __init__(self, x, y, text, halign=1):
            self.x, self.y, self.text, self.halign, self.layer = x, y, text, halign, "Text"

    def __init__(self, texts, number=32):
        self.number, self.title = number, ""
        self.all = [self.Text(*t) for t in texts]

    def in_title_block(self, t):
        return False


def main():
    failures = []

    def judge(what, errors, expected):
        ok = len(errors) == len(expected) and all(any(e in f for f in errors) for e in expected)
        if not ok:
            failures.append("%s: %s" % (what, errors))

    with tempfile.TemporaryDirectory() as folder:
        for k, (what, s, expected) in enumerate(chain_cases()):
            drawing = s.read(folder, "chain%d" % k)
            judge(what, drawn_steel.check_chains(drawn_steel.chains(drawing), "sheet 1"),
                  expected)
        for k, (what, s, bars, expected) in enumerate(bar_cases()):
            drawing = s.read(folder, "bar%d" % k)
            judge(what, drawn_steel.check_product_bars(Frameless(), drawing,
                                                       product_table("КР3", bars), "sheet 1"),
                  expected)
        for k, (what, s, expected) in enumerate((
                ("bars inside their tie", section(), []),
                ("a tie one bar in from its bars", section(legs_in=1.0),
                 ["lies outside its tie"] * 4),
                ("bars inside their hoop", section(hoop=6.85), []),
                ("a hoop inside its bars", section(hoop=6.3), ["lies outside its hoop"] * 8))):
            # Each sheet a file of its own: the shared reading keeps a file it has read.
            drawing = s.read(folder, "section%d" % k)
            errors = drawn_steel.check_column_sections(drawing, "sheet 1")
            judge(what, errors, expected)
            if expected and len(errors) != len(expected):
                failures.append("%s: %d errors, not %d" % (what, len(errors), len(expected)))
        for k, (what, bars, expected) in enumerate((
                ("a column's bars of their listed length",
                 [("1", 28, "A-III", 4150), ("2", 8, "A-I", 1620)], []),
                ("a column's bars listed longer than drawn", [("1", 28, "A-III", 4200)],
                 ["Км1 lists position 1 (28 A-III) at L=4200; its drawn dimensions give 4150"]))):
            drawing = column_sheet().read(folder, "column%d" % k)
            judge(what, drawn_steel.check_column_bars("Км1", drawing, column_table(bars),
                                                      "sheet 1"), expected)
    # A bill wider than 120 mm either side of its class heading is read whole.
    errors = []
    bills = steel_bills(Bill(wide_bill()), errors)
    judge("a wide steel bill", errors, [])
    expected = [("Перекрытие", {("A-I", 6): 390.0, ("A-III", 10): 77.3, ("Bp-I", 3): 10.7},
                 {"A-I": 390.0, "A-III": 77.3, "Bp-I": 10.7}, 478.0)]
    read = [(m, {k: v[0] for k, v in values.items()}, {k: v[0] for k, v in totals.items()},
             grand and grand[0]) for m, values, totals, grand in bills]
    if read != expected:
        failures.append("a wide steel bill reads %r" % read)
    # A beam's specification continued on the next sheet: its bill holds both parts.
    first = spec_texts(269, [("1", "8", "1000", "10", "0.39")], "СПЕЦИФИКАЦИЯ")
    first += [(28, 257, "Бм1", 1)]
    rest = spec_texts(109, [("2", "8", "500", "20", "0.20")], "СПЕЦИФИКАЦИЯ (продолжение)")
    bill = bill_texts("Балка Бм1", [(163, "A-I")], [(129.9, "8", "7.9"), (193, None, "7.9")],
                      "7.9")
    for what, sheets, expected in (
            ("a specification continued", [Bill(first, 1), Bill(rest + bill, 2)], []),
            ("a bill that leaves out the continued part",
             [Bill(first, 1), Bill(rest + [(x, y, t.replace("7.9", "3.9")) for x, y, t in bill],
                                   2)],
             ["A-I 8 3.9", "totals A-I at 3.9", "totals 3.9", "sum to 7.90"])):
        errors = []
        check_documents(sheets, {}, errors)
        judge(what, errors, expected)
    # A part of the summary specification that begins with a column's row is the summary's, not
    # that column's specification.
    column = spec_texts(269, [("1", "8", "1000", "10", "0.39")], "СПЕЦИФИКАЦИЯ")
    column += [(28, 257, "Км1", 1)]
    column_bill = bill_texts("Колонна Км1", [(163, "A-I")],
                             [(129.9, "8", "3.9"), (193, None, "3.9")], "3.9")
    summary = Bill(spec_texts(269, [("7", "8", "500", "400", "0.20")],
                              "СПЕЦИФИКАЦИЯ (продолжение)") + [(28, 257, "Км1", 1)], 3)
    summary.title = "Спецификация сводная"
    errors = []
    check_documents([Bill(column + column_bill, 2), summary], {}, errors)
    judge("a summary's part that begins with a column", errors, [])
    # A known fault of the product set: printed as KNOWN on its row only.
    known = [(2, drawn_steel.re.compile(r"L=950; its drawn dimensions give 860$"), "why")]
    error = "product sheet 8: КР7 lists position 2 (6 A-I) at L=950; its drawn dimensions give 860"
    out = io.StringIO()
    with redirect_stdout(out):
        left = drawn_steel.without_known([error], 2, known, "floor: ")
        other = drawn_steel.without_known([error], 3, known)
    judge("a known fault", left, [])
    judge("a known fault of another row", other, ["L=950"])
    if "KNOWN floor: product sheet 8" not in out.getvalue():
        failures.append("a known fault is not printed: %r" % out.getvalue())
    for f in failures:
        print("FAILED %s" % f)
    print("FAILED" if failures else "OK")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
