#!/usr/bin/env python3
"""Derives the tile-letter font from a bold sans: lowercase letters become small capitals
and the vertical metrics put the letters a little above the middle of a label's box.

The tiles hold one letter at about the tile's own height and lift the label by its anchor
(0.5, 0.38); with ordinary lowercase, ascenders and descenders would leave the tile.
Small capitals have neither, so every letter of a word sits inside its tile.

    smallcaps_font.py SOURCE.otf OUT.otf "Family Name"
"""
import sys

from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

SMALL_CAP_SCALE = 0.8  # small capitals at 80 % of the capital height
ASCENT_EM = 1.0        # room above the baseline, in em
DESCENT_EM = 0.22      # room below it


def main(source, out, family):
    font = TTFont(source, recalcTimestamp=False)
    upm = font["head"].unitsPerEm
    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    cff = font["CFF "].cff
    top = cff.topDictIndex[0]
    strings = top.CharStrings
    private = top.Private
    hmtx = font["hmtx"]

    for lower in "abcdefghijklmnopqrstuvwxyz":
        lname, uname = cmap[ord(lower)], cmap[ord(lower.upper())]
        advance, lsb = hmtx[uname]
        width = round(advance * SMALL_CAP_SCALE + 0.04 * upm)  # small caps run a little wider
        pen = T2CharStringPen(width, glyphs)
        shift = 0.02 * upm
        glyphs[uname].draw(TransformPen(pen, (SMALL_CAP_SCALE, 0, 0, SMALL_CAP_SCALE, shift, 0)))
        charstring = pen.getCharString(private=private, globalSubrs=cff.GlobalSubrs)
        if strings.charStringsAreIndexed:
            strings.charStringsIndex.items[strings.charStrings[lname]] = charstring
        else:
            strings.charStrings[lname] = charstring
        hmtx[lname] = (width, round(lsb * SMALL_CAP_SCALE + shift))

    # Kerning and ligatures were drawn for the old lowercase shapes.
    for table in ("GPOS", "GSUB", "kern"):
        if table in font:
            del font[table]

    ascent, descent = round(ASCENT_EM * upm), round(DESCENT_EM * upm)
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent
    os2.sxHeight = round(os2.sCapHeight * SMALL_CAP_SCALE)

    # A modified font carries a name of its own.
    postscript = family.replace(" ", "") + "-Bold"
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID == 4:
            record.string = family + " Bold"
        elif record.nameID in (3, 6):
            record.string = postscript
    top.FullName, top.FamilyName = family + " Bold", family
    cff.fontNames[0] = postscript
    font.save(out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
