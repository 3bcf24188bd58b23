"""The arena's patrol and its shielded Brute (tools/make_arena_level.py).

    PatrolGruntSettings  a Grunt whose Base state walks it where its patrol
                         behaviour says: its go-to steering follows the
                         position the controller relays, its character
                         move plays its idle and walk clips
    PatrolPath           an entity with a formation of three PatrolGrunts
                         (a triangle) and a patrol path round four points
                         in the ring's south-east quarter, beside the
                         wave; the third point has no wait
    ShieldSettings       a shield: an upright slab
    ShieldBruteSettings  a Brute whose enemy spawner brings a shield that
                         its snap-spawned-entity component keeps on his
                         left arm (events prefixed "SUB" reach it)
    ShieldBrute          the shielded Brute, in the ring's north-west

The templates are the arena's own ("level:..."): only this level uses them.
"""

import math

import enemy_templates

PATROL_CLASSES = {
    "patrol_behavior": "oCK7EntityCpntPatrolEnemyBehaviorSettings[269947491](1.4)<[274528044]",
    "behavior": "oIK7EntityCpntEnemyBehaviorSettings[274528044](1.3)<[207651625]",
    "formation": "oCK7EntityCpntFormationSettings[288716239](1.0)<[207651625]",
    "slot": "oCK7FormationPositioningSettings[288780717](1.0)<[1941868]",
    "path": "oCK7EntityCpntPatrolPathSettings[288812300](1.2)<[207651625]",
    "point": "oCK7PatrolPathPositioningSettings[288812299](1.1)<[1941868]",
    "list": "oCGoPtrList[286099591](1.0)<[1941868]",
    "enemy_spawner": "oCK7EntityCpntEnemySpawnerSettings[273923000](1.14)<[207651625]",
    "snap": "oCK7EntityCpntSnapSpawnedEntitySettings[292081516](1.0)<[207651625]",
}
# The value ids the controller relays from its behaviour, and the go-to
# steering's steering.
RELAYED_POSITION = 272380233
RELAYED_DIRECTION = 279640045
GOTO_STEERING = 270028656
# The loop, counter-clockwise seen from above: each point and the yaw it
# faces (radians about +Y from +Z), the third without a wait.
PATROL_POINTS = [((5.0, 0.0, -3.0), math.pi / 2, False), ((11.0, 0.0, -3.0), math.pi, False),
                 ((11.0, 0.0, -9.0), -math.pi / 2, True), ((5.0, 0.0, -9.0), 0.0, False)]
PATROL_SLOTS = [(-1.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 0.0, -1.5)]
BRUTE_AT = (-8.0, 0.0, 7.0)
BRUTE_ROTATION = (0.0, 1.0, 0.0, 0.0)
# The shield's place on the Brute: at his left side, forward, arm high.
SHIELD_OFFSET = (0.7, 1.1, 0.45)
MESHES = {
    "Shield.meshsrc": ["# The Brute's shield: an upright slab.", "shape box 0.8 1.0 0.1", "material Materials/Metal.mat.ot"],
}


def matrix(w, at, yaw):
    """A locator's offset: turned by yaw about +Y, then moved to at."""
    s, c = math.sin(yaw), math.cos(yaw)
    rows = [(c, 0.0, -s, 0.0), (0.0, 1.0, 0.0, 0.0), (s, 0.0, c, 0.0), at + (1.0,)]
    values = [0.0 if abs(v) < 1e-12 else v for row in rows for v in row]
    return ["f|value[]=" + w.f(v) for v in values]


def locator(w, at, yaw=0.0):
    lines = w.locator()
    first = next(k for k, line in enumerate(lines) if line.startswith("f|value[]="))
    lines[first:first + 16] = matrix(w, at, yaw)
    return lines


def base_state(w, cpnts):
    """The Base state: its components on while it is, off after."""
    on = lambda: ["u|Vector.Length=%d" % len(cpnts)] + sum((w.picker("Vector[%d]" % k, n) for k, n in enumerate(cpnts)), [])
    return on() + ["u|Vector.Length=0"] * 4 + on()


def patrol_grunt(w):
    """The Grunt's components, its Base state walking it on its patrol."""
    rows = []
    for name, key, on_start, auto_off, body in enemy_templates.components(w, "Grunt"):
        # Its own character move below plays its idle and walk clips.
        if name == "Move":
            continue
        if name == "BaseState":
            body = base_state(w, ["Patrol", "Profile", "GoTo", "Move"])
        elif name == "GoTo":
            body = w.picker("m_oProfilePicker", "Profile") + w.value("m_oSpeed", enemy_templates.ENEMIES["Grunt"].speed) + \
                ["f|m_fSlowDownDistance=1"] + w.value("m_oTargetPosition", (0.0, 0.0, 0.0), "Brain", RELAYED_POSITION) + \
                ["f|m_fArrivalRadius=0.200000003", "b|m_bDeactivateOnArrival=0", "b|m_bMoveStraightWithoutPath=1"]
        rows.append((name, key, on_start, auto_off, body))
    rows.append(("Patrol", "patrol_behavior", False, False, w.picker("(null)", "Brain") + ["f|(null)=3", "f|(null)=0.300000012", "f|(null)=1"] +
                 ["f|(null)=1", "f|(null)=10", "(null)=C%d" % w.c["list"], "{", "u|Vector.Length=0", "}"]))
    speed = enemy_templates.ENEMIES["Grunt"].speed
    rows.append(("Move", "move", False, False, ["f|m_fMinMoveSpeed=1", "f|m_fMaxMoveSpeed=" + w.f(speed), "f|m_fMoveTurningSpeed=8",
                                                "f|m_fMoveAcceleration=4"] +
                 w.value("m_oSteeringValuePicker", (0.0, 0.0, 0.0), "GoTo", GOTO_STEERING) +
                 w.value("m_oLookAtValuePicker", (0.0, 0.0, 0.0), "Brain", RELAYED_DIRECTION) +
                 ["b|m_bStrafe=0", "b|m_bOrientWithSpeed=1", "f|m_fStaticToMoveSteering=0.5", "f|m_fMoveToStaticSteering=-0.5"] +
                 w.turn() + ["f|m_fSlowMoveAnimSpeed=1", "f|m_fFastMoveAnimSpeed=1"] + w.picker("m_oGraphicObject", "Look") +
                 w.picker("m_oLinkToIdleState", "AnimIdle") + w.picker("m_oLinkToMoveState", "AnimWalk") +
                 ["b|m_bSliceVerticalRaycast=0"] + w.value("m_oUseLookAtValuePicker", True)))
    return rows


def shield_brute(w):
    rows = list(enemy_templates.components(w, "Brute"))
    rows.append(("ShieldSpawn", "enemy_spawner", False, False,
                 ["i|(null)=2", "s|(null)=level:ShieldSettings"] + locator(w, SHIELD_OFFSET) +
                 ["f|(null)=0", "u|(null)=1", "u|(null)=0", "i|(null)=2", "s|(null)=", "b|(null)=0", "u|(null)=94"] +
                 w.picker("(null)") + w.picker("(null)") + w.union_value("(null)", "", 1, "0", 1, 0) + ["b|(null)=1"] +
                 w.union_value("(null)", "", 0, "0", 0, 0) + w.union_value("(null)", "", 0, "0", 0, 0) + ["b|(null)=1"]))
    rows.append(("Snap", "snap", True, False, w.picker("(null)", "ShieldSpawn") + ["s|(null)=SUB"]))
    return rows


def shield(w):
    import arena_pickups
    return [("Look", "look", True, False, arena_pickups.look(w, "Shield"))]


def place_template(lines, table, place_object, object_head, float_text, c, w, name, rows, position):
    own = []
    for cpnt, key, on_start, auto_off, body in rows:
        cls = c["names"][key]
        own.append(place_object(lines, table, "The %s's %s component." % (name, cpnt), cls,
                                lambda index, b=w.head(cpnt, on_start, auto_off) + body: b, False))
    template = object_head(name + "Settings", True) + ["f|(null)=" + float_text(v) for v in position + (0.0, 0.0, 0.0, 1.0)] + \
        ["m_oEntitySettings=C%d" % c["settings"], "{", "u|Vector.Length=0", "u|Vector.Length=%d" % len(own)] + \
        ["Vector[%d]=&%d" % (k, o) for k, o in enumerate(own)] + ["}"]
    return place_object(lines, table, "The %s's template." % name, "oCEntitySettingsGo", lambda index: template, True)


def place_patrol(lines, table, class_index, place_object, object_head, float_text, spawner_tail):
    classes = dict(enemy_templates.CLASSES)
    classes.update(PATROL_CLASSES)
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    c["names"] = {key: text[:text.index("[")] for key, text in classes.items()}
    w = enemy_templates.Writer(c, float_text)
    floats = lambda values: ["f|(null)=" + float_text(v) for v in values]

    # Each template's detector owns the traverser it looks through.
    enemy_templates.place_around(lines, table, place_object, w, "PatrolGrunt")
    place_template(lines, table, place_object, object_head, float_text, c, w, "PatrolGrunt", patrol_grunt(w), (6.0, -20.0, -14.0))
    place_template(lines, table, place_object, object_head, float_text, c, w, "Shield", shield(w), (2.0, -20.0, -14.0))
    enemy_templates.place_around(lines, table, place_object, w, "ShieldBrute")
    place_template(lines, table, place_object, object_head, float_text, c, w, "ShieldBrute", shield_brute(w), (-2.0, -20.0, -14.0))

    slots = [place_object(lines, table, "The patrol's formation slot %d." % k, "oCK7FormationPositioningSettings",
                          lambda index, at=at: ["i|(null)=2", "s|(null)=level:PatrolGruntSettings"] + locator(w, at), False)
             for k, at in enumerate(PATROL_SLOTS)]
    points = [place_object(lines, table, "The patrol's point %d." % k, "oCK7PatrolPathPositioningSettings",
                           lambda index, at=at, yaw=yaw, nowait=nowait: locator(w, at, yaw) + floats((0.0, 0.0, 0.0)) +
                           ["b|(null)=%d" % nowait], False)
              for k, (at, yaw, nowait) in enumerate(PATROL_POINTS)]
    group = place_object(lines, table, "The patrol's formation: three PatrolGrunts in a triangle.", "oCK7EntityCpntFormationSettings",
                         lambda index: w.head("Group", False) + ["u|Vector.Length=%d" % len(slots)] +
                         ["Vector[%d]=&%d" % (k, s) for k, s in enumerate(slots)], False)
    path = place_object(lines, table, "The patrol path: round its four points, 3 s at each but the third.", "oCK7EntityCpntPatrolPathSettings",
                        lambda index: w.head("Patrol", True) + ["u|Vector.Length=%d" % len(points)] +
                        ["Vector[%d]=&%d" % (k, p) for k, p in enumerate(points)] + w.picker("(null)", "Group") +
                        w.value("(null)", 3.0) + ["b|(null)=0"], False)
    start = PATROL_POINTS[0][0]
    body = object_head("PatrolPath", True) + floats(start + (0.0, 0.0, 0.0, 1.0)) + \
        ["b|m_bResetOnLoad=0", "b|(null)=0", "i|(null)=2", "s|(null)=", "m_oEntitySettings=C%d" % c["settings"], "{",
         "u|Vector.Length=0", "u|Vector.Length=2", "Vector[0]=&%d" % group, "Vector[1]=&%d" % path, "}"] + spawner_tail
    place_object(lines, table, "The patrol, in the ring's south-east quarter.", "oCEntitySpawnerGo", lambda index: body, True)

    model = place_object(lines, table, "The shielded Brute's model.", "oCEntitySettingsGoPtr",
                         lambda index: ["i|(null)=2", "s|(null)=level:ShieldBruteSettings"], False)
    brute = object_head("ShieldBrute", True) + floats(BRUTE_AT + BRUTE_ROTATION) + \
        ["b|m_bResetOnLoad=0", "b|(null)=0", "i|(null)=2", "s|(null)=", "m_oEntitySettings=C%d" % c["settings"], "{",
         "u|Vector.Length=1", "Vector[0]=&%d" % model, "u|Vector.Length=0", "}"] + spawner_tail
    place_object(lines, table, "The shielded Brute, in the ring's north-west, facing the hero.", "oCEntitySpawnerGo",
                 lambda index: brute, True)
