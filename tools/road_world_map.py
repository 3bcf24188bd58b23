"""The second chapter's way in from the first play level's world map, for
make_road_level.py.

"CheckPoint_Quarry": an entity whose checkpoint names
Levels/Quarry/Quarry.level.ot. The in-game settings' second chapter item
names it ("scene:CheckPoint_Quarry"), so choosing that chapter on the
in-game menu's world map makes the quarry the master level behind the
loading screen, where the quarry's own "CheckPoint_Quarry" stands at its
entrance (tools/make_quarry_level.py). No zone leads to it: only the menu.

Its block is found again by the marker comment before it.
"""

import road_arena_gate as gate

QUARRY_LEVEL = "Quarry\\\\Quarry.level.ot"
CHECKPOINT_NAME = "CheckPoint_Quarry"
# Beside the spawn, off every detector: the entity only carries the checkpoint.
POSITION = (3.0, 0.0, -2.0)
KEYS = ("spawner", "settings", "picker", "locator", "checkpoint")


def place_world_map_checkpoint(lines, table, class_index, place_object, object_head, float_text):
    """Writes the quarry's checkpoint and its spawner."""
    c = {key: class_index(lines, table, gate.CLASSES[key]) for key in KEYS}
    name = lambda key: gate.CLASSES[key][:gate.CLASSES[key].index("[")]
    # On at start as the arena's: the arrival level's own checkpoint may
    # replace it; while its level is absent it stays off.
    cpnt = place_object(lines, table, "The quarry checkpoint's component for the world map: the quarry level.", name("checkpoint"),
                        lambda index: gate.replaceable(gate.checkpoint_block(c, QUARRY_LEVEL)), False)
    place_object(lines, table, "The quarry checkpoint for the world map: the in-game menu's travel to the second chapter.",
                 name("spawner"), lambda index: gate.spawner_block(c, object_head, float_text, CHECKPOINT_NAME, POSITION, [cpnt]), True)
