"""The twenty palette objects, the floor and the backdrop."""
import math

from .canvas import Canvas
from .style import (BG_BOTTOM, BG_SHAPE, BG_TOP, BLOCK, BLOCK_DARK, BLOCK_LIGHT, BLOCK_PALE, BLUE, INK,
                    MODE_COLOUR, PINK, PLINTH, SPIKE, SPIKE_DARK, SPIKE_LIGHT, VIOLET, WHITE, YELLOW, shade)
from . import symbols

OUTLINE = 3  # px of ink around every object shape at 60 px per cell


# -- blocks -------------------------------------------------------------------

def _block_base(c):
    """Frame shared by the block family: ink rim, light bevel ring, flat body."""
    c.paint(c.rrect(0, 0, 60, 60, 7), INK)
    c.paint(c.rrect(3, 3, 57, 57, 5), BLOCK_LIGHT)
    c.paint(c.rrect(6, 6, 54, 54, 3), BLOCK)
    return c.rrect(6, 6, 54, 54, 3)


def block():
    c = Canvas(60, 60)
    body = _block_base(c)
    # A lower darker half gives the flat bevel that marks the family.
    c.paint(c.polygon([(6, 54), (54, 6), (54, 54)]) & body, BLOCK_DARK)
    c.paint(c.rrect(19, 19, 41, 41, 3), BLOCK_LIGHT)
    c.paint(c.rrect(23, 23, 37, 37, 2), BLOCK)
    return c.to_image()


def gridblock(n):
    """Seven members of the block family, each with its own inlay."""
    c = Canvas(60, 60)
    body = _block_base(c)
    line = BLOCK_DARK
    if n == 1:    # 2 x 2 grid
        c.paint((c.rect(28.5, 6, 31.5, 54) | c.rect(6, 28.5, 54, 31.5)) & body, line)
    elif n == 2:  # 3 x 3 grid
        m = c.empty()
        for v in (20.5, 36.5):
            m = m | c.rect(v, 6, v + 3, 54) | c.rect(6, v, 54, v + 3)
        c.paint(m & body, line)
    elif n == 3:  # diagonal stripes
        m = c.empty()
        for k in range(-60, 120, 16):
            m = m | c.polygon([(k, 60), (k + 7, 60), (k + 67, 0), (k + 60, 0)])
        c.paint(m & body, line)
    elif n == 4:  # diamond
        c.paint(c.polygon([(30, 11), (49, 30), (30, 49), (11, 30)]), BLOCK_LIGHT)
        c.paint(c.polygon([(30, 18), (42, 30), (30, 42), (18, 30)]), line)
    elif n == 5:  # bricks
        m = c.rect(6, 20, 54, 23) | c.rect(6, 37, 54, 40)
        m = m | c.rect(28.5, 6, 31.5, 20) | c.rect(17, 23, 20, 37) | c.rect(40, 23, 43, 37)
        m = m | c.rect(28.5, 40, 31.5, 54)
        c.paint(m & body, line)
    elif n == 6:  # corner studs
        for x, y in ((17, 17), (43, 17), (17, 43), (43, 43)):
            c.paint(c.circle(x, y, 6), line)
            c.paint(c.circle(x - 1, y - 1, 3), BLOCK_PALE)
    elif n == 7:  # plus
        c.paint(c.rect(25, 12, 35, 48) | c.rect(12, 25, 48, 35), BLOCK_LIGHT)
        c.paint(c.rect(27.5, 15, 32.5, 45) | c.rect(15, 27.5, 45, 32.5), line)
    return c.to_image()


# -- hazards ------------------------------------------------------------------

def _spike_shape(c, x0, x1, top, bottom):
    tri = c.polygon([(x0, bottom), (x1, bottom), ((x0 + x1) / 2, top)])
    c.paint(tri.dilated(OUTLINE), INK)
    c.paint(tri, SPIKE)
    # Left facet lighter: a flat two-tone cone reads as a point at any size.
    mid = (x0 + x1) / 2
    c.paint(c.polygon([(mid, top), (x0, bottom), (mid, bottom)]) & tri, SPIKE_LIGHT)
    c.paint(c.polygon([(mid, bottom - 9), (x1, bottom), (mid, bottom)]) & tri, SPIKE_DARK, 0.5)


def spike():
    # Hit post: 16 px wide in the middle, from 15 px below the top to the
    # bottom; the drawn cone covers it with its point a little above.
    c = Canvas(60, 60)
    _spike_shape(c, 5, 55, 5, 57)
    return c.to_image()


def shortspike():
    # Hit post: 14 to 50 px below the top. The cone covers exactly that height
    # and stands on a harmless plinth that fills the last 10 px to the ground.
    c = Canvas(60, 60)
    plinth = c.rrect(9, 49, 51, 60, 2)
    c.paint(plinth.dilated(2), INK)
    c.paint(plinth, PLINTH)
    c.paint(c.rect(9, 49, 51, 51), shade(PLINTH, 1.25))
    _spike_shape(c, 9, 51, 15, 49)
    return c.to_image()


# -- orbs ---------------------------------------------------------------------

def _orb(colour, mark):
    c = Canvas(60, 60)
    halo = c.circle(30, 30, 29) - c.circle(30, 30, 24)
    c.paint(halo, colour, 0.35)
    c.paint(c.circle(30, 30, 24), INK)
    c.paint(c.circle(30, 30, 21), colour)
    c.paint(c.circle(30, 30, 15), shade(colour, 0.62))
    c.paint(c.ellipse(15, 12, 32, 22) - c.circle(30, 30, 16), shade(colour, 1.5))  # gloss
    m = mark(c)
    c.paint(m.dilated(2), INK)
    c.paint(m, WHITE)
    return c.to_image()


def _chevron(c, cx, cy, w, h, t):
    return c.line([(cx - w / 2, cy + h / 2), (cx, cy - h / 2), (cx + w / 2, cy + h / 2)], t)


def yelloworb():
    return _orb(YELLOW, lambda c: _chevron(c, 30, 30, 16, 10, 4.5))


def pinkorb():
    return _orb(PINK, lambda c: c.circle(30, 30, 4.5))


def gravityorb():
    def mark(c):
        m = c.line([(30, 20), (30, 40)], 4)
        m = m | c.polygon([(23, 24), (30, 16), (37, 24)]) | c.polygon([(23, 36), (30, 44), (37, 36)])
        return m
    return _orb(BLUE, mark)


def gravityorb1():
    def mark(c):
        m = c.arc(30, 31, 8, 200, 470, 4)
        a = math.radians(470)
        tip = (30 + 8 * math.cos(a), 31 + 8 * math.sin(a))
        return m | c.polygon([(tip[0] - 7, tip[1] - 3), (tip[0] + 3, tip[1] - 4), (tip[0] - 1, tip[1] + 6)])
    return _orb(VIOLET, mark)


# -- pads ---------------------------------------------------------------------

def _pad(h, colour, dome_top):
    c = Canvas(60, h)
    base = c.rrect(1, h - 6, 59, h, 2)
    dome = c.ellipse(7, dome_top, 53, dome_top + 2 * (h - 4 - dome_top)) & c.rect(0, 0, 60, h - 4)
    c.paint((dome | base).dilated(2), INK)
    c.paint(c.ellipse(3, dome_top - 2, 57, dome_top + 2 * (h - 4 - dome_top) + 4) & c.rect(0, 0, 60, h - 4),
            colour, 0.25)
    c.paint(dome, colour)
    c.paint(c.ellipse(16, dome_top + 2, 34, dome_top + 6), shade(colour, 1.6))
    c.paint(base, PLINTH)
    c.paint(c.rect(2, h - 6, 58, h - 4.5), shade(colour, 0.7))
    return c.to_image()


def yellowpad():
    return _pad(16, YELLOW, 3)


def pinkpad():
    return _pad(19, PINK, 3)


# -- portals ------------------------------------------------------------------

def portal(mode):
    colour = MODE_COLOUR[mode]
    c = Canvas(60, 109)
    outer = c.ellipse(6, 2, 54, 107)
    inner = c.ellipse(16, 13, 44, 96)
    c.paint(outer.dilated(2), INK)
    c.paint(outer - inner, colour)
    c.paint(inner, shade(colour, 0.45), 0.55)
    c.paint(inner.eroded(0) - inner.eroded(3), INK)
    # A lighter inner edge on the left side of the ring shows it as a hoop.
    c.paint((c.ellipse(9, 6, 51, 103) - c.ellipse(12, 9, 48, 100)) & c.rect(0, 0, 30, 109), shade(colour, 1.55))
    sym = symbols.mode_symbol(c, mode, 30, 54.5, 24)
    c.paint(sym.dilated(2.5), INK)
    c.paint(sym, WHITE)
    return c.to_image()


# -- floor and backdrop -------------------------------------------------------

FLOOR_TILE = 128


def floor():
    """Four identical floor tiles; the program cuts the left one out."""
    t = FLOOR_TILE
    tile = Canvas(t, t, fill=BLOCK_DARK)
    tile.paint(tile.vgradient_mask(10, t), shade(BLOCK_DARK, 0.55))
    # Panels with a lighter inner frame scroll past visibly at running speed.
    tile.paint(tile.rect(6, 22, t - 6, t - 8), shade(BLOCK, 0.92), 0.55)
    tile.paint(tile.rect(6, 22, t - 6, t - 8) - tile.rect(10, 26, t - 10, t - 12), BLOCK_LIGHT, 0.35)
    tile.paint(tile.rect(0, 0, 3, t) | tile.rect(t - 3, 0, t, t), INK)
    # The bright top edge is the line the player runs on.
    tile.paint(tile.rect(0, 0, t, 10), BLOCK_PALE)
    tile.paint(tile.rect(0, 10, t, 15), INK)
    img = tile.to_image()
    from PIL import Image
    out = Image.new("RGBA", (4 * t, t))
    for k in range(4):
        out.paste(img, (k * t, 0))
    return out


def background():
    W, H = 1280, 720
    c = Canvas(W, H, fill=BG_TOP, ss=2)
    c.paint(c.vgradient_mask(0, 640), BG_BOTTOM)
    # Two staggered rows of large, faint diamonds: a quiet, regular pattern
    # that gives depth without competing with the objects in front of it.
    from .canvas import Mask
    for row, (cy, size, alpha) in enumerate(((250, 150, 0.07), (470, 120, 0.10))):
        step = size * 2.0
        x0 = -size if row == 0 else 0.0
        k = 0
        while x0 + k * step < W + size:
            cx = x0 + k * step
            d = c.polygon([(cx, cy - size), (cx + size, cy), (cx, cy + size), (cx - size, cy)])
            inner = c.polygon([(cx, cy - size + 10), (cx + size - 10, cy), (cx, cy + size - 10), (cx - size + 10, cy)])
            c.paint(d, BG_SHAPE, alpha)
            c.paint(d - inner, BG_SHAPE, alpha * 1.3)
            k += 1
    # A soft horizon glow behind where the floor line sits.
    glow = c.vgradient_mask(360, 600).a * (1.0 - c.vgradient_mask(600, 700).a)
    c.paint(Mask(glow, c.ss), (96, 70, 180), 0.20)
    # The foot of the picture fades darker, under the floor of the play-test,
    # without a hard edge where the editor or a menu shows it whole.
    c.paint(c.vgradient_mask(560, 700), (10, 10, 28), 0.55)
    return c.to_image()
