#!/usr/bin/env python3
"""Holds the program's layer order: a file includes headers of its own layer and of layers below.

The layers, bottom up: platform, core, records, graphics, input, design, output, documents, app.
A file's layer is the first folder of its path. Window code (a */ui/ folder, or platform/wx/) is
the only code that includes wx headers, and code outside it never includes a header of it.

Usage: check_layers.py [source root]   (default: the root of this tree)
Prints one line per fault, "file:line: includes "header": why", and exits 1 when there is one.
"""

import os
import re
import sys

LAYERS = ["platform", "core", "records", "graphics", "input", "design", "output", "documents",
          "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def is_window_code(path):
    """Window code: a ui/ folder at any depth inside a layer, or the platform's wx side."""
    parts = path.split("/")
    return "ui" in parts[1:-1] or path.startswith("platform/wx/")


def check_file(root, path):
    """The faults of one source file (path relative to root, "/" separated)."""
    faults = []
    layer = path.split("/")[0]
    window = is_window_code(path)
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, header = match.groups()
            where = f"{path}:{number}: includes {quote}{header}{'>' if quote == '<' else quote}"
            if header.startswith("wx/"):
                if not window:
                    faults.append(f"{where}: a wx header outside */ui/ and platform/wx/")
                continue
            if quote != '"':
                continue
            target = header.split("/")[0]
            if target not in RANK:
                continue
            if RANK[target] > RANK[layer]:
                faults.append(f"{where}: layer {target} is above layer {layer}")
            elif is_window_code(header) and not window:
                faults.append(f"{where}: window code included outside */ui/ and platform/wx/")
    return faults


def check_tree(root):
    faults = []
    for layer in LAYERS:
        top = os.path.join(root, layer)
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_EXTENSIONS):
                    path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                    faults.extend(check_file(root, path))
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(
        os.path.dirname(os.path.abspath(__file__))))
    faults = check_tree(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
