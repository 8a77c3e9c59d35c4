#!/usr/bin/env python3
"""Records what a build does, so that a change meant to move no behaviour can
be checked: run it on the build before and the build after, then compare the
two folders with `diff -r`.

    scripts/record-behaviour.py BUILD_DIR OUT_DIR [--quick]

What it records, for the repository's levels and a fixed set of random levels
(the same every run; every kind of object, every speed):
  - `sim` traces with no input, with random presses and with the solver's run;
  - `solve` (its line without the timing, its script, `--windows`);
  - `check` and the bytes `fmt` writes;
  - `sim --shot` pictures at a few frames;
  - `drive --open` sessions of random editor input with pictures;
and whole-program sessions: the steps of `monkey` storms (screen-aware random
input) replayed by `drive` with pictures every 150 frames, then the bytes of
every file the session left (earlier versions by their number and bytes, as
their names hold the time).
"""
import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def palette_ids():
    """The object ids in palette order, from the art generator's rows (which
    the program's tests check against its own palette). Read as text: the
    generator's modules want its drawing libraries."""
    with open(os.path.join(REPO, "tools", "assetgen", "zgen", "catalogue.py")) as f:
        return re.findall(r'^    \("([a-z0-9]+)", "', f.read(), re.M)


KINDS = palette_ids()
PORTALS = [kind for kind in KINDS if kind.endswith("portal")]


def run(args, out_file=None, work=None):
    r = subprocess.run(args, capture_output=True, env=ENV, timeout=600)
    text = r.stdout + b"--- stderr\n" + r.stderr + b"--- exit %d\n" % r.returncode
    if work:
        text = text.replace(work.encode(), b"<work>")
    text = text.replace(REPO.encode() + b"/", b"<repo>/")
    # Times and rates move from run to run; nothing else may.
    text = re.sub(rb"[0-9.]+ ?(s|ms|states/s)\b", b"<time>", text)
    if out_file:
        with open(out_file, "wb") as f:
            f.write(text)
    return r


def random_level(rng, n):
    objects = []
    columns = rng.randint(40, 260)
    for _ in range(rng.randint(5, columns)):
        kind = rng.choice(KINDS + ["block", "spike", "gridblock1"] * 2)
        objects.append({"id": kind, "gx": rng.randint(4, columns), "gy": rng.randint(0, 11)})
    for _ in range(rng.randint(0, 4)):
        objects.append({"id": rng.choice(PORTALS), "gx": rng.randint(4, columns), "gy": rng.randint(3, 9)})
    # Floors of blocks, so some runs get somewhere.
    for x in range(rng.randint(0, columns)):
        if rng.random() < 0.3:
            objects.append({"id": "block", "gx": x, "gy": 9 + rng.randint(0, 1)})
    rng.shuffle(objects)
    return {"name": "Random %d" % n, "objects": objects,
            "settings": {"speed": rng.choice([0, 1, 2, 3]),
                         "bg_color": [rng.randint(0, 255) for _ in range(3)],
                         "ground_color": [rng.randint(0, 255) for _ in range(3)],
                         "music": rng.choice(["", "bright_steps.ogg"])}}


def random_presses(rng, frames):
    lines, f = [], 1
    while f < frames:
        f += rng.randint(1, 40)
        key = rng.choice(["key Space", "key Up", "down left"])
        up = {"key Space": "keyup Space", "key Up": "keyup Up", "down left": "up left"}[key]
        lines.append("%d %s" % (f, key))
        f += rng.randint(1, 30)
        lines.append("%d %s" % (f, up))
    return "\n".join(lines) + "\n"


def random_editor_input(rng, frames):
    lines = []
    keys = ["Left", "Right", "Up", "Down", "Delete", "Tab", "Home", "End", "r", "e", "q", "1", "2", "3"]
    for f in range(2, frames, 3):
        x, y = rng.randint(0, 1279), rng.randint(0, 719)
        c = rng.random()
        lines.append("%d move %d %d" % (f, x, y))
        if c < 0.35:
            button = rng.choice(["left", "left", "left", "right", "middle"])
            lines.append("%d down %s" % (f, button))
            lines.append("%d move %d %d" % (f + 1, x + rng.randint(-90, 90), y + rng.randint(-90, 90)))
            lines.append("%d up %s" % (f + 2, button))
        elif c < 0.45:
            lines.append("%d wheel %d" % (f, rng.choice([-2, -1, 1, 2])))
        elif c < 0.55:
            lines.append("%d key %s" % (f, rng.choice(keys)))
        elif c < 0.6:
            lines.append("%d hold %s" % (f, rng.choice(["ctrl", "shift"])))
            lines.append("%d key %s" % (f, rng.choice(["z", "y", "s", "c", "v", "a"])))
            lines.append("%d release ctrl" % (f + 1))
            lines.append("%d release shift" % (f + 1))
    return "\n".join(lines) + "\n"


def fresh_base(build, levels, folder):
    os.makedirs(folder)
    shutil.copytree(os.path.join(build, "assets"), os.path.join(folder, "assets"), symlinks=True)
    shutil.copytree(levels, os.path.join(folder, "levels"))


def record_folder(folder, work, out_file):
    # Earlier versions are kept in folders named for a hash of the level's
    # absolute path, which holds the random name of the work folder: name
    # them for the level instead.
    history = {}
    history_root = os.path.join(folder, "history")
    if os.path.isdir(history_root):
        for key in os.listdir(history_root):
            try:
                with open(os.path.join(history_root, key, "level.txt")) as f:
                    history[key] = f.read().strip().replace(work, "<work>").replace("/", "|")
            except OSError:
                pass
    lines = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        rel_root = os.path.relpath(root, folder)
        if rel_root.split(os.sep)[0] == "assets":
            continue
        for name in sorted(files):
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            parts = rel_root.split(os.sep)
            if parts[0] == "history" and len(parts) > 1 and parts[1] in history:
                parts[1] = history[parts[1]]
            rel = os.path.join(*parts, name)
            if name == "level.txt":
                with open(path) as f:
                    digest = f.read().strip().replace(work, "<work>")
            rel = re.sub(r"-\d{8}T\d{6}Z", "-<time>", rel)
            lines.append("%s %s" % (digest, rel))
    lines.sort()
    with open(out_file, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    quick = "--quick" in sys.argv
    repo = REPO
    tool = os.path.join(build, "zandrilo-tool")
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zandrilo-behaviour-")
    rng = random.Random(20261216)

    levels = sorted(os.path.join(repo, "levels", n) for n in os.listdir(os.path.join(repo, "levels")))
    for n in range(12 if quick else 40):
        path = os.path.join(work, "random%02d.json" % n)
        with open(path, "w") as f:
            json.dump(random_level(rng, n), f, indent=1)
        levels.append(path)

    for level in levels:
        name = os.path.splitext(os.path.basename(level))[0]
        d = os.path.join(out, "levels", name)
        os.makedirs(d, exist_ok=True)
        run([tool, "sim", level, "--frames", "900"], os.path.join(d, "sim-still.txt"), work=work)
        presses = os.path.join(work, name + "-presses.txt")
        with open(presses, "w") as f:
            f.write(random_presses(rng, 2400))
        run([tool, "sim", level, "--input", presses, "--frames", "2400"],
            os.path.join(d, "sim-presses.txt"), work=work)
        solved = os.path.join(d, "solve-run.txt")
        run([tool, "solve", level, "--out", solved, "--windows", "--max-frames", "3000"],
            os.path.join(d, "solve.txt"), work=work)
        if os.path.exists(solved):
            run([tool, "sim", level, "--input", solved, "--frames", "4000"], os.path.join(d, "sim-solved.txt"), work=work)
        run([tool, "check", level, "--all"], os.path.join(d, "check.txt"), work=work)
        copy = os.path.join(work, name + "-fmt.json")
        shutil.copy(level, copy)
        run([tool, "fmt", copy], os.path.join(d, "fmt.txt"), work=work)
        shutil.copy(copy, os.path.join(d, "fmt.json"))
        shots = []
        for frame in (1, 90, 400):
            shots += ["--shot", "%d:%s" % (frame, os.path.join(d, "play-%d.png" % frame))]
        run([tool, "sim", level, "--input", presses, "--frames", "400"] + shots, os.path.join(d, "sim-shots.txt"), work=work)

        base = os.path.join(work, "base-" + name)
        fresh_base(build, os.path.join(repo, "levels"), base)
        target = os.path.join(base, "levels", "zz-open.json")
        shutil.copy(level, target)
        script = os.path.join(work, name + "-editor.txt")
        with open(script, "w") as f:
            f.write(random_editor_input(rng, 300 if quick else 900))
        shots = []
        for frame in range(60, 300 if quick else 900, 120):
            shots += ["--shot", "%d:%s" % (frame, os.path.join(d, "editor-%04d.png" % frame))]
        run([tool, "drive", script, "--base", base, "--open", target] + shots, os.path.join(d, "drive.txt"), work=work)
        record_folder(base, work, os.path.join(d, "files.txt"))

    kinds = ["shipped", "empty", "hostile", "badsettings"]
    for seed in range(1, 7 if quick else 25):
        kind = kinds[seed % len(kinds)]
        d = os.path.join(out, "sessions", "%02d-%s" % (seed, kind))
        os.makedirs(d, exist_ok=True)
        steps = os.path.join(work, "monkey-%d.txt" % seed)
        keep = steps + ".kept"
        # The storm removes its journal of steps when it ends; a second name
        # keeps the bytes.
        open(steps + ".steps", "w").close()
        os.link(steps + ".steps", keep)
        base = os.path.join(work, "storm-%d" % seed)
        os.makedirs(base)
        shutil.copytree(os.path.join(build, "assets"), os.path.join(base, "assets"), symlinks=True)
        if kind == "shipped":
            shutil.copytree(os.path.join(repo, "levels"), os.path.join(base, "levels"))
        elif kind == "empty":
            os.makedirs(os.path.join(base, "levels"))
        elif kind == "hostile":
            os.makedirs(os.path.join(base, "levels"))
            for i, text in enumerate([b"{", b"[]", b"{\"name\": 5}", b"\xff\xfe", b"{\"objects\": [{\"id\": \"spike\"}]}",
                                      b"{\"name\": \"A\", \"objects\": [{\"id\": \"nope\", \"gx\": -4, \"gy\": 1e9}]}"]):
                with open(os.path.join(base, "levels", "bad%d.json" % i), "wb") as f:
                    f.write(text)
            shutil.copy(os.path.join(repo, "levels", "first_steps.json"), os.path.join(base, "levels"))
        else:
            shutil.copytree(os.path.join(repo, "levels"), os.path.join(base, "levels"))
            with open(os.path.join(base, "settings.json"), "w") as f:
                f.write("[1, 2, 3]")
        replay_base = os.path.join(work, "replay-%d" % seed)
        shutil.copytree(base, replay_base, symlinks=True)
        run([tool, "monkey", "--seed", str(seed), "--events", "1500" if quick else "4000", "--base", base,
             "--out", steps], os.path.join(work, "monkey-%d.log" % seed))
        with open(keep, "rb") as f:
            script = f.read()
        with open(os.path.join(d, "script.txt"), "wb") as f:
            f.write(script)
        last = max([int(l.split()[0]) for l in script.splitlines() if l.strip()] + [1])
        shots = []
        for frame in range(150, last + 1, 150):
            shots += ["--shot", "%d:%s" % (frame, os.path.join(d, "shot-%05d.png" % frame))]
        run([tool, "drive", os.path.join(d, "script.txt"), "--base", replay_base] + shots,
            os.path.join(d, "drive.txt"), work=work)
        record_folder(replay_base, work, os.path.join(d, "files.txt"))

    shutil.rmtree(work)


if __name__ == "__main__":
    main()
