#!/usr/bin/env python3
"""Checks the README's table of release sizes against the zips just made: for each
pellorin-<version>-windows-<arch>.zip, the row `| windows-<arch> | zip | program ... |` must give
the zip's size and each program's size in it, in the table's column order. On a difference it
prints the row as it should read and exits 1 (tools/release.sh takes that as a warning).

    check_release_sizes.py README.md ZIP...
"""
import os
import re
import sys
import zipfile


def table(readme):
    """The size table: its header's program names and its rows, by package name."""
    header, rows = None, {}
    with open(readme, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) > 2 and cells[0] == "package" and cells[1] == "zip":
                header = cells[2:]
            elif header and len(cells) == len(header) + 2 and cells[0].startswith("windows-"):
                rows[cells[0]] = cells[1:]
    return header, rows


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    readme, zips = sys.argv[1], sys.argv[2:]
    header, rows = table(readme)
    if not header:
        print(f"{readme}: no table of release sizes (| package | zip | ... |)")
        return 1
    problems = 0
    for path in zips:
        package = re.sub(r"^pellorin-[^-]*-", "", os.path.basename(path)).removesuffix(".zip")
        with zipfile.ZipFile(path) as archive:
            sizes = {os.path.basename(i.filename): i.file_size for i in archive.infolist()}
        actual = [f"{os.path.getsize(path):,}"] + [f"{sizes.get(name, 0):,}" for name in header]
        if rows.get(package) != actual:
            problems += 1
            print(f"{readme}: the row of {package} should read: | {package} | " + " | ".join(actual) + " |")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
