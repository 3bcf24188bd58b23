#!/usr/bin/env python3
"""Writes the shop's screen, Menus/ShopMenuUiDesc.level.ot of the "Ui"
archive, and its texts, Texts/ShopMenu.csv. Over MAIN_BG and DIM:
- TITLE_FRAME (LABEL, BG, BG_SHADOW) at the top left;
- the tabs CATEGORIES_FRAME, three navigables CATEG_0_BUTTON (technics),
  CATEG_1_BUTTON (upgrades), CATEG_2_BUTTON (objects), each with BUTTON,
  its gold SELECTED bar and LABEL; the shoulder prompts LEFT_INPUT and
  RIGHT_INPUT; MONEY_FRAME with MONEY_LABEL (the badges) at the top right;
- LEFT_CONTENT_FRAME at the left: three scrolling panels CATEG_0_FRAME ..
  CATEG_2_FRAME, each holding its NAVIGATION_ZONE (the shop moves it into
  the panel's scrolling layer and fills it);
- SHOP_ELEMENT_TEMPLATE, hidden in TEMPLATE_FRAME (as large as a list, so
  that an entry built in a list is as high as the template): MAIN_BG,
  PICTURE_0_BG or PICTURE_1_BG behind SMALL_PICTURE, TITLE_LABEL,
  PRICE_FRAME (PRICE_BG, PRICE_ICON, PRICE_LABEL), OWNED_ICON,
  BRANNIC_ICON, GORVALD_ICON and BUTTON;
- RIGHT_FRAME: LARGE_PICTURE in BORDER_LARGE_0_PICTURE (technics and
  upgrades) or BORDER_LARGE_1_PICTURE (objects), TITLE_LABEL, DESC_LABEL,
  DESC_INFO, BRANNIC_ICON, GORVALD_ICON, PRICE_PANEL (PRICE_LABEL) or
  OWNED_PANEL, the badges PRICE_CURRENT_LABEL, the move's prompts
  INPUT_DISPLAY, PLUS, INPUT_DISPLAY_SEC, and BUY_INPUT_PANEL (BG, with
  INPUT_PANEL, the buy prompt, or NOT_ENOUGHT_PANEL);
- the purchase banner ITEM_BUY_FRAME (ITEM_BUY, ITEM_ICON_FRAME with
  ITEM_ICON, ITEM_NAME_FRAME with BG and ITEM_NAME);
- the bottom prompts BACK_INPUT and SELECT_INPUT.
The CSV quotes any cell that holds a comma or a quote. Deterministic, so
rerunning it rewrites the same bytes:

    python3 TarnResources/ui/make_shop_menu.py
"""
import csv, io, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
MENUS = os.path.join(HERE, "Menus")
TEXTS = os.path.join(HERE, "..", "Texts")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
from tarn_ui_level import *  # noqa: F401,F403

SCREEN = BASE + ["picture", "immaterial", "button", "buttonstyle", "stateanim", "sound", "uistylego", "buttonstylego", "zone",
                 "navigable", "split", "splitstyle", "inputdisplay", "scrollstyle", "scrollpanel"]
CSV_NAME = "ShopMenu.csv"
WHITE = "Textures/White.png"
PANEL = "ui/MenuPanel.png"
BADGE = "ui/Hud/HeartFull.png"
PALE = (0.98, 0.9, 0.66, 1)
SOFT = (0.85, 0.88, 0.95, 1)
GOLD = (0.98, 0.78, 0.3, 1)
DARK = (0.05, 0.06, 0.12, 0.82)
BLUE = (0.1, 0.35, 0.69, 1)
# The lists' place, shared by the template's frame.
LIST_POS, LIST_SIZE = (0.3, 0.53), (0.5, 0.7)

TEXT_ROWS = []  # (id, English, French)


def text(lv, ident, pos, size, text_id, temp, colour=(1, 1, 1, 1), height=0.04, pivot=(0.5, 0.5), align=1, fr=None):
    if text_id:
        TEXT_ROWS.append((text_id, temp, fr or temp))
    body = label(lv, ident, pos, size, pivot, colour, height, CSV_NAME if text_id else "", text_id, temp)
    body[-4] = u(align)
    return body


def title_frame(lv):
    # As the options screen's: the menus' title widget fits it to its text.
    bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, (0.09, 0.12, 0.22, 0.9)))
    shadow = lv.add("split", split(lv, "BG_SHADOW", (0.51, 0.58), (1, 1), WHITE, (0, 0, 0, 0.5)))
    name = lv.add("label", text(lv, "LABEL", (0.05, 0.5), (0.5, 0.8), "SHOP_TITLE", "Shop", PALE, 0.06, (0, 0.5), 0, "Boutique"))
    return lv.add("desc", container("TITLE_FRAME", (0, 0.03), (0.34, 0.09), (0, 0), [shadow, bg, name]))


def tabs(lv):
    out = []
    names = [("SHOP_TECHNICS", "Technics", "Techniques"), ("SHOP_UPGRADES", "Upgrades", "Ameliorations"),
             ("SHOP_OBJECTS", "Objects", "Objets")]
    for i, (tid, en, fr) in enumerate(names):
        button = lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1)))
        selected = lv.add("split", split(lv, "SELECTED", (0.5, 0.5), (1, 1), WHITE, GOLD, visible=False))
        name = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), tid, en, (1, 1, 1, 1), 0.036, fr=fr))
        out.append(lv.add("navigable", navigable("CATEG_%d_BUTTON" % i, (1 / 6 + i / 3, 0.5), (0.31, 1), [selected, button, name])))
    return lv.add("zone", container("CATEGORIES_FRAME", (0.3, 0.15), (0.5, 0.06), children=out))


def element_template(lv):
    kids = [lv.add("split", split(lv, "MAIN_BG", (0.5, 0.5), (1, 0.92), WHITE, (0, 0, 0, 0.6))),
            lv.add("picture", picture("PICTURE_0_BG", (0.07, 0.5), (0.11, 0.8), WHITE, (0, 0, 0, 0.6))),
            lv.add("picture", picture("PICTURE_1_BG", (0.07, 0.5), (0.11, 0.8), WHITE, (0, 0, 0, 0.6), visible=False)),
            lv.add("picture", picture("SMALL_PICTURE", (0.07, 0.5), (0.09, 0.7), "")),
            lv.add("label", text(lv, "TITLE_LABEL", (0.15, 0.5), (0.55, 0.8), "", "", (1, 1, 1, 1), 0.032, (0, 0.5), 0))]
    price_bg = lv.add("split", split(lv, "PRICE_BG", (0.5, 0.5), (1, 1), WHITE, BLUE, visible=False))
    price_icon = lv.add("picture", picture("PRICE_ICON", (0.15, 0.5), (0.2, 0.7), BADGE))
    price = lv.add("label", text(lv, "PRICE_LABEL", (0.9, 0.5), (0.6, 0.9), "", "0", (1, 1, 1, 1), 0.032, (1, 0.5), 2))
    kids.append(lv.add("desc", container("PRICE_FRAME", (0.86, 0.5), (0.24, 0.8), children=[price_bg, price_icon, price])))
    kids.append(lv.add("picture", picture("OWNED_ICON", (0.86, 0.5), (0.05, 0.6), WHITE, (1, 1, 1, 1), visible=False)))
    kids.append(lv.add("label", text(lv, "BRANNIC_ICON", (0.7, 0.5), (0.1, 0.8), "SHOP_BRANNIC_SHORT", "Bra", (0.44, 0.82, 1, 1), 0.026)))
    kids.append(lv.add("label", text(lv, "GORVALD_ICON", (0.7, 0.5), (0.1, 0.8), "SHOP_GORVALD_SHORT", "Gor", (1, 0.6, 0.4, 1), 0.026)))
    kids.append(lv.add("button", plain_button(lv, "BUTTON", (0.5, 0.5), (1, 1))))
    template = lv.add("navigable", navigable("SHOP_ELEMENT_TEMPLATE", (0.5, 0.05), (0.96, 0.1), kids))
    return lv.add("desc", container("TEMPLATE_FRAME", LIST_POS, LIST_SIZE, children=[template], visible=False))


def lists(lv):
    frames = []
    for i in range(3):
        zone = lv.add("zone", container("NAVIGATION_ZONE", (0.5, 0.5), (1, 1)))
        frames.append(lv.add("scrollpanel", scroll_panel(lv, "CATEG_%d_FRAME" % i, (0.5, 0.5), (1, 1), WHITE, WHITE, [zone],
                                                          visible=i == 0, colour=(0.98, 0.9, 0.66, 0.8))))
    panel = lv.add("split", split(lv, "LIST_BG", LIST_POS, (LIST_SIZE[0] + 0.01, LIST_SIZE[1] + 0.02), WHITE, DARK))
    return [panel, lv.add("desc", container("LEFT_CONTENT_FRAME", LIST_POS, LIST_SIZE, children=frames))]


def right_frame(lv):
    kids = [lv.add("split", split(lv, "SIDE_BG", (0.5, 0.5), (1, 1), WHITE, DARK))]
    kids.append(lv.add("picture", picture("BORDER_LARGE_0_PICTURE", (0.5, 0.22), (0.5, 0.34), PANEL, GOLD)))
    kids.append(lv.add("picture", picture("BORDER_LARGE_1_PICTURE", (0.5, 0.22), (0.5, 0.34), PANEL, (0.44, 0.82, 1, 1), visible=False)))
    kids.append(lv.add("picture", picture("LARGE_PICTURE", (0.5, 0.22), (0.36, 0.26), "")))
    kids.append(lv.add("label", text(lv, "BRANNIC_ICON", (0.12, 0.06), (0.2, 0.06), "SHOP_BRANNIC", "Brannic", (0.44, 0.82, 1, 1), 0.03)))
    kids.append(lv.add("label", text(lv, "GORVALD_ICON", (0.12, 0.06), (0.2, 0.06), "SHOP_GORVALD", "Gorvald", (1, 0.6, 0.4, 1), 0.03)))
    kids.append(lv.add("label", text(lv, "TITLE_LABEL", (0.5, 0.44), (0.92, 0.07), "", "", PALE, 0.042)))
    kids.append(lv.add("label", text(lv, "DESC_LABEL", (0.5, 0.53), (0.92, 0.08), "", "", SOFT, 0.03)))
    kids.append(lv.add("label", text(lv, "DESC_INFO", (0.5, 0.6), (0.92, 0.06), "", "", (0.7, 0.74, 0.82, 1), 0.026)))
    # The move's prompts: the first beside the second, centred alone.
    kids.append(lv.add("inputdisplay", input_display("INPUT_DISPLAY", (0.36, 0.68), (0.2, 0.07), "")))
    kids.append(lv.add("label", text(lv, "PLUS", (0.5, 0.68), (0.06, 0.07), "", "+", (1, 1, 1, 1), 0.04)))
    kids.append(lv.add("inputdisplay", input_display("INPUT_DISPLAY_SEC", (0.64, 0.68), (0.2, 0.07), "")))
    price_title = lv.add("label", text(lv, "TITLE", (0.05, 0.5), (0.5, 1), "SHOP_PRICE", "Price", SOFT, 0.032, (0, 0.5), 0, "Prix"))
    price = lv.add("label", text(lv, "PRICE_LABEL", (0.95, 0.5), (0.4, 1), "", "0", PALE, 0.036, (1, 0.5), 2))
    kids.append(lv.add("desc", container("PRICE_PANEL", (0.3, 0.78), (0.5, 0.06), children=[price_title, price])))
    owned = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), "SHOP_OWNED", "Owned", (0.21, 1, 0, 1), 0.036, fr="Acquis"))
    kids.append(lv.add("desc", container("OWNED_PANEL", (0.3, 0.78), (0.5, 0.06), children=[owned], visible=False)))
    mine_title = lv.add("label", text(lv, "TITLE", (0.05, 0.5), (0.55, 1), "SHOP_YOURS", "Badges", SOFT, 0.032, (0, 0.5), 0))
    mine = lv.add("label", text(lv, "PRICE_CURRENT_LABEL", (0.95, 0.5), (0.4, 1), "", "0", (1, 1, 1, 1), 0.036, (1, 0.5), 2))
    kids.append(lv.add("desc", container("BADGES_PANEL", (0.75, 0.78), (0.42, 0.06), children=[mine_title, mine])))
    buy_bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, BLUE))
    buy_input = lv.add("inputdisplay", input_display("INPUT", (0.25, 0.5), (0.2, 0.8), "Navigate Validate"))
    buy_label = lv.add("label", text(lv, "LABEL", (0.4, 0.5), (0.55, 1), "SHOP_BUY", "Buy", (1, 1, 1, 1), 0.036, (0, 0.5), 0, "Acheter"))
    buy = lv.add("desc", container("INPUT_PANEL", (0.5, 0.5), (1, 1), children=[buy_input, buy_label]))
    short = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), "SHOP_NOT_ENOUGH", "Not enough badges", (1, 1, 1, 1), 0.032,
                                 fr="Pas assez d'insignes"))
    not_enough = lv.add("desc", container("NOT_ENOUGHT_PANEL", (0.5, 0.5), (1, 1), children=[short], visible=False))
    kids.append(lv.add("desc", container("BUY_INPUT_PANEL", (0.5, 0.9), (0.6, 0.08), children=[buy_bg, buy, not_enough])))
    return lv.add("desc", container("RIGHT_FRAME", (0.77, 0.53), (0.38, 0.7), children=kids))


def banner(lv):
    icon = lv.add("picture", picture("ITEM_ICON", (0.5, 0.5), (1, 1), ""))
    icon_frame = lv.add("desc", container("ITEM_ICON_FRAME", (0.5, 0.3), (0.12, 0.4), children=[icon]))
    bg = lv.add("split", split(lv, "BG", (0.5, 0.5), (1, 1), WHITE, GOLD))
    name = lv.add("label", text(lv, "ITEM_NAME", (0.1, 0.5), (0.8, 1), "", "", (0.1, 0.1, 0.1, 1), 0.04, (0, 0.5), 0))
    name_frame = lv.add("desc", container("ITEM_NAME_FRAME", (0.5, 0.72), (0.6, 0.24), children=[bg, name]))
    bought = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (1, 1), "SHOP_BOUGHT", "Bought!", PALE, 0.05, fr="Achete !"))
    item_buy = lv.add("desc", container("ITEM_BUY", (0.5, 0.06), (1, 0.2), children=[bought]))
    back = lv.add("split", split(lv, "BANNER_BG", (0.5, 0.5), (1, 1), WHITE, (0, 0, 0, 0.75)))
    return lv.add("desc", container("ITEM_BUY_FRAME", (0.5, 0.5), (0.5, 0.3), children=[back, item_buy, icon_frame, name_frame], fade=0.2))


def shop_menu(lv):
    kids = [lv.add("picture", picture("MAIN_BG", (0.5, 0.5), (1, 1), "ui/TitleBackground.png", (0.5, 0.5, 0.55, 1))),
            lv.add("picture", picture("DIM", (0.5, 0.5), (1, 1), WHITE, (0, 0, 0, 0.4))), title_frame(lv), tabs(lv)]
    kids.append(lv.add("inputdisplay", input_display("LEFT_INPUT", (0.03, 0.15), (0.04, 0.06), "Navigate Categ Left")))
    kids.append(lv.add("inputdisplay", input_display("RIGHT_INPUT", (0.57, 0.15), (0.04, 0.06), "Navigate Categ Right")))
    money = lv.add("label", text(lv, "MONEY_LABEL", (0.95, 0.5), (0.4, 1), "", "0", PALE, 0.04, (1, 0.5), 2))
    badge = lv.add("label", text(lv, "TITLE", (0.02, 0.5), (0.55, 1), "SHOP_BADGES", "Badges", SOFT, 0.03, (0, 0.5), 0, "Insignes"))
    kids.append(lv.add("desc", container("MONEY_FRAME", (0.86, 0.07), (0.22, 0.06), children=[badge, money])))
    kids += lists(lv)
    kids.append(element_template(lv))
    kids.append(right_frame(lv))
    kids.append(banner(lv))
    back_input = lv.add("inputdisplay", input_display("INPUT", (0.2, 0.5), (0.28, 1), "Navigate Cancel"))
    back_label = lv.add("label", text(lv, "LABEL", (0.4, 0.5), (0.6, 1), "SHOP_BACK", "Back", SOFT, 0.032, (0, 0.5), 0, "Retour"))
    kids.append(lv.add("desc", container("BACK_INPUT", (0.04, 0.95), (0.16, 0.06), (0, 0.5), [back_input, back_label])))
    select_input = lv.add("inputdisplay", input_display("INPUT", (0.35, 0.5), (0.28, 1), "Navigate Validate"))
    select_label = lv.add("label", text(lv, "LABEL", (0.5, 0.5), (0.5, 1), "SHOP_BUY", "Buy", SOFT, 0.032, (0, 0.5), 0, "Acheter"))
    kids.append(lv.add("desc", container("SELECT_INPUT", (0.96, 0.95), (0.2, 0.06), (1, 0.5), [select_input, select_label])))
    return kids


lv = Level("ShopMenuUiDesc.level.ot", "shopmenu", 103, SCREEN)
lv.add("graph", graph())
go = lv.add("windowgo", [])
root = container("SHOP_MENU", (0.5, 0.5), (1, 1), children=shop_menu(lv), fade=0.2)
lv.objects[go] = ("windowgo", window_go(lv, "ShopMenu", root))
finish(lv, [go], MENUS)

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
with open(os.path.join(TEXTS, CSV_NAME), "w", newline="") as f:
    f.write(out.getvalue())
