#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's faces: Liberation Sans (Debian's fonts-liberation2, Arial's metrics) cut down to
the characters the page can show, stored as WOFF2 and put inside the page's style sheet as data,
in place of the files the sheet names; their licence goes into the page's fonts/ folder.

A subset is a modified version under the SIL Open Font License, which reserves the name
"Liberation" for the original, so the subsets are renamed "Regler317 Sans". Their copyright
notices stay. The output depends on nothing but the input: the fonts keep their own timestamps.

usage: subset_fonts.py TEXTS COPYRIGHT LICENCE_OUT STYLE STYLE_OUT SOURCE.ttf=OUT.woff2...
TEXTS holds every text the page draws and STYLE the page's style sheet (both written by
bake_page); COPYRIGHT is Debian's copyright file of the fonts, from which the licence is taken.
STYLE_OUT is the style sheet with each url("...") of a face named by its OUT's file name replaced
by the face's data.
"""

import base64
import os
import re
import sys
import textwrap

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Regler317 Sans"

# What a user can type or paste that the page draws in its own face: printable ASCII and Latin-1.
# Anything else falls back to a face of the system.
RANGES = [range(0x20, 0x7F), range(0xA0, 0x100)]


def characters(texts_path):
    with open(texts_path, encoding="utf-8") as texts:
        drawn = {ord(c) for c in texts.read() if c.isprintable()}
    for r in RANGES:
        drawn.update(r)
    return sorted(drawn)


def rename(font):
    """Gives the font the family FAMILY in every name a user is shown."""
    names = font["name"]
    style = names.getDebugName(2)  # "Bold", "Regular"
    full = f"{FAMILY} {style}"
    postscript = f"{FAMILY.replace(' ', '')}-{style}"
    for record in names.names:
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID in (3, 4):
            record.string = full
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID in (17,):
            record.string = style


def make_face(source, target, unicodes):
    font = TTFont(source, recalcTimestamp=False)
    options = subset.Options()
    options.flavor = "woff2"
    options.drop_tables += ["FFTM"]  # FontForge's timestamps
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    rename(font)
    font.flavor = "woff2"
    font.save(target)
    return font["name"].getDebugName(5)  # the version


def licence(copyright_path, versions):
    """The notice of the fonts and the text of their licence, from Debian's copyright file."""
    notices, text = [], []
    section = section_field = None
    with open(copyright_path, encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            if not line.startswith(" "):
                if line.startswith("Files:"):
                    section = line
                field = line.split(":", 1)[0]
                if section == "Files: *" and field == "Copyright":
                    section_field = "copyright"
                elif section == "Files: *" and line.startswith("License: SIL-OFL-1.1"):
                    section_field = "licence"
                else:
                    section_field = None
                continue
            content = "" if line.strip() == "." else line[1:]
            if section_field == "copyright":
                notices.append(content.strip())
            elif section_field == "licence":
                text.append(content)
    if not notices or not text:
        sys.exit(f"subset_fonts.py: no copyright or licence in {copyright_path}")
    intro = (
        f'The faces of this page (inside frm317.css), "{FAMILY}" Bold and Regular, are subsets'
        f" of Liberation Sans Bold and Regular ({', '.join(versions)}), renamed because the"
        ' licence reserves the name "Liberation" for the original fonts.'
    )
    return "\n".join([textwrap.fill(intro, 72), "", *notices, "", *text]) + "\n"


def with_faces(style, faces):
    """The style sheet with every url("...") whose file name is a face's given as that face's
    data; a face the sheet does not name stops the build."""
    used = set()

    def data(match):
        name = os.path.basename(match.group(1))
        if name not in faces:
            return match.group(0)
        used.add(name)
        with open(faces[name], "rb") as face:
            encoded = base64.b64encode(face.read()).decode("ascii")
        return f'url("data:font/woff2;base64,{encoded}")'

    text = re.sub(r'url\("([^"]*)"\)', data, style)
    if used != set(faces):
        sys.exit(f"subset_fonts.py: the style sheet names no {sorted(set(faces) - used)}")
    return text


def main(argv):
    if len(argv) < 7:
        sys.exit(__doc__)
    texts, copyright_path, licence_out, style, style_out = argv[1:6]
    unicodes = characters(texts)
    versions, faces = [], {}
    for pair in argv[6:]:
        source, target = pair.split("=", 1)
        versions.append(make_face(source, target, unicodes))
        faces[os.path.basename(target)] = target
    with open(licence_out, "w", encoding="utf-8") as out:
        out.write(licence(copyright_path, sorted(set(versions))))
    with open(style, encoding="utf-8") as sheet:
        text = with_faces(sheet.read(), faces)
    with open(style_out, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main(sys.argv)
