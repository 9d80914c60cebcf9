# SPDX-License-Identifier: GPL-3.0-or-later
"""Asks the hunspell library whether it accepts words, all in one process:
the dictionary is loaded once, then each word is one library call.

Needs libhunspell (Debian packages libhunspell-1.7-0 and libhunspell-dev);
uses the Python 3 standard library otherwise."""

import ctypes
import ctypes.util

LIBRARY_NAMES = ("libhunspell.so", "libhunspell-1.7.so.0")


class HunspellError(Exception):
    """The library or the dictionary cannot be loaded."""


def _load_library(path=None):
    names = [path] if path else list(LIBRARY_NAMES)
    found = ctypes.util.find_library("hunspell")
    if found:
        names.append(found)
    for name in names:
        try:
            lib = ctypes.CDLL(name)
        except OSError:
            continue
        lib.Hunspell_create.restype = ctypes.c_void_p
        lib.Hunspell_create.argtypes = (ctypes.c_char_p, ctypes.c_char_p)
        lib.Hunspell_destroy.restype = None
        lib.Hunspell_destroy.argtypes = (ctypes.c_void_p,)
        lib.Hunspell_spell.restype = ctypes.c_int
        lib.Hunspell_spell.argtypes = (ctypes.c_void_p, ctypes.c_char_p)
        lib.Hunspell_get_dic_encoding.restype = ctypes.c_char_p
        lib.Hunspell_get_dic_encoding.argtypes = (ctypes.c_void_p,)
        return lib
    raise HunspellError("%s not found (Debian package libhunspell-dev)"
                        % (path or "libhunspell"))


def accepted(aff_path, dic_path, words, library=None):
    """The subset of words (str) that hunspell accepts with the dictionary
    aff_path + dic_path, in the order given. library: the path of the
    hunspell library, or None to look for it."""
    lib = _load_library(library)
    for path in (aff_path, dic_path):
        try:
            with open(path, "rb"):
                pass
        except OSError as e:
            raise HunspellError("cannot read %s: %s" % (path, e.strerror or e))
    handle = lib.Hunspell_create(aff_path.encode(), dic_path.encode())
    if not handle:
        raise HunspellError("hunspell could not load %s" % dic_path)
    try:
        encoding = lib.Hunspell_get_dic_encoding(handle).decode("ascii")
        if encoding.upper().startswith("ISO8859-"):
            encoding = "iso8859-" + encoding[8:]
        spell = lib.Hunspell_spell
        good = []
        for word in words:
            try:
                raw = word.encode(encoding)
            except UnicodeEncodeError:
                continue  # not writable in the dictionary's charset: unknown
            if spell(handle, raw):
                good.append(word)
        return good
    finally:
        lib.Hunspell_destroy(handle)
