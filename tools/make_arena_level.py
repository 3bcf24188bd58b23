#!/usr/bin/env python3
"""Writes the arena play level, TarnResources/Levels/Arena/Arena.level.ot,
and the meshes of its ring.

The arena is entered from the first play level up the road beyond its
gate (tools/road_arena_gate.py). It takes from the first play level
(TarnResources/Levels/Road/Road.level.ot) its sun, ambient light, sky,
look, the heroes' and the dog's spawners (tools/road_heroes.py), the arena
camera with its staging volume, and the first checkpoint, which here names
the arena and stands where the heroes start: in the ring's south-west
quarter, facing north.
The rest is its own:

    ArenaFloor    a flagstone floor 36 m square, top face at y = 0, with
                  collision and the water ditch cut in it by the ring's
                  west wall (Meshes/ArenaFloor.meshsrc, .colsrc, written
                  by tools/arena_encounter.py)
    ArenaRing     a stone wall ring 31 m across and 3 m high, 32 blocks
                  but its southern one, the way out (Meshes/ArenaRing.meshsrc,
                  .colsrc)
    ArenaZone     the combat arena: at most 3 live enemies, the ring's
                  square
    GruntSpawner  an entity whose player detector watches the entrance,
                  where the heroes come in: the first of them in starts
                  the first wave, 3 Grunts from three spawn points in one
                  burst, then the next two waves in turn (tools/arena_waves.py); one of the
                  second wave's Grunts calls the enemies around it, from
                  CallerPoint (tools/arena_callers.py)
    PatrolPath    three Grunts in formation round a loop of four points, and
    ShieldBrute   a Brute carrying a shield (tools/arena_patrol.py)
    the arena's own checkpoint, its collectible settings list and its
                  pickups (tools/arena_pickups.py)
    QuarryExitTrigger  in the ring's gap: into the quarry, the second
                  chapter (tools/arena_quarry_exit.py), unlocked on the
                  world map as the heroes go (tools/arena_chapters.py)
    ArenaGate, ArenaCrank, ArenaLogic  the portcullis and its lever, the
                  terrace's crank, the game vars and scene selector
                  (tools/arena_logic.py)
    ArenaExitGate the gate in the ring's southern gap, shut from the first
                  wave's start until the arena is cleared ("ArenaOpen"),
                  which also frees the portcullis' lever (tools/arena_gate.py)
    ArenaCorner, ArenaNavMesh  two walls meeting east of the spawner and
                  the navigation mesh the enemies walk (tools/arena_chase.py)
    ArenaQuest, ArenaClock  the main quest "Clear the arena" and the timed
                  secondary "Beat the clock"; the Grunts' wave's end counts
                  a wave (tools/arena_quests.py)
    ArenaLedgeCrate1, 2, ArenaRingWatch, ArenaDitch, ArenaPit  crates that
                  tell their landing, the ring's entity detector over the
                  crates, the water ditch and the dry pit (tools/arena_encounter.py)
    GateBanner    the gate's banner, unrolled when the main quest
                  completes (tools/arena_banner.py)
    PauseClock, ResumeClock  the terrace crank's turn holds the clock
                  quest's time (tools/arena_clock_pause.py)
    ArenaGrabLesson  where the heroes learn to grab an enemy: their
                  carry-enemy upgrades unlocked (tools/arena_grab.py)
    ArenaStates   what a save keeps of the arena: its quests, pickups,
                  crate and banner (tools/arena_saved_states.py)

The Grunt's template is not its own: it lives in the enemies level
(Levels/Enemies/Enemies.level.ot, tools/make_enemies_level.py), which the
arena lists as a dependency, so that the streamer loads it first; the
wave names it "enemies:WaveGruntSettings" (the Grunt in its wave's role).

No enemy, spawner or alert point stands at the world origin: an alert
position of exactly (0, 0, 0) reads as unset.

The values are rounded so that a run gives the same bytes on any machine;
running it twice changes nothing:

    python3 tools/make_arena_level.py            # rewrites the level
    python3 tools/make_arena_level.py --check    # exit 1 if it would change
"""

import math
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.dont_write_bytecode = True
import arena_callers  # noqa: E402
import arena_chase  # noqa: E402
import arena_clock_pause  # noqa: E402
import arena_encounter  # noqa: E402
import arena_fight  # noqa: E402
import arena_gate  # noqa: E402
import arena_grab  # noqa: E402
import arena_logic  # noqa: E402
import arena_banner  # noqa: E402
import arena_pickups  # noqa: E402
import arena_patrol  # noqa: E402
import arena_quarry_exit  # noqa: E402
import arena_chapters  # noqa: E402
import arena_quests  # noqa: E402
import arena_saved_states  # noqa: E402
import arena_tutorials  # noqa: E402
import arena_waves  # noqa: E402
import enemy_templates  # noqa: E402
import make_road_level as road  # noqa: E402
import road_arena_gate  # noqa: E402
import road_heroes  # noqa: E402

RESOURCES = Path(__file__).resolve().parent.parent / "TarnResources"
LEVEL = RESOURCES / "Levels/Arena/Arena.level.ot"
KEPT = ["Sun", "Ambient", "Sky", "Brannic", "Gorvald", "Pipkin", "CheckPoint_Start", "RoadLook", "ArenaCamera", "ArenaStaging"]
IDENTIFIER = (1095912769, 1312903758, 2852126721, 3722304989)
# Where the hero starts (and the checkpoint stands), facing +Z, west of
# the Grunts so that its follow camera sees them past it.
HERO_START = (-3.0, 0.0, -5.0)
# The Grunts' spawner, turned to face the hero (half a turn about +Y).
SPAWNER_AT = (0.0, 0.0, 4.0)
SPAWNER_ROTATION = (0.0, 1.0, 0.0, 0.0)
ARENA_CAP = 3
# The enemies level the arena depends on, and the wave Grunt's template there.
ENEMIES_PATH = "Enemies\\\\Enemies.level.ot"
ENEMIES_IDENTIFIER = (1162757461, 1162693971, 2852126722, 3722304990)
GRUNT_TEMPLATE = "enemies:WaveGruntSettings"
FLOOR_SIZE = 36.0
RING_RADIUS = 15.5
RING_BLOCKS = 32
RING_BLOCK = 3.2
RING_HEIGHT = 3.0
ARENA_CLASS = "oCK7CombatArenaGo[277313761](1.0)<[5488622]"
SPAWNER_CLASS = "oCK7EntityCpntEnemySpawnerSettings[273923000](1.14)<[207651625]"
# An entity spawner's fields after its entity settings: spawned at the start.
SPAWNER_TAIL = ["b|m_bSpawnAtStart=1", "u|Vector.Length=0", "u|(null)=1", "u|Vector.Length=0", "u|(null)=1", "b|(null)=0", "f|(null)=1",
                "f|(null)=1", "f|(null)=1", "b|m_bUniformScale=0", "b|(null)=0"]

# The floor with the ditch cut in it (tools/arena_encounter.py).
MESHES = arena_encounter.floor_meshes(FLOOR_SIZE)

def ring_blocks():
    out = []
    for k in range(RING_BLOCKS):
        if k == arena_quarry_exit.GAP_BLOCK:
            continue
        a = 2.0 * math.pi * k / RING_BLOCKS
        out += ["shape box %g %g %g" % (RING_BLOCK, RING_HEIGHT, RING_BLOCK),
                "at %.3f %g %.3f" % (RING_RADIUS * math.cos(a) + 0.0, RING_HEIGHT / 2, RING_RADIUS * math.sin(a) + 0.0)]
    return [line.replace("-0.000", "0.000") for line in out]


def meshes():
    blocks = ring_blocks()
    out = dict(MESHES)
    mesh = ["# The arena's wall: %d stone blocks %g m wide and %g m high in a ring %g m" % (RING_BLOCKS - 1, RING_BLOCK, RING_HEIGHT, 2 * RING_RADIUS),
            "# across (block centres), a gap in the south; written by tools/make_arena_level.py."]
    for k in range(0, len(blocks), 2):
        mesh += blocks[k:k + 2] + ["material Materials/Stone.mat.ot"]
    out["ArenaRing.meshsrc"] = mesh
    out["ArenaRing.colsrc"] = ["# The arena wall's collision: the blocks of ArenaRing.meshsrc."] + blocks
    return {name: "\n".join(text) + "\n" for name, text in out.items()}


def derive(road_lines, kept_names=KEPT):
    """The road's identifier and object table, and the kept objects with
    everything they reference, renumbered in their order."""
    tables = [k for k, line in enumerate(road_lines) if line.startswith("*Classes=")]
    table = tables[2]
    objects_at = road.find_line(road_lines, "*Objects=", table)
    level_at = road.find_line(road_lines, "*a_pLevel=", objects_at)
    blocks = road.blocks_of(road_lines, objects_at, level_at)
    wanted = []
    for name in kept_names:
        index = road.object_index(road_lines, name)
        if index is None:
            sys.exit("make_arena_level: no object %s in the first play level" % name)
        wanted.append(index)
    graph_at = road.find_line(road_lines, "m_pGraph=&", level_at)
    wanted.append(int(road_lines[graph_at][len("m_pGraph=&"):]))
    todo = list(wanted)
    kept = set()
    while todo:
        index = todo.pop()
        if index in kept:
            continue
        kept.add(index)
        first, last = blocks[index]
        for line in road_lines[first:last + 1]:
            todo += [int(ref) for ref in re.findall(r"=&(\d+)$", line)]
    order = sorted(kept)
    new = {old: k for k, old in enumerate(order)}
    renumber = lambda line: re.sub(r"=&(\d+)$", lambda m: "=&%d" % new[int(m.group(1))], line)
    classes = {int(line[len("*SingleObject"):line.index("=")]): line.split("=C")[1]
               for line in road_lines[objects_at + 1:objects_at + 1 + int(road_lines[objects_at][len("*Objects="):])]}
    head = road_lines[:objects_at]
    out = head + ["*Objects=%d" % len(order)] + ["*SingleObject%d=C%s" % (new[old], classes[old]) for old in order]
    for old in order:
        first, last = blocks[old]
        block = road_lines[first:last + 1]
        at = next(k for k, line in enumerate(block) if line.startswith("SingleObject"))
        block[at] = "SingleObject%d=C%s" % (new[old], classes[old])
        out += [renumber(line) for line in block]
    level_end = road.block_end(road_lines, level_at + 1)
    listed_at = road.find_line(road_lines, "u|Vector.Length=", level_at)
    count = int(road_lines[listed_at][len("u|Vector.Length="):])
    listed = [int(road_lines[listed_at + 1 + k].split("=&")[1]) for k in range(count)]
    listed = [new[old] for old in listed if old in new]
    out += road_lines[level_at:listed_at] + ["u|Vector.Length=%d" % len(listed)] + ["Vector[%d]=&%d" % (k, i) for k, i in enumerate(listed)]
    out += [renumber(line) for line in road_lines[listed_at + 1 + count:level_end + 1]] + road_lines[level_end + 1:]
    return out


def identify(lines, path, identifier, folder, short_id, comment):
    """The road's identifier, path, folder and short id made the level's own,
    and its comment before its objects."""
    out = []
    identifier_end = lines.index("*a_pLvlId=C1") + 20
    for k, line in enumerate(lines):
        if line == "s|(null)=Road\\\\Road.level.ot":
            line = "s|(null)=" + path
        elif line.startswith("u|m_u32Val") and k < identifier_end:
            n = int(line[len("u|m_u32Val")])
            line = "u|m_u32Val%d=%d" % (n, identifier[n - 1])
        elif line == "s|EditorFolder=Road":
            line = "s|EditorFolder=" + folder
        elif line == "s|ShortId=road":
            line = "s|ShortId=" + short_id
        out.append(line)
    tables = [k for k, line in enumerate(out) if line.startswith("*Classes=")]
    objects_at = road.find_line(out, "*Objects=", tables[2])
    count = int(out[objects_at][len("*Objects="):])
    return out[:objects_at + 1 + count] + ["// " + text for text in comment] + out[objects_at + 1 + count:]


def depend(lines, path, identifier):
    """The level's links with a dependency on the level at path."""
    out = list(lines)
    road.depend(out, path, identifier)
    return out


def retitle(lines):
    """The identifier of the arena, its dependency on the enemies level, the
    checkpoint naming it, the hero and the checkpoint where the hero starts."""
    out = identify(lines, "Arena\\\\Arena.level.ot", IDENTIFIER, "Arena", "arena",
                   ["The arena play level: a stone ring on a flagstone floor, the heroes and",
                    "the dog in its south-west quarter facing north, where they come in; three Grunts",
                    "spawned when they come, around their spawner 4 m north of the centre, a combat arena of three.",
                    "The Grunts' template is the enemies level's (a dependency of this one).",
                    "No enemy, spawner or alert point stands at the world origin: an alert",
                    "position of exactly (0, 0, 0) reads as unset."])
    out = depend(out, ENEMIES_PATH, ENEMIES_IDENTIFIER)
    place_heroes(out, HERO_START)
    index = road.object_index(out, "CheckPoint_Start")
    at = road.find_line(out, "SingleObject%d=" % index)
    # The placement: the seven numbers after the game object's head.
    place = at + 2 + len(road.object_head("CheckPoint_Start", True))
    out[place:place + 7] = ["f|(null)=" + road.float_text(v) for v in HERO_START + (0.0, 0.0, 0.0, 1.0)]
    return out


def place_heroes(lines, start):
    """The heroes' and the dog's spawners copied from the first play level,
    moved around start (facing +Z) as the scene sets them there."""
    for name, _, offset in road_heroes.HEROES:
        index = road.object_index(lines, name)
        at = road.find_line(lines, "SingleObject%d=" % index)
        place = at + 2 + len(road.object_head(name, True))
        lines[place:place + 7] = ["f|(null)=" + road.float_text(s + o) for s, o in zip(start, offset)] + road.floats(0, 0, 0, 1)


def placed(name, position, rotation=(0.0, 0.0, 0.0, 1.0)):
    return road.object_head(name, True) + road.floats(*(position + rotation))


def arena_block():
    half = RING_RADIUS - RING_BLOCK / 2
    return placed("ArenaZone", SPAWNER_AT) + ["u|m_uMaxEnemies=%d" % ARENA_CAP] + road.floats(-half, -half - SPAWNER_AT[2], half,
                                                                                               half - SPAWNER_AT[2])


def build(road_lines):
    lines = retitle(derive(road_lines))
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    geometry = road.class_of(lines, table, "oCGoCptGeometry")
    collision = road.class_of(lines, table, "oCGoCptStaticShapeList")
    for name, source, marker in (("ArenaFloor", "ArenaFloor", "The arena's flagstone floor."),
                                 ("ArenaRing", "ArenaRing", "The arena's stone ring.")):
        block = road.course_block(name, (0.0, 0.0, 0.0), 0.0, source, road.SURFACE_STONE, geometry, collision)
        road.place_object(lines, table, marker, "oCStaticColMeshGO", lambda index, b=block: b, True)
    road.class_index(lines, table, ARENA_CLASS)
    road.place_object(lines, table, "The combat arena: three live enemies at most inside the ring.", "oCK7CombatArenaGo",
                      lambda index: arena_block(), True)
    quest_classes = dict(road_arena_gate.CLASSES)
    quest_classes.update(enemy_templates.CLASSES)
    quest_classes.update(arena_pickups.CLASSES)
    wave_done = arena_quests.place_quests(lines, table, road.class_index, road.place_object, road.float_text, road_arena_gate.spawner_block,
                                          road.object_head, enemy_templates.Writer, quest_classes, arena_pickups.zone_around)
    arena_callers.join(arena_waves)
    arena_callers.place_callers(lines, table, road.place_object, road.object_head, road.float_text)
    arena_waves.place_wave(lines, table, road.class_index, road.place_object, road.object_head, road.float_text, enemy_templates.Writer,
                           enemy_templates.CLASSES, SPAWNER_TAIL, GRUNT_TEMPLATE, wave_done)
    arena_patrol.place_patrol(lines, table, road.class_index, road.place_object, road.object_head, road.float_text, SPAWNER_TAIL)
    arena_pickups.place_pickups(lines, table, road.class_index, road.place_object, road.object_head, road.float_text, enemy_templates.Writer,
                                enemy_templates.CLASSES, road_arena_gate)
    arena_quarry_exit.place_exit(lines, table, road.class_index, road.place_object, road.object_head, road.float_text, road.detector_block,
                                 road_arena_gate)
    arena_tutorials.place_tutorials(lines, table, road.class_index, road.place_object, road.object_head, road.float_text,
                                    enemy_templates.Writer, enemy_templates.CLASSES, road_arena_gate)
    arena_logic.place_logic(lines, table, road.class_index, road.place_object, road.object_head, road.float_text, enemy_templates.Writer,
                            enemy_templates.CLASSES, road_arena_gate, arena_quests.MAIN)
    arena_chase.place_chase(lines, table, road)
    arena_encounter.place_encounter(lines, table, road.class_index, road.place_object, road.object_head, road.float_text,
                                    enemy_templates.Writer, enemy_templates.CLASSES, road_arena_gate)
    arena_banner.place_banner(lines, table, road.class_index, road.place_object, road.object_head, road.float_text, enemy_templates.Writer,
                              enemy_templates.CLASSES, road_arena_gate, arena_logic, arena_quests.MAIN)
    arena_chapters.place_chapters(lines, table, road.class_index, road.place_object, road.object_head)
    arena_clock_pause.place_pause(lines, table, road.class_index, road.place_object, road.float_text)
    arena_gate.place_gate(lines, table, road.class_index, road.place_object, road.object_head, road.float_text, enemy_templates.Writer,
                          enemy_templates.CLASSES, road_arena_gate)
    arena_grab.place_lesson(lines, table, road.class_index, road.place_object, road.object_head, road.float_text, enemy_templates.Writer,
                            enemy_templates.CLASSES, road_arena_gate)
    arena_saved_states.place_states(lines, road.class_index, road.place_object, road.object_head)
    return "\n".join(lines)


def main():
    text = build(road.LEVEL.read_text().split("\n"))
    files = {LEVEL: text}
    files.update({RESOURCES / "Meshes" / name: content for name, content in meshes().items()})
    files.update({RESOURCES / "Meshes" / name: "\n".join(text) + "\n" for name, text in arena_pickups.MESHES.items()})
    files.update({RESOURCES / "Meshes" / name: "\n".join(text) + "\n" for name, text in arena_patrol.MESHES.items()})
    files.update({RESOURCES / "Meshes" / name: "\n".join(text) + "\n" for name, text in arena_chase.meshes().items()})
    files[RESOURCES / "Texts" / arena_quests.TEXTS] = arena_quests.texts()
    files.update(arena_tutorials.files()[1])
    files.update({RESOURCES / "Meshes" / name: "\n".join(text) + "\n" for name, text in arena_logic.MESHES.items()})
    files.update({RESOURCES / "Meshes" / name: "\n".join(text) + "\n" for name, text in arena_banner.MESHES.items()})
    files[RESOURCES / "Materials" / arena_banner.MATERIAL] = arena_banner.material((RESOURCES / "Materials" / "Metal.mat.ot").read_text())
    files[RESOURCES / "Texts" / arena_logic.TEXTS] = arena_logic.texts()
    files[RESOURCES / "Materials" / arena_encounter.WATER_MATERIAL] = arena_encounter.water_material(
        (RESOURCES / "Materials" / "Glass.mat.ot").read_text())
    if "--check" in sys.argv[1:]:
        same = arena_tutorials.write_pictures(True)
        sys.exit(0 if same and all(path.exists() and path.read_text() == content for path, content in files.items()) else 1)
    arena_tutorials.write_pictures(False)
    for path, content in files.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.exists() or path.read_text() != content:
            path.write_text(content)
    print("make_arena_level: %s: %d lines, the ring of %d blocks, %d waves, the first of %d Grunts" %
          (LEVEL.name, text.count("\n") + 1, RING_BLOCKS, arena_waves.WAVES, arena_waves.WAVE_COUNT))


if __name__ == "__main__":
    main()
