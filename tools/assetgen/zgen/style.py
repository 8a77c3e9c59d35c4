"""The one palette every picture draws from.

Dark blue and purple for the backdrop and the solid structure, a few bright
accents for everything the player interacts with, and one near-black ink for
the thick outlines that keep shapes readable at small sizes.
"""

INK = (14, 12, 32)          # outlines
WHITE = (248, 248, 255)

# Backdrop
BG_TOP = (38, 30, 82)
BG_BOTTOM = (16, 16, 42)
BG_SHAPE = (70, 62, 150)

# Solid structure (blocks, floor)
BLOCK = (50, 58, 142)
BLOCK_DARK = (34, 38, 100)
BLOCK_LIGHT = (112, 146, 255)
BLOCK_PALE = (168, 196, 255)

# Hazards
SPIKE = (255, 78, 108)
SPIKE_LIGHT = (255, 160, 178)
SPIKE_DARK = (190, 40, 78)
PLINTH = (58, 52, 96)

# Accents: orbs, pads, portals, icons
YELLOW = (255, 212, 58)
PINK = (255, 104, 204)
BLUE = (78, 160, 255)
VIOLET = (176, 118, 255)
GREEN = (92, 230, 126)
ORANGE = (255, 148, 52)
CYAN = (66, 226, 232)
RED = (240, 72, 88)
LIME = (190, 244, 70)
SILVER = (204, 212, 236)

# Portal and tab colour of each player mode
MODE_COLOUR = {"cube": GREEN, "ship": PINK, "ball": ORANGE, "wave": CYAN}


def shade(c, k):
    """Darker (k < 1) or lighter (k > 1, toward white) version of a colour."""
    if k <= 1.0:
        return tuple(int(round(v * k)) for v in c[:3])
    t = k - 1.0
    return tuple(int(round(v + (255 - v) * t)) for v in c[:3])
