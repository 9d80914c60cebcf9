# SPDX-License-Identifier: GPL-3.0-or-later
"""Scores and French glosses of the words of vezed.dat.

A word's score says how well a Breton reader knows it: what people write
weighs more than what the spelling dictionary can form. The first rule that
fits the word gives it (data/README.md states them with their counts):
  1  sign: no letter in small case (abbreviations, acronyms, Roman numerals
     such as MMXX), no vowel, or a dot or a digit in it;
  2  name: begins with a capital, a FreeDict headword too;
  9  written 50 times or more in the running text of the usage data;
  8  written 10 times or more;
  7  a headword of the FreeDict Breton-French dictionary, or attested by
     three sources or more;
  6  attested by two sources;
  5  attested by one source, running text (FreeDict's or the localisation
     strings');
  4  attested by one source, a word list (the OCR list of web text, noisy,
     or the aspell list);
  3  only in the spelling dictionary (an entry word or a form of its rules).
The sources and counts are those of data/usage.tsv.xz (usage_data.py).

A word's gloss is the French of its FreeDict entries: their senses, each
once, parted by "; ". A headword that the list holds only with a capital
first letter (a name FreeDict writes in small letters) glosses that word.

The FreeDict dictionary is read in dictd format: the .index (headword, then
the offset and the length of its article, both in dictd's base 64) and the
.dict.dz beside it (gzip-readable).
"""

import gzip
import re

SIGN, NAME, SPELLING, ONE_LIST, ONE_TEXT, TWO_SOURCES, KNOWN, FREQUENT, COMMON = range(1, 10)
TIERS = (
    (COMMON, "written 50 times or more"),
    (FREQUENT, "written 10 times or more"),
    (KNOWN, "FreeDict headword, or three sources"),
    (TWO_SOURCES, "two sources"),
    (ONE_TEXT, "running text alone"),
    (ONE_LIST, "one word list alone (OCR or aspell)"),
    (SPELLING, "the spelling dictionary alone"),
    (NAME, "capitalised name"),
    (SIGN, "abbreviation, Roman numeral, no vowel, all capitals"),
)
FREQUENT_COUNT, COMMON_COUNT = 10, 50

VOWELS = frozenset("aeiouyàáâäãåæèéêëìíîïòóôöõøœùúûüýÿ")

# Glosses are cut after this many bytes, at the end of a sense.
MAX_GLOSS_BYTES = 200

_BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
_BASE64_VALUE = {c: i for i, c in enumerate(_BASE64)}


class FreeDictError(Exception):
    """A FreeDict file that cannot be read; the message says which."""


# The same tests on Windows-1252 bytes, for the whole list at once.
_SIGN_MARK = re.compile(rb"[.0-9]")
_SMALL_LETTER = re.compile(rb"[a-z\x9a\x9c\x9e\xdf-\xf6\xf8-\xff]")
_VOWEL = re.compile(rb"[aeiouyAEIOUY\x8c\x9c\x9f\xc0-\xc6\xc8-\xcf\xd2-\xd6\xd8-\xdd"
                    rb"\xe0-\xe6\xe8-\xef\xf2-\xf6\xf8-\xfd\xff]")
_CAPITAL_FIRST = re.compile(rb"[A-Z\x8a\x8c\x8e\x9f\xc0-\xd6\xd8-\xde]")


def is_sign(word):
    """Abbreviation, acronym, Roman numeral, a word without a vowel, or one
    holding a dot or a digit: no grid word. word is Windows-1252 bytes."""
    return (_SIGN_MARK.search(word) is not None or _SMALL_LETTER.search(word) is None
            or _VOWEL.search(word) is None)


def score(word, headwords, usage):
    """The score of word (Windows-1252 bytes); headwords a set of such
    bytes, usage {bytes: (count, source letters)} as usage_data writes it."""
    if is_sign(word):
        return SIGN
    if _CAPITAL_FIRST.match(word):
        return NAME
    count, sources = usage.get(word, (0, ""))
    if word in headwords and "f" not in sources:
        sources += "f"
    if count >= COMMON_COUNT:
        return COMMON
    if count >= FREQUENT_COUNT:
        return FREQUENT
    if "f" in sources or len(sources) >= 3:
        return KNOWN
    if len(sources) == 2:
        return TWO_SOURCES
    if sources in ("t", "l"):
        return ONE_TEXT
    if sources:
        return ONE_LIST
    return SPELLING


def encoded(words):
    """The words that Windows-1252 can hold, as its bytes: a set."""
    out = set()
    for word in words:
        try:
            out.add(word.encode("cp1252"))
        except UnicodeEncodeError:
            pass
    return out


def _base64(text):
    value = 0
    for c in text:
        value = value * 64 + _BASE64_VALUE[c]
    return value


# A numbered sense: "2. text"; its text, when it is not a phrase's meaning
# ("bezañ diouzh - dépendre de") or empty.
_NUMBERED = re.compile(r"^\d+\.\s*(.*)$")
# Word-class marks left at the end of a sense: "être v", "cause n f".
_CLASS_MARK = re.compile(r"\s+(?:n [mf]|v)$")


def _senses(article):
    """The French senses of one article: the text below the headword line,
    without the examples (indented lines) and the phrases."""
    lines = article.split("\n")[1:]
    senses = []
    for i, line in enumerate(lines):
        if line.startswith(" ") or not line.strip():
            continue
        numbered = _NUMBERED.match(line)
        if numbered:
            line = numbered.group(1)
        elif i > 0:
            continue  # a note below an example, not a sense
        if " - " in line:
            continue
        line = " ".join(line.replace(" ,", ",").split())
        line = _CLASS_MARK.sub("", line).strip(" ,;")
        if line:
            senses.append(line)
    return senses


# The headword line of an article: "kazh <g> (kizhier)", or, for a use of
# the word in a context, " (da) mont".
_CONTEXT_LINE = re.compile(r"^\s*\([^)]*\)\s*(.*)$")
_MAIN_LINE = re.compile(r"^(.*?)\s*(?:<[^>]*>.*|\(.*)?$")


def _headword(line):
    """The headword of an article's first line as written (the index's keys
    are folded: no capitals, no apostrophes), and whether it is the word's
    main article rather than a use in a context."""
    context = _CONTEXT_LINE.match(line)
    if context:
        return context.group(1).strip(), False
    return _MAIN_LINE.match(line).group(1).strip(), True


def _read_dictd(index_path):
    """[(key, article text)] of a dictd dictionary: its .index and the
    .dict.dz beside it."""
    stem = index_path[:-len(".index")] if index_path.endswith(".index") else index_path
    try:
        with open(index_path, encoding="utf-8") as f:
            index = [line.rstrip("\n").split("\t") for line in f]
        with gzip.open(stem + ".dict.dz") as f:
            articles = f.read()
    except (OSError, UnicodeDecodeError, EOFError) as e:
        raise FreeDictError("cannot read the FreeDict dictionary %s: %s" % (index_path, e))
    out = []
    for fields in index:
        if len(fields) != 3:
            raise FreeDictError("%s: a line without headword, offset and length" % index_path)
        key, offset, length = fields
        if key.startswith("00database"):
            continue
        try:
            start = _base64(offset)
            out.append((key, articles[start:start + _base64(length)].decode("utf-8")))
        except (KeyError, UnicodeDecodeError):
            raise FreeDictError("%s: a damaged entry for %r" % (index_path, key))
    return out


def _one_word(text):
    text = text.strip()
    return text if text and " " not in text else None


def read_freedict(index_path):
    """The Breton-French dictionary: {headword: [sense, ...]} of its
    single-word headwords, senses in article order, the word's main articles
    first; and {form: ("pluriel" or "participe", headword)} of the plurals
    and past participles its main articles give in parentheses."""
    main, other, forms = {}, {}, {}
    for _, text in _read_dictd(index_path):
        first = text.split("\n", 1)[0]
        headword, is_main = _headword(first)
        if not _one_word(headword or ""):
            continue
        (main if is_main else other).setdefault(headword, []).extend(_senses(text))
        given = re.match(r"^[^<(]*<([^>]*)>\s*\(([^)]*)\)", first) if is_main else None
        if given:
            kind = "participe" if given.group(1).strip() == "v" else "pluriel"
            for form in given.group(2).split(","):
                form = _one_word(form)
                if form and form != headword:
                    forms.setdefault(form, (kind, headword))
    senses = {}
    for headword in list(main) + [h for h in other if h not in main]:
        senses[headword] = list(dict.fromkeys(main.get(headword, []) + other.get(headword, [])))
    return senses, forms


# An item of a French-Breton article's translation line: the word, then its
# plural in parentheses with its pronunciation, "kazh (kizhier /kizjˈe/)".
_TRANSLATION = re.compile(r"^([^\s(/]+)\s*(?:\(([^\s(/)]+)[^)]*\))?$")


def read_freedict_reverse(index_path):
    """The French-Breton dictionary read the other way: {Breton word:
    [French headword, ...]} from the main articles (not the uses in a
    context), and {plural: ("pluriel", singular)}."""
    reverse, forms = {}, {}
    for _, text in _read_dictd(index_path):
        lines = text.split("\n")
        if len(lines) < 2 or lines[0].startswith(" "):
            continue
        french = " ".join(re.sub(r"/[^/]*/|<[^>]*>", "", lines[0]).split())
        if not french:
            continue
        depth, item, items = 0, "", []
        for c in lines[1]:
            depth += (c == "(") - (c == ")")
            if c == "," and depth == 0:
                items.append(item)
                item = ""
            else:
                item += c
        items.append(item)
        for item in items:
            match = _TRANSLATION.match(item.strip())
            if not match:
                continue
            word, plural = match.groups()
            reverse.setdefault(word, [])
            if french not in reverse[word]:
                reverse[word].append(french)
            if plural and plural != word:
                forms.setdefault(plural, ("pluriel", word))
    return reverse, forms


# A word-class mark after a sense ("félin adj.", "être v") does not make it
# another sense.
_SENSE_MARK = re.compile(r"\s+(?:adj|adv|n|v|m|f|pl|loc|prép|conj)\.?$")


def _items(sense):
    """The comma-parted items of a sense, commas inside parentheses kept."""
    depth, item, items = 0, "", []
    for c in sense:
        depth += (c == "(") - (c == ")")
        if c == "," and depth == 0:
            items.append(item.strip())
            item = ""
        else:
            item += c
    items.append(item.strip())
    return [i for i in items if i]


def each_sense_once(senses):
    """The senses with every item said once: an item that an earlier sense
    holds (letter case and a word-class mark aside) is left out, and a sense
    left empty goes. "bas (chaussette), chaussette, collant", "chaussette",
    "collant" -> the first alone."""
    seen, out = set(), []
    for sense in senses:
        kept = []
        for item in _items(sense):
            key = _SENSE_MARK.sub("", item.lower()).strip()
            if key not in seen:
                seen.add(key)
                kept.append(item)
        if kept:
            out.append(", ".join(kept))
    return out


def glosses_of(freedict, reverse=None):
    """{word: [gloss piece, ...]}: a headword's senses, then the French words
    that the French-Breton dictionary translates by it; a word that is only
    the other dictionaries' translation has those; a plural or participle
    without a gloss of its own has "pluriel de kazh : chat; ...". freedict
    and reverse are what read_freedict and read_freedict_reverse return."""
    senses, forms = freedict
    back, back_forms = reverse or ({}, {})
    glosses = {}
    for word, pieces in senses.items():
        glosses[word] = each_sense_once(pieces + back.get(word, []))
    for word, pieces in back.items():
        glosses.setdefault(word, each_sense_once(pieces))
    for form, (kind, headword) in list(forms.items()) + list(back_forms.items()):
        if form not in glosses and glosses.get(headword):
            glosses[form] = ["%s de %s : %s" % (kind, headword, glosses[headword][0])]
    return {word: pieces for word, pieces in glosses.items() if pieces}


def gloss_bytes(senses):
    """The gloss of a word in Windows-1252: its senses parted by "; ", cut
    after MAX_GLOSS_BYTES at the end of a sense; characters that Windows-1252
    cannot hold become '?'. Empty when there is no sense."""
    out = b""
    for sense in senses:
        piece = sense.encode("cp1252", "replace")
        if out and len(out) + 2 + len(piece) > MAX_GLOSS_BYTES:
            break
        out = out + b"; " + piece if out else piece
    return out


def scores_and_glosses(words, headwords, glosses, usage=None):
    """The archive entries for the sorted Windows-1252 words: the scores,
    one digit a word, and the glosses, "LINE<TAB>GLOSS" CR LF lines. Also
    returns {score: count} and the number of glossed words. headwords is a
    set of text, glosses what glosses_of returns, usage {text: (count,
    sources)} as usage_data.read_usage returns it."""
    headwords = encoded(headwords)
    usage_bytes = {}
    for word, seen in (usage or {}).items():
        try:
            usage_bytes[word.encode("cp1252")] = seen
        except UnicodeEncodeError:
            pass
    by_bytes = {}
    for word, senses in glosses.items():
        try:
            by_bytes[word.encode("cp1252")] = senses
        except UnicodeEncodeError:
            pass
    in_list = set(words)
    digits = bytearray()
    counts = {tier: 0 for tier, _ in TIERS}
    lines = []
    for number, word in enumerate(words):
        tier = score(word, headwords, usage_bytes)
        counts[tier] += 1
        digits.append(0x30 + tier)
        senses = by_bytes.get(word)
        if senses is None and _CAPITAL_FIRST.match(word):
            lower = word[:1].decode("cp1252").lower().encode("cp1252") + word[1:]
            if lower not in in_list:
                senses = by_bytes.get(lower)
        if senses:
            lines.append(b"%d\t%s\r\n" % (number, gloss_bytes(senses)))
    return bytes(digits), b"".join(lines), counts, len(lines)
