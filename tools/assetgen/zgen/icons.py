"""The 24 player icons, 80 x 80 each.

Cubes and balls fill their square. Ships are drawn wide and low in the lower
part of the square: the play-test squeezes the picture to 75 x 43 and seats
the cube over its upper middle, so the hull's nose, tail and belly are what
show around the cube. Waves are darts pointing right, since the play-test
turns them 45 degrees up or down.
"""
import math

from .canvas import Canvas
from .style import (BLUE, CYAN, GREEN, INK, LIME, ORANGE, PINK, RED, SILVER, VIOLET, WHITE, YELLOW, shade)

O = 4  # outline width at 80 px


# -- cubes --------------------------------------------------------------------

def _cube_body(c, colour):
    c.paint(c.rrect(0, 0, 80, 80, 12), INK)
    c.paint(c.rrect(O, O, 80 - O, 80 - O, 9), colour)
    # Lower-right half a shade darker: the flat bevel of the house style.
    c.paint(c.polygon([(O, 80 - O), (80 - O, O), (80 - O, 80 - O)]) & c.rrect(O, O, 80 - O, 80 - O, 9),
            shade(colour, 0.82))


def cube(kind):
    c = Canvas(80, 80)
    if kind == 7:
        _cube_body(c, YELLOW)
        c.paint(c.rrect(14, 14, 66, 66, 6), INK)
        c.paint(c.rrect(18, 18, 62, 62, 4), ORANGE)
        eyes = c.rect(25, 27, 35, 39) | c.rect(45, 27, 55, 39)
        c.paint(eyes, WHITE)
        c.paint(c.rect(29, 31, 35, 39) | c.rect(49, 31, 55, 39), INK)
        c.paint(c.rrect(26, 47, 54, 54, 3), INK)
    elif kind == 8:
        _cube_body(c, CYAN)
        c.paint(c.polygon([(40, 10), (70, 40), (40, 70), (10, 40)]), INK)
        c.paint(c.polygon([(40, 17), (63, 40), (40, 63), (17, 40)]), BLUE)
        c.paint(c.polygon([(40, 28), (52, 40), (40, 52), (28, 40)]), WHITE)
        for x, y in ((O + 2, O + 2), (80 - O - 2, O + 2), (O + 2, 80 - O - 2), (80 - O - 2, 80 - O - 2)):
            c.paint(c.polygon([(x, y), (x + (12 if x < 40 else -12), y), (x, y + (12 if y < 40 else -12))]), INK)
    elif kind == 9:
        _cube_body(c, GREEN)
        for r, col in ((30, INK), (26, shade(GREEN, 0.6)), (19, INK), (15, LIME), (8, INK), (5, WHITE)):
            c.paint(c.rrect(40 - r, 40 - r, 40 + r, 40 + r, r * 0.2), col)
    elif kind == 11:
        _cube_body(c, PINK)
        for x in (13, 43):
            for y in (13, 43):
                c.paint(c.rrect(x, y, x + 24, y + 24, 4), INK)
                fill = WHITE if (x == y) else VIOLET
                c.paint(c.rrect(x + 4, y + 4, x + 20, y + 20, 2), fill)
    return c.to_image()


# -- ships --------------------------------------------------------------------

def ship(kind):
    c = Canvas(80, 80)
    if kind == 1:
        hull_col, accent = YELLOW, CYAN
        hull = c.polygon([(4, 38), (54, 38), (78, 55), (60, 72), (10, 72), (2, 60)])
        fin = c.polygon([(4, 40), (8, 12), (20, 12), (32, 40)])
        wing = c.polygon([(20, 66), (46, 66), (30, 79), (14, 79)])
    elif kind == 2:
        hull_col, accent = PINK, LIME
        hull = c.polygon([(2, 42), (50, 36), (79, 56), (50, 72), (2, 68)])
        fin = c.polygon([(2, 44), (4, 12), (14, 12), (30, 42)])
        wing = c.polygon([(14, 62), (40, 62), (16, 79), (4, 79)])
    else:
        hull_col, accent = GREEN, ORANGE
        hull = c.rrect(4, 38, 70, 72, 14) | c.polygon([(50, 38), (78, 55), (50, 72)])
        fin = c.polygon([(4, 42), (4, 14), (14, 14), (24, 42)]) | c.polygon([(4, 68), (4, 79), (14, 79), (24, 68)])
        wing = c.empty()
    dome = c.ellipse(24, 12, 58, 48)
    shape = hull | fin | wing
    c.paint((shape | dome).dilated(O), INK)
    c.paint(dome, accent, 0.55)
    c.paint(c.ellipse(30, 17, 42, 25), WHITE, 0.7)
    c.paint(fin | wing, shade(hull_col, 0.75))
    c.paint(hull, hull_col)
    c.paint(hull & c.rect(0, 60, 80, 80), shade(hull_col, 0.78))
    # Engine glow at the tail and a stripe along the hull.
    c.paint(c.rect(0, 46, 6, 64), accent)
    c.paint(c.rect(14, 51, 60, 56) & hull, WHITE)
    return c.to_image()


# -- balls --------------------------------------------------------------------

def ball(kind):
    c = Canvas(80, 80)
    disc = c.circle(40, 40, 37)
    c.paint(c.circle(40, 40, 40), INK)
    inner = c.circle(40, 40, 36)
    if kind == 1:
        c.paint(inner, ORANGE)
        c.paint((c.polygon([(40, 40), (40, 0), (80, 0), (80, 40)]) | c.polygon([(40, 40), (0, 40), (0, 80), (40, 80)])) & inner, YELLOW)
        c.paint(c.circle(40, 40, 11), INK)
        c.paint(c.circle(40, 40, 7), WHITE)
    elif kind == 2:
        c.paint(inner, CYAN)
        spokes = c.empty()
        for k in range(3):
            a = math.radians(90 + k * 120)
            spokes = spokes | c.line([(40, 40), (40 + 30 * math.cos(a), 40 + 30 * math.sin(a))], 7)
        c.paint(spokes, INK)
        c.paint(c.circle(40, 40, 36) - c.circle(40, 40, 29), BLUE)
        c.paint(c.circle(40, 40, 9), INK)
        c.paint(c.circle(40, 40, 5), WHITE)
    elif kind == 3:
        c.paint(inner, PINK)
        c.paint(c.circle(40, 40, 25), INK)
        c.paint(c.circle(40, 40, 21), VIOLET)
        c.paint(c.circle(52, 28, 8), WHITE)
        c.paint(c.circle(40, 40, 8), INK)
    elif kind == 4:
        c.paint(inner, GREEN)
        c.paint(c.rect(0, 0, 80, 40) & inner, LIME)
        c.paint(c.rect(0, 37, 80, 43) & inner, INK)
        c.paint(c.circle(26, 22, 7), INK)
        c.paint(c.circle(54, 58, 7), INK)
    elif kind == 5:
        c.paint(inner, RED)
        pts = []
        for k in range(10):
            a = math.radians(-90 + k * 36)
            r = 28 if k % 2 == 0 else 12
            pts.append((40 + r * math.cos(a), 41 + r * math.sin(a)))
        star = c.polygon(pts)
        c.paint(star.dilated(3), INK)
        c.paint(star, YELLOW)
    elif kind == 6:
        c.paint(inner, BLUE)
        arcs = c.empty()
        for k in range(3):
            arcs = arcs | c.arc(40, 40, 22, k * 120, k * 120 + 80, 7)
        c.paint(arcs.dilated(2), INK)
        c.paint(arcs, WHITE)
        c.paint(c.circle(40, 40, 7), INK)
    elif kind == 7:
        c.paint(inner, SILVER)
        quads = (c.rect(0, 0, 40, 40) | c.rect(40, 40, 80, 80)) & inner
        c.paint(quads, VIOLET)
        c.paint(c.circle(40, 40, 36) - c.circle(40, 40, 31), INK)
        c.paint(c.circle(40, 40, 10), INK)
        c.paint(c.circle(40, 40, 6), SILVER)
    # A soft gloss keeps every ball looking round whatever its pattern.
    c.paint(c.ellipse(16, 10, 40, 24) & disc, WHITE, 0.28)
    return c.to_image()


# -- waves --------------------------------------------------------------------

WAVES = {
    1: (YELLOW, "dart"),
    2: (CYAN, "stripe"),
    3: (PINK, "chevrons"),
    4: (GREEN, "kite"),
    5: (ORANGE, "delta"),
    6: (BLUE, "needle"),
    7: (RED, "tipped"),
    8: (VIOLET, "hollow"),
    9: (SILVER, "bands"),
    10: (LIME, "swallow"),
}


def wave(kind):
    colour, form = WAVES[kind]
    c = Canvas(80, 80)
    dark = shade(colour, 0.65)
    marks = None
    if form in ("dart", "stripe", "tipped", "bands"):
        body = c.polygon([(8, 14), (74, 40), (8, 66), (22, 40)])
        if form == "stripe":
            marks = [(c.polygon([(14, 37), (60, 37), (66, 40), (60, 43), (14, 43)]) & body, WHITE)]
        elif form == "tipped":
            marks = [(c.polygon([(48, 30), (74, 40), (48, 50)]), WHITE)]
        elif form == "bands":
            m = c.empty()
            for x in (22, 36, 50):
                m = m | c.rect(x, 0, x + 6, 80)
            marks = [(m & body, dark)]
        else:
            marks = [(c.polygon([(8, 66), (74, 40), (22, 40)]), dark)]
    elif form == "chevrons":
        body = c.polygon([(4, 14), (40, 40), (4, 66), (14, 40)]) | c.polygon([(34, 14), (76, 40), (34, 66), (46, 40)])
        marks = [(c.polygon([(34, 66), (76, 40), (46, 40)]) | c.polygon([(4, 66), (40, 40), (14, 40)]), dark)]
    elif form == "kite":
        body = c.polygon([(6, 40), (30, 16), (76, 40), (30, 64)])
        marks = [(c.polygon([(6, 40), (76, 40), (30, 64)]), dark), (c.circle(34, 40, 7), WHITE)]
    elif form == "delta":
        body = c.polygon([(6, 8), (76, 40), (6, 72)])
        marks = [(c.polygon([(6, 72), (76, 40), (6, 40)]), dark), (c.circle(28, 40, 9), INK), (c.circle(28, 40, 5), WHITE)]
    elif form == "needle":
        body = c.polygon([(4, 28), (78, 40), (4, 52), (14, 40)])
        marks = [(c.polygon([(4, 52), (78, 40), (14, 40)]), dark), (c.rect(20, 38, 54, 42), WHITE)]
    elif form == "hollow":
        body = c.polygon([(8, 12), (76, 40), (8, 68)])
        marks = [(c.polygon([(20, 30), (46, 40), (20, 50)]), INK)]
    else:  # swallow
        body = c.polygon([(4, 12), (76, 40), (4, 68), (24, 52), (24, 28)])
        marks = [(c.polygon([(4, 68), (76, 40), (24, 40), (24, 52)]), dark), (c.polygon([(40, 34), (58, 40), (40, 46)]), WHITE)]
    c.paint(body.dilated(O), INK)
    c.paint(body, colour)
    for m, col in marks:
        c.paint(m & body, col)
    return c.to_image()


CUBE_FILES = {7: "cube (7).png", 8: "cube (8).png", 9: "cube (9).png", 11: "cube (11).png"}
SHIP_FILES = {k: "ship (%d).png" % k for k in (1, 2, 3)}
BALL_FILES = {1: "ball_1.png", **{k: "ball%d.png" % k for k in range(2, 8)}}
WAVE_FILES = {k: "wave (%d).png" % k for k in range(1, 11)}
