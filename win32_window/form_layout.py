#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the Win32 window's layout from the form description that the Qt
window reads (qt_window/geriou.ui), so that both windows come from one form.

    form_layout.py FORM.ui LAYOUT.cpp RESOURCES.rc ICON.png ICON.ico

LAYOUT.cpp receives the form as C++ data (the records of form_description.h);
RESOURCES.rc a resource script with the form's picture (JPEG data, decoded
when the window is made) and the program's icon; ICON.ico the icon, a
16-colour bitmap made from ICON.png (a PNG picture with a palette). A form
that this window cannot show as described is refused with a one-line error."""

import struct
import sys
import zlib
import xml.etree.ElementTree as ET
from pathlib import Path

# Qt widget classes and the Win32 controls that stand for them.
KINDS = {"QLabel": "controlLabel", "QPushButton": "controlButton", "TComboBox": "controlComboBox"}
PICTURE_RESOURCE = 100
BORDER_ICONS = {"biSystemMenu": 1, "biMinimize": 2, "biMaximize": 4}


class FormError(Exception):
    pass


def wide(text):
    """A C++ wide string literal; every character outside printable ASCII as
    a universal character name. The texts must be Windows-1252."""
    try:
        text.encode("cp1252")
    except UnicodeEncodeError as error:
        raise FormError(f"text {text!r} has a character that Windows-1252 cannot hold") from error
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif " " <= ch <= "~":
            out.append(ch)
        else:
            out.append(f"\\u{ord(ch):04X}")
    # A hexadecimal digit right after a universal character name is safe.
    return 'L"' + "".join(out) + '"'


def prop(widget, name):
    for p in widget.findall("property"):
        if p.get("name") == name:
            return p
    return None


def prop_text(widget, name, default=None):
    p = prop(widget, name)
    if p is None:
        return default
    value = p[0]
    return value.text or ""


def geometry(widget):
    p = prop(widget, "geometry")
    if p is None:
        raise FormError(f"{widget.get('name')} has no geometry")
    rect = p.find("rect")
    return tuple(int(rect.find(k).text) for k in ("x", "y", "width", "height"))


def font_of(widget):
    """(family, point size, bold), or None when the widget has no font of its own."""
    p = prop(widget, "font")
    if p is None:
        return None
    font = p.find("font")
    family = font.findtext("family")
    size = font.findtext("pointsize")
    if family is None or size is None:
        raise FormError(f"{widget.get('name')}: a font needs its family and point size")
    return family, int(size), font.findtext("bold") == "true"


def picture_file(ui_path, widget, form):
    """The file of a label's pixmap, through the resource file the form names."""
    pixmap = prop(widget, "pixmap").find("pixmap")
    qrc = ui_path.parent / pixmap.get("resource")
    wanted = pixmap.text
    root = ET.parse(qrc).getroot()
    for resource in root.findall("qresource"):
        prefix = resource.get("prefix", "/").rstrip("/")
        for entry in resource.findall("file"):
            name = entry.get("alias") or entry.text
            if f":{prefix}/{name}" == wanted:
                return (qrc.parent / entry.text).resolve()
    raise FormError(f"{widget.get('name')}: {wanted} is not in {qrc}")


def c_font(font):
    if font is None:
        return "{nullptr, 0, false}"
    family, size, bold = font
    return f"{{{wide(family)}, {size}, {'true' if bold else 'false'}}}"


def layout(ui_path):
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    class_name = root.findtext("class")
    form_font = font_of(form)
    if form_font is None:
        raise FormError("the form has no font")
    _, _, width, height = geometry(form)
    border_style = prop_text(form, "BorderStyle", "bsSizeable")
    if border_style not in ("bsSingle", "bsSizeable"):
        raise FormError(f"BorderStyle {border_style} is not one this window knows")
    icons = 0
    for icon in (prop_text(form, "BorderIcons", "biSystemMenu|biMinimize|biMaximize") or "").split("|"):
        if icon not in BORDER_ICONS:
            raise FormError(f"BorderIcons {icon} is not one this window knows")
        icons |= BORDER_ICONS[icon]

    tab_order = [t.text for t in root.findall("tabstops/tabstop")]
    custom = {c.findtext("class"): c.findtext("extends") for c in root.findall("customwidgets/customwidget")}

    controls = []
    pictures = []
    items_code = []
    for widget in form.findall("widget"):
        name = widget.get("name")
        qt_class = widget.get("class")
        if qt_class not in KINDS:
            raise FormError(f"{name}: class {qt_class} has no Win32 control here")
        kind = KINDS[qt_class]
        x, y, w, h = geometry(widget)
        text = prop_text(widget, "text")
        if qt_class == "TComboBox":
            text = prop_text(widget, "Text", "")
        items = []
        item_height = 0
        picture = 0
        if qt_class == "QLabel" and prop(widget, "pixmap") is not None:
            kind = "controlPicture"
            pictures.append(picture_file(ui_path, widget, form))
            picture = PICTURE_RESOURCE + len(pictures) - 1
            if prop_text(widget, "scaledContents", "false") != "false":
                raise FormError(f"{name}: a scaled picture is not one this window shows")
        if qt_class == "TComboBox":
            items = [item.find("property/string").text or "" for item in widget.findall("item")]
            item_height = int(prop_text(widget, "ItemHeight", "0"))
        is_default = prop_text(widget, "default", "false") == "true"
        tab = tab_order.index(name) + 1 if name in tab_order else 0
        items_name = "nullptr"
        if items:
            items_name = f"{name}Items"
            items_code.append(f"const wchar_t *const {items_name}[] = {{\n"
                              + "".join(f"    {wide(i)},\n" for i in items) + "};\n")
        controls.append((name, kind, x, y, w, h, font_of(widget), text, is_default, tab, items_name,
                         len(items), item_height, picture))

    # The window's tab order is its controls' order of creation, which is
    # also their stacking: the form's tab stops must come in that order.
    stored = [c[0] for c in controls if c[0] in tab_order]
    if stored != tab_order:
        raise FormError(f"the tab order {tab_order} is not the controls' stored order {stored}")
    for stop in tab_order:
        if stop not in [c[0] for c in controls]:
            raise FormError(f"tab stop {stop} is not a control of the form")

    bindings = []
    for connection in root.findall("connections/connection"):
        signal = connection.findtext("signal").split("(")[0]
        slot = connection.findtext("slot").split("(")[0]
        if connection.findtext("receiver") != form.get("name"):
            raise FormError(f"{slot}: handlers belong to the form")
        bindings.append((connection.findtext("sender"), signal, slot))

    out = ["// Made from " + ui_path.name + " by form_layout.py when the program is built.",
           '#include "form_description.h"', "", "namespace {", ""]
    out += items_code
    out.append("const FormControl formControls[] = {")
    for (name, kind, x, y, w, h, font, text, is_default, tab, items_name, count, item_height, picture) in controls:
        out.append(f'    {{"{name}", {kind}, {x}, {y}, {w}, {h}, {c_font(font)}, '
                   f"{wide(text) if text is not None else 'nullptr'}, {'true' if is_default else 'false'}, {tab}, "
                   f"{items_name}, {count}, {item_height}, {picture}}},")
    out.append("};")
    out.append("")
    out.append("const FormBinding formBindings[] = {")
    for sender, signal, slot in bindings:
        out.append(f'    {{"{sender}", "{signal}", "{slot}"}},')
    out.append("};")
    out.append("")
    out.append("} // namespace")
    out.append("")
    out.append("const FormDescription formDescription = {")
    out.append(f'    "{class_name}", "{form.get("name")}", {wide(prop_text(form, "windowTitle", ""))},')
    out.append(f'    {int(prop_text(form, "Left", "0"))}, {int(prop_text(form, "Top", "0"))}, {width}, {height},')
    out.append(f"    {'true' if border_style == 'bsSingle' else 'false'}, {icons}, {c_font(form_font)},")
    out.append("    formControls, sizeof formControls / sizeof formControls[0],")
    out.append("    formBindings, sizeof formBindings / sizeof formBindings[0],")
    out.append("};")
    return "\n".join(out) + "\n", pictures


def png_rows(png):
    """The rows of palette indices and the palette of a PNG picture with a
    palette (colour type 3, 1 to 8 bits a pixel)."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise FormError("the icon is not a PNG picture")
    at, chunks, data = 8, {}, b""
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if kind == b"IDAT":
            data += body
        else:
            chunks.setdefault(kind, body)
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if colour_type != 3 or depth not in (1, 2, 4, 8) or interlace:
        raise FormError("the icon must be a PNG picture with a palette, not interlaced")
    palette = [tuple(chunks[b"PLTE"][i:i + 3]) for i in range(0, len(chunks[b"PLTE"]), 3)]
    raw = zlib.decompress(data)
    stride = (width * depth + 7) // 8
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - 1] if i else 0
            up, corner = previous[i], previous[i - 1] if i else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + near[2]) & 0xFF
        previous = line
        per_byte = 8 // depth
        rows.append([(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                     for x in range(width)])
    return width, height, rows, palette


def icon_file(png):
    """An icon file with one image: the PNG picture as a 16-colour bitmap
    (4 bits a pixel, opaque), as the program's main icon is."""
    width, height, rows, palette = png_rows(png)
    if width > 255 or height > 255 or len(palette) > 16:
        raise FormError("the icon must be at most 255 pixels a side in at most 16 colours")
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette + [(0, 0, 0)] * (16 - len(palette)))
    xor_stride = ((width * 4 + 31) // 32) * 4
    and_stride = ((width + 31) // 32) * 4
    pixels = b""
    for row in reversed(rows):
        line = bytearray(xor_stride)
        for x, index in enumerate(row):
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        pixels += bytes(line)
    mask = bytes(and_stride * height)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(pixels) + len(mask), 0, 0, 16, 0)
    image = header + colours + pixels + mask
    return (struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 22)
            + image)


def rc_path(path):
    return '"' + str(path).replace("\\", "\\\\") + '"'


def main(argv):
    if len(argv) != 6:
        print(__doc__.split("\n\n")[1].strip(), file=sys.stderr)
        return 2
    ui_path, header, resources, icon_png, icon_ico = (Path(a) for a in argv[1:])
    try:
        code, pictures = layout(ui_path)
        icon = icon_file(icon_png.read_bytes())
    except (FormError, OSError, ET.ParseError, ValueError, AttributeError, KeyError, zlib.error) as error:
        print(f"form_layout.py: {ui_path}: {error}", file=sys.stderr)
        return 1
    icon_ico.write_bytes(icon)
    rc = ["// Made by form_layout.py when the program is built.",
          f"MAINICON ICON {rc_path(icon_ico.resolve())}"]
    rc += [f"{PICTURE_RESOURCE + i} RCDATA {rc_path(p)}" for i, p in enumerate(pictures)]
    Path(resources).write_text("\n".join(rc) + "\n")
    Path(header).write_text(code)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
