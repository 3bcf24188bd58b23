#!/usr/bin/env python3
"""Writes the options menu's screen, Menus/OptionMenuUiDesc.level.ot, into the "Ui"
archive's Menus/ folder: over MAIN_BG and BLACK, the title "Options", the
tabs CATEGORIES_FRAME_PC (CATEG_0 audio, CATEG_1 controls, CATEG_2 graphics,
each with BUTTON, its highlight BG and LABEL; the shoulder prompts LEFT_INPUT
and RIGHT_INPUT beside them), the hidden CATEGORIES_FRAME_CONSOLE, and
CONTENT_FRAME holding the three pages CATEG_0_FRAME .. CATEG_2_FRAME:
scroll panels, each with its NAVIGATION_FRAME (the menu moves it into the
panel's content layer and fills it with option rows); the controls page
also holds the pad pictures XONE_CONTROLLER, PS4_CONTROLLER and
SWITCH_CONTROLLER, hidden. Below: NEED_REBOOT_TITLE, OTHER_INPUT with its
INPUT and LABEL (the reset or vibration hint), and the back and select
prompts. And the option rows, each OPTION_ELEMENT with its OPTION_NAV
holding BACKGROUND (the focus mark: the menu colours it), MAIN_BUTTON,
TITLE_LABEL and the kind's value part:
- Menus/OptionMenuStringElementUiDesc.level.ot (choices) and
  OptionMenuToggleElementUiDesc.level.ot (on/off): VALUE_LABEL between
  LEFT_BUTTON and RIGHT_BUTTON, each with its arrow (LEFT, RIGHT);
- Menus/OptionMenuGaugeElementUiDesc.level.ot (ratios): VALUE_SCROLLBAR
  with the arrows, VALUE_LABEL ("50%") at the right;
- Menus/OptionMenuKeyBindingElementUiDesc.level.ot: INPUT_DISPLAY (the
  bound key) and VALUE_LABEL (the waiting text).
Deterministic, so rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_options_screens.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
MENUS = os.path.join(HERE, "Menus")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
from tarn_ui_level import *  # noqa: F401,F403

SCREEN = BASE + ["picture", "immaterial", "button", "buttonstyle", "stateanim", "sound", "uistylego", "buttonstylego", "zone",
                 "navigable", "split", "splitstyle", "inputdisplay", "scrollstyle", "scrollpanel"]
WHITE = "Textures/White.png"
PALE = (0.98, 0.9, 0.66, 1)
SOFT = (0.85, 0.88, 0.95, 1)
PAD = "ui/Controls/ButtonControlsXOne.png"


def text(lv, ident, pos, size, text_id, temp, colour=(1, 1, 1, 1), height=0.04, pivot=(0.5, 0.5), align=1):
    body = label(lv, ident, pos, size, pivot, colour, height, "Menus.csv" if text_id else "", text_id, temp)
    body[-4] = u(align)
    return body


def options(lv):
    kids = [lv.add("picture", picture("MAIN_BG", (0.5, 0.5), (1, 1), "ui/TitleBackground.png", (0.55, 0.55, 0.6, 1))),
            lv.add("picture", picture("BLACK", (0.5, 0.5), (1, 1), WHITE, (0, 0, 0, 0.45)))]
    bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, (0.09, 0.12, 0.22, 0.9)))
    shadow = lv.add("split", split(lv, "BG_SHADOW", (0.51, 0.58), (1, 1), WHITE, (0, 0, 0, 0.5)))
    lab = lv.add("label", text(lv, "LABEL", (0.05, 0.5), (0.5, 0.8), "MENU_OPTIONS", "Options", PALE, 0.06, (0, 0.5), align=0))
    kids.append(lv.add("desc", container("TITLE_FRAME", (0, 0.05), (0.34, 0.1), (0, 0), [shadow, bg, lab])))

    tabs = []
    for i, (key, name) in enumerate((("AUDIO", "Audio"), ("CONTROLS", "Controls"), ("GRAPHICS", "Graphics"))):
        button = lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1)))
        tab_bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, (1, 1, 1, 1), visible=False))
        tab_label = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), "OPTIONS_" + key, name, (1, 1, 1, 1), 0.04))
        left = "CATEG_%d" % (i - 1) if i > 0 else ""
        right = "CATEG_%d" % (i + 1) if i < 2 else ""
        tabs.append(lv.add("navigable", navigable("CATEG_%d" % i, (1 / 6 + i / 3, 0.5), (0.32, 1), [button, tab_bg, tab_label],
                                                  left=left, right=right)))
    kids.append(lv.add("zone", container("CATEGORIES_FRAME_PC", (0.5, 0.19), (0.6, 0.07), children=tabs)))
    kids.append(lv.add("inputdisplay", input_display("LEFT_INPUT", (0.17, 0.19), (0.04, 0.06), "Navigate Categ Left")))
    kids.append(lv.add("inputdisplay", input_display("RIGHT_INPUT", (0.83, 0.19), (0.04, 0.06), "Navigate Categ Right")))
    kids.append(lv.add("desc", container("CATEGORIES_FRAME_CONSOLE", (0.5, 0.19), (0.6, 0.07), visible=False)))

    pages = []
    for i in range(3):
        zone = lv.add("zone", container("NAVIGATION_FRAME", (0.485, 0.5), (0.97, 1)))
        page_kids = [zone]
        if i == 1:
            for ident, tint in (("XONE_CONTROLLER", (1, 1, 1, 1)), ("PS4_CONTROLLER", (0.7, 0.8, 1, 1)),
                                ("SWITCH_CONTROLLER", (1, 0.7, 0.7, 1))):
                page_kids.append(lv.add("picture", picture(ident, (0.5, 0.5), (0.9, 0.9), PAD, tint, visible=False)))
        pages.append(lv.add("scrollpanel", scroll_panel(lv, "CATEG_%d_FRAME" % i, (0.5, 0.5), (1, 1), WHITE, WHITE, page_kids,
                                                         visible=i == 0, colour=(0.98, 0.9, 0.66, 0.8))))
    panel = lv.add("split", split(lv, "PAGE_BG", (0.5, 0.5), (1.02, 1.03), WHITE, (0.03, 0.04, 0.08, 0.75)))
    kids.append(lv.add("desc", container("CONTENT_FRAME", (0.5, 0.555), (0.6, 0.62), children=[panel] + pages)))

    kids.append(lv.add("label", text(lv, "NEED_REBOOT_TITLE", (0.2, 0.9), (0.4, 0.05), "OPTIONS_NEED_REBOOT",
                                     "* Takes effect after a restart", SOFT, 0.028, (0, 0.5), align=0)))
    other_input = lv.add("inputdisplay", input_display("INPUT", (0.15, 0.5), (0.28, 1), "Option Reset"))
    other_label = lv.add("label", text(lv, "LABEL", (0.32, 0.5), (0.68, 1), "", "Reset", SOFT, 0.032, (0, 0.5), 0))
    kids.append(lv.add("desc", container("OTHER_INPUT", (0.62, 0.9), (0.16, 0.06), (0, 0.5), [other_input, other_label])))

    back_input = lv.add("inputdisplay", input_display("INPUT", (0.2, 0.5), (0.28, 1), "Navigate Cancel"))
    back_label = lv.add("label", text(lv, "LABEL", (0.4, 0.5), (0.6, 1), "MENU_BACK", "Back", SOFT, 0.032, (0, 0.5), 0))
    kids.append(lv.add("desc", container("BACK_INPUT", (0.04, 0.9), (0.16, 0.06), (0, 0.5), [back_input, back_label])))
    select_input = lv.add("inputdisplay", input_display("INPUT", (0.35, 0.5), (0.28, 1), "Navigate Validate"))
    select_label = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (0.5, 1), "MENU_SELECT", "Select", SOFT, 0.032, (0, 0.5), 0))
    kids.append(lv.add("desc", container("SELECT_INPUT", (0.96, 0.9), (0.2, 0.06), (1, 0.5), [select_input, select_label])))
    return kids


ROW = SCREEN + ["scrollbar"]


# A row's texts as a fraction of its height (the menu gives each row its rectangle).
ROW_TEXT = 0.42


def row(kind):
    def build(lv):
        kids = [lv.add("split", split(lv, "BACKGROUND", (0.5, 0.5), (1, 0.92), WHITE, (0.17, 0.17, 0.17, 1))),
                lv.add("button", plain_button(lv, "MAIN_BUTTON", (0.5, 0.5), (1, 1))),
                lv.add("label", text(lv, "TITLE_LABEL", (0.03, 0.5), (0.5, 0.8), "", "", (1, 1, 1, 1), ROW_TEXT, (0, 0.5), 0))]
        if kind == "KeyBinding":
            kids.append(lv.add("inputdisplay", input_display("INPUT_DISPLAY", (0.76, 0.5), (0.3, 0.8), "")))
            kids.append(lv.add("label", text(lv, "VALUE_LABEL", (0.76, 0.5), (0.4, 0.8), "", "", (1, 1, 1, 1), ROW_TEXT)))
        else:
            if kind == "Gauge":
                kids.append(lv.add("scrollbar", scroll_bar("VALUE_SCROLLBAR", (0.7, 0.5), (0.22, 0.2), "ui/MenuPanel.png",
                                                           "ui/ButtonActive.png", "ui/ButtonActive.png")))
                kids.append(lv.add("label", text(lv, "VALUE_LABEL", (0.98, 0.5), (0.09, 0.8), "", "", (1, 1, 1, 1), ROW_TEXT, (1, 0.5), 2)))
                left_x, right_x = 0.56, 0.84
            else:
                kids.append(lv.add("label", text(lv, "VALUE_LABEL", (0.76, 0.5), (0.3, 0.8), "", "", (1, 1, 1, 1), ROW_TEXT)))
                left_x, right_x = 0.58, 0.94
            for ident, x, glyph in (("LEFT", left_x, "<"), ("RIGHT", right_x, ">")):
                arrow = lv.add("label", text(lv, ident, (0.5, 0.5), (1, 1), "", glyph, (1, 1, 1, 1), ROW_TEXT))
                kids.append(lv.add("button", plain_button(lv, ident + "_BUTTON", (x, 0.5), (0.05, 0.9), [arrow])))
        nav = lv.add("navigable", navigable("OPTION_NAV", (0.5, 0.5), (1, 1), kids))
        return [nav]
    return build


for kind, serial in (("String", 103), ("Gauge", 104), ("Toggle", 105), ("KeyBinding", 106)):
    lv = Level("OptionMenu%sElementUiDesc.level.ot" % kind, "optionmenu%s" % kind.lower(), serial, ROW)
    lv.add("graph", graph())
    go = lv.add("windowgo", [])
    # Sized by the rectangle the menu gives each row, from its top left.
    root = element("OPTION_ELEMENT", (0, 0), (1, 1), (0, 0), row(kind)(lv), abs_size=True)
    lv.objects[go] = ("windowgo", window_go(lv, "OptionElement", root))
    finish(lv, [go], MENUS)

lv = Level("OptionMenuUiDesc.level.ot", "optionmenu", 102, SCREEN)
lv.add("graph", graph())
go = lv.add("windowgo", [])
root = container("OPTIONS_MENU", (0.5, 0.5), (1, 1), children=options(lv), fade=0.25)
lv.objects[go] = ("windowgo", window_go(lv, "OptionsMenu", root))
finish(lv, [go], MENUS)
