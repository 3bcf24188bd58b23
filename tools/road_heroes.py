"""The first play level's heroes, for make_road_level.py.

The level depends on the heroes level (Levels/Heroes/Heroes.level.ot,
tools/make_heroes_level.py), whose templates its three spawners name:
"Brannic" (hero 1, the player's), "Gorvald" (hero 2, his partner) and
"Pipkin" (the dog), spawned at the start where the first checkpoint spawns
(5.5, 0, 0), facing +Z up the courtyard, apart as the scene sets them
around a teleport point. The level's detectors, staging volumes and
cutscene name Brannic's spawner ("level:Brannic"), whose position is his
entity's.

The sample hero of the engine's physics game, its follow and aim cameras,
its aim marker and its body node leave the level (they stay in
Tests/PhysicsGame).
"""

import road_pursuer

HEROES_PATH = "Heroes\\\\Heroes.level.ot"
HEROES_IDENTIFIER = (1212502597, 1701998444, 2852126723, 3722304991)
HERO = "Brannic"
TARGET = "level:" + HERO
SPAWN = (5.5, 0.0, 0.0)
# name, template, offset from the spawn (the scene's teleport offsets).
HEROES = [
    ("Brannic", "heroes:BrannicSettings", (0.0, 0.0, 0.2)),
    ("Gorvald", "heroes:GorvaldSettings", (0.0, 0.0, -0.2)),
    ("Pipkin", "heroes:PipkinSettings", (-0.2, 0.0, 0.0)),
]
# What leaves: the sample hero, its cameras and marker, its body node.
SAMPLE_HERO = ["Hero", "FollowCamera", "AimCamera", "AimMarker", "HeroBody"]
# The level's hand-written opening comment, as it named the sample hero.
COMMENT = [
    ("// with a gate to the north, a step, the sample hero with its follow and aim",
     "// with a gate to the north, a step, the heroes and the dog (Brannic, Gorvald"),
    ("// cameras where the first checkpoint spawns, the level's look, a sky, the",
     "// and Pipkin) where the first checkpoint spawns, the level's look, a sky, the"),
    ("// (65534), for the presets' own would refuse the sample hero's character",
     "// (65534), as the level has always had them (the characters' groups"),
    ("// (group 2). Their user flags carry the game's surface kinds: stone",
     "// differ). Their user flags carry the game's surface kinds: stone"),
]


def offset(name):
    """Where the hero or dog stands from the spawn point."""
    return next(o for n, _, o in HEROES if n == name)


def place_heroes(lines, table, class_index, place_object, object_head, float_text, remove_objects, depend, at=SPAWN):
    """Drops the sample hero, depends on the heroes level and writes the
    three spawners (around at) with their models."""
    remove_objects(lines, SAMPLE_HERO)
    # The hand-written objects that named the sample hero (the gate's zone)
    # name Brannic.
    lines[:] = [("s|(null)=" + TARGET if line == "s|(null)=level:Hero" else line) for line in lines]
    for old, new in COMMENT:
        if old in lines:
            lines[lines.index(old)] = new
    depend(lines, HEROES_PATH, HEROES_IDENTIFIER)
    # The links grew before the object table.
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    c = {key: class_index(lines, table, road_pursuer.CLASSES[key]) for key in ("settings", "model", "spawner")}
    name = lambda key: road_pursuer.CLASSES[key][:road_pursuer.CLASSES[key].index("[")]
    for hero, template, offset in HEROES:
        position = tuple(s + o for s, o in zip(at, offset))
        model = place_object(lines, table, "The spawner %s's template: the heroes level's." % hero, name("model"),
                             lambda index, t=template: ["i|(null)=2", "s|(null)=" + t], False)
        place_object(lines, table, "%s, spawned where the first checkpoint spawns, facing +Z." % hero, name("spawner"),
                     lambda index, h=hero, p=position, m=model: road_pursuer.spawner_block(c, object_head, float_text, h, p,
                                                                                        (0.0, 0.0, 0.0, 1.0), [m], []), True)
