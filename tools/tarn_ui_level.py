"""The screen levels' writer of the UI generators (TarnResources/ui/make_*.py):
the text object form of a screen description level of the "Ui" archive's
Menus/ folder, its classes, element descriptions, labels, game buttons and
styles, in the field order their Serialize reads.

    import tarn_ui_level as ui
    lv = ui.Level("MyUiDesc.level.ot", "my", 90, ui.BASE)
    lv.add("graph", ui.graph())
    ...
    ui.finish(lv, [go], folder)
"""
import os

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
    "zone": ("oCUINavigableZoneDesc", 257004353, "1.0", 126437069),
    "navigable": ("oCUINavigableDesc", 256136835, "1.0", 126437069),
    "split": ("oCUISplitPictureDesc", 191245379, "1.4", 126437069),
    "splitstyle": ("oCUISplitPictureStyle", 191245370, "1.3", 12668469),
    "inputdisplay": ("oCUIGameInputDisplayDesc", 208256771, "1.6", 126437069),
    "gauge": ("oCUIGaugeDesc", 208256776, "1.3", 126437069),
    "scrollbar": ("oC2dScrollBarDesc", 200243872, "1.1", 126437069),
    "scrollstyle": ("oCUISplitScrollBarStyle", 262099201, "1.3", 12668469),
    "scrollpanel": ("oCUIScrollPanelDesc", 12617668, "1.5", 126437069),
}
BASE = ["level", "graph", "2dgraph", "igo", "go", "node", "composite", "atom", "sync", "ser", "style", "shadernode",
        "edition", "desc", "windowgo", "textstyle", "label"]
WITH_BUTTON = BASE + ["picture", "immaterial", "button", "buttonstyle", "stateanim", "sound", "uistylego", "buttonstylego"]


class Level:
    def __init__(self, name, short_id, serial, classes, archive="Ui", folder="Menus"):
        # The identifier names the level where it is stored: archive, then
        # the folder (back-slashed) inside it; an empty folder is the
        # archive's root.
        self.name, self.short_id, self.serial = name, short_id, serial
        self.archive, self.folder = archive, folder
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
               "*Objects=0", "*a_pLvlId=C1", "{", "u|=1", "s|(null)=%s" % self.archive,
               "s|(null)=%s" % ("%s\\\\%s" % (self.folder.replace("/", "\\\\"), self.name) if self.folder else self.name),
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


def window_go(lv, name, root, auto_build=False):
    # auto_build: the screen builds itself when its level registers.
    return go_header(name) + [b(auto_build)] + edition(lv) + ["(null)=%s" % lv.c("desc"), "{"] + root + ["}", f(0)]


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


def finish(lv, roots, folder):
    lv_body = ["u|Vector.Length=%d" % len(roots)] + ["Vector[%d]=&%d" % (i, r) for i, r in enumerate(roots)] + \
        ["m_pGraph=&0", "u|Vector.Length=0"]
    lines = lv.text() + ["*a_pLevel=C0", "{"] + lv_body + ["}"]
    with open(os.path.join(folder, lv.name), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


# The element kinds of the menu screens, each the element's fields and then its own.
def texture(path):
    # "archive/path" or "" for none.
    if not path:
        return [s(""), s("")]
    archive, rest = path.split("/", 1)
    return [s(archive), s(rest.replace("/", "\\\\"))]


def picture(ident, pos, size, path, colour=(1, 1, 1, 1), pivot=(0.5, 0.5), children=(), visible=True, abs_size=False, fade=0.0):
    return element(ident, pos, size, pivot, children, fade, abs_size, visible) + texture(path) + [f(c) for c in colour] + \
        [b(0), f(0), f(0), f(1), f(1), f(1)]


def split(lv, ident, pos, size, path, colour=(1, 1, 1, 1), pivot=(0.5, 0.5), children=(), visible=True, corner=0):
    return element(ident, pos, size, pivot, children, visible=visible) + ["(null)=%s" % lv.c("splitstyle"), "{"] + texture(path) + \
        ["i|(null)=%d" % corner, "i|(null)=%d" % corner, b(0), b(0), f(0), f(0), u(1), u(1)] + [f(c) for c in colour] + ["}", s(""), f(0)]


def container(ident, pos, size, pivot=(0.5, 0.5), children=(), visible=True, fade=0.0):
    return element(ident, pos, size, pivot, children, fade, visible=visible)


def navigable(ident, pos, size, children=(), up="", down="", left="", right=""):
    return element(ident, pos, size, (0.5, 0.5), children) + [s(up), s(down), s(left), s(right)]


# The text style the game registers for key prompts (light, the UI font):
# a key without an icon is its label over the blank key frame, both tinted
# by the style's colour.
PROMPT_STYLE = "InputPrompt"


def input_display(ident, pos, size, input_id, pivot=(0.5, 0.5), keyboard=False, abs_size=False):
    # keyboard: the keyboard's keys whatever the current controller.
    return element(ident, pos, size, pivot, abs_size=abs_size) + [s(input_id), f(1), f(0.5), b(keyboard), f(1), f(1), f(1), f(1),
                                                                   s(PROMPT_STYLE), "i|(null)=-1"]


def gauge(ident, pos, size, back, fill, back_colour=(1, 1, 1, 1), fill_colour=(1, 1, 1, 1), pivot=(0.5, 0.5), second="", direction=0):
    return element(ident, pos, size, pivot) + texture(back) + texture(fill) + texture(second) + [f(c) for c in back_colour] + \
        [f(c) for c in fill_colour] + [f(1)] * 4 + [u(direction), b(0)]


def plain_button(lv, ident, pos, size, children=()):
    # A game button that draws nothing: the panel around it shows the selection.
    return element(ident, pos, size, children=children) + [u(1)] + button_style_body(lv, [""] * 5, ["", "", ""], [1] * 40) + [s("")] + \
        sentence("", "") + [s("")] + [s("")] * 10 + [f(1)] * 20


def scroll_panel(lv, ident, pos, size, track, cursor, children=(), pivot=(0.5, 0.5), visible=True, thickness=0.02, step=0.1,
                 colour=(1, 1, 1, 1)):
    # A vertical scrolling panel: its children go into its content layer in code; the bar (thickness and wheel
    # step as fractions of the panel's height) draws the track and the cursor stretched.
    out = element(ident, pos, size, pivot, children, visible=visible) + ["(null)=%s" % lv.c("scrollstyle"), "{"]
    out += [u(1), b(0), b(0), f(thickness), f(step), b(0), b(0), f(1)]
    for t in (track, cursor, cursor):
        out += texture(t)
    for _ in range(3):
        out += [f(c) for c in colour]
    out += ["i|(null)=1", "i|(null)=1"] * 3
    out += [b(0), b(0), f(0), f(0)] * 6
    out += [f(0)] * 3 + [u(1), u(1)] * 3 + [b(0)] * 3
    return out + [b(0), b(0), b(0), f(0), "}", s("")]


def scroll_bar(ident, pos, size, track, cursor, cursor_over, direction=0, cursor_ratio=0.12):
    # A scroll bar (0 horizontal, 1 vertical) whose cursor is that fraction of its track.
    return element(ident, pos, size) + texture(track) + texture(cursor) + texture(cursor_over) + \
        ["i|(null)=%d" % direction, f(cursor_ratio)]
