#!/usr/bin/python3
"""Checks floors' two drawing sets in one run, as the three sheet checks read them: every sheet
and each set as a set (sheet_set_check.py), every text legible where it stands
(sheet_legibility.py), and the steel of both sets (steel_check.py). Each sheet's file is read
once for all three; the floors are checked side by side, one process a floor.

Usage: check_sets.py [--partial] [--open LIST] [--write-open] FLOOR...
where each FLOOR is --floor NAME [--margin] NUMBER:ROW:FILE... --products NUMBER:ROW:FILE...

NAME names the floor and its format ("seed 7 A3"); its sets are "NAME KZH" (the working
drawings, whose sheets come first) and "NAME KZHI" (the product set, after --products), each
sheet given as in sheet_set_check.py (an argument @LIST stands for the lines of the file LIST).
--margin: the floor's title blocks carry the margin columns. --partial: the floors given are
some of those the accepted list of the legibility check was made from.

The faults the checks find that are not mended yet are the open faults of the sets
(open_sheet_faults.txt beside this script, or --open LIST; see sheet_files.py), of the checks
"set", "legibility" and "steel": the set check's and the steel check's errors name their sheet's
kind and the texts, not the sheet's number or places. A fault the list holds is printed as OPEN,
one it lacks as FAULT, a listed one no longer found as MENDED; --write-open writes the sets'
open faults anew instead. Prints finally OK or FAILED (exit status 0 only for OK).
"""
import multiprocessing
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sheet_files  # noqa: E402
import sheet_legibility  # noqa: E402
import sheet_set_check  # noqa: E402
import steel_check  # noqa: E402

PLACE = re.compile(r"\s*\(\s*-?\d+(?:\.\d+)?(?:\s*,\s*-?\d+(?:\.\d+)?)+\s*\)")
SHEET = re.compile(r"^sheet (\d+)(?: \([^)]*\))?: ")
PRODUCT_SHEET = "product "  # the steel check's errors of a product sheet: "product sheet N: ..."


def without_places(error):
    """An error's text without the places it gives (points, boxes, and the dashes and commas
    between them)."""
    text = PLACE.sub("", error)
    text = re.sub(r"\s*-(?=\s|:|$)", "", text)
    text = re.sub(r"(?:\s*,)+\s*(?=:|$)", "", text)
    return re.sub(r":\s*$", "", text)


class Floor:
    def __init__(self, name):
        self.name = name
        self.margin = False
        self.working, self.products = [], []


def floors_of(argv):
    floors = []
    for group in sheet_files.split_at(argv, "--floor")[1:]:
        if not group:
            raise sheet_files.Usage("--floor needs the floor's name")
        floor = Floor(group[0])
        floor.margin, rest = sheet_files.take_flag(group[1:], "--margin")
        if "--products" not in rest:
            raise sheet_files.Usage("the floor %r has no --products" % floor.name)
        at = rest.index("--products")
        floor.working = [sheet_files.sheet_arg(a) for a in rest[:at]]
        floor.products = [sheet_files.sheet_arg(a) for a in rest[at + 1:]]
        if not floor.working or not floor.products:
            raise sheet_files.Usage("the floor %r needs the sheets of both sets" % floor.name)
        floors.append(floor)
    return floors


def error_fault(check, set_name, rows, products, error):
    """An error of the set or the steel check as a found fault: its sheet's kind by the sheet's
    number (the set's own kind "set" when it names no sheet) and its text without the sheet and
    the places."""
    m = SHEET.match(error)
    row = rows.get(int(m.group(1))) if m else None
    kind = sheet_files.kind_of(products, row) if row else "set"
    key = without_places(SHEET.sub("", error))
    return (set_name, kind, key, "%s: %s" % (set_name, error))


def check_floor(floor):
    """What one floor's checks found: (report lines, {check: found faults}, accepted lines
    matched, the kinds of its sheets)."""
    lines = []
    found = {"set": [], "legibility": [], "steel": []}
    for products, sheets in ((False, floor.working), (True, floor.products)):
        name = "%s %s" % (floor.name, "KZHI" if products else "KZH")
        records = [sheet_set_check.Sheet(s.number, s.row, s.path) for s in sheets]
        rows = {s.number: s.row for s in sheets}
        for e in sheet_set_check.check_whole_set(records, products, floor.margin,
                                                 report=lambda l: None):
            found["set"].append(error_fault("set", name, rows, products, e))
    sets = [(False, floor.name + " KZH", floor.working), (True, floor.name + " KZHI",
                                                          floor.products)]
    legible, matched = sheet_legibility.check_sets(sets, floor.margin,
                                                   sheet_legibility.accepted_lines(),
                                                   report=lines.append)
    found["legibility"] = legible
    argv = ["--floor", floor.name] + ["%d:%d:%s" % (s.number, s.row, s.path)
                                      for s in floor.working]
    argv += ["--products"] + ["%d:%d:%s" % (s.number, s.row, s.path) for s in floor.products]
    rows = {s.number: s.row for s in floor.working}
    made = {s.number: s.row for s in floor.products}
    prefix = floor.name + ": "
    for e in steel_check.check_pair(argv):
        e = e[len(prefix):] if e.startswith(prefix) else e
        # An error of a product sheet is the product set's; the others the working drawings'.
        if e.startswith(PRODUCT_SHEET):
            found["steel"].append(error_fault("steel", floor.name + " KZHI", made, True,
                                              e[len(PRODUCT_SHEET):]))
        else:
            found["steel"].append(error_fault("steel", floor.name + " KZH", rows, False, e))
    kinds = {sheet_files.kind_of(p, s.row) for p, _, sheets in sets for s in sheets}
    return lines, found, matched, kinds


def main(argv):
    try:
        argv = sheet_files.arguments(argv)
        partial, argv = sheet_files.take_flag(argv, "--partial")
        write, argv = sheet_files.take_flag(argv, "--write-open")
        listing, argv = sheet_files.take_option(argv, "--open")
        floors = floors_of(argv)
    except sheet_files.Usage as exc:
        raise SystemExit("%s\n\n%s" % (exc, __doc__)) from exc
    if not floors:
        raise SystemExit(__doc__)
    listing = listing or sheet_files.OPEN_FAULTS
    if len(floors) == 1:
        results = [check_floor(floors[0])]
    else:
        with multiprocessing.Pool(min(len(floors), os.cpu_count() or 1, 8)) as pool:
            results = pool.map(check_floor, floors)
    failures = 0
    names = {f.name + " KZH" for f in floors} | {f.name + " KZHI" for f in floors}
    matched, kinds = set(), set()
    for lines, _, m, k in results:
        for line in lines:
            print(line)
        matched |= m
        kinds |= k
    for check in ("set", "legibility", "steel"):
        found = [f for _, result, _, _ in results for f in result[check]]
        failures += sheet_files.hold_open(check, names, found, listing, write, check + " ")
    if not partial:
        failures += sheet_legibility.report_gone(sheet_legibility.accepted_lines(), matched, kinds)
    print("FAILED" if failures else "OK")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
