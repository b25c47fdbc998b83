#!/usr/bin/env python3
"""Signs Windows programs with Authenticode (SHA-256) from a PKCS#12 file, with osslsigncode.

Writes OUT/<name> for each program, and OUT/signer.pem: the PKCS#12's own certificate, then the
certificates of its chain, which is what check_package.py --signer verifies against.

The password is only ever a file that osslsigncode and openssl read themselves: it is on no
command line (which any user of the machine can list) and in no message.

Without --timestamp-url the signature carries the signing time given by --time, so that one key,
one program and one osslsigncode give the same bytes every time (an RSA key: its signatures are
deterministic, an ECDSA key's are not). A timestamp from a time-stamping service makes the
signature outlive the certificate but differs on every run.

Usage: sign_programs.py --pkcs12 FILE --password-file FILE --out DIR
                        (--time UNIX-TIME | --timestamp-url URL)
                        [--osslsigncode PATH] [--openssl PATH] PROGRAM...
"""
import argparse
import os
import subprocess
import sys


class SigningError(Exception):
    pass


def run(command, what):
    try:
        result = subprocess.run(command, capture_output=True, text=True, errors="replace")
    except OSError as error:
        raise SigningError(f"{what}: cannot run {command[0]}: {error.strerror} (tools/setup.sh installs it)")
    if result.returncode != 0:
        said = "\n".join("    " + line for line in (result.stderr + result.stdout).strip().splitlines()[-6:])
        raise SigningError(f"{what}: {os.path.basename(command[0])} failed\n{said}")
    return result.stdout


def certificates(openssl, pkcs12, password_file, which):
    # -legacy reads both what older tools export (RC2-encrypted certificates) and today's files.
    return run([openssl, "pkcs12", "-legacy", "-in", pkcs12, "-passin", "file:" + password_file,
                "-nokeys", which], f"{pkcs12}: reading its certificates")


def write_signer(openssl, pkcs12, password_file, target):
    own = certificates(openssl, pkcs12, password_file, "-clcerts")
    if own.count("-----BEGIN CERTIFICATE-----") != 1:
        raise SigningError(f"{pkcs12}: needs exactly one certificate with its key, "
                           f"has {own.count('-----BEGIN CERTIFICATE-----')}")
    chain = certificates(openssl, pkcs12, password_file, "-cacerts")
    with open(target, "w") as pem:
        pem.write(own + chain)


def sign(osslsigncode, pkcs12, password_file, when, timestamp_url, program, target):
    command = [osslsigncode, "sign", "-pkcs12", pkcs12, "-readpass", password_file, "-h", "sha256"]
    command += ["-ts", timestamp_url] if timestamp_url else ["-time", str(when)]
    if os.path.exists(target):
        os.remove(target)  # osslsigncode will not write over a file
    run(command + ["-in", program, "-out", target], f"{program}: signing")


def main():
    parser = argparse.ArgumentParser(description="Signs Windows programs with Authenticode.")
    parser.add_argument("--pkcs12", required=True)
    parser.add_argument("--password-file", required=True)
    parser.add_argument("--out", required=True)
    when = parser.add_mutually_exclusive_group(required=True)
    when.add_argument("--time", type=int, help="the signing time (Unix time) written into the signature")
    when.add_argument("--timestamp-url", help="an RFC 3161 time-stamping service")
    parser.add_argument("--osslsigncode", default="osslsigncode")
    parser.add_argument("--openssl", default="openssl")
    parser.add_argument("programs", nargs="+")
    options = parser.parse_args()
    for name in ("pkcs12", "password_file"):
        if not os.path.isfile(getattr(options, name)):
            parser.error(f"--{name.replace('_', '-')} {getattr(options, name)}: no such file")

    # Absolute paths: a name that starts with "-" would be read as an option (and osslsigncode
    # reads "-readpass -" from standard input).
    pkcs12, password_file = os.path.abspath(options.pkcs12), os.path.abspath(options.password_file)
    out = os.path.abspath(options.out)
    os.makedirs(out, exist_ok=True)
    try:
        write_signer(options.openssl, pkcs12, password_file, os.path.join(out, "signer.pem"))
        for program in options.programs:
            sign(options.osslsigncode, pkcs12, password_file, options.time, options.timestamp_url,
                 os.path.abspath(program), os.path.join(out, os.path.basename(program)))
    except SigningError as error:
        print(f"sign_programs: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
