#!/usr/bin/env python3
"""Makes the README's pictures with the game's own headless runs.

    tools/docs/readme_pictures.py [--binary build/release/app/leapline] [--out docs/readme]

Writes vault-1-plant.png, vault-2-bend.png, vault-3-flight.png and vault-4-landing.png
(one vault of the built-in player, picked from the run's trace), finish.png (the
finish screen after that race) and store.png (the store, opened from the menu by a
tap). Runs are seeded and offscreen, so the pictures come out the same every time
until the game's look changes; the screen tests compare fresh ones with these.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

SEED = 3
# The store button's middle in the 540x960 window: the 1080x1920 layout at half size.
STORE_BUTTON = (95, 540)


def run(binary, args, data_dir):
    cmd = [binary, "--headless", "--ads", "off", "--data-dir", data_dir] + args
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        sys.exit("readme_pictures: %s failed:\n%s" % (" ".join(cmd), done.stdout))


def trace_of(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


def first(trace, event, after=0, arg=None):
    for e in trace:
        if e["frame"] >= after and e["event"] == event and (arg is None or (e["args"] and e["args"][0] == arg)):
            return e["frame"]
    sys.exit("readme_pictures: no %s after frame %d in the trace" % (event, after))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--binary", default=os.path.join(root, "build", "release", "app", "leapline"))
    parser.add_argument("--out", default=os.path.join(root, "docs", "readme"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="leapline-pictures-")
    try:
        # One race of the built-in player, traced; trace frames count from 1, the
        # runner's picture frames from 0.
        trace_path = os.path.join(work, "race.trace.jsonl")
        run(args.binary, ["--autoplay", "--seed", str(SEED), "--frames", "2400", "--trace", trace_path],
            os.path.join(work, "race.data"))
        trace = trace_of(trace_path)
        start = first(trace, "GameState")
        # A vault well into the race, where the course is in full view.
        plant = first(trace, "CharacterStickGroundHit", start + 240, "player")
        jump = first(trace, "PlayerVaulted", plant)
        land = first(trace, "PlayerLanded", jump)
        finish = first(trace, "FinishState", land)
        picks = {
            "vault-1-plant": plant + 1,
            "vault-2-bend": plant + (jump - plant) * 2 // 3,
            "vault-3-flight": (jump + land) // 2,
            "vault-4-landing": land + 2,
            "finish": finish + 420,
        }
        frames = os.path.join(work, "frames")
        lo, hi = min(picks.values()) - 1, max(p for n, p in picks.items() if n != "finish") - 1
        run(args.binary, ["--autoplay", "--seed", str(SEED), "--frames", str(hi + 2), "--record-frames", frames,
                          "--from", str(lo), "--to", str(hi)], os.path.join(work, "frames.data"))
        for name, frame in picks.items():
            if name == "finish":
                continue
            shutil.copyfile(os.path.join(frames, "frame-%06d.png" % (frame - 1)), os.path.join(args.out, name + ".png"))
        run(args.binary, ["--autoplay", "--seed", str(SEED), "--frames", str(picks["finish"]), "--screenshot",
                          os.path.join(args.out, "finish.png")], os.path.join(work, "finish.data"))

        # The store: the menu, then a tap on its button.
        menu_trace = os.path.join(work, "menu.trace.jsonl")
        run(args.binary, ["--seed", str(SEED), "--frames", "400", "--trace", menu_trace], os.path.join(work, "menu.data"))
        menu = first(trace_of(menu_trace), "MenuState")
        script = os.path.join(work, "store.input")
        with open(script, "w") as f:
            x, y = STORE_BUTTON
            f.write("%d down %d %d\n%d up %d %d\n" % (menu + 60, x, y, menu + 64, x, y))
        run(args.binary, ["--seed", str(SEED), "--frames", str(menu + 160), "--input", script, "--screenshot",
                          os.path.join(args.out, "store.png")], os.path.join(work, "store.data"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("readme_pictures: wrote " + ", ".join(sorted(os.listdir(args.out))) + " into " + args.out)


if __name__ == "__main__":
    main()
