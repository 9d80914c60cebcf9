#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Make data/usage.tsv.xz: which words of the list Breton text in use
attests, from Debian packages (data/README.md names them and their
licences).

No Debian package holds Breton word frequencies; these are the best offline
signs that people write a word, beside the spelling dictionary that only
knows how to spell it:
  o  the word list of the Breton OCR model (web text; noisy), package
     tesseract-ocr-bre, read with combine_tessdata and dawg2wordlist of
     tesseract-ocr;
  f  a headword of FreeDict's Breton-French dictionary;
  t  FreeDict's running text: the example phrases and phrases of the
     Breton-French dictionary and the Breton translations of the
     French-Breton one;
  l  localisation strings: LibreOffice's, Firefox's and Thunderbird's Breton
     translations, a string kept only when most of its words are list words
     (so that strings left in English do not count);
  a  the aspell Breton word list, package aspell-br.
The count of a word is the number of times it appears in the running text
(t and l).

The output has one line a list word that some source attests, in code point
order: WORD<TAB>COUNT<TAB>SOURCES (the letters above, in that order), after
comment lines beginning with '#' that name the packages read. Words are
written as the list spells them: a token matches a list word as written, or
with its first letter made small (a capital at the start of a sentence), or,
for an elided word (d'ar, n'eo), its part after the apostrophe.

  usage_data.py --list build/bin/vezed.dat -o data/usage.tsv.xz
  usage_data.py --list build/bin/vezed.dat --check data/usage.tsv.xz

The packages are fetched with apt-get download into a temporary folder and
unpacked with dpkg -x (nothing is installed), or taken from --debs FOLDER.
--check makes the data again and compares it with the file (exit 1 when they
differ). Uses Python 3's standard library, apt-get, dpkg and 7zz.
"""

import argparse
import gettext
import glob
import gzip
import io
import lzma
import os
import re
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import word_scores  # noqa: E402

PACKAGES = {
    "tesseract-ocr-bre": "o",
    "tesseract-ocr": "o",     # combine_tessdata, dawg2wordlist
    "libtesseract5": "o",
    "liblept5": "o",
    "aspell-br": "a",
    "libreoffice-l10n-br": "l",
    "firefox-esr-l10n-br": "l",
    "thunderbird-l10n-br": "l",
}
SOURCES = "oftla"
# A localisation string counts when more than this share of its tokens are
# list words.
LIST_SHARE = 0.5
# Particles written with an apostrophe in front of a word.
ELIDED = ("d", "m", "n", "p", "t", "l", "D", "M", "N", "P", "T", "L")

_TOKEN = re.compile(r"[^\W\d_]+(?:['\u2019][^\W\d_]+)*(?:-[^\W\d_]+(?:['\u2019][^\W\d_]+)*)*")


class UsageError(Exception):
    """An error to report in one line before exiting with status 1."""


def tokens(text):
    return [t.replace("\u2019", "'") for t in _TOKEN.findall(text)]


def list_words(token, words):
    """The list words that a token of text stands for (maybe none)."""
    if token in words:
        return [token]
    lower = token[:1].lower() + token[1:]
    if lower in words:
        return [lower]
    head, apostrophe, rest = token.partition("'")
    if apostrophe and head in ELIDED and rest:
        return list_words(rest, words)
    if "-" in token:
        out = []
        for part in token.split("-"):
            out += list_words(part, words) if part else []
        return out
    return []


def read_list(path, sevenzip):
    """The words of a vezed.dat (entry 0), or of a UTF-8 list of one word a
    line, as a set of text."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:6] == b"DIDEDA":
        with tempfile.TemporaryDirectory() as folder:
            copy = os.path.join(folder, "list.7z")
            with open(copy, "wb") as f:
                f.write(b"7z\xbc\xaf\x27\x1c" + data[6:])
            text = subprocess.run([sevenzip, "x", "-so", copy, "--", "vezed.txt"],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  check=True).stdout.decode("cp1252")
    else:
        text = data.decode("utf-8")
    return set(line for line in text.replace("\r", "").split("\n") if line)


def fetch(debs):
    """Downloads the packages into the folder debs."""
    result = subprocess.run(["apt-get", "download"] + sorted(PACKAGES), cwd=debs,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise UsageError("apt-get download failed: %s" % result.stderr.decode("utf-8", "replace").strip())


def unpack(debs, root):
    """Unpacks every package into root; returns {package: version}."""
    versions = {}
    for package in sorted(PACKAGES):
        found = sorted(glob.glob(os.path.join(debs, package + "_*.deb")))
        if not found:
            raise UsageError("no %s package in %s" % (package, debs))
        versions[package] = os.path.basename(found[-1]).split("_")[1].replace("%3a", ":")
        subprocess.run(["dpkg", "-x", found[-1], root], check=True)
    return versions


def ocr_words(root):
    """The word list of the Breton OCR model."""
    model = glob.glob(os.path.join(root, "usr/share/tesseract-ocr/*/tessdata/bre.traineddata"))
    if not model:
        raise UsageError("bre.traineddata not found in the unpacked packages")
    env = dict(os.environ, LD_LIBRARY_PATH=os.path.join(root, "usr/lib/x86_64-linux-gnu"))
    tools = os.path.join(root, "usr/bin")
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([os.path.join(tools, "combine_tessdata"), "-u", model[0], os.path.join(work, "bre.")],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        out = os.path.join(work, "words.txt")
        subprocess.run([os.path.join(tools, "dawg2wordlist"), os.path.join(work, "bre.lstm-unicharset"),
                        os.path.join(work, "bre.lstm-word-dawg"), out],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out, encoding="utf-8") as f:
            return f.read().split()


def aspell_words(root):
    """The aspell list: prefix-compressed, each word after a byte that says
    how many letters it shares with the one before, plus one."""
    with gzip.open(os.path.join(root, "usr/share/aspell/br.cwl.gz")) as f:
        data = f.read()
    words, previous, i = [], b"", 0
    while i < len(data):
        keep = data[i] - 1
        j = i + 1
        while j < len(data) and data[j] >= 0x20:
            j += 1
        previous = previous[:keep] + data[i + 1:j]
        words.append(previous)
        i = j
    encoding = "utf-8"
    try:
        for word in words:
            word.decode("utf-8")
    except UnicodeDecodeError:
        encoding = "latin-1"
    return [w.decode(encoding) for w in words]


_PLACEHOLDER = re.compile(r"\{[^}]*\}|%\d*\$?[sSdu]|&[a-z]+;|<[^>]*>|\$[A-Za-z_]+\$?|&")


def localisation_strings(root):
    """The Breton strings of the localisation files."""
    strings = []
    for mo in sorted(glob.glob(os.path.join(root, "usr/lib/libreoffice/program/resource/br/LC_MESSAGES/*.mo"))):
        with open(mo, "rb") as f:
            catalogue = gettext.GNUTranslations(f)._catalog
        strings += [v for k, v in sorted(catalogue.items(), key=lambda kv: str(kv[0])) if k]
    for xpi in sorted(glob.glob(os.path.join(root, "usr/lib/**/*.xpi"), recursive=True)):
        with zipfile.ZipFile(xpi) as z:
            for name in sorted(z.namelist()):
                if name.endswith((".ftl", ".properties", ".dtd")):
                    strings += _file_strings(name, z.read(name).decode("utf-8", "replace"))
    return [_PLACEHOLDER.sub(" ", s) for s in strings]


def _file_strings(name, text):
    out = []
    if name.endswith(".dtd"):
        return re.findall(r'<!ENTITY\s+\S+\s+"([^"]*)"', text)
    for line in text.split("\n"):
        if line.lstrip().startswith("#") or "=" not in line and not line.startswith(" "):
            continue
        if "=" in line:
            out.append(line.split("=", 1)[1])
        elif name.endswith(".ftl"):
            out.append(line)  # a continuation line of a Fluent message
    return out


def freedict_text(index, reverse_index):
    """The headwords and the running text of the two FreeDict dictionaries."""
    headwords, text = [], []
    for _, article in word_scores._read_dictd(index):
        lines = article.split("\n")
        headword, _ = word_scores._headword(lines[0])
        headwords.append(headword)
        for line in lines[1:]:
            if " - " in line:
                text.append(line.split(" - ", 1)[0].replace('"', " "))
    for _, article in word_scores._read_dictd(reverse_index):
        lines = article.split("\n")
        if len(lines) > 1:
            text.append(re.sub(r"/[^/]*/", " ", lines[1]))
    return headwords, text


def usage(words, root, index, reverse_index):
    """{list word: [count, set of source letters]}."""
    found = {}

    def attest(token, source, count):
        for word in list_words(token, words):
            entry = found.setdefault(word, [0, set()])
            entry[0] += count
            entry[1].add(source)

    for word in ocr_words(root):
        attest(word, "o", 0)
    for word in aspell_words(root):
        attest(word, "a", 0)
    headwords, text = freedict_text(index, reverse_index)
    for headword in headwords:
        if headword in words:
            attest(headword, "f", 0)
    for line in text:
        for token in tokens(line):
            attest(token, "t", 1)
    for string in localisation_strings(root):
        found_tokens = tokens(string)
        known = [t for t in found_tokens if list_words(t, words)]
        if found_tokens and len(known) > LIST_SHARE * len(found_tokens):
            for token in known:
                attest(token, "l", 1)
    return found


def usage_text(found, versions):
    head = ["# Breton words in use: WORD<TAB>COUNT<TAB>SOURCES (data/usage_data.py)"]
    head += ["# %s %s" % (package, versions[package]) for package in sorted(versions)]
    lines = ["%s\t%d\t%s" % (word, count, "".join(s for s in SOURCES if s in sources))
             for word, (count, sources) in sorted(found.items())]
    return "\n".join(head + lines) + "\n"


def read_usage(path):
    """{word: (count, sources)} of a usage file (xz-compressed or plain)."""
    opener = lzma.open if path.endswith(".xz") else open
    out = {}
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            word, count, sources = line.rstrip("\n").split("\t")
            out[word] = (int(count), sources)
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description="Make the Breton usage data from Debian packages.")
    parser.add_argument("--list", required=True, help="the built vezed.dat, or a UTF-8 list of one word a line")
    parser.add_argument("-o", "--output", help="the .xz file to write")
    parser.add_argument("--check", metavar="FILE", help="make the data again and compare it with FILE")
    parser.add_argument("--debs", help="a folder holding the packages already downloaded")
    parser.add_argument("--freedict", default="/usr/share/dictd/freedict-bre-fra.index")
    parser.add_argument("--freedict-reverse", default="/usr/share/dictd/freedict-fra-bre.index")
    parser.add_argument("--7zz", dest="sevenzip", default="7zz")
    args = parser.parse_args(argv)
    if not args.output and not args.check:
        parser.error("give --output or --check")
    try:
        words = read_list(args.list, args.sevenzip)
        with tempfile.TemporaryDirectory() as work:
            debs = args.debs
            if not debs:
                debs = os.path.join(work, "debs")
                os.mkdir(debs)
                fetch(debs)
            root = os.path.join(work, "root")
            versions = unpack(debs, root)
            text = usage_text(usage(words, root, args.freedict, args.freedict_reverse), versions)
        if args.check:
            with lzma.open(args.check, "rt", encoding="utf-8") as f:
                if f.read() != text:
                    print("%s differs from what the packages give" % args.check, file=sys.stderr)
                    return 1
            print("%s: made again, the same" % args.check)
        if args.output:
            tmp = args.output + ".tmp"
            with lzma.open(tmp, "wt", encoding="utf-8", preset=9 | lzma.PRESET_EXTREME) as f:
                f.write(text)
            os.replace(tmp, args.output)
            rows = text.count("\n") - text.count("\n#") - 1
            print("wrote %s: %d words, %d bytes" % (args.output, rows, os.path.getsize(args.output)))
    except (UsageError, OSError, subprocess.CalledProcessError, word_scores.FreeDictError) as e:
        print("usage_data.py: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
