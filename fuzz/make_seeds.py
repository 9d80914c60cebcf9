#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the seed inputs of the fuzz targets into a folder (one subfolder
per target): small word list archives packed with 7zz, patterns with
subjects, and patterns with word lists. Nothing here is stored in the
repository but this script."""
import argparse
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib

WORDS = ["kenavo", "brezhoneg", "degemer", "penn-ar-bed", "labourerezh", "c'hoarioù",
         "Aberzhon", "kerzhet", "levrioù", "Brest", "Atav", "fiñv", "kreizteiz", "stered",
         "devezhioù", "gwenn", "emgleo", "Bro-Saoz", "deskadurezh", "Berrloù"]

# Patterns at the edges of the syntax, the window's samples and the cases
# that cost a backtracking matcher the most.
PATTERNS = [
    "", "^ab$", "^(ab)*$", "x*abc", "ab*", "abc*", ".*", "[^a]+", "a?", "^?abc$", "(a)+b",
    "a|b", "()", "a\\.b", "[]a]", "[^]a]", "[a-]", "[-a]", "[a-a]", "[--/]", "[a-c-e]",
    "[]-a]", "[aa]", "[\\]", "[a-\xf9]", "(a)(b)(c)(d)(e)(f)(g)(h)(i)", "(((((((((a)))))))))",
    "a{2}", "]", "-", "a|", "|", "(|)", "[a-]*", "\\**", "\\\\", "[*+?]", "x(^)?", "(^a)*",
    "(a$)+", "[[]", "[^^]", "()?", "(a|)?", "^?", "$?", "a^b", "^ab|cd$", "a|ab",
    "(a|ab)(c|bcd)", "^(a|b)*c$", "^((a)b)+$", "^(a|(b))*$",
    # malformed
    "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "a)b", "(ab", "()*", "(a|)*", "(a*)+", "^*", "a**",
    "a*?", "*a", "a|*b", "(?a)", "ab\\", "[ab", "[]", "[z-a]", "[\xf9-a]",
    # samples of the window
    ".e..e.e..", "...e..(e|f)...\xf1", "(A|B)..[e-l]..a...\xf9", "..e..e..e..", "A....",
    "(A|B)....", "[f-o]...\xf9",
    # costly ones
    "(.+)+x", "^(.+)+x$", "((a|b)+)+c", "^(a|aa)*b$", "^(a|a)*b$", "^((a+)+)+b$",
    "^(.*a)*b$", "(.a*a*|~'\xd8a);", "(.|..)*x", "(a?a?a?a?a?a?a?a?b)*", "(.*)(.*)(.*)x",
    "^([a-z]+)*[0-9]$", "(e|ea|eaa|.)*(.)*x",
]


def cp1252(text):
    return text.encode("cp1252") if isinstance(text, str) else text


def random_pattern(rng, depth=2):
    atoms = ["a", "b", "\xf1", ".", "[ab]", "[^a]", "[a-c]", "^", "$", "\\.", "x"]
    out = ""
    for _ in range(rng.randint(1, 4)):
        if depth > 0 and rng.random() < 0.25:
            atom = "(" + random_pattern(rng, depth - 1) + ")"
        else:
            atom = rng.choice(atoms)
        if rng.random() < 0.35 and atom not in ("^", "$"):
            atom += rng.choice("*+?")
        out += atom
    if rng.random() < 0.2:
        out += "|" + random_pattern(rng, depth - 1 if depth else 0)
    return out


def random_subject(rng, length):
    return "".join(rng.choice("aab\xf1cx") for _ in range(length))


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def engine_seeds(folder, rng):
    index = 0
    for pattern in PATTERNS:
        for subject in ("", "ab", "aaab", random_subject(rng, 8), "a" * 40 + "c"):
            write(folder, "p%04d" % index, cp1252(pattern) + b"\0" + cp1252(subject))
            index += 1
    for _ in range(300):
        pattern = random_pattern(rng)
        subject = random_subject(rng, rng.randint(0, 20))
        write(folder, "p%04d" % index, cp1252(pattern) + b"\0" + cp1252(subject))
        index += 1
    # Long subjects, beyond the word list's words.
    for pattern in ("(.a*a*|~'\xd8a);", "^(.+)+x$", "(a|aa)*b", "(.)*x"):
        write(folder, "p%04d" % index, cp1252(pattern) + b"\0" + b"a" * 2000)
        index += 1


def word_list(rng, count, line_end="\r\n"):
    return line_end.join(rng.choice(WORDS) for _ in range(count)) + line_end


def search_seeds(folder, rng):
    lists = [
        "", word_list(rng, 5), word_list(rng, 30), word_list(rng, 250), word_list(rng, 8, "\n"),
        "a\r\nb\rc\r\n\r\n\nlast", "a" * 62 + "\r\n" + "b" * 63 + "\r\n", "x\0y\r\nz\r\n",
    ]
    index = 0
    for pattern in PATTERNS[:40] + [".*", "..", "(k|b).*", "[a-z]*\xf9", "." * 126, "e"]:
        for text in lists:
            write(folder, "s%04d" % index, cp1252(pattern) + b"\0" + cp1252(text))
            index += 1


def pack(sevenzip, work, name, switches, entries):
    paths = []
    for entry, text in entries:
        path = os.path.join(work, entry)
        with open(path, "wb") as out:
            out.write(cp1252(text))
        paths.append(entry)
    archive = os.path.join(work, name)
    subprocess.run([sevenzip, "a", "-t7z", "-bso0", "-bsp0"] + switches.split() + [archive] + paths,
                   cwd=work, check=True)
    with open(archive, "rb") as f:
        data = f.read()
    os.remove(archive)
    for entry in paths:
        os.remove(os.path.join(work, entry))
    return data


def archive_seeds(folder, rng, sevenzip):
    words = word_list(rng, 40)
    cases = [
        ("stored", "-m0=Copy -mhc=off", [("w.txt", words)]),
        ("lzma", "-m0=LZMA -mhc=off", [("w.txt", words)]),
        ("lzma-encoded-header", "-m0=LZMA -mhc=on", [("w.txt", words)]),
        ("lzma2", "-m0=LZMA2", [("w.txt", words)]),
        ("bcj2", "-m0=BCJ2 -m1=LZMA:d20 -m2=LZMA:d19 -m3=LZMA:d19 -mb0:1 -mb0s1:2 -mb0s2:3",
         [("w.txt", words)]),
        ("two-entries-solid", "-m0=LZMA -ms=on", [("1.txt", words), ("2.txt", "kenavo\r\n")]),
        ("two-entries-apart", "-m0=LZMA -ms=off -mhc=off", [("1.txt", words), ("2.txt", "kenavo\r\n")]),
        ("empty-entry", "-m0=LZMA", [("e.txt", "")]),
        ("empty-then-words", "-m0=LZMA", [("e.txt", ""), ("w.txt", words)]),
        ("one-word-no-line-end", "-m0=LZMA", [("w.txt", "fi\xf1v")]),
    ]
    work = tempfile.mkdtemp(prefix="kroazer-seeds-")
    for name, switches, entries in cases:
        data = pack(sevenzip, work, "tmp.7z", switches, entries)
        write(folder, name + ".dideda", b"DIDEDA" + data[6:])
        if name in ("lzma", "stored"):
            write(folder, name + ".7z-signature", data)
    os.rmdir(work)
    # An archive without entries: the start header only.
    start = struct.pack("<QQI", 0, 0, 0)
    write(folder, "no-entries.dideda", b"DIDEDA\0\4" + struct.pack("<I", zlib.crc32(start)) + start)
    write(folder, "short.dideda", b"DIDEDA\0\4")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--7zz", dest="sevenzip", default="7zz")
    args = parser.parse_args()
    rng = random.Random(12)
    for target, make in (("engine", engine_seeds), ("search", search_seeds), ("archive", archive_seeds)):
        folder = os.path.join(args.folder, target)
        os.makedirs(folder, exist_ok=True)
        if target == "archive":
            make(folder, rng, args.sevenzip)
        else:
            make(folder, rng)
        print("%s: %d seeds" % (target, len(os.listdir(folder))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
