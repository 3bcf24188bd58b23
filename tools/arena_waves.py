"""The arena's enemy wave (tools/make_arena_level.py).

    GruntPoint1..3  three spawn points (markers) in the ring's north half,
                    facing the hero
    GruntSpawner    an entity whose enemy wave, on at the level's start,
                    spawns 7 Grunts ("enemies:WaveGruntSettings"), one at each
                    point per burst, a burst every 2 s: 3, 3 and 1 at 0, 2
                    and 4 s; once they are all dead its end component
                    (WaveDone, the arena's quest's counter) activates

The wave keeps no arena cap: its bursts come whatever is alive.
"""

WAVE_CLASS = "oCK7EntityCpntEnemyWaveSettings[293449756](1.1)<[207651625]"
TYPE_CLASS = "oCK7WaveEnemyTypeSettings[293471148](1.1)<[1941868]"
LIST_CLASS = "oCGoPtrList[286099591](1.0)<[1941868]"
DUMMY_CLASS = "oCDummyGo[104859708](1.5)<[120071811]"
# The spawn points, west to east, turned to face the hero (half a turn).
POINTS = [("GruntPoint1", (-3.0, 0.0, 6.0)), ("GruntPoint2", (0.0, 0.0, 8.0)), ("GruntPoint3", (3.0, 0.0, 6.0))]
POINT_ROTATION = (0.0, 1.0, 0.0, 0.0)
WAVE_COUNT = 7
WAVE_DELAY = 2.0


def go_list(c, names):
    """A list of level-object pointers, nested."""
    out = ["(null)=C%d" % c["list"], "{", "u|Vector.Length=%d" % len(names)]
    for name in names:
        out += ["i|(null)=2", "s|(null)=" + name]
    return out + ["}"]


def place_wave(lines, table, class_index, place_object, object_head, float_text, writer, classes, spawner_tail, model, on_end):
    """Writes the spawn points, the wave's enemy type, its component and the
    entity spawner "GruntSpawner" holding it and the component its end
    activates (on_end, the index of a component named "WaveDone")."""
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    c.update({"wave": class_index(lines, table, WAVE_CLASS), "type": class_index(lines, table, TYPE_CLASS),
              "list": class_index(lines, table, LIST_CLASS), "dummy": class_index(lines, table, DUMMY_CLASS)})
    w = writer(c, float_text)
    floats = lambda values: ["f|(null)=" + float_text(v) for v in values]
    for name, at in POINTS:
        place_object(lines, table, "The wave's spawn point %s." % name, "oCDummyGo",
                     lambda index, n=name, p=at: object_head(n, True) + floats(p + POINT_ROTATION), True)
    kind = place_object(lines, table, "The wave's Grunts: 7 from the three points, a burst every 2 s.", "oCK7WaveEnemyTypeSettings",
                        lambda index: ["i|(null)=2", "s|(null)=" + model, "u|(null)=%d" % WAVE_COUNT] +
                        go_list(c, ["level:" + name for name, _ in POINTS]) +
                        ["f|(null)=" + float_text(WAVE_DELAY), "b|(null)=0"] + go_list(c, []) + ["b|(null)=0"], False)
    wave = place_object(lines, table, "The Grunts' wave's component: on at the start.", "oCK7EntityCpntEnemyWaveSettings",
                        lambda index: w.head("Wave", True) + ["u|Vector.Length=1", "Vector[0]=&%d" % kind] + w.picker("(null)", "WaveDone"),
                        False)
    body = object_head("GruntSpawner", True) + floats((0.0, 0.0, 4.0) + POINT_ROTATION) + \
        ["b|m_bResetOnLoad=0", "b|(null)=0", "i|(null)=2", "s|(null)=", "m_oEntitySettings=C%d" % c["settings"], "{",
         "u|Vector.Length=0", "u|Vector.Length=2", "Vector[0]=&%d" % wave, "Vector[1]=&%d" % on_end, "}"] + spawner_tail
    place_object(lines, table, "The Grunts' wave, 4 m north of the centre.", "oCEntitySpawnerGo", lambda index: body, True)
