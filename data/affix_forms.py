# SPDX-License-Identifier: GPL-3.0-or-later
"""The word forms that a hunspell dictionary's affix rules make from its
entries: prefixes and suffixes with their strip strings and conditions,
cross products of a prefix with a suffix, and continuation classes (flags
carried by an affix, which allow a further suffix on the form it made). Suggestion and tokenising settings (TRY, REP, WORDCHARS, ...) and
morphological fields change no form and are passed over; any other
directive is listed in AffixFile.unhandled for the caller to report.

Uses the Python 3 standard library only."""

import re

# Directives that only steer suggestions or tokenising: no form depends on them.
NO_FORMS = ("SET", "FLAG", "TRY", "WORDCHARS", "KEY", "REP", "MAP", "PHONE",
            "LANG", "NOSUGGEST", "MAXNGRAMSUGS", "NOSPLITSUGS", "SUGSWITHDOTS",
            "ICONV", "OCONV", "BREAK")


class AffixError(Exception):
    """The affix file cannot be read or parsed."""


class Affix:
    """One rule of a PFX or SFX class."""
    __slots__ = ("flag", "is_prefix", "cross", "strip", "append", "flags",
                 "width", "test")

    def __init__(self, flag, is_prefix, cross, strip, append, flags, condition):
        self.flag = flag
        self.is_prefix = is_prefix
        self.cross = cross
        self.strip = strip
        self.append = append
        self.flags = flags
        # The condition is tested on the stem before the strip string goes:
        # on its first (prefix) or last (suffix) `width` characters.
        units = _condition_units(condition)
        self.width = len(units)
        self.test = None if all(u == "." for u in units) else \
            re.compile("".join(units)).fullmatch

    def apply(self, word):
        """The form this rule makes from word, or None when it does not apply."""
        if len(word) < self.width:
            return None
        if self.is_prefix:
            if not word.startswith(self.strip):
                return None
            if self.test is not None and not self.test(word[:self.width]):
                return None
            rest = word[len(self.strip):]
            return self.append + rest if rest or self.append else None
        if not word.endswith(self.strip):
            return None
        if self.test is not None and not self.test(word[len(word) - self.width:]):
            return None
        rest = word[:len(word) - len(self.strip)]
        return rest + self.append if rest or self.append else None


class AffixFile:
    """What an .aff file says about forming words."""

    def __init__(self):
        self.encoding = "ISO8859-1"
        self.flag_mode = "short"
        self.rules = {}          # flag -> list of Affix
        self.unhandled = []      # directives that may change forms, not modelled

    def split_flags(self, text):
        if self.flag_mode == "long":
            if len(text) % 2:
                raise AffixError("odd number of characters in long flags %r" % text)
            return [text[i:i + 2] for i in range(0, len(text), 2)]
        if self.flag_mode == "num":
            return [f for f in text.split(",") if f]
        return list(text)


def _condition_units(condition):
    """A hunspell condition ('.', letters, [set], [^set]) as a list of
    regular expressions, one for each character it tests."""
    units = []
    i = 0
    while i < len(condition):
        ch = condition[i]
        if ch == "[":
            end = condition.find("]", i + 1)
            if end < 0:
                raise AffixError("unclosed [ in condition %r" % condition)
            body = condition[i + 1:end]
            negate = body.startswith("^")
            if negate:
                body = body[1:]
            units.append("[" + ("^" if negate else "") +
                         "".join(re.escape(c) for c in body) + "]")
            i = end + 1
        else:
            units.append("." if ch == "." else re.escape(ch))
            i += 1
    return units


def _encoding_name(name):
    aliases = {"UTF-8": "utf-8", "ISO8859-1": "latin-1", "ISO8859-15": "iso8859-15",
               "MICROSOFT-CP1251": "cp1251", "KOI8-R": "koi8-r", "KOI8-U": "koi8-u"}
    return aliases.get(name.upper(), name)


def read_affix_file(path):
    """Parses the .aff file at path."""
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        raise AffixError("cannot read affix file %s: %s" % (path, e.strerror or e))
    aff = AffixFile()
    for line in raw.split(b"\n"):
        if line.startswith(b"SET"):
            parts = line.split()
            if len(parts) >= 2:
                aff.encoding = _encoding_name(parts[1].decode("ascii"))
            break
    try:
        text = raw.decode(aff.encoding)
    except (LookupError, UnicodeDecodeError) as e:
        raise AffixError("%s: cannot decode as %s: %s" % (path, aff.encoding, e))
    headers = {}
    for number, line in enumerate(text.split("\n"), 1):
        fields = line.split()
        if not fields or fields[0].startswith("#"):
            continue
        key = fields[0]
        if key == "FLAG" and len(fields) > 1:
            aff.flag_mode = fields[1].lower().replace("utf-8", "short")
        elif key in ("PFX", "SFX"):
            if len(fields) < 4:
                raise AffixError("%s:%d: short %s line" % (path, number, key))
            flag = fields[1]
            if flag not in headers:
                headers[flag] = fields[2] == "Y"
                aff.rules.setdefault(flag, [])
                continue
            strip = "" if fields[2] == "0" else fields[2]
            append, _, cont = fields[3].partition("/")
            append = "" if append == "0" else append
            condition = fields[4] if len(fields) > 4 else "."
            aff.rules[flag].append(Affix(flag, key == "PFX", headers[flag], strip, append,
                                         frozenset(aff.split_flags(cont)), condition))
        elif key not in NO_FORMS and key not in aff.unhandled:
            aff.unhandled.append(key)
    return aff


def entry_forms(aff, word, flags):
    """Every form that the rules make from an entry with the given flags
    (the entry itself not included): one suffix, a second suffix when the
    first carries its flag, a prefix, and a prefix crossed with a suffix
    when both allow it."""
    forms = set()
    suffixed = []   # (form, its rule) made by suffixes, for the prefixes
    for flag in flags:
        for rule in aff.rules.get(flag, ()):
            if rule.is_prefix:
                continue
            form = rule.apply(word)
            if form is None:
                continue
            forms.add(form)
            suffixed.append((form, rule))
            for flag2 in rule.flags:
                for rule2 in aff.rules.get(flag2, ()):
                    if not rule2.is_prefix:
                        form2 = rule2.apply(form)
                        if form2 is not None:
                            forms.add(form2)
    for flag in flags:
        for rule in aff.rules.get(flag, ()):
            if not rule.is_prefix:
                continue
            form = rule.apply(word)
            if form is None:
                continue
            forms.add(form)
            if not rule.cross:
                continue
            for form1, suffix in suffixed:
                if suffix.cross:
                    crossed = rule.apply(form1)
                    if crossed is not None:
                        forms.add(crossed)
            # A suffix that the prefix itself allows (continuation class).
            for flag2 in rule.flags:
                for rule2 in aff.rules.get(flag2, ()):
                    if not rule2.is_prefix:
                        form2 = rule2.apply(form)
                        if form2 is not None:
                            forms.add(form2)
    forms.discard(word)
    return forms


def elision_particles(aff):
    """The elided particles of the rules: what a prefix rule that strips
    nothing puts in front of a word when it ends in an apostrophe
    ("d'", "m'", ...)."""
    return sorted({rule.append for rules in aff.rules.values() for rule in rules
                   if rule.is_prefix and not rule.strip
                   and rule.append[-1:] in ("'", "\u2019")})
