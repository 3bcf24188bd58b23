"""The first play level's shop keeper, for make_road_level.py.

"ShopKeeper" (an oCAnimatedMeshGo of Meshes/Walker.meshsrc idling, turned
towards the courtyard's middle) stands by the east wall in the courtyard's
south-east, behind the view from the spawn. In front of him "ShopKeeperTrigger", a detector of the hero
that fires each time the hero walks in (not only the first), calls through
a delegate the activation (Sc_Activate of its saved record) of the named
event sender "OpenShop" of the entity "ShopKeeperEvents": the sender
raises "OPEN_SHOP" on the scene's entity context, and the game scene opens
the shop over play.

Each object is found again by the marker comment before its block.
"""

import binascii

import road_arena_gate

CLASSES = {
    "spawner": "oCEntitySpawnerGo[221923192](1.3)<[5488622]",
    "settings": "oCEntitySettings[205233578](1.0)<[205152176]",
    "picker": "oCEntityCpntPicker[228062177](1.0)<[1941868]",
    "sender": "oCEntityCpntNamedEventSenderSettings[265537006](1.1)<[207651625]",
    "call0": "oISerializableCall0[8230](1.1)<[1941868]",
    "call": "oIGameCall[8235](1.1)<[8230]",
    "delegate": "oCGoDelegateCall[8236](1.0)<[8235]",
    "detector": "oCDetectorGo[8220](1.3)<[5488622]",
    "list": "oCGoPtrList[286099591](1.0)<[1941868]",
    "mesh": "oCAnimatedMeshGo[112459610](1.0)<[5722]",
}
KEEPER = "ShopKeeper"
EVENTS = "ShopKeeperEvents"
SENDER = "OpenShop"
EVENT = "OPEN_SHOP"
# The keeper's place (inside the east wall, x 8) and his facing (a quarter
# turn: towards the courtyard's middle); the trigger a step in front of him.
KEEPER_POSITION = (7.2, 0.0, -4.6)
KEEPER_ROTATION = (0.0, -0.707106769, 0.0, 0.707106769)
TRIGGER_CENTRE = (6.0, 1.0, -4.0)
TRIGGER_HALF = (1.0, 1.5, 1.0)
SC_ACTIVATE = 8106  # oCEntityCpntPersistentData::Sc_Activate
SCENE_CONTEXT_SCOPE = 1


def hash_id(name):
    """oCHashId's id of a name: the CRC-32 of its bytes folded into a zero
    checksum (the CRC-32 of s0 v0 s1 v1 s2 v2 s3 v3)."""
    v = binascii.crc32(name.encode()) & 0xFFFFFFFF
    mixed = bytes([0, v & 255, 0, (v >> 8) & 255, 0, (v >> 16) & 255, 0, (v >> 24) & 255])
    return binascii.crc32(mixed) & 0xFFFFFFFF


def signed(value):
    """The 32-bit value as the signed sub-object id the delegate stores."""
    return value - 2 ** 32 if value >= 2 ** 31 else value


def sender_block(c):
    """A saved named-event sender on the scene's entity context, off at start."""
    picker = lambda label: ["%s=C%d" % (label, c["picker"]), "{", "s|(null)=", "s|(null)=", "}"]
    return ["s|(null)=" + SENDER, "b|m_bEnabled=1", "b|m_bActivateOnStart=0", "b|m_bAutoDeactivate=1", "b|m_bSavable=1",
            "b|m_bEditorDisplay=1", "s|m_sGroup="] + picker("m_oActivationTarget") + picker("m_oDeactivationTarget") + \
        picker("m_oFollower") + ["f|(null)=0", "f|(null)=0", "f|(null)=0", "f|(null)=1", "s|m_sEventName=" + EVENT,
                                 "u|m_eScope=%d" % SCENE_CONTEXT_SCOPE]


def keeper_block(c, geometry, float_text, object_head, name=KEEPER, at=KEEPER_POSITION, rotation=KEEPER_ROTATION):
    """An idling walker: the keeper, or another character placed alike."""
    position = ["f|(null)=" + float_text(v) for v in at + rotation]
    return object_head(name, True) + ["s|(null)=", "s|(null)="] + position + [
        "Geometry=C%d" % geometry, "{",
        "b|(null)=0", "s|(null)=Meshes", "s|(null)=Walker.meshsrc", "f|(null)=1", "f|(null)=1", "f|(null)=1",
        "b|m_bCastsShadow=1", "b|m_bReceivesShadow=1", "b|m_bSelfIllum=0", "s|m_sRenderPassName=",
        "f|(null)=0", "f|(null)=0", "u|Vector.Length=0",
        "b|m_bConstrainedToUniformScale=1", "b|m_bRestrictedToUniformScale=0", "b|m_bReserved=1", "}",
        "b|m_bSaveRuntimePosition=0", "b|m_bSaveRuntimeOrientation=0", "u|m_bIgnoredByMerge=2",
        "s|(null)=Animations", "s|(null)=WalkerIdle.animsrc", "f|m_fStartSpeed=1", "b|m_bPlayOnStart=1"]


def place_shop(lines, table, class_index, place_object, object_head, float_text, detector_block):
    """Writes the keeper, the sender's entity, the delegate and the trigger."""
    c = {key: class_index(lines, table, text) for key, text in CLASSES.items()}
    # The static mesh part of the level's walker, already in its classes.
    geometry = None
    for k in range(table + 1, table + 1 + int(lines[table][len("*Classes="):])):
        if lines[k].split("=", 1)[1].startswith("oCGoCptGeometry["):
            geometry = int(lines[k][len("*Class"):lines[k].index("=")])
    if geometry is None:
        raise SystemExit("make_road_level: the level has no static mesh class for the shop keeper")
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    place_object(lines, table, "The shop keeper idling in the courtyard's south-east.", name("mesh"),
                 lambda index: keeper_block(c, geometry, float_text, object_head), True)
    sender = place_object(lines, table, "The shop keeper's sender: OPEN_SHOP on the scene.", name("sender"),
                          lambda index: sender_block(c), False)
    place_object(lines, table, "The shop keeper's events: the entity of his sender.", name("spawner"),
                 lambda index: road_arena_gate.spawner_block(c, object_head, float_text, EVENTS, KEEPER_POSITION, [sender]), True)
    call = place_object(lines, table, "The shop keeper trigger's call: his sender raises its event.", name("delegate"),
                        lambda index: ["b|(null)=1", "f|m_fDelay=0", "u|(null)=3", "u|(null)=%d" % SC_ACTIVATE,
                                       "i|(null)=%d" % signed(hash_id(SENDER)), "i|(null)=2", "s|(null)=level:" + EVENTS,
                                       "b|(null)=0"], False)
    block = [line if line != "(null)=C0" else "(null)=C%d" % c["list"]
             for line in detector_block("ShopKeeperTrigger", TRIGGER_CENTRE, TRIGGER_HALF, call)]
    # Each visit opens the shop: detection does not stop at the first.
    stop_at = [k for k, line in enumerate(block) if line == "b|(null)=1"][-1]
    block[stop_at] = "b|(null)=0"
    place_object(lines, table, "The shop keeper trigger: each time the hero walks up to him.", name("detector"),
                 lambda index: block, True)
