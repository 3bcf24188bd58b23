#!/usr/bin/env python3
"""Writes the in-game HUD's description level, the "Levels" archive's
R5Proto/UI/HUD.level.ot, and its pictures under Hud/ beside this script:
- HUD_ROOT over the whole screen: the black screen, the game-over and
  congratulation labels, the saving icon, the low-life feedback;
- PLAYER1_FRAME at the top left and PLAYER2_FRAME at the top right: both
  heroes' portraits, the hearts' HEALTH_FRAME (hearts are instances of
  PLAYER1_HEART_TEMPLATE, hidden in player 1's frame), the revive timer,
  the potion and dog panels (ULTRA), the combo part (COMBO: its gauges,
  counter digits, timer and reward label);
- the four combo input frames COMBO_INPUT_FRAME_P<n>_<HERO> of four icons,
  the partner hint CHARACTER_HINT_FRAME, the standing-stone wheel
  MENU_DOLMAR_FRAME with its four states;
- HUD_CINEMATIC beside HUD_ROOT, shown while a cinematic hides the root:
  the subtitle frame with the portraits SUBTITLE_PERSO_BRA, _GOR and _UNK,
  the speech bubble SUBTITLE_FRAME_SEC, the ambience line and the
  cinematic skip's frame with its circular gauge (SKIP_FRAME, SKIP_GAUGE);
- the quest panel MAIN_QUEST, hidden: its title frame, the objective line
  template OBJECTIVE_TEMPLATE (background, description, counter, checkbox
  and check) and QUEST_TIMER; QUEST_TIMER_FRAME for a hidden panel; the
  quest message popup;
- the world panels, hidden: the camp sign SCORE_FRAME with three medals,
  the tutorial popup (its walking keys TUTO_INPUTS_MOVE: the keyboard's
  four, as arrow keys) and the interaction popup, the boss bar, the counters and
  100_PER_FRAME; the templates HINT_FRAME (hint, arrow, halo, main and
  secondary markers) and LIFE_BAR_TEMPLATE;
- the thirty effect windows the menus play and COMBO_10 to COMBO_100, empty
  (no effect settings: they show and draw nothing);
- the element animations BouncyHeart, BouncyHeartLowlife, ComboCounterBump,
  ComboCounterBumpLabel, ComboCounterLoop, Bouncy, BouncyInvert, BouncyTab,
  PlayerHurt, GhostGaugeFlash, HourGlassRotation, BouncyCampPanel and
  BouncyBadgeAmount;
- one oCK7BasicHudSettingsGo at 1.25: three costume skins of six portraits
  each and three combo levels of ten digit pictures each.
Pictures (labelled placeholders in the system font): Hud/Heart*.png,
Hud/<Hero><Costume>.png, Hud/<Hero>Dead<Costume>.png (and Inv),
Hud/Digit<Level>_<d>.png, Hud/Gauge*.png, Hud/Hint*.png, Hud/Icon*.png,
Hud/Quest*.png, Hud/Medal*.png, Hud/Perso*.png, Hud/SkipHalf*.png and the
panels' small icons.
No gAMA chunk. Deterministic, so rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_hud.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "Hud")
LEVEL = os.path.join(HERE, "..", "Levels", "R5Proto", "UI")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_png
from tarn_font import font, text_coverage
import tarn_ui_level as ui
from tarn_ui_level import b, f, s, u

ui.CLASSES.update({
    "anim": ("oC2dElementAnim", 263665083, "1.0", 1941868),
    "animgo": ("oC2dElementAnimGo", 263907419, "1.0", 5488623),
    "vfx": ("oCUIVfxWindowDesc", 263736480, "1.0", 126437069),
    "hudsettings": ("oCK7BasicHudSettingsGo", 292335803, "1.25", 5488623),
    "skin": ("oCK7HudSkinItemDesc", 305651920, "1.1", 1941868),
    "combolevel": ("oCK7ComboLevelItemDesc", 306846623, "1.0", 1941868),
    "circular": ("oCUICircularGaugeDesc", 216662160, "1.0", 126437069),
})
CLASSES = ui.BASE + ["picture", "immaterial", "split", "splitstyle", "gauge", "inputdisplay", "anim", "animgo", "vfx", "hudsettings",
                     "skin", "combolevel", "circular"]
WHITE = "Textures/White.png"
PANEL = "ui/MenuPanel.png"
HEROES = ("Brannic", "Gorvald")
COSTUMES = ("Classic", "Trooper", "Viking")

# --- pictures ------------------------------------------------------------------------------------

GLYPHS, PAGE = font()


def labelled(name, w, h, fill, text, rim=(250, 244, 228), ink=(250, 244, 228), shape=None):
    cover, tw = text_coverage(text, GLYPHS, PAGE)
    left, top = (w - tw) // 2, (h - 19) // 2

    def pixel(x, y):
        if shape and not shape(x, y):
            return (0, 0, 0, 0)
        a = cover.get((x - left, y - top), 0)
        if a:
            t = a / 255
            return tuple(int(round(c + (i - c) * t)) for c, i in zip(fill, ink)) + (255,)
        if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
            return rim + (255,)
        return fill + (255,)
    tarn_png.write(os.path.join(PICTURES, name), w, h, pixel, gamma=False)
    return "ui/Hud/" + name


def heart_shape(x, y):
    # Two lobes over a point, in a 32 x 32 cell.
    fx, fy = (x + 0.5) / 32.0, (y + 0.5) / 32.0
    lobe = min((fx - 0.3) ** 2 + (fy - 0.33) ** 2, (fx - 0.7) ** 2 + (fy - 0.33) ** 2) <= 0.21 ** 2
    point = fy >= 0.33 and abs(fx - 0.5) <= (0.95 - fy) * 0.75
    return lobe or point


def pictures():
    os.makedirs(PICTURES, exist_ok=True)
    p = {}
    p["full"] = labelled("HeartFull.png", 32, 32, (200, 30, 40), "", rim=(250, 200, 200), shape=heart_shape)
    half = lambda x, y: heart_shape(x, y) and x < 16
    p["half"] = labelled("HeartHalf.png", 32, 32, (200, 30, 40), "", rim=(250, 200, 200), shape=half)
    p["empty"] = labelled("HeartEmpty.png", 32, 32, (50, 40, 48), "", rim=(120, 110, 118), shape=heart_shape)
    for ci, costume in enumerate(COSTUMES):
        for hero, colour in zip(HEROES, ((70, 90, 130), (150, 80, 40))):
            tint = tuple(min(255, c + 30 * ci) for c in colour)
            p[hero + costume] = labelled("%s%s.png" % (hero, costume), 96, 96, tint, "%s %d" % (hero[0], ci + 1))
            for inv in ("", "Inv"):
                p[hero + "Dead" + inv + costume] = labelled("%sDead%s%s.png" % (hero, inv, costume), 96, 96, (60, 60, 60),
                                                            "%s%s X%d" % ("<" if inv else "", hero[0], ci + 1))
    for level, colour in enumerate(((240, 240, 240), (250, 210, 80), (250, 110, 60))):
        for d in range(10):
            p["digit%d_%d" % (level, d)] = labelled("Digit%d_%d.png" % (level, d), 32, 40, (20, 20, 30), str(d), rim=colour, ink=colour)
    for player in (1, 2):
        for level in (1, 2, 3):
            p["gauge%d_%d" % (player, level)] = labelled("GaugeP%dL%d.png" % (player, level), 64, 16, (40, 150 + 30 * level, 200), "")
    p["hint"] = labelled("Hint.png", 40, 40, (150, 80, 40), "G")
    p["hintalt"] = labelled("HintAlt.png", 40, 40, (90, 60, 130), "G")
    p["arrow"] = labelled("HintArrow.png", 24, 24, (250, 230, 120), "^")
    for kind in ("Coin", "Bone", "Dice"):
        p["icon" + kind] = labelled("Icon%s.png" % kind, 40, 40, (60, 60, 90), kind[0])
    for state in ("ROCK", "ICE", "MAGNETIC", "FIRE"):
        p["stone" + state] = labelled("Stone%s.png" % state.title(), 48, 48, (70, 70, 80), state[0])
    for i, name in enumerate(("Uppercut", "Charge", "Carry", "Spin")):
        p["combo%d" % i] = labelled("Combo%s.png" % name, 40, 40, (40, 60, 70), name[:2].upper())
    p["potion"] = labelled("Potion.png", 24, 32, (60, 160, 90), "P")
    p["pipkin"] = labelled("Pipkin.png", 40, 40, (140, 110, 60), "D")
    p["save"] = labelled("SaveIcon.png", 40, 40, (40, 40, 60), "S")
    # Quest, camp and dialogue panels.
    p["questMain"] = labelled("QuestMain.png", 32, 32, (170, 120, 40), "!")
    p["questSecondary"] = labelled("QuestSecondary.png", 32, 32, (70, 90, 160), "?")
    p["hintMain"] = labelled("HintMain.png", 40, 40, (190, 140, 40), "!")
    p["hintSecondary"] = labelled("HintSecondary.png", 40, 40, (70, 100, 180), "?")
    p["halo"] = labelled("HintHalo.png", 40, 40, (250, 240, 200), "", rim=(250, 240, 200))
    p["checkbox"] = labelled("Checkbox.png", 24, 24, (30, 30, 36), "")
    p["check"] = labelled("Check.png", 24, 24, (60, 160, 80), "v")
    p["hourglass"] = labelled("Hourglass.png", 24, 32, (120, 90, 50), "T")
    p["boss"] = labelled("Boss.png", 40, 40, (110, 60, 50), "B")
    for medal, colour in (("BRONZE", (160, 100, 50)), ("SILVER", (170, 170, 180)), ("GOLD", (210, 170, 40))):
        p["medal" + medal] = labelled("Medal%s.png" % medal.title(), 40, 40, colour, medal[0])
    for key, colour in (("BRA", (70, 90, 130)), ("GOR", (150, 80, 40)), ("UNK", (80, 80, 80))):
        p["perso" + key] = labelled("Perso%s.png" % key.title(), 64, 64, colour, key)
    # The skip gauge's two half rings (the circular gauge turns and mirrors them).
    p["skipEmpty"] = half_ring("SkipHalfEmpty.png", (48, 46, 52, 210))
    p["skipFull"] = half_ring("SkipHalfFull.png", (255, 255, 255, 255))
    return p


def half_ring(name, colour, size=64, inner=0.55, outer=0.95):
    # The right half of a ring, its edges smoothed over 4 x 4 samples a pixel.
    def pixel(x, y):
        if x < size // 2:
            return (0, 0, 0, 0)
        hits = 0
        for sy in range(4):
            for sx in range(4):
                dx = (x + (sx + 0.5) / 4) / (size / 2) - 1
                dy = (y + (sy + 0.5) / 4) / (size / 2) - 1
                hits += inner * inner <= dx * dx + dy * dy <= outer * outer
        return colour[:3] + (colour[3] * hits // 16,)
    tarn_png.write(os.path.join(PICTURES, name), size, size, pixel, gamma=False)
    return "ui/Hud/" + name


# --- the level -----------------------------------------------------------------------------------

lv = ui.Level("HUD.level.ot", "hud", 160, CLASSES, "Levels", "R5Proto/UI")


def add(key, body):
    return lv.add(key, body)


def box(ident, pos, size, children=(), pivot=(0, 0), visible=True, fade=0.25):
    return add("desc", ui.container(ident, pos, size, pivot, children, visible, fade))


def pic(ident, pos, size, path, colour=(1, 1, 1, 1), pivot=(0, 0), children=(), visible=True, abs_size=False):
    return add("picture", ui.picture(ident, pos, size, path, colour, pivot, children, visible, abs_size, 0.25))


def text(ident, pos, size, height, words="", pivot=(0, 0), colour=(0.98, 0.95, 0.86, 1)):
    return add("label", ui.label(lv, ident, pos, size, pivot, colour, height, temp=words))


# Player 2's combo gauges fill from the right.
FILL_DIRECTION = [0]


def gauge(ident, pos, size, fill, back="", fill_colour=(1, 1, 1, 1), back_colour=(0, 0, 0, 0), second=""):
    return add("gauge", ui.gauge(ident, pos, size, back, fill, back_colour, fill_colour, (0, 0), second, FILL_DIRECTION[0]))


def circular_gauge(ident, pos, size, empty, full, colours):
    # Two half rings, then a colour ramp (format, valid range, keys (t, r, g, b, a)).
    ramp = [u(0), f(-3.40282347e+38), f(3.40282347e+38), "u|Vector.Length=%d" % len(colours)]
    for t, colour in colours:
        ramp += [f(t)] + [f(c) for c in colour]
    return add("circular", ui.element(ident, pos, size, (0, 0)) + ui.texture(empty) + ui.texture(full) + ramp)


def split(ident, pos, size, children=(), visible=True, colour=(1, 1, 1, 1)):
    return add("split", ui.split(lv, ident, pos, size, PANEL, colour, pivot=(0, 0), children=children, visible=visible, corner=16))


PANEL_TINT = (0.2, 0.18, 0.16, 0.8)


def vfx(ident):
    # An effect window without settings: shown and started, it draws nothing.
    return add("vfx", ui.element(ident, (0.5, 0.5), (0.05, 0.05), (0.5, 0.5), (), 0.0) + ["i|(null)=2", s("")])


def anim_go(name, duration, scales):
    # A scale over the eased time, keys (t, sx, sy).
    none = [u(0), f(-3.40282347e+38), f(3.40282347e+38), "u|Vector.Length=0"]
    scale = [u(0), f(-3.40282347e+38), f(3.40282347e+38), "u|Vector.Length=%d" % len(scales)]
    for t, sx, sy in scales:
        scale += [f(t), f(sx), f(sy)]
    return add("animgo", ui.go_header(name) + ["(null)=%s" % lv.c("anim"), "{", f(duration)] + none + scale + none + ["}"])


def player_frame(n, p, left):
    P = "PLAYER%d" % n
    # Portraits at the outer side, hearts and panels beside them.
    px = 0.0 if left else 0.75
    inner = 0.27 if left else 0.0
    heart = pic("PLAYER1_HEART_TEMPLATE", (0, 0), (0.025, 0.05), "", abs_size=True, visible=False, children=(
        pic("EMPTY_HEART", (0, 0), (1, 1), p["empty"]),
        pic("HALF_HEART", (0, 0), (1, 1), p["half"]),
        pic("FULL_HEART", (0, 0), (1, 1), p["full"]),
        box("HEART_SEPARATOR", (1, 0), (0.125, 1)))) if n == 1 else None
    health = box("HEALTH_FRAME", (inner, 0.05), (0.73, 0.3))
    revive = box("REVIVE_TIMER_FRAME", (px, 0.0), (0.25, 0.72), children=(
        gauge("REVIVE_TIMER_GAUGE", (0, 0), (1, 1), ""),
        text("REVIVE_TIMER_LABEL", (0.1, 0.8), (0.8, 0.2), 0.03)))
    potion = box("ULTRA_POTION", (0, 0), (1, 1), children=(
        box("POTION", (0, 0), (0.2, 1), children=(pic("POTION_ICON", (0, 0), (1, 1), p["potion"]),)),
        box("POTION_BGS", (0.25, 0), (0.75, 1), children=tuple(
            pic("BG_%d" % (i + 3), (0, 0), ((i + 3) * 0.15, 1), PANEL, colour=(1, 1, 1, 0.6)) for i in range(3))),
        box("POTION_SLOTS", (0.27, 0.1), (0.75, 0.8), children=tuple(
            pic("SLOT_%d" % (i + 1), (0, 0), ((i + 1) * 0.15, 1), WHITE, colour=(0.3, 0.8, 0.4, 0.9)) for i in range(5))),
        vfx("POTION_ACTIVE")))
    pipkin = box("ULTRA_PIPKIN", (0, 0), (1, 1), children=(
        box("PIPKIN", (0, 0), (1, 1), children=(
            gauge("PIPKIN_GAUGE", (0, 0), (0.6, 1), WHITE, fill_colour=(0.85, 0.65, 0.3, 1)),
            pic("PIPKIN_ICON", (0.65, 0), (0.2, 1), p["pipkin"]))),))
    ultra = box("ULTRA", (inner, 0.38), (0.5, 0.16), children=(potion, pipkin))
    # The combo part: gauges with their preview, trailing and ghost bars, the
    # counter's three digits, its timer and the reward label.
    FILL_DIRECTION[0] = 0 if left else 1
    gauges = box("COMBO_GAUGES", (0, 0), (1, 0.5), children=(
        gauge("COMBO_GAUGE_BG", (0, 0), (1, 1), WHITE, fill_colour=(0.1, 0.1, 0.14, 0.8)),
        gauge("SECONDARY_GAUGE", (0, 0), (1, 1), WHITE, fill_colour=(0.9, 0.9, 0.6, 0.8), second=WHITE),
        gauge("GHOST_GAUGE", (0, 0), (1, 1), WHITE, fill_colour=(1, 1, 1, 0.4)),
        gauge("COMBO_GAUGE", (0, 0), (1, 1), p["gauge%d_1" % n]),
        gauge("COMBO_SPIKES", (0, 0), (1, 1), ""),
        gauge("COMBO_GAUGE_BORDER", (0, 0), (1, 1), ""),
        pic("COMBO_START", (0, 0), (0.01, 1), WHITE),
        pic("COMBO_END", (0, 0), (0.01, 1), WHITE),
        pic("COMBO_SEPARATOR", (0, 0), (0.006, 1), WHITE, colour=(0.2, 0.2, 0.2, 1)),
        box("FX_GAUGE", (0, 0), (0.02, 1)), box("FX_FILL", (0, 0), (0.02, 1)), box("FX_USE", (0, 0), (0.02, 1))))
    FILL_DIRECTION[0] = 0
    digits = box("COMBO_NUMBERS", (0, 0), (0.45, 1), children=tuple(
        pic("COUNTER_%d" % d, ((2 - d) * 0.33, 0), (0.33, 1), "") for d in range(3)))
    counter = box("COMBO_COUNTER", (0 if left else 0.55, 0.5), (0.45, 0.75), children=(
        digits, text("COMBOS_LABEL", (0.47, 0.25), (0.53, 0.6), 0.028, "COMBO")))
    combo = box("COMBO", (inner, 0.58), (0.73, 0.42), children=(
        box("GAUGES_FRAME", (0, 0), (1, 0.5), children=(gauges,)), counter,
        gauge("COMBO_TIMER_GAUGE", (0.45 if left else 0.0, 0.9), (0.55, 0.1), WHITE, fill_colour=(0.9, 0.9, 0.9, 0.8)),
        text("COMBO_REWARD", (0.45 if left else 0.0, 0.55), (0.55, 0.3), 0.025)))
    children = (
        pic(P + "_BRANNIC_IMG", (px, 0), (0.25, 0.72), ""),
        pic(P + "_GORVALD_IMG", (px, 0), (0.25, 0.72), ""),
        revive, health, ultra, combo,
        text("CHEAT_COMBO_DEBUG", (inner, 1.0), (0.5, 0.1), 0.02),
        box("INVINCIBLE_ICON", (px, 0.75), (0.1, 0.1)))
    if heart is not None:
        children += (heart,)
    x = 0.015 if left else 0.985
    return box(P + "_FRAME", (x, 0.025), (0.36, 0.27), children, pivot=(0 if left else 1, 0))


def combo_input_frame(player, hero, p, x):
    icons = tuple(pic("ICON_%d" % i, (i * 0.25, 0), (0.23, 1), WHITE, colour=(0.2, 0.2, 0.25, 0.35), children=(
        pic("ICON", (0, 0), (1, 1), p["combo%d" % i]),
        pic("HUD_FEEDBACK_RED", (0, 0), (1, 1), WHITE, colour=(1, 0.1, 0.1, 0.6), visible=False))) for i in range(4))
    return box("COMBO_INPUT_FRAME_P%d_%s" % (player, hero.upper()), (x, 0.3), (0.14, 0.07), (box("HUD_COMBO_ICONS", (0, 0), (1, 1), icons),),
               visible=False)


def dolmar_wheel(p):
    states = tuple(box("HUD_DOLMAR_STATE_" + state, (0.5, 0.5), (0.3, 0.3), children=(
        pic("BG", (0, 0), (1, 1), WHITE, colour=(0, 0, 0, 0)),
        pic("STATE_ICON", (0.1, 0.1), (0.8, 0.8), p["stone" + state]))) for state in ("ROCK", "ICE", "MAGNETIC", "FIRE"))
    wheel = box("INPUT_FRAME", (0, 0), (1, 1), states)
    return box("MENU_DOLMAR_FRAME", (0.5, 0.72), (0.12, 0.2), (wheel,), pivot=(0.5, 0.5))


def hidden_panels(p):
    # The world panels, hidden until their callers show them. Backgrounds
    # come first: the children draw in order.
    out = []
    out.append(box("POPUP_INTERACTION", (0.4, 0.8), (0.2, 0.06), (split("BG", (0, 0), (1, 1), colour=PANEL_TINT),
                                                                  text("TEXT", (0.1, 0.1), (0.8, 0.8), 0.025, "Use")), visible=False))
    medals = tuple(box("MEDAL_%s_FRAME" % m, (0.04 + i * 0.32, 0.42), (0.28, 0.4), (
        pic("ICON", (0.3, 0), (0.4, 0.45), p["medal" + m]), text("CURRENCY", (0.55, 0.5), (0.45, 0.2), 0.018, "badges"),
        pic("CHECK", (0.6, 0), (0.3, 0.3), p["check"]),
        text("COMPLETED_LABEL", (0, 0.72), (1, 0.15), 0.018, "Done"), text("REWARD_LABEL", (0, 0.5), (0.5, 0.2), 0.02, "100")))
                   for i, m in enumerate(("BRONZE", "SILVER", "GOLD")))
    out.append(box("SCORE_FRAME", (0.3, 0.2), (0.4, 0.3), (split("BG", (0, 0), (1, 1), colour=PANEL_TINT),
                                                          text("TITLE", (0.05, 0.02), (0.9, 0.18), 0.03), text("BEST_SCORE", (0.05, 0.2), (0.9, 0.18), 0.022),
                                                          box("INPUT_FRAME", (0, 0.85), (1, 0.15))) + medals, visible=False))
    out.append(box("TUTO_FRAME", (0.33, 0.62), (0.34, 0.24), (
        split("BG", (0, 0), (1, 1), colour=PANEL_TINT),
        box("TUTO_INPUTS", (0, 0.62), (1, 0.3), (ui_input("INPUT_DISPLAY", (0.2, 0)), ui_input("INPUT_DISPLAY_SEC", (0.6, 0)),
                                                text("PLUS", (0.47, 0), (0.1, 1), 0.03, "+"),
                                                box("INPUT_DISPLAY_PRESSED", (0.2, 0), (0.2, 1)))),
        box("TUTO_INPUTS_MOVE", (0, 0.62), (1, 0.3), move_keys()), text("TITLE", (0.05, 0.04), (0.7, 0.2), 0.026), text("DESC", (0.05, 0.26), (0.7, 0.3), 0.02),
        pic("ICON", (0.78, 0.06), (0.18, 0.5), WHITE)), visible=False))
    out.append(box("TUTO_FADE", (0, 0), (1, 1), visible=False))
    out.append(box("POPUP_DISCOVERY_MESSAGE", (0.35, 0.3), (0.3, 0.1), (pic("ICON", (0, 0), (0.2, 1), WHITE), text("DESC", (0.25, 0), (0.75, 1), 0.02)),
                   visible=False))
    out.append(box("CHEAT_FEEDBACK", (0.45, 0.45), (0.1, 0.1), visible=False))
    out.append(box("XBOX_PLAYER2_ENGAGEMENT", (0.7, 0.3), (0.2, 0.1), visible=False))
    out.append(box("BOSSBAR_FRAME", (0.25, 0.9), (0.5, 0.045), (
        gauge("GAUGE", (0.1, 0.2), (0.88, 0.6), WHITE, back=WHITE, fill_colour=(0.85, 0.2, 0.15, 1), back_colour=(0.1, 0.1, 0.12, 0.8)),
        pic("FX", (0, 0.1), (0.02, 0.8), WHITE, colour=(1, 0.9, 0.6, 0.9)), pic("SACA", (0, 0), (0.08, 1), p["boss"])), visible=False))
    # The quest panel: the title frame, then one line per objective (instances
    # of OBJECTIVE_TEMPLATE, hidden itself), then the countdown of a timed
    # objective.
    title = box("QUEST_TITLE_FRAME", (0, 0), (1, 0.3), (
        split("QUEST_TITLE_BG", (0, 0), (1, 1), colour=(0.55, 0.4, 0.2, 0.9)), split("QUEST_TITLE_BG_SEC", (0, 0), (1, 1), colour=(0.3, 0.35, 0.55, 0.9)),
        pic("MAIN_ICON", (0.02, 0.15), (0.1, 0.7), p["questMain"]), pic("SECONDARY_ICON", (0.02, 0.15), (0.1, 0.7), p["questSecondary"]),
        text("QUEST_TITLE", (0.14, 0.1), (0.84, 0.8), 0.026)))
    counter = box("OBJECTIVE_COUNTER_FRAME", (0.8, 0), (0.18, 0.8), (
        pic("OBJECTIVE_EMPTY_CHECKBOX", (0.3, 0), (0.5, 1), p["checkbox"]), pic("OBJECTIVE_CHECK", (0.3, 0), (0.5, 1), p["check"]),
        text("OBJECTIVE_COUNTER", (0, 0), (1, 1), 0.022)))
    objective = box("OBJECTIVE_TEMPLATE", (0.03, 0.36), (0.94, 0.22), (
        split("OBJECTIVE_BG", (0, 0), (1, 1), colour=(0, 0, 0, 0.35)), text("OBJECTIVE_DESC", (0.04, 0.15), (0.74, 0.7), 0.022), counter))
    timer = box("QUEST_TIMER", (0.03, 0.7), (0.94, 0.2), (pic("HOURGLASS", (0.02, 0.1), (0.08, 0.8), p["hourglass"]),
                                                         text("LABEL", (0.14, 0), (0.84, 1), 0.022)), visible=False)
    out.append(box("MAIN_QUEST", (0.015, 0.3), (0.3, 0.3), (split("QUEST_BG", (0, 0), (1, 1), colour=PANEL_TINT), title, objective, timer),
                   visible=False))
    out.append(box("QUEST_TIMER_FRAME", (0.015, 0.3), (0.12, 0.05), (split("BG", (0, 0), (1, 1), colour=PANEL_TINT),
                                                                     pic("HOURGLASS", (0.05, 0.1), (0.2, 0.8), p["hourglass"]),
                                                                     text("LABEL", (0.3, 0), (0.7, 1), 0.022)), visible=False))
    # A quest hint: over the screen like the partner hint, its moving HINT
    # with the arrow, the halo and the two kinds of marker.
    hint = box("HINT_FRAME", (0, 0), (1, 1), (box("HINT", (0, 0), (0.04, 0.07), (
        pic("HALO", (-0.25, -0.25), (1.5, 1.5), p["halo"]), pic("ARROW", (0.25, -0.45), (0.5, 0.5), p["arrow"]),
        pic("QUEST_MAIN", (0, 0), (1, 1), p["hintMain"]), pic("QUEST_SECONDARY", (0, 0), (1, 1), p["hintSecondary"]))),), visible=False)
    out.append(box("HINTS_FRAME", (0, 0), (1, 1), (hint,)))
    out.append(box("COLLECTIBLES_FRAME", (0.8, 0.85), (0.15, 0.06), (split("COLLECTIBLES_BG", (0, 0), (1, 1), colour=PANEL_TINT),
                                                                    text("COLLECTIBLES_LABEL", (0.3, 0), (0.7, 1), 0.025),
                                                                    pic("COLLECTIBLES_ICON", (0, 0), (0.25, 1), WHITE)), visible=False))
    life = box("LIFE_BAR_TEMPLATE", (0, 0), (0.08, 0.014), (
        gauge("GAUGE", (0, 0), (1, 1), WHITE, back=WHITE, fill_colour=(0.3, 0.85, 0.3, 1), back_colour=(0.7, 0.12, 0.1, 0.9)),), visible=False)
    out.append(box("LIFE_BARS_FRAME", (0, 0), (1, 1), (life,)))
    out.append(box("POPUP_QUEST_MESSAGE", (0.3, 0.15), (0.4, 0.06), (split("BG", (0, 0), (1, 1), colour=PANEL_TINT),
                                                                     text("LABEL", (0.05, 0), (0.9, 1), 0.025)), visible=False))
    out.append(box("LOADING_ICON", (0.9, 0.85), (0.05, 0.08), visible=False))
    out.append(box("100_PER_FRAME", (0.4, 0.05), (0.2, 0.06), (split("BG", (0, 0), (1, 1), colour=PANEL_TINT), text("LABEL", (0.05, 0), (0.9, 1), 0.025)),
                   visible=False))
    out.append(box("COLLECTIBLE_FRAME", (0.85, 0.03), (0.13, 0.06), (text("COLLECTIBLE_LABEL", (0, 0), (1, 1), 0.03, "0"),)))
    return out


# The keyboard's four walking keys as arrow keys: up above, left, down and
# right below, square (sized by the screen's height).
MOVE_KEY = 0.032
MOVE_KEYS = (("MOVE_UP", "Hero Move Up", 0.5, 0.0), ("MOVE_LEFT", "Hero Move Left", 0.447, 0.5),
             ("MOVE_DOWN", "Hero Move Down", 0.5, 0.5), ("MOVE_RIGHT", "Hero Move Right", 0.553, 0.5))


def move_keys():
    return tuple(add("inputdisplay", ui.input_display(ident, (x, y), (MOVE_KEY, MOVE_KEY), input_id, (0.5, 0), keyboard=True, abs_size=True))
                 for ident, input_id, x, y in MOVE_KEYS)


def ui_input(ident, pos=(0, 0)):
    return add("inputdisplay", ui.input_display(ident, pos, (0.2, 1), "oCK7Game::ValidateKey", (0, 0)))


FX_NAMES = ("NOT_ENOUGHT_GAUGE", "NOT_ENOUGHT_GAUGE_GOR", "DOLMAR_WHEEL_OPEN", "DOLMAR_WHEEL_CLOSE", "SPECIAL_WHEEL_OPEN",
            "SPECIAL_WHEEL_CLOSE", "SHOP_OPEN", "CAMP_SCORING", "GAME_MENU", "PAUSE_MENU", "BUY_SHOP_ITEM", "UNLOCK_LEVER",
            "QUEST_VALIDATE", "RAIDER_ALERT_GAUGE_UP", "RAIDER_ALERT_GAUGE_DOWN", "BUTTON_CLICK", "BUTTON_SELECTED", "BUTTON_UNVALID",
            "CANNOT_BUY", "SWITCH_HERO_BRANNIC", "SWITCH_HERO_GORVALD", "SCORING_CATEG_SHOW", "SCORING_GAUGE", "SCORING_GAUGE_END",
            "SCORING_MEDAL_UNLOCK", "TUTO_SHOW", "SECONDARY_QUEST_UNLOCK", "FX_VOLUME_SOUND", "MUSIC_VOLUME_SOUND", "VOICE_VOLUME_SOUND")


def settings_go(p):
    def ref(path):
        if not path:
            return [s(""), s("")]
        archive, rest = path.split("/", 1)
        return [s(archive), s(rest.replace("/", "\\\\"))]

    def sentence():
        return [u(3), s(""), s(""), u(4294967295), s("")]

    def colour(c):
        return [f(v) for v in c]

    curve = [u(2), "u|Vector.Length=2", f(0), f(0), f(-0.1), f(0), f(0.1), f(0), b(1), "i|(null)=1",
             f(1), f(1), f(0.9), f(1), f(1.1), f(1), b(1), "i|(null)=1", b(1), b(0), f(0), f(1), f(0.0166666675)]
    body = ui.go_header("HudSettings")
    body += [f(0.4), f(0.3), f(1.0), f(0.5), f(0.5)] + curve + [f(2), f(3), f(0.5), f(15)]
    body += [s("PlayerHurt"), s("GhostGaugeFlash")] + colour((1, 1, 1, 1)) + colour((0.98, 0.9, 0.66, 1))
    body += [f(0.6), u(12)] + ref(p["gauge1_1"]) + ref(p["gauge1_2"]) + ref(p["gauge2_1"]) + ref(p["gauge2_2"])
    body += [f(3), f(0.5), s("ComboCounterLoop"), u(30)] + ref(p["hint"]) + ref(p["hintalt"]) + ref("") * 4
    body += ref(p["gauge1_3"]) + ref(p["gauge2_3"]) + sentence() * 3 + colour((0.8, 0.8, 0.8, 1)) + colour((0.7, 0.85, 1, 1))
    body += ref(p["iconCoin"]) + ref(p["iconBone"]) + ref(p["iconDice"])
    body += ["u|Array.Length=3"]
    for costume in COSTUMES:
        body += ["=%s" % lv.c("skin"), "{"] + ref(p["Brannic" + costume]) + ref(p["Gorvald" + costume])
        body += ref(p["BrannicDead" + costume]) + ref(p["BrannicDeadInv" + costume]) + ref(p["GorvaldDead" + costume])
        body += ref(p["GorvaldDeadInv" + costume]) + ref("") + ["}"]
    body += ["u|Vector.Length=3"]
    for level in range(3):
        body += ["Vector[%d]=%s" % (level, lv.c("combolevel")), "{", "u|Array.Length=10"]
        for d in range(10):
            body += ref(p["digit%d_%d" % (level, d)])
        body += ["}"]
    body += sentence()
    return add("hudsettings", body)


def cinematic_panels(p):
    # Beside HUD_ROOT, not in it: a cinematic hides the root but shows its
    # lines and its skip gauge.
    out = []
    # Subtitles: the text frame sized around its label, the speaker's
    # portrait beside it (one per speaker, the unknown speaker's otherwise).
    portraits = tuple(pic("SUBTITLE_PERSO_" + key, (0.02, 0.0), (0.12, 1), p["perso" + key], visible=False) for key in ("BRA", "GOR", "UNK"))
    out.append(box("SUBTITLE_FRAME", (0.15, 0.8), (0.7, 0.16), portraits + (box("SUBTITLE_TEXT_FRAME", (0.16, 0.5), (0.8, 0.5), (
        split("SUBTITLE_BG", (0, 0), (1, 1), colour=(0, 0, 0, 0.55)), text("SUBTITLE_TEXT", (0.03, 0.12), (0.94, 0.76), 0.025))),), visible=False))
    # The speech bubble: the speaker's name before the text, the skip button under it.
    out.append(box("SUBTITLE_FRAME_SEC", (0.25, 0.6), (0.5, 0.16), (
        pic("SUBTITLE_BUBBLE", (0.45, 0.85), (0.1, 0.15), WHITE, colour=(0.95, 0.92, 0.85, 0.9)),
        box("SUBTITLE_TEXT_FRAME", (0, 0.3), (1, 0.55), (split("SUBTITLE_BG", (0, 0), (1, 1), colour=(0.95, 0.92, 0.85, 0.9)),
                                                        text("BUBBLE_PERSO", (0.03, 0.1), (0.3, 0.8), 0.022, colour=(0.35, 0.2, 0.1, 1)),
                                                        text("SUBTITLE_TEXT", (0.3, 0.1), (0.67, 0.8), 0.022, colour=(0.15, 0.12, 0.1, 1)))),
        text("SKIP_BUTTON", (0.8, 0), (0.2, 0.25), 0.018, "Skip"),), visible=False))
    out.append(box("SUBTITLE_FRAME_AMBIENCE", (0.2, 0.7), (0.6, 0.06), (split("BG", (0, 0), (1, 1), colour=(0, 0, 0, 0.55)),
                                                                       text("CHARACTER_NAME", (0.02, 0), (0.3, 1), 0.02, colour=(0.98, 0.85, 0.45, 1)),
                                                                       text("SUBTITLE_TEXT", (0.32, 0), (0.66, 1), 0.02)), visible=False))
    # The cinematic skip: the gauge fills while the skip key is held.
    # The label, then a ring filling clockwise from the top, pale gold
    # turning to orange; square on a 16:9 screen (0.257 of the frame's width
    # is 0.8 of its height). The HUD fits the label to its text and keeps
    # the space right of it, where the ring is.
    out.append(box("SKIP_FRAME", (0.85, 0.88), (0.14, 0.08), (
        split("SKIP_BG", (0, 0), (1, 1)),
        text("SKIP_LABEL", (0.05, 0), (0.5, 1), 0.02, "Skip"),
        circular_gauge("SKIP_GAUGE", (0.62, 0.1), (0.257, 0.8), p["skipEmpty"], p["skipFull"],
                       ((0, (0.98, 0.9, 0.6, 1)), (1, (1, 0.6, 0.2, 1)))),), visible=False))
    return out


def main():
    p = pictures()
    graph = add("graph", ui.graph())
    anims = [
        anim_go("BouncyHeart", 0.6, ((0, 1, 1), (0.5, 1.15, 1.15), (1, 1, 1))),
        anim_go("BouncyHeartLowlife", 0.4, ((0, 1, 1), (0.5, 1.3, 1.3), (1, 1, 1))),
        anim_go("ComboCounterBump", 0.25, ((0, 1, 1), (0.4, 1.35, 1.35), (1, 1, 1))),
        anim_go("ComboCounterBumpLabel", 0.25, ((0, 1, 1), (0.4, 1.2, 1.2), (1, 1, 1))),
        anim_go("ComboCounterLoop", 0.5, ((0, 1, 1), (0.5, 1.1, 1.1), (1, 1, 1))),
        anim_go("Bouncy", 0.3, ((0, 1, 1), (0.5, 1.25, 1.25), (1, 1, 1))),
        anim_go("BouncyInvert", 0.3, ((0, 1, 1), (0.5, 0.8, 0.8), (1, 1, 1))),
        anim_go("BouncyTab", 0.3, ((0, 1, 1), (0.5, 1.2, 0.9), (1, 1, 1))),
        anim_go("PlayerHurt", 0.3, ((0, 1, 1), (0.3, 0.95, 0.95), (1, 1, 1))),
        anim_go("GhostGaugeFlash", 0.3, ((0, 1, 1), (0.5, 1.0, 1.2), (1, 1, 1))),
        anim_go("HourGlassRotation", 1.0, ((0, 1, 1), (0.5, 0.9, 1.1), (1, 1, 1))),
        anim_go("BouncyCampPanel", 0.3, ((0, 1, 1), (0.5, 1.15, 1.15), (1, 1, 1))),
        anim_go("BouncyBadgeAmount", 0.2, ((0, 1, 1), (0.5, 1.3, 1.3), (1, 1, 1))),
    ]
    settings = settings_go(p)
    hint = box("CHARACTER_HINT_FRAME", (0, 0), (1, 1), (
        box("HINT", (0, 0), (0.04, 0.07), (pic("ARROW", (0.25, -0.45), (0.5, 0.5), p["arrow"]),
                                          pic("ICON", (0.1, 0.1), (0.8, 0.8), p["hint"]))),), visible=False)
    kids = [
        player_frame(1, p, True), player_frame(2, p, False),
        combo_input_frame(1, "Brannic", p, 0.02), combo_input_frame(1, "Gorvald", p, 0.02),
        combo_input_frame(2, "Brannic", p, 0.84), combo_input_frame(2, "Gorvald", p, 0.84),
        hint, dolmar_wheel(p),
        box("POS_MENU_DOLMAR_LEFT", (0.3, 0.72), (0.01, 0.01)), box("POS_MENU_DOLMAR_RIGHT", (0.7, 0.72), (0.01, 0.01)),
        pic("LOWLIFE_FEEDBACK", (0, 0), (1, 1), WHITE, colour=(0.8, 0, 0, 0.25), visible=False),
     ] + hidden_panels(p) + [
        box("SAVE_ICON_FRAME", (0.9, 0.88), (0.08, 0.08), (add("vfx", ui.element("SAVE_ICON", (0, 0), (0.5, 1), (0, 0), (), 0.0) +
                                                               ["i|(null)=2", s("")]),
                                                           pic("SAVE_ICON_PICTURE", (0, 0), (0.5, 1), p["save"]),
                                                           text("SAVE_ICON_LABEL", (0.5, 0.2), (0.5, 0.6), 0.02, "Saving")), visible=False),
        text("GAMEOVER_LABEL", (0.5, 0.45), (0.6, 0.1), 0.05, pivot=(0.5, 0.5)),
        text("CONGRAT_LABEL", (0.5, 0.55), (0.6, 0.08), 0.04, pivot=(0.5, 0.5)),
    ] + [vfx(name) for name in FX_NAMES] + [vfx("COMBO_%d0" % i) for i in range(1, 11)] + [
        pic("BLACK_SCREEN", (0, 0), (1, 1), WHITE, colour=(0, 0, 0, 1), visible=False),
    ]
    root = box("HUD_ROOT", (0, 0), (1, 1), tuple(kids))
    go = add("windowgo", ui.window_go(lv, "HUD", ui.container("HUD", (0, 0), (1, 1), (0, 0), (root, box("HUD_CINEMATIC", (0, 0), (1, 1), tuple(cinematic_panels(p)))))))
    assert graph == 0
    os.makedirs(LEVEL, exist_ok=True)
    ui.finish(lv, [go, settings] + anims, LEVEL)


main()
