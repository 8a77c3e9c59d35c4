"""Small pictograms shared by portals, tabs and menu buttons, as masks."""
import math


def mode_symbol(c, mode, cx, cy, s):
    """The sign of a player mode, about s px across, centred on (cx, cy)."""
    h = s / 2
    if mode == "cube":
        outer = c.rrect(cx - h, cy - h, cx + h, cy + h, s * 0.12)
        return outer - c.rrect(cx - h * 0.42, cy - h * 0.42, cx + h * 0.42, cy + h * 0.42, s * 0.05)
    if mode == "ship":
        body = c.polygon([(cx - h * 0.85, cy - h * 0.3), (cx + h * 0.35, cy - h * 0.3), (cx + h, cy + h * 0.05),
                          (cx + h * 0.35, cy + h * 0.4), (cx - h * 0.85, cy + h * 0.4)])
        fin = c.polygon([(cx - h * 0.95, cy - h * 0.95), (cx - h * 0.45, cy - h * 0.95), (cx - h * 0.05, cy - h * 0.25),
                         (cx - h * 0.85, cy - h * 0.25)])
        wing = c.polygon([(cx - h * 0.6, cy + h * 0.35), (cx + h * 0.05, cy + h * 0.35), (cx - h * 0.55, cy + h * 0.9),
                          (cx - h * 0.95, cy + h * 0.9)])
        return body | fin | wing
    if mode == "ball":
        ring = c.circle(cx, cy, h) - c.circle(cx, cy, h * 0.55)
        bar = c.line([(cx - h * 0.8, cy), (cx + h * 0.8, cy)], s * 0.16, round_caps=False)
        return ring | (bar & c.circle(cx, cy, h))
    if mode == "wave":
        pts = [(cx - h, cy + h * 0.45), (cx - h * 0.5, cy - h * 0.45), (cx, cy + h * 0.45),
               (cx + h * 0.5, cy - h * 0.45), (cx + h, cy + h * 0.45)]
        return c.line(pts, s * 0.2)
    raise ValueError(mode)


def gear(c, cx, cy, r, teeth=8, hole=0.38):
    pts = []
    n = teeth * 4
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r if (i % 4) in (0, 1) else r * 0.74
        # Offset by half a step so the teeth stand square around the rim.
        a += math.pi / n
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return (c.polygon(pts) | c.circle(cx, cy, r * 0.8)) - c.circle(cx, cy, r * hole)
