#!/usr/bin/python3
"""Reads DXF drawings with ezdxf, audits them and reports what they hold.

Usage: dxf_check.py FILE [--expect TYPE=N]... [--expect-layer LAYER:TYPE=N]... [--text TEXT]...
                    [FILE [...]]...

The options after a file name are that file's expectations. For every file it prints, one a line:
  FILE <path>
  ENTITY <type> <count>            entities of each type in model space
  LAYER <layer> <type> <count>     the same per layer
  TEXT <layer> <text>              every TEXT, as ezdxf decoded it (UTF-8)
  ERROR <message>                  a load or audit error, or a rule or expectation not met
  OK <path> or FAILED <path>
and finally OK when every file passed, else FAILED; the exit status is 0 only for OK.

A file passes when it loads, its audit finds no errors, the reader keeps every entity that the
ENTITIES section of the raw text holds (and every vertex of its polylines), every entity and
sub-entity of that section has a handle (group 5), no handle occurs twice, $HANDSEED is above every
handle of the file, and every --expect, --expect-layer and --text holds (--text: some TEXT reads
exactly so).
Run it with Debian's /usr/bin/python3, which sees the python3-ezdxf package.
"""
import collections
import sys

# Records that belong to the entity before them rather than standing on their own.
SUB_ENTITIES = ("VERTEX", "SEQEND", "ATTRIB")
OPTIONS = ("--expect", "--expect-layer", "--text")


class Job:
    def __init__(self, path):
        self.path = path
        self.expect = []
        self.expect_layer = []
        self.text = []


def parse_args(argv):
    """The files in order, each with the expectations that follow it."""
    jobs = []
    i = 0
    while i < len(argv):
        arg = argv[i]
        if arg in OPTIONS:
            if not jobs or i + 1 >= len(argv):
                raise SystemExit("usage: %s needs a file before it and a value after it" % arg)
            getattr(jobs[-1], arg[2:].replace("-", "_")).append(argv[i + 1])
            i += 2
        else:
            jobs.append(Job(arg))
            i += 1
    if not jobs:
        raise SystemExit(__doc__)
    return jobs


def raw_pairs(data):
    """(line number, group code, value) of the raw file; the code None when it is not a number.

    The lines are split at line feeds only: a CP1251 text may hold bytes that other line breaks
    of Unicode would split at.
    """
    lines = data.split(b"\n")
    for n in range(0, len(lines) - 1, 2):
        try:
            code = int(lines[n])
        except ValueError:
            code = None
        yield n + 1, code, lines[n + 1].strip().decode("latin-1")


class RawFacts:
    """What the raw text of the file says, read without the reader."""

    def __init__(self, data):
        self.entities = 0         # entities standing on their own in the ENTITIES section
        self.vertices = 0         # VERTEX records in the ENTITIES section
        self.without_handle = []  # (line, type) of records in ENTITIES that have no group 5
        self.handles = collections.defaultdict(list)  # handle value -> lines where it stands
        self.bad_handles = []     # (line, value) of handles that are no hexadecimal number
        self.seed = None          # the $HANDSEED text, None when there is none
        self.structure = None     # the first structure problem met, if any

        section = None
        expect_name = False
        header_var = None
        record = None             # [line, type, has handle] of the ENTITIES record being read
        for line, code, value in raw_pairs(data):
            if code is None:
                self.structure = "line %d is no group code" % line
                break
            if code == 0:
                if record is not None and not record[2]:
                    self.without_handle.append((record[0], record[1]))
                record = None
                if value == "SECTION":
                    expect_name = True
                elif value == "ENDSEC":
                    section = None
                elif section == "ENTITIES" and value != "EOF":
                    record = [line + 1, value, False]
                    if value == "VERTEX":
                        self.vertices += 1
                    if value not in SUB_ENTITIES:
                        self.entities += 1
                continue
            if expect_name and code == 2:
                section = value
                expect_name = False
                continue
            expect_name = False
            if section == "HEADER":
                if code == 9:
                    header_var = value
                elif header_var == "$HANDSEED" and code == 5:
                    self.seed = value
                continue
            if code == 5 or (code == 105 and section == "TABLES"):
                if record is not None:
                    record[2] = True
                try:
                    self.handles[int(value, 16)].append(line + 1)
                except ValueError:
                    self.bad_handles.append((line + 1, value))
        if record is not None and not record[2]:
            self.without_handle.append((record[0], record[1]))


def handle_errors(facts):
    errors = []
    for line, kind in facts.without_handle[:5]:
        errors.append("%s at line %d has no handle" % (kind, line))
    if len(facts.without_handle) > 5:
        errors.append("%d more entities have no handle" % (len(facts.without_handle) - 5))
    for line, value in facts.bad_handles[:5]:
        errors.append("handle %r at line %d is no hexadecimal number" % (value, line))
    repeated = [(h, lines) for h, lines in facts.handles.items() if len(lines) > 1]
    for handle, lines in sorted(repeated)[:5]:
        errors.append("handle %X stands %d times (lines %s)"
                      % (handle, len(lines), ", ".join(str(n) for n in lines[:4])))
    if len(repeated) > 5:
        errors.append("%d more handles stand more than once" % (len(repeated) - 5))
    if facts.seed is None:
        errors.append("the header has no $HANDSEED")
    else:
        try:
            seed = int(facts.seed, 16)
        except ValueError:
            seed = None
            errors.append("$HANDSEED %r is no hexadecimal number" % facts.seed)
        top = max(facts.handles) if facts.handles else None
        if seed is not None and top is not None and seed <= top:
            errors.append("$HANDSEED %X is not above the handle %X" % (seed, top))
    return errors


def check(ezdxf, job):
    """Prints the report of one file; returns True when it passed."""
    print("FILE %s" % job.path)
    errors = []
    try:
        with open(job.path, "rb") as f:
            data = f.read()
    except IOError as exc:
        errors.append("cannot read the file: %s" % exc)
        return finish(job, errors)
    facts = RawFacts(data)
    if facts.structure:
        errors.append("damaged DXF structure: %s" % facts.structure)

    try:
        doc = ezdxf.readfile(job.path)
    except ezdxf.DXFStructureError as exc:
        errors.append("damaged DXF structure: %s" % exc)
        return finish(job, errors)
    except Exception as exc:  # any other failure of the reader is a failure of the file
        errors.append("the reader failed: %s: %s" % (type(exc).__name__, exc))
        return finish(job, errors)

    auditor = doc.audit()
    for error in auditor.errors:
        errors.append("audit: %s" % error.message)

    by_type = collections.Counter()
    by_layer = collections.Counter()
    texts = []
    kept = 0
    kept_vertices = 0
    for layout in doc.layouts:
        for entity in layout:
            kept += 1
            if entity.dxftype() == "POLYLINE":
                kept_vertices += len(entity.vertices)
    for entity in doc.modelspace():
        kind = entity.dxftype()
        layer = entity.dxf.get("layer", "0")
        by_type[kind] += 1
        by_layer[(layer, kind)] += 1
        if kind == "TEXT":
            texts.append((layer, entity.dxf.get("text", "")))

    for kind in sorted(by_type):
        print("ENTITY %s %d" % (kind, by_type[kind]))
    for layer, kind in sorted(by_layer):
        print("LAYER %s %s %d" % (layer, kind, by_layer[(layer, kind)]))
    for layer, text in texts:
        print("TEXT %s %s" % (layer, text))

    if kept < facts.entities:
        errors.append("the file holds %d entities, the reader kept %d after the audit"
                      % (facts.entities, kept))
    if kept_vertices < facts.vertices:
        errors.append("the file holds %d vertices, the reader kept %d after the audit"
                      % (facts.vertices, kept_vertices))
    errors.extend(handle_errors(facts))

    for item in job.expect:
        kind, _, count = item.partition("=")
        if by_type[kind] != int(count):
            errors.append("expected %s %s, found %d" % (count, kind, by_type[kind]))
    for item in job.expect_layer:
        key, _, count = item.partition("=")
        layer, _, kind = key.partition(":")
        if by_layer[(layer, kind)] != int(count):
            errors.append("expected %s %s on layer %s, found %d"
                          % (count, kind, layer, by_layer[(layer, kind)]))
    found = set(text for _, text in texts)
    for text in job.text:
        if text not in found:
            errors.append("no TEXT reads %r" % text)
    return finish(job, errors)


def finish(job, errors):
    for error in errors:
        print("ERROR %s" % error)
    print("%s %s" % ("FAILED" if errors else "OK", job.path))
    return not errors


def main():
    jobs = parse_args(sys.argv[1:])
    try:
        import ezdxf
    except ImportError as exc:
        print("ERROR ezdxf is not available: %s" % exc)
        print("FAILED")
        return 1
    passed = [check(ezdxf, job) for job in jobs]
    print("OK" if all(passed) else "FAILED")
    return 0 if all(passed) else 1


if __name__ == "__main__":
    sys.exit(main())
