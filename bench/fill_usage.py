#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How well a Breton reader knows the words of kroazer's fills: runs
`kroazer --fill` on bench grids with several seeds and, for each fill, gives
the time (wall clock and CPU, the program's jobs added up), the share of slot words attested in Breton text outside the
spelling dictionary (any source of data/usage.tsv.xz), the share in two
sources or in running text, and the names (words that the list writes only
with a capital) that went in.

  bench/fill_usage.py [--kroazer build/bin/kroazer] [--seeds 1,2,3]
                      [--usage data/usage.tsv.xz] [-- KROAZER-OPTION...] [GRID...]

The word list is the vezed.dat beside the program; the usage data is the
file that the build reads for the scores.
"""

import argparse
import os
import re
import resource
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "data"))
import usage_data  # noqa: E402

DEFAULT_GRIDS = ["9x9.txt", "11x11.txt", "13x13.txt", "15x15-a.txt", "15x15-b.txt", "15x15-c.txt", "21x21.txt"]
_SLOT = re.compile(r"^\d+ (?:across|down) (\S+)$")


def spellings(words):
    """{word in small letters: [its spellings in the list]} of the words
    made of letters only, as the filler takes them."""
    out = {}
    for word in words:
        if word.isalpha():
            out.setdefault(word.lower(), []).append(word)
    return out


def judge(word, by_folded, usage):
    """(attested, confirmed, name) of a fill word written in capitals."""
    forms = by_folded.get(word.lower(), [])
    attested = confirmed = False
    for form in forms:
        count, sources = usage.get(form, (0, ""))
        attested |= bool(sources)
        confirmed |= len(sources) >= 2 or "t" in sources or "l" in sources
    name = bool(forms) and all(f[:1].isupper() for f in forms)
    return attested, confirmed, name


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--kroazer", default=os.path.join(HERE, "..", "build", "bin", "kroazer"))
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("--usage", default=os.path.join(HERE, "..", "data", "usage.tsv.xz"))
    parser.add_argument("--7zz", dest="sevenzip", default="7zz")
    parser.add_argument("grids", nargs="*")
    args, extra = parser.parse_known_args()
    extra = [a for a in extra if a != "--"]
    grids = args.grids or [os.path.join(HERE, "grids", g) for g in DEFAULT_GRIDS]
    dat = os.path.join(os.path.dirname(os.path.abspath(args.kroazer)), "vezed.dat")
    by_folded = spellings(usage_data.read_list(dat, args.sevenzip))
    usage = usage_data.read_usage(args.usage)
    # The program writes in the locale's character set: a UTF-8 one, so
    # that every letter of the list comes back as written.
    utf8 = dict(os.environ, LC_ALL="C.UTF-8")
    print("%-12s %4s %6s %6s %5s %9s %9s %5s  %s" % ("grid", "seed", "time s", "cpu s", "words", "attested", "2 src/txt",
                                                  "names", "names in the fill"))
    for grid in grids:
        for seed in args.seeds.split(","):
            start = time.monotonic()
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            run = subprocess.run([args.kroazer, "--fill", grid, "--seed", seed] + extra,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=utf8)
            seconds = time.monotonic() - start
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
            out = run.stdout.decode("utf-8", "replace").splitlines()
            words = [m.group(1) for m in map(_SLOT.match, out) if m]
            if run.returncode != 0 or not words:
                print("%-12s %4s %6.2f %6.2f  no fill (exit %d)" % (os.path.basename(grid), seed, seconds,
                                                                     cpu, run.returncode))
                continue
            judged = [judge(w, by_folded, usage) for w in words]
            attested = sum(j[0] for j in judged)
            confirmed = sum(j[1] for j in judged)
            names = [w for w, j in zip(words, judged) if j[2]]
            print("%-12s %4s %6.2f %6.2f %5d %8.0f%% %8.0f%% %5d  %s" % (
                os.path.basename(grid), seed, seconds, cpu, len(words), 100.0 * attested / len(words),
                100.0 * confirmed / len(words), len(names), " ".join(names)))
            sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
