#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Make vezed.dat, kroazer's word list archive, from a UTF-8 word list.

The input is a hunspell dictionary (.dic: an optional first line with the
entry count, then one entry a line, the word followed by '/' and affix flags
or by white space and morphological fields such as "po:g") or a plain list
of one word a line.

With --affix-file, the dictionary's entries are also expanded by the affix
rules of that .aff file (affix_forms.py), and every form that hunspell
accepts with that .aff and the .dic (hunspell_check.py) joins the entry
words, except elided forms: a particle and an apostrophe, such as "d'" or
"m'", in front of a word.

The output holds every word that survives these rules, each on its own line
ended by CR LF:
  - converted to Windows-1252 (a word that cannot be converted is dropped);
  - 1 to MAX_WORD_BYTES bytes long, the library's limit (others are dropped);
  - no duplicates;
  - sorted in Breton alphabetical order: case and accents folded, "ch" and
    "c'h" letters of their own (c < ch < c'h < d), other punctuation ignored,
    ties broken by the Windows-1252 bytes.
The text is packed with 7zz as a 7z archive of one LZMA folder holding one
entry, vezed.txt, and the archive's first six bytes become "DIDEDA".

Uses the Python 3 standard library, and libhunspell for --affix-file.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import affix_forms  # noqa: E402
import hunspell_check  # noqa: E402
import usage_data  # noqa: E402
import word_scores  # noqa: E402


def read_word_limit():
    """The longest word the library reads, from its word list format."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vezed", "public", "word_list_format.h")
    with open(header, encoding="ascii") as f:
        for line in f:
            fields = line.split()
            if fields[:2] == ["#define", "WORD_MAX_LENGTH"]:
                return int(fields[2])
    raise SystemExit("%s: no WORD_MAX_LENGTH" % header)


MAX_WORD_BYTES = read_word_limit()
SIGNATURE = b"DIDEDA"
SEVEN_ZIP_SIGNATURE = b"7z\xbc\xaf\x27\x1c"
ENTRY_NAME = "vezed.txt"
# With --freedict: entry 1, the scores, and entry 2, the French glosses.
SCORES_NAME = "scores.txt"
GLOSSES_NAME = "glosses.txt"

# Why a word is dropped, in the order the checks run and the report lists them.
DROP_EMPTY = "empty word"
DROP_CONTROL = "contains a control character"
DROP_CODEPAGE = "not convertible to Windows-1252"
DROP_LONG = "longer than %d bytes" % MAX_WORD_BYTES
DROP_DUPLICATE = "duplicate"
DROP_REASONS = (DROP_EMPTY, DROP_CONTROL, DROP_CODEPAGE, DROP_LONG, DROP_DUPLICATE)

# Both ways of writing the apostrophe of c'h.
APOSTROPHES = ("'", "\u2019")

# Letters that do not decompose into a base letter and a mark.
SPECIAL_FOLDS = {
    "\u00e6": "ae",  # æ
    "\u0153": "oe",  # œ
    "\u00f8": "o",   # ø
    "\u00f0": "d",   # ð
    "\u00fe": "th",  # þ
}

# Ranks of the primary sort: digits, then the Breton alphabet with its two
# digraph letters after c. Characters with no rank (apostrophes, hyphens,
# dots, other signs) are ignored by the primary sort.
CH = "\ue001"   # stands for the letter ch once it has been found
C_H = "\ue002"  # stands for the letter c'h
_ALPHABET = (
    [chr(c) for c in range(ord("0"), ord("9") + 1)]
    + ["a", "b", "c", CH, C_H]
    + [chr(c) for c in range(ord("d"), ord("z") + 1)]
)
RANK = {letter: i + 1 for i, letter in enumerate(_ALPHABET)}

class ScriptError(Exception):
    """An error to report in one line before exiting with status 1."""


def fold(text):
    """Lower case without accents: "Ñ" -> "n", "Ù" -> "u", "Œ" -> "oe"."""
    out = []
    for ch in unicodedata.normalize("NFD", text.casefold()):
        if unicodedata.combining(ch):
            continue
        out.append(SPECIAL_FOLDS.get(ch, ch))
    return "".join(out)


class _FoldTable(dict):
    """str.translate table: each character to its folded form, on demand."""

    def __missing__(self, code):
        self[code] = folded = fold(chr(code))
        return folded


class _RankTable(dict):
    """str.translate table: each folded letter to a character whose code is
    its rank; characters without a rank are deleted."""

    def __missing__(self, code):
        rank = RANK.get(chr(code))
        self[code] = value = None if rank is None else chr(0x100 + rank)
        return value


_FOLD_TABLE = _FoldTable()
_RANK_TABLE = _RankTable()


def primary_key(word):
    """The word as a string of letter ranks, the digraphs ch and c'h each
    standing as one letter; compare keys as strings."""
    s = word.translate(_FOLD_TABLE)
    if "c" in s:
        for apostrophe in APOSTROPHES:
            s = s.replace("c" + apostrophe + "h", C_H)
        s = s.replace("ch", CH)
    return s.translate(_RANK_TABLE)


def sort_key(encoded):
    """Total order of Windows-1252 words: Breton letter order, then bytes."""
    return (primary_key(encoded.decode("cp1252")), encoded)


def entry_word(line):
    """The word of a dictionary line: its text before the first '/' or white
    space. A backslash before '/' makes the slash part of the word."""
    return entry_word_and_flags(line)[0]


def entry_word_and_flags(line):
    """The word of a dictionary line and the affix flags after its '/'
    (empty when there are none)."""
    if "\\/" not in line:
        head = line
        for sep in " \t\r\f\v":
            head = head.partition(sep)[0]
        word, _, flags = head.partition("/")
        return word, flags
    out = []
    i = 0
    n = len(line)
    while i < n:
        ch = line[i]
        if ch == "\\" and i + 1 < n and line[i + 1] == "/":
            out.append("/")
            i += 2
            continue
        if ch == "/" or ch in " \t\r\f\v":
            break
        out.append(ch)
        i += 1
    flags = ""
    if i < n and line[i] == "/":
        flags = line[i + 1:]
        for sep in " \t\r\f\v":
            flags = flags.partition(sep)[0]
    return "".join(out), flags


# C0 and C1 control characters and DEL.
CONTROLS = frozenset(chr(c) for c in list(range(0x20)) + list(range(0x7F, 0xA0)))


def read_entries(path):
    """The words of the list at path, one per entry, in file order."""
    return [word for word, _ in read_entries_with_flags(path)]


def read_entries_with_flags(path):
    """(word, affix flags) of each entry of the list at path, in file order."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except FileNotFoundError:
        raise ScriptError("word list not found: %s" % path)
    except OSError as e:
        raise ScriptError("cannot read word list %s: %s" % (path, e.strerror or e))
    try:
        text = raw.decode("utf-8-sig")
    except UnicodeDecodeError as e:
        line_no = raw.count(b"\n", 0, e.start) + 1
        raise ScriptError("%s: line %d is not valid UTF-8" % (path, line_no))
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    # A hunspell .dic starts with the number of entries.
    if lines and lines[0].strip().isdigit() and lines[0].strip().isascii():
        lines = lines[1:]
    words = []
    for line in lines:
        if line.strip(" \t\r\f\v") == "":
            continue  # blank line: no entry
        words.append(entry_word_and_flags(line))
    return words


def select_words(words):
    """Converts, filters and sorts the words.

    Returns the sorted Windows-1252 words and a dict: reason -> list of the
    dropped words (as read) for that reason."""
    dropped = {reason: [] for reason in DROP_REASONS}
    seen = set()
    kept = []
    for word in words:
        if word == "":
            dropped[DROP_EMPTY].append(word)
            continue
        word_nfc = unicodedata.normalize("NFC", word)
        if not CONTROLS.isdisjoint(word_nfc):
            dropped[DROP_CONTROL].append(word)
            continue
        try:
            encoded = word_nfc.encode("cp1252")
        except UnicodeEncodeError:
            dropped[DROP_CODEPAGE].append(word)
            continue
        if len(encoded) > MAX_WORD_BYTES:
            dropped[DROP_LONG].append(word)
            continue
        if encoded in seen:
            dropped[DROP_DUPLICATE].append(word)
            continue
        seen.add(encoded)
        kept.append(encoded)
    kept.sort(key=sort_key)
    return kept, dropped


def word_forms(entries, aff_path, dic_path, library=None):
    """The forms that the affix rules of aff_path make from entries (pairs
    of word and flags) and that hunspell accepts with aff_path and dic_path,
    without the entry words themselves and without elided forms.

    Returns the sorted new forms, a dict of counts for the report and the
    elided particles ("d'", "m'"...)."""
    try:
        aff = affix_forms.read_affix_file(aff_path)
    except affix_forms.AffixError as e:
        raise ScriptError(str(e))
    entry_words = {word for word, _ in entries}
    forms = set()
    for word, flags in entries:
        if flags:
            try:
                forms.update(affix_forms.entry_forms(aff, word, aff.split_flags(flags)))
            except affix_forms.AffixError as e:
                raise ScriptError("%s: entry %r: %s" % (dic_path, word, e))
    made = len(forms)
    forms -= entry_words
    particles = tuple(affix_forms.elision_particles(aff))
    elided = {form for form in forms if form.startswith(particles)} if particles else set()
    candidates = sorted(forms - elided)
    try:
        good = hunspell_check.accepted(aff_path, dic_path, candidates, library)
    except hunspell_check.HunspellError as e:
        raise ScriptError(str(e))
    counts = {
        "forms made by the affix rules": made,
        "  already entry words": made - len(forms),
        "  elided (%s in front), left out" % " ".join(particles): len(elided),
        "  rejected by hunspell": len(candidates) - len(good),
        "  accepted by hunspell": len(good),
    }
    if aff.unhandled:
        counts["affix file directives not applied: " + " ".join(aff.unhandled)] = len(aff.unhandled)
    return good, counts, particles


def read_dictionaries(args, words, particles):
    """The Breton-French dictionary (and the French-Breton one, or None)
    as word_scores reads them, and the single-word headwords to add to words:
    those that hunspell accepts (with --affix-file), that begin and end with
    a letter (not the suffixes "-ad", "-ell") and that do not begin with an
    elided particle (particles, as word_forms leaves them out)."""
    try:
        freedict = word_scores.read_freedict(args.freedict)
        reverse = (word_scores.read_freedict_reverse(args.freedict_reverse)
                   if args.freedict_reverse else None)
    except word_scores.FreeDictError as e:
        raise ScriptError(str(e))
    if not args.affix_file:
        return freedict, reverse, []
    have = set(words)
    missing = sorted(w for w in freedict[0]
                     if w not in have and w[:1].isalpha() and w[-1:].isalpha()
                     and not w.startswith(tuple(particles)))
    try:
        added = hunspell_check.accepted(args.affix_file, args.wordlist, missing,
                                        args.hunspell_library)
    except hunspell_check.HunspellError as e:
        raise ScriptError(str(e))
    return freedict, reverse, added


def read_usage(path):
    """The usage data at path as usage_data reads it, or {} without one."""
    if not path:
        return {}
    try:
        return usage_data.read_usage(path)
    except (OSError, EOFError, ValueError, UnicodeDecodeError) as e:
        raise ScriptError("cannot read the usage data %s: %s" % (path, e))


def score_report(freedict, added, tiers, glossed):
    counts = {"FreeDict headwords (single words)": len(freedict[0]),
              "  not in the list, accepted by hunspell and added": len(added)}
    for tier, name in word_scores.TIERS:
        counts["words of score %d, %s" % (tier, name)] = tiers[tier]
    counts["words with a French gloss"] = glossed
    return counts


def word_list_text(words):
    return b"".join(w + b"\r\n" for w in words)


def pack(text, output, sevenzip, extra=()):
    """Writes text as the archive at output, atomically, and after it the
    (name, bytes) entries of extra, in that order, each in a folder of its
    own so that reading one decodes no other."""
    out_dir = os.path.dirname(os.path.abspath(output))
    if not os.path.isdir(out_dir):
        raise ScriptError("output folder does not exist: %s" % out_dir)
    work = tempfile.mkdtemp(prefix=".vezed-", dir=out_dir)
    try:
        archive = os.path.join(work, "vezed.7z")
        # 7zz sorts the entries it packs in one go by name: one run each
        # keeps the list first.
        for name, data in ((ENTRY_NAME, text),) + tuple(extra):
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
            _run_7zz(sevenzip, work, name)
        try:
            with open(archive, "r+b") as f:
                head = f.read(len(SEVEN_ZIP_SIGNATURE))
                if head != SEVEN_ZIP_SIGNATURE:
                    raise ScriptError("%s did not write a 7z archive" % sevenzip)
                f.seek(0)
                f.write(SIGNATURE)
                f.flush()
                os.fsync(f.fileno())
        except FileNotFoundError:
            raise ScriptError("%s wrote no archive" % sevenzip)
        os.replace(archive, output)
    finally:
        for name in os.listdir(work):
            os.unlink(os.path.join(work, name))
        os.rmdir(work)


def _run_7zz(sevenzip, work, name):
    """Adds the file name of folder work to the archive vezed.7z there."""
    command = [
        sevenzip, "a", "-t7z",
        "-m0=LZMA", "-mx=9", "-mf=off",      # one LZMA coder, no filter
        "-mhc=off",                          # plain header
        "-mtm=off", "-mtc=off", "-mta=off",  # no time stamps
        "-mtr=off",                          # no attributes
        "-bd", "-bso0", "-bsp0", "-y",
        "--", "vezed.7z", name,
    ]
    try:
        result = subprocess.run(command, cwd=work, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
    except OSError as e:
        raise ScriptError("cannot run %s: %s (Debian's 7zip package provides 7zz)"
                          % (sevenzip, e.strerror or e))
    if result.returncode != 0:
        detail = (result.stderr or result.stdout).decode("utf-8", "replace").strip()
        raise ScriptError("%s failed with exit status %d%s"
                          % (sevenzip, result.returncode,
                             (": " + detail) if detail else ""))


def write_text_atomically(path, text):
    out_dir = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(prefix=".vezed-", dir=out_dir)
    try:
        # mkstemp makes the file private; give it the usual mode.
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(tmp, 0o666 & ~umask)
        with os.fdopen(fd, "w", encoding="ascii", newline="\n") as f:
            f.write(text)
            f.flush()
            os.fsync(f.fileno())
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def report(path, entries, words, dropped, output, form_counts=None, out=sys.stdout):
    total_dropped = sum(len(v) for v in dropped.values())
    print("%s: %d entries read" % (path, entries), file=out)
    for what, n in (form_counts or {}).items():
        print("%s: %d" % (what, n), file=out)
    print("words in: %d" % len(words), file=out)
    print("words dropped: %d" % total_dropped, file=out)
    for reason in DROP_REASONS:
        items = dropped[reason]
        line = "  %s: %d" % (reason, len(items))
        examples = [w for w in items[:3] if w]
        if examples:
            line += " (e.g. %s)" % ", ".join(repr(w) for w in examples)
        print(line, file=out)
    print("wrote %s (%d bytes)" % (output, os.path.getsize(output)), file=out)


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Make kroazer's word list archive vezed.dat from a UTF-8 "
                    "word list (hunspell .dic or one word a line).")
    parser.add_argument("wordlist", help="UTF-8 word list to read")
    parser.add_argument("-o", "--output", default="vezed.dat",
                        help="archive to write (default: vezed.dat)")
    parser.add_argument("--count-file", metavar="PATH",
                        help="also write the number of words, in decimal, to PATH")
    parser.add_argument("--affix-file", metavar="AFF",
                        help="also take the forms that the affix rules of this "
                             "hunspell .aff make from the .dic entries and that "
                             "hunspell accepts (elided forms left out)")
    parser.add_argument("--hunspell-library", metavar="PATH",
                        help="the hunspell library to check forms with "
                             "(default: look for libhunspell)")
    parser.add_argument("--7zz", dest="sevenzip", default="7zz", metavar="PROGRAM",
                        help="the 7-Zip program to pack with (default: 7zz)")
    parser.add_argument("--freedict", metavar="INDEX",
                        help="the .index of FreeDict's Breton-French dictionary in "
                             "dictd format (its .dict.dz beside it): the archive then "
                             "also holds every word's score and French glosses, and, "
                             "with --affix-file, the headwords that hunspell accepts "
                             "join the list")
    parser.add_argument("--freedict-reverse", metavar="INDEX",
                        help="the .index of FreeDict's French-Breton dictionary: more "
                             "glosses, read the other way (with --freedict)")
    parser.add_argument("--usage", metavar="FILE",
                        help="the Breton usage data (data/usage.tsv.xz, made by "
                             "usage_data.py) that the scores follow (with --freedict)")
    args = parser.parse_args(argv)
    prog = os.path.basename(sys.argv[0]) or "make_vezed_dat.py"
    try:
        entries = read_entries_with_flags(args.wordlist)
        words = [word for word, _ in entries]
        form_counts = None
        particles = ()
        if args.affix_file:
            forms, form_counts, particles = word_forms(entries, args.affix_file, args.wordlist,
                                                       args.hunspell_library)
            words += forms
        extra, score_counts = (), None
        if args.freedict:
            freedict, reverse, added = read_dictionaries(args, words, particles)
            words += added
        words, dropped = select_words(words)
        if not words:
            raise ScriptError("%s: no word left to write" % args.wordlist)
        if args.freedict:
            glosses = word_scores.glosses_of(freedict, reverse)
            scores, gloss_text, tiers, glossed = word_scores.scores_and_glosses(
                words, set(freedict[0]), glosses, read_usage(args.usage))
            extra = ((SCORES_NAME, scores), (GLOSSES_NAME, gloss_text))
            score_counts = score_report(freedict, added, tiers, glossed)
        pack(word_list_text(words), args.output, args.sevenzip, extra)
        if args.count_file:
            write_text_atomically(args.count_file, "%d\n" % len(words))
        report(args.wordlist, len(entries), words, dropped, args.output, form_counts)
        for what, n in (score_counts or {}).items():
            print("%s: %d" % (what, n))
    except ScriptError as e:
        print("%s: error: %s" % (prog, e), file=sys.stderr)
        return 1
    except OSError as e:
        print("%s: error: %s" % (prog, e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
