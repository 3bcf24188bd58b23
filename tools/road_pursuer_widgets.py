"""The pursuer's lantern and health widget in the first play level, for
tools/make_road_level.py: components added to the entity settings of the
level object "PursuerSettings" (or, while the level has no pursuer, to a
spawner of their own, "LanternPost", by the gate):
- "Hit", a hittable, and "HP", hit points (10) fed by it, which switch
  on the pursuer's "DownState" when they run out (tools/road_pursuer.py);
- "Gauge", a game UI on Menus/PursuerGauge.level.ot 2.2 m above the
  entity's root in the "InGame" layer (a widget of the world: cinematics
  hide that layer with the HUD, and the black bars and the HUD draw over
  it), "Bar" and "Count" driving its "BAR"
  (the hit points' ratio) and "COUNT" (their "<left>/<most>" text);
- "Lantern", an omni light of radius 6 in a warm colour on the look's
  "Chest" locator, a little in front of it.
Every component activates on start. The blocks follow the engine's text
saver field by field (fields stored by position read "(null)")."""

IN_GAME_LAYER = 0x1073B774
HP_RATIO_SIGNAL = 266330337
HP_TEXT_SIGNAL = 266330340
LANTERN_COLOUR = (1.0, 0.72, 0.42, 1.0)
LANTERN_RADIUS = 6.0
LANTERN_INTENSITY = 8.0
LANTERN_OFFSET = (0.0, 0.1, 0.3)  # in front of the chest
GAUGE_HEIGHT = 2.2
CLASSES = {
    "ser": "oISerializable[1941868](1.0)",
    "cpnt": "oIEntityCpntSettings[207651625](1.6)<[1941868]",
    "picker": "oCEntityCpntPicker[228062177](1.0)<[1941868]",
    "value": "oCEntityCpntValuePicker[228062178](1.1)<[1941868]",
    "union": "oCEntityValueUnion[228062179](1.3)<[1941868]",
    "locator": "oC3dGraphicObjectCpntLocator[262619165](1.1)<[1941868]",
    "locator3d": "oCEntity3dLocatorSettings[294240363](1.0)<[1941868]",
    "light": "oIEntityCpntLightSettings[280596504](1.5)<[207651625]",
    "hittable": "oCEntityCpntHittableSettings[266337261](1.0)<[207651625]",
    "hp": "oCEntityCpntHitPointSettings[266337267](1.5)<[207651625]",
    "gameui": "oCEntityCpntGameUiSettings[261911253](1.5)<[207651625]",
    "gauge": "oCEntityCpntGaugeUiSettings[266406524](1.3)<[207651625]",
    "label": "oCEntityCpntLabelUiSettings[266772273](1.3)<[207651625]",
    "omni": "oCEntityCpntOmniLightSettings[286623723](1.0)<[280596504]",
}


def f(v):
    return "f|(null)=%s" % ("%.9g" % v)


class Blocks:
    def __init__(self, c, on_death=""):
        self.c = c  # class key -> "C<index>"
        self.on_death = on_death  # what the hit points switch on at 0

    def picker(self, field, name=""):
        return ["%s=%s" % (field, self.c["picker"]), "{", "s|(null)=" + name, "s|(null)=" + name, "}"]

    def base(self, name):
        out = ["s|(null)=" + name, "b|m_bEnabled=1", "b|m_bActivateOnStart=1", "b|m_bAutoDeactivate=0", "b|m_bSavable=0",
               "b|m_bEditorDisplay=1", "s|m_sGroup="]
        for field in ("m_oActivationTarget", "m_oDeactivationTarget", "m_oFollower"):
            out += self.picker(field)
        return out + [f(0), f(0), f(0), f(1)]

    def value(self, field, kind, number=0.0, vec=(0.0, 0.0, 0.0), cpnt="", signal=-1):
        # kind: 0 float, 1 int, 3 vector, 4 colour, 5 string.
        return ["%s=%s" % (field, self.c["value"]), "{", "s|(null)=" + cpnt, "i|m_iSignalId=%d" % signal,
                "m_oDefault=%s" % self.c["union"], "{", "i|m_eType=%d" % kind, "f|m_fValue=%s" % ("%.9g" % number), "i|m_iValue=0",
                "b|m_bValue=0"] + [f(v) for v in vec] + [f(1)] * 4 + ["s|(null)=", "s|(null)=", "s|m_sValue=", "i|m_eUnit=0", "}", "}"]

    def locator(self, field, name="", offset=(0.0, 0.0, 0.0)):
        matrix = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, offset[0], offset[1], offset[2], 1]
        return ["%s=%s" % (field, self.c["locator"]), "{"] + self.picker("m_oGraphicObject") + ["s|m_sLocatorName=" + name] + \
            ["f|value[]=%s" % ("%.9g" % v) for v in matrix] + ["b|m_bExtraFlag=0", "}"]

    def hittable(self):
        return self.base("Hit") + self.picker("m_oActivateOnHit")

    def hit_points(self, most):
        return self.base("HP") + self.picker("(null)", "Hit") + self.picker("(null)", self.on_death) + self.picker("(null)") * 2 + \
            [f(most)] + self.value("(null)", 0, most)

    def game_ui(self):
        locator = ["(null)=%s" % self.c["locator3d"], "{"] + self.locator("m_oLocator", "", (0.0, GAUGE_HEIGHT, 0.0)) + \
            ["i|m_ePositionOverride=0"] + self.value("m_oPositionValue", 3) + ["i|m_eOrientationOverride=0"] + \
            self.locator("m_oOrientationLocator") + self.value("m_oAtValue", 3, vec=(0.0, 0.0, 1.0)) + ["i|m_eScaleOverride=0"] + \
            self.value("m_oScaleValue", 0, 1.0) + ["}"]
        return self.base("Gauge") + ["s|(null)=Menus", "s|(null)=PursuerGauge.level.ot", "b|(null)=1", f(0), f(0)] + locator + \
            self.picker("(null)") + ["s|(null)=", "i|(null)=%d" % IN_GAME_LAYER]

    def gauge(self):
        return self.base("Bar") + ["s|(null)=BAR"] + self.picker("(null)", "Gauge") + \
            self.value("(null)", 0, 1.0, cpnt="HP", signal=HP_RATIO_SIGNAL) + ["b|(null)=1"] + self.value("(null)", 0) + \
            ["b|(null)=1", "b|(null)=0"]

    def label(self):
        return self.base("Count") + ["s|(null)=COUNT"] + self.picker("(null)", "Gauge") + ["i|(null)=0"] + \
            self.value("(null)", 5, cpnt="HP", signal=HP_TEXT_SIGNAL) + self.value("(null)", 0) + self.value("(null)", 1) + \
            ["b|(null)=0", "b|(null)=0", "b|(null)=0"] + self.value("(null)", 4)

    def lantern(self, locator_name):
        return self.base("Lantern") + [f(v) for v in LANTERN_COLOUR] + [f(LANTERN_INTENSITY), "b|(null)=0", "u|(null)=1", "u|(null)=2", f(0),
            "s|(null)=", "s|(null)=", "i|(null)=0", "i|(null)=3", "b|(null)=0"] + \
            self.locator("(null)", locator_name, LANTERN_OFFSET if locator_name else (0.0, 1.3, 0.0)) + [f(LANTERN_RADIUS)]

    def all(self, locator_name):
        return [("hittable", self.hittable()), ("hp", self.hit_points(10.0)), ("gameui", self.game_ui()), ("gauge", self.gauge()),
                ("label", self.label()), ("omni", self.lantern(locator_name))]


def _marker(owner, name):
    return "// The %s's %s component." % (owner, name)


def _component_name(body):
    return body[0][len("s|(null)="):]


def place(lines, table, class_index, add_object, write_block, find_line, owner_index, owner="pursuer", locator="Chest",
          on_death="DownState"):
    """Writes the six components (each after its marker) and lists them in
    the entity settings of object owner_index, once."""
    c = {k: "C%d" % class_index(lines, table, text) for k, text in CLASSES.items()}
    for key, body in Blocks(c, on_death).all(locator):
        marker = _marker(owner, _component_name(body))
        if marker in lines:
            at = lines.index(marker) + 1
            index = int(lines[at][len("SingleObject"):lines[at].index("=")])
        else:
            index = add_object(lines, table, int(c[key][1:]), False)
        write_block(lines, index, [marker, "SingleObject%d=%s" % (index, c[key]), "{"] + body + ["}"])
        owner_at = find_line(lines, "SingleObject%d=" % owner_index)
        # The entity settings hold two vectors: their records, then the components.
        records = find_line(lines, "u|Vector.Length=", find_line(lines, "m_oEntitySettings=", owner_at))
        cpnts = records + 1 + int(lines[records][len("u|Vector.Length="):])
        count = int(lines[cpnts][len("u|Vector.Length="):])
        if any(line.endswith("=&%d" % index) for line in lines[cpnts + 1:cpnts + 1 + count]):
            continue
        lines.insert(cpnts + 1 + count, "Vector[%d]=&%d" % (count, index))
        lines[cpnts] = "u|Vector.Length=%d" % (count + 1)


POST_MARKER = "The lantern post by the gate: the pursuer's lantern and health widget on an entity of its own."
POST_POSITION = (3.0, 0.0, 4.0)


def post_block(entity_settings_class):
    """A spawner "LanternPost" spawning at start, its entity settings inline
    (the components are listed into them afterwards)."""
    head = ["b|(null)=0", "s|(null)=LanternPost", "s|(null)=", "b|(null)=0", "b|(null)=1", "b|(null)=1", "b|(null)=1",
            "u|FlagsMgrVersion=0", "u|Flags=0", "b|(null)=0", "s|=", "s|=", "f|=1", "f|=1", "f|=1", "f|=1", "f|=1", "f|=1", "b|=0", "b|=0"]
    return head + [f(v) for v in POST_POSITION + (0.0, 0.0, 0.0, 1.0)] + [
        "b|m_bResetOnLoad=0", "b|(null)=0", "i|(null)=2", "s|(null)=", "m_oEntitySettings=C%d" % entity_settings_class, "{",
        "u|Vector.Length=0", "u|Vector.Length=0", "}", "b|m_bSpawnAtStart=1", "u|Vector.Length=0", "u|(null)=1", "u|Vector.Length=0",
        "u|(null)=1", "b|(null)=0", f(1), f(1), f(1), "b|m_bUniformScale=0", "b|(null)=0"]
