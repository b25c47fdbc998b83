#!/usr/bin/env python3
"""Checks that the README.txt shipped in each zip lists purgelet-inspect's commands as the
program itself does: every command synopsis that `purgelet-inspect --help` prints, and --help.

    check_release_readme.py PURGELET_INSPECT [RUNNER ...] -- README
"""
import subprocess
import sys


def synopses(help_text):
    """The command lines of the help: two spaces, then the command and its options."""
    lines = help_text.splitlines()
    start = lines.index("commands:") + 1
    found = []
    for line in lines[start:]:
        if not line.strip():
            break
        if line.startswith("  ") and not line.startswith("   "):
            found.append(" ".join(line.split()))
    return found


def main():
    args = sys.argv[1:]
    if "--" not in args or args.index("--") == 0:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    split = args.index("--")
    command, readme = args[:split], args[split + 1]
    help_text = subprocess.run(command + ["--help"], check=True, capture_output=True, text=True).stdout
    with open(readme, encoding="utf-8") as f:
        text = " ".join(f.read().split())
    wanted = [s for s in synopses(help_text) if not s.startswith("help")] + ["--help"]
    missing = [s for s in wanted if s not in text]
    for s in missing:
        print(f"{readme}: does not list `{s}` (purgelet-inspect --help does)")
    if not wanted[:-1]:
        print("purgelet-inspect --help listed no commands")
        return 1
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
