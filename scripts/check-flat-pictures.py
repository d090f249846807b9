#!/usr/bin/env python3
"""Finds the pictures of a data pack that are one flat colour: every pixel the same, alpha
included, in a picture of more than 4 by 4 pixels. A player sees such a picture as a bare
rectangle however large it is drawn (a flat 16 by 16 picture stretched over a window is a flat
window), so one that stands for an object is a picture still to be drawn.

The pictures that are flat on purpose are listed with the reason (flat-pictures.txt); the check names every
other flat picture, and every line of the list that excuses no flat picture of the pack (so
that the list keeps to what it excuses). A line's path may hold shell wildcards (* ? [...]). Each picture is read with ImageMagick as 8-bit RGBA.

Prints one line a miss and exits 1 if there is any.

Usage: check-flat-pictures.py PACK [--list FILE] [--all]
  PACK          the built data folder (build/data)
  --list FILE   the pictures flat on purpose (default: flat-pictures.txt beside this script)
  --all         print every flat picture, listed or not, with its size and colour
"""
import argparse
import concurrent.futures
import fnmatch
import os
import subprocess
import sys

ENDINGS = (".tga", ".png", ".jpg", ".jpeg", ".bmp", ".dds")
# Pictures of at most this many pixels are dots and the like: flat is fine there.
SMALL = 16

# The pictures flat on purpose: one a line, its path under the pack, then why.
LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flat-pictures.txt")


def read_list(path):
    """The listed paths and their reasons; '#' starts a comment."""
    listed = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.split("#", 1)[0].strip()
            if line:
                key, _, why = line.partition(" ")
                listed[key] = why.strip()
    return listed


def raw_rgba(path):
    """The picture's width, height and RGBA bytes, or None when ImageMagick cannot read it."""
    size = subprocess.run(["identify", "-format", "%w %h\n", path + "[0]"], capture_output=True, text=True)
    if size.returncode != 0 or not size.stdout.split():
        return None
    width, height = (int(v) for v in size.stdout.split()[:2])
    pixels = subprocess.run(["convert", path + "[0]", "-alpha", "on", "-depth", "8", "rgba:-"], capture_output=True)
    if pixels.returncode != 0 or len(pixels.stdout) != width * height * 4:
        return None
    return width, height, pixels.stdout


def flat_colour(width, height, pixels):
    """The one colour (RRGGBBAA) of a picture over the small size whose pixels are all alike,
    else None."""
    if width * height <= SMALL:
        return None
    first = pixels[:4]
    return first.hex().upper() if pixels == first * (width * height) else None


def pictures(pack):
    for folder, dirs, files in os.walk(pack):
        dirs.sort()
        for name in sorted(files):
            if name.lower().endswith(ENDINGS):
                yield os.path.relpath(os.path.join(folder, name), pack)


def examine(pack, relative):
    read = raw_rgba(os.path.join(pack, relative))
    if read is None:
        return relative, None, "unreadable"
    width, height, pixels = read
    colour = flat_colour(width, height, pixels)
    return relative, (width, height, colour), None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("pack")
    parser.add_argument("--list", default=LIST)
    parser.add_argument("--all", action="store_true")
    args = parser.parse_args()
    deliberate = read_list(args.list)
    if not os.path.isdir(args.pack):
        print(f"no pack folder at {args.pack}")
        return 1
    found = list(pictures(args.pack))
    if not found:
        print(f"no pictures in {args.pack}")
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        results = list(pool.map(lambda relative: examine(args.pack, relative), found))
    misses = []
    flat = {}
    used = set()
    for relative, info, problem in results:
        key = relative.replace(os.sep, "/")
        if problem:
            misses.append(f"{key}: {problem}")
            continue
        width, height, colour = info
        if colour is None:
            continue
        flat[key] = (width, height, colour)
        excuse = next((line for line in deliberate if fnmatch.fnmatchcase(key, line)), None)
        if args.all:
            listed = f"listed: {deliberate[excuse]}" if excuse else "not listed"
            print(f"{key}: {width}x{height} all #{colour} ({listed})")
        if excuse:
            used.add(excuse)
        else:
            misses.append(f"{key}: {width}x{height}, every pixel #{colour}")
    for line in deliberate:
        if line not in used:
            misses.append(f"{line}: listed as flat on purpose but no flat picture of the pack is that")
    for line in misses:
        print(line)
    print(f"{len(found)} pictures, {len(flat)} flat, {len(misses)} misses")
    return 1 if misses else 0


if __name__ == "__main__":
    sys.exit(main())
