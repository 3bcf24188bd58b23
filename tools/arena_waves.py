"""The arena's enemy waves (tools/make_arena_level.py), chained by their
end components on one entity, and the entrance that starts them.

    GruntPoint1..3  three spawn points (markers) in the ring's north half,
                    facing the hero
    GruntSpawner    an entity with the entrance's watch and the three waves:
      Entrance      a player detector over the arena's entrance, where the
                    heroes come in (arena_logic.ENTRANCE_AT): "Inside" while
                    a player's hero stands there; the first that comes in
                    switches "Wave1Start" on
      Wave1Start    one-shot: "Wave" on and "Entrance" off, so that the
                    first wave starts once whoever comes back in
      Wave          3 Grunts ("enemies:WaveGruntSettings"), one at each
                    point, in one burst
      Wave2         4 Grunts from the west and east points (WestPoint,
                    EastPoint) and a Brute from the south one (SouthPoint)
      Wave3         2 Brutes in their wave's role (they join the fight
                    from their posts) from the north-west and north-east points
                    (FarWestPoint, FarEastPoint) and the Captain from the far
                    north one (FarNorthPoint)
    Each wave's end (all spawned, none alive) activates its one-shot end
    state (Wave1End, Wave2End, Wave3End): the quest's counter (WaveDone)
    and the next wave; the last one's, ArenaOpen.

The waves keep no arena cap: their bursts come whatever is alive. Waves 2
and 3 come from the ring's sides and far north, beyond the Grunts'
detectors from where the hero fights the first.
"""

import arena_logic

WAVE_CLASS = "oCK7EntityCpntEnemyWaveSettings[293449756](1.1)<[207651625]"
TYPE_CLASS = "oCK7WaveEnemyTypeSettings[293471148](1.1)<[1941868]"
LIST_CLASS = "oCGoPtrList[286099591](1.0)<[1941868]"
DUMMY_CLASS = "oCDummyGo[104859708](1.5)<[120071811]"
# The spawn points, west to east, turned to face the hero (half a turn).
POINTS = [("GruntPoint1", (-3.0, 0.0, 6.0)), ("GruntPoint2", (0.0, 0.0, 8.0)), ("GruntPoint3", (3.0, 0.0, 6.0))]
POINT_ROTATION = (0.0, 1.0, 0.0, 0.0)
WAVE_COUNT = 3
WAVE_DELAY = 2.0
# Where the waves' entity stands (the centre of the Grunts' points) and
# its turn: half a turn about +Y, so that x and z change sign in its frame.
WAVES_AT = (0.0, 0.0, 4.0)
BRUTE_TEMPLATE = "enemies:BruteSettings"
# The third wave's Brutes in their wave's role: they notice the hero from
# their far points and join the fight at their posts, so that the Captain
# beside them has fighters to buff.
WAVE_BRUTE_TEMPLATE = "enemies:WaveBruteSettings"
# The Captain in its wave's role: it walks to the hero, then leads.
CAPTAIN_TEMPLATE = "enemies:WaveCaptainSettings"
# The later waves' points, facing the ring's centre.
LATER_POINTS = [("WestPoint", (-9.0, 0.0, 1.0), (0.0, 0.70710677, 0.0, 0.70710677)),
                ("EastPoint", (9.0, 0.0, 1.0), (0.0, -0.70710677, 0.0, 0.70710677)),
                ("SouthPoint", (6.0, 0.0, -9.0), (0.0, 0.0, 0.0, 1.0)),
                ("FarWestPoint", (-6.0, 0.0, 11.0), POINT_ROTATION),
                ("FarEastPoint", (6.0, 0.0, 11.0), POINT_ROTATION),
                ("FarNorthPoint", (0.0, 0.0, 12.5), POINT_ROTATION)]
# The later waves: (component, end state, next, [(template, count, points, delay)]).
LATER_WAVES = [("Wave2", "Wave2End", "Wave3", [("grunt", 4, ["WestPoint", "EastPoint"], WAVE_DELAY), ("brute", 1, ["SouthPoint"], 0.0)]),
               ("Wave3", "Wave3End", "ArenaOpen", [("wave_brute", 2, ["FarWestPoint", "FarEastPoint"], 0.0), ("captain", 1, ["FarNorthPoint"], 0.0)])]
WAVES = 1 + len(LATER_WAVES)
# The later waves' templates by kind ("grunt" is the first wave's model).
TEMPLATES = {"brute": BRUTE_TEMPLATE, "wave_brute": WAVE_BRUTE_TEMPLATE, "captain": CAPTAIN_TEMPLATE}


def go_list(c, names):
    """A list of level-object pointers, nested."""
    out = ["(null)=C%d" % c["list"], "{", "u|Vector.Length=%d" % len(names)]
    for name in names:
        out += ["i|(null)=2", "s|(null)=" + name]
    return out + ["}"]


def entrance_box():
    """The entrance's box in the waves' entity's frame (half a turn)."""
    centre = [-(arena_logic.ENTRANCE_AT[0] - WAVES_AT[0]), arena_logic.ENTRANCE_AT[1] - WAVES_AT[1],
              -(arena_logic.ENTRANCE_AT[2] - WAVES_AT[2])]
    half = arena_logic.ENTRANCE_HALF
    return tuple(c - h for c, h in zip(centre, half)), tuple(c + h for c, h in zip(centre, half))


def place_wave(lines, table, class_index, place_object, object_head, float_text, writer, classes, spawner_tail, model, on_end):
    """Writes the spawn points, the waves' enemy types, their components and
    end states, the entrance's watch and the entity spawner "GruntSpawner"
    holding them with the component each end counts (on_end, the index of
    a component named "WaveDone")."""
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    c["player_detector"] = class_index(lines, table, arena_logic.CLASSES["player_detector"])
    c.update({"wave": class_index(lines, table, WAVE_CLASS), "type": class_index(lines, table, TYPE_CLASS),
              "list": class_index(lines, table, LIST_CLASS), "dummy": class_index(lines, table, DUMMY_CLASS)})
    w = writer(c, float_text)
    floats = lambda values: ["f|(null)=" + float_text(v) for v in values]
    for name, at in POINTS:
        place_object(lines, table, "The wave's spawn point %s." % name, "oCDummyGo",
                     lambda index, n=name, p=at: object_head(n, True) + floats(p + POINT_ROTATION), True)
    templates = dict(TEMPLATES, grunt=model)
    for name, at, rotation in LATER_POINTS:
        place_object(lines, table, "A later wave's spawn point %s." % name, "oCDummyGo",
                     lambda index, n=name, p=at, r=rotation: object_head(n, True) + floats(p + r), True)

    def enemy_type(marker, template, count, points, delay):
        return place_object(lines, table, marker, "oCK7WaveEnemyTypeSettings",
                            lambda index: ["i|(null)=2", "s|(null)=" + template, "u|(null)=%d" % count] +
                            go_list(c, ["level:" + p for p in points]) + ["f|(null)=" + float_text(delay), "b|(null)=0"] + go_list(c, []) +
                            ["b|(null)=0"], False)

    def wave_block(name, on_start, kinds, end):
        return w.head(name, on_start) + ["u|Vector.Length=%d" % len(kinds)] + \
            ["Vector[%d]=&%d" % (k, kind) for k, kind in enumerate(kinds)] + w.picker("(null)", end)

    def end_state(name, activate, deactivate=()):
        # One-shot: each wave ends once; its activation list starts what follows.
        lists = [list(activate), list(deactivate), [], [], [], []]
        return w.head(name, False, True) + sum((w.names(names) for names in lists), [])

    low, high = entrance_box()
    entrance = [place_object(lines, table, "A player's hero at the arena's entrance.", "oCEntityCpntStateSettings",
                             lambda index: w.head("Inside", False) + sum((w.names([]) for _ in range(6)), []), False),
                place_object(lines, table, "The first hero in at the entrance: the first wave, once.", "oCEntityCpntStateSettings",
                             lambda index: end_state("Wave1Start", ["Wave"], ["Entrance"]), False),
                place_object(lines, table, "The entrance's player detector: it starts the first wave.", "oCK7EntityCpntPlayerDetectorSettings",
                             lambda index: w.head("Entrance", True) + w.picker("(null)", "Wave1Start") +
                             ["f|(null)=" + w.f(x) for x in low + high] + w.picker("(null)", "Inside"), False)]
    kind = enemy_type("The wave's Grunts: 3, one at each point, in one burst.", model, WAVE_COUNT, [name for name, _ in POINTS],
                      WAVE_DELAY)
    wave = place_object(lines, table, "The Grunts' wave's component: on when the heroes come in.", "oCK7EntityCpntEnemyWaveSettings",
                        lambda index: wave_block("Wave", False, [kind], "Wave1End"), False)
    cpnts = entrance + [wave, on_end, place_object(lines, table, "The first wave's end: a count, and the second wave.",
                                                   "oCEntityCpntStateSettings",
                                                   lambda index: end_state("Wave1End", ["WaveDone", "Wave2"]), False)]
    for name, end, then, types in LATER_WAVES:
        kinds = [enemy_type("%s's %s: %d." % (name, t, n), templates[t], n, points, delay) for t, n, points, delay in types]
        cpnts.append(place_object(lines, table, "The wave %s: on when the one before ends." % name, "oCK7EntityCpntEnemyWaveSettings",
                                  lambda index, nm=name, ks=kinds, e=end: wave_block(nm, False, ks, e), False))
        cpnts.append(place_object(lines, table, "The end of %s: a count, and %s." % (name, then), "oCEntityCpntStateSettings",
                                  lambda index, e=end, t=then: end_state(e, ["WaveDone", t]), False))
    # Stays on once the arena is cleared.
    cpnts.append(place_object(lines, table, "The arena cleared: the last wave's end.", "oCEntityCpntStateSettings",
                              lambda index: w.head("ArenaOpen", False) + sum((w.names([]) for _ in range(6)), []), False))
    body = object_head("GruntSpawner", True) + floats(WAVES_AT + POINT_ROTATION) + \
        ["b|m_bResetOnLoad=0", "b|(null)=0", "i|(null)=2", "s|(null)=", "m_oEntitySettings=C%d" % c["settings"], "{",
         "u|Vector.Length=0", "u|Vector.Length=%d" % len(cpnts)] + ["Vector[%d]=&%d" % (k, i) for k, i in enumerate(cpnts)] + ["}"] + spawner_tail
    place_object(lines, table, "The arena's waves, 4 m north of the centre.", "oCEntitySpawnerGo", lambda index: body, True)
