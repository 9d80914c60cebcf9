#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Win32 window kroazer.exe under Wine and Xvfb, as a person uses it.

    window_test.py --windows-bin DIR --test-tools DIR --linux-bin DIR --form geriou.ui
                   [--wine LOADER] [--wine-prefix DIR]

DIR of --windows-bin holds kroazer.exe and VEZED.DLL (the x86-64 build);
--test-tools window_probe.exe and no-ordinal-2/VEZED.DLL; --linux-bin the
Linux build's libvezed.so and libwinshim.so, whose boxes are the yardstick,
and vezed.dat, which both read. The window's controls, read by window_probe.exe from another
process, must be those of the form description; patterns typed with xdotool
and Enter must show the library's box with the Linux box's caption and text;
the window must end with status 0. Without VEZED.DLL the program must not
start. Prints one line a check and "N passed, N failed"."""

import argparse
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
from pathlib import Path

WINE_CALL_SECONDS = 60
WINESERVER = "/usr/lib/wine/wineserver64" if Path("/usr/lib/wine/wineserver64").exists() else "wineserver"
# Keys for the characters that the searches type beyond the server's keyboard.
EXTRA_KEYSYMS = ["ugrave", "Lstroke", "rightsinglequotemark"]
# The first Wine call makes the prefix.
PREFIX_SECONDS = 120

results = {"passed": 0, "failed": 0}


def check(name, condition, detail=""):
    if condition:
        results["passed"] += 1
        print(f"ok - {name}")
    else:
        results["failed"] += 1
        print(f"FAILED - {name}" + (f": {detail}" if detail else ""))
    return condition


# ---- The form description, read on its own (not through the generator) ----

def form_from_ui(path):
    root = ET.parse(path).getroot()
    form = root.find("widget")

    def props(widget):
        return {p.get("name"): p for p in widget.findall("property")}

    def text(p):
        return (p[0].text or "") if p is not None else None

    def rect(widget):
        r = props(widget)["geometry"].find("rect")
        return [int(r.findtext(k)) for k in ("x", "y", "width", "height")]

    def font(widget, default):
        p = props(widget).get("font")
        if p is None:
            return default
        f = p.find("font")
        return (f.findtext("family"), int(f.findtext("pointsize")), f.findtext("bold") == "true")

    fp = props(form)
    form_font = font(form, None)
    described = {
        "class": root.findtext("class"),
        "caption": text(fp.get("windowTitle")),
        "left": int(text(fp.get("Left"))),
        "top": int(text(fp.get("Top"))),
        "size": rect(form)[2:],
        "icons": text(fp.get("BorderIcons")).split("|"),
        "style": text(fp.get("BorderStyle")),
        "tabstops": [t.text for t in root.findall("tabstops/tabstop")],
        "controls": [],
    }
    for w in form.findall("widget"):
        p = props(w)
        control = {"name": w.get("name"), "class": w.get("class"), "rect": rect(w), "font": font(w, form_font),
                   "text": text(p.get("text")), "picture": "pixmap" in p,
                   "default": text(p.get("default")) == "true"}
        if w.get("class") == "TComboBox":
            control["text"] = text(p.get("Text"))
            control["items"] = [i.find("property/string").text for i in w.findall("item")]
            control["itemHeight"] = int(text(p.get("ItemHeight")))
        described["controls"].append(control)
    return described


# ---- The Linux library's boxes: the yardstick ----

class LinuxBoxes:
    """Runs searches through the Linux build's libvezed.so with a presenter
    that records each box's caption, text (Windows-1252) and flags."""

    def __init__(self, linux_bin):
        winshim = ctypes.CDLL(str(linux_bin / "libwinshim.so"), mode=ctypes.RTLD_GLOBAL)
        self.vezed = ctypes.CDLL(str(linux_bin / "libvezed.so"))
        presenter_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p,
                                          ctypes.c_uint)
        self.boxes = []
        self.presenter = presenter_type(lambda owner, text, caption, flags: self.boxes.append(
            (caption.decode("cp1252"), text.decode("cp1252"), flags)) or 1)
        winshim.winshimSetMessageBoxPresenter(self.presenter)
        self.winshim = winshim
        self.linux_bin = linux_bin

    def box(self, pattern, executable=None):
        """The one box of a search for pattern (Windows-1252 bytes), with
        the word list beside `executable` (default: the Linux build's)."""
        self.winshim.winshimOverrideModuleFileName(
            ctypes.c_char_p(str(executable or self.linux_bin / "kroazer").encode()))
        self.boxes.clear()
        # The engine's own line on standard error is not part of the box.
        saved = os.dup(2)
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 2)
        try:
            self.vezed.vezedInit()
            self.vezed.vezedGeriou(ctypes.c_char_p(pattern))
            self.vezed.vezedExit()
        finally:
            os.dup2(saved, 2)
            os.close(saved)
            os.close(devnull)
        assert len(self.boxes) == 1, self.boxes
        return self.boxes[0]


# ---- Wine and the X server ----

class Session:
    def __init__(self, wine, probe_dir, prefix):
        self.wine = wine
        self.probe = probe_dir / "window_probe.exe"
        self.tmp = Path(tempfile.mkdtemp(prefix="kroazer-window-test-"))
        self.display = None
        self.xvfb = None
        self.env = dict(os.environ, WINEPREFIX=str(prefix or self.tmp / "prefix"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.server = False

    def start_x(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-noreset", "-nolisten",
                                      "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display
        # The letters typed below that the server's keyboard lacks get keys
        # of their own before Wine reads the keyboard (Wine does not follow
        # the keys that xdotool would map while typing).
        keys = subprocess.run(["xmodmap", "-pke"], env=self.env, capture_output=True, text=True, check=True)
        spare = [line.split()[1] for line in keys.stdout.splitlines() if line.strip().endswith("=")]
        for code, keysym in zip(spare, EXTRA_KEYSYMS):
            subprocess.run(["xmodmap", "-e", f"keycode {code} = {keysym}"], env=self.env, check=True)

    def start_server(self):
        """The prefix's wineserver, kept for the whole session (-p) and
        started here with no pipe of ours: the first Wine program of a
        session otherwise starts it (and the desktop and services beside
        it), and they keep that program's standard output and error open as
        long as they live, so that reading them to their end waits for
        every Wine program of the session to end. It also spares each
        program below the start of a new server."""
        Path(self.env["WINEPREFIX"]).mkdir(parents=True, exist_ok=True)
        subprocess.run(["timeout", "20", WINESERVER, "-p"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.server = True

    def make_prefix(self):
        """A new prefix, with Wine's own fonts where this Wine looks for
        them (MS Sans Serif) and Courier New drawn as Liberation Mono, whose
        widths are Courier New's."""
        self.run(["reg", "add", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes", "/v",
                  "Courier New", "/d", "Liberation Mono", "/f"], seconds=PREFIX_SECONDS)
        fonts = Path(self.env["WINEPREFIX"]) / "drive_c" / "windows" / "Fonts"
        fonts.mkdir(parents=True, exist_ok=True)
        for font in Path("/usr/share/wine/fonts").glob("*"):
            if font.name.startswith(("ms_sans_serif", "sserif")):
                shutil.copy(font, fonts)

    def run(self, arguments, seconds=WINE_CALL_SECONDS, stdin=None, cwd=None, env=None):
        """Runs a Wine program to its end. Its output goes to files, not
        pipes: whatever Wine process inherits them, the program's end is
        its end."""
        command = ["timeout", str(seconds), self.wine] + [str(a) for a in arguments]
        with tempfile.TemporaryFile(dir=self.tmp) as out, tempfile.TemporaryFile(dir=self.tmp) as err:
            done = subprocess.run(command, input=stdin, stdin=None if stdin is not None else subprocess.DEVNULL,
                                  stdout=out, stderr=err, env=env or self.env, cwd=cwd)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(command, done.returncode, out.read(), err.read())

    def start(self, executable, env=None):
        """Starts a Wine program; its standard error goes to a file,
        read by Started.log()."""
        log = tempfile.TemporaryFile(dir=self.tmp)
        process = subprocess.Popen(["timeout", str(WINE_CALL_SECONDS * 3), self.wine, executable.name],
                                   cwd=executable.parent, env=env or self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=log)
        process.log = log
        return process

    def probe_lines(self, command, *arguments, stdin=None):
        started = time.monotonic()
        done = self.run([self.probe, command, *arguments], stdin=stdin)
        if os.environ.get("KROAZER_TEST_VERBOSE"):
            print(f"# window_probe {command}: {time.monotonic() - started:.2f} s", flush=True)
        if done.returncode != 0:
            raise RuntimeError(f"window_probe {command}: status {done.returncode}: {done.stderr.decode(errors='replace')}")
        return [line.split("\t") for line in done.stdout.decode("utf-8").splitlines()]

    def xdotool(self, *arguments):
        subprocess.run(["timeout", "20", "xdotool"] + list(arguments), env=self.env, check=True)

    def focus_window(self):
        found = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name", "Zorvan"],
                               env=self.env, capture_output=True, text=True)
        window = found.stdout.split()[0]
        self.xdotool("windowfocus", "--sync", window)

    def close(self):
        if self.server:
            # Ends the session's programs and its server.
            subprocess.run(["timeout", "20", WINESERVER, "-k"], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.xvfb:
            self.xvfb.send_signal(signal.SIGTERM)
            self.xvfb.wait(timeout=20)
        shutil.rmtree(self.tmp, ignore_errors=True)


def unescape(field):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "r": "\r", "n": "\n", "\\": "\\"}[m.group(1)], field)


def finish(process, name):
    try:
        status = process.wait(timeout=WINE_CALL_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        status = None
    check(f"{name}: the program ends with status 0", status == 0, f"status {status}")


# ---- The checks ----

WIN32_CLASS = {"QLabel": "Static", "QPushButton": "Button", "TComboBox": "ComboBox"}


def check_controls(session, form):
    records = session.probe_lines("list")
    window = [r for r in records if r[0] == "form"][0]
    controls = [r for r in records if r[0] == "control"]
    items = [r for r in records if r[0] == "item"]
    edit = [r for r in records if r[0] == "edit"]

    check("window: the form's class", window[1] == form["class"], window[1])
    check("window: the form's caption", window[2] == form["caption"], window[2])
    check("window: its outer corner at Left, Top", [int(window[3]), int(window[4])] == [form["left"], form["top"]],
          str(window[3:5]))
    check("window: its client area", [int(window[5]), int(window[6])] == form["size"], str(window[5:7]))
    expected_frame = sorted({"biSystemMenu": "systemmenu", "biMinimize": "minimize",
                             "biMaximize": "maximize"}[i] for i in form["icons"])
    if form["style"] == "bsSizeable":
        expected_frame.append("sizeable")
    check("window: BorderIcons and BorderStyle", sorted(window[7].split()) == sorted(expected_frame), window[7])

    check("controls: as many as the form's, in its order",
          len(controls) == len(form["controls"]) and [int(c[1]) for c in controls] == list(range(1, len(controls) + 1)),
          str([c[3] for c in controls]))
    labels = []
    for record, described in zip(controls, form["controls"]):
        name = described["name"]
        _, _, win_class, text, x, y, w, h, settings = record
        settings = settings.split()
        x, y, w, h = int(x), int(y), int(w), int(h)
        check(f"{name}: class {WIN32_CLASS[described['class']]}", win_class == WIN32_CLASS[described["class"]], win_class)
        dx, dy, dw, dh = described["rect"]
        check(f"{name}: place and height", (x, y, h) == (dx, dy, dh), f"{(x, y, h)} for {(dx, dy, dh)}")
        if described["picture"]:
            check(f"{name}: the picture, in a box of its size", "picture" in settings and w == dw, f"{settings} {w}")
        elif described["class"] == "QLabel":
            check(f"{name}: its text, plain", unescape(text) == described["text"] and "plaintext" in settings, text)
            labels.append((name, w, dw, described))
        else:
            check(f"{name}: width", w == dw, f"{w} for {dw}")
            if described["class"] != "TComboBox":
                check(f"{name}: its text", unescape(text) == described["text"], text)
        check(f"{name}: tab stop as the form says", ("tabstop" in settings) == (name in form["tabstops"]),
              str(settings))
        check(f"{name}: default button as the form says", ("default" in settings) == described["default"],
              str(settings))
        if described["class"] == "TComboBox":
            check(f"{name}: a drop-down box", "dropdown" in settings, str(settings))
            own = [i for i in items if i[1] == record[1]]
            check(f"{name}: its list entries, in order", [unescape(i[2]) for i in own] == described["items"],
                  str([i[2] for i in own]))
            check(f"{name}: ItemHeight", all(int(i[3]) == described["itemHeight"] for i in own),
                  str([i[3] for i in own]))
            box_edit = [e for e in edit if e[1] == record[1]]
            check(f"{name}: its first text, no entry picked",
                  box_edit and unescape(box_edit[0][2]) == described["text"] and box_edit[0][5] == "-1",
                  str(box_edit))
    order = [c[3] for c in controls if "tabstop" in c[8].split()]
    check("tab order: the form's", [form["controls"][int(c[1]) - 1]["name"] for c in controls
                                     if "tabstop" in c[8].split()] == form["tabstops"], str(order))
    focused = [form["controls"][int(c[1]) - 1]["name"] for c in controls if "focus" in c[8].split()]
    check("focus: on the first control in tab order", focused == form["tabstops"][:1], str(focused))

    # A label is as wide as its text in the font the form names for it.
    lines = "".join(f"{d['font'][0]}\t{d['font'][1]}\t{int(d['font'][2])}\t{d['text']}\n"
                    for _, _, _, d in labels).encode("utf-8")
    extents = [int(line[0]) for line in session.probe_lines("extent", stdin=lines)]
    for (name, width, stored, _), extent in zip(labels, extents):
        check(f"{name}: as wide as its text in its font", width == extent, f"{width} for {extent} (form: {stored})")


def edit_text(session):
    return unescape([r for r in session.probe_lines("list") if r[0] == "edit"][0][2])


def search(session, linux, typed, shown, searched, name):
    """Types `typed` over the pattern box's text, checks that the box shows
    `shown`, presses Enter and compares the box with the Linux box for
    `searched` (or a box given as a tuple)."""
    session.xdotool("key", "End", "shift+Home")
    session.xdotool("type", "--delay", "20", typed)
    text = edit_text(session)
    check(f"{name}: the pattern box shows {shown!r}", text == shown, repr(text))
    session.xdotool("key", "Return")
    box = session.probe_lines("box")[0]
    caption, box_text = unescape(box[1]), unescape(box[2])
    expected = searched if isinstance(searched, tuple) else linux.box(searched)[:2]
    check(f"{name}: the box's caption is the Linux box's", caption == expected[0], repr(caption))
    check(f"{name}: the box's text is the Linux box's", box_text == expected[1],
          f"{box_text[:120]!r} for {expected[1][:120]!r}")
    check(f"{name}: the box has no owner and leaves the window enabled", box[4:6] == ["unowned", "form-enabled"],
          str(box[3:]))
    session.xdotool("key", "Return")
    gone = session.run([session.probe, "nobox"]).returncode == 0
    check(f"{name}: Enter closes the box", gone)


def unheld_text(source_dir, character):
    header = (source_dir / "breton" / "unheld_character.h").read_text(encoding="utf-8")
    fmt = re.search(r'#define unheldCharacterFormat "(.*)"', header).group(1)
    fmt = fmt.encode("latin-1").decode("unicode_escape").encode("latin-1").decode("utf-8")
    return fmt.replace("%s", character).replace("%04X", f"{ord(character):04X}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows-bin", type=Path, required=True)
    parser.add_argument("--test-tools", type=Path, required=True)
    parser.add_argument("--linux-bin", type=Path, required=True)
    parser.add_argument("--form", type=Path, required=True)
    parser.add_argument("--wine", default="/usr/lib/wine/wine64")
    parser.add_argument("--wine-prefix", type=Path,
                        help="a Wine prefix of this test run to use (default: one of its own, made and removed)")
    args = parser.parse_args()
    source_dir = Path(__file__).resolve().parents[2]

    form = form_from_ui(args.form)
    linux = LinuxBoxes(args.linux_bin.resolve())
    session = Session(args.wine, args.test_tools.resolve(), args.wine_prefix)
    times = {}
    try:
        session.start_x()
        started = time.monotonic()
        session.start_server()
        session.make_prefix()
        times["the Wine prefix and its fonts"] = time.monotonic() - started

        program = session.tmp / "kroazer"
        program.mkdir()
        for name in ("kroazer.exe", "VEZED.DLL"):
            shutil.copy(args.windows_bin / name, program)
        shutil.copy(args.linux_bin / "vezed.dat", program)

        # Read from a copy: a program file that Wine has mapped as data is
        # not started cleanly afterwards.
        shutil.copy(program / "kroazer.exe", session.tmp / "icon.exe")
        icons = session.probe_lines("icon", session.tmp / "icon.exe")
        check("the program's icon: one picture of 32 x 32 pixels in 16 colours",
              [i[1:] for i in icons] == [["32", "32", "16", "4"]], str(icons))

        # The window as the form describes it, then searches typed into it.
        started = time.monotonic()
        process = session.start(program / "kroazer.exe")
        session.probe_lines("list")
        times["the window's start (until another process sees it)"] = time.monotonic() - started
        check_controls(session, form)
        session.focus_window()
        session.xdotool("key", "Tab")
        fazi = linux.box(b"(ab")[0]  # the caption of the library's error boxes
        cases = [
            # typed, shown in the box, searched (Windows-1252), name
            ("A...", "A....", b"A....", "typing completes from the list"),
            ("kroaz", "kroaz", b"kroaz", "a word"),
            ("[f-o]...ù", "[f-o]...ù", "[f-o]...ù".encode("cp1252"), "a Breton letter"),
            ("c’hoari", "c’hoari", b"c'hoari", "the typed apostrophe"),
            ("....", "....", b"....", "more than 200 matches"),
            ("(ab", "(ab", b"(ab", "a malformed pattern"),
            ("aŁb", "aŁb", (fazi, unheld_text(source_dir, "Ł")), "a character Windows-1252 cannot hold"),
        ]
        for typed, shown, searched, name in cases:
            search(session, linux, typed, shown, searched, name)
        check("after a malformed pattern the window is still there", session.probe_lines("list")[0][0] == "form")
        session.xdotool("key", "alt+F4")
        finish(process, "closed with Alt+F4")

        # An unreadable word list is told when searching; the window stays.
        unread = session.tmp / "unread"
        unread.mkdir()
        for name in ("kroazer.exe", "VEZED.DLL"):
            shutil.copy(args.windows_bin / name, unread)
        process = session.start(unread / "kroazer.exe")
        session.probe_lines("list")
        session.focus_window()
        session.xdotool("key", "Return")
        box = session.probe_lines("box")[0]
        linux_caption, linux_text, _ = linux.box(b"a", executable=session.tmp / "nowhere" / "kroazer")
        prefix = linux_text[:linux_text.index(str(session.tmp))]
        text = unescape(box[2])
        check("an unreadable list: the Linux box's caption", unescape(box[1]) == linux_caption, box[1])
        check("an unreadable list: the Linux box's text, with the Windows path",
              text.startswith(prefix) and text.endswith("\\vezed.dat") and text[len(prefix):].startswith("Z:\\"),
              repr(text))
        session.xdotool("key", "Return")
        check("an unreadable list: Enter closes the box", session.run([session.probe, "nobox"]).returncode == 0)
        session.run([session.probe, "close"])
        finish(process, "an unreadable list, closed by its close box")

        # Without VEZED.DLL the system refuses to start the program.
        alone = session.tmp / "alone"
        alone.mkdir()
        shutil.copy(args.windows_bin / "kroazer.exe", alone)
        shutil.copy(args.linux_bin / "vezed.dat", alone)
        started = time.monotonic()
        done = session.run([alone / "kroazer.exe"], cwd=alone)
        # STATUS_DLL_NOT_FOUND (0xC0000135) reaches the shell as its low byte.
        check("without VEZED.DLL the program does not start", done.returncode == 0x35, f"status {done.returncode}")
        times["a refused start"] = time.monotonic() - started

        # A VEZED.DLL without ordinal 2: the loader finds no ordinal 2. Wine
        # then binds a stub and starts the program anyway (Windows refuses
        # it): what is checked is that the loader looked for ordinal 2 of
        # VEZED.DLL and did not find it.
        lacking = session.tmp / "lacking"
        lacking.mkdir()
        shutil.copy(args.windows_bin / "kroazer.exe", lacking)
        shutil.copy(args.linux_bin / "vezed.dat", lacking)
        shutil.copy(args.test_tools / "no-ordinal-2" / "VEZED.DLL", lacking)
        env = dict(session.env, WINEDEBUG="-all,warn+module")
        process = session.start(lacking / "kroazer.exe", env=env)
        session.probe_lines("list")
        session.run([session.probe, "close"])
        try:
            process.wait(timeout=WINE_CALL_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
        process.log.seek(0)
        log = process.log.read().decode(errors="replace")
        check("a VEZED.DLL without ordinal 2: the loader finds no ordinal 2",
              re.search(r"No implementation for VEZED\.DLL\.2 imported from .*kroazer\.exe", log) is not None,
              log[-300:])
    finally:
        session.close()

    for what, seconds in times.items():
        print(f"time: {what}: {seconds:.2f} s")
    print(f"{results['passed']} passed, {results['failed']} failed")
    return 0 if results["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
