#!/usr/bin/env python3
"""Writes the main menu's pictures and its screen (the "Ui" archive's
Menus/MainMenu.level.ot):
- ButtonStandard.png, ButtonPressed.png, ButtonActive.png,
  ButtonDisabled.png, 256 x 64: rounded slate bars, each state its own
  shade (pressed darker, active gold, disabled grey and faded);
- ButtonHovered.png, 1024 x 128: a 4 x 2 sheet of 256 x 64 frames of the
  bar lit in teal, a bright band sweeping from left to right over the
  eight frames;
- MenuPanel.png, 64 x 64: a dark translucent panel with a pale 4-pixel
  rim and 16-pixel corners, cut into nine parts by the split style;
- MenuArrow.png, 48 x 48: the selection arrow, a pale gold triangle
  pointing right with a dark rim;
- Menus/MainMenu.level.ot: over the title background ("BACKGROUND"), the
  logo ("LOGO", the title "Tarn", in "LOGOS"), the focus target "PLAY1A",
  and at the left "BUTTONS": the selector bar ("SELECTOR", a gold strip
  whose first child is a split picture), the arrow ("MAIN_SELECT_ARROW")
  and the zone "Menu" of seven frames stacked top to bottom,
  "MAIN_BT_CONTINUE", "MAIN_BT_NEW", "MAIN_BT_CHAPTERS",
  "MAIN_BT_SETTINGS", "MAIN_BT_CREDIT", "MAIN_BT_QUIT" and the hidden
  "MAIN_BT_CHEAT_SELECT_SAVE", each holding its "BUTTON" (a game button
  in the "MenuButton" style, no text of its own) and its "LABEL" (the
  entry's text, centred, 0.32 of the panel wide at least); the build
  label "VERSION" at the bottom right.
- Menus/PauseMenuUiDesc.level.ot: the pause menu over play, "MAIN_BG" and
  "BLACK" under its title ("TITLE_FRAME": "LABEL", "BG", "BG_SHADOW") and two
  frames: "STANDARD_FRAME" (Resume, One/Two players,
  Options, Difficulty, Leave the camp or Abort the quest, Costumes in the
  block "CENTER_BUTTONS", Quit below it) and "KINEMATIC_FRAME" (Resume,
  Skip, a hidden Quit), each a "CENTER_FRAME" panel ("CENTER_BG") around
  the zone "MENU"; every entry holds its "BUTTON" (the "MenuButton"
  style), its gold "BG" shown while it is focused, and its "LABEL".
No gAMA chunk: the textures are drawn as their bytes say. Deterministic, so
rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_menus.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png
from tarn_ui_level import *  # noqa: F401,F403

MENUS = os.path.join(HERE, "Menus")

W, H = 256, 64


def inside(x, y, w, h, r):
    # A rounded rectangle of corner radius r.
    cx = min(max(x, r - 0.5), w - r - 0.5)
    cy = min(max(y, r - 0.5), h - r - 0.5)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def bar(fill, rim, alpha=255, band=None):
    def pixel(x, y):
        if not inside(x, y, W, H, 14):
            return (0, 0, 0, 0)
        if not inside(x - 3, y - 3, W - 6, H - 6, 11):
            return rim + (alpha,)
        c = fill
        if band is not None and abs(x - band) < 18:
            c = tuple(min(255, v + 60) for v in c)
        # A soft top light.
        light = 18 if y < H // 3 else 0
        return tuple(min(255, v + light) for v in c) + (alpha,)
    return pixel


def sheet(x, y):
    frame = (y // H) * 4 + x // W
    return bar((30, 120, 128), (190, 245, 240), band=16 + frame * 32)(x % W, y % H)


def panel(x, y):
    rim = x < 4 or y < 4 or x >= 60 or y >= 60
    return (220, 214, 190, 255) if rim else (16, 18, 32, 200)


for name, fill, rim, alpha in (
        ("ButtonStandard.png", (52, 60, 86), (150, 160, 190), 255),
        ("ButtonPressed.png", (24, 70, 74), (120, 200, 196), 255),
        ("ButtonActive.png", (180, 132, 40), (250, 226, 150), 255),
        ("ButtonDisabled.png", (70, 70, 70), (110, 110, 110), 160)):
    tarn_png.write(os.path.join(HERE, name), W, H, bar(fill, rim, alpha), gamma=False)
tarn_png.write(os.path.join(HERE, "ButtonHovered.png"), W * 4, H * 2, sheet, gamma=False)
tarn_png.write(os.path.join(HERE, "MenuPanel.png"), 64, 64, panel, gamma=False)


def arrow(x, y):
    # A right-pointing triangle: its base at x = 8, its tip at x = 42.
    half = (42 - x) * 0.5
    if 8 <= x <= 42 and abs(y - 23.5) <= half:
        inner = 11 <= x and abs(y - 23.5) <= half - 3
        return (250, 226, 150, 255) if inner else (24, 20, 12, 255)
    return (0, 0, 0, 0)


tarn_png.write(os.path.join(HERE, "MenuArrow.png"), 48, 48, arrow, gamma=False)

# --- the screen ------------------------------------------------------------------------------------

SCREEN = WITH_BUTTON + ["navigable", "zone", "split", "splitstyle", "textstyle"]
SCREEN = list(dict.fromkeys(SCREEN))
# The entries top to bottom: frame, text id, text.
ENTRIES = [("MAIN_BT_CONTINUE", "MENU_CONTINUE", "Continue"), ("MAIN_BT_NEW", "MENU_NEW", "New game"),
           ("MAIN_BT_CHAPTERS", "MENU_CHAPTERS", "Chapters"), ("MAIN_BT_SETTINGS", "MENU_SETTINGS", "Settings"),
           ("MAIN_BT_CREDIT", "MENU_CREDITS", "Credits"), ("MAIN_BT_QUIT", "MENU_QUIT", "Quit"),
           ("MAIN_BT_CHEAT_SELECT_SAVE", "MENU_CHEAT_SAVES", "Debug saves")]
# Of the zone's height: each frame's height and the step between frames.
FRAME_H, FRAME_STEP = 0.115, 0.135


def centred_label(lv, ident, pos, size, text_id, temp, colour, height, pivot=(0.5, 0.5)):
    return label(lv, ident, pos, size, pivot, colour, height, "Menus.csv" if text_id else "", text_id, temp)


def main_menu():
    lv = Level("MainMenu.level.ot", "mainmenu", 97, SCREEN)
    lv.add("graph", graph())
    go = lv.add("windowgo", [])
    background = lv.add("picture", picture("BACKGROUND", (0.5, 0.5), (1, 1), "ui/TitleBackground.png"))
    logo = lv.add("label", centred_label(lv, "LOGO", (0.5, 0.5), (1, 1), "TITLE_NAME", "Tarn", (0.98, 0.9, 0.66, 1), 0.09))
    logos = lv.add("desc", container("LOGOS", (0.5, 0.14), (0.6, 0.14), children=[logo], fade=0.5))
    focus = lv.add("desc", container("PLAY1A", (0.5, 0.5), (0.01, 0.01)))
    frames = []
    for i, (ident, text_id, temp) in enumerate(ENTRIES):
        button = lv.add("button", element("BUTTON", (0.5, 0.5), (1, 0.86)) + [u(1)] +
                        button_style_body(lv, [""] * 5, ["", "", ""], [1] * 40) + [s("MenuButton")] +
                        sentence("", "") + [s("")] + [s("")] * 10 + [f(1)] * 20)
        text = lv.add("label", centred_label(lv, "LABEL", (0.5, 0.5), (1, 1), text_id, temp, (1, 1, 1, 1), 0.042))
        up = ENTRIES[i - 1][0] if i > 0 else ""
        down = ENTRIES[i + 1][0] if i + 1 < len(ENTRIES) else ""
        frames.append(lv.add("navigable", element(ident, (0, FRAME_STEP * i), (0.72, FRAME_H), (0, 0), [button, text]) +
                             [s(up), s(down), s(""), s("")]))
    zone = lv.add("zone", container("Menu", (0.08, 0), (0.92, 1), (0, 0), children=frames))
    bar = lv.add("split", split(lv, "BAR", (0, 0), (1, 1), "Textures/White.png", (0.98, 0.78, 0.3, 0.85), (0, 0)))
    selector = lv.add("desc", container("SELECTOR", (0, 0), (0.9, FRAME_H), (0, 0), children=[bar]))
    arrow_picture = lv.add("picture", picture("MAIN_SELECT_ARROW", (0.08, 0), (0.07, FRAME_H), "ui/MenuArrow.png", pivot=(0, 0)))
    buttons = lv.add("desc", container("BUTTONS", (0.05, 0.3), (0.42, 0.64), (0, 0), children=[selector, zone, arrow_picture], fade=0.5))
    version = lv.add("label", label(lv, "VERSION", (0.93, 0.965), (0.12, 0.04), (0.5, 0.5), (0.7, 0.74, 0.82, 1), 0.028))
    root = container("MAIN_MENU", (0.5, 0.5), (1, 1), children=[background, logos, focus, buttons, version], fade=0.3)
    # Built when its level registers, as a level shown on its own (the menu
    # state builds it from the level either way).
    lv.objects[go] = ("windowgo", window_go(lv, "MainMenu", root, auto_build=True))
    finish(lv, [menu_button_style(lv), go], MENUS)


def menu_button_style(lv):
    # The "MenuButton" style, published by each screen that uses it.
    colours = [1] * 20 + [0.85, 0.88, 0.95, 1, 1, 1, 1, 1, 0.8, 1, 1, 1, 0.2, 0.12, 0.02, 1, 0.6, 0.6, 0.6, 1]
    return lv.add("buttonstylego", go_header("MenuButton") + edition(lv) + button_style_body(
        lv, ["ButtonStandard.png", "ButtonHovered.png", "ButtonPressed.png", "ButtonActive.png", "ButtonDisabled.png"],
        ["menu_activate.wav", "menu_refuse.wav", "menu_hover.wav"], colours))


def menu_button(lv):
    return lv.add("button", element("BUTTON", (0.5, 0.5), (1, 1)) + [u(1)] +
                  button_style_body(lv, [""] * 5, ["", "", ""], [1] * 40) + [s("MenuButton")] +
                  sentence("", "") + [s("")] + [s("")] * 10 + [f(1)] * 20)


# The pause menu's entries: navigable, text id, text, row (entries sharing a
# row stand in one place, only one of them shown).
PAUSE_BLOCK = [("BT_RESUME", "MENU_RESUME", "Resume", 0), ("BT_SOLO", "MENU_SOLO", "One player", 1),
               ("BT_COOP", "MENU_COOP", "Two players", 1), ("BT_OPTIONS", "MENU_OPTIONS", "Options", 2),
               ("BT_DIFFICULTY", "MENU_DIFFICULTY", "Difficulty", 3), ("BT_EXIT", "MENU_EXIT_CAMP", "Leave the camp", 4),
               ("BT_ABORT", "MENU_ABORT_QUEST", "Abort the quest", 4), ("BT_SKINS", "MENU_COSTUMES", "Costumes", 5)]
PAUSE_CINEMATIC = [("BT_RESUME", "MENU_RESUME", "Resume", 0), ("BT_SKIP", "MENU_SKIP", "Skip", 1), ("BT_QUIT", "MENU_QUIT", "Quit", 2)]
# Of the block's rows: the step and the height.
PAUSE_ROWS = 6


def pause_entry(lv, ident, text_id, temp, pos, size, up, down):
    # The gold "BG" marks the focused entry, hidden until then.
    bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), "Textures/White.png", (0.98, 0.78, 0.3, 1), visible=False))
    text = lv.add("label", centred_label(lv, "LABEL", (0.5, 0.5), (1, 1), text_id, temp, (1, 1, 1, 1), 0.036))
    return lv.add("navigable", element(ident, pos, size, (0, 0), [menu_button(lv), bg, text]) + [s(up), s(down), s(""), s("")])


def pause_frame(lv, ident, entries, quit_below):
    # Links: each entry to the next and back, skipping nothing (hidden ones are walked over).
    chain = [e[0] for e in entries] + (["BT_QUIT"] if quit_below else [])
    def links(name):
        i = chain.index(name)
        return (chain[i - 1] if i > 0 else "", chain[i + 1] if i + 1 < len(chain) else "")
    rows = max(e[3] for e in entries) + 1
    step = 1.0 / rows
    kids = [pause_entry(lv, ident_, text_id, temp, (0, step * row), (1, step * 0.84), *links(ident_))
            for ident_, text_id, temp, row in entries]
    if quit_below:
        block = lv.add("desc", container("CENTER_BUTTONS", (0, 0), (1, 0.72), (0, 0), children=kids))
        quit_entry = pause_entry(lv, "BT_QUIT", "MENU_QUIT", "Quit", (0, 0.88), (1, 0.1), *links("BT_QUIT"))
        kids = [block, quit_entry]
    zone = lv.add("zone", container("MENU", (0.08, 0.05), (0.84, 0.9), (0, 0), children=kids))
    bg_kind = "split"
    bg = lv.add(bg_kind, split(lv, "CENTER_BG", (0.5, 0.5), (1, 1), "ui/MenuPanel.png", (1, 1, 1, 1), corner=16))
    height = 0.72 if quit_below else 0.36
    center = lv.add("desc", container("CENTER_FRAME", (0.5, 0.5), (0.3, height), children=[bg, zone], fade=0.3))
    return lv.add("desc", container(ident, (0.5, 0.5), (1, 1), children=[center]))


def pause_menu():
    lv = Level("PauseMenuUiDesc.level.ot", "pausemenu", 96, SCREEN)
    lv.add("graph", graph())
    go = lv.add("windowgo", [])
    background = lv.add("picture", picture("MAIN_BG", (0.5, 0.5), (1, 1), "ui/TitleBackground.png", (0.55, 0.55, 0.6, 0.6)))
    black = lv.add("picture", picture("BLACK", (0.5, 0.5), (1, 1), "Textures/White.png", (0, 0, 0, 0.6)))
    # The title frame the menus' title widget fits to its text, as the options screen's.
    bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), "Textures/White.png", (0.09, 0.12, 0.22, 0.9)))
    shadow = lv.add("split", split(lv, "BG_SHADOW", (0.51, 0.58), (1, 1), "Textures/White.png", (0, 0, 0, 0.5)))
    name = centred_label(lv, "LABEL", (0.05, 0.5), (0.5, 0.8), "PAUSE_TITLE", "Pause", (0.98, 0.9, 0.66, 1), 0.06, (0, 0.5))
    name[-4] = u(0)
    name = lv.add("label", name)
    title = lv.add("desc", container("TITLE_FRAME", (0, 0.05), (0.34, 0.1), (0, 0), [shadow, bg, name]))
    standard = pause_frame(lv, "STANDARD_FRAME", PAUSE_BLOCK, True)
    kinematic = pause_frame(lv, "KINEMATIC_FRAME", PAUSE_CINEMATIC, False)
    root = container("PAUSE_MENU", (0.5, 0.5), (1, 1), children=[background, black, title, standard, kinematic], fade=0.2)
    lv.objects[go] = ("windowgo", window_go(lv, "PauseMenu", root))
    finish(lv, [menu_button_style(lv), go], MENUS)


main_menu()
pause_menu()
