"""The arena's level logic, for make_arena_level.py.

    ArenaGate     the gate in the ring's northern wall (where the arena's
                  camera sees it): its portcullis hangs from the lintel (the
                  entity 2.9 m up, against the wall's inner face) and its
                  lever stands west of it, clear of the ledge's coins. "Lever", a toggle activable with the HUD
                  prompts "Pull the lever" / "Push the lever back", switches
                  "On" and "Off"; "Gate", a notched lever, is the portcullis'
                  travel down (1 closed, 0 open, one second either way): on,
                  it goes; "On" switches it off and counts the main quest's
                  "OpenGate" objective (GateOpened), "Off" switches it on
                  again. The portcullis' look takes its scale from the
                  travel, so it draws up into the lintel as the travel falls.
                  "Node" is its positioning node flagged as an activable, 1 m
                  up the lever post, on the entity's own node (the heroes'
                  interaction detectors see it there, so that a hero beside
                  the lever uses it, whatever the portcullis' travel).
    ArenaCrank    a crank on the north-east terrace: a held activable; "Near",
                  a hero detector 3 m around it, switches "HeroNear" on and off
    the entrance where the heroes come in (ENTRANCE_AT, ENTRANCE_HALF): its
                  player detector stands on the waves' entity, whose first
                  wave it starts (tools/arena_waves.py)
    ArenaLogic    the game vars, and a scene selector between the first play
                  level ("OnRoad") and the arena ("InArena")

Texts: Texts/Interactions.csv. Each object is found again by the marker
comment before its block.
"""

TEXTS = "Interactions.csv"
GATE_AT = (0.0, 2.9, 13.8)
# The lever, in the gate entity's frame: west of the gate, inside the ring.
LEVER_OFFSET = (-2.6, -2.9, -1.0)
# How high on the lever its node stands (m).
LEVER_NODE_HEIGHT = 1.0
CRANK_AT = (10.5, 0.0, 7.5)
CRANK_REACH = 3.0
ENTRANCE_AT = (-3.0, 0.0, -5.0)
ENTRANCE_HALF = (2.0, 1.5, 2.0)
LOGIC_AT = (-1.0, 0.0, -2.0)
ROAD_LEVEL = "Road\\\\Road.level.ot"
ARENA_LEVEL = "Arena\\\\Arena.level.ot"
# The body flag of activable objects on the heroes' interaction detectors.
ACTIVABLE_FLAG = 7

CLASSES = {
    "state": "oCEntityCpntStateSettings[260095302](1.1)<[207651625]",
    "activable": "oCK7EntityCpntActivableSettings[294497159](1.8)<[207651625]",
    "notched": "oCK7EntityCpntNotchedLeverControllerSettings[295715575](1.0)<[207651625]",
    "player_detector": "oCK7EntityCpntPlayerDetectorSettings[299950461](1.2)<[207651625]",
    "hero_detector": "oCK7EntityCpntHeroDetectorSettings[300036831](1.0)<[207651625]",
    "game_vars": "oCK7EntityCpntGameVarsSettings[293868532](1.0)<[207651625]",
    "scene_selector": "oCK7EntityCpntSceneSelectorSettings[297591986](1.1)<[207651625]",
    "scene_entry": "oCK7EntitySceneSelectorEntrySettings[297596066](1.0)<[1941868]",
    "progression": "oCK7EntityCpntQuestObjectiveProgressionSettings[283612098](1.0)<[207651625]",
    "objective_picker": "oCK7QuestObjectivePicker[283611994](1.0)<[283362576]",
    "quest_picker": "oCK7QuestPicker[283362576](1.0)<[1941868]",
}

SENTENCES = [
    ("PROMPT_LEVER_PULL", "Pull the lever", "Tirer le levier"),
    ("PROMPT_LEVER_PUSH", "Push the lever back", "Repousser le levier"),
    ("PROMPT_CRANK_TURN", "Turn the crank", "Tourner la manivelle"),
]

MESHES = {
    "ArenaPortcullis.meshsrc": ["# The arena gate's portcullis: bars hanging from its top (the origin), 3.2 m wide, 2.9 m high."] +
    sum((["shape box 0.12 2.9 0.12", "at %g -1.45 0" % (-1.4 + 0.4 * k), "material Materials/Metal.mat.ot"] for k in range(8)), []) +
    ["shape box 3.2 0.12 0.14", "at 0 -0.6 0", "material Materials/Metal.mat.ot",
     "shape box 3.2 0.12 0.14", "at 0 -2.0 0", "material Materials/Metal.mat.ot"],
    "ArenaLever.meshsrc": ["# The gate's lever: a post and its handle.", "shape box 0.25 1.0 0.25", "at 0 0.5 0",
                           "material Materials/Stone.mat.ot", "shape box 0.08 0.8 0.08", "at 0 1.3 0.15", "material Materials/Metal.mat.ot"],
    "ArenaCrank.meshsrc": ["# The terrace's crank: a drum on a post.", "shape box 0.3 0.9 0.3", "at 0 0.45 0", "material Materials/Stone.mat.ot",
                           "shape box 0.6 0.2 0.2", "at 0 1.0 0", "material Materials/Metal.mat.ot"],
}


def texts():
    rows = ["ID,RAW,EN,FR", "FILE_VERSION,,1,1"] + ["%s,%s,%s,%s" % (i, en, en, fr) for i, en, fr in SENTENCES]
    return "\n".join(rows) + "\n"


def sentence(text_id):
    return ["u|(null)=3", "s|(null)=Texts", "s|(null)=" + TEXTS, "u|(null)=4294967295", "s|(null)=" + text_id]


def vec(w, v):
    return ["f|(null)=" + w.f(x) for x in v]


def state(w, name, activate=(), deactivate=()):
    lists = [list(activate), list(deactivate), [], [], [], []]
    return w.head(name, False) + sum((w.names(names) for names in lists), [])


def activable(w, name, crank, prompt, prompt_on):
    """Toggle (or held crank), the on and prompt pickers, the HUD prompt, no
    prompt component, the two texts, hold to use, play the use, no walk, the
    off picker, no spin, nobody forbidden, no lurk."""
    return w.head(name, True) + ["b|(null)=%d" % (not crank), "b|(null)=0"] + w.picker("(null)", "On") + w.picker("(null)") + \
        ["b|(null)=1", "b|(null)=0"] + sentence(prompt) + sentence(prompt_on) + ["b|(null)=%d" % crank, "b|(null)=1"] + \
        ["b|(null)=0", "f|(null)=4"] + vec(w, (0.0, 0.0, 0.0)) * 2 + vec(w, (0.0, 0.0, 1.0)) * 2 + w.picker("(null)", "Off") + \
        ["b|(null)=0", "f|(null)=0.699999988", "f|(null)=0.200000003", "f|(null)=1"] + ["b|(null)=0", "b|(null)=0", "b|(null)=0"]


def offset_locator(w, offset):
    """A locator on the entity's root moved by offset in its frame."""
    locator = w.locator()
    at = [k for k, line in enumerate(locator) if line.startswith("f|value[]=")]
    for axis in range(3):
        locator[at[12 + axis]] = "f|value[]=" + w.f(offset[axis])
    return locator


def look(w, mesh, offset=(0.0, 0.0, 0.0), scale_from="", scale_default=1.0):
    """A mesh at the offset in the entity's frame; its scale from the float
    value of the component scale_from (a notched lever's travel), the
    default until that value first comes."""
    locator = offset_locator(w, offset)
    scale = w.value("(null)", scale_default, scale_from, 295714575 if scale_from else -1)
    return ["s|(null)=Meshes", "s|(null)=%s.meshsrc" % mesh, "u|Vector.Length=0", "u|Vector.Length=0", "b|(null)=0", "f|(null)=1",
            "b|(null)=0"] + locator + scale + w.value("(null)", "white") + w.value("(null)", True) + w.picker("(null)") + \
        w.value("(null)", (0.0, 0.0, 0.0)) + ["b|(null)=1", "b|(null)=0"]


def objective_picker(c, quest, objective):
    return ["(null)=C%d" % c["objective_picker"], "{", "s|(null)=" + quest, "s|(null)=%s - %s" % (quest, objective), "}"]


def entry(c, w, k, level, cpnt):
    return ["Vector[%d]=C%d" % (k, c["scene_entry"]), "{", "s|(null)=Levels", "s|(null)=" + level] + w.picker("(null)", cpnt) + ["}"]


def lever_node(w):
    """The gate's positioning node, flagged as an activable, LEVER_NODE_HEIGHT
    up the lever post, on the entity's own node: its locator names no
    graphic object (an empty one would take the first, the portcullis,
    which shrinks with the travel)."""
    node = w.gpn(ACTIVABLE_FLAG)
    start = node.index("(null)=C%d" % w.c["locator"])
    end = start + len(w.locator())
    at = (LEVER_OFFSET[0], LEVER_OFFSET[1] + LEVER_NODE_HEIGHT, LEVER_OFFSET[2])
    matrix = [1.0 if r == k else 0.0 for r in range(4) for k in range(4)]
    matrix[12:15] = at
    node[start:end] = ["(null)=C%d" % w.c["locator"], "{"] + w.picker("m_oGraphicObject", "Node") + ["s|m_sLocatorName="] + \
        ["f|value[]=" + w.f(x) for x in matrix] + ["b|m_bExtraFlag=0", "}"]
    return node


def place_logic(lines, table, class_index, place_object, object_head, float_text, writer_class, writer_classes, gate, main_quest):
    """Writes the gate with its lever, the crank and the logic entity."""
    classes = dict(gate.CLASSES)
    classes.update({key: writer_classes[key] for key in ("look", "gpn", "value", "union")})
    classes.update(CLASSES)
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = writer_class(c, float_text)
    name = lambda key: classes[key][:classes[key].index("[")]
    put = lambda marker, key, block: place_object(lines, table, marker, name(key), lambda index: block, False)
    spawner = lambda marker, entity, at, own: place_object(lines, table, marker, name("spawner"),
                                                           lambda index: gate.spawner_block(c, object_head, float_text, entity, at, own), True)

    # The gate: its travel down starts at 0 and falls to... it rises to 1
    # (closed) in the level's first second; the lever's "On" lets it fall.
    gate_own = [put("The arena gate's lever: a toggle with the HUD's prompts.", "activable",
                    activable(w, "Lever", False, "PROMPT_LEVER_PULL", "PROMPT_LEVER_PUSH")),
                put("The arena gate's lever pulled: the gate rises, the objective counts.", "state",
                    state(w, "On", activate=["GateOpened"], deactivate=["Gate"])),
                put("The arena gate's lever pushed back: the gate comes down.", "state", state(w, "Off", activate=["Gate"])),
                put("The arena gate's travel down: one second each way.", "notched",
                    w.head("Gate", True) + w.value("(null)", 1.0) + w.value("(null)", 1.0)),
                put("The arena gate's portcullis: its scale is the travel down.", "look",
                    w.head("Portcullis", True) + look(w, "ArenaPortcullis", scale_from="Gate")),
                put("The arena gate's lever post.", "look", w.head("LeverLook", True) + look(w, "ArenaLever", LEVER_OFFSET)),
                put("The arena gate's node: an activable for the heroes' detectors, on the lever.", "gpn",
                    w.head("Node", True) + lever_node(w)),
                put("The arena gate opened counts the main quest's last objective.", "progression",
                    w.head("GateOpened", False, True) + objective_picker(c, main_quest, "OpenGate") + w.union_value("(null)", "", 1, "0", 1, 0))]
    spawner("The arena's gate and its lever, in the ring's northern wall.", "ArenaGate", GATE_AT, gate_own)

    crank_own = [put("The terrace crank: held, with the HUD's prompt.", "activable",
                     activable(w, "Crank", True, "PROMPT_CRANK_TURN", "PROMPT_CRANK_TURN")),
                 put("The terrace crank turning.", "state", state(w, "On")),
                 put("The terrace crank at rest.", "state", state(w, "Off")),
                 put("The terrace crank's look.", "look", w.head("Look", True) + look(w, "ArenaCrank")),
                 put("The terrace crank's node: an activable for the heroes' detectors.", "gpn", w.head("Node", True) + w.gpn(ACTIVABLE_FLAG)),
                 put("A hero on the terrace: on while one is near.", "state", state(w, "HeroNear")),
                 put("The terrace's hero detector: 3 m around the crank.", "hero_detector",
                     w.head("Near", True) + ["u|(null)=0", "f|(null)=" + w.f(CRANK_REACH), "f|(null)=10", "f|(null)=-2", "f|(null)=10"] +
                     w.picker("(null)", "HeroNear") + w.picker("(null)") + w.picker("(null)") + w.picker("(null)", "HeroNear"))]
    spawner("The terrace crank, with its hero detector.", "ArenaCrank", CRANK_AT, crank_own)

    logic_own = [put("The arena's game vars.", "game_vars", w.head("GameVars", True)),
                 put("The arena's logic on the first play level.", "state", state(w, "OnRoad")),
                 put("The arena's logic in the arena.", "state", state(w, "InArena")),
                 put("The scene selector between the first play level and the arena.", "scene_selector",
                     w.head("Selector", True) + ["u|Vector.Length=2"] + entry(c, w, 0, ROAD_LEVEL, "OnRoad") + entry(c, w, 1, ARENA_LEVEL, "InArena"))]
    spawner("The arena's logic: game vars and the scene selector.", "ArenaLogic", LOGIC_AT, logic_own)
