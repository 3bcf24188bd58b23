"""The arena's encounter pieces, for make_arena_level.py: the crates that
land, the ring's watches over them and over the waves, and the kill volumes.

    ArenaLedgeCrate1, 2  two crates by the ring's south-west wall; each has
                  a fall-end detector ("FallEnd": a fall faster than 1 m/s
                  that ends switches "Landed" on, which stays on) and drops
                  a health pickup when it goes ("DropOnDespawn" activates
                  "Drop", an entity-spawner component that spawns one
                  "ArenaDropHealthSettings" where the crate was)
    ArenaDropHealthSettings  the dropped pickup's template: the pickup look
                  and a health collectible (1 hit point), not saved
    ArenaRingWatch an entity detector over the ring's inside watching the
                  three crates' spawners (ArenaCrate and the two above):
                  "CrateIn" each time one comes in, "CrateOut" each time one
                  leaves, "AllCratesIn" when all three are in
    ArenaWaveWatch an entity detector over the same box watching the waves'
                  entity (GruntSpawner, 4 m north of the centre) and so the
                  enemies its waves spawn: "WaveEnemyIn" each time one comes
                  in, "WaveEnemyOut" each time one leaves; its count is the
                  waves' entity and their enemies inside the ring
    ArenaDitch    a water dead zone filling the ditch, a channel 2 m
                  wide and 8 m long cut in the floor along the ring's west
                  wall, 2 m deep, its surface 0.4 m below the floor: an
                  enemy knocked or thrown into it sinks to its bottom and
                  drowns (an ordinary death), a hero swims afloat until he
                  is put back at his last valid position; its "Node", a
                  positioning node flagged "Pit" at the ditch's middle on
                  the floor's height, is what a throw roughly toward the
                  ditch turns to (the enemies' "ThrowPit"), so it goes in
    ArenaPit      a dry dead zone under the whole arena, 8 m below the
                  floor: an enemy falling into it dies the dead zone's
                  death, a hero comes back to where he last stood, anything
                  else goes
Each zone's entity holds its box ("Volume"), the detector that reports what
touches it ("Touch"), its kill blow ("Kill", for enemies only) and the zone
("Zone"). The pit has no look. The ditch is part of the floor's meshes
(floor_meshes): the floor's flagstones around its hole, a stone rim 0.2 m
thick lining it, its stone bottom and the water's surface (render only);
the floor's collision is the same slab cut around the hole, the rim and a
bottom slab. The arena's navigation mesh, baked from the collision, has a
hole there, so enemies path round the ditch and never walk into it.

Each object is found again by the marker comment before its block.
"""

import arena_pickups
import enemy_templates
import hero_templates

CRATES = [("ArenaLedgeCrate1", (-10.0, 0.0, -9.0)), ("ArenaLedgeCrate2", (-11.0, 0.0, -7.5))]
WATCHED = ["ArenaCrate"] + [name for name, _ in CRATES]
# The waves' entity: the ring's wave watch counts it and what its waves spawn.
WAVES_SPAWNER = "GruntSpawner"
FALL_SPEED = 1.0
DROP_MODEL = "ArenaDropHealthSettings"
DROP_AT = (-10.0, 0.4, -6.0)
HEALTH = 1
RING_WATCH_AT = (0.0, 0.0, 0.5)
# The watched box in the detector's frame: the ring's inside, floor to
# above a crate's height.
RING_WATCH_BOX = ((-14.0, -1.0, -14.5), (14.0, 4.0, 13.5))
# (name, centre, box size, water, kill heroes)
# The ditch's hole in the floor (x, z from and to), on the flagstones' 2 m
# grid so the pieces around it tile as the whole floor did; its bottom,
# the rim's thickness and the water's surface.
DITCH_X, DITCH_Z = (-14.0, -12.0), (-4.0, 4.0)
DITCH_BOTTOM, DITCH_RIM, DITCH_WATER = -2.0, 0.2, -0.4
# The flagstones' tile: one texture repeat every 2 m.
FLOOR_TILE = 2.0
# The zone's box: the water inside the rim, from under the bottom to the
# surface, so its level is the surface.
DITCH_INNER_X = (DITCH_X[0] + DITCH_RIM, DITCH_X[1] - DITCH_RIM)
DITCH_INNER_Z = (DITCH_Z[0] + DITCH_RIM, DITCH_Z[1] - DITCH_RIM)
DITCH_BOX_BOTTOM = DITCH_BOTTOM - 0.5
ZONES = [("ArenaDitch", ((DITCH_INNER_X[0] + DITCH_INNER_X[1]) / 2, (DITCH_BOX_BOTTOM + DITCH_WATER) / 2,
                         (DITCH_INNER_Z[0] + DITCH_INNER_Z[1]) / 2),
          (DITCH_INNER_X[1] - DITCH_INNER_X[0], DITCH_WATER - DITCH_BOX_BOTTOM, DITCH_INNER_Z[1] - DITCH_INNER_Z[0]), True, False),
         ("ArenaPit", (0.0, -9.0, 0.0), (80.0, 2.0, 80.0), False, False)]
KILL_AMOUNT = 1000.0
ENEMY_FILTER, FILTERS, KILL_ATTACK = 1, 8, 17
# The zones' volumes: in the enemies' volume group seeing their bodies, and
# seen by and seeing the heroes' capsules as an attack receiver is (a zone
# that did not see the heroes would never make one swim or bring one
# back). Not seeing the heroes' sweep group, so a hero's sweep passes
# through the zone's box.
ZONE_GROUP = enemy_templates.VOLUME_GROUP | hero_templates.CAPSULE_MASK
ZONE_MASK = enemy_templates.VOLUME_MASK | hero_templates.CAPSULE_GROUP

CLASSES = {
    "analyzer": "oCK7EntityCpntMovementAnalyzerSettings[295351515](1.1)<[207651625]",
    "on_despawn": "oCK7EntityCpntActivateOnDespawnSettings[307296107](1.0)<[207651625]",
    "entity_detector": "oCK7EntityCpntEntityDetectorSettings[288462636](1.2)<[207651625]",
    "dead_zone": "oCK7EntityCpntDeadZoneSettings[275931015](1.3)<[207651625]",
    "volume_detector": "oCEntityCpntCollisionVolumeDetectorSettings[271696720](1.0)<[207651625]",
    "entity_spawner": "oCEntityCpntEntitySpawnerSettings[267629483](1.5)<[207651625]",
    "list": "oCGoPtrList[286099591](1.0)<[1941868]",
}
# The collision volume's settings as a ghost needs them: the form of minor
# 13 (the game's templates write minor 6, which has no ghost flag).
VOLUME_OLD = "oCEntityCpntCollisionVolumeSettings[262190939](1.6)<[207651625]"
VOLUME = "oCEntityCpntCollisionVolumeSettings[262190939](1.13)<[207651625]"


WATER_MATERIAL = "ArenaWater.mat.ot"


def water_material(glass_text):
    """The ditch's water: the glass's see-through recipe, a deep green-blue."""
    lines = glass_text.split("\n")
    at = lines.index("s|(null)=u_color")
    floats = [k for k in range(at, lines.index("}", at)) if lines[k].startswith("f|(null)=")]
    for k, value in zip(floats, ["0.100000001", "0.300000012", "0.400000006", "0.75"]):
        lines[k] = "f|(null)=" + value
    return "\n".join(lines)


def _squares(x0, x1, z0, z1, size):
    """Squares of the given size tiling the rectangle (its sides multiples
    of it): a plane's one texture repeat count then keeps the tiles square."""
    out = []
    nx, nz = round((x1 - x0) / size), round((z1 - z0) / size)
    assert abs(nx * size - (x1 - x0)) < 1e-6 and abs(nz * size - (z1 - z0)) < 1e-6, "not a whole number of squares"
    for i in range(nx):
        for j in range(nz):
            out.append((x0 + (i + 0.5) * size, z0 + (j + 0.5) * size, size))
    return out


def _box(x, y, z):
    """A box line pair from its (from, to) ranges on each axis."""
    return ["shape box %g %g %g" % (x[1] - x[0], y[1] - y[0], z[1] - z[0]),
            "at %g %g %g" % ((x[0] + x[1]) / 2, (y[0] + y[1]) / 2, (z[0] + z[1]) / 2)]


def floor_meshes(size):
    """The arena floor's render mesh and collision: a square of the given
    size, top face at y = 0, with the ditch cut in it."""
    h = size / 2
    (x0, x1), (z0, z1) = DITCH_X, DITCH_Z
    # The floor around the hole in squares: the west band (as wide as it is
    # from the floor's edge to the hole), the east part (its largest square,
    # then a row of squares as tall as what is left), the strips north and
    # south of the hole (squares as wide as the hole).
    west, east = x0 + h, h - x1
    pieces = _squares(-h, x0, -h, h, west)
    pieces += _squares(x1, h, -h, -h + east, east) + _squares(x1, h, -h + east, h, size - east)
    pieces += _squares(x0, x1, -h, z0, x1 - x0) + _squares(x0, x1, z1, h, x1 - x0)
    mesh = ["# The arena's ground: %g m square of flagstones, top face at y = 0, with the" % size,
            "# ditch cut along the ring's west wall; written by tools/arena_encounter.py."]
    for x, z, side in pieces:
        mesh += ["shape plane %g %g %g" % (side, side, side / FLOOR_TILE), "at %g 0 %g" % (x, z), "material Materials/Flagstones.mat.ot"]
    rim = [((x0, x0 + DITCH_RIM), (z0, z1)), ((x1 - DITCH_RIM, x1), (z0, z1)),
           ((x0 + DITCH_RIM, x1 - DITCH_RIM), (z0, z0 + DITCH_RIM)), ((x0 + DITCH_RIM, x1 - DITCH_RIM), (z1 - DITCH_RIM, z1))]
    rims = sum((_box(x, (DITCH_BOTTOM, 0.0), z) for x, z in rim), [])
    for k in range(0, len(rims), 2):
        mesh += rims[k:k + 2] + ["material Materials/Stone.mat.ot"]
    (ix0, ix1), (iz0, iz1) = DITCH_INNER_X, DITCH_INNER_Z
    mesh += ["shape plane %g %g 1" % (ix1 - ix0, iz1 - iz0), "at %g %g %g" % ((ix0 + ix1) / 2, DITCH_BOTTOM, (iz0 + iz1) / 2),
             "material Materials/Stone.mat.ot",
             "shape plane %g %g 1" % (ix1 - ix0, iz1 - iz0), "at %g %g %g" % ((ix0 + ix1) / 2, DITCH_WATER, (iz0 + iz1) / 2),
             "material Materials/" + WATER_MATERIAL]
    slab = (-0.5, 0.0)
    collision = ["# The arena's ground: a slab 0.5 m thick whose top is the floor's face, cut",
                 "# round the ditch, the ditch's rim and its bottom slab."]
    for x, z in (((-h, x0), (-h, h)), ((x1, h), (-h, h)), ((x0, x1), (-h, z0)), ((x0, x1), (z1, h))):
        collision += _box(x, slab, z)
    collision += rims + _box(DITCH_X, (DITCH_BOTTOM - 0.5, DITCH_BOTTOM), DITCH_Z)
    return {"ArenaFloor.meshsrc": mesh, "ArenaFloor.colsrc": collision}


def go_list(c, names):
    out = ["(null)=C%d" % c["list"], "{", "u|Vector.Length=%d" % len(names)]
    for name in names:
        out += ["i|(null)=2", "s|(null)=level:" + name]
    return out + ["}"]


def state(w, name, auto_off=False):
    return w.head(name, False, auto_off) + sum((w.names([]) for _ in range(6)), [])


def entity_spawner(w, model):
    """Fire and forget: one entity of the model at the entity's place."""
    return w.head("Drop", False) + enemy_templates.drop_spawner(w, model)


def volume_tail(w, ghost):
    """The fields of minors 7 to 13: extraction priority 0, friction and
    restitution 0.5, no user flags, not kinematic, the ghost flag, scale 1."""
    priority = w.value("(null)", 0.0)
    priority[priority.index("i|m_eType=0")] = "i|m_eType=1"
    return priority + ["f|(null)=0.5", "f|(null)=0.5", "u|(null)=0", "u|(null)=0", "// typeof(_oCTBitField)", "u|=0", "u|(null)=0",
                       "b|(null)=0", "b|(null)=%d" % ghost] + w.value("(null)", (1.0, 1.0, 1.0))


def volume(w, size):
    """A ghost box: it reports what touches it and stops nothing."""
    half = [s / 2 for s in size]
    return w.head("Volume", True) + ["u|Version=1", "u|PresetId=4294967295", "u|Group=%d" % ZONE_GROUP, "u|Mask=%d" % ZONE_MASK] + \
        w.value("(null)", 0.5) + ["u|(null)=2", "i|(null)=0"] + ["f|(null)=" + w.f(x) for x in half] + w.locator() + \
        ["i|(null)=0", "s|(null)=", "s|(null)=", "b|(null)=0"] + volume_tail(w, True)


def upgrade_volumes(lines, table, w):
    """The level's collision volumes read as minor 13: each object written
    in the minor-6 form loses the priority that form drops and gains the
    later fields at the values a minor-6 read leaves them."""
    classes = int(lines[table][len("*Classes="):])
    old = next((k for k in range(table + 1, table + 1 + classes) if lines[k].split("=", 1)[1] == VOLUME_OLD), None)
    if old is None:
        return
    index = int(lines[old][len("*Class"):lines[old].index("=")])
    lines[old] = "*Class%d=%s" % (index, VOLUME)
    k = 0
    while k < len(lines):
        if lines[k].startswith("SingleObject") and lines[k].endswith("=C%d" % index):
            depth, end = 0, k + 1
            while True:
                depth += {"{": 1, "}": -1}.get(lines[end], 0)
                if depth == 0:
                    break
                end += 1
            assert lines[end - 1] == "u|(null)=3", "a collision volume not in the minor-6 form"
            lines[end - 1:end] = volume_tail(w, False)
            k = end
        k += 1


def kill(w):
    """A blow of 1000 for enemies only, no push."""
    return w.head("Kill", True) + ["f|(null)=" + w.f(KILL_AMOUNT), "f|(null)=1", "f|(null)=0", "f|(null)=0", "f|(null)=0", "f|(null)=10",
                                   "f|(null)=5"] + w.picker("(null)") + w.picker("(null)") + w.value("(null)", KILL_AMOUNT) + \
        ["i|(null)=%d" % KILL_ATTACK] + w.value("(null)") * 3 + w.value("(null)", (0.0, 0.0, 0.0)) + w.value("(null)", False) * 2 + \
        ["u|Vector.Length=%d" % FILTERS] + ["u|Vector[%d]=%d" % (k, 1 if k == ENEMY_FILTER else 2) for k in range(FILTERS)]


def place_encounter(lines, table, class_index, place_object, object_head, float_text, writer_class, writer_classes, gate):
    """Writes the landing crates, the dropped pickup's template, the ring's
    watch and the two kill volumes."""
    classes = dict(gate.CLASSES)
    classes.update({key: writer_classes[key] for key in ("look", "value", "union", "damage", "k7damage", "state")})
    classes.update({key: arena_pickups.CLASSES[key] for key in ("collectible",)})
    classes.update({key: writer_classes[key] for key in ("settings_go", "gpn")})
    classes.update(CLASSES)
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = writer_class(c, float_text)
    upgrade_volumes(lines, table, w)
    classes["volume"] = VOLUME
    c["volume"] = class_index(lines, table, VOLUME)
    name = lambda key: classes[key][:classes[key].index("[")]
    put = lambda marker, key, block: place_object(lines, table, marker, name(key), lambda index: block, False)
    spawner = lambda marker, entity, at, own: place_object(lines, table, marker, name("spawner"),
                                                           lambda index: gate.spawner_block(c, object_head, float_text, entity, at, own), True)

    drop_own = [put("The dropped health pickup's look.", "look", w.head("Look", True) + arena_pickups.look(w, "ArenaPickup")),
                put("The dropped health pickup's collectible.", "collectible", arena_pickups.collectible(w, HEALTH, False))]
    place_object(lines, table, "The health pickup a crate drops when it goes.", name("settings_go"),
                 lambda index: object_head(DROP_MODEL, True) + ["f|(null)=" + float_text(v) for v in DROP_AT + (0.0, 0.0, 0.0, 1.0)] +
                 ["m_oEntitySettings=C%d" % c["settings"], "{", "u|Vector.Length=0", "u|Vector.Length=%d" % len(drop_own)] +
                 ["Vector[%d]=&%d" % (k, o) for k, o in enumerate(drop_own)] + ["}"], True)

    for crate, at in CRATES:
        own = [put("The look of %s." % crate, "look", w.head("Look", True) + arena_pickups.look(w, "Crate")),
               put("The fall-end detector of %s." % crate, "analyzer",
                   w.head("FallEnd", True) + ["f|(null)=" + w.f(FALL_SPEED)] + w.picker("(null)", "Landed")),
               put("%s landed after a fall: stays on." % crate, "state", state(w, "Landed")),
               put("%s going: its pickup drops." % crate, "on_despawn", w.head("DropOnDespawn", True) + w.picker("(null)", "Drop")),
               put("The pickup %s drops." % crate, "entity_spawner", entity_spawner(w, DROP_MODEL))]
        spawner("The crate %s by the ring's south-west wall." % crate, crate, at, own)

    low, high = RING_WATCH_BOX
    watch_own = [put("A crate came into the ring.", "state", state(w, "CrateIn", True)),
                 put("A crate left the ring.", "state", state(w, "CrateOut", True)),
                 put("All the crates in the ring.", "state", state(w, "AllCratesIn", True)),
                 put("The ring's entity detector over the crates.", "entity_detector",
                     w.head("Watch", True) + go_list(c, WATCHED) + w.picker("(null)", "CrateIn") + w.picker("(null)", "CrateOut") +
                     w.picker("(null)", "AllCratesIn") + ["f|(null)=" + w.f(x) for x in low + high] + ["s|(null)="])]
    spawner("The ring's watch over its crates.", "ArenaRingWatch", RING_WATCH_AT, watch_own)

    wave_own = [put("A wave's enemy came into the ring.", "state", state(w, "WaveEnemyIn", True)),
                put("A wave's enemy left the ring.", "state", state(w, "WaveEnemyOut", True)),
                put("The ring's entity detector over the waves.", "entity_detector",
                    w.head("Watch", True) + go_list(c, [WAVES_SPAWNER]) + w.picker("(null)", "WaveEnemyIn") +
                    w.picker("(null)", "WaveEnemyOut") + w.picker("(null)") + ["f|(null)=" + w.f(x) for x in low + high] + ["s|(null)="])]
    spawner("The ring's watch over the waves' enemies.", "ArenaWaveWatch", RING_WATCH_AT, wave_own)

    for zone, at, size, water, kill_hero in ZONES:
        own = [put("The box of %s." % zone, "volume", volume(w, size)),
               put("What touches %s." % zone, "volume_detector", w.head("Touch", True) + w.picker("(null)", "Volume") + w.picker("(null)")),
               put("The kill blow of %s: enemies only." % zone, "k7damage", kill(w)),
               put("The dead zone %s." % zone, "dead_zone",
                   w.head("Zone", True) + ["b|(null)=0", "b|(null)=%d" % kill_hero, "b|(null)=%d" % water] + w.picker("(null)"))]
        if water:
            own.append(put("What a throw toward %s turns to." % zone, "gpn", w.head("Node", True) + w.gpn(enemy_templates.PIT_FLAG, locator=w.raised(-at[1]))))
        spawner("The kill volume %s." % zone, zone, at, own)
