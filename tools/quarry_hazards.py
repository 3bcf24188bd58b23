"""The quarry approach's hazards, placed by tools/make_quarry_level.py:

    QuarryCrateSettings  the crate template: a 1 m crate's look and box,
                         breaking (despawned) on "OBJECT_DESTROYED" or
                         "OBJECT_DESTROYED_BY_MAGNETIC"
    QuarryCrateStack     a stack of three such crates on the approach's west
                         side, 14 m north of the entrance: its spawner makes
                         them, the stack piles them (a quarter turn each,
                         within 0.1 rad) and a blow breaks the crate at its
                         height, the ones above falling into its place
    QuarryTent           a Grunt tent on the approach's east side, its door
                         towards the path: 10 hit points, two Grunts
                         ("enemies:GruntSettings") 3 s after the start and
                         again 3 s after each death, at most two alive at
                         once; they leave through the door (stunned once the
                         tent is down, but on Hard)

Values as the level stores them; called through place_yard(lines, table,
helpers)."""

import enemy_templates
import make_arena_level as arena
import quarry_movers

CLASSES = {
    "hittable_base": enemy_templates.CLASSES["hittable_base"],
    "hittable": enemy_templates.CLASSES["hittable"],
    "volume": enemy_templates.CLASSES["volume"],
    "crate_stack": "oCK7EntityCpntCrateStackSettings[293554338](1.2)<[274195053]",
    "enemy_spawner": "oCK7EntityCpntEnemySpawnerSettings[273923000](1.14)<[207651625]",
    "listener": "oCEntityCpntNamedEventListenerSettings[278935827](1.1)<[207651625]",
    "despawn": "oCEntityCpntDespawnSettings[265043361](1.0)<[207651625]",
    "tent": "oCK7EntityCpntTentControllerSettings[280847802](1.5)<[274195053]",
    "hp": enemy_templates.CLASSES["hp"],
    "timer": enemy_templates.CLASSES["timer"],
}
CRATE_TEMPLATE = "QuarryCrateSettings"
# The template's own place: out of the way, under the approach's floor.
TEMPLATE_AT = (0.0, -10.0, -30.0)
CRATE_SIZE = 1.0
STACK_NAME, STACK_AT, STACK_COUNT = "QuarryCrateStack", (-2.5, 0.0, -6.0), 3
EVENTS = ("OBJECT_DESTROYED", "OBJECT_DESTROYED_BY_MAGNETIC")
# The tent, turned a quarter so that its door (local +Z) faces west.
TENT_NAME, TENT_AT, TENT_ROTATION = "QuarryTent", (2.8, 0.0, -11.0), (0.0, -0.707106769, 0.0, 0.707106769)
TENT_HALF, TENT_HIT_POINTS, TENT_CAP, TENT_GRUNTS, TENT_DELAY = (1.2, 0.8, 1.2), 10.0, 2, 2, 3.0


def listener(w, event):
    """A listener of the crate's own event, switching "Break" on."""
    return ["s|m_sEventName=" + event, "u|m_eScope=0"] + w.picker("m_oTarget", "Break")


def crate_stack(w):
    """The stack's settings: the hittable, no collision volume picked,
    gravity 9.81, the crate size, its spawner, jitter 0.1, no empty
    component."""
    return w.head("Stack", True) + quarry_movers.hittable(w) + w.picker("(null)") + ["f|(null)=9.81000042"] + \
        ["f|(null)=" + w.f(CRATE_SIZE)] * 3 + w.picker("(null)", "Crates") + ["f|(null)=0.100000001"] + w.picker("(null)")


def crate_spawner(w):
    """The stack's crates: three of the template on the entity's place, on
    the stack's activation only."""
    return w.head("Crates", False) + ["i|(null)=2", "s|(null)=level:" + CRATE_TEMPLATE] + w.locator() + \
        ["f|(null)=0", "u|(null)=1", "u|(null)=0", "i|(null)=2", "s|(null)=", "b|(null)=0", "u|(null)=94"] + \
        w.picker("(null)") + w.picker("(null)") + w.union_value("(null)", "", 1, "0", STACK_COUNT, 0) + ["b|(null)=0"] + \
        w.union_value("(null)", "", 0, "0", 0, 0) + w.union_value("(null)", "", 0, "0", 0, 0) + ["b|(null)=1"]


def tent(w):
    """The tent's settings: the hittable, no reaction components, stun 4 s,
    exit 0.5 m, side blows from 2 m, no exit component, the cap."""
    return w.head("Tent", True) + quarry_movers.hittable(w) + w.picker("(null)") * 7 + ["f|(null)=4", "f|(null)=0.5"] + \
        w.value("(null)", 2.0) + w.picker("(null)") + w.union_value("(null)", "", 1, "0", TENT_CAP, 0)


def tent_door(w):
    """The tent's Grunts: two at its place, when "DoorClock" ends; each death
    starts the clock again."""
    return w.head("Door", False) + ["i|(null)=2", "s|(null)=" + arena.GRUNT_TEMPLATE] + w.locator() + \
        ["f|(null)=0", "u|(null)=1", "u|(null)=0", "i|(null)=2", "s|(null)=", "b|(null)=0", "u|(null)=94"] + \
        w.picker("(null)", "DoorClock") + w.picker("(null)") + w.union_value("(null)", "", 1, "0", TENT_GRUNTS, 0) + \
        ["b|(null)=0"] + w.union_value("(null)", "", 0, "0", 0, 0) + w.union_value("(null)", "", 0, "0", 0, 0) + ["b|(null)=1"]


def place_yard(lines, table, h):
    # The modules before may have grown the head (a dependency): the
    # objects' class table found again.
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    c = dict(h["classes"])
    c.update({key: h["class_index"](lines, table, text) for key, text in CLASSES.items()})
    w = enemy_templates.Writer(c, h["float_text"])
    place = h["place_object"]
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    look_class = enemy_templates.CLASSES["look"][:enemy_templates.CLASSES["look"].index("[")]
    half = CRATE_SIZE / 2

    own = [place(lines, table, "The crate's look.", look_class, lambda index: h["look"]("Crate"), False),
           place(lines, table, "The crate's box.", name("volume"),
                 lambda index: w.head("Volume", True) + quarry_movers.box_volume(w, c, (half, half, half)), False)]
    for event in EVENTS:
        own.append(place(lines, table, "The crate breaks on %s." % event, name("listener"),
                         lambda index, e=event: w.head("On" + e.title().replace("_", ""), True) + listener(w, e), False))
    own.append(place(lines, table, "The crate's breaking: it goes.", name("despawn"), lambda index: w.head("Break", False, True), False))
    template = h["object_head"](CRATE_TEMPLATE, True) + h["floats"](*(TEMPLATE_AT + (0.0, 0.0, 0.0, 1.0))) + \
        ["m_oEntitySettings=C%d" % c["settings"], "{", "u|Vector.Length=0", "u|Vector.Length=%d" % len(own)] + \
        ["Vector[%d]=&%d" % (k, o) for k, o in enumerate(own)] + ["}"]
    place(lines, table, "The crate template of the stacks.", "oCEntitySettingsGo", lambda index: template, True)

    height = STACK_COUNT * CRATE_SIZE / 2
    stack = [place(lines, table, "The crate stack's controller.", name("crate_stack"), lambda index: crate_stack(w), False),
             place(lines, table, "The crate stack's crates.", name("enemy_spawner"), lambda index: crate_spawner(w), False)]
    volume = w.head("Volume", True) + quarry_movers.box_volume(w, c, (half, height, half))
    # The stack's entity stands at the pile's centre: its box about it.
    at = [k for k, line in enumerate(volume) if line.startswith("f|value[]=")][13]
    volume[at] = "f|value[]=0"
    stack.append(place(lines, table, "The crate stack's box, round its three crates.", name("volume"), lambda index: volume, False))
    place(lines, table, "The crate stack on the approach's west side.", "oCEntitySpawnerGo",
          lambda index: h["spawner_block"](STACK_NAME, STACK_AT, stack), True)

    hp = "%g" % TENT_HIT_POINTS
    own = [place(lines, table, "The tent's look.", look_class, lambda index: h["look"]("QuarryTent"), False),
           place(lines, table, "The tent's box.", name("volume"),
                 lambda index: w.head("Volume", True) + quarry_movers.box_volume(w, c, TENT_HALF), False),
           place(lines, table, "The tent's controller: at most two of its Grunts alive.", name("tent"), lambda index: tent(w), False),
           place(lines, table, "The tent's hit points.", name("hp"),
                 lambda index: w.head("HP", True) + w.picker("(null)", "Tent") + w.picker("(null)") * 3 + ["f|(null)=" + hp] +
                 w.union_value("(null)", "", 0, hp, 0, 0), False),
           place(lines, table, "The tent's Grunts.", name("enemy_spawner"), lambda index: tent_door(w), False),
           place(lines, table, "The tent's clock: its Grunts %g s after the start or a death." % TENT_DELAY, name("timer"),
                 lambda index: w.head("DoorClock", True) + w.timer(TENT_DELAY, "Door"), False)]
    block = h["spawner_block"](TENT_NAME, TENT_AT, own)
    place(lines, table, "The Grunt tent on the approach's east side, its door facing the path.", "oCEntitySpawnerGo",
          lambda index: turned(h, block, TENT_NAME, TENT_AT, TENT_ROTATION), True)


def turned(h, block, name, at, rotation):
    """A spawner block with its rotation set (the four numbers after its
    position)."""
    head = len(h["object_head"](name, True))
    out = list(block)
    out[head + 3:head + 7] = ["f|(null)=" + h["float_text"](v) for v in rotation]
    return out


def yard_meshes(ground):
    """The tent's look: a box of cloth-coloured stone, its base at y = 0."""
    x, y, z = TENT_HALF
    return {"QuarryTent.meshsrc": ["# The quarry's Grunt tent: %g m by %g m, %g m high, its base at y = 0; written by tools/quarry_hazards.py."
                                   % (2 * x, 2 * z, 2 * y), "shape box %g %g %g" % (2 * x, 2 * y, 2 * z), "at 0 %g 0" % y,
                                   "material Materials/Crate.mat.ot"]}
