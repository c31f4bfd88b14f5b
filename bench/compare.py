#!/usr/bin/env python3
"""The game against the floor, in one interleaved run (./run bench runs it).

  compare.py BUILD_DIR [--rounds N] [--seconds S] [--game-build DIR]

Each round runs, one after the other, the floor (bench/floor: a bare SDL2 +
GLES 2 window, one scene pass and one post-process pass) and the game, on
SDL's off-screen video driver and Mesa (llvmpipe here), and prints the
medians with the game/floor ratio:
  first frame  the launch to the first frame shown: vulmek --frames 1
               (its window and rendering sizes) against vulmek-floor first;
  busy frame   a 7 x 9 play screen (set 2, its busiest level) as it appears,
               the camera shaking all the while (the television changes all
               over in every frame), at a 1080 x 2400 phone's rendering
               resolution (771 x 1714), drawn as the window front ends draw
               (the scene kept, shown shifted and redrawn where it changed),
               against the floor's two passes at that size; and the same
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
against this build's floor (before/after figures). Nothing passes or fails.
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


def busiest_level(source):
    with open(os.path.join(source, "leveldata", "LevelBuildHard.json"), encoding="utf-8") as f:
        levels = json.load(f)["levels"]
    best = max(levels, key=lambda l: sum(1 for x in l["LevelChosen"] if x))
    return best["name"][len("Level"):]


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    build = argv[1]
    opts = {"--rounds": "3", "--seconds": "10", "--game-build": build}
    for i in range(2, len(argv) - 1, 2):
        if argv[i] not in opts:
            sys.exit(f"compare: unknown option {argv[i]}")
        opts[argv[i]] = argv[i + 1]
    rounds, seconds, game_build = int(opts["--rounds"]), opts["--seconds"], opts["--game-build"]
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    floor = os.path.join(build, "bench", "floor", "vulmek-floor")
    frames = os.path.join(game_build, "bench", "frames", "vulmek-frames")
    game = os.path.join(game_build, "app", "desktop", "vulmek")
    for p in (floor, frames, game):
        if not os.access(p, os.X_OK):
            sys.exit(f"compare: {p} is not built")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", VULMEK_NO_CAMERA="1")
    store = os.path.join(build, "bench-store.json")
    level = busiest_level(source)
    # An older game may not print its timings.
    helptext = subprocess.run([game, "--help"], env=env, stdout=subprocess.PIPE, text=True).stdout
    timings = ["--timings"] if "--timings" in helptext else []

    # The game's window and rendering sizes, for the floor's first frame.
    probe = run([os.path.join(build, "app", "desktop", "vulmek"), "--frames", "1", "--no-sound", "--timings",
                 "--store", store], env)
    window, render = probe["window"], probe["render"]
    got = {k: [] for k in ("gFirst", "fFirst", "gBusy", "gBusyWhole", "fBusy", "gMove", "gMoveWhole", "gStill", "fStill",
                           "sound", "silent", "exit")}
    # The moves: the first of the level's shortest solution, as runner lines.
    levels_tool = os.path.join(build, "tools", "vulmek-levels")
    moves = None
    if os.access(levels_tool, os.X_OK) and "move" in subprocess.run(
            [frames], env=env, stderr=subprocess.PIPE, text=True).stderr:
        solved = subprocess.run([levels_tool, "solve", os.path.join(source, "leveldata", "LevelBuildHard.json"),
                                 "Level3"], stdout=subprocess.PIPE, text=True).stdout.splitlines()
        swipes = [l for l in solved if l.startswith("swipe")][:8]
        moves = os.path.join(build, "bench-moves.sim")
        with open(moves, "w", encoding="utf-8") as f:
            f.write("".join(f"{l}\nwait 0.5\n" for l in swipes) + "key z\nwait 0.5\n")
    for _ in range(rounds):
        got["fFirst"].append(run([floor, "first", "--size", f"{render[0]}x{render[1]}",
                                  "--window", f"{window[0]}x{window[1]}"], env))
        got["gFirst"].append(run([game, "--frames", "1", "--no-sound", *timings, "--store", store], env))
        got["fBusy"].append(run([floor, "busy", "--size", "771x1714", "--frames", "60"], env))
        got["gBusy"].append(run([frames, "busy", "--set", "2", "--level", level, "--frames", "60"], env))
        got["gBusyWhole"].append(run([frames, "busy", "--set", "2", "--level", level, "--frames", "60",
                                      "--whole", "1"], env))
        if moves:
            got["gMove"].append(run([frames, "move", "--set", "2", "--level", "3", "--script", moves], env))
            got["gMoveWhole"].append(run([frames, "move", "--set", "2", "--level", "3", "--script", moves,
                                          "--whole", "1"], env))
        got["sound"].append(run([game, "--frames", "3", "--store", store], env))
        got["silent"].append(run([game, "--frames", "3", "--no-sound", "--store", store], env))
        got["exit"].append(run([game, "--frames", "3", *timings, "--store", store], env))
    # The still runs last: ten seconds each.
    for _ in range(max(1, rounds // 2)):
        got["fStill"].append(run([floor, "still", "--size", "771x1714", "--seconds", seconds], env))
        got["gStill"].append(run([frames, "still", "--set", "2", "--level", level, "--seconds", seconds], env))

    med = lambda key, field: statistics.median(r[field] for r in got[key])
    print(f"game {game_build} against the floor {floor}, {rounds} rounds interleaved, medians:")
    if all("firstFrameMs" in r for r in got["gFirst"]):
        gf, ff, what = med("gFirst", "firstFrameMs"), med("fFirst", "wallMs"), "launch to the first frame"
    else:  # a game without --timings: launch to exit after one frame, both
        gf, ff, what = med("gFirst", "processMs"), med("fFirst", "processMs"), "launch to exit after one frame"
    print(f"  first frame   game {gf:7.1f} ms  floor {ff:7.1f} ms  ratio {gf / ff:5.2f}"
          f"   ({what}; window {window[0]}x{window[1]}, rendering {render[0]}x{render[1]})")
    gp, fp = med("gFirst", "processMs"), med("fFirst", "processMs")
    print(f"  one frame     game {gp:7.1f} ms  floor {fp:7.1f} ms  ratio {gp / fp:5.2f}   (launch to exit after one frame)")
    b = got["gBusyWhole"][0]
    for field, what in (("wallMs", "wall"), ("cpuMs", "CPU ")):
        g, gw, f = med("gBusy", field), med("gBusyWhole", field), med("fBusy", field)
        print(f"  busy frame    game {g:7.1f} ms  floor {f:7.1f} ms  ratio {g / f:5.2f}   ({what}, 771x1714, "
              f"level {level} of set 2, the camera shaking: {got['gBusy'][0].get('keptFrames', 0)} of "
              f"{got['gBusy'][0]['frames']} frames with the scene kept; every one whole: {gw:.1f} ms, "
              f"ratio {gw / f:.2f}, {b['quads']} quads)")
    if moves:
        m = got["gMove"][0]
        for field, what in (("wallMs", "wall"), ("cpuMs", "CPU ")):
            g, gw, f = med("gMove", field), med("gMoveWhole", field), med("fBusy", field)
            print(f"  move frame    game {g:7.1f} ms  floor {f:7.1f} ms  ratio {g / f:5.2f}   ({what}, 771x1714, level 3 "
                  f"of set 2: {m['drawn']} frames drawn, {m['partialFrames']} in part; every one whole: "
                  f"{gw:.1f} ms, ratio {gw / f:.2f})")
    g, f = med("gStill", "cpuMs"), med("fStill", "cpuMs")
    share = med("gStill", "coreShare")
    first = got["gStill"][0]
    print(f"  still frame   game {g:7.1f} ms  floor {f:7.1f} ms  ratio {g / f:5.3f}   (CPU over {seconds} s; the game "
          f"{share * 100:.1f} % of one core, {first.get('fullFrames', '?')} whole and "
          f"{first.get('ambientFrames', '?')} cheap frames drawn; its first 2 s before: "
          f"{first.get('settleCpuMs', 0):.0f} ms CPU, {first.get('settleFullFrames', '?')} whole frames)")
    snd, sil = med("sound", "processMs"), med("silent", "processMs")
    print(f"  sound         adds {snd - sil:6.1f} ms to a start-up and exit (3 frames: {snd:.0f} ms with, {sil:.0f} ms without);"
          + (f" exit with sound {med('exit', 'exitMs'):.1f} ms" if all("exitMs" in r for r in got["exit"]) else ""))


if __name__ == "__main__":
    main(sys.argv)
