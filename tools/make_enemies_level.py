#!/usr/bin/env python3
"""Writes the enemies level, TarnResources/Levels/Enemies/Enemies.level.ot:
the enemies' entity templates and nothing else, for every level that spawns
enemies. Such a level lists it as a dependency (so that the streamer loads
it first, and refuses the level when it is missing) and names a template
with the level's short id, "enemies:GruntSettings".

    GruntSettings  the Grunt: 1.7 m, melee (tools/enemy_templates.py),
                   wandering by where it stands
    WaveGruntSettings  a wave's Grunt: it stands where it came until it
                   notices the hero anywhere on the fight's ground
    WaveCaptainSettings  a wave's Captain: as the wave's Grunt, then leads
    WaveBruteSettings  a wave's Brute: it notices the hero anywhere on the
                   fight's ground and fights him from its post
    BruteSettings  the Brute: 2.1 m, strong melee
    CaptainSettings  the Captain: a Grunt in another coat, the leader
    CallerGruntSettings  a Grunt that, once it spots the hero, walks to him
                   and calls the enemies around it (tools/enemy_templates.py)
    WaveCallerGruntSettings  a wave's calling Grunt: as the wave's Grunt,
                   and it calls (tools/arena_callers.py)
    DropHealthSettings  the health pickup the Brutes drop where they die
                   (tools/enemy_drops.py)
    SlingerSettings  the Slinger: the Grunt's build with a sling, ranged: it
                   keeps its post and throws stones at a hero within 14 m
    SlingStoneSettings  the stone it throws (tools/enemy_slinger.py), and
                   its mesh, Meshes/SlingStone.meshsrc

The templates stand apart, out of the way of the world origin (an alert
position of exactly (0, 0, 0) reads as unset); nothing of them shows.

    python3 tools/make_enemies_level.py            # rewrites the level
    python3 tools/make_enemies_level.py --check    # exit 1 if it would change
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.dont_write_bytecode = True
import arena_callers  # noqa: E402
import enemy_drops  # noqa: E402
import enemy_slinger  # noqa: E402
import enemy_templates  # noqa: E402
import make_arena_level as arena  # noqa: E402
import make_road_level as road  # noqa: E402

LEVEL = arena.RESOURCES / "Levels/Enemies/Enemies.level.ot"
# Each template: its name, its enemy, its role, its placement and whether it
# calls the others.
TEMPLATES = [("Grunt", "Grunt", enemy_templates.FREE, (0.0, 0.0, 12.0)), ("Brute", "Brute", enemy_templates.FREE, (3.0, 0.0, 12.0)),
             ("Captain", "Captain", enemy_templates.FREE, (6.0, 0.0, 12.0)),
             ("WaveGrunt", "Grunt", enemy_templates.WAVE, (9.0, 0.0, 12.0)),
             ("WaveCaptain", "Captain", enemy_templates.WAVE, (12.0, 0.0, 12.0)),
             ("CallerGrunt", "Grunt", enemy_templates.FREE, (15.0, 0.0, 12.0), True),
             ("WaveBrute", "Brute", enemy_templates.WAVE, (18.0, 0.0, 12.0)), arena_callers.TEMPLATE,
             ("Slinger", "Slinger", enemy_templates.FREE, (27.0, 0.0, 12.0))]


def build(road_lines):
    # A template level depends on nothing (the first play level depends on it).
    derived = arena.derive(road_lines, [])
    road.set_dependencies(derived, [])
    lines = arena.identify(derived, arena.ENEMIES_PATH, arena.ENEMIES_IDENTIFIER, "Enemies", "enemies",
                           ["The enemies level: the enemies' templates, a dependency of every level",
                            "that spawns enemies. Nothing stands at the world origin."])
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    for name, enemy, role, at, *calls in TEMPLATES:
        enemy_templates.place_enemy(lines, table, road.class_index, road.place_object, road.object_head, road.float_text, enemy, at, role,
                                    name, bool(calls and calls[0]), enemy_drops.HEALTH_MODEL if name in enemy_drops.DROPPERS else None)
    enemy_drops.place_drops(lines, table, road.class_index, road.place_object, road.object_head, road.float_text)
    enemy_slinger.place_stone(lines, table, road.class_index, road.place_object, road.object_head, road.float_text)
    return "\n".join(lines)


def main():
    text = build(road.LEVEL.read_text().split("\n"))
    files = {LEVEL: text}
    files.update({arena.RESOURCES / "Meshes" / n: "\n".join(t) + "\n" for n, t in enemy_slinger.meshes().items()})
    if "--check" in sys.argv[1:]:
        sys.exit(0 if all(path.exists() and path.read_text() == content for path, content in files.items()) else 1)
    for path, content in files.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.exists() or path.read_text() != content:
            path.write_text(content)
    print("make_enemies_level: %s: %d lines, %s" % (LEVEL.name, text.count("\n") + 1,
                                                     ", ".join(name for name, *_ in TEMPLATES)))


if __name__ == "__main__":
    main()
