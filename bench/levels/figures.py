#!/usr/bin/env python3
"""Per-set figures of puzzle against walk, from `vulmek-levels analyse` output.

    build/ci/tools/vulmek-levels analyse leveldata/LevelBuild.json > /tmp/LevelBuild.txt
    bench/levels/figures.py leveldata/schedule/LevelBuild.json /tmp/LevelBuild.txt

Prints: the careful player's (no slips) and the slipping player's mean win share; the
share of levels 34-100 (samples apart) the careful player always wins (>= 99 % of
attempts), and of the finales and spikes; the partial rank correlation of the score
with the slipping player's expected moves to a first win, L held fixed; the share of
circle-erasing tiles of levels 34-100 that walk straight; neighbours per element and
the isolated share on the designed boards; the longest run of neighbouring levels that
need the same kinds.
"""
import json
import math
import sys


def ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    r = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            r[order[k]] = (i + j) / 2.0
        i = j + 1
    return r


def pearson(x, y):
    n = len(x)
    mx, my = sum(x) / n, sum(y) / n
    sxy = sum((a - mx) * (b - my) for a, b in zip(x, y))
    sxx = sum((a - mx) ** 2 for a in x)
    syy = sum((b - my) ** 2 for b in y)
    return sxy / math.sqrt(sxx * syy) if sxx > 0 and syy > 0 else 0.0


def partial_rank(x, y, z):
    rx, ry, rz = ranks(x), ranks(y), ranks(z)
    xy, xz, yz = pearson(rx, ry), pearson(rx, rz), pearson(ry, rz)
    d = math.sqrt(max(1e-12, (1 - xz * xz) * (1 - yz * yz)))
    return (xy - xz * yz) / d


def parse(path):
    levels = {}
    for line in open(path):
        if line.startswith('#') or '[' not in line:
            continue
        head, rest = line.split('[', 1)
        kinds, tail = rest.split(']', 1)
        h = head.split()
        t = tail.split()
        name = h[0].split('/')[1]
        if h[1] == '-':
            continue
        careful, slipping = t[4], t[5]
        walks, erasing = t[8].split('/')
        levels[name] = {
            'L': int(h[1]),
            'score': float(t[2]),
            'careful': float(careful.split('%')[0]) / 100,
            'slipping': float(slipping.split('%')[0]) / 100,
            'effort': float(slipping.split('/')[1].rstrip('+*')),
            'upper': slipping.endswith('*'),
            'neighbours': float(t[6]),
            'isolated': float(t[7]) / 100,
            'straight': int(walks),
            'erasing': int(erasing),
            'needs': tuple(sorted(k.split(':')[0] for k in kinds.split() if k != '-' and k.split(':')[2].startswith('N'))),
        }
    return levels


def number(name):
    digits = ''.join(ch for ch in name[5:] if ch.isdigit())
    return int(digits) if name[5:].isdigit() else None


def main():
    schedule = json.load(open(sys.argv[1]))
    levels = parse(sys.argv[2])
    entries = {e['name']: e for e in schedule['levels']}
    regular = [n for n in levels if number(n) is not None and number(n) <= 100]
    regular.sort(key=number)
    designed = [n for n in regular if entries[n]['role'] != 'sample']
    late = [n for n in designed if number(n) >= 34]
    peaks = [n for n in designed if entries[n]['role'] == 'finale' or entries[n].get('spike')]
    always = lambda ns: sum(levels[n]['careful'] >= 0.99 for n in ns)
    mean = lambda key, ns: sum(levels[n][key] for n in ns) / len(ns)
    print(f"{schedule['catalogue']}:")
    print(f"  win share, mean over levels 1-100: careful {100 * mean('careful', regular):.1f} %, "
          f"slipping {100 * mean('slipping', regular):.1f} %")
    print(f"  careful player always wins: {always(late)} of {len(late)} levels 34-100 "
          f"({100 * always(late) / len(late):.0f} %), {always(peaks)} of {len(peaks)} finales and spikes "
          f"({100 * always(peaks) / len(peaks):.0f} %)")
    L = [levels[n]['L'] for n in regular]
    score = [levels[n]['score'] for n in regular]
    effort = [levels[n]['effort'] for n in regular]
    print(f"  rank correlation with the player's effort: score {pearson(ranks(score), ranks(effort)):.2f}, "
          f"L {pearson(ranks(L), ranks(effort)):.2f}; partial (L held fixed) {partial_rank(score, effort, L):.2f}")
    hard = sorted(regular, key=lambda n: -levels[n]['score'])
    print(f"  hardest by score: {', '.join(hard[:5])}; by the player: "
          f"{', '.join(sorted(regular, key=lambda n: -levels[n]['effort'])[:5])}")
    straight = sum(levels[n]['straight'] for n in late)
    erasing = sum(levels[n]['erasing'] for n in late)
    print(f"  straight walks in levels 34-100: {straight} of {erasing} erasing tiles ({100 * straight / max(1, erasing):.0f} %)")
    print(f"  designed boards: {mean('neighbours', designed):.2f} neighbours per element, "
          f"isolated {100 * mean('isolated', designed):.0f} % (means over the boards)")
    best, run, start, best_start = 0, 0, None, None
    previous = None
    for n in regular:
        needs = levels[n]['needs']
        run = run + 1 if needs == previous else 1
        if run == 1:
            start = n
        if run > best:
            best, best_start, best_end = run, start, n
        previous = needs
    print(f"  longest run of one idea: {best} levels ({best_start}-{best_end}: {'+'.join(levels[best_end]['needs']) or 'no special'})")


if __name__ == '__main__':
    main()
