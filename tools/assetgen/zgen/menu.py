"""Menu pictures: the title logo, the square buttons and the icon editor's tabs.

Each is drawn at the size the screens show it (the buttons at 128, the new
button at 56, the play button at 28, the settings gear at 64, which the
editor also shows at 28), so smooth scaling never has to shrink fine detail.
"""
import math

import numpy as np
from PIL import Image, ImageFont

from .canvas import Canvas, SS
from .glyphs import FONT_PATH
from .style import (BLOCK, BLOCK_LIGHT, CYAN, GREEN, INK, MODE_COLOUR, ORANGE, PINK, RED, SILVER, SPIKE,
                    VIOLET, WHITE, YELLOW, shade)
from . import symbols


def _rot_rect(cx, cy, length, width, deg):
    a = math.radians(deg)
    ux, uy = math.cos(a), math.sin(a)
    vx, vy = -uy, ux
    hl, hw = length / 2, width / 2
    return [(cx + ux * hl + vx * hw, cy + uy * hl + vy * hw), (cx + ux * hl - vx * hw, cy + uy * hl - vy * hw),
            (cx - ux * hl - vx * hw, cy - uy * hl - vy * hw), (cx - ux * hl + vx * hw, cy - uy * hl + vy * hw)]


def _plate(c, colour, s, radius, rim):
    """A square button plate: ink rim, flat colour, darker lower band."""
    c.paint(c.rrect(0, 0, s, s, radius), INK)
    face = c.rrect(rim, rim, s - rim, s - rim, radius - rim * 0.8)
    c.paint(face, colour)
    c.paint(face & c.rect(0, s * 0.62, s, s), shade(colour, 0.84))
    c.paint(face & c.rect(0, rim, s, rim + s * 0.05), shade(colour, 1.35))


def _picto(c, mask, width=4):
    c.paint(mask.dilated(width), INK)
    c.paint(mask, WHITE)


def make_button():
    """Editor button: a pencil over a little stack of blocks."""
    c = Canvas(128, 128)
    _plate(c, ORANGE, 128, 26, 5)
    blocks = [(24, 70), (54, 70), (24, 40)]
    for x, y in blocks:
        b = c.rrect(x, y, x + 28, y + 28, 4)
        c.paint(b.dilated(3), INK)
        c.paint(b, BLOCK)
        c.paint(b - b.eroded(4), BLOCK_LIGHT)
    body = c.polygon(_rot_rect(78, 52, 56, 18, -45))
    tip = c.polygon([(54.5, 81.5), (62, 62), (73, 74)])
    lead = c.polygon([(54.5, 81.5), (58, 72), (64, 78)])
    cap = c.polygon(_rot_rect(98.5, 31.5, 10, 18, -45))
    pencil = body | tip | cap
    c.paint(pencil.dilated(4), INK)
    c.paint(body, YELLOW)
    c.paint(cap, PINK)
    c.paint(tip, (250, 222, 180))
    c.paint(lead, INK)
    return c.to_image()


def icon_editor_button():
    """Icon editor button: a cube face with a brush painting it."""
    c = Canvas(128, 128)
    _plate(c, CYAN, 128, 26, 5)
    face = c.rrect(26, 28, 82, 84, 8)
    c.paint(face.dilated(4), INK)
    c.paint(face, YELLOW)
    c.paint(c.polygon([(26, 84), (82, 28), (82, 84)]) & face, shade(YELLOW, 0.84))
    c.paint(c.rect(38, 44, 48, 56) | c.rect(60, 44, 70, 56), INK)
    c.paint(c.rrect(38, 64, 70, 71, 3), INK)
    handle = c.polygon(_rot_rect(92, 82, 44, 10, -45))
    ferrule = c.polygon(_rot_rect(79, 95, 10, 14, -45))
    bristles = c.polygon([(74, 100), (84, 90), (76, 110), (66, 112)])
    brush = handle | ferrule | bristles
    c.paint(brush.dilated(4), INK)
    c.paint(handle, PINK)
    c.paint(ferrule, SILVER)
    c.paint(bristles, VIOLET)
    return c.to_image()


def create_button():
    c = Canvas(128, 128)
    _plate(c, GREEN, 128, 26, 5)
    _picto(c, c.rrect(54, 28, 74, 100, 5) | c.rrect(28, 54, 100, 74, 5), 5)
    return c.to_image()


def map_packs_button():
    """Map packs button: a fanned stack of level cards."""
    c = Canvas(128, 128)
    _plate(c, VIOLET, 128, 26, 5)
    for i, (dx, dy, deg) in enumerate(((-14, 4, -14), (-2, -2, -4), (10, 4, 8))):
        card = c.polygon(_rot_rect(64 + dx, 64 + dy, 52, 66, 90 + deg))
        c.paint(card.dilated(4), INK)
        c.paint(card, WHITE if i == 2 else shade(SILVER, 0.9))
    # A tiny level on the front card: floor, block and spike.
    cx, cy = 74, 68
    c.paint(c.rect(cx - 18, cy + 12, cx + 18, cy + 16), BLOCK)
    c.paint(c.rect(cx - 16, cy - 4, cx - 4, cy + 12), BLOCK)
    c.paint(c.polygon([(cx + 2, cy + 12), (cx + 16, cy + 12), (cx + 9, cy - 4)]), SPIKE)
    return c.to_image()


def delete_button():
    """Delete button: a bin."""
    c = Canvas(128, 128)
    _plate(c, RED, 128, 26, 5)
    bin_ = c.polygon([(38, 44), (90, 44), (84, 102), (44, 102)])
    lid = c.rrect(30, 32, 98, 42, 3) | c.rrect(54, 24, 74, 34, 3)
    _picto(c, bin_ | lid, 4)
    ribs = c.empty()
    for x in (52, 64, 76):
        ribs = ribs | c.line([(x, 54), (x, 92)], 5)
    c.paint(ribs, shade(RED, 0.7))
    return c.to_image()


def settings_button():
    """A gear, drawn bold enough to read at 28 px as well as at 64."""
    c = Canvas(64, 64)
    g = symbols.gear(c, 32, 32, 27, teeth=8, hole=0.34)
    c.paint(g.dilated(3), INK)
    c.paint(g, SILVER)
    c.paint(g & c.rect(0, 36, 64, 64), shade(SILVER, 0.8))
    return c.to_image()


def new_button():
    c = Canvas(56, 56)
    _plate(c, GREEN, 56, 12, 3)
    _picto(c, c.rrect(24, 12, 32, 44, 2) | c.rrect(12, 24, 44, 32, 2), 2.5)
    return c.to_image()


def play_button():
    c = Canvas(28, 28)
    _plate(c, GREEN, 28, 6, 2)
    tri = c.polygon([(10, 7), (21, 14), (10, 21)])
    c.paint(tri.dilated(1.5), INK)
    c.paint(tri, WHITE)
    return c.to_image()


# -- icon editor tabs ---------------------------------------------------------

def tab(mode, on):
    c = Canvas(128, 134)
    colour = MODE_COLOUR[mode]
    card = c.rrect(0, 0, 128, 134, 22)
    face = c.rrect(5, 5, 123, 129, 18)
    if on:
        c.paint(card, INK)
        c.paint(face, colour)
        c.paint(face & c.rect(0, 84, 128, 134), shade(colour, 0.84))
        fg, ink = WHITE, INK
    else:
        c.paint(card, INK)
        c.paint(face, (40, 38, 74))
        c.paint(face - face.eroded(3), shade(colour, 0.55))
        fg, ink = (132, 130, 170), INK
    sym = symbols.mode_symbol(c, mode, 64, 52, 54)
    c.paint(sym.dilated(4), ink)
    c.paint(sym, fg)
    font = ImageFont.truetype(FONT_PATH, 22 * SS)
    label = c.text(mode.upper(), font, 64, 106)
    c.paint(label.dilated(2.5), ink)
    c.paint(label, fg)
    return c.to_image()


# -- logo ---------------------------------------------------------------------

LOGO_CELL = 6
LOGO_LETTERS = {
    "Z": ["##########",
          "##########",
          "......####",
          "....####..",
          "..####....",
          "####......",
          "##########",
          "##########"],
    "A": ["..######..",
          ".########.",
          "###....###",
          "###....###",
          "##########",
          "##########",
          "###....###",
          "###....###"],
    "N": ["####...###",
          "#####..###",
          "######.###",
          "###.######",
          "###..#####",
          "###...####",
          "###....###",
          "###....###"],
    "D": ["########..",
          "#########.",
          "###...####",
          "###....###",
          "###....###",
          "###...####",
          "#########.",
          "########.."],
    "R": ["#########.",
          "##########",
          "###....###",
          "##########",
          "#########.",
          "###..###..",
          "###...###.",
          "###....###"],
    "I": ["######",
          "######",
          "..##..",
          "..##..",
          "..##..",
          "..##..",
          "######",
          "######"],
    "L": ["###......",
          "###......",
          "###......",
          "###......",
          "###......",
          "###......",
          "#########",
          "#########"],
    "O": [".########.",
          "##########",
          "###....###",
          "###....###",
          "###....###",
          "###....###",
          "##########",
          ".########."],
}
LOGO_ROWS = [(255, 244, 170), (255, 226, 96), (255, 212, 58), (255, 190, 52),
             (255, 168, 50), (255, 146, 52), (250, 120, 60), (236, 96, 70)]


def logo():
    """ZANDRILO in chunky pixel letters, 708 x 72, one logical pixel per 6."""
    word = "ZANDRILO"
    gap = 2
    widths = [len(LOGO_LETTERS[ch][0]) for ch in word]
    cols = sum(widths) + gap * (len(word) - 1)
    W, H = 708 // LOGO_CELL, 72 // LOGO_CELL  # 118 x 12 logical pixels
    letters = np.zeros((H, W), dtype=bool)
    colour = np.zeros((H, W, 3), dtype=np.uint8)
    x = (W - cols - 1) // 2
    y = 1
    for ch, w in zip(word, widths):
        for r, row in enumerate(LOGO_LETTERS[ch]):
            for k, v in enumerate(row):
                if v == "#":
                    letters[y + r, x + k] = True
                    colour[y + r, x + k] = LOGO_ROWS[r]
        x += w + gap
    # Ink outline around the letters, then a drop shadow one pixel down-right.
    pad = np.pad(letters, 1)
    outline = np.zeros_like(letters)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            outline |= pad[1 + dy:1 + dy + H, 1 + dx:1 + dx + W]
    shadow = np.zeros_like(letters)
    shadow[1:, 1:] = outline[:-1, :-1]
    shadow[2:, 2:] |= outline[:-2, :-2]
    px = np.zeros((H, W, 4), dtype=np.uint8)
    px[shadow] = (*shade(VIOLET, 0.35), 255)
    px[outline] = (*INK, 255)
    px[letters, :3] = colour[letters]
    px[letters, 3] = 255
    # A light dot at the top-left of each letter's first row: a pixel-art shine.
    for yy in range(H):
        for xx in range(W):
            if letters[yy, xx] and not letters[yy - 1, xx] and not letters[yy, xx - 1]:
                px[yy, xx, :3] = WHITE
    img = Image.fromarray(px, "RGBA").resize((W * LOGO_CELL, H * LOGO_CELL), Image.NEAREST)
    return _bleed_image(img)


def _bleed_image(img):
    from .canvas import bleed
    a = np.asarray(img).astype(np.float32) / 255.0
    col = bleed(a[..., :3].copy(), a[..., 3])
    out = np.asarray(img).copy()
    out[..., :3] = np.clip(np.rint(col * 255), 0, 255).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


MENU_FILES = {
    "make.png": make_button,
    "iconeditor.png": icon_editor_button,
    "settings.png": settings_button,
    "createbutton.png": create_button,
    "mappacks.png": map_packs_button,
    "new.png": new_button,
    "delete.png": delete_button,
    "playlevel.png": play_button,
    "logo.png": logo,
}
for _m in ("cube", "ship", "ball", "wave"):
    MENU_FILES[_m + "tabon.png"] = (lambda m: lambda: tab(m, True))(_m)
    MENU_FILES[_m + "taboff.png"] = (lambda m: lambda: tab(m, False))(_m)
