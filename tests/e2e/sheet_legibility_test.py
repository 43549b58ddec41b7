#!/usr/bin/python3
"""The legibility check finds each kind of fault on small sheets made here, and passes a clean
one: texts over texts (run together, or a callout on a dimension), a note past the frame, a text
in the title block, a title-block text wider than its cell; a text written twice at one place is
one text; an accepted line that finds nothing is GONE."""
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


def sheet(path, texts):
    """An A4 landscape sheet: border, frame, a title block of 185 x 55 mm with one cell line,
    and the texts (x, y, text, halign, rotation)."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    rectangle(msp, 0, -5, 297, 205)
    rectangle(msp, 7, 0, 292, 185)
    msp.add_line((107, 55), (292, 55), dxfattribs={"layer": "Ramka"})
    msp.add_line((107, 55), (107, 0), dxfattribs={"layer": "Ramka"})
    msp.add_line((172, 55), (172, 0), dxfattribs={"layer": "Ramka"})
    for x, y, text, halign, rotation in texts:
        e = msp.add_text(text, dxfattribs={"height": 2.5, "width": 0.7, "rotation": rotation,
                                           "layer": "Text", "insert": (x, y)})
        if halign:
            e.dxf.halign = halign
            e.dxf.align_point = (x, y)
    doc.saveas(path)


CASES = [
    ("clean", [(50, 100, "805", 1, 0), (60, 100, "805", 1, 0), (50, 110, "шаг 200", 0, 0)], []),
    ("run together", [(50, 100, "805", 1, 0), (54, 100, "805", 1, 0)], ["'805' at (50.0, 100.0) over '805'"]),
    ("a callout on a dimension", [(50, 100, "С10", 1, 0), (52, 101, "335", 1, 0)], ["over"]),
    ("turned texts side by side", [(50, 100, "335", 1, 90), (53, 100, "335", 1, 90)], []),
    ("turned texts on each other", [(50, 100, "1500", 1, 90), (51, 101, "1500", 1, 90)], ["over"]),
    ("a note past the frame", [(250, 150, "Примечание: в пределах отверстия стержни разрезать", 0, 0)],
     ["crosses the frame"]),
    ("a text in the title block", [(100, 50, "Примечание", 0, 0)], ["enters the title block"]),
    ("a cell's text past its cell", [(110, 20, "очень длинное название листа проекта нашего здания", 0, 0)],
     ["leaves its cell"]),
    ("one text twice", [(50, 100, "805", 1, 0), (50, 100, "805", 1, 0)], []),
    ("the edge texts below the frame", [(172, -4, "Копировал", 0, 0)], []),
]


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, texts, expected in CASES:
            path = os.path.join(folder, "sheet.dxf")
            sheet(path, texts)
            faults = sheet_legibility.check_sheet("test", 1, "scheme", path)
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
