#!/usr/bin/env python3
"""The fallback fonts cut down to what the game can show.

Collects every text the game can show: the string values of screens/*.json
and leveldata/*.json, the string literals of the game's C++ sources (board/,
play/, shell/: help texts, panel and bonus texts, labels made in code), the
lines of tests/render/texts.txt, and printable ASCII (numbers and names the
game writes at run time). Every character must have a glyph in each face's
chain (League Spartan, then DejaVu Sans; regular and bold): a character no
face of a chain has stops the build with the file and line that needs it.
Then writes the four fonts with only the glyphs each one draws in its chain:
League Spartan the characters it has, DejaVu Sans those League Spartan
lacks (hinting dropped: the game rasterises its own signed distance fields),
with the fonts' licences beside them. The web build packages these.

  subset_fonts.py SOURCE_DIR OUT_DIR [--list]
"""
import json
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

CHAINS = {
    "regular": ("LeagueSpartan-Medium.otf", "DejaVuSans.ttf"),
    "bold": ("LeagueSpartan-Bold.otf", "DejaVuSans-Bold.ttf"),
}
CODE_DIRS = ("board", "play", "shell")


def json_strings(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, list):
        for v in value:
            json_strings(v, out)
    elif isinstance(value, dict):
        for v in value.values():
            json_strings(v, out)


def decode_literal(body):
    """The bytes of a C++ string literal's body (escapes resolved), as UTF-8 text."""
    out = bytearray()
    i = 0
    simple = {"n": 10, "t": 9, "r": 13, "0": 0, "\\": 92, '"': 34, "'": 39, "a": 7, "b": 8, "f": 12, "v": 11, "?": 63}
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1] if i + 1 < len(body) else ""
        if e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in ("u", "U"):
            n = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + n], 16)).encode("utf-8")
            i += 2 + n
        elif e.isdigit():
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out.append(simple.get(e, ord(e) if e else 92))
            i += 2
    return out.decode("utf-8", errors="replace")


def cpp_literals(text):
    """(line, text) of every string literal of a C++ source, comments and character literals skipped."""
    found = []
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and not (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_") and text[i - 2:i] != "u8"):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            j = text.find(end, i + m.end())
            j = n if j < 0 else j
            found.append((line, text[i + m.end():j]))
            line += text.count("\n", i, j)
            i = j + len(end)
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            found.append((line, decode_literal(text[i + 1:j])))
            i = j + 1
        elif c == "'" and not (i > 0 and text[i - 1].isalnum()):  # a character literal, not a digit separator
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        else:
            i += 1
    return found


def game_texts(root):
    """(where, text) of every text the game can show."""
    texts = []
    for folder in ("screens", "leveldata"):
        d = os.path.join(root, folder)
        for name in sorted(os.listdir(d)) if os.path.isdir(d) else []:
            if not name.endswith(".json"):
                continue
            path = os.path.join(d, name)
            try:
                with open(path, encoding="utf-8") as f:
                    doc = json.load(f)
            except (OSError, ValueError) as e:
                sys.exit(f"{path}: cannot be read for its texts ({e})")
            found = []
            json_strings(doc, found)
            texts += [(f"{folder}/{name}", s) for s in found]
    for folder in CODE_DIRS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    src = f.read()
                rel = os.path.relpath(path, root)
                texts += [(f"{rel}:{line}", s) for line, s in cpp_literals(src)]
    table = os.path.join(root, "tests", "render", "texts.txt")
    if os.path.exists(table):
        with open(table, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if line and not line.startswith("#"):
                    texts.append((f"tests/render/texts.txt:{n}", line))
    texts.append(("printable ASCII", "".join(chr(c) for c in range(0x20, 0x7F))))
    return texts


def cmap(path):
    font = TTFont(path, lazy=True)
    return set(font.getBestCmap().keys())


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    root, out_dir = argv[1], argv[2]
    fonts = os.path.join(root, "assets", "fonts")
    texts = game_texts(root)
    where = {}
    for place, text in texts:
        for ch in text:
            if ord(ch) >= 0x20 and ch not in ("\u00ad", "\ufeff"):  # controls, soft hyphens and marks draw nothing
                where.setdefault(ord(ch), place)
    needed = sorted(where)
    problems = []
    keep = {}
    for face, (first, fallback) in CHAINS.items():
        has_first, has_fallback = cmap(os.path.join(fonts, first)), cmap(os.path.join(fonts, fallback))
        for cp in needed:
            if cp not in has_first and cp not in has_fallback:
                problems.append(f"{where[cp]}: U+{cp:04X} '{chr(cp)}' has no glyph in {first} nor {fallback} ({face})")
        keep[first] = [cp for cp in needed if cp in has_first]
        keep[fallback] = [cp for cp in needed if cp not in has_first and cp in has_fallback]
    if problems:
        sys.exit("fonts: a text needs a glyph the fonts do not have:\n  " + "\n  ".join(problems))
    if "--list" in argv:
        for fallback, cps in keep.items():
            print(fallback + ": " + " ".join(f"U+{cp:04X}" for cp in cps))
        return
    os.makedirs(out_dir, exist_ok=True)
    for name in sorted(os.listdir(fonts)):
        if name.startswith("LICENSE"):
            with open(os.path.join(fonts, name), "rb") as src, open(os.path.join(out_dir, name), "wb") as dst:
                dst.write(src.read())
    for fallback, cps in keep.items():
        options = subset.Options()
        options.hinting = False
        options.desubroutinize = True
        options.notdef_outline = True
        options.name_IDs = ["*"]  # the licence and the font's names stay
        options.name_languages = ["*"]
        options.layout_features = ["*"]
        options.drop_tables += ["FFTM"]
        font = TTFont(os.path.join(fonts, fallback))
        sub = subset.Subsetter(options)
        sub.populate(unicodes=cps or [0x20])
        sub.subset(font)
        target = os.path.join(out_dir, fallback)
        tmp = target + ".tmp"
        font.save(tmp)
        os.replace(tmp, target)


if __name__ == "__main__":
    main(sys.argv)
