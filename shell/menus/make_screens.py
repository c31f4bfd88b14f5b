#!/usr/bin/env python3
"""Writes the menu screens' layouts (screens/*.json) of Vulmek.

The menus share one look (background, back button, panels), and the four
level-selection screens carry one hundred buttons each, so the layouts are
generated here rather than written by hand. Run from anywhere:
    python3 shell/menus/make_screens.py            # rewrites screens/*.json
    python3 shell/menus/make_screens.py --out DIR  # writes them into DIR instead
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCREENS = os.path.join(ROOT, "screens")

BG = "1E2230FF"
GOLD = "FAD15BFF"
WHITE = "FFFFFFFF"
PRIMARY = "2A63B8FF"
SECONDARY = "323A56FF"
PANEL = "2A3045FF"
DANGER = "A33840FF"
LOCKED = "5C637DFF"
BONUS = "F2A93BFF"
SOLVED = "8FE250FF"
DIM = "000000A0"


def text(t, size, color=WHITE, bold=False, best=True, align="center"):
    d = {"text": t, "color": color, "fontSize": size, "bold": bold}
    if best:
        d["bestFit"] = True
        d["bestFitMax"] = size
    if align != "center":
        d["align"] = align
    return d


def button(name, pos, size, handlers, label=None, tag=None, color=PRIMARY, font=56, order=10, children=None,
           shape="rounded", text_color=WHITE):
    e = {"name": name, "position": [pos[0], pos[1], 0], "size": list(size), "order": order,
         "body": {"shape": shape, "color": color},
         "button": {"onClick": handlers}}
    if tag:
        e["tag"] = tag
    if label is not None:
        e["text"] = text(label, font, text_color, bold=True)
    if children:
        e["children"] = children
    return e


def label(name, pos, size, t, font, tag=None, color=WHITE, bold=True, align="center", order=5):
    e = {"name": name, "position": [pos[0], pos[1], 0], "size": list(size), "order": order,
         "text": text(t, font, color, bold=bold, align=align)}
    if tag:
        e["tag"] = tag
    return e


# Texts whose font sizes the game sets by language (the back label, the yes
# and no labels, the rules text) are laid out in design units: the element is
# drawn five times larger, so a design size of 13 shows 65 world units high
# while the text keeps the size the game writes.
TEXT_SCALE = 5


def dlabel(name, pos, size, t, font, tag=None, color=WHITE, bold=True, align="center", order=5):
    """A label in design units; pos, size and font are given in world units."""
    k = TEXT_SCALE
    e = {"name": name, "position": [pos[0], pos[1], 0], "scale": [k, k, 1],
         "size": [round(size[0] / k, 3), round(size[1] / k, 3)], "order": order,
         "text": text(t, round(font / k, 3), color, bold=bold, align=align)}
    if tag:
        e["tag"] = tag
    return e


def guard(name, pos, size, order, dim=False):
    """A touch area that takes taps so that nothing under it receives them."""
    e = {"name": name, "position": [pos[0], pos[1], 0], "size": list(size), "order": order,
         "button": {"onClick": []}}
    if dim:
        e["body"] = {"shape": "rect", "color": DIM}
    return e


def base(screen, with_back=True, back_handler="back", back_tagged=True):
    els = [
        {"name": "Background", "size": [720, 1600], "order": -10, "body": {"shape": "rect", "color": BG}},
        {"name": "SceneLoader", "behaviours": ["SceneLoader", "Escape"]},
        # the front camera's picture on the tube's glass
        {"name": "MainCamera", "behaviours": ["CameraReflexNew"]},
    ]
    if with_back and back_tagged:
        els.append(button("BackButton", (-190, 690), (300, 100), [back_handler], tag="backtranslate",
                          color=SECONDARY, order=40,
                          children=[dlabel("BackLabel", (0, 0), (280, 90), "BACK", 45, tag="backtranslate",
                                           order=41)]))
    elif with_back:
        els.append(button("BackButton", (-190, 690), (300, 100), [back_handler], "<", color=SECONDARY, font=84,
                          order=40))
    return {"screen": screen, "elements": els}


def write(name, doc):
    with open(os.path.join(SCREENS, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def title(tag, t, y=560, size=(640, 130)):
    return label("Title", (0, y), size, t, 96, tag=tag, color=GOLD)


# ---------------------------------------------------------------- small pictures
def shape_part(name, x, y, w, h, shape, k, color, order, **extra):
    """One shape of a small picture drawn from shapes, its place and size scaled by k."""
    body = {"shape": shape, "color": color}
    body.update(extra)
    return {"name": name, "position": [round(x * k, 2), round(y * k, 2), 0],
            "size": [round(w * k, 2), round(h * k, 2)], "order": order, "body": body}


def trophy(pos, k=1.0, color=GOLD, order=11):
    """A cup on a stem and a foot, handles on both sides: the points the player has won."""
    ring = round(5 * k, 2)
    return {"name": "Trophy", "position": [pos[0], pos[1], 0], "children": [
        shape_part("TrophyHandleLeft", -22, 14, 26, 26, "ring", k, color, order, outline=ring),
        shape_part("TrophyHandleRight", 22, 14, 26, 26, "ring", k, color, order, outline=ring),
        shape_part("TrophyCup", 0, 14, 40, 44, "rounded", k, color, order, radius=0.45),
        shape_part("TrophyStem", 0, -14, 10, 18, "rect", k, color, order),
        shape_part("TrophyFoot", 0, -26, 36, 10, "rounded", k, color, order, radius=0.4),
    ]}


def key_icon(pos, k=1.0, color="1E2230FF", order=41):
    """A key: its bow, its shaft and two teeth. It opens a level."""
    return {"name": "KeyIcon", "position": [pos[0], pos[1], 0], "children": [
        shape_part("KeyBow", -22, 0, 30, 30, "ring", k, color, order, outline=round(7 * k, 2)),
        shape_part("KeyShaft", 10, 0, 38, 8, "rect", k, color, order),
        shape_part("KeyTooth1", 22, -8, 6, 12, "rect", k, color, order),
        shape_part("KeyTooth2", 12, -8, 6, 10, "rect", k, color, order),
    ]}


# ---------------------------------------------------------------- home
def accueil():
    d = base("Accueil", with_back=False)
    d["elements"] += [
        label("Logo", (0, 470), (660, 180), "VULMEK", 150, color=GOLD),
        button("PlayButton", (0, 150), (480, 150), ["GoToMode"], "PLAY", tag="playtranslate", font=76),
        button("OptionsButton", (0, -30), (480, 116), ["GoToOptions"], "PReSeTS", tag="presettranslate",
               color=SECONDARY, font=56),
        {"name": "ScoreButton", "tag": "score", "position": [0, -250, 0], "size": [300, 150], "order": 10,
         "body": {"shape": "outline", "color": GOLD, "outline": 6},
         "text": text("0", 96, GOLD, bold=True),
         "button": {"onClick": []},
         "behaviours": [{"class": "ScorePanelScript", "fields": {"colorDisapear": "FFFFFF00"}}],
         "children": [trophy((-100, 0), 0.9)]},
        label("ScoreHint", (0, -360), (640, 56), "Hold to see the rules", 34, tag="scorehint", color="C8CCDAFF",
              bold=False),
        {"name": "ScoreImage", "tag": "scoreImage", "position": [0, -520, 0], "size": [680, 240], "order": 4,
         "body": {"shape": "outline", "color": "FFFFFF00", "outline": 4}},
        dlabel("ScoreText", (0, -520), (640, 220), "Success a level without hints: +2 points \n Success a level "
               "with hints: +1 point \n Unlock a level: +0 point", 35, tag="scoretext", color="FFFFFF00",
               bold=False),
    ]
    write("Accueil", d)


# ---------------------------------------------------------------- options
def options():
    d = base("Options")
    d["elements"] += [
        title("presettranslate", "PReSeTS"),
        label("ColorBlindLabel", (-90, 400), (460, 90), "COLORBLIND MODe", 50, tag="colorblindtranslate",
              align="left"),
        {"name": "ColorBlindToggle", "position": [250, 400, 0], "size": [130, 66], "touchMargin": [20, 15],
         "order": 10, "toggle": {"isOn": False, "onChange": "colorBlindMode"}},
        button("LanguageButton", (0, 250), (480, 110), ["GoToColorBlindMode"], "LANGUAGeS", tag="languagetranslate",
               color=SECONDARY, font=54),
        label("MusicLabel", (0, 110), (480, 70), "MUSIC", 46, tag="musictranslate"),
        {"name": "volumeSlider", "position": [0, 35, 0], "size": [520, 50], "touchMargin": 20, "order": 10,
         "slider": {"value": 0.3, "min": 0, "max": 1}},
        label("SoundLabel", (0, -60), (480, 70), "SOUNDS", 46, tag="soundtranslate"),
        {"name": "soundSlider", "position": [0, -135, 0], "size": [520, 50], "touchMargin": 20, "order": 10,
         "slider": {"value": 0.3, "min": 0, "max": 1}},
        {"name": "SliderAudio", "behaviours": ["SliderAudio"]},
        button("ResetButton", (0, -320), (480, 110), ["resetFunction"], color=DANGER, children=[
            label("ResetIcon", (-170, 4), (80, 90), "↺", 64, order=11),
            label("ResetLabel", (30, 0), (340, 90), "ReSeT", 50, tag="resettranslate", order=11)]),
        button("CreditsButton", (0, -520), (200, 90), ["gotocredits"], "©", color=SECONDARY, font=56),
        {"name": "ResetPanel", "tag": "resetpanel", "position": [0, -60, 0], "size": [660, 640], "order": 60,
         "body": {"shape": "rounded", "color": PANEL, "radius": 0.08},
         "children": [
             guard("ResetGuard", (0, 60), (1600, 3200), 59, dim=True),
             {"name": "ResetQuestion", "tag": "levelmorepaneltext", "position": [0, 90, 0], "size": [600, 380],
              "order": 61, "text": text("Do you want to reset the game? It will erase your score and your "
                                        "progression. Try to get a better score!", 40, WHITE)},
             button("ResetYes", (-155, -220), (260, 110), ["reset"], tag="yestranslate", color=DANGER, order=62,
                    children=[dlabel("ResetYesText", (0, 0), (240, 100), "YeS", 50, tag="yestranslate", order=63)]),
             button("ResetNo", (155, -220), (260, 110), ["noReset"], tag="notranslate", color=SECONDARY, order=62,
                    children=[dlabel("ResetNoText", (0, 0), (240, 100), "NO", 50, tag="notranslate", order=63)]),
         ]},
    ]
    write("Options", d)


# ---------------------------------------------------------------- parts and difficulties
def mode():
    d = base("Mode")
    d["elements"] += [
        title("modetranslate", "PARTS"),
        button("Part1Button", (0, 200), (480, 150), ["GoToDifficulty"], "PART 1", tag="partie1translate", font=72),
        button("Part2Button", (0, -20), (480, 150), ["GoTo2ndPart"], "PART 2", tag="partie2translate", font=72),
    ]
    write("Mode", d)


def grid_icon(cols, rows, cell):
    step = cell + 4
    return {"name": "GridIcon", "position": [-150, 0, 0], "size": [cols * step, rows * step],
            "children": [{"name": "dot{i}", "position": [-(cols - 1) * step / 2, (rows - 1) * step / 2, 0],
                          "size": [cell, cell], "order": 12,
                          "body": {"shape": "rounded", "color": "FFFFFFCC", "radius": 0.25},
                          "repeat": {"count": cols * rows, "columns": cols, "step": [step, -step]}}]}


def stars(pos, lit, count=3):
    """How hard a board is, without words: one lit dot of three for easy, all three for hard."""
    return {"name": "Stars", "position": [pos[0], pos[1], 0], "children": [
        {"name": "Star%d" % (i + 1), "position": [(i - (count - 1) / 2) * 40, 0, 0], "size": [26, 26], "order": 12,
         "body": {"shape": "disc" if i < lit else "ring", "color": GOLD, **({} if i < lit else {"outline": 4})}}
        for i in range(count)]}


def difficulty(name, part_tag, part_text, easy_handler, hard_handler):
    d = base(name)
    d["elements"] += [
        title(part_tag, part_text),
        button("EasyButton", (0, 220), (520, 280), [easy_handler], color=PRIMARY, children=[
            label("EasyWord", (110, 50), (260, 80), "eASY", 56, tag="easytranslate", order=12),
            label("EasyLabel", (110, -40), (240, 90), "6 × 6", 60, order=12),
            stars((110, -105), 1), grid_icon(6, 6, 26)]),
        button("HardButton", (0, -150), (520, 280), [hard_handler], color=DANGER, children=[
            label("HardWord", (110, 50), (260, 80), "HARD", 56, tag="hardtranslate", order=12),
            label("HardLabel", (110, -40), (240, 90), "7 × 9", 60, order=12),
            stars((110, -105), 3), grid_icon(7, 9, 20)]),
    ]
    write(name, d)


# ---------------------------------------------------------------- level selection
def level_screen(name, set_no, catalogue, part_tag, part_text, play_handler, board_text):
    d = base(name)
    rows, cols, pitch_x, pitch_y = 20, 5, 128, 120
    top_y = 520
    view_h = 1060
    view_y = top_y - view_h / 2
    content_h = rows * pitch_y + 40
    # Buttons level1 … level100, five to a row, each labelled and handled by its number.
    levels = {"name": "level{i}", "tag": "levelcase", "position": [-2 * pitch_x, top_y - 20 - pitch_y / 2, 0],
              "size": [112, 100], "order": 2,
              "body": {"shape": "outline", "color": LOCKED, "outline": 5},
              "text": text("{i}", 46, LOCKED, bold=True),
              "button": {"onClick": ["Level{i}", play_handler], "pressable": False},
              "repeat": {"start": 1, "count": 100, "columns": cols, "step": [pitch_x, -pitch_y]},
              # Shown once the level is won (a tick, lower corner) and once its best is at par (a star,
              # upper corner), both clear of the number.
              "children": [
                  {"name": "Solved", "active": False, "position": [37, -31, 0], "size": [30, 30], "order": 3,
                   "text": text("\u2713", 26, SOLVED, bold=True, best=False)},
                  {"name": "Par", "active": False, "position": [37, 29, 0], "size": [30, 30], "order": 3,
                   "text": text("\u2605", 28, GOLD, bold=True, best=False)}]}
    d["elements"] += [
        {"name": catalogue, "tag": "levelbuild", "behaviours": [catalogue]},
        {"name": "LevelMore", "behaviours": [{"class": "LevelMore", "fields": {"set": set_no}}]},
        {"name": "UnlockLevel", "behaviours": [{"class": "UnlockLevel", "fields": {"colorUnlock": BONUS}},
                                               "levelbutton"]},
        label("Title", (150, 690), (360, 100), part_text, 72, tag=part_tag, color=GOLD),
        label("BoardSize", (150, 610), (360, 60), board_text, 44, color="C8CCDAFF", bold=False),
        guard("TouchGuardTop", (0, 660), (720, 280), 20),
        guard("TouchGuardBottom", (0, -670), (720, 260), 20),
        {"name": "LevelScroll", "position": [0, view_y, 0], "size": [700, view_h], "order": 1,
         "scroll": {"enabled": True, "contentHeight": content_h},
         "behaviours": ["LevelScroll"],
         "children": [{"name": "LevelGrid", "position": [0, -view_y, 0], "children": [levels]}]},
        # The bonus: a key (it opens a level) beside the number of bonuses left.
        button("LevelMoreButton", (0, -670), (270, 150), ["levelMore"], tag="levelmore", color=BONUS, order=40,
               children=[label("LevelMoreCount", (40, 0), (150, 130), "8", 80, tag="levelmore", color="1E2230FF",
                               order=41),
                         key_icon((-62, 0), 1.5)]),
        {"name": "LevelMorePanel", "tag": "levelmorepanel", "position": [0, -40, 0], "size": [660, 720],
         "order": 60, "body": {"shape": "rounded", "color": PANEL, "radius": 0.08},
         "children": [
             guard("LevelMoreGuard", (0, 40), (1600, 3200), 59, dim=True),
             {"name": "LevelMoreText", "tag": "levelmorepaneltext", "position": [0, 100, 0], "size": [600, 440],
              "order": 61, "text": text("", 40, WHITE)},
             {"name": "LevelMoreYes", "tag": "morebutton1", "position": [-155, -250, 0], "size": [260, 110],
              "order": 62, "body": {"shape": "rounded", "color": BONUS},
              "button": {"onClick": [{"handler": "yeslevelMore", "target": "LevelMore"}]},
              "children": [dlabel("LevelMoreYesText", (0, 0), (240, 100), "YeS", 50, tag="yestranslate",
                                  color="1E2230FF", order=63)]},
             {"name": "LevelMoreNo", "tag": "morebutton2", "position": [155, -250, 0], "size": [260, 110],
              "order": 62, "body": {"shape": "rounded", "color": SECONDARY},
              "button": {"onClick": [{"handler": "nolevelMore", "target": "LevelMore"}]},
              "children": [dlabel("LevelMoreNoText", (0, 0), (240, 100), "NO", 50, tag="notranslate", order=63)]},
             {"name": "LevelMoreOk", "tag": "morebutton3", "position": [0, -250, 0], "size": [260, 110],
              "order": 62, "body": {"shape": "rounded", "color": SECONDARY},
              "button": {"onClick": [{"handler": "nolevelMore", "target": "LevelMore"}]},
              "children": [dlabel("LevelMoreOkText", (0, 0), (240, 100), "OK", 50, order=63)]},
         ]},
    ]
    write(name, d)


# ---------------------------------------------------------------- language, credits
def language():
    d = base("colorblind mode", back_handler="GoToOptions", back_tagged=False)
    toggles = []
    for i, (n, word, h) in enumerate([("En", "English", "Langueen"), ("Fr", "Français", "LangueFr"),
                                      ("De", "Deutsch", "LangueDe"), ("Es", "Español", "LangueSp")]):
        y = 220 - i * 150
        # Rows 150 apart: the touch areas overlap a little, so a press anywhere between two
        # toggles goes to the nearer one.
        toggles.append({"name": "Toggle" + n, "position": [200, y, 0], "size": [130, 66], "touchMargin": [40, 45],
                        "order": 10,
                        "toggle": {"isOn": i == 0, "onChange": h, "group": "languages"}})
        toggles.append(label("Label" + n, (-110, y), (380, 90), word, 56, bold=False, align="left"))
    d["elements"] += [
        title("languagetranslate", "LANGUAGeS"),
        label("Subtitle", (0, 420), (640, 90), "CHOOSe A LANGUAGe:", 48, tag="languagetranslate1",
              color=WHITE),
        {"name": "LanguageToggles", "children": toggles},
    ]
    write("colorblind mode", d)


def credits():
    d = base("Credits", back_handler="GoToOptions")
    body = ("Version 0.1.0\n\n"
            "Fonts\n"
            "League Spartan: SIL OFL 1.1\n"
            "DejaVu Sans: Bitstream Vera licence\n\n"
            "Libraries\n"
            "SDL2: zlib licence\n"
            "SDL2_mixer: zlib licence\n"
            "stb: public domain or MIT licence\n"
            "nlohmann/json: MIT licence")
    d["elements"] += [
        label("Logo", (0, 520), (640, 150), "VULMEK", 120, color=GOLD),
        label("CreditsTitle", (0, 400), (640, 90), "CReDITS", 64, tag="creditstranslate", color=WHITE),
        {"name": "CreditsText", "tag": "creditstext", "position": [0, -80, 0], "size": [640, 820], "order": 5,
         "text": text(body, 38, WHITE)},
    ]
    write("Credits", d)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--out":
        SCREENS = sys.argv[2]
        os.makedirs(SCREENS, exist_ok=True)
    accueil()
    options()
    mode()
    difficulty("Difficulty", "partie1translate", "PART 1", "GoToEasy", "GoToNotEasy")
    difficulty("Difficulty 1", "partie2translate", "PART 2", "GoToEasy2nd", "GoToNotEasy2nd")
    level_screen("Easy", 1, "LevelBuild", "partie1translate", "PART 1", "GoToEasyGrid", "6 × 6")
    level_screen("NotEasy", 2, "LevelBuildHard", "partie1translate", "PART 1", "GoToNotEasyGrid", "7 × 9")
    level_screen("Easy 1", 3, "LevelBuild2nd", "partie2translate", "PART 2", "GoToEasyGrid2nd", "6 × 6")
    level_screen("NotEasy 1", 4, "LevelBuildHard2nd", "partie2translate", "PART 2", "GoToNotEasyGrid2nd", "7 × 9")
    language()
    credits()
