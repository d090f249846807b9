#!/usr/bin/env python3
"""The card finder of the try-play run on small sampled pictures of its own."""
import os
import subprocess
import sys
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "find-cards.py")

FELT = (20, 90, 40)
WHITE = (250, 250, 250)
BACK = (75, 130, 180)
STEP = 6


def picture(rects, width=80, height=60):
    """A binary PPM of felt with the rectangles (x, y, w, h in samples, colour) drawn in order."""
    pixels = [FELT] * (width * height)
    for x0, y0, w, h, colour in rects:
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                pixels[y * width + x] = colour
    header = b"P6\n# sampled\n%d %d\n255\n" % (width, height)
    return header + bytes(c for pixel in pixels for c in pixel)


def run(mode, data):
    done = subprocess.run([sys.executable, SCRIPT, mode, str(STEP)], input=data, capture_output=True)
    return done.returncode, done.stdout.decode().split("\n")[:-1], done.stderr.decode()


class FindCardsTest(unittest.TestCase):
    def test_the_table_is_named_bottom_up_then_left_to_right(self):
        code, lines, _ = run("table", picture([
            (10, 2, 12, 14, WHITE),   # tableau, top row
            (30, 2, 12, 14, BACK),
            (20, 20, 12, 14, WHITE),  # tableau, second row
            (25, 44, 12, 14, WHITE),  # the open card, lowest
            (45, 44, 12, 14, BACK),   # the stock beside it
            (60, 10, 11, 14, WHITE),  # one sample too narrow for a card
            (60, 30, 12, 13, BACK),   # one sample too low
        ]))
        self.assertEqual(code, 0)
        self.assertEqual(lines, [
            "open 150 264 72 84",
            "stock 270 264 72 84",
            "face 120 120 72 84",
            "face 60 12 72 84",
            "tback 180 12 72 84",
        ])

    def test_areas_join_only_through_sides_and_only_of_one_kind(self):
        code, lines, _ = run("boxes", picture([
            (2, 2, 12, 14, WHITE),
            (14, 16, 12, 14, WHITE),  # meets the first at a corner only
            (40, 2, 6, 20, WHITE),    # an L of two narrow strips: one card-sized area
            (46, 16, 10, 6, WHITE),
            (60, 2, 12, 14, BACK),    # a back against a face: two areas
            (60, 16, 12, 14, WHITE),
        ]))
        self.assertEqual(code, 0)
        self.assertEqual(sorted(lines), sorted([
            "white 12 12 72 84",
            "white 84 96 72 84",
            "white 240 12 96 120",
            "back 360 12 72 84",
            "white 360 96 72 84",
        ]))

    def test_without_a_white_card_the_table_is_empty(self):
        self.assertEqual(run("table", picture([(10, 10, 12, 14, BACK)])), (0, [], ""))

    def test_a_picture_that_is_not_a_whole_ppm_is_refused(self):
        whole = picture([])
        for data in (b"GIF89a", whole[:-1], whole.replace(b"255", b"65535", 1)):
            code, lines, error = run("table", data)
            self.assertEqual((code, lines), (1, []), data[:20])
            self.assertIn("find-cards.py:", error)


if __name__ == "__main__":
    unittest.main()
