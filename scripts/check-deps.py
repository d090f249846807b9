#!/usr/bin/env python3
"""Checks that everything the tree takes from the system comes from scripts/install-deps.sh.

Every absolute system path (under usr, etc, lib or opt at the root) named in the scripts, the
CMake files, the sources and the data, and every command a shell script runs, must belong to a
package of the install list, to a package those depend on, or to Debian's essential set. Each is
looked up with dpkg -S on this machine, so run it after the install script. Prints one line per
miss (where it is named, what it is, which package holds it) and exits 1 if there is any.

Usage: check-deps.py [TREE] [--packages FILE]
  TREE       the checkout to read (default: the one holding this script)
  FILE       the install script whose PACKAGES list is checked (default: TREE's own)
"""
import argparse
import os
import re
import shutil
import subprocess
import sys


def output(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True).stdout


def install_list(script):
    text = open(script, encoding="utf-8").read()
    block = re.search(r"^PACKAGES=\((.*?)^\)", text, re.S | re.M)
    if not block:
        sys.exit(f"check-deps: no PACKAGES=( ... ) list in {script}")
    names = set()
    for line in block.group(1).splitlines():
        names.update(line.split("#", 1)[0].split())
    return names


def package_closure(listed):
    """The listed packages, what they depend on (recursively, Depends and Pre-Depends only) and
    the essential or required packages of the system."""
    closure = set(listed)
    tree = output("apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests",
                  "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", *sorted(listed))
    for line in tree.splitlines():
        line = line.strip()
        kind, _, rest = line.partition(":")
        if rest and kind.lstrip("|") in ("Depends", "PreDepends"):
            line = rest.strip()
        elif rest:
            continue
        closure.add(line.strip("<>").split(":")[0])
    for row in output("dpkg-query", "-W", "-f=${Package} ${Essential} ${Priority}\n").splitlines():
        name, *flags = row.split()
        if "yes" in flags or "required" in flags:
            closure.add(name)
    return closure


def owners(path):
    found = set()
    for line in output("dpkg", "-S", path).splitlines():
        if ": " in line:
            found.update(p.strip().split(":")[0] for p in line.split(": ", 1)[0].split(","))
    return found


PATH_RE = re.compile(r"(?<![\w.$/-])(/(?:usr|etc|lib|lib64|opt)/[A-Za-z0-9_.+/-]+)")
# A command: the first word after a line start, a separator, a subshell or a keyword that
# takes a command.
COMMAND_RE = re.compile(r"(?:^|[;&|({]|\$\(|\bthen\b|\bdo\b|\belse\b|\bexec\b|\btimeout\s+\S+|"
                        r"\bxvfb-run(?:\s+-\S+(?:\s+\"[^\"]*\")?)*)\s*([A-Za-z][A-Za-z0-9_.+-]+)(?=\s|$)")
FUNCTION_RE = re.compile(r"^\s*(?:function\s+)?([A-Za-z_][A-Za-z0-9_.-]*)\s*\(\)")
HEREDOC_RE = re.compile(r"<<-?\s*['\"]?([A-Za-z_][A-Za-z0-9_]*)['\"]?")
SHELL_WORDS = set("""if then else elif fi for while until do done case esac function return
    local export set unset shift source exit trap read printf echo cd pwd eval exec wait true
    false test declare readonly break continue mapfile let type command builtin getopts kill
    jobs time ulimit umask pushd popd in""".split())
SKIPPED = {".git", "node_modules"}
SOURCE_ENDINGS = (".sh", ".cmake", ".txt", ".cpp", ".h", ".hpp", ".c", ".py", ".xml", ".in")


def shell_lines(body):
    """The script's lines with comments, here-documents, single-quoted strings and arithmetic
    blanked (line numbers kept), so that awk programs and texts are not read as commands."""
    kept, end = [], None
    for line in body.splitlines():
        if end is not None:
            kept.append("")
            end = None if line.strip() == end else end
            continue
        line = "" if line.startswith("#!") else re.sub(r"(^|\s)#.*$", "", line)
        kept.append(line)
        heredoc = HEREDOC_RE.search(line)
        if heredoc:
            end = heredoc.group(1)
    text = "\n".join(kept)
    text = re.sub(r"'[^']*'", lambda q: "''" + "\n" * q.group(0).count("\n"), text)
    return re.sub(r"\$\(\((?:[^()]|\([^()]*\))*\)\)", "0", text).splitlines()


def scan(tree):
    paths, commands, functions = {}, {}, set()
    for folder, subfolders, files in os.walk(tree):
        subfolders[:] = [d for d in subfolders if d not in SKIPPED and not d.startswith("build")]
        for name in files:
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, tree)
            if rel == os.path.join("scripts", "check-deps.py"):
                continue  # its own search path and examples
            shell = name.endswith(".sh") or rel.startswith(".ci" + os.sep)
            if not (shell or name.endswith(SOURCE_ENDINGS)):
                continue
            body = open(full, encoding="utf-8", errors="replace").read()
            for number, line in enumerate(body.splitlines(), 1):
                for path in PATH_RE.findall(line):
                    paths.setdefault(path.rstrip("/.,;:)'\""), f"{rel}:{number}")
            if not shell:
                continue
            for number, line in enumerate(shell_lines(body), 1):
                defined = FUNCTION_RE.match(line)
                if defined:
                    functions.add(defined.group(1))
                for match in COMMAND_RE.finditer(line):
                    word, rest = match.group(1), line[match.end():].lstrip()
                    if word in SHELL_WORDS or rest.startswith(("=", "+=")):
                        continue
                    commands.setdefault(word, f"{rel}:{number}")
    return paths, {c: w for c, w in commands.items() if c not in functions}


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Checks the install list against the tree.")
    parser.add_argument("tree", nargs="?", default=here)
    parser.add_argument("--packages")
    args = parser.parse_args()
    tree = os.path.abspath(args.tree)
    closure = package_closure(install_list(args.packages or os.path.join(tree, "scripts", "install-deps.sh")))
    paths, commands = scan(tree)

    misses = []
    for path, where in sorted(paths.items()):
        if "*" in path or "$" in path:
            continue
        if not os.path.exists(path):
            misses.append(f"{where}: {path} is not on this machine (no installed package holds it)")
            continue
        holders = owners(os.path.realpath(path)) or owners(path)
        if not holders:
            misses.append(f"{where}: {path} belongs to no Debian package")
        elif not holders & closure:
            misses.append(f"{where}: {path} comes from {', '.join(sorted(holders))}, "
                          "which scripts/install-deps.sh does not install")
    for command, where in sorted(commands.items()):
        # The system's own search path: the programs Debian's packages install, not a user's own.
        found = shutil.which(command, path=os.confstr("CS_PATH"))
        if not found or found.startswith(tree):
            continue  # a program the tree builds, or a function of a sourced script
        holders = owners(os.path.realpath(found)) or owners(found)
        if holders and not holders & closure:
            misses.append(f"{where}: the command {command} comes from {', '.join(sorted(holders))}, "
                          "which scripts/install-deps.sh does not install")

    for line in misses:
        print(line)
    print(f"check-deps: {len(paths)} system paths and {len(commands)} commands looked up; "
          f"{len(misses)} not covered by scripts/install-deps.sh")
    return 1 if misses else 0


if __name__ == "__main__":
    sys.exit(main())
