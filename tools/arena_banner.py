"""The arena gate's banner, for make_arena_level.py.

    GateBanner    beside the gate, east of it on the ring's northern wall,
                  hanging from the lintel's height.
                  "Listener", a quest listener of the main quest, activates
                  "Raise" when the quest completes (a listener that finds
                  its quest already completed reacts to nothing, so "Raise"
                  is saved: a saved game brings it back on); "Raise", a
                  notched lever, unrolls the banner in a second: "Cloth", its look,
                  takes its scale from the travel, and before the travel
                  first moves its scale is 0 (the look's floor: a hundredth).

Each object is found again by the marker comment before its block.
"""

import arena_quests

# Just off the face of the wall block east of the gate (its inner face at z 13.6).
BANNER_AT = (2.6, 2.9, 13.55)
UNROLL_SECONDS = 1.0

CLASSES = {
    "quest_listener": "oCK7EntityCpntQuestListenerSettings[283270684](1.2)<[207651625]",
    "notched": "oCK7EntityCpntNotchedLeverControllerSettings[295715575](1.0)<[207651625]",
    "quest_picker": "oCK7QuestPicker[283362576](1.0)<[1941868]",
}

MESHES = {
    "ArenaBanner.meshsrc": ["# The gate's banner: a cloth 1.2 m wide hanging 2 m from its top (the origin), its point below.",
                            "shape box 1.2 1.7 0.04", "at 0 -0.85 0", "material Materials/ArenaBanner.mat.ot",
                            "shape box 0.6 0.3 0.04", "at 0 -1.85 0", "material Materials/ArenaBanner.mat.ot"],
}
MATERIAL = "ArenaBanner.mat.ot"


def material(metal_text):
    """The cloth's material: the metal one's recipe, matt, not metallic,
    deep red."""
    lines = metal_text.split("\n")
    for field, values in (("u_Roughness", ["0.899999976"]), ("u_Metalness", ["0"]), ("u_color", ["0.620000005", "0.119999997", "0.100000001"])):
        at = lines.index("s|(null)=" + field)
        floats = [k for k in range(at, lines.index("}", at)) if lines[k].startswith("f|(null)=")]
        for k, value in zip(floats, values):
            lines[k] = "f|(null)=" + value
    return "\n".join(lines)


def place_banner(lines, table, class_index, place_object, object_head, float_text, writer_class, writer_classes, gate, logic, main_quest):
    """Writes the banner's entity: its cloth, the lever that unrolls it and
    the listener of the main quest. Nothing of it shows before the quest
    completes, so the arena's frames stay as they were until then."""
    classes = dict(gate.CLASSES)
    classes.update({key: writer_classes[key] for key in ("look", "value", "union")})
    classes.update(CLASSES)
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = writer_class(c, float_text)
    name = lambda key: classes[key][:classes[key].index("[")]
    put = lambda marker, key, block: place_object(lines, table, marker, name(key), lambda index: block, False)
    own = [put("The gate banner's cloth: its scale is the unrolling, nothing before it.", "look",
               w.head("Cloth", True) + logic.look(w, "ArenaBanner", scale_from="Raise", scale_default=0.0)),
           put("The gate banner's unrolling: one second down once on.", "notched",
               arena_quests.saved(w.head("Raise", False)) + w.value("(null)", UNROLL_SECONDS) + w.value("(null)", UNROLL_SECONDS)),
           put("The main quest completed unrolls the gate banner.", "quest_listener",
               w.head("Listener", True) + ["(null)=C%d" % c["quest_picker"], "{", "s|(null)=" + main_quest, "}"] +
               w.picker("(null)") + w.picker("(null)") + w.picker("(null)") + w.picker("(null)", "Raise") + w.picker("(null)"))]
    place_object(lines, table, "The arena gate's banner, raised when the arena is cleared.", name("spawner"),
                 lambda index: gate.spawner_block(c, object_head, float_text, "GateBanner", BANNER_AT, own), True)
