"""The way from the first play level into the arena, for make_road_level.py.

"ArenaGateTrigger", a detector of the hero across the road up the slope
north of the gate (beyond the gate's own zones and beyond where the
level's tests walk), fires once a level change to the checkpoint
"CheckPoint_Arena": an entity whose checkpoint names
Levels/Arena/Arena.level.ot, so the master level becomes the arena behind
the loading screen. The hero walks the road north to reach it.

Each object is found again by the marker comment before its block.
"""

ARENA_LEVEL = "Arena\\\\Arena.level.ot"
# The zone's centre and half extents: x across the road, y over the
# slope's heights there (1.3 to 1.9 m), z along the road.
ZONE_CENTRE = (0.0, 2.5, 27.0)
ZONE_HALF = (8.0, 3.0, 1.5)
CHECKPOINT_NAME = "CheckPoint_Arena"

CLASSES = {
    "spawner": "oCEntitySpawnerGo[221923192](1.3)<[5488622]",
    "settings": "oCEntitySettings[205233578](1.0)<[205152176]",
    "picker": "oCEntityCpntPicker[228062177](1.0)<[1941868]",
    "locator": "oC3dGraphicObjectCpntLocator[262619165](1.1)<[1941868]",
    "checkpoint": "oCK7EntityCpntCheckpointSettings[275924806](1.2)<[207651625]",
    "call": "oCK7LoadLevelGameCall[294595974](1.1)<[8235]",
    "detector": "oCDetectorGo[8220](1.3)<[5488622]",
    "list": "oCGoPtrList[286099591](1.0)<[1941868]",
}


def checkpoint_block(c, level):
    """A checkpoint component of the level, spawning at its entity."""
    picker = lambda label: ["%s=C%d" % (label, c["picker"]), "{", "s|(null)=", "s|(null)=", "}"]
    identity = ["f|value[]=%d" % (1 if r == k else 0) for r in range(4) for k in range(4)]
    return ["s|(null)=Checkpoint", "b|m_bEnabled=1", "b|m_bActivateOnStart=0", "b|m_bAutoDeactivate=0", "b|m_bSavable=0",
            "b|m_bEditorDisplay=1", "s|m_sGroup="] + picker("m_oActivationTarget") + picker("m_oDeactivationTarget") + \
        picker("m_oFollower") + ["f|(null)=0", "f|(null)=0", "f|(null)=0", "f|(null)=1", "(null)=C%d" % c["locator"], "{"] + \
        picker("m_oGraphicObject") + ["s|m_sLocatorName="] + identity + ["b|m_bExtraFlag=0", "}", "s|(null)=Levels",
                                                                         "s|(null)=" + level]


def replaceable(block):
    """A checkpoint on at start: once current, another may replace it."""
    block[block.index("b|m_bActivateOnStart=0")] = "b|m_bActivateOnStart=1"
    return block


def spawner_block(c, object_head, float_text, name, position, own):
    """An entity spawner whose entity holds the components own."""
    return object_head(name, True) + ["f|(null)=" + float_text(v) for v in position + (0.0, 0.0, 0.0, 1.0)] + [
        "b|m_bResetOnLoad=0", "b|(null)=0", "i|(null)=2", "s|(null)=", "m_oEntitySettings=C%d" % c["settings"], "{",
        "u|Vector.Length=0", "u|Vector.Length=%d" % len(own)] + ["Vector[%d]=&%d" % (k, o) for k, o in enumerate(own)] + [
        "}", "b|m_bSpawnAtStart=1", "u|Vector.Length=0", "u|(null)=1", "u|Vector.Length=0", "u|(null)=1", "b|(null)=0",
        "f|(null)=1", "f|(null)=1", "f|(null)=1", "b|m_bUniformScale=0", "b|(null)=0"]


def place_level_trigger(lines, table, class_index, place_object, object_head, float_text, detector_block, level, checkpoint_name,
                        trigger_name, centre, half, markers):
    """Writes a checkpoint naming level, a level-change call into it and the
    zone of the hero that makes the call, with their four marker comments
    (the checkpoint's component, its spawner, the call, the zone)."""
    c = {key: class_index(lines, table, text) for key, text in CLASSES.items()}
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    # On at start, so that the arrival level's own checkpoint may replace
    # it; while its level is absent it stays off.
    cpnt = place_object(lines, table, markers[0], name("checkpoint"), lambda index: replaceable(checkpoint_block(c, level)), False)
    place_object(lines, table, markers[1], name("spawner"),
                 lambda index: spawner_block(c, object_head, float_text, checkpoint_name, centre, [cpnt]), True)
    call = place_object(lines, table, markers[2], name("call"),
                        lambda index: ["b|(null)=1", "f|m_fDelay=0", "s|(null)=Levels", "s|(null)=" + level, "i|(null)=2",
                                       "s|(null)=level:" + checkpoint_name], False)
    block = [line if line != "(null)=C0" else "(null)=C%d" % c["list"] for line in detector_block(trigger_name, centre, half, call)]
    place_object(lines, table, markers[3], name("detector"), lambda index: block, True)


def place_gate(lines, table, class_index, place_object, object_head, float_text, detector_block):
    """Writes the arena's checkpoint, its level-change call and the zone."""
    place_level_trigger(lines, table, class_index, place_object, object_head, float_text, detector_block, ARENA_LEVEL, CHECKPOINT_NAME,
                        "ArenaGateTrigger", ZONE_CENTRE, ZONE_HALF,
                        ["The arena checkpoint's component: the arena level.",
                         "The arena checkpoint: the level change beyond the gate enters it.",
                         "The arena gate trigger's call: into the arena.",
                         "The arena gate trigger: once, when the hero walks up the road beyond the gate."])
