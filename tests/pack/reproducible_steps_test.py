#!/usr/bin/env python3
"""Steps of the starter pack's build run twice, as the build runs them (through
scripts/pack-step.sh), into folders of their own: each makes the same bytes both times. The
steps are those whose tools would vary by themselves: sox's noise and dither with oggenc's
serials (sounds), ffmpeg's Theora films (videos), ImageMagick's +noise (tables), and the tree's
own model writer with ImageMagick's pictures (interface).

Usage: reproducible_steps_test.py ZELMODEL"""
import concurrent.futures
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
STEP = os.path.join(ROOT, "scripts", "pack-step.sh")
ZELMODEL = None


def run_step(script, out, *tools):
    done = subprocess.run([STEP, os.path.join(ROOT, "scripts", script), out, *tools], capture_output=True, text=True)
    return done.returncode, done.stderr


def differences(left, right, where=""):
    """The files that differ between two folders, or that only one holds."""
    compared = filecmp.dircmp(left, right)
    found = [os.path.join(where, name) for name in compared.left_only + compared.right_only + compared.funny_files]
    _, mismatch, errors = filecmp.cmpfiles(left, right, compared.common_files, shallow=False)
    found += [os.path.join(where, name) for name in mismatch + errors]
    for sub in compared.common_dirs:
        found += differences(os.path.join(left, sub), os.path.join(right, sub), os.path.join(where, sub))
    return found


class ReproducibleStepsTest(unittest.TestCase):
    def test_each_step_makes_the_same_bytes_twice(self):
        steps = [
            ("make-starter-sounds.sh", ()),
            ("make-starter-videos.sh", ()),
            ("make-starter-tables.sh", ()),
            ("make-starter-gui.sh", (ZELMODEL,)),
        ]
        with tempfile.TemporaryDirectory() as work:
            jobs = []
            for script, tools in steps:
                for run in ("a", "b"):
                    jobs.append((script, os.path.join(work, run, script), tools))
            with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
                results = list(pool.map(lambda job: run_step(job[0], job[1], *job[2]), jobs))
            for (script, out, _), (code, errors) in zip(jobs, results):
                self.assertEqual(code, 0, f"{script} into {out}: {errors}")
            for script, _ in steps:
                with self.subTest(script):
                    a, b = os.path.join(work, "a", script), os.path.join(work, "b", script)
                    made = sum(len(files) for _, _, files in os.walk(a))
                    self.assertGreater(made, 0)
                    self.assertEqual(differences(a, b), [])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: reproducible_steps_test.py ZELMODEL")
    ZELMODEL = sys.argv.pop(1)
    unittest.main()
