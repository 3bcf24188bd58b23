"""The quarry yard's moving things, placed by tools/make_quarry_level.py:

    QuarryMagnetGate    a metal block the Magnetic stone pushes between its
                        place and 4 m east (binary, back after 6 s)
    QuarryGateLine      a curve of three control points (an L along the
                        yard's west side) and
    QuarryLineGate      the metal block that follows it, one segment per
                        push, resting on each point; each move of
                        either gate raises "METAL_GATE_MOVED" on the scene
                        (its Moved sender; tools/quarry_quests.py hears it)
    QuarryPit           a pit 4 m wide cut into the yard's floor, 4 m deep
    QuarryShuttle       a metal slab going back and forth over the pit,
                        carrying a hero on board (dynamic mode)
    QuarryTurntable     a metal slab 3 m square turning a quarter at a time
                        about +Y, turning the heroes on board with it
    QuarryCrane         the crane boss, high over the yard's north end, with
                        its hunt marker (a glowing disc under it while it
                        hunts), its living state (what its empty state
                        pickers find) and its death state "Beaten"
                        (savable: a save after its fall keeps it beaten);
                        it counts as an enemy (its hittable's filter
                        and a node flagged "Enemy"), so that the heroes'
                        blow reaches it where it lies, and
    QuarryTower         its tower of 30 hit points, which takes its hits on
                        the ground (the boss bar shows them); its death
                        raises "BOSS_DESTROYED" scene-wide, which ends the
                        crane; each blow on the crane lying with the stone
                        raises "TRY_GRAB_DOLMAR" on it ("TryGrab"), the
                        crane's count of tries at taking the stone back
    QuarryMagnetShard   the Magnetic fragment, a pickup at the yard's south-west
                        corner: taken by a hero, it raises
                        "UNLOCK_MAGNETIC_DOLMAR" on its own entity, which the
                        scene hears from its registered collectibles and
                        which unlocks the stone's Magnetic element (the
                        wheel's fourth entry); saved, so it stays taken

Each carries a box collision volume in the ground group (heroes stand on
the blocks) and a crate, slab, sphere or column look; the metal blocks also
carry a positioning node flagged "Metal". Values as the level stores them;
called through place_yard(lines, table, helpers) and, for the pit's meshes,
yard_meshes(ground).

The standing stone's magnetic pull, its components next to its controller
("Stone"), from stone_parts(lines, table, helpers):

    Slammed     a value tester listening to the stone's handle state: each
                slam (Activated or ActivatedFullCharge turning on) switches
                IfMagnetic on
    IfMagnetic  a one-shot tester: in the Magnetic state, Pull
    Reach       a detector of the nodes flagged "Metal" within the slam's
                radius (the stone's radius value; its largest until a slam)
    Magnet      a game damage of no points, Magnetic, for metal
    Pull        a swipe attack of Magnet on what Reach finds, one pass: each
                block hit moves towards the stone"""

import math

import arena_pickups
import enemy_templates
import make_road_level as road
import road_arena_gate
import road_pursuer

CLASSES = {
    "hittable_base": enemy_templates.CLASSES["hittable_base"],
    "hittable": enemy_templates.CLASSES["hittable"],
    "hp": enemy_templates.CLASSES["hp"],
    "volume": "oCEntityCpntCollisionVolumeSettings[262190939](1.13)<[207651625]",
    "magnet": "oCK7EntityCpntMetallicMovableControllerSettings[286128767](1.9)<[274195053]",
    "platform": "oCK7EntityCpntPlatformControllerSettings[282987347](1.8)<[207651625]",
    "crane": "oCK7EntityCpntCraneControllerSettings[298281920](1.8)<[274195053]",
    "state": enemy_templates.CLASSES["state"],
    "sender": enemy_templates.CLASSES["sender"],
    "curve": "oCCurve3dGo[286041038](1.0)<[5488622]",
    "gpn": road_pursuer.CLASSES["gpn"],
    "detector": road_pursuer.CLASSES["detector"],
    "common": road_pursuer.CLASSES["common"],
    "filter": road_pursuer.CLASSES["filter"],
    "traverser_base": road_pursuer.CLASSES["traverser_base"],
    "around": road_pursuer.CLASSES["around"],
    "basic_damage": "oCEntityCpntBasicDamageSettings[266681790](1.8)<[207651625]",
    "k7damage": "oCK7EntityCpntDamageSettings[274194110](1.6)<[266681790]",
    "swipe": "oCEntityCpntSwipeAttackSettings[266340559](1.5)<[207651625]",
    "tester": "oCEntityCpntTesterSettings[260116880](1.4)<[207651625]",
    "test_base": "oIEntityCpntTestSettings[281347468](1.0)<[1941868]",
    "combiner": "oCCombinerCpntTestSettings[281347532](1.0)<[281347468]",
    "simple_bool": "oCEntityCpntSimpleBoolTestSettings[284395669](1.0)<[281347468]",
    "collectible": arena_pickups.CLASSES["collectible"],
}
MAGNET_AT = (-8.0, 0.0, 8.0)
# The line gate's curve: north along the west side, then east.
LINE_NAME, LINE_POINTS = "QuarryGateLine", ((-13.0, 0.0, 10.0), (-13.0, 0.0, 16.0), (-8.0, 0.0, 16.0))
LINE_SAMPLES = 10
# The pit (x from, to; z from, to; depth) and the shuttle over it, a slab
# 2 m square whose top is 0.3 m up, from the east rim to the west one.
PIT = (4.0, 8.0, 3.0, 9.0, 4.0)
SHUTTLE_AT, SHUTTLE_TARGET = (10.0, 0.0, 6.0), (2.0, 0.0, 6.0)
SLAB_HALF = (1.0, 0.15, 1.0)
# The heroes on board: the slab's square, from just over its top.
ON_BOARD = (1.1, 0.2, 1.5)
TURNTABLE_AT = (9.0, 0.0, 20.0)
# The turntable's slab (half sizes, its top 0.3 m up) and its riders' box.
TURNTABLE_HALF = (1.5, 0.15, 1.5)
TURNTABLE_ON_BOARD = (1.6, 0.2, 1.5)
CRANE_AT = (0.0, 10.0, 26.0)
TOWER_AT, TOWER_NAME = (-12.0, 0.0, 28.0), "QuarryTower"
GROUND_GROUP = 1
# The Magnetic fragment: where it spins (low, so that a hero running over it
# comes within the pickup's 0.4 m) and the event it raises when taken.
SHARD_NAME, SHARD_AT = "QuarryMagnetShard", (-12.0, 0.15, 4.0)
UNLOCK_MAGNETIC = "UNLOCK_MAGNETIC_DOLMAR"
ENERGY_KIND = 2
BOSS_DESTROYED = "BOSS_DESTROYED"
TRY_GRAB = "TRY_GRAB_DOLMAR"
GATE_MOVED = "METAL_GATE_MOVED"
# The metal blocks' node flag, which the stone's reach looks for.
METAL_FLAG = 8
# The stone's controller and the values it sends: handle state Activated
# and ActivatedFullCharge, element Magnetic, the slam's radius.
STONE = "Stone"
ACTIVATED, FULL_CHARGE, MAGNETIC, RADIUS = 274796809, 275906039, 275324175, 274029085
# The damage filters: of the eight hittable kinds, "Metalic" (the sixth)
# and "Enemy" (the second), which the heroes' blow looks for.
FILTERS, METAL_FILTER, ENEMY_FILTER = 8, 5, 1


def go_ptr(target):
    return ["i|(null)=2", "s|(null)=" + target]


def box_volume(w, c, half, ghost=False, group=GROUND_GROUP, raised=None):
    """A box volume in the group (the ground's by default), its centre half
    its height up (or raised as given); a ghost records what it touches."""
    return ["u|Version=1", "u|PresetId=4294967295", "u|Group=%d" % group, "u|Mask=65535"] + w.value("(null)", half[0]) + \
        ["u|(null)=2", "i|(null)=0"] + ["f|(null)=" + w.f(x) for x in half] + \
        enemy_templates.Writer.raised(w, half[1] if raised is None else raised) + volume_tail(w, ghost)


volume_tail = enemy_templates.volume_tail


def hittable(w):
    return w.rows(enemy_templates.HITTABLE_ROWS, {}, [])


def filtered_hittable(w, kind):
    """A game hittable counting as one kind of its filter only."""
    rows = list(enemy_templates.HITTABLE_ROWS)
    for k in range(FILTERS):
        at = next(i for i, row in enumerate(rows) if isinstance(row, tuple) and row[1] == "Vector[%d]" % k)
        rows[at] = enemy_templates.V('', 2, '0', 0, int(k == kind), label="Vector[%d]" % k)
    return w.rows(rows, {}, [])


def metal_hittable(w):
    """The game hittable of a metal block: of its filter, "Metalic" only."""
    return filtered_hittable(w, METAL_FILTER)


def magnet(w, kind, target, curve, return_time, moving=""):
    """A magnet-movable object of the kind (0 binary, 3 line follow), its
    second position (binary), its curve, its return time and the component
    its moves switch on."""
    return w.head("Magnet", True) + metal_hittable(w) + ["f|(null)=" + w.f(x) for x in target] + w.value("(null)", 1.5) + \
        w.value("(null)", 4.0) + w.value("(null)", 1.0) + w.picker("(null)") + ["i|(null)=%d" % kind] + w.value("(null)", 0.3) + \
        go_ptr(curve) + ["f|(null)=0"] + w.value("(null)", return_time) + ["u|(null)=0"] + w.picker("(null)", moving) + \
        w.picker("(null)") + ["b|(null)=1", "f|(null)=0.0166666675", "f|(null)=3", "f|(null)=-1", "f|(null)=3"]


def catmull_rom(points, samples):
    """The curve's samples as the engine takes them through the control
    points: uniform Catmull-Rom, the ends leaning 0.005 m past the end
    points, samples per segment from t = 0 to 1."""
    def lean(a, b):
        d = [a[k] - b[k] for k in range(3)]
        n = math.sqrt(sum(x * x for x in d))
        return tuple(a[k] + d[k] / n * 0.005 for k in range(3))
    ext = [lean(points[0], points[1])] + list(points) + [lean(points[-1], points[-2])]
    out = []
    for s in range(len(points) - 1):
        p0, p1, p2, p3 = ext[s:s + 4]
        c = [(p1[k], p2[k] * 0.5 - p0[k] * 0.5, p0[k] - p1[k] * 2.5 + p2[k] * 2 - p3[k] * 0.5,
              -p0[k] * 0.5 + p1[k] * 1.5 - p2[k] * 1.5 + p3[k] * 0.5) for k in range(3)]
        for i in range(samples):
            t = i / (samples - 1)
            out.append(tuple(((c[k][3] * t + c[k][2]) * t + c[k][1]) * t + c[k][0] for k in range(3)))
    return out


def curve_block(h, name, points, samples):
    """A curve object at its first point: the control line, the samples per
    segment and the sampled curve, in world coordinates."""
    line = lambda pts: ["u|Vector.Length=%d" % len(pts)] + sum((h["floats"](*p) for p in pts), [])
    return h["object_head"](name, True) + h["floats"](*(points[0] + (0.0, 0.0, 0.0, 1.0))) + line(points) + \
        ["u|m_uSamplesPerSegment=%d" % samples] + line(catmull_rom(points, samples))


def platform(w, kind, target, on_board=(4.0, -1.0, 3.0)):
    """A platform of the kind (0 back and forth, 1 rotating) in dynamic
    mode, its heroes found in the box on_board (half size, bottom, top)."""
    return w.head("Platform", True) + w.value("(null)", 1.5) + w.value("(null)", 2.0) + w.value("(null)", True) + \
        w.value("(null)", True) + w.value("(null)", 1.57079637) + w.value("(null)", 0.785398185) + w.value("(null)", False) + \
        ["i|(null)=%d" % kind] + go_ptr("") + w.picker("(null)") + w.picker("(null)") + ["f|(null)=" + w.f(x) for x in target] + \
        ["i|(null)=1", "b|(null)=0", "b|(null)=1", "f|(null)=0.0166666675"] + ["f|(null)=" + w.f(x) for x in on_board] + ["b|(null)=0"]


def crane(w):
    floats = [8, 1, 0.95, 1, 1.75, 1.5, 0.75, 0.4, 4, 1.2, 0.9, 1, 2, 0.75, 0.3, 1.5, 0.75, 0.4, 4, 5, 1.5, 5, 3]
    return w.head("Crane", True) + filtered_hittable(w, ENEMY_FILTER) + w.picker("(null)") * 6 + w.locator() + ["f|(null)=10", "f|(null)=2", "f|(null)=1.20000005",
                                                                                        "u|(null)=1", "u|(null)=1"] + \
        ["f|(null)=" + w.f(x) for x in floats] + w.picker("(null)") + ["u|(null)=10"] + go_ptr(TOWER_NAME) + w.picker("(null)", "Beaten") + \
        w.picker("(null)") + ["f|(null)=4", "f|(null)=1.20000005", "f|(null)=0.899999976"] + w.value("(null)", False) + \
        w.picker("(null)", "Marker") + w.picker("(null)", "TryGrab")


def place_yard(lines, table, h):
    c = dict(h["classes"])
    c.update({key: h["class_index"](lines, table, text) for key, text in CLASSES.items()})
    w = enemy_templates.Writer(c, h["float_text"])
    place = h["place_object"]
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    look_class = enemy_templates.CLASSES["look"][:enemy_templates.CLASSES["look"].index("[")]
    spawner_class = road_arena_gate.CLASSES["spawner"][:road_arena_gate.CLASSES["spawner"].index("[")]

    def entity(marker, spawner, at, mesh, half, controller_key, controller, extra=()):
        shown = place(lines, table, "The look of %s." % marker, look_class, lambda index: h["look"](mesh), False)
        volume = place(lines, table, "The collision box of %s." % marker, name("volume"),
                       lambda index: w.head("Volume", True) + box_volume(w, c, half), False)
        own = [shown, volume] + list(extra)
        if controller_key:
            own.append(place(lines, table, "The controller of %s." % marker, name(controller_key), lambda index: controller, False))
        place(lines, table, marker[0].upper() + marker[1:] + ".", spawner_class,
              lambda index: h["spawner_block"](spawner, at, own), True)

    def metal_node(block):
        return place(lines, table, "The metal node of %s, for the stone's reach." % block, name("gpn"),
                     lambda index: w.head("Node", True) + w.gpn(METAL_FLAG), False)

    def moved(block):
        # Each move of a gate tells the scene (the quarry's quest hears it).
        return place(lines, table, "The move of %s, told to the scene." % block, name("sender"),
                     lambda index: w.head("Moved", False, True) + ["s|m_sEventName=" + GATE_MOVED, "u|m_eScope=1"], False)

    entity("the magnet gate: a metal block the Magnetic stone pushes 4 m east", "QuarryMagnetGate", MAGNET_AT, "Crate",
           (0.5, 0.5, 0.5), "magnet", magnet(w, 0, (4.0, 0.0, 0.0), "", 6.0, "Moved"),
           (metal_node("QuarryMagnetGate"), moved("QuarryMagnetGate")))
    place(lines, table, "The line gate's curve: three points along the yard's west side.", name("curve"),
          lambda index: curve_block(h, LINE_NAME, LINE_POINTS, LINE_SAMPLES), True)
    entity("the line gate: a metal block following its curve a segment per push", "QuarryLineGate", LINE_POINTS[0], "Crate",
           (0.5, 0.5, 0.5), "magnet", magnet(w, 3, (0.0, 0.0, 0.0), LINE_NAME, 0.0, "Moved"),
           (metal_node("QuarryLineGate"), moved("QuarryLineGate")))
    pit = road.course_block("QuarryPit", (0.0, 0.0, 0.0), 0.0, "QuarryPit", road.SURFACE_STONE,
                            road.class_of(lines, table, "oCGoCptGeometry"), road.class_of(lines, table, "oCGoCptStaticShapeList"))
    place(lines, table, "The pit in the yard's floor.", "oCStaticColMeshGO", lambda index: pit, True)
    entity("the shuttle, a slab over the pit carrying the heroes on board", "QuarryShuttle", SHUTTLE_AT, "QuarrySlab", SLAB_HALF,
           "platform", platform(w, 0, SHUTTLE_TARGET, ON_BOARD))
    entity("the turntable, a quarter turn at a time", "QuarryTurntable", TURNTABLE_AT, "QuarryTurntable", TURNTABLE_HALF, "platform",
           platform(w, 1, (0.0, 0.0, 0.0), TURNTABLE_ON_BOARD))
    body = place(lines, table, "The tower's hittable.", name("hittable"), lambda index: w.head("Body", True) + hittable(w), False)
    hp = place(lines, table, "The tower's hit points: their end sends the boss's end.", name("hp"),
               lambda index: w.head("HP", True) + w.picker("(null)", "Body") + w.picker("(null)", "Destroyed") + w.picker("(null)") * 2 +
               ["f|(null)=30"] + w.union_value("(null)", "", 0, "30", 0, 0), False)
    end = place(lines, table, "The tower's end: the boss's end, scene-wide.", name("sender"),
                lambda index: w.head("Destroyed", False, True) + ["s|m_sEventName=" + BOSS_DESTROYED, "u|m_eScope=1"], False)
    entity("the crane's tower, whose hit points the crane's ground hits take", TOWER_NAME, TOWER_AT, "Column", (0.6, 2.0, 0.6),
           None, None, (body, hp, end))
    marker = place(lines, table, "The crane's hunt marker.", look_class,
                   lambda index: w.head("Marker", False) + arena_pickups.look(w, "CraneMarker"), False)
    node = place(lines, table, "The crane's node, flagged an enemy for the heroes' blow.", name("gpn"),
                 lambda index: w.head("Node", True) + w.gpn(road_pursuer.ENEMY_FLAG), False)
    def plain_state(state, savable):
        head = w.head(state, False)
        if savable:
            head[head.index("b|m_bSavable=0")] = "b|m_bSavable=1"
        return head + sum((w.names([]) for _ in range(6)), [])
    # The crane's pickers left empty find the first state component: its
    # living one, so that only the death switches "Beaten" on.
    living = place(lines, table, "The crane's living states (its empty state pickers find it first).", name("state"),
                   lambda index: plain_state("Living", False), False)
    beaten = place(lines, table, "The crane's death state, kept by saves (tools/quarry_saved_states.py): on, it stays beaten.", name("state"),
                   lambda index: plain_state("Beaten", True), False)
    # Each blow on the crane lying with the stone is a try at taking it
    # back: without it a crane holding the stone could never be beaten.
    try_grab = place(lines, table, "The crane's hit with the stone: a try at taking it back.", name("sender"),
                     lambda index: w.head("TryGrab", False, True) + w.sender(TRY_GRAB), False)
    entity("the crane boss, over the yard's north end", "QuarryCrane", CRANE_AT, "Sphere", (0.8, 0.8, 0.8), "crane", crane(w),
           (marker, node, living, beaten, try_grab))
    place_shard(lines, table, h, c, w)


def shard(w):
    """The fragment's collectible: an energy pickup (its 10 points to the
    combo gauge), saved, whose feedback is the unlock's sender "Unlock"."""
    block = arena_pickups.collectible(w, ENERGY_KIND, True)
    spin = block.index("f|(null)=1.20000005")
    feedback = w.picker("(null)")
    assert block[spin + 1:spin + 1 + len(feedback)] == feedback
    block[spin + 1:spin + 1 + len(feedback)] = w.picker("(null)", "Unlock")
    block[block.index("i|(null)=%d" % arena_pickups.CHAPTER, spin)] = "i|(null)=1"
    return block


def place_shard(lines, table, h, c, w):
    place = h["place_object"]
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    look_class = enemy_templates.CLASSES["look"][:enemy_templates.CLASSES["look"].index("[")]
    spawner_class = road_arena_gate.CLASSES["spawner"][:road_arena_gate.CLASSES["spawner"].index("[")]
    shown = place(lines, table, "The look of the Magnetic fragment.", look_class, lambda index: h["look"]("MagnetShard"), False)
    unlock = place(lines, table, "The Magnetic fragment's unlock: the event the scene hears.", name("sender"),
                   lambda index: w.head("Unlock", False, True) + w.sender(UNLOCK_MAGNETIC), False)
    taken = place(lines, table, "The Magnetic fragment's collectible.", name("collectible"), lambda index: shard(w), False)
    place(lines, table, "The Magnetic fragment, a pickup in the yard's south-west corner.", spawner_class,
          lambda index: h["spawner_block"](SHARD_NAME, SHARD_AT, [shown, unlock, taken]), True)


def simple_bool(w, signal):
    """A test of one of the stone's booleans, passing while it is on."""
    return w.value("m_oValueA", False, STONE, signal) + ["i|m_eCondition=0"]


def tester(w, name, on_start, one_shot, on_true, tests):
    """A value tester switching on_true on when any of its tests passes:
    listening while on, or once per activation when one_shot."""
    return w.head(name, on_start, one_shot) + w.picker("m_oActivateOnTrue", on_true) + w.picker("m_oDeactivateOnFalse") + \
        w.picker("m_oActivateOnFalse") + w.picker("m_oDeactivateOnTrue") + \
        ["m_oCombination=C%d" % w.c["combiner"], "{", "b|m_bInvert=0", "b|m_bAll=0", "u|Vector.Length=%d" % len(tests)] + \
        ["Vector[%d]=&%d" % (k, t) for k, t in enumerate(tests)] + ["}"]


def pull_damage(w):
    """The pull's game damage: no points, no push, Magnetic, for metal."""
    return w.head("Magnet", False, True) + ["f|(null)=0", "f|(null)=100", "f|(null)=0", "f|(null)=0", "f|(null)=0", "f|(null)=10",
                                            "f|(null)=5"] + w.picker("(null)") + w.picker("(null)") + w.value("(null)", 0.0) + \
        ["i|(null)=2"] + w.value("(null)") + w.value("(null)") + w.value("(null)") + w.value("(null)", (0.0, 0.0, 0.0)) + \
        w.value("(null)", False) + w.value("(null)", False) + ["u|Vector.Length=%d" % FILTERS] + \
        ["u|Vector[%d]=%d" % (k, 1 if k == METAL_FILTER else 2) for k in range(FILTERS)]


def stone_parts(lines, table, h, largest_radius):
    """The stone's magnetic pull (see the docstring): the components to
    join the stone's entity, its controller being "Stone"."""
    c = dict(h["classes"])
    c.update({key: h["class_index"](lines, table, text) for key, text in CLASSES.items()})
    w = enemy_templates.Writer(c, h["float_text"])
    place = h["place_object"]
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    test = lambda what, signal: place(lines, table, "The stone's pull: the test of %s." % what, name("simple_bool"),
                                      lambda index: simple_bool(w, signal), False)
    slammed = [test("a slam", ACTIVATED), test("a full slam", FULL_CHARGE)]
    magnetic = [test("the Magnetic state", MAGNETIC)]
    around = place(lines, table, "The stone's pull: its reach, the slam's radius.", name("around"),
                   lambda index: w.value("(null)", True) + ["b|(null)=0"] + w.value("(null)", (0.0, 0.0, 0.0)) + w.locator() +
                   w.value("(null)") + w.value("(null)", largest_radius, STONE, RADIUS), False)
    return [
        place(lines, table, "The stone's pull: each slam tries it.", name("tester"),
              lambda index: tester(w, "Slammed", True, False, "IfMagnetic", slammed), False),
        place(lines, table, "The stone's pull: only when Magnetic.", name("tester"),
              lambda index: tester(w, "IfMagnetic", False, True, "Pull", magnetic), False),
        place(lines, table, "The stone's pull: the metal in reach.", name("detector"),
              lambda index: w.head("Reach", True) + w.detector_of(METAL_FLAG, around), False),
        place(lines, table, "The stone's pull: its damage.", name("k7damage"), lambda index: pull_damage(w), False),
        place(lines, table, "The stone's pull: one pass of its damage on the metal in reach.", name("swipe"),
              lambda index: w.head("Pull", False, True) + w.picker("(null)") + w.picker("(null)") + w.picker("(null)", "Magnet") +
              w.picker("(null)", "Reach"), False),
    ]


def cut(slabs, hole):
    """The slabs with the rectangle hole (x from, to; z from, to) cut out of
    the one holding it: up to four slabs round it."""
    x0, x1, z0, z1 = hole
    out = []
    for (w, d), (x, z) in slabs:
        left, right, near, far = x - w / 2, x + w / 2, z - d / 2, z + d / 2
        if not (left <= x0 and x1 <= right and near <= z0 and z1 <= far):
            out.append(((w, d), (x, z)))
            continue
        for a, b, c, e in ((left, x0, near, far), (x1, right, near, far), (x0, x1, near, z0), (x0, x1, z1, far)):
            if b > a and e > c:
                out.append(((b - a, e - c), ((a + b) / 2, (c + e) / 2)))
    return out


def yard_meshes(ground):
    """The pit cut out of the ground; the meshes of the pit (its floor and
    walls), the shuttle's and the turntable's slabs and the crane's marker."""
    x0, x1, z0, z1, depth = PIT
    ground[:] = cut(ground, (x0, x1, z0, z1))
    w, d, t = x1 - x0, z1 - z0, 0.5
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    boxes = [((w, t, d), (cx, -depth - t / 2, cz)),
             ((t, depth, d), (x0 - t / 2, -depth / 2, cz)), ((t, depth, d), (x1 + t / 2, -depth / 2, cz)),
             ((w + 2 * t, depth, t), (cx, -depth / 2, z0 - t / 2)), ((w + 2 * t, depth, t), (cx, -depth / 2, z1 + t / 2))]
    shapes = sum((["shape box %g %g %g" % size, "at %g %g %g" % at] for size, at in boxes), [])
    pit = ["# The yard's pit: %g m by %g m, %g m deep; written by tools/quarry_movers.py." % (w, d, depth)]
    for k in range(0, len(shapes), 2):
        pit += shapes[k:k + 2] + ["material Materials/Stone.mat.ot"]
    sx, sy, sz = SLAB_HALF
    tx, ty, tz = TURNTABLE_HALF
    return {
        "QuarryTurntable.meshsrc": ["# The turntable: a metal slab %g m square, %g m thick, its base at y = 0." % (2 * tx, 2 * ty),
                                    "shape box %g %g %g" % (2 * tx, 2 * ty, 2 * tz), "at 0 %g 0" % ty, "material Materials/Metal.mat.ot"],
        "QuarryPit.meshsrc": pit,
        "QuarryPit.colsrc": ["# The pit's collision: the boxes of QuarryPit.meshsrc."] + shapes,
        "QuarrySlab.meshsrc": ["# The shuttle: a metal slab %g m square, %g m thick, its base at y = 0." % (2 * sx, 2 * sy),
                               "shape box %g %g %g" % (2 * sx, 2 * sy, 2 * sz), "at 0 %g 0" % sy, "material Materials/Metal.mat.ot"],
        "MagnetShard.meshsrc": ["# The Magnetic fragment: a small upright metal shard, so that its spin shows.",
                                "shape box 0.12 0.3 0.05", "at 0 0.15 0", "material Materials/Glow.mat.ot"],
        "CraneMarker.meshsrc": ["# The crane's hunt marker: a glowing disc 1.2 m in radius, 0.04 m thick.",
                                "shape column 1.2 0.04 32", "at 0 0 0", "material Materials/Glow.mat.ot"],
    }
