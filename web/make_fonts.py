#!/usr/bin/python3
"""Makes the browser build's web fonts from Debian's font files, cut to the characters the game can draw.

    web/make_fonts.py --sources <repository> --out <site>/fonts

Each face the game names is served under that name: Liberation Mono as "Courier New" (what fontconfig
gives the Linux build for it), Nimbus Mono PS from its OpenType file, and DejaVu Sans for the Braille
cells. The monospaced faces keep printable ASCII; DejaVu Sans keeps the whole Braille block. Every
other character written in the catalogue or the screens' sources is kept in each face that has it, so a
new riddle's character is never missing; one that no face has stops the build.
"""

import argparse
import logging
import pathlib
import re
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# (file name in the site, Debian's font file, its licence, characters every copy keeps)
ASCII = set(range(0x20, 0x7F))
BRAILLE = set(range(0x2800, 0x2900))
FACES = (
    ("courier-new.woff2", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
     "/usr/share/doc/fonts-liberation/copyright", ASCII),
    ("nimbus-mono-ps.woff2", "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf",
     "/usr/share/doc/fonts-urw-base35/copyright", ASCII),
    ("dejavu-sans-braille.woff2", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/doc/fonts-dejavu-core/copyright", BRAILLE),
)

# Where the game's drawn texts are written.
SOURCE_GLOBS = ("game/catalogue.cpp", "screens/**/*.cpp", "screens/**/*.h")
ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def characters_in_sources(root):
    """Every character above ASCII written in the sources, as itself or as a \\u escape."""
    found = {}
    for pattern in SOURCE_GLOBS:
        for path in sorted(root.glob(pattern)):
            text = path.read_text(encoding="utf-8")
            points = {ord(c) for c in text if ord(c) > 0x7E}
            points |= {int(a or b, 16) for a, b in ESCAPE.findall(text)}
            for point in points:
                found.setdefault(point, path.relative_to(root))
    return found


USE_TYPO_METRICS = 1 << 7


def line_metrics_as_qt_reads_them(font):
    """Gives the face the ascent and descent the Linux build lays its lines out by. Qt takes the OS/2
    table's typographic ones where the face asks for them (USE_TYPO_METRICS), else its Windows ones,
    with no leading; a browser takes hhea's. Nimbus Mono PS's differ (603/397 against 933/317 of
    1000): left as they are, a panel's caption sits 4-5 px higher in the browser than on Linux."""
    os2, hhea = font.get("OS/2"), font["hhea"]
    if os2 is None:
        return
    if os2.fsSelection & USE_TYPO_METRICS:
        ascent, descent = os2.sTypoAscender, -abs(os2.sTypoDescender)
    elif os2.usWinAscent or os2.usWinDescent:
        ascent, descent = os2.usWinAscent, -os2.usWinDescent
    else:
        return
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, descent, 0


def make_face(font_path, keep, out_path):
    font = TTFont(font_path)
    line_metrics_as_qt_reads_them(font)
    present = set(font.getBestCmap())
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = ["*"]          # keeps the copyright and licence names inside the font
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(keep & present))
    subsetter.subset(font)
    font.flavor = "woff2"
    font.save(out_path)
    return present


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    # Tables the subsetter drops by design (FontForge's time stamp, FFTM) are not worth a line each.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)

    extra = characters_in_sources(args.sources)
    args.out.mkdir(parents=True, exist_ok=True)
    covered = set()
    for name, font_path, licence, base in FACES:
        present = make_face(font_path, base | set(extra), args.out / name)
        covered |= present & (base | set(extra))
        shutil.copyfile(licence, args.out / (name.rsplit(".", 1)[0] + ".LICENSE.txt"))

    missing = sorted(set(extra) - covered)
    if missing:
        for point in missing:
            print(f"make_fonts: U+{point:04X} in {extra[point]} is in none of the web fonts", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
