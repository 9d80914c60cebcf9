#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tests of data/make_vezed_dat.py: small made-up lists through the script,
the archive opened again with 7zz; and a check of the vezed.dat that the
build made, when CTest names it (KROAZER_VEZED_DAT, KROAZER_VEZED_COUNT,
and KROAZER_WORD_LIST, KROAZER_AFFIX_FILE, KROAZER_WORD_FORMS for the word
forms)."""

import gzip
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "data", "make_vezed_dat.py")
SEVENZIP = os.environ.get("KROAZER_7ZZ", "7zz")
SEVEN_ZIP_SIGNATURE = b"7z\xbc\xaf\x27\x1c"

_module = importlib.util.spec_from_file_location("make_vezed_dat", SCRIPT)
make_vezed_dat = importlib.util.module_from_spec(_module)
_module.loader.exec_module(make_vezed_dat)


def run_script(folder, args):
    return subprocess.run([sys.executable, SCRIPT] + args, cwd=folder,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          universal_newlines=True)


def fields(block):
    return dict(line.split(" = ", 1) for line in block.splitlines() if " = " in line)


def open_archive(dat, folder, entry="vezed.txt"):
    """Checks the DIDEDA signature, puts the 7z one back and returns the
    listing of `7zz l -slt` (dict of the archive's fields, list of dicts of
    the entries) and the bytes of the entry named (the list by default)."""
    assert dat[:6] == b"DIDEDA", dat[:8]
    copy = os.path.join(folder, "copy.7z")
    with open(copy, "wb") as f:
        f.write(SEVEN_ZIP_SIGNATURE + dat[6:])
    listing = subprocess.run([SEVENZIP, "l", "-slt", copy], stdout=subprocess.PIPE,
                             check=True, universal_newlines=True).stdout
    # The technical listing: the archive's fields follow "--", the entries
    # follow "----------", each a block of "Key = value" lines.
    head, _, body = listing.partition("\n----------\n")
    archive = fields(head.split("\n--\n", 1)[1])
    entries = [fields(block) for block in body.split("\n\n") if block.strip()]
    text = subprocess.run([SEVENZIP, "x", "-so", copy, "--", entry], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=True).stdout
    return archive, entries, text


def lines_of(text):
    """The lines of a CR LF text; fails on a line ending of any other kind."""
    assert text.endswith(b"\r\n"), text[-4:]
    lines = text[:-2].split(b"\r\n")
    for line in lines:
        assert b"\r" not in line and b"\n" not in line, line
    return lines


class SmallListTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.folder = self._tmp.name

    def tearDown(self):
        self._tmp.cleanup()

    def make(self, content, extra=()):
        """Runs the script on content (bytes); returns the process, the
        archive's bytes (or None) and the count file's text (or None)."""
        with open(os.path.join(self.folder, "list.dic"), "wb") as f:
            f.write(content)
        proc = run_script(self.folder, ["list.dic", "-o", "out.dat",
                                        "--count-file", "out.count",
                                        "--7zz", SEVENZIP] + list(extra))
        dat = count = None
        if os.path.exists(os.path.join(self.folder, "out.dat")):
            with open(os.path.join(self.folder, "out.dat"), "rb") as f:
                dat = f.read()
        if os.path.exists(os.path.join(self.folder, "out.count")):
            with open(os.path.join(self.folder, "out.count")) as f:
                count = f.read()
        return proc, dat, count

    def test_dropping_rules_counts_and_conversion(self):
        w62 = "ñ" * 31 + "a" * 31           # 62 bytes in Windows-1252, 93 in UTF-8
        w63 = "ù" + "b" * 62                 # 63 bytes
        dic_entries = [
            "kazh/ab po:n",                  # flags and a morphological field
            "kazh po:n",                     # the same word again: duplicate
            "Kazh",                          # another case is another word
            "eñv/xy",                        # ñ -> 0xF1
            "\tpo:g",                        # no word before the white space: empty
            "/ab",                           # empty
            "ùr",                            # ù -> 0xF9
            "c\u2019hoant",                  # U+2019 -> 0x92
            "caf\u0065\u0301",               # decomposed é -> 0xE9
            "€uro",                          # € -> 0x80
            "ŝako",                          # ŝ is not in Windows-1252
            "λ",                             # nor is λ
            "bel\x01",                       # control character
            w62,
            w63,
            "a\\/b/xy",                      # escaped slash is part of the word
            "",                              # blank line: no entry at all
            "ùr/z",                          # duplicate of ùr
        ]
        # Plain one-word-a-line list, CR LF endings and a byte-order mark.
        plain_entries = ["kazh", "kazh", "ùr", "ŝako", w63]
        cases = [
            ("hunspell .dic",
             ("%d\n" % len(dic_entries) + "\n".join(dic_entries) + "\n").encode("utf-8"),
             {b"kazh", b"Kazh", b"e\xf1v", b"\xf9r", b"c\x92hoant", b"caf\xe9",
              b"\x80uro", w62.encode("cp1252"), b"a/b"},
             {"empty word": 2, "contains a control character": 1,
              "not convertible to Windows-1252": 2, "longer than 62 bytes": 1,
              "duplicate": 2}),
            ("plain list",
             b"\xef\xbb\xbf" + "\r\n".join(plain_entries).encode("utf-8") + b"\r\n",
             {b"kazh", b"\xf9r"},
             {"empty word": 0, "contains a control character": 0,
              "not convertible to Windows-1252": 1, "longer than 62 bytes": 1,
              "duplicate": 1}),
        ]
        for name, content, words, drops in cases:
            with self.subTest(name):
                proc, dat, count = self.make(content)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                _, _, text = open_archive(dat, self.folder)
                lines = lines_of(text)
                self.assertEqual(set(lines), words)
                self.assertEqual(len(lines), len(words))
                self.assertEqual(count, "%d\n" % len(words))
                report = proc.stdout.splitlines()
                self.assertIn("words in: %d" % len(words), report)
                self.assertIn("words dropped: %d" % sum(drops.values()), report)
                for reason, n in drops.items():
                    self.assertTrue(any(line.startswith("  %s: %d" % (reason, n))
                                        for line in report),
                                    "%s: %d not in %r" % (reason, n, report))

    def test_breton_order(self):
        expected = [
            "Aba", "aba", "àba",             # same letters: by bytes
            "abad",
            "acz", "ach", "ac'h",            # c < ch < c'h inside a word
            "cab", "cuz", "cz",              # every c word before ch
            "Ch", "cha", "chuz",
            "c'h", "c\u2019h",               # both apostrophes, ' (0x27) first
            "C'hoari", "c'hoari", "c\u2019hoari",
            "c'hz",
            "d",
            "e", "é", "enez", "eñv", "eo",   # ñ sorts as n
            "kaz", "kazh",                   # zh is two letters
            "ur", "ùr", "urz",               # ù sorts as u
            "war-dro", "wardro", "wardroù",  # hyphen ignored, then bytes
        ]
        shuffled = expected[1::2] + expected[::-2]
        self.assertEqual(sorted(shuffled), sorted(expected))
        proc, dat, _ = self.make(("\n".join(shuffled) + "\n").encode("utf-8"))
        self.assertEqual(proc.returncode, 0, proc.stderr)
        _, _, text = open_archive(dat, self.folder)
        self.assertEqual([w.decode("cp1252") for w in lines_of(text)], expected)

    def test_archive_is_one_lzma_folder_signed_dideda(self):
        content = "3\nkazh/ab\neñv\nùr po:g\n".encode("utf-8")
        proc, dat, _ = self.make(content)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        # Only the signature differs from a 7z archive: version 0 follows.
        self.assertEqual(dat[:8], b"DIDEDA\x00\x04")
        archive, entries, text = open_archive(dat, self.folder)
        self.assertEqual(archive["Type"], "7z")
        self.assertEqual(archive["Blocks"], "1")
        self.assertEqual(len(entries), 1)
        # One coder: LZMA with its dictionary size, not LZMA2, no filter.
        self.assertEqual(entries[0]["Method"].split(":")[0], "LZMA")
        self.assertNotIn(" ", entries[0]["Method"])
        self.assertEqual(entries[0]["Block"], "0")
        self.assertEqual(entries[0]["Path"], "vezed.txt")
        self.assertEqual(text, b"e\xf1v\r\nkazh\r\n\xf9r\r\n")
        # The same list makes the same bytes.
        _, again, _ = self.make(content)
        self.assertEqual(again, dat)

    def test_failures_leave_no_file_behind(self):
        with open(os.path.join(self.folder, "list.dic"), "wb") as f:
            f.write(b"kazh\n")
        cases = [
            ("missing word list", ["absent.dic"], "word list not found"),
            ("7zz fails", ["list.dic", "--7zz", "false"], "false failed with exit status 1"),
            ("no 7zz", ["list.dic", "--7zz", os.path.join(self.folder, "no-7zz")],
             "cannot run"),
            ("no word left", ["empty.dic"], "no word left"),
        ]
        with open(os.path.join(self.folder, "empty.dic"), "wb") as f:
            f.write("1\nλ\n".encode("utf-8"))
        for name, args, message in cases:
            with self.subTest(name):
                for out in ("out.dat", "out.count"):
                    with open(os.path.join(self.folder, out), "w") as f:
                        f.write("old")
                before = sorted(os.listdir(self.folder))
                extra = [] if "--7zz" in args else ["--7zz", SEVENZIP]
                proc = run_script(self.folder, args + ["-o", "out.dat",
                                                       "--count-file", "out.count"] + extra)
                self.assertNotEqual(proc.returncode, 0)
                self.assertIn("error: ", proc.stderr)
                self.assertIn(message, proc.stderr)
                # The earlier files are untouched and no temporary is left.
                self.assertEqual(sorted(os.listdir(self.folder)), before)
                for out in ("out.dat", "out.count"):
                    with open(os.path.join(self.folder, out)) as f:
                        self.assertEqual(f.read(), "old")


# A small dictionary in the manner of the Breton one: long flags, elided
# particles, mutations, plurals and comparatives, a suffix without cross
# product, a continuation class, and a rule that strips a whole word (whose
# form hunspell refuses).
FORMS_AFF = """SET UTF-8
FLAG long

PFX a0 Y 2
PFX a0 0 d' [aeiou]
PFX a0 0 D' [aeiou]

PFX m0 Y 2
PFX m0 k g k
PFX m0 k c'h k

SFX p1 Y 1
SFX p1 0 ed .

SFX n1 Y 3
SFX n1 0 oc'h [^z]
SFX n1 z soc'h z
SFX n1 0 añ [^z]

SFX d3 N 1
SFX d3 a e a

SFX c1 Y 1
SFX c1 0 ig/p5 .

SFX p5 Y 1
SFX p5 0 où .

SFX xx Y 1
SFX xx ki ed ki
"""
FORMS_DIC = "7\nkazh/p1m0\nbras/n1\nbrez/n1 po:aa\nkana/d3m0\navel/a0c1\nki/xx\ntad\n"


class WordFormsTest(unittest.TestCase):
    def test_forms_of_a_small_dictionary(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in (("t.aff", FORMS_AFF), ("t.dic", FORMS_DIC)):
                with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                    f.write(text)
            proc = run_script(folder, ["t.dic", "--affix-file", "t.aff", "-o", "out.dat",
                                       "--7zz", SEVENZIP])
            self.assertEqual(proc.returncode, 0, proc.stderr)
            with open(os.path.join(folder, "out.dat"), "rb") as f:
                _, _, text = open_archive(f.read(), folder)
        words = [w.decode("cp1252") for w in lines_of(text)]
        self.assertEqual(words, [
            "avel", "avelig", "aveligoù",             # a suffix that allows a suffix
            "bras", "brasañ", "brasoc'h",
            "bresoc'h", "brez",                       # z stripped; brezoc'h not made
            "c'hana", "c'hazh", "c'hazhed",           # mutation crossed with plural
            "gana", "gazh", "gazhed",
            "kana", "kane",                           # no cross product: no gane
            "kazh", "kazhed",
            "ki",                                     # "ed" refused by hunspell
            "tad",
        ])
        report = proc.stdout.splitlines()
        for line in ("forms made by the affix rules: 18",
                     "  elided (D' d' in front), left out: 4",
                     "  rejected by hunspell: 1",
                     "  accepted by hunspell: 13",
                     "words in: 20"):
            self.assertIn(line, report)


def write_dictd(folder, name, articles):
    """A dictd dictionary of the articles (texts whose first line is the
    headword line) as folder/name.index and folder/name.dict.dz; returns the
    index's path. The index's keys are folded, as dictd's are."""
    digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"

    def b64(n):
        out = ""
        while True:
            out = digits[n % 64] + out
            n //= 64
            if not n:
                return out
    data = b""
    index = ["00databaseinfo\tA\tB"]
    for text in articles:
        body = text.encode("utf-8")
        key = "".join(c for c in text.split("\n", 1)[0].lower() if c.isalnum() or c == " ")
        index.append("%s\t%s\t%s" % (key.strip(), b64(len(data)), b64(len(body))))
        data += body
    with gzip.open(os.path.join(folder, name + ".dict.dz"), "wb") as f:
        f.write(data)
    path = os.path.join(folder, name + ".index")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(index) + "\n")
    return path


BRE_FRA = [
    "kazh <g> (kazhed)\nchat\n      \"kazh-mor\"  - chat de mer\n",
    " (-k.) kazh\nfélin adj.\n",
    "bras <aa.>\n1. grand, gros\n2. bras an dour - la mer est haute\n",
    "Breizh <b>\nBretagne\n",
    "kazh-tad <g>\nmatou\n",       # two words of the dictionary: hunspell accepts it
    "-ed <rg.>\nsuff. (pluriel)\n",  # a suffix, not a word
    "xyzzy <g>\nrien\n",            # hunspell refuses it
    "a bep seurt\nde toute sorte\n",  # several words
    "avel <b>\nvent, souffle\n",
    " (-a.) avel\nvent\n",         # a sense the first article holds already
]
FRA_BRE = [
    "père /pɛʁ/\ntad (tadoù /tadu/)\n",
    "chat /ʃa/\nkazh (kazhed /kaze/), pisig\n",
    " (au c. !) chat /ʃa/\ndachegat !\n",
]


# The usage data of the small dictionary, as usage_data.py writes it.
USAGE = """# made up for the test
kazh\t60\tofta
ki\t12\tt
c'hazh\t0\toa
brasañ\t1\tt
tad\t0\to
brez\t0\ta
Breizh\t12\toft
MMXX\t70\tol
"""


class ScoresTest(unittest.TestCase):
    def test_each_sense_once(self):
        cases = [
            (["bas (chaussette), chaussette, collant", "chaussette", "collant"],
             ["bas (chaussette), chaussette, collant"]),
            (["chat", "félin adj.", "Félin"], ["chat", "félin adj."]),
            (["grand, gros", "gros, épais"], ["grand, gros", "épais"]),
            (["fin (bout, terme)", "bout"], ["fin (bout, terme)", "bout"]),  # inside parentheses: no item
            ([], []),
        ]
        for senses, expected in cases:
            self.assertEqual(make_vezed_dat.word_scores.each_sense_once(senses), expected, senses)

    """Scores and glosses of a small dictionary with small FreeDict ones."""

    def test_tiers_glosses_and_added_headwords(self):
        with tempfile.TemporaryDirectory() as folder:
            dic = FORMS_DIC.replace("7\n", "12\n") + "Kemper\nMMXX\nh.a.\nbrzh\nBreizh\n"
            for name, text in (("t.aff", FORMS_AFF), ("t.dic", dic)):
                with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                    f.write(text)
            bre_fra = write_dictd(folder, "bre-fra", BRE_FRA)
            fra_bre = write_dictd(folder, "fra-bre", FRA_BRE)
            with open(os.path.join(folder, "usage.tsv"), "w", encoding="utf-8") as f:
                f.write(USAGE)
            proc = run_script(folder, ["t.dic", "--affix-file", "t.aff", "-o", "out.dat",
                                       "--7zz", SEVENZIP, "--freedict", bre_fra,
                                       "--freedict-reverse", fra_bre, "--usage", "usage.tsv"])
            self.assertEqual(proc.returncode, 0, proc.stderr)
            with open(os.path.join(folder, "out.dat"), "rb") as f:
                dat = f.read()
            archive, entries, text = open_archive(dat, folder)
            scores = open_archive(dat, folder, "scores.txt")[2]
            glosses = open_archive(dat, folder, "glosses.txt")[2]
        # The list first, each entry in a folder of its own.
        self.assertEqual([e["Path"] for e in entries], ["vezed.txt", "scores.txt", "glosses.txt"])
        self.assertEqual([e["Block"] for e in entries], ["0", "1", "2"])
        words = [w.decode("cp1252") for w in lines_of(text)]
        self.assertIn("kazh-tad", words)
        for word in ("-ed", "xyzzy", "a bep seurt", "pisig"):
            self.assertNotIn(word, words)
        self.assertEqual(len(scores), len(words))
        score = dict(zip(words, scores.decode("ascii")))
        expected = {
            "kazh": "9",          # a common word: 60 times in running text
            "ki": "8",            # 12 times
            "bras": "7",          # a FreeDict headword, in no other source
            "kazh-tad": "7",      # a headword that hunspell accepts, added
            "c'hazh": "6",        # two sources
            "brasañ": "5",        # once in running text
            "tad": "4",           # in the OCR list alone
            "brez": "4",          # in the aspell list alone
            "kazhed": "3",        # a form that only the spelling dictionary knows
            "Breizh": "2",        # a name, although a headword used 12 times
            "Kemper": "2",        # a name
            "MMXX": "1", "h.a.": "1", "brzh": "1",  # signs, whatever their use
        }
        self.assertEqual({w: score[w] for w in expected}, expected)
        gloss = {}
        for line in lines_of(glosses):
            number, _, text = line.partition(b"\t")
            gloss[words[int(number)]] = text.decode("cp1252")
        self.assertEqual(gloss, {
            "kazh": "chat; félin adj.",           # two articles, and fra-bre's chat once
            "avel": "vent, souffle",              # the second article's vent once
            "bras": "grand, gros",                # the phrase's sense left out
            "Breizh": "Bretagne",
            "kazh-tad": "matou",
            "tad": "père",                        # from the French-Breton dictionary
            "kazhed": "pluriel de kazh : chat",   # a plural that FreeDict gives
        })
        report = proc.stdout.splitlines()
        for line in ("FreeDict headwords (single words): 7",
                     "  not in the list, accepted by hunspell and added: 1",
                     "words of score 7, FreeDict headword, or three sources: 3",
                     "words of score 2, capitalised name: 2",
                     "words of score 1, abbreviation, Roman numeral, no vowel, all capitals: 3",
                     "words with a French gloss: 7"):
            self.assertIn(line, report)


class UsageDataTest(unittest.TestCase):
    """data/usage.tsv.xz is what data/usage_data.py makes from the Debian
    packages; checked when KROAZER_USAGE_DEBS names a folder holding them
    (the check reads the built list, so KROAZER_VEZED_DAT must be set)."""

    def test_usage_data_is_made_again_the_same(self):
        debs = os.environ.get("KROAZER_USAGE_DEBS")
        dat_path = os.environ.get("KROAZER_VEZED_DAT")
        if not debs or not dat_path:
            self.skipTest("KROAZER_USAGE_DEBS or KROAZER_VEZED_DAT not set")
        script = os.path.join(HERE, "..", "data", "usage_data.py")
        committed = os.path.join(HERE, "..", "data", "usage.tsv.xz")
        proc = subprocess.run([sys.executable, script, "--list", dat_path, "--debs", debs,
                               "--7zz", SEVENZIP, "--check", committed],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
        self.assertEqual(proc.returncode, 0, proc.stderr)

    def test_tokens_match_list_words(self):
        sys.path.insert(0, os.path.join(HERE, "..", "data"))
        import usage_data
        words = {"ar", "mor", "c'hoari", "eo", "Kemper", "bro", "dour"}
        cases = [
            ("Mor", ["mor"]),               # a capital at the start of a sentence
            ("Kemper", ["Kemper"]),         # a name as written
            ("c’hoari", ["c'hoari"]),       # the typed apostrophe
            ("n'eo", ["eo"]),               # an elided particle
            ("bro-dour", ["bro", "dour"]),  # a compound that the list lacks
            ("sea", []),
        ]
        for token, expected in cases:
            found = [w for t in usage_data.tokens(token) for w in usage_data.list_words(t, words)]
            self.assertEqual(found, expected, token)


def scores_built():
    return os.environ.get("KROAZER_WORD_SCORES", "ON").upper() not in ("OFF", "0", "NO", "FALSE")


class BuiltVezedDatTest(unittest.TestCase):
    """The vezed.dat that the build made from Debian's Breton dictionary."""

    def test_built_scores_and_glosses(self):
        dat_path = os.environ.get("KROAZER_VEZED_DAT")
        if not dat_path:
            self.skipTest("KROAZER_VEZED_DAT not set")
        if not scores_built():
            self.skipTest("built without scores")
        with open(dat_path, "rb") as f:
            dat = f.read()
        with tempfile.TemporaryDirectory() as folder:
            text = open_archive(dat, folder)[2]
            scores = open_archive(dat, folder, "scores.txt")[2]
            glosses = open_archive(dat, folder, "glosses.txt")[2]
        words = lines_of(text)
        self.assertEqual(len(scores), len(words))
        self.assertEqual(set(scores) - set(b"123456789"), set())
        score = {}
        for word, digit in zip(words, scores):
            score[word.decode("cp1252")] = digit - 0x30
        expected = {
            "dour": 9, "mor": 9,                     # common words
            "kazh": 8,                               # written 21 times
            "kelenner": 7,                           # a FreeDict headword
            "neze": 4,                               # in the OCR list alone
            "naereted": 3, "tivadaouo": 3,           # in the spelling dictionary alone
            "Kemper": 2, "Noe": 2, "Plua": 2,        # names, also FreeDict headwords
            "Bro-Dreger": 2,                         # one that hunspell accepts, added
            "Abidjan": 2, "Ouganda": 2,              # names
            "MMXX": 1, "CCCLXIV": 1, "BZH": 1,       # Roman numerals, all capitals
            "h.a.": 1, "c'h": 1,                     # abbreviation, no vowel
        }
        self.assertEqual({w: score.get(w) for w in expected}, expected)
        # No name or sign reaches the default floor of a fill (3).
        self.assertEqual([w for w, s in score.items() if s >= 3 and (w[:1].isupper() or w.isupper())], [])
        for digit in range(1, 10):
            self.assertIn(digit, score.values())
        gloss = {}
        previous = -1
        for line in lines_of(glosses):
            number, tab, text = line.partition(b"\t")
            self.assertEqual(tab, b"\t", line)
            self.assertGreater(int(number), previous)
            previous = int(number)
            self.assertTrue(text, line)
            gloss[words[int(number)].decode("cp1252")] = text.decode("cp1252")
        self.assertLess(previous, len(words))
        self.assertGreaterEqual(len(gloss), 25000)
        self.assertTrue(gloss["kazh"].startswith("chat; "), gloss["kazh"])  # several senses
        self.assertEqual(gloss["kizhier"], "pluriel de kazh : chat")
        self.assertIn("Bretagne", gloss["Breizh"])
        self.assertEqual(gloss["loer"], "bas (chaussette), chaussette, collant")  # each sense once
        for word in ("kanas", "Abidjan", "MMXX"):
            self.assertNotIn(word, gloss)

    def test_built_word_list(self):
        dat_path = os.environ.get("KROAZER_VEZED_DAT")
        count_path = os.environ.get("KROAZER_VEZED_COUNT")
        if not dat_path or not count_path:
            self.skipTest("KROAZER_VEZED_DAT and KROAZER_VEZED_COUNT not set")
        with open(dat_path, "rb") as f:
            dat = f.read()
        with open(count_path) as f:
            count = int(f.read())
        with tempfile.TemporaryDirectory() as folder:
            archive, entries, text = open_archive(dat, folder)
        # The list is the first entry, in a folder of its own; the scores and
        # the glosses follow when the build made them.
        names = ["vezed.txt"] + (["scores.txt", "glosses.txt"] if scores_built() else [])
        self.assertEqual([e["Path"] for e in entries], names)
        self.assertEqual(archive["Blocks"], str(len(names)))
        self.assertEqual(entries[0]["Block"], "0")
        self.assertEqual(entries[0]["Method"].split(":")[0], "LZMA")
        lines = lines_of(text)
        self.assertEqual(len(lines), count)
        self.assertGreater(count, 400000)
        self.assertEqual(len(set(lines)), len(lines))
        self.assertEqual([w for w in lines if not 1 <= len(w) <= 62], [])
        keys = [make_vezed_dat.sort_key(w) for w in lines]
        self.assertTrue(all(a < b for a, b in zip(keys, keys[1:])))
        # Breton letters as single Windows-1252 bytes, no UTF-8 left over.
        words = set(lines)
        for word in (b"e\xf1", b"gerio\xf9", b"c'hoari", b"brezhoneg"):
            self.assertTrue(word in words, word)
        self.assertEqual(text.find(b"\xc3"), -1)

    def test_built_word_forms(self):
        dat_path = os.environ.get("KROAZER_VEZED_DAT")
        dic_path = os.environ.get("KROAZER_WORD_LIST")
        aff_path = os.environ.get("KROAZER_AFFIX_FILE")
        if not dat_path or not dic_path or not aff_path:
            self.skipTest("KROAZER_VEZED_DAT, KROAZER_WORD_LIST, KROAZER_AFFIX_FILE not set")
        if os.environ.get("KROAZER_WORD_FORMS", "ON").upper() in ("OFF", "0", "NO", "FALSE"):
            self.skipTest("built with the entry words alone")
        with open(dat_path, "rb") as f:
            dat = f.read()
        with tempfile.TemporaryDirectory() as folder:
            _, _, text = open_archive(dat, folder)
        words = set(w.decode("cp1252") for w in lines_of(text))
        entries = set(make_vezed_dat.read_entries(dic_path))
        self.assertGreater(len(words), 900000)
        present = [
            "loened",          # plural of loen
            "kanas", "kanit",  # forms of kanañ
            "gwelas",          # a form of gwelout
            "perzhekausoc'h",  # comparative
            "drirannel",       # trirannel after a soft mutation
            "perzhekausañ",    # superlative, with ñ
            "ledadoù",         # plural in -où
        ]
        for word in present:
            self.assertIn(word, words)
            self.assertNotIn(word, entries)  # made by the rules, not listed
        for word in ("loenedx", "kanasz",                       # not words
                     "d'abad", "m'abad", "D'abad", "n'abadenn"):  # elided forms
            self.assertNotIn(word, words)
        new = sorted(words - entries)
        elided = [w for w in new if len(w) > 1 and w[1] == "'" and w[0] in "dmnptDMNPT"]
        self.assertEqual(elided, [])
        # The hunspell program as a second opinion on a sample of the new
        # forms (it reads hyphens as word breaks, so those are passed over).
        sample = [w for w in new[::97] if "-" not in w]
        self.assertGreater(len(sample), 5000)
        dictionary = os.path.splitext(dic_path)[0]
        proc = subprocess.run(["hunspell", "-d", dictionary, "-i", "utf-8", "-l"],
                              input="\n".join(sample).encode("utf-8"),
                              stdout=subprocess.PIPE, check=True)
        self.assertEqual(proc.stdout.decode("utf-8").split(), [])


if __name__ == "__main__":
    unittest.main()
