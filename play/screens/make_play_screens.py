#!/usr/bin/env python3
"""Writes the four play screens' layouts (screens/EasyGrid.json, EasyGrid2nd.json,
NotEasyGrid.json, NotEasyGrid2nd.json) from one template.

template.json is the play screen as all four share it; variants.json gives each
screen its values. In the template:
  - a string "$name" stands for the screen's value `name` (any JSON value);
  - an object carrying "$if": "name" is kept only on screens whose `name` is
    true, one carrying "$if": "name>=N" only where `name` is at least N (the
    key itself is dropped).
A screen's values are those of its sets, in order (a later set wins), then its
own. A value the template does not use, or a name with no value, is an error,
so a change to one screen cannot silently miss the others. Run from anywhere:
    python3 play/screens/make_play_screens.py            # rewrites the four layouts
    python3 play/screens/make_play_screens.py --out DIR  # writes them into DIR instead
The layouts-in-step test fails when the layouts and this folder disagree.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def load(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        return json.load(f)


def fill(node, values, where):
    """The template node with every "$name" replaced and every "$if" decided."""
    if isinstance(node, str) and node.startswith("$"):
        name = node[1:]
        if name not in values:
            raise SystemExit(f"{where}: no value for {node}")
        return values[name]
    if isinstance(node, list):
        out = []
        for i, item in enumerate(node):
            if isinstance(item, dict) and "$if" in item:
                flag, _, least = item["$if"].partition(">=")
                if flag not in values:
                    raise SystemExit(f"{where}[{i}]: no value for \"$if\": \"{flag}\"")
                if not (values[flag] >= int(least) if least else values[flag]):
                    continue
                item = {k: v for k, v in item.items() if k != "$if"}
            out.append(fill(item, values, f"{where}[{i}]"))
        return out
    if isinstance(node, dict):
        return {k: fill(v, values, f"{where}.{k}") for k, v in node.items()}
    return node


def dumps(node, indent=""):
    """JSON with one key a line and short lists of numbers or strings on one line."""
    inner = indent + " "
    if isinstance(node, dict):
        if not node:
            return "{}"
        items = [f"{inner}{json.dumps(k, ensure_ascii=False)}: {dumps(v, inner)}" for k, v in node.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    if isinstance(node, list):
        if all(not isinstance(x, (dict, list)) for x in node):
            return "[" + ", ".join(json.dumps(x, ensure_ascii=False) for x in node) + "]"
        return "[\n" + ",\n".join(inner + dumps(x, inner) for x in node) + "\n" + indent + "]"
    return json.dumps(node, ensure_ascii=False)


def names(node):
    """Every value name the template uses, on any screen."""
    if isinstance(node, str) and node.startswith("$"):
        return {node[1:]}
    if isinstance(node, list):
        return set().union(*(names(x) for x in node))
    if isinstance(node, dict):
        found = {node["$if"].partition(">=")[0]} if "$if" in node else set()
        return found.union(*(names(v) for k, v in node.items() if k != "$if"))
    return set()


def screen_values(variants, screen):
    variant = variants["screens"][screen]
    values = {}
    for s in variant.get("sets", []):
        values.update(variants["sets"][s])
    values.update(variant.get("values", {}))
    return values


def main(argv):
    out_dir = os.path.join(ROOT, "screens")
    if len(argv) == 3 and argv[1] == "--out":
        out_dir = argv[2]
        os.makedirs(out_dir, exist_ok=True)
    elif len(argv) != 1:
        raise SystemExit(__doc__)
    template = load("template.json")
    variants = load("variants.json")
    known = names(template)
    for screen in variants["screens"]:
        values = screen_values(variants, screen)
        doc = fill(template, values, screen)
        unused = sorted(set(values) - known)
        if unused:
            raise SystemExit(f"{screen}: values the template does not use: {', '.join(unused)}")
        with open(os.path.join(out_dir, screen + ".json"), "w", encoding="utf-8") as f:
            f.write(dumps(doc) + "\n")


if __name__ == "__main__":
    main(sys.argv)
