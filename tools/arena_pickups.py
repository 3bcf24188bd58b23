"""The arena's pickups and its checkpoint, for make_arena_level.py.

    CheckPoint_Arena      at the entrance (where the hero comes in), naming
                          the arena: on at start, so that arriving makes it
                          the current checkpoint and the arrival's save keeps it
    CollectibleSettings   the six chapters' treasure totals: the arena's three
                          coins count in the first chapter
    ArenaCoin1..3         coins on the ring's ledge (the foot of its wall,
                          north), saved, spinning; they never expire
    ArenaBadge            one saved badge on the ledge beside them
    ArenaHealth           a health pickup on the ring's floor (1 hit point)
    ArenaEnergy           an energy pickup on the ring's floor (10)
    ArenaCrate            a crate with a saved position, west of the centre
    ArenaCrateMover       an entity teleport, off until something activates
                          it, that moves the crate onto itself by the east
                          wall and records that place in the crate's record
    ArenaDoorEntrance,    a pair of teleport doors naming each other: one by
    ArenaDoorTerrace      the entrance, one on the north-east terrace of the
                          ring; each sees the heroes' body nodes within 1.5 m

Each pickup's entity shows a small mesh (Meshes/ArenaCoin.meshsrc,
ArenaPickup.meshsrc). Each object is found again by the marker comment
before its block.
"""

ARENA_LEVEL = "Arena\\\\Arena.level.ot"
CHECKPOINT_NAME = "CheckPoint_Arena"
# The coins and the badge on the ledge, north inside the wall; the two
# pickups on the floor east of the centre. Each hovers at HOVER, low enough
# for a hero standing on the floor to take it: a pickup is within reach
# 0.4 m from the hero's feet on every axis and in all, so at 0.25 m up he
# takes it from 0.3 m beside it.
HOVER = 0.25
COINS = [("ArenaCoin1", (-1.0, HOVER, 12.5)), ("ArenaCoin2", (0.0, HOVER, 12.5)), ("ArenaCoin3", (1.0, HOVER, 12.5))]
BADGE = ("ArenaBadge", (2.5, HOVER, 12.5))
FLOOR = [("ArenaHealth", 1, (6.0, HOVER, 0.0)), ("ArenaEnergy", 2, (6.0, HOVER, -2.0))]
COIN, BADGE_KIND = 4, 0
CHAPTER = 0

MESHES = {
    "ArenaCoin.meshsrc": ["# A coin of the arena: an upright disc-like slab, so that its spin shows.", "shape box 0.3 0.3 0.06",
                          "material Materials/Metal.mat.ot"],
    "ArenaPickup.meshsrc": ["# A pickup of the arena: a small crate.", "shape box 0.25 0.25 0.25", "material Materials/Crate.mat.ot"],
}

CRATE_AT = (-6.0, 0.0, 2.0)
MOVER_AT = (10.0, 0.0, 2.0)

DOORS = [("ArenaDoorEntrance", "ArenaDoorTerrace", (-6.0, 0.0, -8.0)), ("ArenaDoorTerrace", "ArenaDoorEntrance", (9.0, 0.0, 9.0))]

CLASSES = {
    "door": "oCK7EntityCpntSimpleTeleportDoorControllerSettings[284560852](1.5)<[207651625]",
    "auto_detect": "oCEntityCpntGpnAutoDetectSettings[271608801](1.1)<[207651625]",
    "saved_position": "oCK7EntityCpntSavedPositionSettings[296484925](1.1)<[207651625]",
    "teleport": "oCK7EntityCpntEntityTeleportSettings[287333901](1.1)<[207651625]",
    "collectible": "oCK7EntityCpntCollectibleSettings[276359660](1.19)<[207651625]",
    "list_item": "oCK7CollectibleSettingsItem[303050672](1.0)<[1941868]",
    "list": "oCK7CollectibleSettingsListGo[303050673](1.0)<[5488623]",
}


def look(w, mesh):
    return ["s|(null)=Meshes", "s|(null)=%s.meshsrc" % mesh, "u|Vector.Length=0", "u|Vector.Length=0", "b|(null)=0", "f|(null)=1",
            "b|(null)=0"] + w.locator() + w.value("(null)", 1.0) + w.value("(null)", "white") + w.value("(null)", True) + \
        w.picker("(null)") + w.value("(null)", (0.0, 0.0, 0.0)) + ["b|(null)=1", "b|(null)=0"]


def collectible(w, kind, saved, health=1):
    """A collectible that spins where it stands: no fall, no expiry; a
    health pickup gives health hit points."""
    head = w.head("Collectible", True)
    head[head.index("b|m_bSavable=0")] = "b|m_bSavable=%d" % saved
    return head + ["i|(null)=%d" % kind, "i|(null)=1", "i|(null)=%d" % health, "i|(null)=10", "b|(null)=0", "f|(null)=2", "f|(null)=15"] + \
        w.value("(null)", False) + w.value("(null)", False) + ["f|(null)=9.81000042"] + w.value("(null)", False) + \
        ["b|(null)=0", "u|Version=1", "u|PresetId=4294967295", "u|Group=65535", "u|Mask=65535", "f|(null)=1.20000005"] + \
        w.picker("(null)") + ["i|(null)=1", "f|(null)=0.5", "f|(null)=5", "b|(null)=0", "b|(null)=%d" % saved,
                              "i|(null)=%d" % CHAPTER, "f|(null)=2", "f|(null)=4"]


def list_block(c, object_head):
    items = []
    for chapter in range(6):
        coins = len(COINS) if chapter == CHAPTER else 0
        # Coins, then bones, then dice.
        items += ["(null)=C%d" % c["list_item"], "{", "u|(null)=%d" % coins, "u|(null)=0", "u|(null)=0", "}"]
    return object_head("CollectibleSettings", False) + items


def place_pickups(lines, table, class_index, place_object, object_head, float_text, writer_class, writer_classes, gate):
    """Writes the arena's checkpoint, its settings list and its pickups."""
    classes = dict(gate.CLASSES)
    classes.update(CLASSES)
    classes.update({key: writer_classes[key] for key in ("look", "filter", "common", "traverser_base", "around", "detector")})
    classes["value"] = "oCEntityCpntValuePicker[228062178](1.1)<[1941868]"
    classes["union"] = "oCEntityValueUnion[228062179](1.3)<[1941868]"
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = writer_class(c, float_text)
    name = lambda key: classes[key][:classes[key].index("[")]

    cpnt = place_object(lines, table, "The arena's own checkpoint's component: the arena level, on at start.", name("checkpoint"),
                        lambda index: arena_checkpoint(c, gate), False)
    place_object(lines, table, "The arena's own checkpoint at the entrance: arriving makes it current.", name("spawner"),
                 lambda index: gate.spawner_block(c, object_head, float_text, CHECKPOINT_NAME, ENTRANCE, [cpnt]), True)
    place_object(lines, table, "The chapters' treasure totals: the arena's coins in the first chapter.", name("list"),
                 lambda index: list_block(c, object_head), True)
    pickups = [(n, COIN, at, True, "ArenaCoin") for n, at in COINS] + [(BADGE[0], BADGE_KIND, BADGE[1], True, "ArenaPickup")] + \
        [(n, kind, at, False, "ArenaPickup") for n, kind, at in FLOOR]
    for pickup, kind, at, saved, mesh in pickups:
        shown = place_object(lines, table, "The look of %s." % pickup, name("look"), lambda index, m=mesh: w.head("Look", True) + look(w, m),
                             False)
        taken = place_object(lines, table, "The collectible of %s." % pickup, name("collectible"),
                             lambda index, k=kind, s=saved: collectible(w, k, s), False)
        place_object(lines, table, "The pickup %s." % pickup, name("spawner"),
                     lambda index, p=pickup, a=at, own=[shown, taken]: gate.spawner_block(c, object_head, float_text, p, a, own), True)

    crate_look = place_object(lines, table, "The look of the arena's crate.", name("look"),
                              lambda index: w.head("Look", True) + look(w, "Crate"), False)
    saved = w.head("SavedPosition", True)
    saved[saved.index("b|m_bSavable=0")] = "b|m_bSavable=1"
    crate_place = place_object(lines, table, "The arena crate's saved position.", name("saved_position"), lambda index: saved, False)
    place_object(lines, table, "The arena's crate: it comes back where the mover last put it.", name("spawner"),
                 lambda index: gate.spawner_block(c, object_head, float_text, "ArenaCrate", CRATE_AT, [crate_look, crate_place]), True)
    mover = place_object(lines, table, "The arena crate mover's entity teleport: the crate onto it, recorded.", name("teleport"),
                         lambda index: w.head("Teleport", False, True) + ["i|(null)=2", "s|(null)=level:ArenaCrate"] + w.locator() +
                         ["b|(null)=1"], False)
    place_object(lines, table, "The arena crate mover, by the east wall.", name("spawner"),
                 lambda index: gate.spawner_block(c, object_head, float_text, "ArenaCrateMover", MOVER_AT, [mover]), True)

    for door, target, at in DOORS:
        around = place_object(lines, table, "The zone of %s: 1.5 m around it." % door, name("around"), lambda index: zone_around(w), False)
        detect = place_object(lines, table, "The detector of %s." % door, name("detector"),
                              lambda index, a=around: w.head("Detect", True) + w.detector() + ["u|Vector.Length=1", "Vector[0]=&%d" % a],
                              False)
        zone = place_object(lines, table, "The zone detector of %s." % door, name("auto_detect"),
                            lambda index: w.head("Zone", True) + w.picker("(null)") + w.picker("(null)") + w.picker("(null)", "Detect"),
                            False)
        controller = place_object(lines, table, "The door controller of %s." % door, name("door"),
                                  lambda index, t=target: w.head("Door", True) + ["i|(null)=2", "s|(null)=level:" + t] + w.picker("(null)") +
                                  ["f|(null)=0", "f|(null)=0", "f|(null)=1", "f|(null)=0", "f|(null)=0", "f|(null)=2", "b|(null)=1"] +
                                  w.picker("(null)") * 4 + ["b|(null)=1", "b|(null)=1", "b|(null)=0"], False)
        shown = place_object(lines, table, "The look of %s." % door, name("look"), lambda index: w.head("Look", True) + look(w, "Column"), False)
        place_object(lines, table, "The teleport door %s." % door, name("spawner"),
                     lambda index, d=door, a=at, own=[shown, controller, zone, detect]: gate.spawner_block(c, object_head, float_text, d, a, own),
                     True)


def zone_around(w, reach=1.5):
    """The pursuer's traverser around its entity, reach (1.5 m) across
    instead of 40."""
    block = w.around()
    block[len(block) - 1 - block[::-1].index("f|m_fValue=40")] = "f|m_fValue=" + w.f(reach)
    return block


# Where the hero comes into the arena (the level's start).
ENTRANCE = (-3.0, 0.0, -5.0)


def arena_checkpoint(c, gate):
    return gate.replaceable(gate.checkpoint_block(c, ARENA_LEVEL))
