#!/usr/bin/env python3
"""The game against the floor, in one interleaved run (./run bench runs it).

  compare.py BUILD_DIR [--rounds N] [--seconds S] [--game-build DIR] [--baseline DIR]

Each round runs, one after the other, the floors (bench/floor: the least a
frame of this size needs, one full-screen pass and one plain copy; as a bare
SDL2 + GLES 2 window for the start-up and the rest, and without a window,
through EGL as vulmek-frames draws the game, for the frames) and the game, on
SDL's off-screen video driver and Mesa (llvmpipe here), and prints the
medians with the game/floor ratio:
  first frame  the launch to the first frame shown: vulmek --frames 1
               (its window and rendering sizes) against vulmek-floor first;
  passes       whole frames of that play screen, each pass (the scene, the
               television) finished and timed apart, for each setting of the
               television's layers (vulmek-frames passes): the per-pass table,
               with the cost of a pixel and the ratio to the bare frame;
  busy frame   a 7 x 9 play screen (set 2, its busiest level) as it appears,
               the camera shaking all the while (the television changes all
               over in every frame), at a 1080 x 2400 phone's rendering
               resolution (771 x 1714), drawn as the window front ends draw
               (the scene kept, shown shifted and redrawn where it changed),
               against the bare floor's two passes at that size; and the same
               frames drawn whole, scene and television; wall and CPU time
               (every thread: llvmpipe draws on its own);
  move frame   a 7 x 9 play screen (set 2, level 3) played through its
               first moves (vulmek-levels solve: slides, merges) through the
               window front ends' presenter, which draws a change only where
               it is: the frames it draws, each finished, against the floor's
               busy frame; and the same moves with every frame drawn whole;
  still frame  that play screen at rest for S seconds through the window
               front ends' presenter and loop (after its first two seconds,
               shown apart), against the floor redrawing at 30 frames a
               second: CPU, and the game's share of one core;
  exit         what sound adds to a start-up and exit (vulmek --frames 3
               with and without --no-sound), and the exit itself (--timings).
--game-build times the game (vulmek, vulmek-frames) of another build
against this build's floor; --baseline times a second game build (say the
one before a change) in the same rounds, for before/after figures from one
interleaved run (and its floor, when it is an older kind, beside the bare
ones). Nothing passes or fails.
"""
import json
import os
import statistics
import subprocess
import sys
import time


def run(args, env):
    """Runs a program with the launch time given; returns its last JSON line."""
    env = dict(env, VULMEK_BENCH_T0=f"{time.monotonic() * 1000:.3f}")
    t0 = time.monotonic()
    out = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    wall = (time.monotonic() - t0) * 1000
    lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
    if out.returncode != 0:
        sys.exit(f"compare: {' '.join(args)} failed (exit {out.returncode})")
    result = json.loads(lines[-1]) if lines else {}
    result["processMs"] = wall
    return result


def run_all(args, env):
    """Runs a program; returns every JSON line it printed."""
    out = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if out.returncode != 0:
        sys.exit(f"compare: {' '.join(args)} failed (exit {out.returncode})")
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def busiest_level(source):
    with open(os.path.join(source, "leveldata", "LevelBuildHard.json"), encoding="utf-8") as f:
        levels = json.load(f)["levels"]
    best = max(levels, key=lambda l: sum(1 for x in l["LevelChosen"] if x))
    return best["name"][len("Level"):]


class Game:
    """One game build's programs and what its rounds measured."""

    def __init__(self, label, build, env):
        self.label, self.build = label, build
        self.frames = os.path.join(build, "bench", "frames", "vulmek-frames")
        self.game = os.path.join(build, "app", "desktop", "vulmek")
        for p in (self.frames, self.game):
            if not os.access(p, os.X_OK):
                sys.exit(f"compare: {p} is not built")
        # An older game may not print its timings, draw moves or time its passes.
        helptext = subprocess.run([self.game, "--help"], env=env, stdout=subprocess.PIPE, text=True).stdout
        self.timings = ["--timings"] if "--timings" in helptext else []
        usage = subprocess.run([self.frames], env=env, stderr=subprocess.PIPE, text=True).stderr
        self.has_moves, self.has_passes = "move" in usage, "passes" in usage
        self.got = {k: [] for k in ("first", "busy", "busyWhole", "move", "moveWhole", "still", "sound", "silent",
                                    "exit", "passes")}


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    build = argv[1]
    opts = {"--rounds": "3", "--seconds": "10", "--game-build": build, "--baseline": ""}
    for i in range(2, len(argv) - 1, 2):
        if argv[i] not in opts:
            sys.exit(f"compare: unknown option {argv[i]}")
        opts[argv[i]] = argv[i + 1]
    rounds, seconds = int(opts["--rounds"]), opts["--seconds"]
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    floor = os.path.join(build, "bench", "floor", "vulmek-floor")
    bare = os.path.join(build, "bench", "floor", "vulmek-floor-bare")
    for p in (floor, bare):
        if not os.access(p, os.X_OK):
            sys.exit(f"compare: {p} is not built")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", VULMEK_NO_CAMERA="1")
    games = [Game("game", opts["--game-build"], env)]
    if opts["--baseline"]:
        games.append(Game("baseline", opts["--baseline"], env))
    # The baseline's own floor, when it is not this one (an older, heavier kind).
    old_floor = os.path.join(opts["--baseline"], "bench", "floor", "vulmek-floor") if opts["--baseline"] else ""
    if old_floor and (not os.access(old_floor, os.X_OK) or
                      os.access(os.path.join(opts["--baseline"], "bench", "floor", "vulmek-floor-bare"), os.X_OK)):
        old_floor = ""
    store = os.path.join(build, "bench-store.json")
    level = busiest_level(source)

    # The game's window and rendering sizes, for the floor's first frame.
    probe = run([games[0].game, "--frames", "1", "--no-sound", "--timings", "--store", store], env)
    window, render = probe["window"], probe["render"]
    floors = {k: [] for k in ("first", "busy", "bare", "old", "still")}
    # The moves: the first of the level's shortest solution, as runner lines.
    levels_tool = os.path.join(build, "tools", "vulmek-levels")
    moves = None
    if os.access(levels_tool, os.X_OK):
        solved = subprocess.run([levels_tool, "solve", os.path.join(source, "leveldata", "LevelBuildHard.json"),
                                 "Level3"], stdout=subprocess.PIPE, text=True).stdout.splitlines()
        swipes = [l for l in solved if l.startswith("swipe")][:8]
        moves = os.path.join(build, "bench-moves.sim")
        with open(moves, "w", encoding="utf-8") as f:
            f.write("".join(f"{l}\nwait 0.5\n" for l in swipes) + "key z\nwait 0.5\n")
    busy = ["busy", "--set", "2", "--level", level, "--frames", "60"]
    for _ in range(rounds):
        floors["first"].append(run([floor, "first", "--size", f"{render[0]}x{render[1]}",
                                    "--window", f"{window[0]}x{window[1]}"], env))
        floors["bare"].append(run([bare, "busy", "--size", "771x1714", "--frames", "60"], env))
        floors["busy"].append(run([floor, "busy", "--size", "771x1714", "--frames", "60"], env))
        if old_floor:
            floors["old"].append(run([old_floor, "busy", "--size", "771x1714", "--frames", "60"], env))
        for g in games:
            g.got["first"].append(run([g.game, "--frames", "1", "--no-sound", *g.timings, "--store", store], env))
            g.got["busy"].append(run([g.frames, *busy], env))
            g.got["busyWhole"].append(run([g.frames, *busy, "--whole", "1"], env))
            if g.has_passes:
                g.got["passes"].append(run_all([g.frames, "passes", "--set", "2", "--level", level, "--frames", "30"],
                                               env))
            if moves and g.has_moves:
                g.got["move"].append(run([g.frames, "move", "--set", "2", "--level", "3", "--script", moves], env))
                g.got["moveWhole"].append(run([g.frames, "move", "--set", "2", "--level", "3", "--script", moves,
                                               "--whole", "1"], env))
            g.got["sound"].append(run([g.game, "--frames", "3", "--store", store], env))
            g.got["silent"].append(run([g.game, "--frames", "3", "--no-sound", "--store", store], env))
            g.got["exit"].append(run([g.game, "--frames", "3", *g.timings, "--store", store], env))
    # The still runs last: ten seconds each.
    for _ in range(max(1, rounds // 2)):
        floors["still"].append(run([floor, "still", "--size", "771x1714", "--seconds", seconds], env))
        for g in games:
            g.got["still"].append(run([g.frames, "still", "--set", "2", "--level", level, "--seconds", seconds], env))

    def med(rows, field):
        return statistics.median(r[field] for r in rows)

    print(f"the floors of {build}, {rounds} rounds interleaved, medians:")
    fb_wall, fb_cpu = med(floors["bare"], "wallMs"), med(floors["bare"], "cpuMs")
    print(f"  bare frame    {fb_wall:7.1f} ms wall {fb_cpu:7.1f} ms CPU   (vulmek-floor-bare busy: 771x1714, a "
          f"full-screen pass and a plain copy, glFinish each frame, no window)")
    print(f"  window frame  {med(floors['busy'], 'wallMs'):7.1f} ms wall {med(floors['busy'], 'cpuMs'):7.1f} ms CPU"
          f"   (vulmek-floor busy: the same two passes into an SDL window, swapped)")
    if floors["old"]:
        ow, oc = med(floors["old"], "wallMs"), med(floors["old"], "cpuMs")
        print(f"  older floor   {ow:7.1f} ms wall {oc:7.1f} ms CPU   ({old_floor} busy: the floor before, "
              f"{ow / fb_wall:.2f} x wall and {oc / fb_cpu:.2f} x CPU the bare frame)")
    for g in games:
        got = g.got
        print(f"{g.label} {g.build} against the bare floors:")
        if all("firstFrameMs" in r for r in got["first"]):
            gf, ff, what = med(got["first"], "firstFrameMs"), med(floors["first"], "wallMs"), "launch to the first frame"
        else:  # a game without --timings: launch to exit after one frame, both
            gf, ff, what = med(got["first"], "processMs"), med(floors["first"], "processMs"), \
                "launch to exit after one frame"
        print(f"  first frame   game {gf:7.1f} ms  floor {ff:7.1f} ms  ratio {gf / ff:5.2f}"
              f"   ({what}; window {window[0]}x{window[1]}, rendering {render[0]}x{render[1]})")
        gp, fp = med(got["first"], "processMs"), med(floors["first"], "processMs")
        print(f"  one frame     game {gp:7.1f} ms  floor {fp:7.1f} ms  ratio {gp / fp:5.2f}   (launch to exit after one frame)")
        b = got["busyWhole"][0]
        for field, what in (("wallMs", "wall"), ("cpuMs", "CPU ")):
            gb, gw, f = med(got["busy"], field), med(got["busyWhole"], field), med(floors["bare"], field)
            print(f"  busy frame    game {gb:7.1f} ms  floor {f:7.1f} ms  ratio {gb / f:5.2f}   ({what}, 771x1714, "
                  f"level {level} of set 2, the camera shaking: {got['busy'][0].get('keptFrames', 0)} of "
                  f"{got['busy'][0]['frames']} frames with the scene kept)")
            print(f"  whole frame   game {gw:7.1f} ms  floor {f:7.1f} ms  ratio {gw / f:5.2f}   ({what}, the same frames "
                  f"each drawn whole, scene and television, {b['quads']} quads)")
        if got["move"]:
            m = got["move"][0]
            for field, what in (("wallMs", "wall"), ("cpuMs", "CPU ")):
                gm, gw, f = med(got["move"], field), med(got["moveWhole"], field), med(floors["bare"], field)
                print(f"  move frame    game {gm:7.1f} ms  floor {f:7.1f} ms  ratio {gm / f:5.2f}   ({what}, 771x1714, "
                      f"level 3 of set 2: {m['drawn']} frames drawn, {m['partialFrames']} in part; every one whole: "
                      f"{gw:.1f} ms, ratio {gw / f:.2f})")
        gs, fs = med(got["still"], "cpuMs"), med(floors["still"], "cpuMs")
        share = med(got["still"], "coreShare")
        first = got["still"][0]
        print(f"  still frame   game {gs:7.1f} ms  floor {fs:7.1f} ms  ratio {gs / fs:5.3f}   (CPU over {seconds} s "
              f"against the window floor redrawing at 30 a second; the game {share * 100:.1f} % of one core, "
              f"{first.get('fullFrames', '?')} whole and {first.get('ambientFrames', '?')} cheap frames drawn; its "
              f"first 2 s before: {first.get('settleCpuMs', 0):.0f} ms CPU, {first.get('settleFullFrames', '?')} "
              f"whole frames)")
        snd, sil = med(got["sound"], "processMs"), med(got["silent"], "processMs")
        print(f"  sound         adds {snd - sil:6.1f} ms to a start-up and exit (3 frames: {snd:.0f} ms with, "
              f"{sil:.0f} ms without)"
              + (f"; exit with sound {med(got['exit'], 'exitMs'):.1f} ms" if all("exitMs" in r for r in got["exit"])
                 else ""))
        if got["passes"]:
            print(f"  a whole frame pass by pass (vulmek-frames passes, 771x1714, level {level} of set 2, the camera "
                  f"shaking; CPU ms, wall ms, CPU ns a pixel; against the bare frame {fb_cpu:.1f} ms CPU, "
                  f"{fb_wall:.1f} ms wall):")
            print(f"    {'layers':<20} {'scene':>15} {'television':>15} {'frame':>13} {'ratio CPU':>9} {'wall':>5}"
                  f"   scene quads' fill (plain, shapes, glyphs, sparks)")
            for name in [r["layers"] for r in got["passes"][0]]:
                rows = [r for rs in got["passes"] for r in rs if r["layers"] == name]
                sc, tv = med(rows, "sceneCpuMs"), med(rows, "tvCpuMs")
                fc, fw = med(rows, "cpuMs"), med(rows, "wallMs")
                sp, tp = rows[0]["scenePixels"], rows[0]["tvPixels"]
                fill = "/".join(f"{x / sp:.2f}" for x in rows[0].get("quadPixels", []))
                print(f"    {name:<20} {sc:5.1f} {med(rows, 'sceneWallMs'):4.1f} {sc * 1e6 / sp:4.1f}"
                      f" {tv:5.1f} {med(rows, 'tvWallMs'):4.1f} {tv * 1e6 / tp:4.1f}"
                      f" {fc:6.1f} {fw:5.1f} {fc / fb_cpu:9.2f} {fw / fb_wall:5.2f}   {fill} x the target")


if __name__ == "__main__":
    main(sys.argv)
