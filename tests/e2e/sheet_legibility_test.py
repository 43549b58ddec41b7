#!/usr/bin/python3
"""The legibility check finds each kind of fault on small sheets made here, and passes the
sheets that show the same things legibly: texts over texts (run together, or a callout on a
dimension), two values on one baseline, a line through a text (a leader, a dimension's own line
and a bubble that keep clear of it pass), a cut mark on a chain or in an axis bubble, a cut
mark's number beside a section's title, a note past the frame, a text in the title block, a
title-block text wider than its cell; the boxes lean with the text style's obliquing; a text
written twice at one place is one text; an accepted line that finds nothing is GONE; the list of
open faults is written, read back, and fails a run that finds a fault it lacks or lacks one it
holds."""
import os
import subprocess
import sys
import tempfile

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import sheet_legibility  # noqa: E402


def rectangle(msp, x0, y0, x1, y1):
    for a, b in (((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)),
                 ((x0, y1), (x0, y0))):
        msp.add_line(a, b, dxfattribs={"layer": "Ramka"})


def sheet(path, texts, shapes=(), oblique=15.0):
    """An A4 landscape sheet: border, frame, a title block of 185 x 55 mm with one cell line,
    the texts (x, y, text, halign, rotation[, layer]) in the sheets' text style (2.5 mm, width
    0.7, leaning `oblique`°, which the entities do not repeat), and the shapes: ("line", layer,
    (x0, y0), (x1, y1)), ("thick", layer, (x0, y0), (x1, y1)) (a polyline 0.5 mm wide),
    ("dashed", layer, (x0, y0), (x1, y1)) (a dash-dotted line, as an axis is drawn),
    ("circle", layer, (x, y), r)."""
    doc = ezdxf.new("R2000")
    doc.linetypes.add("CENTER", pattern=[2.0, 1.25, -0.25, 0.25, -0.25], description="Center")
    doc.styles.new("ZEMBRAL", dxfattribs={"font": "Romans.shx", "width": 0.7,
                                          "oblique": oblique})
    msp = doc.modelspace()
    rectangle(msp, 0, -5, 297, 205)
    rectangle(msp, 7, 0, 292, 185)
    msp.add_line((107, 55), (292, 55), dxfattribs={"layer": "Ramka"})
    msp.add_line((107, 55), (107, 0), dxfattribs={"layer": "Ramka"})
    msp.add_line((172, 55), (172, 0), dxfattribs={"layer": "Ramka"})
    for t in texts:
        x, y, text, halign, rotation = t[:5]
        layer = t[5] if len(t) > 5 else "Text"
        e = msp.add_text(text, dxfattribs={"height": 2.5, "width": 0.7, "rotation": rotation,
                                           "layer": layer, "insert": (x, y),
                                           "style": "ZEMBRAL"})
        if halign:
            e.dxf.halign = halign
            e.dxf.align_point = (x, y)
    for kind, layer, a, b in shapes:
        if kind == "line":
            msp.add_line(a, b, dxfattribs={"layer": layer})
        elif kind == "dashed":
            msp.add_line(a, b, dxfattribs={"layer": layer, "linetype": "CENTER"})
        elif kind == "thick":
            msp.add_polyline2d([a, b], dxfattribs={"layer": layer, "default_start_width": 0.5,
                                                   "default_end_width": 0.5})
        else:
            msp.add_circle(a, b, dxfattribs={"layer": layer})
    doc.saveas(path)


def chain(layer, x0, x1, y, marks):
    """A horizontal dimension chain at y from x0 to x1: its line, a tick at 45° and an extension
    line 4 mm long (from 1 mm above the line down) at x0, x1 and each mark between."""
    out = [("line", layer, (x0 - 2, y), (x1 + 2, y))]
    for x in [x0] + list(marks) + [x1]:
        out.append(("line", layer, (x - 1, y - 1), (x + 1, y + 1)))
        out.append(("line", layer, (x, y + 1), (x, y - 3)))
    return out


def cut_mark(x, y, number, up=True):
    """A cut mark as the beam sheets draw it: the shaft from y 6 mm up, the arrow from its middle
    8 mm to the right with its two barbs, the number over the arrow (up) or under the shaft."""
    strokes = [("thick", "Text", (x, y), (x, y + 6)), ("thick", "Text", (x, y + 3), (x + 8, y + 3)),
               ("thick", "Text", (x + 4, y + 2.7), (x, y + 3)),
               ("thick", "Text", (x, y + 3), (x + 4, y + 3.3))]
    return strokes, (x + 6, y + 4 if up else y - 3, number, 1, 0)


CASES = [
    # Texts over texts.
    ("clean", [(50, 100, "805", 1, 0), (60, 100, "805", 1, 0), (50, 110, "шаг 200", 0, 0)], [],
     []),
    ("run together", [(50, 100, "805", 1, 0), (54, 100, "805", 1, 0)], [],
     ["'805' at (50.0, 100.0) over '805'"]),
    ("a callout on a dimension", [(50, 100, "С10", 1, 0), (52, 101, "335", 1, 0)], [], ["over"]),
    ("turned texts side by side", [(50, 100, "335", 1, 90), (53, 100, "335", 1, 90)], [], []),
    ("turned texts on each other", [(50, 100, "1500", 1, 90), (51, 101, "1500", 1, 90)], [],
     ["over"]),
    ("one text twice", [(50, 100, "805", 1, 0), (50, 100, "805", 1, 0)], [], []),
    # Two values on one baseline: 0.3 mm apart read as one, 0.8 mm apart as two; a sign before
    # its value is no value of its own; a value over another is on another line.
    ("values 0.3 mm apart", [(50, 100, "805", 0, 0), (55.3, 100, "200", 0, 0)], [],
     ["'805' at (50.0, 100.0) runs into '200' at (55.3, 100.0)"]),
    ("values 0.8 mm apart", [(50, 100, "805", 0, 0), (55.8, 100, "200", 0, 0)], [], []),
    ("turned values 0.3 mm apart", [(50, 100, "1850", 0, 90), (50, 106.97, "200", 0, 90)], [],
     ["'1850' at (50.0, 100.0) runs into '200'"]),
    ("a sign and its value", [(50, 100, "\u2205", 0, 0), (51.9, 100, "12 A-III", 0, 0)], [], []),
    ("values over each other", [(50, 100, "805", 0, 0), (50, 103, "200", 0, 0)], [], []),
    # Lines through texts: through the middle, through the last digit (an extension line of a
    # value wider than its dimension), along its foot (a shelf), ending at its box (a leader),
    # its dimension line under it, a bubble round a number and a circle through one.
    ("a leader through a value", [(50, 100, "270", 0, 0)],
     [("line", "Karkas_T", (48, 101.2), (60, 101.3))], ["'270' at (50.0, 100.0) struck by"]),
    ("an extension line through the last digit", [(50, 100, "1200", 1, 0)],
     [("line", "Dimension", (53, 99), (53, 104))], ["'1200' at (50.0, 100.0) struck by"]),
    ("a shelf under a callout", [(50, 100, "5-2 шт.", 0, 0)],
     [("line", "Karkas_T", (49, 99.9), (62, 99.9))], []),
    ("a leader to a callout's box", [(50, 100, "5-2 шт.", 0, 0)],
     [("line", "Karkas_T", (40, 90), (50, 100))], []),
    ("a value over its dimension line", [(50, 100.5, "3000", 1, 0)],
     chain("Dimension", 35, 65, 100, []), []),
    ("a bubble round its number", [(50, 98.75, "3", 1, 0)], [("circle", "Axis", (50.3, 100), 4)],
     []),
    ("a circle through a number", [(50, 98.75, "3", 1, 0)],
     [("circle", "Axis", (50.3, 101.5), 1)], ["'3' at (50.0, 98.8) struck by"]),
    # The style's obliquing: the top of "805" leans 0.67 mm past its foot into a line 0.25 mm
    # past the foot's end, and past the frame.
    ("a line by the leaning end", [(50, 100, "805", 0, 0)],
     [("line", "Beton", (55.0, 99), (55.0, 104))], ["'805' at (50.0, 100.0) struck by"]),
    ("a note leaning past the frame", [(286.8, 100, "805", 0, 0)], [], ["crosses the frame"]),
    # Cut marks on a chain, clear of it, on an extension line far from its chain line, on an axis
    # chain, in a bubble and beside it; a cut mark's number by a section's title.
    ("a cut mark on a chain", [(118, 121, "2280", 1, 0, "Dimension"), cut_mark(100, 118, "1")[1]],
     chain("Dimension", 90, 130, 120, []) + cut_mark(100, 118, "1")[0],
     ["cut mark '1' at (106.0, 122.0) crosses the chain of '2280'"]),
    ("a cut mark over a chain", [(118, 121, "2280", 1, 0, "Dimension"), cut_mark(100, 123, "1")[1]],
     chain("Dimension", 90, 130, 120, []) + cut_mark(100, 123, "1")[0], []),
    ("a cut mark across an extension line", [cut_mark(86, 130, "1")[1]],
     chain("Dimension", 90, 130, 120, []) + [("line", "Dimension", (90, 117), (90, 140))]
     + cut_mark(86, 130, "1")[0], []),
    ("a cut mark on an axis chain", [(150, 131, "24000", 1, 0, "Axis"), cut_mark(160, 128, "3")[1]],
     chain("Axis", 100, 200, 130, [150]) + cut_mark(160, 128, "3")[0],
     ["cut mark '3' at (166.0, 132.0) crosses the chain of '24000'"]),
    # An axis line carries the ticks of the chains across it, but is no chain: a cut mark's
    # arrow over it far from those chains crosses none.
    ("a cut mark across an axis line",
     [(130, 121, "4800", 1, 0, "Dimension"), (130, 115, "4800", 1, 0, "Axis"),
      (150, 104, "2", 1, 0, "Axis"), cut_mark(146, 150, "1")[1]],
     chain("Dimension", 110, 150, 120, []) + chain("Axis", 110, 150, 114, [])
     + [("dashed", "Axis", (150, 108), (150, 180))] + cut_mark(146, 150, "1")[0], []),
    ("a cut mark in a bubble", [(150, 98.75, "3", 1, 0, "Axis"), cut_mark(153, 93, "2", False)[1]],
     [("circle", "Axis", (150.3, 100), 4)] + cut_mark(153, 93, "2", False)[0],
     ["cut mark '2' at (159.0, 90.0) enters the bubble of axis '3'"]),
    ("a cut mark by a bubble", [(150, 98.75, "3", 1, 0, "Axis"), cut_mark(155, 93, "2", False)[1]],
     [("circle", "Axis", (150.3, 100), 4)] + cut_mark(155, 93, "2", False)[0], []),
    ("a cut mark's number by a section title",
     [cut_mark(100, 150, "2", False)[1], (112, 147, "2 - 2", 1, 0)], cut_mark(100, 150, "2")[0],
     ["cut mark number '2' at (106.0, 147.0) stands"]),
    ("a cut mark's number off a section title",
     [cut_mark(100, 150, "2", False)[1], (114, 147, "2 - 2", 1, 0)], cut_mark(100, 150, "2")[0],
     []),
    # The frame and the title block.
    ("a note past the frame",
     [(250, 150, "Примечание: в пределах отверстия стержни разрезать", 0, 0)], [],
     ["crosses the frame"]),
    ("a text in the title block", [(100, 50, "Примечание", 0, 0)], [], ["enters the title block"]),
    ("a cell's text past its cell",
     [(110, 20, "очень длинное название листа проекта нашего здания", 0, 0)], [],
     ["leaves its cell"]),
    ("the edge texts below the frame", [(172, -4, "Копировал", 0, 0)], [], []),
]

# The same sheets with an upright text style: what only the lean made a fault is none.
UPRIGHT = {"a line by the leaning end": [], "a note leaning past the frame": []}


def faults_of(folder, texts, shapes, oblique):
    path = os.path.join(folder, "sheet.dxf")
    sheet(path, texts, shapes, oblique)
    return [str(f) for f in sheet_legibility.check_sheet("test", 1, "scheme", path)]


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        runs = [(name, texts, shapes, expected, 15.0) for name, texts, shapes, expected in CASES]
        runs += [(name + " upright", texts, shapes, UPRIGHT[name], 0.0)
                 for name, texts, shapes, _ in CASES if name in UPRIGHT]
        for name, texts, shapes, expected, oblique in runs:
            faults = faults_of(folder, texts, shapes, oblique)
            ok = len(faults) == len(expected) and all(
                any(e in f for f in faults) for e in expected)
            if not ok:
                failures += 1
                print("FAILED %s: %s" % (name, faults))
        # A run over a set: a fault not accepted fails it; an accepted line of a kind the sets
        # hold that finds nothing is GONE.
        path = os.path.join(folder, "1.dxf")
        sheet(path, [(50, 100, "805", 1, 0), (54, 100, "805", 1, 0)])
        run = subprocess.run([sys.executable, os.path.join(HERE, "sheet_legibility.py"),
                              "--working", "test", "1:3:" + path], capture_output=True, text=True)
        if run.returncode == 0 or "FAULT test sheet 1 scheme" not in run.stdout:
            failures += 1
            print("FAILED the set run: %s" % run.stdout)
        # The open faults: written, then read back; a fault mended, or a new one, fails the
        # run until the list is made again; another set's lines stay as they are.
        listing = os.path.join(folder, "open.txt")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("legibility\tother A4 KZH\ttop\t'805' over '805'\n")
        check = [sys.executable, os.path.join(HERE, "sheet_legibility.py"), "--open", listing,
                 "--working", "test"]

        def run_open(texts, *flags):
            sheet(path, texts)
            return subprocess.run(check[:2] + list(flags) + check[2:] + ["1:3:" + path],
                                  capture_output=True, text=True)
        steps = [
            ("written", [(50, 100, "805", 1, 0), (54, 100, "805", 1, 0)], ["--write-open"], 0,
             "OPEN test sheet 1 scheme: '805' at (50.0, 100.0) over '805'"),
            ("read back", [(50, 100, "805", 1, 0), (54, 100, "805", 1, 0)], [], 0, "OPEN"),
            ("a new fault", [(50, 100, "805", 1, 0), (54, 100, "805", 1, 0),
                             (50, 150, "805", 1, 0), (54, 150, "805", 1, 0)], [], 1, "FAULT"),
            ("mended", [(50, 100, "805", 1, 0)], [], 1,
             "MENDED open fault of test scheme no longer occurs: '805' over '805'"),
            ("written again", [(50, 100, "805", 1, 0)], ["--write-open"], 0, "OK"),
        ]
        for what, texts, flags, status, line in steps:
            run = run_open(texts, *flags)
            if run.returncode != status or line not in run.stdout:
                failures += 1
                print("FAILED the open faults %s: %s" % (what, run.stdout))
        with open(listing, encoding="utf-8") as f:
            kept = [l for l in f if not l.startswith("#")]
        if kept != ["legibility\tother A4 KZH\ttop\t'805' over '805'\n"]:
            failures += 1
            print("FAILED the open faults of another set: %s" % kept)
        accepted = sheet_legibility.accepted_lines()
        kinds = {k for k, _, _ in accepted}
        if "top" in kinds:
            path = os.path.join(folder, "2.dxf")
            sheet(path, [])
            run = subprocess.run([sys.executable, os.path.join(HERE, "sheet_legibility.py"),
                                  "--working", "test", "2:9:" + path], capture_output=True,
                                 text=True)
            if run.returncode == 0 or "GONE" not in run.stdout:
                failures += 1
                print("FAILED the GONE line: %s" % run.stdout)
    print("FAILED" if failures else "OK")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
