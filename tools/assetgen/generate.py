#!/usr/bin/python3
"""Draws every picture, glyph and music track of the program, and writes the
sample levels.

    /usr/bin/python3 tools/assetgen/generate.py                 everything
    /usr/bin/python3 tools/assetgen/generate.py --only sprites  one part
    /usr/bin/python3 tools/assetgen/generate.py --contact-sheet sheet.png

Parts: font, sprites, music, levels, icons. Output goes to assets/, levels/
and (the desktop icon) dist/icons/ of the repository (or of --root). Every run draws the same files: all randomness has
fixed seeds.
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from zgen import appicon, catalogue, glyphs, levels, music  # noqa: E402
from zgen.canvas import save_png  # noqa: E402

PARTS = ("font", "sprites", "music", "levels", "icons")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", type=Path, default=Path(__file__).resolve().parents[2],
                    help="repository root that receives assets/, levels/ and dist/icons/")
    ap.add_argument("--only", default=",".join(PARTS), help="comma-separated parts to write: " + ", ".join(PARTS))
    ap.add_argument("--contact-sheet", type=Path, metavar="FILE",
                    help="also write one PNG showing every picture at its drawn size")
    args = ap.parse_args()
    parts = set(p.strip() for p in args.only.split(",") if p.strip())
    unknown = parts - set(PARTS)
    if unknown:
        ap.error("unknown part(s): " + ", ".join(sorted(unknown)))
    assets = args.root / "assets"

    pictures = {}
    if "font" in parts or args.contact_sheet:
        for name, img in glyphs.make_glyphs().items():
            pictures["font/" + name] = img
    if "sprites" in parts or args.contact_sheet:
        for path, fn in catalogue.sprite_jobs():
            pictures[path] = fn()
    for path, img in sorted(pictures.items()):
        part = "font" if path.startswith("font/") else "sprites"
        if part in parts:
            save_png(img, assets / path)
            print("wrote", Path("assets") / path)
    if "font" in parts:
        (assets / "font" / "LICENSE.txt").write_text(glyphs.LICENSE_TEXT)

    if "music" in parts:
        for name, fn in music.TRACKS.items():
            music.write_ogg(fn(), assets / "music" / name)
            print("wrote", Path("assets") / "music" / name)

    if "levels" in parts:
        for name, text in levels.level_files().items():
            (args.root / "levels").mkdir(parents=True, exist_ok=True)
            (args.root / "levels" / name).write_text(text, encoding="ascii", newline="\n")
            print("wrote", Path("levels") / name)

    if "icons" in parts:
        for path, fn in appicon.icon_files():
            save_png(fn(), args.root / path)
            print("wrote", path)

    if args.contact_sheet:
        from zgen.sheet import contact_sheet
        for name in music.TRACKS:
            pictures["music/" + name] = None
        save_png(contact_sheet(pictures), args.contact_sheet)
        print("wrote", args.contact_sheet)


if __name__ == "__main__":
    main()
