#!/usr/bin/env python3
"""Checks that every folder's USES list in its CMakeLists.txt is exactly what its sources reach,
and that only the platform layer includes the operating system's own headers.

A folder's sources and headers are followed through every quoted include ("core/Log.h"),
into the headers of other folders and on through theirs: the folders reached that way (besides
the folder itself) are the ones it needs on its include path to compile, and its USES must
name exactly those. A folder that reaches one it does not list would not build with a fresh
tree of links, and one listed but never reached lets an include through that the layering
does not mean to allow. Angle includes of POSIX, Linux, SDL or OpenGL headers (<unistd.h>,
<sys/stat.h>, <SDL.h>, ...) belong under engine/platform only.

Prints one line per miss (the folder, what it reaches or lists, and through which file) and
exits 1 if there is any.

Usage: check-layers.py [TREE] [--layers]
  TREE       the checkout to read (default: the one holding this script)
  --layers   print the layers the USES lists make instead, from the bottom: each line one
             folder, or the folders that use each other in turn
"""
import argparse
import os
import re
import sys

ROOTS = ("engine", "game")
SOURCE_ENDINGS = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
FOLDER_CALL = re.compile(r"moru_folder\s*\(\s*(\w+)(.*?)\)", re.S)
KEYWORDS = ("USES", "SOURCES", "LINKS")

# Headers of POSIX (beyond ISO C), of Linux itself and of the window and drawing libraries
# (SDL, OpenGL, X): the system's interfaces, which only the platform layer calls.
SYSTEM_HEADERS = {
    "aio.h", "cpio.h", "dirent.h", "dlfcn.h", "execinfo.h", "fcntl.h", "fmtmsg.h", "fnmatch.h",
    "ftw.h", "glob.h", "grp.h", "iconv.h", "langinfo.h", "libgen.h", "link.h", "malloc.h",
    "monetary.h", "mqueue.h", "ndbm.h", "netdb.h", "nl_types.h", "poll.h", "pthread.h",
    "pwd.h", "regex.h", "sched.h", "search.h", "semaphore.h", "spawn.h", "strings.h",
    "syslog.h", "tar.h", "termios.h", "ulimit.h", "unistd.h", "utime.h", "utmpx.h",
    "wordexp.h",
}
SYSTEM_PREFIXES = ("sys/", "arpa/", "net/", "netinet/", "linux/", "asm/", "bits/", "SDL", "GL/",
                   "EGL/", "X11/")


def declared_folders(tree):
    """Each folder's name, its directory and the folders its moru_folder call names in USES."""
    folders = {}
    for root in ROOTS:
        base = os.path.join(tree, root)
        for name in sorted(os.listdir(base)):
            cmake = os.path.join(base, name, "CMakeLists.txt")
            if not os.path.isfile(cmake):
                continue
            text = re.sub(r"#.*", "", open(cmake, encoding="utf-8").read())
            for call in FOLDER_CALL.finditer(text):
                words = call.group(2).split()
                uses, section = [], None
                for word in words:
                    if word in KEYWORDS:
                        section = word
                    elif section == "USES":
                        uses.append(word)
                folders[call.group(1)] = (os.path.join(base, name), uses)
    return folders


def folder_files(directory):
    for here, _, names in os.walk(directory):
        for name in sorted(names):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.join(here, name)


def includes(path):
    try:
        text = open(path, encoding="utf-8", errors="replace").read()
    except OSError:
        return []
    return INCLUDE.findall(text)


def is_system_header(name):
    return name in SYSTEM_HEADERS or name.startswith(SYSTEM_PREFIXES)


def reached_folders(name, folders, tree):
    """The folders that the folder's files reach through quoted includes, each with the first
    file found including it (relative to TREE)."""
    directory = folders[name][0]
    todo = list(folder_files(directory))
    seen = set(todo)
    reached = {}
    while todo:
        path = todo.pop()
        for kind, target in includes(path):
            if kind != '"':
                continue
            head = target.split("/", 1)[0]
            if head not in folders or "/" not in target:
                continue
            if head != name and head not in reached:
                reached[head] = (os.path.relpath(path, tree), target)
            header = os.path.join(folders[head][0], target.split("/", 1)[1])
            if os.path.isfile(header) and header not in seen:
                seen.add(header)
                todo.append(header)
    return reached


def layers(folders):
    """The folders grouped where they use each other (directly or round a cycle), each group
    after every group it uses."""
    uses = {name: [u for u in folders[name][1] if u in folders] for name in folders}
    order, index, low, stack, groups = [0], {}, {}, [], []

    def visit(name):  # Tarjan's strongly connected components: a group is done after its uses
        index[name] = low[name] = order[0]
        order[0] += 1
        stack.append(name)
        for other in uses[name]:
            if other not in index:
                visit(other)
                low[name] = min(low[name], low[other])
            elif other in stack:
                low[name] = min(low[name], index[other])
        if low[name] == index[name]:
            group = []
            while True:
                member = stack.pop()
                group.append(member)
                if member == name:
                    break
            groups.append(sorted(group))

    for name in sorted(folders):
        if name not in index:
            visit(name)
    return groups


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tree", nargs="?",
                        default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--layers", action="store_true")
    args = parser.parse_args()
    tree = os.path.abspath(args.tree)

    folders = declared_folders(tree)
    if not folders:
        sys.exit(f"check-layers: no moru_folder calls under {tree}")
    if args.layers:
        for group in layers(folders):
            print(" ".join(group))
        return 0
    misses = []
    for name in sorted(folders):
        directory, uses = folders[name]
        reached = reached_folders(name, folders, tree)
        for other in sorted(set(reached) - set(uses)):
            where, target = reached[other]
            misses.append(f"{name}: reaches {other} (\"{target}\" in {where}), "
                          f"which its USES does not name")
        for other in sorted(set(uses) - set(reached)):
            why = "none of its files reaches" if other in folders else "is no folder"
            misses.append(f"{name}: USES names {other}, which {why}")
        if os.path.relpath(directory, tree).split(os.sep)[:2] == ["engine", "platform"]:
            continue
        for path in folder_files(directory):
            for kind, target in includes(path):
                if kind == "<" and is_system_header(target):
                    misses.append(f"{name}: {os.path.relpath(path, tree)} includes the system "
                                  f"header <{target}>, which only engine/platform may")
    for line in misses:
        print(line)
    if misses:
        print(f"check-layers: {len(misses)} miss(es)")
        return 1
    print(f"check-layers: {len(folders)} folders, every USES exact")
    return 0


if __name__ == "__main__":
    sys.exit(main())
