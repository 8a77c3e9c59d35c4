"""The sample levels the program ships with.

Each level is written as a list of placements on the grid (column, row), with
row 9 standing on the floor and smaller rows higher up. Together the levels
use all twenty objects and all four player modes, and each one is completed
by the input script stored beside the replay test in tests/levels/, which
`zandrilo-tool solve` writes.
"""
import json


class Level:
    def __init__(self, file, name, music, bg_color, ground_color):
        self.file = file
        self.name = name
        self.music = music
        self.bg_color = bg_color
        self.ground_color = ground_color
        self.objects = []

    def put(self, oid, gx, gy):
        self.objects.append((oid, gx, gy))
        return self

    def row(self, oid, gx0, gx1, gy):
        """The same object in every column from gx0 to gx1 inclusive."""
        for gx in range(gx0, gx1 + 1):
            self.put(oid, gx, gy)
        return self

    def column(self, oid, gx, gy0, gy1):
        """The same object in every row from gy0 to gy1 inclusive."""
        for gy in range(gy0, gy1 + 1):
            self.put(oid, gx, gy)
        return self

    def document(self):
        return {
            "name": self.name,
            "objects": [{"id": oid, "gx": gx, "gy": gy} for oid, gx, gy in self.objects],
            "settings": {
                "speed": 1,
                "bg_color": list(self.bg_color),
                "ground_color": list(self.ground_color),
                "music": self.music,
            },
        }

    def text(self):
        # The program's own file form: two-space indent, ASCII, no final newline.
        return json.dumps(self.document(), indent=2, ensure_ascii=True)


def first_steps():
    """Cube only: single and double spikes, a block staircase, both pads and
    both plain orbs."""
    lv = Level("first_steps.json", "First Steps", "bright_steps.ogg", (40, 34, 90), (60, 80, 160))
    lv.put("spike", 12, 9)
    lv.put("shortspike", 18, 9)
    lv.row("spike", 24, 25, 9)
    # A low platform of grid blocks to run across.
    lv.put("block", 30, 9).row("gridblock1", 31, 33, 9)
    lv.put("spike", 37, 9)
    # A jump lands on the yellow pad, which throws the cube onto a wall two
    # blocks high: higher than any jump from the floor.
    lv.put("yellowpad", 44, 9)
    lv.row("gridblock2", 48, 50, 8).row("gridblock2", 48, 50, 9)
    lv.row("spike", 51, 52, 9)
    # A pit of spikes too long for one jump: the yellow orb carries on.
    lv.row("spike", 56, 60, 9).put("yelloworb", 58, 7)
    # Too far for one jump: the cube must touch down on the pink pad between.
    lv.row("spike", 65, 66, 9).put("pinkpad", 67, 9).row("spike", 68, 70, 9)
    # A pit of spikes with a pink orb over its middle.
    lv.row("spike", 75, 79, 9).put("pinkorb", 77, 7)
    lv.row("shortspike", 84, 85, 9)
    return lv


def neon_hangar():
    """Cube, then a ship flight between pillars of grid blocks, then the cube
    again."""
    lv = Level("neon_hangar.json", "Neon Hangar", "zandrilo_theme.ogg", (30, 36, 80), (50, 70, 150))
    lv.put("spike", 10, 9)
    lv.row("gridblock3", 14, 15, 9).put("spike", 16, 9)
    lv.put("shipportal", 20, 9)
    # Pillars from the floor and from above, with spikes on some tops.
    lv.column("gridblock4", 28, 7, 9).put("spike", 28, 6)
    lv.column("gridblock5", 36, 4, 6)
    lv.column("gridblock4", 44, 7, 9).column("gridblock5", 44, 4, 4)
    lv.column("gridblock5", 52, 4, 5).column("gridblock4", 52, 8, 9)
    lv.row("gridblock3", 58, 61, 6)
    lv.column("gridblock4", 66, 6, 9).put("spike", 66, 5)
    lv.column("gridblock5", 72, 4, 7)
    # The only way past the last pillar runs through the cube portal.
    lv.column("gridblock5", 78, 4, 7).put("cubeportal", 78, 9)
    lv.row("spike", 84, 85, 9)
    lv.row("block", 90, 91, 9).column("block", 95, 8, 9)
    lv.row("shortspike", 99, 100, 9)
    return lv


def gravity_garden():
    """Gravity orbs carry the cube along the underside of a roof; then the
    ball swaps between floor and roofs."""
    lv = Level("gravity_garden.json", "Gravity Garden", "pulse_drift.ogg", (44, 28, 84), (70, 60, 150))
    lv.put("spike", 9, 9)
    # The gravity orb on the floor lifts the cube up to run under the roof.
    lv.put("gravityorb", 15, 9)
    lv.row("gridblock6", 16, 27, 4)
    lv.row("spike", 18, 25, 9)
    # Past the roof's end the grav jump orb turns gravity back with a hop.
    lv.put("gravityorb1", 28, 5)
    # A cube that passes the orb by falls up out of sight and would fly over
    # the whole course: a lid catches it and a wall, deeper than its hops
    # down from the lid, ends it. The hop from the orb lands before the wall.
    lv.row("gridblock6", 29, 36, 2).column("gridblock6", 37, 2, 5)
    lv.row("spike", 33, 34, 9)
    lv.put("ballportal", 38, 9)
    # Roofs with a wall above their first column: the ball must swap up and
    # roll under each roof, never over it.
    lv.column("gridblock7", 42, 2, 4).row("gridblock7", 42, 50, 5)
    lv.row("spike", 44, 48, 9)
    lv.column("gridblock7", 58, 2, 4).row("gridblock7", 58, 64, 5)
    lv.row("gridblock7", 60, 62, 8).row("gridblock7", 60, 62, 9)
    # A curtain down to row 7 leaves only the floor lane, through the portal.
    lv.column("gridblock7", 74, 2, 7).put("cubeportal", 74, 9)
    lv.put("spike", 79, 9)
    lv.row("shortspike", 84, 85, 9)
    return lv


def wave_tunnel():
    """The wave threads a lidded tunnel of gates: hold to climb, let go to dive."""
    lv = Level("wave_tunnel.json", "Wave Tunnel", "zandrilo_theme.ogg", (26, 30, 70), (40, 90, 150))
    lv.put("spike", 9, 9).row("block", 12, 13, 9)
    lv.put("waveportal", 17, 9)
    # A lid along row 2 keeps the wave inside the tunnel, in view.
    lv.row("gridblock1", 19, 62, 2)
    lv.column("gridblock2", 24, 3, 5)                              # low gap
    lv.row("spike", 26, 28, 9)
    lv.column("gridblock2", 30, 7, 9)                              # high gap
    lv.column("gridblock2", 36, 3, 4).column("gridblock2", 36, 8, 9)  # middle gap
    lv.row("spike", 38, 45, 9)
    lv.column("gridblock2", 48, 3, 7)                              # floor lane
    lv.row("spike", 50, 52, 9)
    lv.column("gridblock2", 55, 6, 9)                              # top lane
    # The last gate leaves only the floor lane, through the cube portal.
    lv.column("gridblock2", 62, 3, 7).put("cubeportal", 62, 9)
    lv.row("spike", 68, 69, 9)
    lv.put("shortspike", 74, 9)
    return lv


def grand_tour():
    """All four modes in one run: cube, ship, ball, wave and the cube again."""
    lv = Level("grand_tour.json", "Grand Tour", "bright_steps.ogg", (36, 30, 86), (60, 76, 160))
    lv.put("spike", 9, 9).row("gridblock4", 13, 14, 9).put("spike", 15, 9)
    lv.put("shipportal", 19, 9)
    lv.column("gridblock3", 25, 7, 9).put("shortspike", 25, 6)
    lv.column("gridblock5", 31, 4, 6)
    # Each portal stands under a curtain, so the only way on runs through it.
    lv.column("gridblock5", 37, 2, 7).put("ballportal", 37, 9)
    lv.column("gridblock6", 42, 2, 4).row("gridblock6", 42, 49, 5)
    lv.row("spike", 44, 47, 9)
    # The wave portal sets the wave at a fixed height, which this curtain must
    # leave open: two portals fill the lane below it.
    lv.column("gridblock6", 54, 2, 5).put("waveportal", 54, 7).put("waveportal", 54, 9)
    lv.row("gridblock1", 55, 74, 2)
    lv.column("gridblock2", 59, 3, 5)
    lv.row("spike", 61, 62, 9)
    lv.column("gridblock2", 64, 7, 9)
    lv.column("gridblock2", 69, 3, 4).column("gridblock2", 69, 8, 9)
    lv.column("gridblock7", 74, 3, 7).put("cubeportal", 74, 9)
    lv.row("spike", 79, 80, 9)
    lv.put("yelloworb", 85, 7).row("spike", 84, 88, 9)
    return lv


LEVELS = [first_steps, neon_hangar, gravity_garden, wave_tunnel, grand_tour]


def level_files():
    return {lv.file: lv.text() for lv in (make() for make in LEVELS)}
