#!/usr/bin/env python3
"""The layer check on small trees of its own: what it accepts and what it names as a miss."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-layers.py")

# platform <- core <- table; windows stands on table. core's header includes platform's, so
# whatever includes core's header needs platform on its path too.
BASE = {
    "engine/platform/CMakeLists.txt": "moru_folder(platform\n  USES\n  SOURCES os/Files.cpp)\n",
    "engine/platform/os/Files.h": "#pragma once\n#include <unistd.h>\n",
    "engine/platform/os/Files.cpp": '#include "platform/os/Files.h"\n#include <sys/stat.h>\n',
    "engine/core/CMakeLists.txt": "moru_folder(core\n  USES platform\n  SOURCES Log.cpp)\n",
    "engine/core/Log.h": '#pragma once\n#include "platform/os/Files.h"\n',
    "engine/core/Log.cpp": '#include "core/Log.h"\n#include <string>\n',
    "game/table/CMakeLists.txt":
        "# table's layer\nmoru_folder(table\n  USES platform core  # the log\n"
        "  LINKS Some::Lib\n  SOURCES Card.cpp)\n",
    "game/table/Card.h": "#pragma once\n",
    "game/table/Card.cpp": '#include "table/Card.h"\n#include "core/Log.h"\n',
    "game/windows/CMakeLists.txt":
        "moru_folder(windows\n  USES platform core table\n  SOURCES Panel.cpp)\n",
    "game/windows/Panel.cpp": '#include "table/Card.h"\n#include "core/Log.h"\n',
}


def run(changes, *options):
    with tempfile.TemporaryDirectory() as tree:
        for path, text in {**BASE, **changes}.items():
            if text is None:
                continue
            os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
            with open(os.path.join(tree, path), "w", encoding="utf-8") as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, tree, *options], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayersTest(unittest.TestCase):
    def test_exact_tree_passes(self):
        code, out = run({})
        self.assertEqual(code, 0, out)
        self.assertIn("4 folders", out)

    def test_misses_are_named(self):
        cases = [
            ("an include upward",
             {"game/table/Card.cpp": '#include "table/Card.h"\n#include "windows/Panel.h"\n'
                                     '#include "core/Log.h"\n',
              "game/windows/Panel.h": "#pragma once\n"},
             ['table: reaches windows ("windows/Panel.h" in game/table/Card.cpp)']),
            ("a folder reached only through another's header",
             {"game/windows/CMakeLists.txt":
                  "moru_folder(windows\n  USES core table\n  SOURCES Panel.cpp)\n"},
             ["windows: reaches platform"]),
            ("a folder listed and never reached",
             {"game/table/CMakeLists.txt":
                  "moru_folder(table\n  USES platform core windows\n  SOURCES Card.cpp)\n"},
             ["table: USES names windows, which none of its files reaches"]),
            ("a folder listed that does not exist",
             {"game/table/CMakeLists.txt":
                  "moru_folder(table\n  USES platform core cards\n  SOURCES Card.cpp)\n"},
             ["table: USES names cards, which is no folder"]),
            ("a system header above the platform",
             {"engine/core/Log.cpp": '#include "core/Log.h"\n#include <fcntl.h>\n'
                                     '#include <sys/types.h>\n'},
             ["core: engine/core/Log.cpp includes the system header <fcntl.h>",
              "core: engine/core/Log.cpp includes the system header <sys/types.h>"]),
        ]
        for what, changes, lines in cases:
            with self.subTest(what):
                code, out = run(changes)
                self.assertEqual(code, 1, out)
                for line in lines:
                    self.assertIn(line, out)
                self.assertEqual(out.count("\n") - 1, len(lines), out)

    def test_layers_group_folders_that_use_each_other(self):
        self.assertEqual(run({}, "--layers"), (0, "platform\ncore\ntable\nwindows\n"))
        table_sees_windows = {
            "game/table/CMakeLists.txt":
                "moru_folder(table\n  USES platform core windows\n  SOURCES Card.cpp)\n",
            "game/table/Card.cpp": '#include "windows/Panel.h"\n#include "core/Log.h"\n',
            "game/windows/Panel.h": "#pragma once\n"}
        self.assertEqual(run(table_sees_windows, "--layers"),
                         (0, "platform\ncore\ntable windows\n"))


if __name__ == "__main__":
    unittest.main()
