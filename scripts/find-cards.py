#!/usr/bin/env python3
"""Finds the cards on a picture of the table, for scripts/try-play.sh.

    find-cards.py boxes STEP < sampled.ppm
    find-cards.py table STEP < sampled.ppm

The picture is the screen sampled every STEP pixels, as a binary PPM (ImageMagick's
`convert ... -sample ... ppm:-`). Face-up cards are white and backs steel blue: `boxes` prints
every connected white or steel-blue area at least card-sized as "white X Y W H" or
"back X Y W H" (screen pixels, the top left corner and the size).

`table` reads those boxes as the table: the lowest white box is the open card ("open"), boxes
wholly above it are the tableau's face-up cards ("face") and backs ("tback"), and backs level
with it are the stock ("stock"); lines run from the bottom of the screen up, then left to right.
It prints nothing when there is no white box.
"""
import sys

# Smallest area counted as a card, in samples.
MIN_WIDTH = 12
MIN_HEIGHT = 14


def read_ppm(data):
    """(width, height, pixels) of a binary PPM with 8-bit channels; pixels as RGB bytes."""
    fields = []
    at = 0
    while len(fields) < 4:
        while at < len(data) and data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        start = at
        while at < len(data) and not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + 3 * width * height]
    if len(pixels) != 3 * width * height:
        raise ValueError("the PPM is cut short")
    return width, height, pixels


def kind_of(r, g, b):
    if r > 240 and g > 240 and b > 240:
        return "white"
    if 60 < r < 90 and 115 < g < 145 and 165 < b < 195:
        return "back"
    return None


def boxes(width, height, pixels, step):
    """The card-sized areas of one kind, 4-connected, as (kind, x, y, w, h) in screen pixels."""
    kinds = [kind_of(*pixels[3 * i:3 * i + 3]) for i in range(width * height)]
    seen = [False] * (width * height)
    found = []
    for start, kind in enumerate(kinds):
        if kind is None or seen[start]:
            continue
        seen[start] = True
        stack = [start]
        x0 = x1 = start % width
        y0 = y1 = start // width
        while stack:
            i = stack.pop()
            x, y = i % width, i // width
            x0, x1, y0, y1 = min(x0, x), max(x1, x), min(y0, y), max(y1, y)
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                j = ny * width + nx
                if 0 <= nx < width and 0 <= ny < height and not seen[j] and kinds[j] == kind:
                    seen[j] = True
                    stack.append(j)
        w, h = x1 - x0 + 1, y1 - y0 + 1
        if w >= MIN_WIDTH and h >= MIN_HEIGHT:
            found.append((kind, x0 * step, y0 * step, w * step, h * step))
    return found


def table(found):
    """The boxes named as parts of the table, bottom to top and then left to right."""
    whites = [b for b in found if b[0] == "white"]
    if not whites:
        return []
    open_card = max(whites, key=lambda b: b[2])
    open_y = open_card[2]
    lines = [("open",) + open_card[1:]]
    for box in found:
        if box is open_card:
            continue
        kind, x, y, w, h = box
        if y + h < open_y - 10:
            lines.append(("face" if kind == "white" else "tback", x, y, w, h))
        elif kind == "back" and y >= open_y - 40:
            lines.append(("stock", x, y, w, h))
    return sorted(lines, key=lambda line: (-line[2], line[1]))


def main(argv):
    if len(argv) != 3 or argv[1] not in ("boxes", "table"):
        sys.stderr.write("usage: find-cards.py boxes|table STEP < sampled.ppm\n")
        return 2
    step = int(argv[2])
    try:
        width, height, pixels = read_ppm(sys.stdin.buffer.read())
    except (ValueError, IndexError) as error:
        sys.stderr.write("find-cards.py: %s\n" % error)
        return 1
    found = boxes(width, height, pixels, step)
    for line in table(found) if argv[1] == "table" else found:
        print(" ".join(str(field) for field in line))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
