"""What of the arena a game save keeps, placed by tools/make_arena_level.py
(after every module that places a saved object):

    ArenaStates     a mono-state store (1.1) of the arena's spawners whose
                    entity holds a savable component: the main quest and
                    the clock quest (their objectives and counters), the
                    three coins and the badge (taken or not), the crate
                    (where the mover last put it) and the gate's banner
                    (unrolled or not), the arena cleared (the waves' end,
                    the exit gate opened, the portcullis' lever freed:
                    tools/arena_gate.py). Restricted to the arena.

Without it the state save has no entry for the arena: a save records only
the level's name, and Continue finds the quest log, the pickups and the
banner as a new visit does. The store is written as the quarry's is
(tools/quarry_saved_states.py)."""

import quarry_saved_states as states

LEVEL_SHORT_NAME = "arena"
SAVED = ["ArenaQuest", "ArenaClock", "ArenaCoin1", "ArenaCoin2", "ArenaCoin3", "ArenaBadge", "ArenaCrate", "GateBanner", "GruntSpawner",
         "ArenaExitGate", "ArenaGate"]


def place_states(lines, class_index, place_object, object_head):
    h = {"class_index": class_index, "place_object": place_object, "object_head": object_head}
    for name in SAVED:
        if "s|(null)=" + name not in lines:
            raise SystemExit("arena_saved_states: no %s in the arena" % name)
    states.place_store(lines, h, "ArenaStates", LEVEL_SHORT_NAME, SAVED, "arena",
                       "The arena's saved states: its quests, pickups, crate, banner and gates.")
