#!/usr/bin/env python3
"""Writes the camp's scoring screen, Menus/CampScoringMenuUiDesc.level.ot of
the "Ui" archive, and the camps' texts, Texts/Camps.csv (the screen's
labels and the quarry camp's name). Over MAIN_BG and DIM:
- the left panel: CAMP_TITLE (the camp's name), the SCORE_LINES frame the
  five lines go into (one row each, PLAYERS_NAME's header row above the
  second with two players), the total's title and SCORE;
- SCORE_LINE_TEMPLATE, hidden in TEMPLATE_FRAME (as large as the lines'
  frame, so that a line built in it is as high as the template): TITLE,
  SCORE, SCORE_P2 and REWARD;
- the right panel: the best score's title and BEST_SCORE, and GAUGE_FRAME:
  the vertical GAUGE filling upwards, its edge GAUGE_FX and the three
  medals MEDAL_BRONZE_FRAME, MEDAL_SILVER_FRAME and MEDAL_GOLD_FRAME, each
  MEDAL_ICON_FRAME (its disc), SCORE_TO (LABEL: the threshold), REWARD,
  DONE and NOTDONE (the screen sets each medal's height on the gauge at
  its threshold, GAUGE_FX's at the gauge's fill);
- the bottom prompt SELECT_INPUT (continue).
Deterministic, so rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_camp_scoring_menu.py
"""
import csv, io, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
MENUS = os.path.join(HERE, "Menus")
TEXTS = os.path.join(HERE, "..", "Texts")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
from tarn_ui_level import *  # noqa: F401,F403

SCREEN = BASE + ["picture", "split", "splitstyle", "inputdisplay", "gauge"]
CSV_NAME = "Camps.csv"
WHITE = "Textures/White.png"
PALE = (0.98, 0.9, 0.66, 1)
SOFT = (0.85, 0.88, 0.95, 1)
DARK = (0.05, 0.06, 0.12, 0.82)
MEDALS = [("BRONZE", (0.8, 0.5, 0.25, 1)), ("SILVER", (0.78, 0.8, 0.86, 1)), ("GOLD", (0.98, 0.78, 0.3, 1))]
LINES_POS, LINES_SIZE = (0.3, 0.5), (0.5, 0.5)
# The camps' names and the screen's words: id, English, French.
TEXT_ROWS = [("CAMP_QUARRY", "Quarry camp", "Camp de la carriere"), ("CAMP_TOTAL", "Score", "Score"),
             ("CAMP_BEST", "Best score", "Meilleur score"), ("CAMP_CONTINUE", "Continue", "Continuer"),
             ("CAMP_DONE", "Won", "Gagnee"), ("CAMP_NOTDONE", "To win", "A gagner"), ("CAMP_PLAYERS", "P1 P2", "J1 J2")]


def text(lv, ident, pos, size, text_id, temp, colour=(1, 1, 1, 1), height=0.04, pivot=(0.5, 0.5), align=1):
    body = label(lv, ident, pos, size, pivot, colour, height, CSV_NAME if text_id else "", text_id, temp)
    body[-4] = u(align)
    return body


def english(text_id):
    return next(en for ident, en, _ in TEXT_ROWS if ident == text_id)


def line_template(lv):
    kids = [lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 0.9), WHITE, (0, 0, 0, 0.5))),
            lv.add("label", text(lv, "TITLE", (0.03, 0.5), (0.45, 0.9), "", "", SOFT, 0.03, (0, 0.5), 0)),
            lv.add("label", text(lv, "SCORE", (0.5, 0.5), (0.14, 0.9), "", "", (1, 1, 1, 1), 0.03, (0, 0.5), 0)),
            lv.add("label", text(lv, "SCORE_P2", (0.64, 0.5), (0.14, 0.9), "", "", (1, 1, 1, 1), 0.03, (0, 0.5), 0)),
            lv.add("label", text(lv, "REWARD", (0.97, 0.5), (0.2, 0.9), "", "", (1, 1, 1, 1), 0.03, (1, 0.5), 2))]
    template = lv.add("desc", container("SCORE_LINE_TEMPLATE", (0.5, 0.07), (1, 0.14), children=kids))
    return lv.add("desc", container("TEMPLATE_FRAME", LINES_POS, LINES_SIZE, children=[template], visible=False))


def left_panel(lv):
    kids = [lv.add("split", split(lv, "LEFT_BG", (0.3, 0.5), (0.54, 0.74), WHITE, DARK)),
            lv.add("label", text(lv, "CAMP_TITLE", (0.3, 0.19), (0.5, 0.07), "", "", PALE, 0.05)),
            lv.add("label", text(lv, "PLAYERS_NAME", (0.3, 0.25), (0.5, 0.04), "CAMP_PLAYERS", english("CAMP_PLAYERS"), SOFT, 0.026)),
            lv.add("desc", container("SCORE_LINES", LINES_POS, LINES_SIZE)),
            lv.add("label", text(lv, "TOTAL_TITLE", (0.06, 0.8), (0.3, 0.06), "CAMP_TOTAL", english("CAMP_TOTAL"), SOFT, 0.04, (0, 0.5), 0)),
            lv.add("label", text(lv, "SCORE", (0.54, 0.8), (0.3, 0.06), "", "0", PALE, 0.05, (1, 0.5), 2))]
    return kids


def medal(lv, name, colour, y):
    disc = lv.add("picture", picture("DISC", (0.5, 0.5), (1, 1), WHITE, colour))
    icon = lv.add("desc", container("MEDAL_ICON_FRAME", (0.1, 0.5), (0.12, 0.8), children=[disc]))
    back = lv.add("picture", picture("SLOT", (0.1, 0.5), (0.12, 0.8), WHITE, (0.2, 0.2, 0.25, 1)))
    threshold = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), "", "0", (1, 1, 1, 1), 0.032, (0, 0.5), 0))
    score_to = lv.add("desc", container("SCORE_TO", (0.22, 0.5), (0.35, 0.8), (0, 0.5), [threshold]))
    reward = lv.add("label", text(lv, "REWARD", (0.6, 0.5), (0.2, 0.8), "", "+ 0", PALE, 0.03, (0, 0.5), 0))
    done = lv.add("label", text(lv, "DONE", (0.97, 0.5), (0.2, 0.8), "CAMP_DONE", english("CAMP_DONE"), (0, 1, 0, 1), 0.028, (1, 0.5), 2))
    notdone = lv.add("label", text(lv, "NOTDONE", (0.97, 0.5), (0.2, 0.8), "CAMP_NOTDONE", english("CAMP_NOTDONE"), SOFT, 0.028,
                                   (1, 0.5), 2))
    return lv.add("desc", container("MEDAL_%s_FRAME" % name, (0.57, y), (0.86, 0.16), children=[back, icon, score_to, reward, done, notdone]))


def right_panel(lv):
    kids = [lv.add("split", split(lv, "RIGHT_BG", (0.5, 0.5), (1, 1), WHITE, DARK)),
            lv.add("label", text(lv, "BEST_TITLE", (0.06, 0.12), (0.5, 0.08), "CAMP_BEST", english("CAMP_BEST"), SOFT, 0.036, (0, 0.5), 0)),
            lv.add("label", text(lv, "BEST_SCORE", (0.94, 0.12), (0.4, 0.08), "", "0", PALE, 0.04, (1, 0.5), 2))]
    # The gauge fills upwards, at its top at 115 % of the gold score.
    gauge_kids = [lv.add("gauge", gauge("GAUGE", (0.07, 0.5), (0.06, 1), WHITE, WHITE, (0.12, 0.12, 0.16, 1), PALE, direction=3)),
                  lv.add("picture", picture("GAUGE_FX", (0.07, 0), (0.1, 0.02), WHITE, (1, 1, 1, 1), (0.5, 0)))]
    gauge_kids += [medal(lv, name, colour, 0.82 - 0.3 * k) for k, (name, colour) in enumerate(MEDALS)]
    kids.append(lv.add("desc", container("GAUGE_FRAME", (0.5, 0.6), (1, 0.66), children=gauge_kids)))
    return lv.add("desc", container("RIGHT_FRAME", (0.78, 0.5), (0.36, 0.74), children=kids))


def scoring_menu(lv):
    kids = [lv.add("picture", picture("MAIN_BG", (0.5, 0.5), (1, 1), "ui/TitleBackground.png", (0.5, 0.5, 0.55, 1))),
            lv.add("picture", picture("DIM", (0.5, 0.5), (1, 1), WHITE, (0, 0, 0, 0.4)))]
    kids += left_panel(lv)
    kids.append(line_template(lv))
    kids.append(right_panel(lv))
    select_input = lv.add("inputdisplay", input_display("INPUT", (0.35, 0.5), (0.28, 1), "Navigate Validate"))
    select_label = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (0.5, 1), "CAMP_CONTINUE", english("CAMP_CONTINUE"), SOFT, 0.032, (0, 0.5),
                                        0))
    kids.append(lv.add("desc", container("SELECT_INPUT", (0.96, 0.95), (0.2, 0.06), (1, 0.5), [select_input, select_label])))
    return kids


lv = Level("CampScoringMenuUiDesc.level.ot", "campscoring", 104, SCREEN)
lv.add("graph", graph())
go = lv.add("windowgo", [])
root = container("CAMP_SCORING_MENU", (0.5, 0.5), (1, 1), children=scoring_menu(lv), fade=0.2)
lv.objects[go] = ("windowgo", window_go(lv, "CampScoringMenu", root))
finish(lv, [go], MENUS)

out = io.StringIO(newline="")
writer = csv.writer(out, lineterminator="\n")
writer.writerow(["ID", "RAW", "EN", "FR"])
writer.writerow(["FILE_VERSION", "", "1", "1"])
for ident, en, fr in sorted(TEXT_ROWS):
    writer.writerow([ident, en, en, fr])
with open(os.path.join(TEXTS, CSV_NAME), "w", newline="") as f:
    f.write(out.getvalue())
