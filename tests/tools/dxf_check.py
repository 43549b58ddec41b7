#!/usr/bin/python3
"""Reads a DXF drawing with ezdxf, audits it and reports what it holds.

Usage: dxf_check.py FILE [--expect TYPE=N]... [--expect-layer LAYER:TYPE=N]... [--text TEXT]...

Prints, one a line:
  ENTITY <type> <count>            entities of each type in model space
  LAYER <layer> <type> <count>     the same per layer
  TEXT <layer> <text>              every TEXT, as ezdxf decoded it (UTF-8)
  ERROR <message>                  a load or audit error, or an expectation not met
and finally OK or FAILED. The exit status is 0 only for OK: the file loads, its audit finds no
errors, and every --expect, --expect-layer and --text holds (--text: some TEXT reads exactly so).
Run it with Debian's /usr/bin/python3, which sees the python3-ezdxf package.
"""
import argparse
import collections
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--expect", action="append", default=[])
    parser.add_argument("--expect-layer", action="append", default=[])
    parser.add_argument("--text", action="append", default=[])
    args = parser.parse_args()

    errors = []
    try:
        import ezdxf
        from ezdxf import recover  # noqa: F401  (present in every ezdxf that has audit)
    except ImportError as exc:
        print("ERROR ezdxf is not available: %s" % exc)
        print("FAILED")
        return 1

    try:
        doc = ezdxf.readfile(args.file)
    except IOError as exc:
        print("ERROR cannot read the file: %s" % exc)
        print("FAILED")
        return 1
    except ezdxf.DXFStructureError as exc:
        print("ERROR damaged DXF structure: %s" % exc)
        print("FAILED")
        return 1
    except Exception as exc:  # any other failure of the reader is a failure of the file
        print("ERROR the reader failed: %s: %s" % (type(exc).__name__, exc))
        print("FAILED")
        return 1

    auditor = doc.audit()
    for error in auditor.errors:
        errors.append("audit: %s" % error.message)

    by_type = collections.Counter()
    by_layer = collections.Counter()
    texts = []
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

    for item in args.expect:
        kind, _, count = item.partition("=")
        if by_type[kind] != int(count):
            errors.append("expected %s %s, found %d" % (count, kind, by_type[kind]))
    for item in args.expect_layer:
        key, _, count = item.partition("=")
        layer, _, kind = key.partition(":")
        if by_layer[(layer, kind)] != int(count):
            errors.append("expected %s %s on layer %s, found %d"
                          % (count, kind, layer, by_layer[(layer, kind)]))
    found = set(text for _, text in texts)
    for text in args.text:
        if text not in found:
            errors.append("no TEXT reads %r" % text)

    for error in errors:
        print("ERROR %s" % error)
    print("FAILED" if errors else "OK")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
