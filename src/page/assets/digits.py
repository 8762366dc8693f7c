#!/usr/bin/env python3
"""Writes the page's label font into page.css: the ten digits of DejaVu Sans
Condensed, renamed "Bipartite Digits" as the Bitstream Vera licence asks of
a modified font, as WOFF2 in a data: URL between the stylesheet's two
marker lines.

The page carries its labels' font so that their size is the same on every
machine, whatever fonts it has: a label's box is its font's ascent plus
descent, which differ from font to font by a third (Liberation Sans and
Nimbus Sans, both Helvetica by name), and the drawer picks the page's
layout by the label height it predicts. The font's ascent and descent are
set to add up to the 1.15 em the drawer predicts, the same in each of the
three places (hhea, OS/2's typographic and its Windows metrics) that one
browser or another reads them from. Run by hand, with Debian's python3-fonttools
and python3-brotli:

    src/page/assets/digits.py /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf
"""

import base64
import io
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Bipartite Digits"
LINE = 1.15  # the label's box, in ems, that the drawer predicts
BEGIN = "/* The labels' font, made by digits.py: do not edit. */\n"
END = "/* The labels' font ends. */\n"


def digits_of(path):
    font = TTFont(path)
    options = subset.Options()
    options.flavor = "woff2"
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.layout_features = []
    options.hinting = False
    options.drop_tables += ["GDEF", "GPOS", "GSUB", "MATH", "FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=range(ord("0"), ord("9") + 1))
    subsetter.subset(font)

    em = font["head"].unitsPerEm
    ascent, descent = font["hhea"].ascent, -font["hhea"].descent
    line = round(LINE * em)
    ascent = round(ascent * line / (ascent + descent))
    descent = line - ascent
    font["hhea"].ascent, font["hhea"].descent, font["hhea"].lineGap = ascent, -descent, 0
    os2 = font["OS/2"]
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent

    names = font["name"]
    for record in names.names:
        if record.nameID in (1, 4, 16):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 3:
            names.setName(FAMILY + " Regular", 3, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(FAMILY.replace(" ", ""), 6, record.platformID, record.platEncID, record.langID)
    font.flavor = "woff2"
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main():
    woff2 = digits_of(sys.argv[1])
    rule = (BEGIN + f'@font-face {{ font-family: "{FAMILY}"; src: url("data:font/woff2;base64,'
            + base64.b64encode(woff2).decode() + '") format("woff2"); }\n' + END)
    css = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page.css")
    with open(css) as f:
        text = f.read()
    marked = re.compile(re.escape(BEGIN) + ".*?" + re.escape(END), re.S)
    text = marked.sub(lambda _: rule, text) if marked.search(text) else rule + text
    with open(css, "w") as f:
        f.write(text)
    print(f"{len(woff2)} bytes of WOFF2 into {css}")


if __name__ == "__main__":
    main()
