"""The way from the arena into the quarry, for make_arena_level.py.

The ring leaves out its southern block (GAP_BLOCK), a gap 3.2 m wide
behind where the hero comes in. "QuarryExitTrigger", a detector of the
hero in that gap, fires once a level change to the checkpoint
"CheckPoint_Quarry": an entity whose checkpoint names
Levels/Quarry/Quarry.level.ot, so the master level becomes the quarry
behind the loading screen (tools/make_quarry_level.py, whose own
"CheckPoint_Quarry" stands at its entrance).

Each object is found again by the marker comment before its block.
"""

QUARRY_LEVEL = "Quarry\\\\Quarry.level.ot"
# The ring's block left out: the one due south of the centre.
GAP_BLOCK = 24
# The zone's centre and half extents: across the gap, just inside the
# floor's southern edge (z = -18), from 1 m below the floor (the hero's
# body stands a little into it) to 3 m above.
ZONE_CENTRE = (0.0, 1.0, -16.5)
ZONE_HALF = (1.6, 2.0, 0.7)
CHECKPOINT_NAME = "CheckPoint_Quarry"


def place_exit(lines, table, class_index, place_object, object_head, float_text, detector_block, gate):
    """Writes the quarry's checkpoint, its level-change call and the zone."""
    gate.place_level_trigger(lines, table, class_index, place_object, object_head, float_text, detector_block, QUARRY_LEVEL,
                             CHECKPOINT_NAME, "QuarryExitTrigger", ZONE_CENTRE, ZONE_HALF,
                             ["The quarry checkpoint's component: the quarry level.",
                              "The quarry checkpoint: the level change through the ring's gap enters it.",
                              "The quarry exit trigger's call: into the quarry.",
                              "The quarry exit trigger: once, when the hero walks through the ring's southern gap."])
