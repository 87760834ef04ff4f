#!/usr/bin/env python3
"""Makes the test fonts: DejaVu faces under a family name of their own (so
that no font the system already has can pass for them), a collection of two
of them, a font with PostScript (CFF) outlines, a truncated font and a text
file named like a font.

    make_test_fonts.py DEJAVU_FOLDER OUT_FOLDER
"""
import logging
import os
import sys

from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

FAMILY = "GlyphDesk Probe Sans"
# Fonts of one face each, every one its own family, so that a test adding
# several files gives each its own registry value.
NUMBERED = 12
CHINESE_FAMILY = "字台探针黑体"
ENGLISH_US = 0x0409
CHINESE_PRC = 0x0804


def renamed(source, style, out, family=FAMILY):
    font = TTFont(source)
    options = subset.Options()
    options.name_IDs = []
    options.layout_features = []
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="GlyphDesk Probe 0123456789")
    subsetter.subset(font)
    full = family if style == "Regular" else f"{family} {style}"
    chinese_full = CHINESE_FAMILY if style == "Regular" else f"{CHINESE_FAMILY} {style}"
    postscript = full.replace(" ", "") if style == "Regular" else f"{family.replace(' ', '')}-{style}"
    name = font["name"]
    name.names = []
    for name_id, text in ((1, family), (2, style), (3, f"{postscript};test"), (4, full),
                          (6, postscript)):
        name.setName(text, name_id, 3, 1, ENGLISH_US)
        name.setName(text, name_id, 1, 0, 0)
    name.setName(CHINESE_FAMILY, 1, 3, 1, CHINESE_PRC)
    name.setName(style, 2, 3, 1, CHINESE_PRC)
    name.setName(chinese_full, 4, 3, 1, CHINESE_PRC)
    font.save(out)
    return out


def cff_font(out):
    builder = FontBuilder(1000, isTTF=False)
    builder.setupGlyphOrder([".notdef", "A"])
    builder.setupCharacterMap({ord("A"): "A"})
    pen = T2CharStringPen(600, None)
    pen.moveTo((100, 0))
    pen.lineTo((300, 700))
    pen.lineTo((500, 0))
    pen.closePath()
    charstring = pen.getCharString()
    empty = T2CharStringPen(600, None).getCharString()
    full = "GlyphDesk Probe Outline"
    builder.setupCFF(full.replace(" ", ""), {"FullName": full}, {".notdef": empty, "A": charstring},
                     {})
    builder.setupHorizontalMetrics({".notdef": (600, 0), "A": (600, 100)})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": full, "styleName": "Regular", "fullName": full,
                            "psName": full.replace(" ", ""), "uniqueFontIdentifier": "probe"})
    builder.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    builder.save(out)


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    dejavu, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    regular = renamed(os.path.join(dejavu, "DejaVuSans.ttf"), "Regular",
                      os.path.join(out, "GdProbe-Regular.ttf"))
    bold = renamed(os.path.join(dejavu, "DejaVuSans-Bold.ttf"), "Bold",
                   os.path.join(out, "GdProbe-Bold.ttf"))
    for number in range(1, NUMBERED + 1):
        renamed(os.path.join(dejavu, "DejaVuSans.ttf"), "Regular",
                os.path.join(out, f"GdProbe-{number}.ttf"), f"{FAMILY} {number}")
    collection = TTCollection()
    collection.fonts = [TTFont(regular), TTFont(bold)]
    collection.save(os.path.join(out, "GdProbe.ttc"))
    cff_font(os.path.join(out, "GdProbe-Outline.otf"))
    with open(regular, "rb") as whole:
        data = whole.read()
    with open(os.path.join(out, "GdProbe-Truncated.ttf"), "wb") as cut:
        cut.write(data[: len(data) * 2 // 5])
    with open(os.path.join(out, "readme.ttf"), "wb") as text:
        text.write(b"not a font\r\n")


if __name__ == "__main__":
    main()
