#!/usr/bin/env python3
"""Writes a big benchmark level, too big to keep in the repository.

    python3 bench/make_big_level.py OUT.json COUNT [--name NAME]

COUNT objects laid out as in long_5000.json: five to a column in rows 2 to 8,
from column 10 on, of every kind with the same weights, in no particular
order. A play-test of it draws the same screen full of objects as one of
long_5000.json, however long the level is. The file is in the program's own
form (`zandrilo-tool fmt` leaves it as it is) and the output is deterministic.
"""
import argparse
import random

from make_levels import KINDS


def objects(count):
    rng = random.Random(count)
    ids = [k for k, _ in KINDS]
    weights = [w for _, w in KINDS]
    columns = (count + 4) // 5
    out = []
    for gx in range(10, 10 + columns):
        for gy in sorted(rng.sample(range(2, 9), 5)):
            if len(out) < count:
                out.append((rng.choices(ids, weights)[0], gx, gy))
    rng.shuffle(out)
    return out


def write(path, name, objs):
    # The same bytes json.dumps(indent=2, ensure_ascii=True) gives, written
    # piece by piece so that a million objects need no document in memory.
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write('{\n  "name": "%s",\n  "objects": [' % name)
        for i, (kind, gx, gy) in enumerate(objs):
            f.write('%s\n    {\n      "id": "%s",\n      "gx": %d,\n      "gy": %d\n    }' %
                    ("," if i else "", kind, gx, gy))
        f.write('\n  ]' if objs else ']')
        f.write(',\n  "settings": {\n    "speed": 1,\n    "bg_color": [\n      50,\n      50,\n      80\n    ]\n  }\n}')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("count", type=int)
    parser.add_argument("--name", default=None)
    args = parser.parse_args()
    write(args.out, args.name or "Bench %d" % args.count, objects(args.count))


if __name__ == "__main__":
    main()
