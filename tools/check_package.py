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
  Windows refuses to start such a program;
- for Purgelet.exe, which runs without a window, an import from any DLL but the kernel, the C
  runtime and the registry's: every DLL in the import table loads before the first line, and
  USER32 or SHELL32 with their own imports cost a pass that does nothing most of its time. The
  program binds what it needs beyond them on first use (platform/win/system_library.h).

With --signer, every program must also carry an Authenticode signature that osslsigncode
verifies against the signer's certificate, and apart from that signature be the very bytes of
its unsigned build (the program that passed the tests), named by one --unsigned each, in the
same order. Those bytes hold the version resource and the manifest, so they are unchanged too.

Usage: check_package.py --objdump OBJDUMP --arch x86|x64
                        [--signer PEM --unsigned PROGRAM... [--osslsigncode PATH]] PROGRAM...
"""
import argparse
import base64
import hashlib
import os
import re
import struct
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

# The DLLs a program may load at start, for the programs held to a list.
START_UP_DLLS = {"purgelet.exe": {"kernel32.dll", "msvcrt.dll"}}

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
    allowed = START_UP_DLLS.get(os.path.basename(path).lower())
    if allowed is not None:
        for dll in sorted({dll for dll, _ in table if dll.lower() not in allowed}):
            functions = ", ".join(sorted(function for d, function in table if d == dll))
            problems.append(f"{path}: loads {dll} at start ({functions}): it may load only "
                            f"{', '.join(sorted(allowed))} before it needs more")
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


# Authenticode signs a digest of the whole file but for three places, and those are all that
# signing may change: the header's CheckSum, the security entry of the data directory (which
# points at the certificate table) and the certificate table, appended on an 8-byte boundary.
# The check compares with exactly these set aside rather than asking osslsigncode to strip its
# own signature: the tool that made the signature does not judge it, its output is not the
# linker's bytes anyway (it rewrites the CheckSum), and any other byte that differs is named.
SECURITY_ENTRY = 4
RESOURCE_ENTRY = 2
RESOURCE_KINDS = {16: "version resource", 24: "manifest"}
PEM_CERTIFICATE = re.compile(rb"-----BEGIN CERTIFICATE-----(.*?)-----END CERTIFICATE-----", re.DOTALL)
VERIFY_REASON = re.compile(r"MISMATCH|Error|failed|No signature")


class PeLayout:
    """Where a PE file keeps its CheckSum, security entry, certificate table, sections, and the
    file ranges of its version resource and manifest."""

    def __init__(self, data):
        """Raises ValueError for what is not a PE file."""
        try:
            self._read(data)
        except struct.error:
            raise ValueError("truncated PE headers") from None

    def _read(self, data):
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[:2] != b"MZ" or data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        section_count, optional_size = struct.unpack_from("<2xH12xH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic not in (0x10B, 0x20B):  # PE32, PE32+
            raise ValueError("unknown optional header")
        directory = optional + (96 if magic == 0x10B else 112)
        if struct.unpack_from("<I", data, directory - 4)[0] <= SECURITY_ENTRY:
            raise ValueError("no security entry")
        self.checksum_at = optional + 64
        self.security_at = directory + 8 * SECURITY_ENTRY
        self.cert_offset, self.cert_size = struct.unpack_from("<II", data, self.security_at)
        table = optional + optional_size
        self.sections = []  # (name, rva, file offset, size in the file)
        for index in range(section_count):
            name, rva, size, offset = struct.unpack_from("<8s4xIII", data, table + 40 * index)
            self.sections.append((name.rstrip(b"\0").decode("ascii", "replace"), rva, offset, size))
        self.resources = self._resources(data, struct.unpack_from("<I", data, directory + 8 * RESOURCE_ENTRY)[0])

    def file_offset(self, rva):
        for _, start, offset, size in self.sections:
            if start <= rva < start + size:
                return offset + rva - start
        return None

    def _resources(self, data, rva):
        """{kind: [(start, end)]} of the version resource and manifest data in the file."""
        base = self.file_offset(rva) if rva else None
        found = {}
        if base is None:
            return found

        def entries(directory):
            named, numbered = struct.unpack_from("<12xHH", data, base + directory)
            for index in range(named + numbered):
                yield struct.unpack_from("<II", data, base + directory + 16 + 8 * index)

        def leaves(target, level):  # type, name, language: three levels of directories
            if target & 0x80000000:
                if level < 3:
                    for _, below in entries(target & 0x7FFFFFFF):
                        yield from leaves(below, level + 1)
                return
            start, size = struct.unpack_from("<II", data, base + target)
            start = self.file_offset(start)
            if start is not None:
                yield start, start + size

        for kind_id, target in entries(0):
            if kind_id in RESOURCE_KINDS:
                found.setdefault(RESOURCE_KINDS[kind_id], []).extend(leaves(target, 1))
        return found

    def place(self, offset):
        """Names the part of the file an offset falls in."""
        for kind, ranges in self.resources.items():
            if any(start <= offset < end for start, end in ranges):
                return f"its {kind}"
        for name, _, start, size in self.sections:
            if start <= offset < start + size:
                return f"section {name}"
        return "its headers" if all(offset < start for _, _, start, size in self.sections if size) else "no section"

    def apart_from_signature(self, data):
        body = bytearray(data[:self.cert_offset] if self.cert_size else data)
        body[self.checksum_at:self.checksum_at + 4] = bytes(4)
        body[self.security_at:self.security_at + 8] = bytes(8)
        return body


def leaf_hash(signer):
    """SHA-256 of the first certificate in a PEM file: the one the signature must be made with."""
    with open(signer, "rb") as pem:
        first = PEM_CERTIFICATE.search(pem.read())
    if not first:
        raise ValueError("no certificate in it")
    return hashlib.sha256(base64.b64decode(first.group(1))).hexdigest()


def verify(osslsigncode, path, signer, leaf):
    """osslsigncode's verdict: the signature is intact, chains up to a certificate of the signer's
    file and is made with its first certificate (another certificate of that chain does not do)."""
    command = [osslsigncode, "verify", "-in", os.path.abspath(path), "-CAfile", os.path.abspath(signer),
               "-require-leaf-hash", "sha256:" + leaf]
    try:
        run = subprocess.run(command, capture_output=True, text=True, errors="replace")
    except OSError as error:
        return [f"{path}: cannot run {osslsigncode}: {error.strerror} (tools/setup.sh installs it)"]
    if run.returncode == 0:
        return []
    reasons = [line.strip() for line in (run.stdout + run.stderr).splitlines() if VERIFY_REASON.search(line)]
    return ["\n    ".join([f"{path}: the signature does not verify against {signer}"] + reasons[:6])]


def check_signature(osslsigncode, signer, leaf, path, unsigned):
    try:
        with open(path, "rb") as program:
            data = program.read()
        with open(unsigned, "rb") as program:
            reference = program.read()
    except OSError as error:
        return [f"{error.filename}: cannot read it: {error.strerror}"]
    layouts = []
    for name, content in ((path, data), (unsigned, reference)):
        try:
            layouts.append(PeLayout(content))
        except ValueError as error:
            return [f"{name}: not a PE program ({error})"]
    layout, reference_layout = layouts
    if not layout.cert_size:
        return [f"{path}: not signed"]
    if reference_layout.cert_size:
        return [f"{unsigned}: the unsigned build is signed"]

    problems = verify(osslsigncode, path, signer, leaf)
    if layout.cert_offset + layout.cert_size != len(data):
        problems.append(f"{path}: its certificate table does not end the file")
    body = layout.apart_from_signature(data)
    expected = reference_layout.apart_from_signature(reference)
    padding = body[len(expected):]
    if body[:len(expected)] != expected:
        first = next((i for i, (a, b) in enumerate(zip(body, expected)) if a != b), len(body))
        problems.append(f"{path}: apart from its signature, differs from the unsigned build {unsigned} "
                        f"at offset 0x{first:x}, in {reference_layout.place(first)}")
    elif len(padding) >= 8 or any(padding):
        problems.append(f"{path}: apart from its signature, has {len(padding)} bytes more than the "
                        f"unsigned build {unsigned}")
    return problems


def main():
    parser = argparse.ArgumentParser(description="Checks Windows programs before they ship.")
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--arch", required=True, choices=sorted(MACHINE))
    parser.add_argument("--signer", metavar="PEM",
                        help="the signing certificate first, then the certificates of its chain up to a root")
    parser.add_argument("--unsigned", metavar="PROGRAM", action="append", default=[],
                        help="with --signer: the unsigned build of each program, in the same order")
    parser.add_argument("--osslsigncode", default="osslsigncode")
    parser.add_argument("programs", nargs="+")
    options = parser.parse_args()
    if options.signer:
        if len(options.unsigned) != len(options.programs):
            parser.error("--signer needs one --unsigned for each program")
        try:
            leaf = leaf_hash(options.signer)
        except (OSError, ValueError) as error:
            parser.error(f"--signer {options.signer}: {getattr(error, 'strerror', None) or error}")
    elif options.unsigned:
        parser.error("--unsigned goes with --signer")
    problems = []
    for index, path in enumerate(options.programs):
        problems += check(options.objdump, options.arch, path)
        if options.signer:
            problems += check_signature(options.osslsigncode, options.signer, leaf, path, options.unsigned[index])
    for problem in problems:
        print(problem)
    print(f"{len(options.programs)} programs, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
