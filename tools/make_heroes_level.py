#!/usr/bin/env python3
"""Writes the heroes level, TarnResources/Levels/Heroes/Heroes.level.ot: the
heroes' and the dog's entity templates and nothing else, for the levels that
spawn them. Such a level lists it as a dependency and names a template with
the level's short id, "heroes:BrannicSettings".

    BrannicSettings  hero 1 (tools/hero_templates.py)
    GorvaldSettings  hero 2
    PipkinSettings   the dog

The templates stand apart, out of the way of the world origin; nothing of
them shows.

    python3 tools/make_heroes_level.py            # rewrites the level
    python3 tools/make_heroes_level.py --check    # exit 1 if it would change
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.dont_write_bytecode = True
import hero_templates  # noqa: E402
import make_arena_level as arena  # noqa: E402
import make_road_level as road  # noqa: E402

LEVEL = arena.RESOURCES / "Levels/Heroes/Heroes.level.ot"
PATH = "Heroes\\\\Heroes.level.ot"
IDENTIFIER = (1212502597, 1701998444, 2852126723, 3722304991)
TEMPLATES = [("Brannic", (0.0, 0.0, 20.0)), ("Gorvald", (3.0, 0.0, 20.0)), ("Pipkin", (6.0, 0.0, 20.0))]


def build(road_lines):
    # A template level depends on nothing (the first play level depends on it).
    derived = arena.derive(road_lines, [])
    road.set_dependencies(derived, [])
    lines = arena.identify(derived, PATH, IDENTIFIER, "Heroes", "heroes",
                           ["The heroes level: the heroes' and the dog's templates, a dependency of",
                            "every level that spawns them. Nothing stands at the world origin."])
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    for hero, at in TEMPLATES:
        hero_templates.place_hero(lines, table, road.class_index, road.place_object, road.object_head, road.float_text, hero, at)
    return "\n".join(lines)


def main():
    text = build(road.LEVEL.read_text().split("\n"))
    if "--check" in sys.argv[1:]:
        sys.exit(0 if LEVEL.exists() and LEVEL.read_text() == text else 1)
    LEVEL.parent.mkdir(parents=True, exist_ok=True)
    if not LEVEL.exists() or LEVEL.read_text() != text:
        LEVEL.write_text(text)
    print("make_heroes_level: %s: %d lines, %s" % (LEVEL.name, text.count("\n") + 1, ", ".join(hero for hero, _ in TEMPLATES)))


if __name__ == "__main__":
    main()
