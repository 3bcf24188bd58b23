#!/usr/bin/env python3
"""Writes the new-game chain's screens and the loading screen into the "Ui"
archive's Menus/ folder, with their pictures:
- Menus/DifficultySelectMenu.level.ot: the title "Difficulty", three panels
  stacked in DIFFICULTIES_FRAME (Easy, Medium, Hard; up and down move), each
  with its BUTTON, tinted BG, ICON_BG, TITLE_FRAME (BG, TITLE) and the
  description (BG_DESC, LABEL); the back and select prompts at the bottom;
- Menus/SkinSelectMenuUiDesc.level.ot: the title "Costumes", the two hero
  panels SKIN_0_FRAME and SKIN_1_FRAME side by side in SKINS_FRAME, each
  with its MAIN_BUTTON, BG, hero name, costume preview (PREVIOUS), up and
  down arrows (UP_BUTTON over UP_ARROW, DOWN_BUTTON over DOWN_ARROW) and
  the costume name (TITLE_FRAME with TITLE_BG and TITLE);
- Menus/LobbyMenu.level.ot: the title "Players", the panels MODE_0_FRAME
  (one player) and MODE_1_FRAME (two) in MODES_FRAME, each with BUTTON,
  BG, both heroes' portraits (BRANNIC, GORVALD), TITLE_FRAME with TITLE,
  SELECTOR, LABELS_BLACK, LABELS_WHITE and SEPARATOR_BAR;
- Menus/ChapterSelectMenu.level.ot: the title "Chapters"; at the left
  LEFT_FRAME with SCROLL_FRAME holding the zone CHAPTERS_FRAME and the
  hidden panel template CHAPTER_TEMPLATE_FRAME (half the zone wide, BUTTON,
  BACKGROUND, the chapter's PICTURE, the gold title highlight BG and the
  right-aligned TITLE), at the right CHAPTER_PICTURE_FRAME with
  CHAPTER_INDEX, CHAPTER_TITLE, CHAPTER_IMG, CHAPTER_DESC and
  MAIN_QUEST_TITLE;
- Menus/Cheat_SaveSelectMenu.level.ot and Menus/DebugSavesSelectMenu.level.ot:
  the developers' save lists, the title "Cheats" or "Debug";
  LEFT_FRAME with SCROLL_FRAME holding the zone CHAPTERS_FRAME and the
  hidden one-line panel template CHAPTER_TEMPLATE_FRAME (the zone's width,
  BUTTON, BACKGROUND, the gold highlight BG and the left-aligned TITLE);
- Menus/LoadingScreen.level.ot: the background BG, the icon LOADING_ICON
  of four frames at the bottom right, the PROGRESS_BAR with its GAUGE and
  the hidden DEBUG_TIMER label;
every selection screen over MAIN_BG (the title background, dimmed) and
BLACK, its BACK_INPUT and SELECT_INPUT prompts at the bottom.
Pictures (labelled placeholders, in capitals of the system font):
- Selection/ArrowUp.png, ArrowDown.png, 64 x 40: white arrows;
- Selection/<Costume><Hero>Preview.png, 192 x 256, and
  Selection/<Costume><Hero>Solo.png, ...Coop.png, 128 x 160: each hero
  (Brannic in blue-grey, Gorvald in rust) as a figure in the costume's
  colours (Classic green, Trooper steel, Viking fur brown) over its name;
- Loading/Icon0.png .. Icon3.png, 64 x 64: a ring with one quarter lit,
  turning clockwise;
- Loading/LoadingRoad.png, LoadingCourtyard.png, 320 x 180: the play
  levels' loading pictures, a sky over a ground with the level's name;
- Chapters/RoadSmall.png, QuarrySmall.png (160 x 90) and RoadLarge.png,
  QuarryLarge.png (320 x 180): the chapters' pictures in the same manner.
No gAMA chunk: the textures are drawn as their bytes say. Deterministic, so
rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_selection_screens.py
"""
import math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
MENUS = os.path.join(HERE, "Menus")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png
from tarn_font import font, text_coverage
from tarn_ui_level import *  # noqa: F401,F403

SCREEN = BASE + ["picture", "immaterial", "button", "buttonstyle", "stateanim", "sound", "uistylego", "buttonstylego", "zone",
                 "navigable", "split", "splitstyle", "inputdisplay", "gauge"]
WHITE = "Textures/White.png"
# The menus' dark panel with its pale rim, cut at 16 pixels.
PANEL = "ui/MenuPanel.png"
PALE = (0.98, 0.9, 0.66, 1)
DEACTIVATED = (0, 0, 0, 0.6)
BLACKT60 = (0, 0, 0, 0.6)

# --- pictures ------------------------------------------------------------------------------------

GLYPHS, PAGE = font()


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def with_text(pixel, lines, width, height, colour=(250, 244, 228)):
    # The lines centred near the bottom, each the font's 19-pixel line.
    covers = []
    for i, line in enumerate(lines):
        cover, w = text_coverage(line, GLYPHS, PAGE)
        top = height - 8 - 20 * (len(lines) - i)
        covers.append((cover, (width - w) // 2, top))

    def out(x, y):
        c = pixel(x, y)
        for cover, left, top in covers:
            a = cover.get((x - left, y - top), 0)
            if a:
                return mix(c[:3], colour, a / 255) + (255,)
        return c
    return out


def arrow(up):
    def pixel(x, y):
        yy = y if up else 39 - y
        half = (yy - 4) * 0.9
        return (255, 255, 255, 255) if 4 <= yy <= 36 and abs(x - 31.5) <= half else (0, 0, 0, 0)
    return pixel


HEROES = {"Brannic": (96, 110, 140), "Gorvald": (150, 80, 48)}
COSTUMES = {"Classic": (70, 130, 70), "Trooper": (150, 156, 168), "Viking": (120, 84, 52)}


def figure(hero, costume, w, h, text_lines):
    skin = HEROES[hero]
    cloth = COSTUMES[costume]
    ground = mix((20, 22, 34), skin, 0.35)
    head_r = w * 0.13
    cx, head_y = w / 2, h * 0.25

    def pixel(x, y):
        if (x - cx) ** 2 + (y - head_y) ** 2 <= head_r ** 2:
            return mix(skin, (255, 220, 190), 0.45) + (255,)
        body_top, body_bottom = head_y + head_r * 1.2, h * 0.72
        if body_top <= y <= body_bottom:
            half = w * (0.16 + 0.1 * (y - body_top) / (body_bottom - body_top))
            if abs(x - cx) <= half:
                band = abs(y - (body_top + body_bottom) / 2) < h * 0.025
                return (mix(cloth, (250, 200, 70), 0.6) if band else cloth) + (255,)
        t = y / (h - 1)
        return mix(ground, (10, 10, 16), t) + (255,)
    return with_text(pixel, text_lines, w, h)


def icon(quarter):
    def pixel(x, y):
        dx, dy = x - 31.5, y - 31.5
        r = math.hypot(dx, dy)
        if not 18 <= r <= 28:
            return (0, 0, 0, 0)
        # Clockwise from the top: quarter 0 is the top right.
        angle = (math.degrees(math.atan2(dx, -dy)) + 360) % 360
        lit = int(angle // 90) == quarter
        return (250, 210, 90, 255) if lit else (90, 90, 110, 200)
    return pixel


def loading(name, sky, ground):
    def pixel(x, y):
        if y < 120:
            return mix(sky, (240, 170, 110), y / 120) + (255,)
        return mix(ground, (12, 12, 16), (y - 120) / 60) + (255,)
    return with_text(pixel, [name], 320, 180)


def pictures():
    sel = os.path.join(HERE, "Selection")
    tarn_png.write(os.path.join(sel, "ArrowUp.png"), 64, 40, arrow(True), gamma=False)
    tarn_png.write(os.path.join(sel, "ArrowDown.png"), 64, 40, arrow(False), gamma=False)
    for costume in COSTUMES:
        for hero in HEROES:
            tarn_png.write(os.path.join(sel, costume + hero + "Preview.png"), 192, 256,
                           figure(hero, costume, 192, 256, [hero.upper(), costume.upper()]), gamma=False)
            for kind in ("Solo", "Coop"):
                tarn_png.write(os.path.join(sel, costume + hero + kind + ".png"), 128, 160,
                               figure(hero, costume, 128, 160, [hero.upper(), kind.upper()]), gamma=False)
    load = os.path.join(HERE, "Loading")
    for i in range(4):
        tarn_png.write(os.path.join(load, "Icon%d.png" % i), 64, 64, icon(i), gamma=False)
    tarn_png.write(os.path.join(load, "LoadingRoad.png"), 320, 180, loading("THE ROAD", (40, 60, 110), (60, 70, 40)), gamma=False)
    tarn_png.write(os.path.join(load, "LoadingCourtyard.png"), 320, 180,
                   loading("THE COURTYARD", (70, 50, 90), (80, 74, 66)), gamma=False)
    chapters = os.path.join(HERE, "Chapters")
    os.makedirs(chapters, exist_ok=True)
    for name, text, sky, ground in (("Road", "THE NORTH ROAD", (40, 60, 110), (60, 70, 40)),
                                    ("Quarry", "THE QUARRY", (90, 70, 60), (110, 100, 90))):
        tarn_png.write(os.path.join(chapters, name + "Large.png"), 320, 180, loading(text, sky, ground), gamma=False)
        big = loading(text, sky, ground)
        tarn_png.write(os.path.join(chapters, name + "Small.png"), 160, 90, lambda x, y, big=big: big(x * 2, y * 2), gamma=False)


# --- screens -------------------------------------------------------------------------------------

def text(lv, ident, pos, size, text_id, temp, colour=(1, 1, 1, 1), height=0.04, pivot=(0.5, 0.5), align=1):
    body = label(lv, ident, pos, size, pivot, colour, height, "Menus.csv" if text_id else "", text_id, temp)
    # The text style ends with its horizontal (0 left, 1 centred, 2 right) and vertical alignments.
    body[-4] = u(align)
    return body


def backdrop(lv):
    # MAIN_BG (the root settings' in-game picture replaces it) and the black layer over it.
    return [lv.add("picture", picture("MAIN_BG", (0.5, 0.5), (1, 1), "ui/TitleBackground.png", (0.55, 0.55, 0.6, 1))),
            lv.add("picture", picture("BLACK", (0.5, 0.5), (1, 1), WHITE, (0, 0, 0, 0.45)))]


def title(lv, text_id, temp):
    bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, (0.09, 0.12, 0.22, 0.9)))
    shadow = lv.add("split", split(lv, "BG_SHADOW", (0.51, 0.58), (1, 1), WHITE, (0, 0, 0, 0.5)))
    lab = lv.add("label", text(lv, "LABEL", (0.05, 0.5), (0.5, 0.8), text_id, temp, PALE, 0.06, (0, 0.5), align=0))
    return lv.add("desc", container("TITLE_FRAME", (0, 0.05), (0.34, 0.1), (0, 0), [shadow, bg, lab]))


def prompts(lv):
    back_input = lv.add("inputdisplay", input_display("INPUT", (0.2, 0.5), (0.28, 1), "Navigate Cancel"))
    back_label = lv.add("label", text(lv, "LABEL", (0.4, 0.5), (0.6, 1), "MENU_BACK", "Back", (0.85, 0.88, 0.95, 1), 0.032, (0, 0.5), 0))
    back = lv.add("desc", container("BACK_INPUT", (0.04, 0.9), (0.16, 0.06), (0, 0.5), [back_input, back_label]))
    select_input = lv.add("inputdisplay", input_display("INPUT", (0.35, 0.5), (0.28, 1), "Navigate Validate"))
    select_label = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (0.5, 1), "MENU_SELECT", "Select", (0.85, 0.88, 0.95, 1), 0.032,
                                        (0, 0.5), 0))
    select = lv.add("desc", container("SELECT_INPUT", (0.86, 0.9), (0.2, 0.06), (1, 0.5), [select_input, select_label]))
    return [back, select]


def screen(name, short_id, serial, root_id, build):
    lv = Level(name, short_id, serial, SCREEN)
    lv.add("graph", graph())
    go = lv.add("windowgo", [])
    children = build(lv)
    root = container(root_id, (0.5, 0.5), (1, 1), children=children, fade=0.25)
    lv.objects[go] = ("windowgo", window_go(lv, root_id.title().replace("_", ""), root))
    finish(lv, [go], MENUS)


def difficulty(lv):
    kids = backdrop(lv) + [title(lv, "DIFFICULTY_TITLE", "Difficulty")]
    names = [("EASY", "Easy", "Fewer and gentler foes"), ("MEDIUM", "Medium", "The journey as it was meant"),
             ("HARD", "Hard", "Foes hit harder and forgive nothing")]
    frames = []
    for i, (key, name, desc) in enumerate(names):
        button = lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1)))
        bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, DEACTIVATED))
        icon_bg = lv.add("picture", picture("ICON_BG", (0.08, 0.5), (0.11, 0.8), WHITE, DEACTIVATED))
        digit = lv.add("label", text(lv, "ICON", (0.08, 0.5), (0.11, 0.8), "", str(i + 1), PALE, 0.06))
        title_bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, (0.05, 0.06, 0.1, 0.85)))
        title_label = lv.add("label", text(lv, "TITLE", (0.5, 0.5), (0.9, 1), "DIFFICULTY_" + key, name, PALE, 0.045))
        title_frame = lv.add("desc", container("TITLE_FRAME", (0.33, 0.3), (0.3, 0.42), children=[title_bg, title_label]))
        bg_desc = lv.add("split", split(lv, "BG_DESC", (0.6, 0.74), (0.74, 0.36), WHITE, DEACTIVATED))
        desc_label = lv.add("label", text(lv, "LABEL", (0.6, 0.74), (0.72, 0.36), "DIFFICULTY_" + key + "_DESC", desc, (1, 1, 1, 1), 0.03))
        up = "DIFFICULTY_%d_FRAME" % (i - 1) if i > 0 else ""
        down = "DIFFICULTY_%d_FRAME" % (i + 1) if i < 2 else ""
        frames.append(lv.add("navigable", navigable("DIFFICULTY_%d_FRAME" % i, (0.5, 0.17 + 0.33 * i), (1, 0.3),
                                                    [button, bg, icon_bg, digit, title_frame, bg_desc, desc_label], up, down)))
    kids.append(lv.add("zone", container("DIFFICULTIES_FRAME", (0.5, 0.53), (0.56, 0.66), children=frames, fade=0.3)))
    return kids + prompts(lv)


def costumes(lv):
    kids = backdrop(lv) + [title(lv, "SKIN_TITLE", "Costumes")]
    frames = []
    for i, hero in enumerate(("Brannic", "Gorvald")):
        main = lv.add("button", plain_button(lv, "MAIN_BUTTON", (0.5, 0.5), (1, 1)))
        bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), PANEL, BLACKT60, corner=16))
        name = lv.add("label", text(lv, "HERO", (0.5, 0.07), (0.9, 0.1), "HERO_" + hero.upper(), hero, PALE, 0.045))
        preview = lv.add("picture", picture("PREVIOUS", (0.5, 0.47), (0.42, 0.56), "ui/Selection/Classic%sPreview.png" % hero))
        up_arrow = lv.add("picture", picture("UP_ARROW", (0.5, 0.14), (0.16, 0.08), "ui/Selection/ArrowUp.png"))
        up_button = lv.add("button", plain_button(lv, "UP_BUTTON", (0.5, 0.14), (0.2, 0.1)))
        down_arrow = lv.add("picture", picture("DOWN_ARROW", (0.5, 0.8), (0.16, 0.08), "ui/Selection/ArrowDown.png"))
        down_button = lv.add("button", plain_button(lv, "DOWN_BUTTON", (0.5, 0.8), (0.2, 0.1)))
        title_bg = lv.add("split", split(lv, "TITLE_BG", (0.5, 0.5), (1, 1), WHITE, (0.05, 0.06, 0.1, 0.85)))
        title_label = lv.add("label", text(lv, "TITLE", (0.5, 0.5), (0.9, 1), "", "Classic", PALE, 0.04))
        title_frame = lv.add("desc", container("TITLE_FRAME", (0.5, 0.92), (0.6, 0.1), children=[title_bg, title_label]))
        frames.append(lv.add("navigable", navigable("SKIN_%d_FRAME" % i, (0.25 + 0.5 * i, 0.5), (0.46, 1),
                                                    [main, bg, name, preview, up_arrow, up_button, down_arrow, down_button,
                                                     title_frame])))
    kids.append(lv.add("zone", container("SKINS_FRAME", (0.5, 0.53), (0.62, 0.7), children=frames, fade=0.3)))
    return kids + prompts(lv)


def lobby(lv):
    kids = backdrop(lv) + [title(lv, "LOBBY_TITLE", "Players")]
    frames = []
    for i, (key, name, short) in enumerate((("SOLO", "One player", "SOLO"), ("COOP", "Two players", "CO-OP"))):
        button = lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1)))
        bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), PANEL, BLACKT60, corner=16))
        brannic = lv.add("picture", picture("BRANNIC", (0.28, 0.5), (0.4, 0.5), "ui/Selection/ClassicBrannic%s.png" % key.title()))
        gorvald = lv.add("picture", picture("GORVALD", (0.72, 0.5), (0.4, 0.5), "ui/Selection/ClassicGorvald%s.png" % key.title()))
        deco = lv.add("split", split(lv, "TITLE_DECO", (0.5, 0.5), (1, 1), WHITE, (0.05, 0.06, 0.1, 0.85)))
        title_label = lv.add("label", text(lv, "TITLE", (0.5, 0.5), (0.9, 1), "LOBBY_" + key, name, PALE, 0.045))
        title_frame = lv.add("desc", container("TITLE_FRAME", (0.5, 0.12), (0.7, 0.12), children=[deco, title_label]))
        selector = lv.add("picture", picture("SELECTOR", (0.5, 0.97), (0.9, 0.025), WHITE, (0.98, 0.78, 0.3, 1), visible=False))
        black = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), "LOBBY_" + key + "_SHORT", short, (0.08, 0.08, 0.1, 1), 0.04))
        labels_black = lv.add("split", split(lv, "LABELS_BLACK", (0.5, 0.86), (0.5, 0.09), WHITE, (0.98, 0.9, 0.66, 1), children=[black],
                                             visible=False))
        white = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), "LOBBY_" + key + "_SHORT", short, (1, 1, 1, 1), 0.04))
        labels_white = lv.add("desc", container("LABELS_WHITE", (0.5, 0.86), (0.5, 0.09), children=[white]))
        bar = lv.add("picture", picture("SEPARATOR_BAR", (0.5, 0.77), (0.8, 0.006), WHITE))
        left = "MODE_0_FRAME" if i == 1 else ""
        right = "MODE_1_FRAME" if i == 0 else ""
        frames.append(lv.add("navigable", navigable("MODE_%d_FRAME" % i, (0.25 + 0.5 * i, 0.5), (0.46, 1),
                                                    [button, bg, brannic, gorvald, title_frame, selector, labels_black,
                                                     labels_white, bar], left=left, right=right)))
    kids.append(lv.add("zone", container("MODES_FRAME", (0.5, 0.53), (0.64, 0.66), children=frames, fade=0.3)))
    return kids + prompts(lv)


def chapters(lv):
    kids = backdrop(lv) + [title(lv, "CHAPTER_SELECT_TITLE", "Chapters")]
    button = lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1)))
    background = lv.add("split", split(lv, "BACKGROUND", (0.5, 0.5), (0.96, 0.96), PANEL, BLACKT60, corner=16))
    chapter_picture = lv.add("picture", picture("PICTURE", (0.5, 0.42), (0.86, 0.64), ""))
    highlight = lv.add("split", split(lv, "BG", (0, 0.86), (0.5, 0.16), WHITE, (0.98, 0.78, 0.3, 1), pivot=(0, 0.5)))
    panel_title = lv.add("label", text(lv, "TITLE", (1, 0.86), (0.86, 0.16), "", "", (1, 1, 1, 1), 0.032, (1, 0.5), align=2))
    template = lv.add("navigable", element("CHAPTER_TEMPLATE_FRAME", (0, 0), (0.5, 0.4), (0, 0),
                                           [button, background, chapter_picture, highlight, panel_title], visible=False) +
                      [s(""), s(""), s(""), s("")])
    zone = lv.add("zone", container("CHAPTERS_FRAME", (0, 0), (1, 1), (0, 0)))
    scroll = lv.add("desc", container("SCROLL_FRAME", (0, 0), (1, 1), (0, 0), children=[zone]))
    kids.append(lv.add("desc", container("LEFT_FRAME", (0.04, 0.17), (0.5, 0.7), (0, 0), children=[scroll, template], fade=0.3)))
    index = lv.add("label", text(lv, "CHAPTER_INDEX", (0.5, 0.05), (1, 0.08), "", "", PALE, 0.04))
    chapter_title = lv.add("label", text(lv, "CHAPTER_TITLE", (0.5, 0.14), (1, 0.1), "", "", (1, 1, 1, 1), 0.05))
    image = lv.add("picture", picture("CHAPTER_IMG", (0.5, 0.45), (0.9, 0.46), ""))
    desc_bg = lv.add("split", split(lv, "DESC_BG", (0.5, 0.81), (1, 0.2), WHITE, BLACKT60))
    desc = lv.add("label", text(lv, "CHAPTER_DESC", (0.5, 0.81), (0.94, 0.2), "", "", (1, 1, 1, 1), 0.028))
    quest = lv.add("label", text(lv, "MAIN_QUEST_TITLE", (0.5, 0.96), (1, 0.08), "", "", PALE, 0.032))
    kids.append(lv.add("desc", container("CHAPTER_PICTURE_FRAME", (0.78, 0.52), (0.38, 0.7),
                                          children=[index, chapter_title, image, desc_bg, desc, quest], fade=0.3)))
    return kids + prompts(lv)


def save_list(title_text):
    def build(lv):
        kids = backdrop(lv) + [title(lv, "", title_text)]
        button = lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1)))
        background = lv.add("split", split(lv, "BACKGROUND", (0.5, 0.5), (1, 0.9), WHITE, BLACKT60))
        highlight = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 0.9), WHITE, (0.98, 0.78, 0.3, 1)))
        panel_title = lv.add("label", text(lv, "TITLE", (0.03, 0.5), (0.94, 0.9), "", "", (1, 1, 1, 1), 0.032, (0, 0.5), align=0))
        template = lv.add("navigable", element("CHAPTER_TEMPLATE_FRAME", (0, 0), (1, 0.1), (0, 0),
                                               [button, background, highlight, panel_title], visible=False) +
                          [s(""), s(""), s(""), s("")])
        zone = lv.add("zone", container("CHAPTERS_FRAME", (0, 0), (1, 1), (0, 0)))
        scroll = lv.add("desc", container("SCROLL_FRAME", (0, 0), (1, 1), (0, 0), children=[zone]))
        kids.append(lv.add("desc", container("LEFT_FRAME", (0.04, 0.17), (0.6, 0.7), (0, 0), children=[scroll, template], fade=0.3)))
        return kids + prompts(lv)
    return build


def loading_screen(lv):
    bg = lv.add("picture", picture("BG", (0.5, 0.5), (1, 1), "Textures/Black.png"))
    frames = [lv.add("picture", picture("FRAME_%d" % i, (0.5, 0.5), (1, 1), "ui/Loading/Icon%d.png" % i, visible=i == 0))
              for i in range(4)]
    icon_frame = lv.add("desc", container("LOADING_ICON", (0.94, 0.86), (0.05, 0.0889), children=frames))
    caption = lv.add("label", text(lv, "LOADING_LABEL", (0.905, 0.86), (0.2, 0.06), "LOADING_TEXT", "Loading", PALE, 0.035, (1, 0.5),
                                   align=2))
    fill = lv.add("gauge", gauge("GAUGE", (0.5, 0.5), (1, 1), WHITE, WHITE, (0.06, 0.07, 0.1, 0.85), (0.98, 0.78, 0.3, 1)))
    bar = lv.add("desc", container("PROGRESS_BAR", (0.5, 0.95), (0.5, 0.012), children=[fill]))
    timer = lv.add("label", text(lv, "DEBUG_TIMER", (0.05, 0.05), (0.2, 0.05), "", "", (1, 1, 1, 1), 0.03, (0, 0)))
    return [bg, icon_frame, caption, bar, timer]


pictures()
screen("DifficultySelectMenu.level.ot", "difficultyselect", 91, "DIFFICULTY_SCREEN", difficulty)
screen("SkinSelectMenuUiDesc.level.ot", "skinselect", 90, "SKIN_SCREEN", costumes)
screen("LobbyMenu.level.ot", "lobby", 89, "LOBBY_SCREEN", lobby)
screen("ChapterSelectMenu.level.ot", "chapterselect", 87, "CHAPTER_SCREEN", chapters)
screen("Cheat_SaveSelectMenu.level.ot", "cheatsaveselect", 98, "CHEAT_SAVES_SCREEN", save_list("Cheats"))
screen("DebugSavesSelectMenu.level.ot", "debugsavesselect", 99, "DEBUG_SAVES_SCREEN", save_list("Debug"))
screen("LoadingScreen.level.ot", "loadingscreen", 88, "LOADING_SCREEN", loading_screen)
