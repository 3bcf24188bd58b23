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

Each pickup's entity shows a small mesh (Meshes/ArenaCoin.meshsrc,
ArenaPickup.meshsrc). Each object is found again by the marker comment
before its block.
"""

ARENA_LEVEL = "Arena\\\\Arena.level.ot"
CHECKPOINT_NAME = "CheckPoint_Arena"
# The coins and the badge on the ledge, north inside the wall; the two
# pickups on the floor east of the centre.
COINS = [("ArenaCoin1", (-1.0, 0.5, 12.5)), ("ArenaCoin2", (0.0, 0.5, 12.5)), ("ArenaCoin3", (1.0, 0.5, 12.5))]
BADGE = ("ArenaBadge", (2.5, 0.5, 12.5))
FLOOR = [("ArenaHealth", 1, (6.0, 0.4, 0.0)), ("ArenaEnergy", 2, (6.0, 0.4, -2.0))]
COIN, BADGE_KIND = 4, 0
CHAPTER = 0

MESHES = {
    "ArenaCoin.meshsrc": ["# A coin of the arena: an upright disc-like slab, so that its spin shows.", "shape box 0.3 0.3 0.06",
                          "material Materials/Metal.mat.ot"],
    "ArenaPickup.meshsrc": ["# A pickup of the arena: a small crate.", "shape box 0.25 0.25 0.25", "material Materials/Crate.mat.ot"],
}

CLASSES = {
    "collectible": "oCK7EntityCpntCollectibleSettings[276359660](1.19)<[207651625]",
    "list_item": "oCK7CollectibleSettingsItem[303050672](1.0)<[1941868]",
    "list": "oCK7CollectibleSettingsListGo[303050673](1.0)<[5488623]",
}


def look(w, mesh):
    return ["s|(null)=Meshes", "s|(null)=%s.meshsrc" % mesh, "u|Vector.Length=0", "u|Vector.Length=0", "b|(null)=0", "f|(null)=1",
            "b|(null)=0"] + w.locator() + w.value("(null)", 1.0) + w.value("(null)", "white") + w.value("(null)", True) + \
        w.picker("(null)") + w.value("(null)", (0.0, 0.0, 0.0)) + ["b|(null)=1", "b|(null)=0"]


def collectible(w, kind, saved):
    """A collectible that spins where it stands: no fall, no expiry."""
    head = w.head("Collectible", True)
    head[head.index("b|m_bSavable=0")] = "b|m_bSavable=%d" % saved
    return head + ["i|(null)=%d" % kind, "i|(null)=1", "i|(null)=1", "i|(null)=10", "b|(null)=0", "f|(null)=2", "f|(null)=15"] + \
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


def place_pickups(lines, table, class_index, place_object, object_head, float_text, writer_class, gate):
    """Writes the arena's checkpoint, its settings list and its pickups."""
    classes = dict(gate.CLASSES)
    classes.update(CLASSES)
    classes["look"] = "oCEntityCpnt3dGraphicObjectSettings[262619161](1.8)<[207651625]"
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


# Where the hero comes into the arena (the level's start).
ENTRANCE = (-3.0, 0.0, -5.0)


def arena_checkpoint(c, gate):
    block = gate.checkpoint_block(c, ARENA_LEVEL)
    block[block.index("b|m_bActivateOnStart=0")] = "b|m_bActivateOnStart=1"
    return block
