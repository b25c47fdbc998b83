#!/usr/bin/env python3
"""Checks that Windows programs are fit to ship, without running them.

For each program it asks the cross objdump and fails on:
- a machine other than the build's (x86: i386, x64: x86-64);
- a link time in the PE header (two builds of one commit must give the same bytes);
- an import from a compiler runtime DLL (lib*.dll): a bare Windows does not have them;
- an import of the C runtime's 32-bit time functions. On x86 time_t is 32 bits, so the plain
  names (time, mktime, localtime, ...) end in 2038 there too; the explicit *64 names are the
  ones to call;
- an embedded manifest whose own assemblyIdentity names another processor architecture:
  Windows refuses to start such a program.

Usage: check_package.py --objdump OBJDUMP --arch x86|x64 PROGRAM...
"""
import argparse
import re
import subprocess
import sys

MACHINE = {"x86": "pei-i386", "x64": "pei-x86-64"}
MANIFEST_ARCHITECTURE = {"x86": "x86", "x64": "amd64"}
ZERO_TIME = "Thu Jan  1 00:00:00 1970"

# Explicitly 32-bit on every architecture.
TIME32 = {"_time32", "_mktime32", "_localtime32", "_gmtime32", "_ctime32", "_difftime32", "_mkgmtime32",
          "_wctime32", "_localtime32_s", "_gmtime32_s", "_ctime32_s", "_wctime32_s"}
# 32-bit where time_t is: the names without a width.
TIME_PLAIN = {"time", "mktime", "localtime", "gmtime", "ctime", "difftime", "_mkgmtime", "_wctime"}

DLL_LINE = re.compile(r"^\s*DLL Name:\s*(\S+)", re.MULTILINE)
IMPORT_LINE = re.compile(r"^\s*[0-9a-f]+\s+\d+\s+(\S+)\s*$")
ASSEMBLY = re.compile(rb"<assembly\b.*?</assembly>", re.DOTALL)
OWN_IDENTITY = re.compile(rb"<assemblyIdentity\b[^>]*?processorArchitecture=\"([^\"]*)\"")


def imports(private_headers):
    """(dll, function) pairs from objdump -p's import tables."""
    result = []
    dll = None
    for line in private_headers.splitlines():
        named = DLL_LINE.match(line)
        if named:
            dll = named.group(1)
            continue
        if dll is None:
            continue
        if not line.strip():
            dll = None
            continue
        entry = IMPORT_LINE.match(line)
        if entry:
            result.append((dll, entry.group(1)))
    return result


def check(objdump, arch, path):
    problems = []
    header = subprocess.run([objdump, "-f", path], capture_output=True, text=True)
    if header.returncode != 0:
        return [f"{path}: objdump cannot read it: {header.stderr.strip()}"]
    machine = re.search(r"file format (\S+)", header.stdout)
    if not machine or machine.group(1) != MACHINE[arch]:
        found = machine.group(1) if machine else "unknown"
        problems.append(f"{path}: machine {found}, the {arch} build needs {MACHINE[arch]}")

    private = subprocess.run([objdump, "-p", path], capture_output=True, text=True).stdout
    stamp = re.search(r"^Time/Date\s+(.*)$", private, re.MULTILINE)
    if not stamp or stamp.group(1).strip() != ZERO_TIME:
        problems.append(f"{path}: link time in the PE header ({stamp.group(1).strip() if stamp else 'none'})")

    table = imports(private)
    for dll, function in table:
        if dll.lower().startswith("lib"):
            problems.append(f"{path}: imports {function} from the runtime DLL {dll}")
    for dll, function in table:
        if dll.lower() == "msvcrt.dll" and (function in TIME32 or (arch == "x86" and function in TIME_PLAIN)):
            problems.append(f"{path}: 32-bit time: imports {function} from {dll}")

    with open(path, "rb") as program:
        data = program.read()
    for assembly in ASSEMBLY.findall(data):
        own = OWN_IDENTITY.search(assembly)
        if own and own.group(1).decode("ascii", "replace") != MANIFEST_ARCHITECTURE[arch]:
            problems.append(f"{path}: manifest names processorArchitecture "
                            f"\"{own.group(1).decode('ascii', 'replace')}\", "
                            f"the {arch} build needs \"{MANIFEST_ARCHITECTURE[arch]}\"")
    return problems


def main():
    parser = argparse.ArgumentParser(description="Checks Windows programs before they ship.")
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--arch", required=True, choices=sorted(MACHINE))
    parser.add_argument("programs", nargs="+")
    options = parser.parse_args()
    problems = []
    for path in options.programs:
        problems += check(options.objdump, options.arch, path)
    for problem in problems:
        print(problem)
    print(f"{len(options.programs)} programs, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
