"""The program's icon for desktop menus, at the sizes of the hicolor theme.

The title screen in small: a rounded plate of the backdrop's night gradient,
the floor along its foot, and the logo's pixel-art Z in front, its pixels a
whole number of icon pixels wide at every size so that it stays crisp.
"""
import numpy as np
from PIL import Image

from .canvas import Canvas
from .menu import LOGO_LETTERS, LOGO_ROWS
from .style import BG_BOTTOM, BG_SHAPE, BG_TOP, BLOCK, BLOCK_DARK, BLOCK_LIGHT, INK, VIOLET, WHITE, shade

SIZES = (16, 24, 32, 48, 64, 128, 256)


def _letter(shadow):
    """The Z as RGBA logical pixels: letters, ink outline and, when asked, the
    logo's two-pixel drop shadow."""
    rows = LOGO_LETTERS["Z"]
    lh, lw = len(rows), len(rows[0])
    pad = 3 if shadow else 2
    H, W = lh + pad, lw + pad
    letter = np.zeros((H, W), dtype=bool)
    colour = np.zeros((H, W, 3), dtype=np.uint8)
    for r, row in enumerate(rows):
        for k, v in enumerate(row):
            if v == "#":
                letter[1 + r, 1 + k] = True
                colour[1 + r, 1 + k] = LOGO_ROWS[r]
    p = np.pad(letter, 1)
    outline = np.zeros_like(letter)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            outline |= p[1 + dy:1 + dy + H, 1 + dx:1 + dx + W]
    px = np.zeros((H, W, 4), dtype=np.uint8)
    if shadow:
        back = np.zeros_like(letter)
        back[1:, 1:] = outline[:-1, :-1]
        back[2:, 2:] |= outline[:-2, :-2]
        px[back] = (*shade(VIOLET, 0.35), 255)
    px[outline] = (*INK, 255)
    px[letter, :3] = colour[letter]
    px[letter, 3] = 255
    # The logo's shine: the top-left pixel of each stroke's first row.
    for y in range(H):
        for x in range(W):
            if letter[y, x] and not letter[y - 1, x] and not letter[y, x - 1]:
                px[y, x, :3] = WHITE
    return px


def _plate(size):
    """The backdrop plate, drawn smooth; the floor only where there is room."""
    c = Canvas(size, size)
    m = 0 if size <= 24 else size / 32
    rim = max(1.0, size / 40)
    radius = size * 0.18
    plate = c.rrect(m, m, size - m, size - m, radius)
    face = c.rrect(m + rim, m + rim, size - m - rim, size - m - rim, radius - rim)
    c.paint(plate, INK)
    c.paint(face, BG_TOP)
    c.paint(c.vgradient_mask(size * 0.1, size * 0.8) & face, BG_BOTTOM)
    if size >= 48:
        cx, cy, r = size * 0.5, size * 0.42, size * 0.36
        diamond = c.polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)])
        c.paint(diamond & face, BG_SHAPE, 0.22)
        top = size * 0.78
        c.paint(c.rect(0, top, size, size) & face, BLOCK)
        c.paint(c.rect(0, top + size * 0.1, size, size) & face, BLOCK_DARK)
        c.paint(c.rect(0, top, size, top + max(1.0, size / 48)) & face, BLOCK_LIGHT)
    return c.to_image()


def app_icon(size):
    """The icon at size x size pixels."""
    img = _plate(size)
    small = size <= 32
    letter = _letter(shadow=not small)
    cell = {16: 1, 24: 1, 32: 2}.get(size, size // 20)
    big = np.repeat(np.repeat(letter, cell, axis=0), cell, axis=1)
    h, w = big.shape[:2]
    x = (size - w + (cell if not small else 0)) // 2
    # Above the floor on the larger plates, in the middle on the small ones.
    y = (size - h) // 2 if small else max(0, int(size * 0.78) - h - size // 16)
    base = np.asarray(img).astype(np.float32) / 255.0
    top = big.astype(np.float32) / 255.0
    a = top[..., 3:4]
    region = base[y:y + h, x:x + w]
    region[..., :3] = top[..., :3] * a + region[..., :3] * (1.0 - a)
    region[..., 3:4] = a + region[..., 3:4] * (1.0 - a)
    out = np.clip(np.rint(base * 255.0), 0, 255).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def icon_files():
    """(path under the repository, picture) for every size."""
    return [("dist/icons/hicolor/%dx%d/apps/zandrilo.png" % (s, s), (lambda n: lambda: app_icon(n))(s))
            for s in SIZES]
