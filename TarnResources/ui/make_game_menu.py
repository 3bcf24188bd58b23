#!/usr/bin/env python3
"""Writes the in-game menu's screen, Menus/GameMenuUiDesc.level.ot of the
"Ui" archive, and its texts, Texts/GameMenu.csv. Over MAIN_BG and DIM:
- the tabs CATEGORIES_FRAME, five navigables CATEG_0_BUTTON (quests) ..
  CATEG_4_BUTTON (the standing stone), each with BUTTON, its gold SELECTED
  bar and LABEL; the shoulder prompts LEFT_INPUT and RIGHT_INPUT;
  MONEY_FRAME with MONEY_LABEL (the badges) at the top right;
- the pages CATEG_0_FRAME .. CATEG_4_FRAME at the left and their side
  frames CATEG_SEC_0_FRAME .. CATEG_SEC_4_FRAME at the right:
  quests: MAIN_QUEST and SECONDARY_QUEST panels (QUEST_TITLE_FRAME with
  QUEST_TITLE_BG, QUEST_TITLE_BG_SEC, QUEST_TITLE, MAIN_ICON,
  SECONDARY_ICON; QUEST_DESC; LEFT, RIGHT, OBJECTIVE_TEMPLATE with
  OBJECTIVE_BG, OBJECTIVE_DESC and OBJECTIVE_COUNTER_FRAME holding
  OBJECTIVE_COUNTER, OBJECTIVE_EMPTY_CHECKBOX and OBJECTIVE_CHECK), the list
  SECONDARY_QUEST_TITLES with its ARROW, QUEST_SEC_DESC_TEMPLATE (the
  pattern of one listed quest: SELECTED_BG, ORNEMENT_BG, QUEST_TITLE_FRAME
  with QUEST_TITLE_BG_SEC, QUEST_TITLE_ICON and QUEST_TITLE; CHECK,
  CHECK_V, LOCKED, LABEL, REPLAY_QUEST_INPUT, BUTTON),
  REPLAY_INPUT, ABORT_QUEST_INPUT and the hidden 100_PER_FRAME
  (TITLE_FRAME with LABEL and BG, ACTIVATE_LABEL, CHECKS with ON_CHECK
  and OFF_CHECK);
  world map: the picture frames WORLD_MAP_1 .. WORLD_MAP_5, the zone
  NAVIGATION_FRAME of six chapters (BUTTON, ICON_FRAME with ICON_0 ..
  ICON_2, TITLE_FRAME with BG_SHADOW, BG and TITLE, the DONE mark) and
  LOCKED;
  the level-information panel (LEVEL_INFO: LEVEL_NAME_FRAME, LEVEL_PICTURE_FRAME,
  SECONDARY_QUESTS_PER_FRAME, CAMPS_PER_FRAME, GLOBAL_PER_FRAME;
  COLLECTIBLES_FRAME) beside the quests and the world map;
  technics: the zone NAVIGATION_FRAME of grid entries named after the
  items they show (BUTTON, BG, BG_SEC on the stone page, PICTURE,
  SELECTED, UNLOCK, LOCK), the hero's picture BRANNIC_PIC or GORVALD_PIC
  and SECTION_TITLES; their side frames PICTURE, TITLE, DESC,
  INPUT_DISPLAY, PLUS, INPUT_DISPLAY_SEC; the stone ranks DOLMARS;
- the bottom prompts BACK_INPUT and SELECT_INPUT.
The CSV quotes any cell that holds a comma or a quote. Deterministic, so
rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_game_menu.py
"""
import csv, io, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
MENUS = os.path.join(HERE, "Menus")
TEXTS = os.path.join(HERE, "..", "Texts")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
from tarn_ui_level import *  # noqa: F401,F403

SCREEN = BASE + ["picture", "immaterial", "button", "buttonstyle", "stateanim", "sound", "uistylego", "buttonstylego", "zone",
                 "navigable", "split", "splitstyle", "inputdisplay"]
WHITE = "Textures/White.png"
PANEL = "ui/MenuPanel.png"
PALE = (0.98, 0.9, 0.66, 1)
SOFT = (0.85, 0.88, 0.95, 1)
GOLD = (0.98, 0.78, 0.3, 1)
DARK = (0.05, 0.06, 0.12, 0.82)

TEXT_ROWS = []  # (id, English, French)


def text(lv, ident, pos, size, text_id, temp, colour=(1, 1, 1, 1), height=0.04, pivot=(0.5, 0.5), align=1, fr=None):
    if text_id:
        TEXT_ROWS.append((text_id, temp, fr or temp))
    body = label(lv, ident, pos, size, pivot, colour, height, "GameMenu.csv" if text_id else "", text_id, temp)
    body[-4] = u(align)
    return body


def tab_entries(lv):
    tabs = []
    names = [("GM_QUESTS", "Quests", "Quetes"), ("GM_WORLD_MAP", "World map", "Carte"), ("GM_BRANNIC", "Brannic", "Brannic"),
             ("GM_GORVALD", "Gorvald", "Gorvald"), ("GM_STONE", "Stone", "Pierre")]
    for i, (tid, en, fr) in enumerate(names):
        button = lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1)))
        selected = lv.add("split", split(lv, "SELECTED", (0.5, 0.5), (1, 1), WHITE, GOLD, visible=False))
        name = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), tid, en, (1, 1, 1, 1), 0.036, fr=fr))
        tabs.append(lv.add("navigable", navigable("CATEG_%d_BUTTON" % i, (0.1 + 0.2 * i, 0.5), (0.19, 1), [selected, button, name])))
    return lv.add("zone", container("CATEGORIES_FRAME", (0.5, 0.08), (0.7, 0.06), children=tabs))


def level_info(lv):
    def pair(frame, ident, tid, en, fr, y):
        title = lv.add("label", text(lv, "TITLE", (0.02, 0.5), (0.7, 1), tid, en, SOFT, 0.03, (0, 0.5), 0, fr))
        value = lv.add("label", text(lv, ident, (0.98, 0.5), (0.3, 1), "", "0%", PALE, 0.03, (1, 0.5), 2))
        return lv.add("desc", container(frame, (0.5, y), (0.92, 0.07), children=[title, value]))
    name = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), "", "", PALE, 0.042))
    name_frame = lv.add("desc", container("LEVEL_NAME_FRAME", (0.5, 0.06), (0.92, 0.08), children=[name]))
    pic = lv.add("picture", picture("PICTURE", (0.5, 0.5), (1, 1), ""))
    pic_frame = lv.add("desc", container("LEVEL_PICTURE_FRAME", (0.5, 0.3), (0.84, 0.34), children=[pic]))
    quests = pair("SECONDARY_QUESTS_PER_FRAME", "PERCENTAGE", "GM_SECONDARY", "Secondary quests", "Quetes secondaires", 0.53)
    camps = pair("CAMPS_PER_FRAME", "PERCENTAGE", "GM_CAMPS", "Camps", "Camps", 0.61)
    total = pair("GLOBAL_PER_FRAME", "GLOBAL_PER", "GM_GLOBAL", "Journey", "Voyage", 0.69)
    info = lv.add("desc", container("LEVEL_INFO", (0.5, 0.4), (1, 0.8), children=[name_frame, pic_frame, quests, camps, total]))
    kinds = []
    for i, (tid, en, fr) in enumerate((("GM_COINS", "Coins", "Pieces"), ("GM_BONES", "Bones", "Os"), ("GM_DICE", "Dice", "Des"))):
        title = lv.add("label", text(lv, "TITLE", (0.5, 0.3), (1, 0.5), tid, en, SOFT, 0.028, fr=fr))
        count = lv.add("label", text(lv, "COLLECTED", (0.5, 0.75), (1, 0.5), "", "0/0", PALE, 0.034))
        kinds.append(lv.add("desc", container("COLLECTIBLE_%d" % i, (1 / 6 + i / 3, 0.5), (0.32, 1), children=[title, count])))
    collectibles = lv.add("desc", container("COLLECTIBLES_FRAME", (0.5, 0.9), (0.92, 0.14), children=kinds))
    return [info, collectibles]


def side(lv, ident, kids, visible):
    bg = lv.add("split", split(lv, "SIDE_BG", (0.5, 0.5), (1, 1), WHITE, DARK))
    return lv.add("desc", container(ident, (0.8, 0.52), (0.34, 0.76), children=[bg] + kids, visible=visible))


def page(lv, ident, kids, visible):
    bg = lv.add("split", split(lv, "PAGE_BG", (0.5, 0.5), (1, 1), WHITE, DARK))
    return lv.add("desc", container(ident, (0.34, 0.52), (0.56, 0.76), children=[bg] + kids, visible=visible))


def objective_slot(lv):
    """One objective: its line, the counter or the box, the check."""
    bg = lv.add("split", split(lv, "OBJECTIVE_BG", (0.5, 0.5), (1, 1), WHITE, (0, 0, 0, 0.35)))
    desc = lv.add("label", text(lv, "OBJECTIVE_DESC", (0.06, 0.2), (0.76, 0.6), "", "", (1, 0.85, 0, 1), 0.03, (0, 0), 0))
    counter = lv.add("label", text(lv, "OBJECTIVE_COUNTER", (0.5, 0.5), (1, 1), "", "0/0", PALE, 0.03))
    box = lv.add("picture", picture("OBJECTIVE_EMPTY_CHECKBOX", (0.5, 0.5), (0.3, 0.7), "ui/MenuPanel.png", SOFT, visible=False))
    check = lv.add("picture", picture("OBJECTIVE_CHECK", (0.5, 0.5), (0.3, 0.7), WHITE, (0.21, 1, 0, 1), visible=False))
    frame = lv.add("desc", container("OBJECTIVE_COUNTER_FRAME", (0.9, 0.5), (0.16, 0.8), children=[counter, box, check]))
    return [bg, desc, frame]


def secondary_entry(lv):
    """The pattern of one entry of the chapter's secondary quests."""
    selected = lv.add("split", split(lv, "SELECTED_BG", (0.5, 0.5), (1, 1), WHITE, GOLD, visible=False))
    ornement = lv.add("split", split(lv, "ORNEMENT_BG", (0.5, 0.5), (1, 1), WHITE, (0, 0, 0, 0.4)))
    t_bg = lv.add("split", split(lv, "QUEST_TITLE_BG_SEC", (0.5, 0.5), (1, 1), WHITE, (0.44, 0.82, 1, 1)))
    t_icon = lv.add("picture", picture("QUEST_TITLE_ICON", (0.06, 0.5), (0.08, 0.6), WHITE, (0.44, 0.82, 1, 1)))
    t_label = lv.add("label", text(lv, "QUEST_TITLE", (0.14, 0.2), (0.8, 0.6), "", "", (0.1, 0.1, 0.1, 1), 0.03, (0, 0), 0))
    t_frame = lv.add("desc", container("QUEST_TITLE_FRAME", (0.2, 0.5), (0.38, 0.9), children=[t_bg, t_icon, t_label]))
    check = lv.add("picture", picture("CHECK", (0.43, 0.5), (0.04, 0.6), "ui/MenuPanel.png", SOFT, visible=False))
    check_v = lv.add("picture", picture("CHECK_V", (0.43, 0.5), (0.03, 0.45), WHITE, (0.21, 1, 0, 1), visible=False))
    locked = lv.add("label", text(lv, "LOCKED", (0.43, 0.5), (0.12, 0.8), "GM_QUEST_LOCKED", "LOCKED", (0.97, 0.17, 0.17, 1), 0.026,
                                  fr="VERROUILLE"))
    desc = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (0.36, 0.9), "", "", (1, 1, 1, 1), 0.026, (0, 0.5), 0))
    replay_label = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), "GM_REPLAY_QUEST", "Replay", (0.1, 0.1, 0.1, 1), 0.026,
                                        fr="Rejouer"))
    replay = lv.add("desc", container("REPLAY_QUEST_INPUT", (0.93, 0.5), (0.12, 0.8), children=[replay_label], visible=False))
    button = lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1)))
    return lv.add("navigable", navigable("QUEST_SEC_DESC_TEMPLATE", (0.5, 0.62), (0.94, 0.09),
                                         [selected, ornement, t_frame, check, check_v, locked, desc, replay, button]))


def quest_panel(lv, ident, y, visible):
    kids = [lv.add("split", split(lv, "QUEST_TITLE_BG", (0.5, 0.5), (1, 1), WHITE, GOLD, visible=False)),
            lv.add("split", split(lv, "QUEST_TITLE_BG_SEC", (0.5, 0.5), (1, 1), WHITE, (0.44, 0.82, 1, 1), visible=False)),
            lv.add("label", text(lv, "QUEST_TITLE", (0.08, 0.5), (0.9, 0.8), "", "", (0.1, 0.1, 0.1, 1), 0.036, (0, 0.5), 0)),
            lv.add("picture", picture("MAIN_ICON", (0.03, 0.5), (0.04, 0.7), WHITE, GOLD, visible=False)),
            lv.add("picture", picture("SECONDARY_ICON", (0.03, 0.5), (0.04, 0.7), WHITE, (0.44, 0.82, 1, 1), visible=False))]
    title = lv.add("desc", container("QUEST_TITLE_FRAME", (0.5, 0.1), (1, 0.2), children=kids))
    desc = lv.add("label", text(lv, "QUEST_DESC", (0.05, 0.3), (0.9, 0.15), "", "", SOFT, 0.03, (0, 0), 0))
    # The objective slots are laid out in the panel's own coordinates.
    left = lv.add("desc", container("LEFT", (0.5, 0.5), (1, 1)))
    right = lv.add("desc", container("RIGHT", (0.95, 0.7), (0.05, 0.5)))
    template = lv.add("desc", container("OBJECTIVE_TEMPLATE", (0.5, 0.6), (1, 0.15), visible=False, children=objective_slot(lv)))
    return lv.add("desc", container(ident, (0.5, y), (0.94, 0.4), children=[title, desc, left, right, template], visible=visible))


def quests_page(lv):
    kids = [quest_panel(lv, "MAIN_QUEST", 0.25, True), quest_panel(lv, "SECONDARY_QUEST", 0.7, False)]
    arrow = lv.add("picture", picture("ARROW", (0.02, 0.1), (0.04, 0.1), "ui/MenuArrow.png", visible=False))
    kids.append(lv.add("zone", container("SECONDARY_QUEST_TITLES", (0.5, 0.7), (0.94, 0.4), children=[arrow])))
    kids.append(secondary_entry(lv))
    replay = lv.add("label", text(lv, "LABEL", (0, 0.5), (1, 1), "GM_REPLAY", "Replay", SOFT, 0.03, (0, 0.5), 0, "Rejouer"))
    kids.append(lv.add("desc", container("REPLAY_INPUT", (0.8, 0.95), (0.2, 0.06), children=[replay], visible=False)))
    abort = lv.add("label", text(lv, "LABEL", (0, 0.5), (1, 1), "GM_ABORT", "Abort quest", SOFT, 0.03, (0, 0.5), 0, "Abandonner"))
    kids.append(lv.add("desc", container("ABORT_QUEST_INPUT", (0.2, 0.95), (0.3, 0.06), children=[abort], visible=False)))
    # The full-progression frame: its title, the switch and its checks.
    t_bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, GOLD))
    t_label = lv.add("label", text(lv, "LABEL", (0.1, 0.5), (0.8, 1), "GM_FULL", "Journey complete", (0.1, 0.1, 0.1, 1), 0.04,
                                    (0, 0.5), 0, "Voyage accompli"))
    title = lv.add("desc", container("TITLE_FRAME", (0.5, 0.2), (0.7, 0.25), children=[t_bg, t_label]))
    activate = lv.add("label", text(lv, "ACTIVATE_LABEL", (0.5, 0.6), (0.6, 0.2), "", "100 %", PALE, 0.036))
    on = lv.add("picture", picture("ON_CHECK", (0.5, 0.5), (1, 1), WHITE, (0.21, 1, 0, 1), visible=False))
    off = lv.add("picture", picture("OFF_CHECK", (0.5, 0.5), (1, 1), WHITE, (0.97, 0.17, 0.17, 1)))
    checks = lv.add("desc", container("CHECKS", (0.85, 0.6), (0.05, 0.12), children=[on, off]))
    kids.append(lv.add("desc", container("100_PER_FRAME", (0.5, 0.25), (0.94, 0.4), children=[title, activate, checks], visible=False)))
    return kids


CHAPTERS = ["Greymoor", "Saltmarsh", "Frostvale", "Emberpeak", "Stonecrown", "Emberpeak Heights"]


def world_map_page(lv):
    kids = []
    for i in range(1, 6):
        tint = (0.2 + 0.12 * i, 0.35 + 0.08 * i, 0.3, 1)
        kids.append(lv.add("picture", picture("WORLD_MAP_%d" % i, (0.5, 0.5), (0.96, 0.96), PANEL, tint, visible=False)))
    entries = []
    for i in range(6):
        button = lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1)))
        icons = [lv.add("picture", picture("ICON_%d" % k, (0.5, 0.5), (1, 1), "ui/MenuArrow.png", colour, visible=False))
                 for k, colour in enumerate(((0.6, 0.6, 0.6, 1), (1, 1, 1, 1), GOLD))]
        icon_frame = lv.add("desc", container("ICON_FRAME", (0.08, 0.5), (0.12, 0.9), children=icons))
        shadow = lv.add("split", split(lv, "BG_SHADOW", (0.52, 0.56), (1, 1), WHITE, (0, 0, 0, 0.5), visible=False))
        bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, (0, 0, 0, 0.6)))
        title = lv.add("label", text(lv, "TITLE", (0.06, 0.5), (0.88, 0.9), "", CHAPTERS[i], (1, 1, 1, 1), 0.036, (0, 0.5), 0))
        title_frame = lv.add("desc", container("TITLE_FRAME", (0.58, 0.5), (0.8, 0.9), children=[shadow, bg, title]))
        up = "CHAPTER_%d" % (i - 1) if i > 0 else ""
        down = "CHAPTER_%d" % (i + 1) if i < 5 else ""
        x = 0.3 if i % 2 == 0 else 0.7
        # A chapter the players went past: beside its title, on the side away from the other column.
        done = lv.add("label", text(lv, "DONE", (1.28 if i % 2 == 0 else -0.2, 0.5), (0.3, 0.8), "GM_CHAPTER_DONE", "Done", (0.21, 1, 0, 1),
                                    0.03, fr="Fini"))
        entries.append(lv.add("navigable", navigable("CHAPTER_%d" % i, (x, 0.12 + 0.15 * i), (0.44, 0.11),
                                                     [button, icon_frame, title_frame, done], up=up, down=down)))
    kids.append(lv.add("zone", container("NAVIGATION_FRAME", (0.5, 0.5), (1, 1), children=entries)))
    kids.append(lv.add("label", text(lv, "LOCKED", (0.5, 0.94), (0.6, 0.08), "GM_LOCKED", "LOCKED", (0.97, 0.17, 0.17, 1), 0.04,
                                     fr="VERROUILLE")))
    return kids


def element_entry(lv, ident, pos, stone=False):
    kids = [lv.add("picture", picture("BG", (0.5, 0.5), (1, 1), WHITE, (1, 1, 1, 1)))]
    if stone:
        kids.append(lv.add("picture", picture("BG_SEC", (0.5, 0.5), (1, 1), WHITE, (0.3, 0.3, 0.3, 1), visible=False)))
    kids += [lv.add("picture", picture("PICTURE", (0.5, 0.5), (0.8, 0.8), PANEL)),
             lv.add("picture", picture("SELECTED", (0.5, 0.5), (1.08, 1.08), PANEL, GOLD, visible=False)),
             lv.add("split", split(lv, "UNLOCK", (0.85, 0.85), (0.22, 0.22), WHITE, (0.21, 1, 0, 1), visible=False)),
             lv.add("split", split(lv, "LOCK", (0.85, 0.85), (0.22, 0.22), WHITE, (0.97, 0.17, 0.17, 1), visible=False)),
             lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1)))]
    return lv.add("navigable", navigable(ident, pos, (0.13, 0.18), kids))


def grid(lv, idents, columns, top, stone=False):
    out = []
    rows = (len(idents) + columns - 1) // columns
    for n, ident in enumerate(idents):
        r, c = divmod(n, columns)
        up = idents[n - columns] if r > 0 else ""
        down = idents[n + columns] if n + columns < len(idents) else ""
        left = idents[n - 1] if c > 0 else ""
        right = idents[n + 1] if c + 1 < columns and n + 1 < len(idents) else ""
        nav = element_entry(lv, ident, (0.12 + 0.16 * c, top + 0.22 * r), stone)
        body = lv.objects[nav][1]
        body[-4:] = [s(up), s(down), s(left), s(right)]
        out.append(nav)
    return out, rows


BRANNIC = ["Technic_01 Brannic Combo 4", "Technic_02 Brannic Combo 5", "Technic_05 Brannic Dash", "Upgrade_01 Health 1",
           "Upgrade_06 PowerPotion 1", "Upgrade_11 Energy 1", "BrannicUppercut", "Brannic360", "BrannicGrab", "BrannicPowerCharge"]
GORVALD = ["Technic_03 Gorvald Combo 4", "Technic_04 Gorvald Combo 5", "Technic_06 Gorvald Dash", "Upgrade_16 Pipkin 1",
           "Upgrade_17 Pipkin 2", "Upgrade_12 Energy 2", "GorvaldSwing", "Gorvald360", "GorvaldGrab", "GorvaldPowerCharge"]
STONES = ["DolmarRock", "DolmarIce", "DolmarFire", "DolmarMagnetic"]


def section_titles(lv, left_id, left_en, right_id, right_en):
    kids = []
    for ident, tid, en, x, pivot in (("SECTION_TITLE", left_id, left_en, 0.04, (0, 0.5)), ("SECTION_TITLE_R", right_id, right_en, 0.96, (1, 0.5))):
        bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, (0.2, 0.25, 0.4, 0.9)))
        lab = lv.add("label", text(lv, "LABEL", (0.1, 0.5), (0.8, 1), tid, en, PALE, 0.03, (0, 0.5), 0))
        kids.append(lv.add("desc", container(ident, (x, 0.5), (0.3, 1), pivot, children=[bg, lab])))
    return lv.add("desc", container("SECTION_TITLES", (0.5, 0.04), (1, 0.06), children=kids))


def technic_page(lv, idents, hero, portrait):
    entries, _ = grid(lv, idents, 5, 0.2)
    kids = [lv.add("zone", container("NAVIGATION_FRAME", (0.5, 0.5), (1, 1), children=entries))]
    kids.append(lv.add("picture", picture(portrait, (0.5, 0.85), (0.18, 0.24), "")))
    kids.append(section_titles(lv, "GM_SKILLS_" + hero, "Skills", "GM_COMBOS_" + hero, "Special combos"))
    return kids


def technic_side(lv):
    pic = lv.add("picture", picture("PICTURE", (0.5, 0.25), (0.6, 0.34), ""))
    title = lv.add("label", text(lv, "TITLE", (0.5, 0.5), (0.92, 0.08), "", "", PALE, 0.042))
    desc = lv.add("label", text(lv, "DESC", (0.5, 0.66), (0.92, 0.2), "", "", SOFT, 0.03))
    # The first prompt where it stands beside a second one: alone, the menu centres it.
    first = lv.add("inputdisplay", input_display("INPUT_DISPLAY", (0.36, 0.88), (0.2, 0.08), ""))
    plus = lv.add("label", text(lv, "PLUS", (0.5, 0.88), (0.06, 0.08), "", "+", (1, 1, 1, 1), 0.04))
    second = lv.add("inputdisplay", input_display("INPUT_DISPLAY_SEC", (0.64, 0.88), (0.2, 0.08), ""))
    return [pic, title, desc, first, plus, second]


def game_menu(lv):
    kids = [lv.add("picture", picture("MAIN_BG", (0.5, 0.5), (1, 1), "ui/TitleBackground.png", (0.5, 0.5, 0.55, 1))),
            lv.add("picture", picture("DIM", (0.5, 0.5), (1, 1), WHITE, (0, 0, 0, 0.4))), tab_entries(lv)]
    kids.append(lv.add("inputdisplay", input_display("LEFT_INPUT", (0.12, 0.08), (0.04, 0.06), "Navigate Categ Left")))
    kids.append(lv.add("inputdisplay", input_display("RIGHT_INPUT", (0.88, 0.08), (0.04, 0.06), "Navigate Categ Right")))
    money = lv.add("label", text(lv, "MONEY_LABEL", (0.95, 0.5), (0.4, 1), "", "0", PALE, 0.04, (1, 0.5), 2))
    badge = lv.add("label", text(lv, "TITLE", (0.02, 0.5), (0.55, 1), "GM_BADGES", "Badges", SOFT, 0.03, (0, 0.5), 0))
    kids.append(lv.add("desc", container("MONEY_FRAME", (0.86, 0.95), (0.22, 0.06), children=[badge, money])))
    kids.append(page(lv, "CATEG_0_FRAME", quests_page(lv), True))
    kids.append(side(lv, "CATEG_SEC_0_FRAME", level_info(lv), True))
    kids.append(page(lv, "CATEG_1_FRAME", world_map_page(lv), False))
    kids.append(side(lv, "CATEG_SEC_1_FRAME", level_info(lv), False))
    kids.append(page(lv, "CATEG_2_FRAME", technic_page(lv, BRANNIC, "BRANNIC", "BRANNIC_PIC"), False))
    kids.append(side(lv, "CATEG_SEC_2_FRAME", technic_side(lv), False))
    kids.append(page(lv, "CATEG_3_FRAME", technic_page(lv, GORVALD, "GORVALD", "GORVALD_PIC"), False))
    kids.append(side(lv, "CATEG_SEC_3_FRAME", technic_side(lv), False))
    stones, _ = grid(lv, STONES, 4, 0.3, stone=True)
    stone_kids = [lv.add("zone", container("NAVIGATION_FRAME", (0.5, 0.5), (1, 1), children=stones))]
    # The ranks the stone has reached, on its own page.
    ranks = [lv.add("picture", picture("RANK_%d" % r, (0.125 + 0.25 * r, 0.5), (0.22, 1), WHITE, (0.3 + 0.15 * r, 0.6, 0.9, 1),
                                        visible=False)) for r in range(4)]
    stone_kids.append(lv.add("desc", container("DOLMARS", (0.5, 0.8), (0.6, 0.06), children=ranks)))
    kids.append(page(lv, "CATEG_4_FRAME", stone_kids, False))
    kids.append(side(lv, "CATEG_SEC_4_FRAME", technic_side(lv), False))
    back_input = lv.add("inputdisplay", input_display("INPUT", (0.2, 0.5), (0.28, 1), "Navigate Cancel"))
    back_label = lv.add("label", text(lv, "LABEL", (0.4, 0.5), (0.6, 1), "GM_BACK", "Back", SOFT, 0.032, (0, 0.5), 0, "Retour"))
    kids.append(lv.add("desc", container("BACK_INPUT", (0.04, 0.95), (0.16, 0.06), (0, 0.5), [back_input, back_label])))
    select_input = lv.add("inputdisplay", input_display("INPUT", (0.35, 0.5), (0.28, 1), "Navigate Validate"))
    select_label = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (0.5, 1), "GM_TRAVEL", "Travel", SOFT, 0.032, (0, 0.5), 0, "Voyager"))
    kids.append(lv.add("desc", container("SELECT_INPUT", (0.7, 0.95), (0.2, 0.06), (1, 0.5), [select_input, select_label])))
    return kids


lv = Level("GameMenuUiDesc.level.ot", "gamemenu", 101, SCREEN)
lv.add("graph", graph())
go = lv.add("windowgo", [])
root = container("GAME_MENU", (0.5, 0.5), (1, 1), children=game_menu(lv), fade=0.2)
lv.objects[go] = ("windowgo", window_go(lv, "GameMenu", root))
finish(lv, [go], MENUS)

TEXT_ROWS += [("GM_SKILLS_GORVALD", "Skills", "Competences"), ("GM_COMBOS_GORVALD", "Special combos", "Combos speciaux"),
              ("GM_SKILLS_BRANNIC", "Skills", "Competences"), ("GM_COMBOS_BRANNIC", "Special combos", "Combos speciaux")]
seen, rows = set(), []
for row in TEXT_ROWS:
    if row[0] not in seen:
        seen.add(row[0])
        rows.append(row)
out = io.StringIO(newline="")
writer = csv.writer(out, lineterminator="\n")
writer.writerow(["ID", "RAW", "EN", "FR"])
writer.writerow(["FILE_VERSION", "", "1", "1"])
for ident, en, fr in sorted(rows):
    writer.writerow([ident, en, en, fr])
with open(os.path.join(TEXTS, "GameMenu.csv"), "w", newline="") as f:
    f.write(out.getvalue())
