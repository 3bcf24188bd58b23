"""The first play level's pursuer, for make_road_level.py.

"PursuerSettings" (an oCEntitySettingsGo) holds the pursuer's template:
the walker's look with its idle and walk loops under a player (the walk's
rate from the character move), a positioning node in root "Body" flagged
"Enemy", a 40 m detector of nodes flagged "Hero" and "Brannic" (the
player's hero, not his partner or the dog), a path-finding profile of
radius 0.4, an attack position (range 1.5) on the detector's target, go-to
steering to it (2.5 m/s, slowing within 1 m), the character move (1 to
2.5 m/s) that walks it, facing its target once it stands, and a basic
dynamic on the ground. "PursuerSpawn" spawns it north of the north wall's
west half, on the terrain, facing +X.

Its hit points running out (tools/road_pursuer_widgets.py) switch on
"DownState": its walking, its detector, its body node (so blows and the
heroes' searches no longer find it), its hittable and its gauge go off, and
"Fall" plays Animations/WalkerFall.animsrc once, its last pose held;
"DownClock" lets it lie for DOWN_TIME, then "Gone" despawns it. The
spawner's destroyed call brings a new one, full gauge, RETURN_DELAY later:
it walks in through the gate again, as the courtyard's only foe and its
lantern do from the start.

The detector finds the heroes by their own nodes (tools/hero_templates.py).

Each component is its own object, found again by the marker comment before
its block; add one by adding a row to PURSUER.
"""

BODY_ROOT = 0x10394F5D
BODY_FLAGS = 16
HERO_FLAG, BRANNIC_FLAG, GORVALD_FLAG, ENEMY_FLAG = 0, 1, 2, 3
# Signals the pickers follow: go-to steering's steering, the character
# move's play rate, the attack position computer's attack position and
# flat direction to its target.
GOTO_STEERING = 270028656
MOVE_PLAY_RATE = 263038141
ATTACK_POSITION = 272381004
ATTACK_DIRECTION = 272381006
PURSUER_SPAWN = (-5.0, -0.25, 14.0)
# x, y, z, w: a quarter turn about +Y, facing +X.
PURSUER_ROTATION = (0.0, 0.707106769, 0.0, 0.707106769)
# The area flags the pursuer walks (the game's "Enemies") and never crosses
# ("Forbidden").
ENEMY_AREAS, FORBIDDEN_AREAS = 1 << 2, 1 << 5
# The ground probe: a ray of group 2 seeing the game's ground (bit 0).
PROBE_GROUP, PROBE_MASK = 2, 1

# The fall's length, how long the body lies after it, and when the spawner
# brings the next pursuer after the body went (s).
FALL_TIME, LIE_TIME, RETURN_DELAY = 1.0, 1.5, 8.0
DOWN_TIME = FALL_TIME + LIE_TIME
# oCEntitySpawnerGo::Sc_Spawn.
SC_SPAWN = 8106
# What goes off when it is down: its walking and its clips, its detector,
# its node, its hittable and its gauge.
DOWN_OFF = ["GoTo", "Move", "Attack", "Detect", "Idle", "Walk", "Body", "Hit", "Gauge", "Bar", "Count"]

CLASSES = {
    "settings_go": "oCEntitySettingsGo[207501650](1.0)<[5488622]",
    "spawner": "oCEntitySpawnerGo[221923192](1.3)<[5488622]",
    "settings": "oCEntitySettings[205233578](1.0)<[205152176]",
    "model": "oCEntitySettingsGoPtr[231683788](1.0)<[1941868]",
    "picker": "oCEntityCpntPicker[228062177](1.0)<[1941868]",
    "value": "oCEntityCpntValuePicker[228062178](1.1)<[1941868]",
    "union": "oCEntityValueUnion[228062179](1.3)<[1941868]",
    "locator": "oC3dGraphicObjectCpntLocator[262619165](1.1)<[1941868]",
    "turn": "oCSteeringAngleSettings[205236916](1.2)<[1941868]",
    "cinematic": "oCCinematic[20520020](1.2)<[1941868]",
    "filter": "oCGpnFilter[278174730](1.0)<[1941868]",
    "common": "oCGpnDetectorTraverserCommonSettings[278500499](1.2)<[1941868]",
    "traverser_base": "oIGpnDetectorTraverserSettings[278500505](1.2)<[1941868]",
    "around": "oCGpnDetectorAroundPositionTraverserSettings[278500506](1.0)<[278500505]",
    "anim_node": "oIEntityCpntAnimNodeSettings[262770537](1.2)<[207651625]",
    "animatic_node": "oIEntityCpntAnimaticNodeSettings[264351039](1.2)<[262770537]",
    "look": "oCEntityCpnt3dGraphicObjectSettings[262619161](1.8)<[207651625]",
    "player": "oCEntityCpntAnimPlayerSettings[262778041](1.0)<[262770537]",
    "animatic": "oCEntityCpntAnimaticSettings[262773781](1.11)<[264351039]",
    "gpn": "oCEntityCpntGpnSettings[261823389](1.1)<[207651625]",
    "detector": "oCEntityCpntGpnDetectorSettings[232213736](1.16)<[207651625]",
    "profile": "oCEntityCpntPathfindingProfileSettings[269950174](1.0)<[207651625]",
    "attack": "oCEntityCpntAttackPosComputerSettings[272380811](1.1)<[207651625]",
    "goto": "oCEntityCpntGoToSteeringSettings[270029442](1.2)<[207651625]",
    "move": "oCEntityCpntCharacterMoveSettings[262099000](1.8)<[207651625]",
    "dynamic": "oCEntityCpntBasicDynamicSettings[276703626](1.2)<[207651625]",
}
# The classes of its going down and coming back, for this level only.
DOWN_CLASSES = {
    "state": "oCEntityCpntStateSettings[260095302](1.1)<[207651625]",
    "timer": "oCEntityCpntTimerSettings[260117221](1.5)<[207651625]",
    "despawn": "oCEntityCpntDespawnSettings[265043361](1.0)<[207651625]",
    "delegate": "oCGoDelegateCall[8236](1.0)<[8235]",
}


class Writer:
    """Blocks as the engine's text saver writes them, with the level's
    class indices."""

    def __init__(self, c, f):
        self.c, self.f = c, f

    def picker(self, label, cpnt=""):
        return ["%s=C%d" % (label, self.c["picker"]), "{", "s|(null)=" + cpnt, "s|(null)=" + cpnt, "}"]

    def value(self, label, v=0.0, cpnt="", signal=-1):
        """A value picker: its publisher and its default (a float, a bool,
        an (x, y, z) or "white")."""
        kind = 4 if v == "white" else 2 if isinstance(v, bool) else 3 if isinstance(v, tuple) else 0
        vec = v if kind == 3 else (0.0, 0.0, 0.0)
        return ["%s=C%d" % (label, self.c["value"]), "{", "s|(null)=" + cpnt, "i|m_iSignalId=%d" % signal,
                "m_oDefault=C%d" % self.c["union"], "{", "i|m_eType=%d" % kind,
                "f|m_fValue=" + self.f(v if kind == 0 else 0.0), "i|m_iValue=0", "b|m_bValue=%d" % (kind == 2 and v)] + \
            ["f|(null)=" + self.f(x) for x in vec + (1.0, 1.0, 1.0, 1.0)] + \
            ["s|(null)=", "s|(null)=", "s|m_sValue=", "i|m_eUnit=0", "}", "}"]

    def area_flags(self, label, flags):
        """An area-flag set of version 2: without the word the game's version
        3 adds, so that the level reads with or without the game."""
        return ["u|%s=2" % label, "uc|flags=%d" % flags, "uc|(null)=0", "b|(null)=0"]

    def locator(self):
        identity = [1.0 if r == k else 0.0 for r in range(4) for k in range(4)]
        return ["(null)=C%d" % self.c["locator"], "{"] + self.picker("m_oGraphicObject") + ["s|m_sLocatorName="] + \
            ["f|value[]=" + self.f(x) for x in identity] + ["b|m_bExtraFlag=0", "}"]

    def turn(self):
        return ["m_oTurnSettings=C%d" % self.c["turn"], "{", "f|m_fMaxSpeed=3.14159274", "f|m_fMaxAcc=628.318542",
                "f|m_fBrakeDist=1.57079637", "f|m_fSteeringRatio=50", "b|m_bClampToTarget=1", "}"]

    def head(self, name, on_start, auto_off=False):
        return ["s|(null)=" + name, "b|m_bEnabled=1", "b|m_bActivateOnStart=%d" % on_start,
                "b|m_bAutoDeactivate=%d" % auto_off, "b|m_bSavable=0", "b|m_bEditorDisplay=1", "s|m_sGroup="] + \
            self.picker("m_oActivationTarget") + self.picker("m_oDeactivationTarget") + self.picker("m_oFollower") + \
            ["f|(null)=0", "f|(null)=0", "f|(null)=0", "f|(null)=1"]

    def gpn(self, *flags, locator=None):
        """A positioning node carrying flags, at the entity's root unless a
        locator places it."""
        return self.value("(null)", 0.4) + ["i|(null)=%d" % BODY_ROOT] + (locator or self.locator()) + ["u|Vector.Length=%d" % BODY_FLAGS] + \
            sum((self.value("Vector[%d]" % k, k in flags) for k in range(BODY_FLAGS)), [])

    def animatic(self, animation, rate, loop=True):
        return self.picker("(null)", "Look") + self.picker("(null)", "Player") + self.picker("(null)") + \
            ["b|(null)=0", "f|(null)=0.200000003", "(null)=C%d" % self.c["cinematic"], "{", "u|Vector.Length=0",
             "f|(null)=5", "b|(null)=0", "}", "b|(null)=%d" % loop, "i|(null)=0", "f|(null)=1", "f|(null)=1",
             "s|(null)=Animations", "s|(null)=%s.animsrc" % animation] + self.value("(null)", False) + \
            ["s|(null)=", "s|(null)="] + self.value("(null)", 1.0, *rate) + ["b|(null)=0"] + self.value("(null)")

    def detector(self, also=None):
        """Nodes flagged "Hero" (and `also`, when given)."""
        flags = lambda wanted: ["u|Vector.Length=%d" % BODY_FLAGS] + \
            ["u|Vector[%d]=%d" % (k, 1 if k == wanted else 2) for k in range(BODY_FLAGS)]
        return ["(null)=C%d" % self.c["common"], "{", "(null)=C%d" % self.c["filter"], "{", "i|m_iGpnId=%d" % BODY_ROOT] + \
            flags(HERO_FLAG) + flags(also) + ["}"] + self.value("(null)", (0.0, 0.0, 0.0)) + self.locator() + \
            ["b|(null)=0", "f|(null)=1.5", "f|(null)=-0.5", "b|(null)=0", "b|(null)=1"] + self.value("(null)", False) + \
            self.value("(null)", False) + ["}"]

    def around(self):
        return self.value("(null)", True) + ["b|(null)=0"] + self.value("(null)", (0.0, 0.0, 0.0)) + self.locator() + \
            self.value("(null)") + self.value("(null)", 40.0)


# The pursuer's components: name, class key, on at start, auto-deactivating,
# and the fields after the common head.
def pursuer_rows(w):
    return [
        ("Look", "look", True, False, ["s|(null)=Meshes", "s|(null)=Walker.meshsrc", "u|Vector.Length=0", "u|Vector.Length=0",
                                       "b|(null)=0", "f|(null)=1", "b|(null)=0"] + w.locator() + w.value("(null)", 1.0) +
         w.value("(null)", "white") + w.value("(null)", True) + w.picker("(null)", "Player") +
         w.value("(null)", (0.0, 0.0, 0.0)) + ["b|(null)=1", "b|(null)=0"]),
        ("Player", "player", True, True, w.picker("(null)", "Look") + w.picker("(null)") + w.picker("(null)") +
         ["b|(null)=0", "f|(null)=0.200000003"]),
        ("Idle", "animatic", False, True, w.animatic("WalkerIdle", ())),
        ("Walk", "animatic", False, True, w.animatic("WalkerWalk", ("Move", MOVE_PLAY_RATE))),
        ("Body", "gpn", True, False, w.gpn(ENEMY_FLAG)),
        ("Detect", "detector", True, False, w.detector(BRANNIC_FLAG) + ["u|Vector.Length=1", "Vector[0]=&%(around)d"]),
        ("Profile", "profile", True, False, w.value("m_oRadius", 0.4) + [
            "f|m_fPolySearchSize=25"] + w.area_flags("m_oIncludeFlags", ENEMY_AREAS) +
         w.area_flags("m_oExcludeFlags", FORBIDDEN_AREAS) +
         ["u|Vector.Length=6"] + ["f|=1"] * 6),
        ("Attack", "attack", True, False, w.picker("m_oDetectorPicker", "Detect") + [
            "f|m_fMinRange=0", "f|m_fApproachOffset=1", "f|m_fMaxRange=1.5"] + w.picker("m_oProfilePicker", "Profile")),
        ("GoTo", "goto", True, False, w.picker("m_oProfilePicker", "Profile") + w.value("m_oSpeed", 2.5) +
         ["f|m_fSlowDownDistance=1"] + w.value("m_oTargetPosition", (0.0, 0.0, 0.0), "Attack", ATTACK_POSITION) +
         ["f|m_fArrivalRadius=0.200000003", "b|m_bDeactivateOnArrival=0", "b|m_bMoveStraightWithoutPath=1"]),
        ("Move", "move", True, False, ["f|m_fMinMoveSpeed=1", "f|m_fMaxMoveSpeed=2.5", "f|m_fMoveTurningSpeed=8",
                                       "f|m_fMoveAcceleration=4"] +
         w.value("m_oSteeringValuePicker", (0.0, 0.0, 0.0), "GoTo", GOTO_STEERING) +
         w.value("m_oLookAtValuePicker", (0.0, 0.0, 0.0), "Attack", ATTACK_DIRECTION) +
         ["b|m_bStrafe=0", "b|m_bOrientWithSpeed=1", "f|m_fStaticToMoveSteering=0.5", "f|m_fMoveToStaticSteering=-0.5"] +
         w.turn() + ["f|m_fSlowMoveAnimSpeed=1.5", "f|m_fFastMoveAnimSpeed=1.5"] + w.picker("m_oGraphicObject", "Look") +
         w.picker("m_oLinkToIdleState", "Idle") + w.picker("m_oLinkToMoveState", "Walk") +
         ["b|m_bSliceVerticalRaycast=0"] + w.value("m_oUseLookAtValuePicker", True)),
        ("Dynamic", "dynamic", True, False, ["f|m_fWeight=100", "f|m_fGravity=-10", "f|m_fAirFriction=0.100000001",
                                             "f|m_fGroundFriction=0.100000001", "f|m_fMinimumSpeed=0.00999999978",
                                             "f|m_fMaximumSpeed=100", "u|Version=1", "u|PresetId=4294967295",
                                             "u|Group=%d" % PROBE_GROUP, "u|Mask=%d" % PROBE_MASK] +
         w.picker("m_oLinkToGroundState") + w.picker("m_oHittableCpnt") + w.value("m_oHitPushResistPicker")),
    ]


# Its going down: w is the enemies' writer (tools/enemy_templates.py), for
# its states and clocks.
def down_rows(w):
    return [
        ("Fall", "animatic", False, False, w.animatic("WalkerFall", (), loop=False)),
        ("DownState", "state", False, False, w.names(["Fall", "DownClock"]) + w.names(DOWN_OFF) + ["u|Vector.Length=0"] * 4),
        ("DownClock", "timer", False, False, w.timer(DOWN_TIME, "Gone")),
        ("Gone", "despawn", False, True, []),
    ]


def entity_settings(c, models, own):
    """An entity's settings: its models (templates), then its own components."""
    return ["m_oEntitySettings=C%d" % c["settings"], "{", "u|Vector.Length=%d" % len(models)] + \
        ["Vector[%d]=&%d" % (k, m) for k, m in enumerate(models)] + ["u|Vector.Length=%d" % len(own)] + \
        ["Vector[%d]=&%d" % (k, o) for k, o in enumerate(own)] + ["}"]


def spawner_block(c, object_head, float_text, go, position, rotation, models, own, destroyed=()):
    """An entity spawner spawning at the start: its models' components and
    its own; destroyed, the game calls (object indices) its entity's end runs."""
    return object_head(go, True) + ["f|(null)=" + float_text(v) for v in position + rotation] + \
        ["b|m_bResetOnLoad=0", "b|(null)=0", "i|(null)=2", "s|(null)="] + entity_settings(c, models, own) + \
        ["b|m_bSpawnAtStart=1", "u|Vector.Length=0", "u|(null)=1", "u|Vector.Length=%d" % len(destroyed)] + \
        ["Vector[%d]=&%d" % (k, call) for k, call in enumerate(destroyed)] + \
        ["u|(null)=1", "b|(null)=0", "f|(null)=1", "f|(null)=1", "f|(null)=1", "b|m_bUniformScale=0", "b|(null)=0"]


def place_pursuer(lines, table, class_index, place_object, object_head, float_text):
    """Writes the pursuer's template and its spawner."""
    import enemy_templates  # it builds on this module: imported once this one is
    classes = dict(CLASSES, **DOWN_CLASSES)
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = enemy_templates.Writer(c, float_text)
    name = lambda text: text[:text.index("[")]

    def place(marker, key, body, listed=False):
        return place_object(lines, table, marker, name(classes[key]), lambda index: body, listed)

    def settings(models, own):
        return entity_settings(c, models, own)

    def placed(go, position, rotation):
        return object_head(go, True) + ["f|(null)=" + float_text(v) for v in position + rotation]

    def spawner(go, position, rotation, models, own, destroyed):
        return spawner_block(c, object_head, float_text, go, position, rotation, models, own, destroyed)

    around = place("The pursuer's detector: 40 m around it.", "around", w.around())
    own = []
    for cpnt, key, on_start, auto_off, body in pursuer_rows(w) + down_rows(w):
        body = [line % {"around": around} if "%(" in line else line for line in body]
        own.append(place("The pursuer's %s component." % cpnt, key, w.head(cpnt, on_start, auto_off) + body))
    place("The pursuer's template.", "settings_go", placed("PursuerSettings", PURSUER_SPAWN, PURSUER_ROTATION) +
          settings([], own), True)
    model = place("The pursuer spawner's model.", "model", ["i|(null)=2", "s|(null)=level:PursuerSettings"])
    back = place("The pursuer's return: its spawner brings a new one a while after the last went.", "delegate",
                 ["b|(null)=1", "f|m_fDelay=" + float_text(RETURN_DELAY), "u|(null)=3", "u|(null)=%d" % SC_SPAWN, "i|(null)=-1",
                  "i|(null)=2", "s|(null)=level:PursuerSpawn", "b|(null)=0"])
    place("The pursuer: north of the north wall's west half, facing +X.", "spawner",
          spawner("PursuerSpawn", PURSUER_SPAWN, PURSUER_ROTATION, [model], [], [back]), True)
