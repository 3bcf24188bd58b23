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
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MENUS = os.path.join(HERE, "Menus")

# Class ids, versions and super classes of what the screens hold.
CLASSES = {
    "level": ("oCGameLevel", 5776, "1.6", 1941868),
    "graph": ("oCGoGraph", 5778, "1.0", 5800),
    "2dgraph": ("oC2dGraph", 5800, "1.1", 103222704),
    "igo": ("oIGameObject", 6033, "1.0", 45427),
    "go": ("oCGameObject", 6034, "1.12", 6033),
    "node": ("oI2dGraphNode", 6046, "1.1", 1941868),
    "composite": ("oIGameComposite", 45427, "1.0", 45428),
    "atom": ("oIGameAtom", 45428, "1.1", 836570),
    "sync": ("oISynchronizable", 836570, "1.1", 1941868),
    "ser": ("oISerializable", 1941868, "1.0", None),
    "immaterial": ("oIImmaterialGo", 5488623, "1.0", 6034),
    "style": ("oI2dElementStyle", 12668469, "1.0", 1941868),
    "shadernode": ("oI2dShaderGraphNode", 103222704, "1.0", 6046),
    "edition": ("oC2dElementEditionParam", 126037069, "1.3", 1941868),
    "desc": ("oC2dElementDesc", 126437069, "1.11", 1941868),
    "windowgo": ("oC2dWindowDescGo", 126437803, "1.5", 6034),
    "textstyle": ("oCTextStyle", 184037338, "1.0", 12668469),
    "label": ("oC2dLabelDesc", 126637338, "1.4", 126437069),
    "picture": ("oC2dPictureDesc", 126637343, "1.4", 126437069),
    "button": ("oCUIGameButtonDesc", 256146614, "1.12", 126437069),
    "buttonstyle": ("oCUIGameButtonStyle", 256146624, "1.0", 12668469),
    "stateanim": ("oCUIGameButtonStateAnim", 256146599, "1.1", 1941868),
    "sound": ("oCSoundDesc", 151943977, "1.8", 1941868),
    "uistylego": ("oIUIStyleGo", 256120660, "1.0", 5488623),
    "buttonstylego": ("oCUIGameButtonStyleGo", 256146698, "1.0", 256120660),
}
BASE = ["level", "graph", "2dgraph", "igo", "go", "node", "composite", "atom", "sync", "ser", "style", "shadernode",
        "edition", "desc", "windowgo", "textstyle", "label"]
WITH_BUTTON = BASE + ["picture", "immaterial", "button", "buttonstyle", "stateanim", "sound", "uistylego", "buttonstylego"]


class Level:
    def __init__(self, name, short_id, serial, classes):
        self.name, self.short_id, self.serial = name, short_id, serial
        self.classes = classes
        self.objects = []  # (class key, body lines)

    def c(self, key):
        return "C%d" % self.classes.index(key)

    def add(self, key, body):
        self.objects.append((key, body))
        return len(self.objects) - 1

    def text(self):
        out = ["//KORVANIS oCTextSaver", "//V1.15", "//FLAGS=0", "u|=1", "b|=1", "b|=1", "b|=1",
               "*Classes=2", "*Class0=oISerializable[1941868](1.0)", "*Class1=oCGameLevelIdentifier[105465426](1.3)<[1941868]",
               "*Objects=0", "*a_pLvlId=C1", "{", "u|=1", "s|(null)=Ui", "s|(null)=Menus\\\\%s" % self.name,
               "u|m_u32Val1=%d" % self.serial, "u|m_u32Val2=0", "u|m_u32Val3=0", "u|m_u32Val4=1", "s|EditorFolder=",
               "s|ShortId=%s" % self.short_id, "f|(null)=1", "f|(null)=1", "f|(null)=1", "f|(null)=1", "}",
               "*Classes=2", "*Class0=oISerializable[1941868](1.0)", "*Class1=oCGameLevelLinks[105465219](1.1)<[1941868]",
               "*Objects=0", "*a_pLinks=C1", "{", "u|Vector.Length=0", "u|Vector.Length=0", "u|Vector.Length=0", "}",
               "*Classes=%d" % len(self.classes)]
        for i, key in enumerate(self.classes):
            name, cid, version, sup = CLASSES[key]
            out.append("*Class%d=%s[%d](%s)%s" % (i, name, cid, version, "" if sup is None else "<[%d]" % sup))
        out.append("*Objects=%d" % len(self.objects))
        for i, (key, _) in enumerate(self.objects):
            out.append("*SingleObject%d=%s" % (i, self.c(key)))
        for i, (key, body) in enumerate(self.objects):
            out.append("SingleObject%d=%s" % (i, self.c(key)))
            out += ["{"] + body + ["}"]
        return out


def f(v):
    return "f|(null)=%s" % ("%g" % v)


def b(v):
    return "b|(null)=%d" % (1 if v else 0)


def s(v):
    return "s|(null)=%s" % v


def u(v):
    return "u|(null)=%d" % v


def go_header(name):
    return [b(0), s(name), s(""), b(0), b(1), b(1), b(1), "u|FlagsMgrVersion=0", "u|Flags=0", b(0), "s|=", "s|=",
            "f|=1", "f|=1", "f|=1", "f|=1", "f|=1", "f|=1", "b|=0", "b|=0"]


def edition(lv):
    return ["(null)=%s" % lv.c("edition"), "{", u(1920), u(1080), u(1920), u(1080), u(1920), u(1080), b(0), f(0.95), "}"]


def element(ident, pos, size, pivot=(0.5, 0.5), children=(), fade=0.0, abs_size=False, visible=True):
    # The element description's own fields, then its children.
    out = [b(0), b(0), f(pos[0]), f(pos[1]), b(abs_size), b(0), b(0), f(size[0]), f(size[1]), b(0), b(0), f(pivot[0]),
           f(pivot[1]), s(ident), b(visible), b(0), f(fade), s(""), f(0), u(0), "u|Vector.Length=%d" % len(children)]
    out += ["Vector[%d]=&%d" % (i, c) for i, c in enumerate(children)]
    return out + [s("")]


def sentence(path, ident):
    return [u(3), s("Texts" if path else ""), s(path), u(4294967295), s(ident)]


def text_style(lv, colour, height):
    return ["(null)=%s" % lv.c("textstyle"), "{", s("ui"), s("SystemFont.fnt")] + [f(c) for c in colour] + \
        [f(height), b(0), u(1), u(1), "}"]


def label(lv, ident, pos, size, pivot, colour, height, path="", text_id="", temp=""):
    return element(ident, pos, size, pivot) + sentence(path, text_id) + [s(temp)] + text_style(lv, colour, height) + [s("")]


def window_go(lv, name, root):
    return go_header(name) + [b(0)] + edition(lv) + ["(null)=%s" % lv.c("desc"), "{"] + root + ["}", f(0)]


def graph():
    return ["u|Vector.Length=0", "u|Vector.Length=0", f(0), f(0), f(160), f(100), "s|Name=GoGraph", "u|AddedNodeCount=0",
            "u|Vector.Length=0", "u|Vector.Length=0"]


def button_style_body(lv, textures, sounds, colours):
    out = ["(null)=%s" % lv.c("buttonstyle"), "{"]
    for t in textures:
        out += [s("ui" if t else ""), s(t)]
    for animated in (False, True, False, False, False):
        out += ["(null)=%s" % lv.c("stateanim"), "{", b(animated), u(4 if animated else 1), u(2 if animated else 1), u(0), f(12),
                s(""), "}"]
    out += [f(v) for v in colours]
    for sound in sounds:
        out += ["(null)=%s" % lv.c("sound"), "{", s("Sounds" if sound else ""), s(sound), f(0.25), f(0.5), f(25), f(100), f(1),
                f(0), f(0), f(0), b(1), b(0), "}"]
    out += [b(0), b(0), f(0), f(0)] * 4
    out += text_style(lv, (1, 1, 1, 1), 0.04)
    return out + ["}"]


def finish(lv, roots):
    lv_body = ["u|Vector.Length=%d" % len(roots)] + ["Vector[%d]=&%d" % (i, r) for i, r in enumerate(roots)] + \
        ["m_pGraph=&0", "u|Vector.Length=0"]
    lines = lv.text() + ["*a_pLevel=C0", "{"] + lv_body + ["}"]
    with open(os.path.join(MENUS, lv.name), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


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
    finish(lv, [style, go])


def line_style(name, short_id, serial, line_height, label_top, colour, text_height):
    lv = Level(name, short_id, serial, BASE)
    lv.add("graph", graph())
    go = lv.add("windowgo", [])
    text = lv.add("label", label(lv, "LABEL", (0.5, label_top), (1, 0.5), (0.5, 0), colour, text_height))
    root = element("LINE", (0.5, 0), (0.6, line_height), (0.5, 0), children=[text], abs_size=True)
    lv.objects[go] = ("windowgo", window_go(lv, name.split(".")[0].replace("UiDesc", ""), root))
    finish(lv, [go])


credits_screen()
line_style("CreditsBigTitleUiDesc.level.ot", "creditsbigtitle", 94, 0.12, 0.1, (1, 0.84, 0.45, 1), 0.07)
line_style("CreditsTitleUiDesc.level.ot", "creditstitle", 93, 0.08, 0.4, (0.98, 0.9, 0.66, 1), 0.042)
line_style("CreditsNameUiDesc.level.ot", "creditsname", 92, 0.05, 0, (1, 1, 1, 1), 0.034)
