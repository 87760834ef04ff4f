#!/usr/bin/env python3
"""Makes the test fonts: DejaVu faces under a family name of their own (so
that no font the system already has can pass for them), a collection of two
of them, fonts with PostScript (CFF and CFF2) outlines, a truncated font and a
text file named like a font; a collection of the two PostScript fonts
(.otc); a Windows bitmap font (.fon) made from Wine's Courier under a name
of its own; and one file of each kind that the system
does not install, each named like a TrueType font's file as well, so that
only its bytes can tell: WOFF and WOFF2 of the regular face, EOT, an SVG font,
BDF and PCF, and Type 1 outlines and metrics.

    make_test_fonts.py DEJAVU_FOLDER WINE_FONTS_FOLDER OUT_FOLDER
"""
import logging
import os
import struct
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


def cff2_font(out):
    builder = FontBuilder(1000, isTTF=False)
    builder.setupGlyphOrder([".notdef", "A"])
    builder.setupCharacterMap({ord("A"): "A"})
    pen = T2CharStringPen(None, None, CFF2=True)
    pen.moveTo((100, 0))
    pen.lineTo((300, 700))
    pen.lineTo((500, 0))
    pen.closePath()
    empty = T2CharStringPen(None, None, CFF2=True).getCharString()
    builder.setupCFF2({".notdef": empty, "A": pen.getCharString()})
    builder.setupHorizontalMetrics({".notdef": (600, 0), "A": (600, 100)})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    full = "GlyphDesk Probe Outline Two"
    builder.setupNameTable({"familyName": full, "styleName": "Regular", "fullName": full,
                            "psName": full.replace(" ", ""), "uniqueFontIdentifier": "probe2"})
    builder.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    builder.save(out)


def bitmap_font(wine_fonts, out):
    """Wine's Courier with every "Courier" of it (its module description,
    its module name and its face name, all of one length) made "GdProbe"."""
    with open(os.path.join(wine_fonts, "coure.fon"), "rb") as source:
        data = source.read()
    with open(out, "wb") as font:
        font.write(data.replace(b"Courier", b"GdProbe"))


def web_fonts(regular, out):
    for flavor in ("woff", "woff2"):
        font = TTFont(regular)
        font.flavor = flavor
        font.save(os.path.join(out, f"GdProbe-Web-{flavor}.ttf"))
    with open(regular, "rb") as whole:
        data = whole.read()
    # An EOT header of version 0x00010000 around the font's bytes, its names
    # empty: size, font size, version, flags, PANOSE, charset, italic,
    # weight, fsType, magic number, Unicode and code page ranges, checksum
    # adjustment, reserved, padding, then the four names.
    header = struct.pack("<IIII10sBBIHH4I2II4IH", 0, len(data), 0x00010000, 0, bytes(10), 1,
                         0, 400, 0, 0x504C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
    header += struct.pack("<7H", 0, 0, 0, 0, 0, 0, 0)
    header = struct.pack("<I", len(header) + len(data)) + header[4:]
    with open(os.path.join(out, "GdProbe-Web-eot.ttf"), "wb") as eot:
        eot.write(header + data)
    with open(os.path.join(out, "GdProbe-Web-svg.ttf"), "w", encoding="ascii") as svg:
        svg.write('<?xml version="1.0" standalone="yes"?>\n'
                  '<svg xmlns="http://www.w3.org/2000/svg"><defs>'
                  '<font id="GdProbe" horiz-adv-x="600"><font-face font-family="GdProbe"/>'
                  '<glyph unicode="A" d="M100 0L300 700L500 0Z"/></font></defs></svg>\n')


def x11_and_type1_fonts(out):
    with open(os.path.join(out, "GdProbe-X11-bdf.ttf"), "w", encoding="ascii") as bdf:
        bdf.write("STARTFONT 2.1\nFONT -gd-probe-medium-r-normal--8-80-75-75-c-80-iso8859-1\n"
                  "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nCHARS 1\nSTARTCHAR A\n"
                  "ENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
                  + "18\n" * 8 + "ENDCHAR\nENDFONT\n")
    # A PCF file's table of contents: its magic number, one table (the
    # properties) and that table's own format word.
    with open(os.path.join(out, "GdProbe-X11-pcf.ttf"), "wb") as pcf:
        pcf.write(b"\x01fcp" + struct.pack("<IIIII", 1, 1, 0, 8, 24) + struct.pack("<II", 0, 0))
    # Type 1 outlines: one text segment of a .pfb; metrics: a .pfm header
    # that holds its own size.
    text = b"%!PS-AdobeFont-1.0: GdProbe-Type1 001.000\n/FontName /GdProbe-Type1 def\n"
    with open(os.path.join(out, "GdProbe-Type1-pfb.ttf"), "wb") as pfb:
        pfb.write(b"\x80\x01" + struct.pack("<I", len(text)) + text + b"\x80\x03")
    metrics = bytearray(117)
    metrics[0:6] = struct.pack("<HI", 0x0100, len(metrics))
    metrics[6:6 + 16] = b"GdProbe metrics\0"
    with open(os.path.join(out, "GdProbe-Type1-pfm.ttf"), "wb") as pfm:
        pfm.write(bytes(metrics))


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    dejavu, wine_fonts, out = sys.argv[1], sys.argv[2], sys.argv[3]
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
    cff2_font(os.path.join(out, "GdProbe-Outline2.otf"))
    outlines = TTCollection()
    outlines.fonts = [TTFont(os.path.join(out, "GdProbe-Outline.otf")),
                      TTFont(os.path.join(out, "GdProbe-Outline2.otf"))]
    outlines.save(os.path.join(out, "GdProbe.otc"))
    bitmap_font(wine_fonts, os.path.join(out, "GdProbe.fon"))
    web_fonts(regular, out)
    x11_and_type1_fonts(out)
    with open(regular, "rb") as whole:
        data = whole.read()
    with open(os.path.join(out, "GdProbe-Truncated.ttf"), "wb") as cut:
        cut.write(data[: len(data) * 2 // 5])
    with open(os.path.join(out, "readme.ttf"), "wb") as text:
        text.write(b"not a font\r\n")


if __name__ == "__main__":
    main()
