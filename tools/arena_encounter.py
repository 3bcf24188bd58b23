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
    ArenaDitch    a water dead zone beyond the floor's west edge, its
                  surface 1 m below the floor: an enemy that sinks half a
                  metre under it drowns (an ordinary death), a hero swims
    ArenaPit      a dry dead zone under the whole arena, 8 m below the
                  floor: an enemy falling into it dies the dead zone's
                  death, a hero comes back to where he last stood, anything
                  else goes
Each zone's entity holds its box ("Volume"), the detector that reports what
touches it ("Touch"), its kill blow ("Kill", for enemies only) and the zone
("Zone"). Neither zone has a look: the ditch and the pit lie outside the
floor, where nothing stands.

Each object is found again by the marker comment before its block.
"""

import arena_pickups
import enemy_templates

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
ZONES = [("ArenaDitch", (-21.0, -3.0, -2.0), (6.0, 4.0, 12.0), True, False),
         ("ArenaPit", (0.0, -9.0, 0.0), (80.0, 2.0, 80.0), False, False)]
KILL_AMOUNT = 1000.0
ENEMY_FILTER, FILTERS, KILL_ATTACK = 1, 8, 17
# The zones' volumes: the enemies' volume group, seeing bodies of both groups.
ZONE_GROUP, ZONE_MASK = 2, 3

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
    classes.update({key: writer_classes[key] for key in ("settings_go",)})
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
        spawner("The kill volume %s." % zone, zone, at, own)
