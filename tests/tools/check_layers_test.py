#!/usr/bin/env python3
"""Tests of the layer check: the tree as it stands passes, scratch trees with a wrong include fail
with the file and the include named."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(HERE, "check_layers.py")


def run_check(root):
    result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return result.returncode, result.stdout


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="zem_layers_")

    def tearDown(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def test_the_tree_keeps_the_order(self):
        code, out = run_check(ROOT)
        self.assertEqual(code, 0, out)

    def test_an_upward_include_in_a_copy_of_the_tree_fails_naming_file_and_include(self):
        for layer in ("platform", "core", "records", "graphics", "input", "design", "output",
                      "documents", "app"):
            if os.path.isdir(os.path.join(ROOT, layer)):
                shutil.copytree(os.path.join(ROOT, layer), os.path.join(self.scratch, layer))
        self.assertEqual(run_check(self.scratch)[0], 0)
        with open(os.path.join(self.scratch, "core", "helpers.h"), "a", encoding="utf-8") as f:
            f.write('#include "design/design_run.h"\n')
        code, out = run_check(self.scratch)
        self.assertEqual(code, 1)
        self.assertIn('core/helpers.h:', out)
        self.assertIn('includes "design/design_run.h": layer design is above layer core', out)
        self.assertEqual(len(out.splitlines()), 1, out)

    def test_each_kind_of_include(self):
        # (file, include line, fault expected)
        cases = [
            ("core/a.h", '#include "platform/ui.h"', None),
            ("app/a.cpp", '#include "design/design_run.h"', None),
            ("input/a.cpp", '#include "input/b.h"', None),
            ("input/pages/a.cpp", '#include "records/project.h"', None),
            ("input/ui/a.cpp", "#include <wx/frame.h>", None),
            ("input/ui/a.cpp", '#include "core/ui/top_windows.h"', None),
            ("platform/wx/a.cpp", "#include <wx/dc.h>", None),
            ("core/a.cpp", "#include <vector>", None),
            ("core/a.cpp", '#include "string_table_data.h"', None),
            ("records/a.h", '#include "graphics/draw_state.h"', "layer graphics is above"),
            ("core/a.cpp", '#include "app/commands.h"', "layer app is above"),
            ("input/ui/a.cpp", '#include "design/ui/wx_run_ui.h"', "layer design is above"),
            ("platform/a.cpp", '#include "core/helpers.h"', "layer core is above"),
            ("design/a.cpp", "#include <wx/string.h>", "a wx header outside"),
            ("records/a.h", "  #  include <wx/frame.h>", "a wx header outside"),
            ("app/a.cpp", '#include "input/ui/input_sheet.h"', "window code included outside"),
            ("core/a.h", '#include "platform/wx/wx_text.h"', "window code included outside"),
        ]
        for path, line, fault in cases:
            with self.subTest(path=path, line=line):
                shutil.rmtree(self.scratch)
                os.makedirs(self.scratch)
                write(self.scratch, path, "// scratch\n" + line + "\n")
                code, out = run_check(self.scratch)
                if fault is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual(code, 1)
                    self.assertIn(f"{path}:2: includes ", out)
                    self.assertIn(fault, out)


if __name__ == "__main__":
    unittest.main()
