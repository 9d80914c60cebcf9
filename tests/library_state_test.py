#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The search library keeps no mutable state of its own outside the default
handle of its exported layer: every writable data symbol of libvezed.so and
of the static library's objects is listed here, or the test fails.

Usage: library_state_test.py OBJDUMP FILE...  (shared objects or archives)
"""
import re
import subprocess
import sys

# Symbol -> the object file it may lie in (None: any, for the toolchain's own).
ALLOWED = {
    # The exports' default handle: the one list vezedInit loads.
    "_ZN12_GLOBAL__N_113defaultHandleE": "vezed.cpp.o",
    # The engine's hook way (patternCompile, patternMatch): its default
    # matcher and last error, behind the exported search's "regexp(3)" line.
    "_ZN12_GLOBAL__N_114defaultMatcherE": "pattern_default.cpp.o",
    "_ZN12_GLOBAL__N_19lastErrorE": "pattern_default.cpp.o",
    # The 7z decoder's CRC table, filled once before any archive is read.
    "g_CrcTable": "7zCrc.c.o",
    # The Breton letters' switch, of the breton library that the shared
    # object links in.
    "_ZN12_GLOBAL__N_17startedE": "breton_letters.cpp.o",
    # The toolchain's.
    "DW.ref.__gxx_personality_v0": None,
    "completed.0": None,
    "__dso_handle": None,
    "__TMC_END__": None,
}

# AddressSanitizer's one-definition-rule marker of a global (a byte beside
# each global it instruments, not the program's state): the global itself is
# checked under its own name.
SANITIZER_MARKER = "__odr_asan."

WRITABLE = re.compile(r"^\.(t?data|t?bss)(\.|$)")


def writable_symbols(objdump, path):
    """(object file, section, symbol) of every data object in a writable
    section; the object file is None in a shared object."""
    out = subprocess.run([objdump, "-t", path], check=True, capture_output=True, text=True).stdout
    member = None
    for line in out.splitlines():
        m = re.match(r"^(\S+):\s+file format", line)
        if m:
            member = m.group(1) if m.group(1) != path else None
            continue
        # value, flags (7 columns), section, size, [.hidden] name
        m = re.match(r"^[0-9a-f]+ (.{7}) (\S+)\s+[0-9a-f]+\s+(?:\.hidden\s+)?(\S+)$", line)
        if not m or "O" not in m.group(1):
            continue
        section, name = m.group(2), m.group(3)
        if WRITABLE.match(section) and not section.startswith(".data.rel.ro"):
            yield member, section, name


def main():
    objdump, files = sys.argv[1], sys.argv[2:]
    failures = []
    seen = 0
    for path in files:
        for member, section, name in writable_symbols(objdump, path):
            seen += 1
            if name in ALLOWED and (ALLOWED[name] is None or member in (None, ALLOWED[name])):
                continue
            if name.startswith(SANITIZER_MARKER):
                continue
            failures.append(f"{path}{'(' + member + ')' if member else ''}: {name} in {section}")
    if seen == 0:
        failures.append("no writable symbol found at all: the listing was not read")
    for failure in failures:
        print("mutable state outside the default handle:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
