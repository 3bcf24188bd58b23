"""The arena's calling Grunt, for make_arena_level.py: one of the second
wave's four Grunts calls the enemies around it.

    CallerPoint   a spawn point (marker) by the ring's east side, facing the
                  centre, 5.8 m from the Brute's SouthPoint
    Wave2         of its four Grunts, three are the wave's Grunts (from
                  WestPoint and EastPoint) and one, from CallerPoint, the
                  wave's calling Grunt ("enemies:WaveCallerGruntSettings"):
                  it notices the hero anywhere on the ring, and entering
                  Alert calls every enemy within its call's reach; the
                  wave's Brute, which only notices the hero close by, comes
                  on its call

The calling Grunt's template is written into the enemies level
(make_enemies_level.py takes TEMPLATE).
"""

import enemy_templates

CALLER_TEMPLATE = "enemies:WaveCallerGruntSettings"
# The enemies level's row: name, enemy, role, placement, calls.
TEMPLATE = ("WaveCallerGrunt", "Grunt", enemy_templates.WAVE, (21.0, 0.0, 12.0), True)
POINT = ("CallerPoint", (9.0, 0.0, -4.0), (0.0, -0.70710677, 0.0, 0.70710677))
WAVE = "Wave2"
CALLERS = 1


def join(waves):
    """Makes one of WAVE's Grunts the calling Grunt, in the waves module's
    tables, before it writes them."""
    waves.TEMPLATES["caller"] = CALLER_TEMPLATE
    for k, (name, end, then, types) in enumerate(waves.LATER_WAVES):
        if name != WAVE:
            continue
        kept = []
        for kind, count, points, delay in types:
            if kind == "grunt":
                kept.append((kind, count - CALLERS, points, delay))
                kept.append(("caller", CALLERS, [POINT[0]], 0.0))
            else:
                kept.append((kind, count, points, delay))
        waves.LATER_WAVES[k] = (name, end, then, kept)


def place_callers(lines, table, place_object, object_head, float_text):
    """Writes the calling Grunt's spawn point."""
    name, at, rotation = POINT
    place_object(lines, table, "The calling Grunt's spawn point %s." % name, "oCDummyGo",
                 lambda index: object_head(name, True) + ["f|(null)=" + float_text(v) for v in at + rotation], True)
