#!/usr/bin/env python3
"""Signs the built programs as a release does, with a throwaway key made here and now, and lays
out what the package check must refuse.

In WORK (emptied first):
- signer.p12, stranger.p12 and the file holding their password: RSA keys with self-signed
  certificates, made by openssl for this run only;
- signed/: every PROGRAM signed by tools/sign_programs.py with signer.p12, and signer.pem. The
  programs are signed a second time and must come out byte for byte the same;
- refused/, each made from the first PROGRAM (the second stands in as another program):
    changed_byte.exe    signed, then one byte of its version resource changed
    stranger.exe        signed with stranger.p12
    other_program.exe   the second PROGRAM, signed, in place of the first
    unsigned.exe        not signed at all

Usage: signing.py --openssl PATH --osslsigncode PATH --work DIR PROGRAM PROGRAM...
"""
import argparse
import filecmp
import os
import secrets
import shutil
import subprocess
import sys

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
from check_package import PeLayout  # noqa: E402


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, errors="replace")
    if result.returncode != 0:
        sys.exit(f"{os.path.basename(command[0])} {command[1]} failed:\n{result.stderr}{result.stdout}")


def make_key(openssl, work, name, password_file):
    # The bare key lives only until the PKCS#12 holds it.
    key, cert = os.path.join(work, name + ".key"), os.path.join(work, name + ".pem")
    run([openssl, "req", "-x509", "-newkey", "rsa:2048", "-noenc", "-days", "2",
         "-subj", f"/CN=Pellorin {name} (throwaway)", "-addext", "extendedKeyUsage=codeSigning",
         "-keyout", key, "-out", cert])
    run([openssl, "pkcs12", "-export", "-inkey", key, "-in", cert, "-passout", "file:" + password_file,
         "-out", os.path.join(work, name + ".p12")])
    os.remove(key)


def sign(options, work, p12, out, programs):
    run([sys.executable, os.path.join(TOOLS, "sign_programs.py"),
                    "--pkcs12", os.path.join(work, p12 + ".p12"), "--password-file", os.path.join(work, "password"),
                    "--out", out, "--time", "946684800",
                    "--osslsigncode", options.osslsigncode, "--openssl", options.openssl] + programs)


def change_version_byte(path):
    with open(path, "rb") as program:
        data = bytearray(program.read())
    start, end = PeLayout(bytes(data)).resources["version resource"][0]
    data[(start + end) // 2] ^= 0x01
    with open(path, "wb") as program:
        program.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--openssl", required=True)
    parser.add_argument("--osslsigncode", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("programs", nargs="+")
    options = parser.parse_args()
    if len(options.programs) < 2:
        parser.error("needs at least two programs")
    work = os.path.abspath(options.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "refused"))
    password_file = os.path.join(work, "password")
    with open(os.open(password_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as password:
        password.write(secrets.token_urlsafe(24) + "\n")
    for name in ("signer", "stranger"):
        make_key(options.openssl, work, name, password_file)

    signed, again = os.path.join(work, "signed"), os.path.join(work, "again")
    sign(options, work, "signer", signed, options.programs)
    sign(options, work, "signer", again, options.programs)
    differing = [name for name in map(os.path.basename, options.programs)
                 if not filecmp.cmp(os.path.join(signed, name), os.path.join(again, name), shallow=False)]
    if differing:
        print(f"two signings with one key differ: {', '.join(differing)}")
        return 1

    subject, other = (os.path.basename(path) for path in options.programs[:2])
    refused = os.path.join(work, "refused")
    shutil.copyfile(os.path.join(signed, subject), os.path.join(refused, "changed_byte.exe"))
    change_version_byte(os.path.join(refused, "changed_byte.exe"))
    sign(options, work, "stranger", os.path.join(work, "stranger"), options.programs[:1])
    shutil.copyfile(os.path.join(work, "stranger", subject), os.path.join(refused, "stranger.exe"))
    shutil.copyfile(os.path.join(signed, other), os.path.join(refused, "other_program.exe"))
    shutil.copyfile(options.programs[0], os.path.join(refused, "unsigned.exe"))
    print(f"signed {len(options.programs)} programs twice, byte-identical; refused cases in {refused}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
