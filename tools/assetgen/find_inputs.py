#!/usr/bin/python3
"""Finds an input script that completes a level, by replaying it with
`zandrilo-tool sim` (the real play-test, headless).

    find_inputs.py LEVEL [--keep SCRIPT] [--follow X:Y,X:Y,...] [--taps] -o OUT

Two strategies, usable one after the other on the same script:

--follow  steers the ship or the wave along a path of (x, y) points, the
          player's top-left corner in world pixels: each frame it holds the
          control when the player is below the path and lets go above it.
          It only acts while the player is a ship or a wave and its x lies
          within the path.
--taps    searches depth first for taps (and holds) of the jump control:
          whenever the run dies, it tries one more press in the frames
          before the death, keeps those that get further, and backtracks.

A run counts as lost when the player dies, or rises above world y 60 (out of
sight, where a cube with flipped gravity would stay for ever).

TOOL is the zandrilo-tool binary (default: build/zandrilo-tool).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


class Sim:
    """Replays scripts and reports how far each one gets."""

    def __init__(self, tool, level, frames):
        self.tool, self.level, self.frames = tool, level, frames
        self.cache = {}
        self.tmp = tempfile.NamedTemporaryFile("w", suffix=".input", delete=False)
        self.tmp.close()

    def close(self):
        os.unlink(self.tmp.name)

    def run(self, presses, frames=None):
        """presses: (press frame, release frame) pairs. Returns (outcome, frame,
        last state) with outcome 'completed', 'lost' or 'running'."""
        key = (tuple(sorted(presses)), frames)
        if key in self.cache:
            return self.cache[key]
        Path(self.tmp.name).write_text(script_text(presses))
        n = frames or self.frames
        proc = subprocess.Popen([self.tool, "sim", self.level, "--input", self.tmp.name, "--frames", str(n)],
                                stdout=subprocess.PIPE, text=True)
        result = None
        state = None
        for line in proc.stdout:
            state = json.loads(line)
            if state["state"] in ("completed", "returned"):
                result = ("completed", state["f"], state)
            elif state["state"] == "dead" or state["py"] < 60:
                result = ("lost", state["f"], state)
            if result:
                break
        proc.stdout.close()
        proc.kill()
        proc.wait()
        if result is None:
            result = ("running", state["f"] if state else 0, state)
        self.cache[key] = result
        return result


def script_text(presses, header=""):
    lines = [header] if header else []
    for a, b in sorted(presses):
        lines.append("%d key Space" % a)
        lines.append("%d keyup Space" % b)
    return "\n".join(lines) + "\n"


def read_script(path):
    presses, down = [], None
    for line in Path(path).read_text().splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        f, ev = int(words[0]), words[1]
        if ev in ("key", "down") or ev.endswith("_down"):
            down = f
        elif down is not None:
            presses.append((down, f))
            down = None
    return presses


def score(result):
    outcome, f, state = result
    if outcome == "completed":
        return 1e9 - f
    return state["px"] if state else 0.0


def follow(sim, presses, path, look=20.0, band=10.0, ship_gain=4.0):
    """Adds the presses that keep a ship or wave on the path. The state after
    each frame decides whether the control is held in the next one."""
    def target(x):
        for (x0, y0), (x1, y1) in zip(path, path[1:]):
            if x0 <= x <= x1:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return path[0][1] if x < path[0][0] else path[-1][1]

    presses = list(presses)
    held_from = None
    f = 0
    while f < sim.frames:
        # A press not yet released is held beyond the frames run so far.
        current = presses + ([(held_from, sim.frames + 1)] if held_from else [])
        outcome, _, state = sim.run(current, frames=f + 1)
        if outcome != "running":
            break
        f = state["f"]
        if state["px"] > path[-1][0]:
            break
        if state["px"] < path[0][0]:
            continue  # the path has not begun: earlier presses steer
        hold = held_from is not None
        if state["mode"] == "ship":
            hold = state["py"] + ship_gain * state["vy"] > target(state["px"] + look)
        elif state["mode"] == "wave":
            tgt = target(state["px"] + look)
            if state["py"] > tgt + band:
                hold = True
            elif state["py"] < tgt - band:
                hold = False
        else:
            continue
        if hold and held_from is None:
            held_from = f + 1
        elif not hold and held_from is not None:
            presses.append((held_from, f + 1))
            held_from = None
    if held_from is not None:
        presses.append((held_from, f + 1))
    return presses


def taps(sim, presses, holds=(1, 4, 12, 24, 36), window=40, branch=6, budget=20000, after=0, pairs=False):
    """Depth-first search for presses that complete the level."""
    nodes = [0]

    def dfs(current):
        nodes[0] += 1
        if nodes[0] > budget:
            return None
        res = sim.run(current)
        if res[0] == "completed":
            return current
        if res[0] != "lost":
            return None
        death = res[1]
        last = max([b for _, b in current] + [after])
        cands = []

        def consider(new, t):
            r = sim.run(new)
            if r[0] == "completed" or (r[0] == "lost" and r[2]["px"] > res[2]["px"] + 1):
                cands.append((score(r), t, new))

        for t in range(death - 1, max(last, death - window), -1):
            for h in holds:
                consider(current + [(t, t + h)], t)
        if pairs:
            for t in range(death - 1, max(last, death - window), -1):
                for u in range(t + 3, death):
                    consider(current + [(t, t + 1), (u, u + 1)], u)
        cands.sort(key=lambda c: (-c[0], -c[1]))
        for _, _, new in cands[:branch]:
            out = dfs(new)
            if out:
                return out
        return None

    return dfs(list(presses))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("level")
    ap.add_argument("-o", "--output", required=True, help="script file to write")
    ap.add_argument("--tool", default=str(ROOT / "build" / "zandrilo-tool"))
    ap.add_argument("--frames", type=int, default=2000)
    ap.add_argument("--keep", help="start from the presses of this script")
    ap.add_argument("--follow", help="path for the ship or wave: X:Y,X:Y,...")
    ap.add_argument("--taps", action="store_true", help="search for taps after the kept and followed presses")
    ap.add_argument("--after", type=int, default=0, help="only add taps after this frame")
    ap.add_argument("--pairs", action="store_true", help="also try two quick taps at once (ball swaps)")
    ap.add_argument("--header", default="", help="comment line for the top of the script")
    args = ap.parse_args()

    sim = Sim(args.tool, args.level, args.frames)
    try:
        presses = read_script(args.keep) if args.keep else []
        if args.follow:
            path = [tuple(float(v) for v in p.split(":")) for p in args.follow.split(",")]
            presses = follow(sim, presses, path)
        if args.taps:
            found = taps(sim, presses, after=args.after, pairs=args.pairs)
            if not found:
                sys.exit("no script found")
            presses = found
        outcome = sim.run(presses)
        header = "# " + args.header if args.header else ""
        Path(args.output).write_text(script_text(presses, header))
        print("%s: %s at frame %d" % (args.output, outcome[0], outcome[1]))
    finally:
        sim.close()


if __name__ == "__main__":
    main()
