#!/usr/bin/env python3
"""Writes the credits screens (text object files) into the "Ui" archive's
Menus/ folder (TarnResources/ui/Menus/):
- CreditsUiDesc.level.ot: the credits screen: under FADE (the part that fades
  out in 1 s when the game's roll leaves) a darkened background, the moving
  frame (MOVING_FRAME, its top at 55 % of the screen, 60 % wide) holding
  the line frame (LINE_FRAME, 18 pixels of 720 below the moving frame's
  top) with the hidden logo (BVK_LOGO) in its right margin, and the back
  button (BACK_BUTTON, "Back") at the bottom left, in the main menu's
  button look; 0.4 s fade;
- CreditsBigTitleUiDesc.level.ot, CreditsTitleUiDesc.level.ot,
  CreditsNameUiDesc.level.ot:
  the three line styles, each one line window (as wide as the line frame)
  holding its LABEL: big gold titles, pale gold titles with a gap above
  them and white names, each style's line a little taller than its text.
Sizes are fractions of the 720-pixel screen the harness shows (the line
windows use absolute sizes of the screen). Deterministic, so rerunning it
rewrites the same bytes:

    python3 TarnResources/ui/make_credits_screens.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
MENUS = os.path.join(HERE, "Menus")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
from tarn_ui_level import *  # noqa: F401,F403

def credits_screen():
    lv = Level("CreditsUiDesc.level.ot", "credits", 95, WITH_BUTTON)
    lv.add("graph", graph())
    go = lv.add("windowgo", [])  # filled below, once the children are numbered
    background = lv.add("picture", element("BACKGROUND", (0.5, 0.5), (1, 1)) +
                        [s("ui"), s("TitleBackground.png"), f(0.3), f(0.3), f(0.36), f(1), b(0), f(0), f(0), f(1), f(1), f(1)])
    # Hidden until the roll places it beside its line, in the right margin.
    logo = lv.add("picture", element("BVK_LOGO", (1.05, 0), (0.125, 0.1111), (0, 0), abs_size=True, visible=False) +
                  [s("ui"), s("TitleLogo.png"), f(1), f(1), f(1), f(1), b(0), f(0), f(0), f(1), f(1), f(2)])
    line_frame = lv.add("desc", element("LINE_FRAME", (0.5, 0.25), (1, 1), (0.5, 0), children=[logo]))
    moving = lv.add("desc", element("MOVING_FRAME", (0.5, 0.55), (0.6, 0.1), (0.5, 0), children=[line_frame]))
    # The main menu's button, its look from the style object below.
    no_textures = [""] * 5
    button = lv.add("button", element("BACK_BUTTON", (0.12, 0.93), (0.16, 0.07)) + [u(1)] +
                    button_style_body(lv, no_textures, ["", "", ""], [1] * 40) + [s("MenuButton")] +
                    sentence("Menus.csv", "ENGAGE_BACK") + [s("Back")] + [s("")] * 10 + [f(1)] * 20)
    # What fades out when the game's roll leaves.
    fade = lv.add("desc", element("FADE", (0.5, 0.5), (1, 1), children=[background, moving, button], fade=1.0))
    root = element("CREDITS_SCREEN", (0.5, 0.5), (1, 1), children=[fade], fade=0.4)
    lv.objects[go] = ("windowgo", window_go(lv, "CreditsScreen", root))
    colours = [1] * 20 + [0.85, 0.88, 0.95, 1, 1, 1, 1, 1, 0.8, 1, 1, 1, 0.2, 0.12, 0.02, 1, 0.6, 0.6, 0.6, 1]
    style = lv.add("buttonstylego", go_header("MenuButton") + edition(lv) + button_style_body(
        lv, ["ButtonStandard.png", "ButtonHovered.png", "ButtonPressed.png", "ButtonActive.png", "ButtonDisabled.png"],
        ["menu_activate.wav", "menu_refuse.wav", "menu_hover.wav"], colours))
    finish(lv, [style, go], MENUS)


def line_style(name, short_id, serial, line_height, label_top, colour, text_height):
    lv = Level(name, short_id, serial, BASE)
    lv.add("graph", graph())
    go = lv.add("windowgo", [])
    text = lv.add("label", label(lv, "LABEL", (0.5, label_top), (1, 0.5), (0.5, 0), colour, text_height))
    root = element("LINE", (0.5, 0), (0.6, line_height), (0.5, 0), children=[text], abs_size=True)
    lv.objects[go] = ("windowgo", window_go(lv, name.split(".")[0].replace("UiDesc", ""), root))
    finish(lv, [go], MENUS)


credits_screen()
line_style("CreditsBigTitleUiDesc.level.ot", "creditsbigtitle", 94, 0.12, 0.1, (1, 0.84, 0.45, 1), 0.07)
line_style("CreditsTitleUiDesc.level.ot", "creditstitle", 93, 0.08, 0.4, (0.98, 0.9, 0.66, 1), 0.042)
line_style("CreditsNameUiDesc.level.ot", "creditsname", 92, 0.05, 0, (1, 1, 1, 1), 0.034)
