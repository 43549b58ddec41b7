#!/usr/bin/python3
"""A part of the suite run from a copy of the build and of the source tree in a folder whose path
has Cyrillic letters and a space ("Мои программы/zembral"), as a clone there runs it: the DXF
writer with its checker, the messages file, the material tables, the help window and a first
start under a Cyrillic home. The copied test programs find the copy through ZEM_TEST_SOURCE_DIR
and ZEM_TEST_BIN_DIR; each must pass, write its scratch files inside the copy, and print nothing
that is not UTF-8.

Usage: copied_build_test.py <source tree> <build folder>
"""

import os
import re
import shutil
import subprocess
import sys

# The test programs of the part, their tests, and the folder of the copy each one's run makes.
PARTS = [
    ("test_graphics", "DxfFileTest.*:DxfSheet.*:PrimitivesTest.*", "build/test_scratch/graphics"),
    ("test_core", "FilePrint.*:MessageRecord.*", "build/test_scratch/fileprint"),
    ("test_input", "TablesTest.*", None),
    ("test_help_ui", "HelpWindow.*", None),
    ("test_e2e_ui", "HomeFolderUiTest.*", None),
]
# What the part reads of the source tree.
TREE = ["examples", "resources", "tests/tools", "tests/e2e"]


def link_tree(source, target):
    """Gives every file under `source` a name under `target` (a hard link where the file system
    allows one, else a copy)."""
    for folder, _, files in os.walk(source):
        into = os.path.join(target, os.path.relpath(folder, source))
        os.makedirs(into, exist_ok=True)
        for name in files:
            link_file(os.path.join(folder, name), os.path.join(into, name))


def link_file(source, target):
    os.makedirs(os.path.dirname(target), exist_ok=True)
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


def run_part(copy, program, tests, made):
    """Runs one program of the part from the copy; the faults found, as lines."""
    env = dict(os.environ)
    env["ZEM_TEST_SOURCE_DIR"] = copy
    env["ZEM_TEST_BIN_DIR"] = os.path.join(copy, "build", "bin")
    env.pop("ZEM_SCREENSHOT_DIR", None)
    folder = os.path.join(copy, "build", "tests")
    run = subprocess.run([os.path.join(folder, program), "--gtest_filter=" + tests], cwd=folder,
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    faults = []
    try:
        log = run.stdout.decode("utf-8")
    except UnicodeDecodeError as error:
        log = run.stdout.decode("utf-8", "backslashreplace")
        faults.append("its log is not UTF-8 (%s)" % error)
    passed = re.search(r"\[  PASSED  \] (\d+) test", log)
    if run.returncode != 0:
        faults.append("it ended with status %d" % run.returncode)
    if not passed or int(passed.group(1)) == 0:
        faults.append("no test passed")
    if "[  SKIPPED ]" in log:
        faults.append("tests were skipped")
    if made and not os.path.isdir(os.path.join(copy, made)):
        faults.append("it wrote nothing into " + made)
    if faults:
        print("FAILED %s %s: %s\n%s" % (program, tests, "; ".join(faults), log))
    else:
        print("OK %s %s: %s tests" % (program, tests, passed.group(1)))
    return faults


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    source, build = sys.argv[1], sys.argv[2]
    copy = os.path.join(build, "test_scratch", "copied", "Мои программы", "zembral")
    shutil.rmtree(os.path.dirname(copy), ignore_errors=True)
    for part in TREE:
        link_tree(os.path.join(source, part), os.path.join(copy, part))
    link_tree(os.path.join(build, "bin"), os.path.join(copy, "build", "bin"))
    for program, _, _ in PARTS:
        link_file(os.path.join(build, "tests", program),
                  os.path.join(copy, "build", "tests", program))
    faults = []
    for program, tests, made in PARTS:
        faults += run_part(copy, program, tests, made)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
