#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tests of win32_window/form_layout.py, which makes the Win32 window's layout from
geriou.ui: the built-in form gives every control with its place, texts and
settings; a form that the Win32 window could not show as described is
refused with one line naming what is wrong, and nothing is written."""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "win32_window" / "form_layout.py"
FORM = ROOT / "qt_window" / "geriou.ui"
ICON = ROOT / "qt_window" / "resources" / "kroazer.png"


def run(form_text, icon=ICON):
    """Runs the script on the form text, in a folder with a copy of the
    form's resources; returns (status, stderr, layout, rc, ico)."""
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        shutil.copytree(FORM.parent / "resources", folder / "resources")
        form = folder / "geriou.ui"
        form.write_text(form_text, encoding="utf-8")
        outputs = [folder / name for name in ("form_layout.cpp", "kroazer.rc", "kroazer.ico")]
        done = subprocess.run([sys.executable, str(SCRIPT), str(form), str(outputs[0]), str(outputs[1]), str(icon),
                               str(outputs[2])], capture_output=True, text=True)
        read = [p.read_bytes() if p.exists() else None for p in outputs]
        if done.returncode == 0:
            read[1] = read[1].replace(str(folder).encode(), b"FOLDER")
        return (done.returncode, done.stderr, *read)


class FormLayoutTest(unittest.TestCase):
    def test_the_built_in_form(self):
        status, error, layout, rc, ico = run(FORM.read_text(encoding="utf-8"))
        self.assertEqual(status, 0, error)
        layout = layout.decode()
        # Each control in the stored order, with its place, size and text.
        rows = [
            '{"Label1", controlLabel, 8, 8, 264, 13, {L"MS Sans Serif", 8, true}, L"Roit ur sil ha klikit war an afell \\"Vezed gerio\\u00F9\\".", false, 0,',
            '{"Label8", controlLabel, 24, 152, 63, 14, {L"Courier New", 8, false}, L".e..e.e..", false, 0,',
            '{"Image1", controlPicture, 488, 8, 120, 180, {nullptr, 0, false}, nullptr, false, 0, nullptr, 0, 0, 100}',
            '{"Button1", controlButton, 528, 208, 81, 41, {nullptr, 0, false}, L"&Vezed gerio\\u00F9", true, 1,',
            '{"ComboBox1", controlComboBox, 16, 208, 489, 44, {L"Courier New", 25, false}, L"..........", false, 2, ComboBox1Items, 4, 36, 0}',
        ]
        at = 0
        for row in rows:
            found = layout.find(row, at)
            self.assertGreater(found, at - 1, row)
            at = found
        self.assertIn('L"[f-o]...\\u00F9"', layout)
        self.assertIn('{"Button1", "clicked", "Button1Click"}', layout)
        self.assertIn('249, 219, 616, 282,\n    true, 3, {L"MS Sans Serif", 8, false},', layout)
        self.assertIn(b"MAINICON ICON", rc)
        self.assertIn(b"100 RCDATA", rc)
        self.assertIn(b'100 RCDATA "FOLDER/resources/picture.jpg"', rc)
        # A 16-colour 32 x 32 icon: its directory, then a bitmap header.
        self.assertEqual(ico[:6], b"\0\0\1\0\1\0")
        self.assertEqual(ico[6:10], b"\x20\x20\x10\0")
        self.assertEqual(ico[22:26], b"\x28\0\0\0")

    def test_forms_that_cannot_be_shown_are_refused(self):
        text = FORM.read_text(encoding="utf-8")
        cases = [
            ("a class without a Win32 control", '<widget class="QPushButton" name="Button1">',
             '<widget class="QCheckBox" name="Button1">', "QCheckBox"),
            ("a tab order other than the stored one",
             "<tabstop>Button1</tabstop>\n  <tabstop>ComboBox1</tabstop>",
             "<tabstop>ComboBox1</tabstop>\n  <tabstop>Button1</tabstop>", "tab order"),
            ("a text outside Windows-1252", "<string>Skouerioù</string>", "<string>Skouerioŭ</string>",
             "Windows-1252"),
            ("an unknown BorderStyle", "<string>bsSingle</string>", "<string>bsDialog</string>", "bsDialog"),
            ("a picture not in the resources", ":/kroazer/picture.jpg", ":/kroazer/nowhere.jpg", "nowhere.jpg"),
            ("a scaled picture", "<bool>false</bool>\n   </property>\n   <property name=\"alignment\">",
             "<bool>true</bool>\n   </property>\n   <property name=\"alignment\">", "scaled"),
            ("a handler on another receiver", "<receiver>Form1</receiver>\n   <slot>Button1Click()</slot>",
             "<receiver>Button1</receiver>\n   <slot>Button1Click()</slot>", "Button1Click"),
            ("not a form", "<ui version=\"4.0\">", "<ui version=\"4.0\"", "not well-formed"),
        ]
        for name, old, new, named in cases:
            with self.subTest(name):
                self.assertIn(old, text)
                status, error, layout, rc, ico = run(text.replace(old, new, 1))
                self.assertEqual(status, 1)
                self.assertEqual(len(error.strip().splitlines()), 1, error)
                self.assertIn(named, error)
                self.assertEqual((layout, rc, ico), (None, None, None))

    def test_an_icon_without_a_palette_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            icon = Path(folder) / "icon.png"
            # A 1 x 1 true-colour PNG header is enough to be refused.
            icon.write_bytes(b"\x89PNG\r\n\x1a\n" + b"\0\0\0\x0dIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0" + b"\0" * 4
                             + b"\0\0\0\0IEND\xaeB`\x82")
            status, error, layout, _, _ = run(FORM.read_text(encoding="utf-8"), icon)
            self.assertEqual(status, 1)
            self.assertIn("palette", error)
            self.assertIsNone(layout)


if __name__ == "__main__":
    unittest.main()
