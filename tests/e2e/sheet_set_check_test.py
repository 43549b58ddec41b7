#!/usr/bin/python3
"""The set check reads the margin columns beside the frame only where they stand (in the binding
margin, on layer Ramka, with --margin), the products of an A3 product sheet from the first to the
last mark of its designation, and the register rows beside an A3 title block and down to the
small title block of a later sheet; small sheets made here show each rule and the fault it still
finds; the checks read their sheets from lists in files and refuse a sheet argument they cannot
read."""
import os
import sys
import tempfile

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import sheet_files  # noqa: E402
import sheet_set_check as check  # noqa: E402
from sheet_legibility_test import rectangle  # noqa: E402


def a4_portrait(path, texts):
    """Border, frame bound on the left (20 mm), and the texts (x, y, text, layer, rotation)."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    rectangle(msp, 0, -5, 210, 292)
    rectangle(msp, 20, 0, 205, 287)
    for x, y, text, layer, rotation in texts:
        msp.add_text(text, dxfattribs={"height": 2.5, "width": 0.7, "rotation": rotation,
                                       "layer": layer, "insert": (x, y)})
    doc.saveas(path)


def outside_errors(path, margin):
    sheet = check.Sheet(1, 3, path)
    check.check_sheet(sheet, False, None, margin)
    return [e for e in sheet.errors if "outside the frame" in e]


def main():
    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(what)

    # The products an A3 sheet holds.
    cases = [
        ("P.И-КР1-КР3", ["P.И-КР1", "P.И-КР2", "P.И-КР3"]),
        ("P.И-С4-С5", ["P.И-С4", "P.И-С5"]),
        ("P.И-КР7", ["P.И-КР7"]),
        ("2026-014-КЖ3.И-КР16-КР17", ["2026-014-КЖ3.И-КР16", "2026-014-КЖ3.И-КР17"]),
        ("P.И-КР1-С3", ["P.И-КР1-С3"]),  # not one kind of product: the designation itself
        ("P.И-КР5-КР3", ["P.И-КР5-КР3"]),  # backwards: the designation itself
    ]
    for designation, held in cases:
        got = check.held_products(designation)
        expect(got == held, "%s holds %s, not %s" % (designation, got, held))

    # Texts beside the frame: a margin caption (layer Ramka, in the binding margin), the same
    # caption past the sheet border, a drawing's text in the margin.
    with tempfile.TemporaryDirectory() as folder:
        cases = [
            ("a margin caption", (12, 12, "Инв. N подл", "Ramka", 90), [1, 0]),
            ("a caption past the border", (-4, 12, "Инв. N подл", "Ramka", 90), [1, 1]),
            ("a drawing's text in the margin", (12, 120, "Бм1", "Text", 0), [1, 1]),
        ]
        for what, text, expected in cases:
            path = os.path.join(folder, "sheet.DXF")
            a4_portrait(path, [text])
            got = [len(outside_errors(path, margin)) for margin in (False, True)]
            expect(got == expected, "%s: %s errors without and with --margin, not %s"
                   % (what, got, expected))

        # The list of the product documents of a later sheet of the general data runs down to its
        # small title block (15 mm): the products listed beside it are listed.
        for block_top, errors in ((16, 0), (56, 1)):
            general = check.Sheet(2, 1, "2.DXF")
            general.frame, general.block_top = (20, 0, 415, 292), block_top
            general.texts = [(260, 30, "P.И-КР5"), (292, 30, "Каркас плоский КР5")]
            cage = check.Sheet(3, 2, "3.DXF")
            cage.frame, cage.designation, cage.title = (20, 0, 415, 292), "P.И-КР5", "Каркас КР5"
            got = check.check_product_register([general, cage])
            expect(len(got) == errors, "a product listed beside a title block %d mm high: %s"
                   % (block_top - 1, got))

        # The command lines the checks share: sheets listed in a file (@LIST), sets by name, and
        # what they refuse.
        listed = os.path.join(folder, "sheets.txt")
        with open(listed, "w", encoding="utf-8") as f:
            f.write("--working\nfloor A4 KZH\n1:3:/a/1.DXF\n\n2:5:/a/b c/2.DXF\n")
        argv = sheet_files.arguments(["--margin", "@" + listed])
        expect(argv == ["--margin", "--working", "floor A4 KZH", "1:3:/a/1.DXF",
                        "2:5:/a/b c/2.DXF"], "the list reads as %s" % argv)
        sets = sheet_files.named_sets(argv[1:], ("--working", "--products"))
        expect([(m, n, [(s.number, s.row, s.path) for s in sheets]) for m, n, sheets in sets]
               == [("--working", "floor A4 KZH", [(1, 3, "/a/1.DXF"), (2, 5, "/a/b c/2.DXF")])],
               "the sets read as %s" % sets)
        refused = [["3:x:/a.DXF"], ["/a.DXF"], ["1:2:/a.DXF", "--pdf"], ["@/no/such/list"]]
        for args in refused:
            try:
                sheet_files.arguments(args)
                sheet_files.take_option(args, "--pdf")
                [sheet_files.sheet_arg(a) for a in args]
                expect(False, "%s is taken" % args)
            except sheet_files.Usage:
                pass

    for f in failures:
        print("FAIL %s" % f)
    print("FAILED" if failures else "OK")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
