#!/usr/bin/env python3
"""The flat picture check on small packs of its own, made by ImageMagick: what it names and
what it lets pass."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-flat-pictures.py")


def run(pictures, listed=""):
    """Makes each picture (path -> ImageMagick arguments for its output) in a pack of its own,
    lists `listed` as flat on purpose, runs the check: its exit code and output."""
    with tempfile.TemporaryDirectory() as pack, tempfile.TemporaryDirectory() as other:
        for path, arguments in pictures.items():
            target = os.path.join(pack, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            subprocess.run(["convert", *arguments, target], check=True)
        with open(os.path.join(other, "list.txt"), "w", encoding="utf-8") as out:
            out.write(listed)
        done = subprocess.run([sys.executable, SCRIPT, pack, "--list", os.path.join(other, "list.txt")],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


DRAWN = ["-size", "40x40", "xc:navy", "-fill", "gold", "-draw", "circle 20,20 20,8"]


class CheckFlatPicturesTest(unittest.TestCase):
    def test_what_is_named_and_what_passes(self):
        cases = [
            # (what, pictures, list, the check passes, lines its output holds)
            ("a drawn picture", {"a/drawn.tga": DRAWN}, "", True, ["1 pictures, 0 flat"]),
            ("a flat one over the size",
             {"a/flat.tga": ["-size", "32x24", "xc:#203040"], "a/drawn.tga": DRAWN}, "", False,
             ["a/flat.tga: 32x24, every pixel #203040FF"]),
            ("flat in colour, not in alpha: a mask",
             {"mask.tga": ["-size", "32x32", "gradient:white-black", "-alpha", "copy", "-fill", "white",
                           "-colorize", "100", "-type", "TrueColorAlpha"]}, "", True, ["0 flat"]),
            ("one pixel off is not flat",
             {"dot.tga": ["-size", "64x64", "xc:gray", "-fill", "white", "-draw", "point 63,63"]}, "", True,
             ["0 flat"]),
            ("a translucent flat picture",
             {"shadow.tga": ["-size", "30x40", "xc:rgba(0,0,0,0.4)", "-type", "TrueColorAlpha"]}, "", False,
             ["shadow.tga: 30x40, every pixel #00000066"]),
            ("dots may be flat", {"dot.tga": ["-size", "4x4", "xc:red"]}, "", True, ["0 flat"]),
            ("a flat 16 by 16 picture, stretched where it is drawn",
             {"tile.tga": ["-size", "16x16", "xc:red"]}, "", False, ["tile.tga: 16x16, every pixel #FF0000FF"]),
            ("a flat JPEG", {"photo.jpg": ["-size", "40x30", "xc:white"]}, "", False, ["photo.jpg: 40x30"]),
            ("listed on purpose", {"white.tga": ["-size", "32x32", "xc:white"]},
             "# tinting\nwhite.tga  tinted by its users\n", True, ["1 flat, 0 misses"]),
            ("listed by a pattern",
             {"a/clear_def.tga": ["-size", "20x20", "xc:none"], "a/clear_sel.tga": ["-size", "20x20", "xc:none"]},
             "a/clear_*.tga  click areas\n", True, ["2 flat, 0 misses"]),
            ("listed but drawn now", {"white.tga": DRAWN}, "white.tga  tinted\n", False,
             ["white.tga: listed as flat on purpose but no flat picture of the pack is that"]),
            ("listed but gone", {"a/drawn.tga": DRAWN}, "white.tga  tinted\n", False,
             ["white.tga: listed as flat on purpose but no flat picture of the pack is that"]),
        ]
        for what, pictures, listed, passes, lines in cases:
            with self.subTest(what):
                code, out = run(pictures, listed)
                self.assertEqual(code == 0, passes, out)
                for line in lines:
                    self.assertIn(line, out)

    def test_an_unreadable_picture_is_named(self):
        with tempfile.TemporaryDirectory() as pack:
            with open(os.path.join(pack, "broken.tga"), "wb") as out:
                out.write(b"\x00\x01 not a picture")
            done = subprocess.run([sys.executable, SCRIPT, pack, "--list", os.devnull], capture_output=True, text=True)
            self.assertEqual(done.returncode, 1, done.stdout)
            self.assertIn("broken.tga: unreadable", done.stdout)


if __name__ == "__main__":
    unittest.main()
