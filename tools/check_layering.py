#!/usr/bin/env python3
"""Reads the #include graph of the product folders and fails on a cycle between units or on an
include that goes against the layering.

A unit is a header with the .cpp files that implement it: x.h, x.cpp and the halves of a seam
(win/x.cpp and posix/x.cpp one folder down, or x_win.cpp and x_portable.cpp beside it). A .cpp without a
header of its own is a unit by itself.

Usage: check_layering.py ROOT
"""
import os
import re
import sys

# Which folders each folder may include from. Subsystems point one way, down to the seam;
# the report program stands on the seam alone; the entry points may use anything.
ALLOWED = {
    "platform": {"platform"},
    "codec": {"codec", "platform"},
    "links": {"links", "codec", "platform"},
    "tasklist": {"tasklist", "links", "codec", "platform"},
    "cleanup": {"cleanup", "tasklist", "links", "codec", "platform"},
    "report": {"report", "platform"},
    "apps": {"apps", "cleanup", "tasklist", "links", "codec", "platform", "report"},
    "outside": {"outside"},
}
# The stand-ins for the maker's modules share nothing of the product but the module contract
# they implement and the one way into <windows.h>.
ALLOWED_FILES = {
    "outside": {"report/report_interfaces.h", "platform/win/win32.h"},
}
HALF_SUFFIXES = ("_win", "_portable", "_posix")
HALF_FOLDERS = ("win", "posix")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def unit_of(path):
    """The unit key of a product file: its header's path without the extension."""
    folder, name = os.path.split(path)
    stem, ext = os.path.splitext(name)
    if ext == ".cpp":
        for suffix in HALF_SUFFIXES:
            if stem.endswith(suffix):
                stem = stem[: -len(suffix)]
                break
        parent, last = os.path.split(folder)
        if last in HALF_FOLDERS and parent:
            folder = parent
    return os.path.join(folder, stem).replace(os.sep, "/")


def read_graph(root):
    files = []
    for top in ALLOWED:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    files.append(os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/"))
    headers = {f for f in files if f.endswith(".h")}
    units = {}
    edges = {}
    problems = []
    for f in sorted(files):
        unit = unit_of(f)
        if f.endswith(".cpp") and unit + ".h" not in headers:
            unit = f[: -len(".cpp")]
        units.setdefault(unit, []).append(f)
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        top = f.split("/", 1)[0]
        for included in INCLUDE.findall(text):
            target_top = included.split("/", 1)[0]
            if target_top not in ALLOWED:
                continue  # not the product's (generated headers, tests)
            if target_top not in ALLOWED[top] and included not in ALLOWED_FILES.get(top, set()):
                problems.append(f"layering: {f} includes {included}")
            if included in headers:
                target = included[: -len(".h")]
                if target != unit:
                    edges.setdefault(unit, set()).add(target)
    return units, edges, problems


def cycles(units, edges):
    """Strongly connected components of more than one unit (Tarjan, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(units):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    units, edges, problems = read_graph(sys.argv[1])
    for component in cycles(units, edges):
        problems.append("cycle among the units " + ", ".join(component))
    for problem in problems:
        print(problem)
    print(f"{len(units)} units, {sum(len(e) for e in edges.values())} unit includes, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
