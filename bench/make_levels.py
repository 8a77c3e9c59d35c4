#!/usr/bin/env python3
"""Writes the benchmark levels of `zandrilo-tool bench-play` into this folder.

- long_5000.json: 5,000 objects of every kind over 1,000 columns, five to a
  column in rows 2 to 8, the rows on screen above the floor. The cube runs
  under them along the floor without a press and never dies, so every frame
  draws a screen full of objects.
- wave_trail.json with wave_trail.input: a wave portal in column 5, then 700
  columns of blocks in rows 2 and 3 and spikes on the floor; the script makes
  the wave zigzag between y 309 and 459, clear of both, so it keeps a full
  20-point trail for the whole run.

The output is deterministic (a fixed seed); run it again after changing it and
commit the files. `zandrilo-tool fmt` leaves them as they are.
"""
import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

BLOCKS = ["block"] + ["gridblock%d" % i for i in range(1, 8)]
KINDS = (
    [(b, 6) for b in BLOCKS]
    + [("spike", 8), ("shortspike", 6)]
    + [(o, 4) for o in ("yelloworb", "pinkorb", "gravityorb", "gravityorb1")]
    + [("yellowpad", 5), ("pinkpad", 5)]
    + [(p, 3) for p in ("shipportal", "cubeportal", "ballportal", "waveportal")]
)


def write_json(name, doc):
    # The program's own form: two spaces, ASCII, no final newline.
    with open(os.path.join(HERE, name), "w", encoding="ascii", newline="\n") as f:
        f.write(json.dumps(doc, indent=2, ensure_ascii=True))


def level(name, objects):
    return {
        "name": name,
        "objects": objects,
        "settings": {"speed": 1, "bg_color": [50, 50, 80]},
    }


def long_level():
    rng = random.Random(5000)
    ids = [k for k, _ in KINDS]
    weights = [w for _, w in KINDS]
    objects = []
    for gx in range(10, 1010):
        for gy in sorted(rng.sample(range(2, 9), 5)):
            objects.append({"id": rng.choices(ids, weights)[0], "gx": gx, "gy": gy})
    # Placed in no particular order, as a level built by hand over time.
    rng.shuffle(objects)
    assert len(objects) == 5000
    return level("Bench 5000", objects)


def wave_level():
    rng = random.Random(20)
    objects = [{"id": "waveportal", "gx": 5, "gy": 9}]
    for gx in range(12, 712):
        for gy in (2, 3):
            if rng.random() < 0.7:
                objects.append({"id": rng.choice(BLOCKS), "gx": gx, "gy": gy})
        if gx % 3 == 0:
            objects.append({"id": rng.choice(["spike", "shortspike"]), "gx": gx, "gy": 9})
    return level("Bench Wave", objects)


def wave_script():
    # The portal turns the cube into the wave in frame 14 at y 384. The wave
    # first falls to 459, then climbs and falls 150 px every 18 frames.
    lines = [
        "# Zigzags the wave of wave_trail.json between y 309 and 459 for the",
        "# whole run. Written by make_levels.py.",
    ]
    frame = 23
    while frame < 4000:
        lines.append("%d key Space" % frame)
        lines.append("%d keyup Space" % (frame + 18))
        frame += 36
    with open(os.path.join(HERE, "wave_trail.input"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write_json("long_5000.json", long_level())
    write_json("wave_trail.json", wave_level())
    wave_script()
