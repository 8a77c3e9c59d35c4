"""Where every generated file goes, in the program's palette order."""
from . import icons, menu, objects

EG = "sprites/editorandgame/"

# (id, label, path under assets/, drawing function), one row an object, in
# the program's own palette order: the program's tests check these rows
# against its palette, and scripts read the ids from here.
PALETTE_ITEMS = [
    ("block", "Block", EG + "blocks/block.png", objects.block),
    ("spike", "Spike", EG + "hazards/spike.png", objects.spike),
    ("shortspike", "Short Spike", EG + "hazards/shortspike.png", objects.shortspike),
    ("yelloworb", "Yellow Orb", EG + "orbs/yelloworb.png", objects.yelloworb),
    ("yellowpad", "Yellow Pad", EG + "pads/yellowpad.png", objects.yellowpad),
    ("pinkorb", "Pink Orb", EG + "orbs/pinkorb.png", objects.pinkorb),
    ("pinkpad", "Pink Pad", EG + "pads/pinkpad.png", objects.pinkpad),
    ("gravityorb", "Gravity Orb", EG + "orbs/gravityorb.png", objects.gravityorb),
    ("gravityorb1", "Grav Jump", EG + "orbs/gravityorb1.png", objects.gravityorb1),
    ("shipportal", "Ship Portal", EG + "gamemodes/portals/shipportal.png", lambda: objects.portal("ship")),
    ("cubeportal", "Cube Portal", EG + "gamemodes/portals/cubeportal.png", lambda: objects.portal("cube")),
    ("ballportal", "Ball Portal", EG + "gamemodes/portals/ballportal.png", lambda: objects.portal("ball")),
    ("waveportal", "Wave Portal", EG + "gamemodes/portals/waveportal.png", lambda: objects.portal("wave")),
    ("gridblock1", "Grid 1", EG + "blocks/gridblock (1).png", lambda: objects.gridblock(1)),
    ("gridblock2", "Grid 2", EG + "blocks/gridblock (2).png", lambda: objects.gridblock(2)),
    ("gridblock3", "Grid 3", EG + "blocks/gridblock (3).png", lambda: objects.gridblock(3)),
    ("gridblock4", "Grid 4", EG + "blocks/gridblock (4).png", lambda: objects.gridblock(4)),
    ("gridblock5", "Grid 5", EG + "blocks/gridblock (5).png", lambda: objects.gridblock(5)),
    ("gridblock6", "Grid 6", EG + "blocks/gridblock (6).png", lambda: objects.gridblock(6)),
    ("gridblock7", "Grid 7", EG + "blocks/gridblock (7).png", lambda: objects.gridblock(7)),
]

PALETTE = [(i, label, path) for i, label, path, _ in PALETTE_ITEMS]

def sprite_jobs():
    """(path under assets/, function) for every sprite picture."""
    jobs = [(path, fn) for _, _, path, fn in PALETTE_ITEMS]
    for k, name in icons.CUBE_FILES.items():
        jobs.append((EG + "gamemodes/cube/" + name, (lambda n: lambda: icons.cube(n))(k)))
    for k, name in icons.SHIP_FILES.items():
        jobs.append((EG + "gamemodes/ship/" + name, (lambda n: lambda: icons.ship(n))(k)))
    for k, name in icons.BALL_FILES.items():
        jobs.append((EG + "gamemodes/ball/" + name, (lambda n: lambda: icons.ball(n))(k)))
    for k, name in icons.WAVE_FILES.items():
        jobs.append((EG + "gamemodes/wave/" + name, (lambda n: lambda: icons.wave(n))(k)))
    jobs.append((EG + "other/bg.png", objects.background))
    jobs.append((EG + "other/floor.png", objects.floor))
    for name, fn in menu.MENU_FILES.items():
        jobs.append(("sprites/menu/" + name, fn))
    return jobs
