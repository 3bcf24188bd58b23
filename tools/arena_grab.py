"""Where the heroes learn to grab an enemy, for make_arena_level.py:

    ArenaGrabLesson  a player detector over the entrance where the heroes
                  come in (arena_logic's ENTRANCE_AT, ENTRANCE_HALF), so
                  that every player's hero passes it;
                  the first player's hero in switches "Learnt" on, one-shot:
                  it switches the detector off and "UnlockBrannic" and
                  "UnlockGorvald" on, senders on the scene's entity context
                  of the two heroes' carry-enemy upgrades' unlock events,
                  which the scene unlocks (with their discovery message)

Each object is found again by the marker comment before its block."""

import arena_clock_pause
import arena_logic

LESSON_AT = arena_logic.ENTRANCE_AT
LESSON_HALF = arena_logic.ENTRANCE_HALF
EVENTS = (("UnlockBrannic", "UNLOCK_BRANNIC_SPECIAL_COMBO_CARRY_ENEMY"),
          ("UnlockGorvald", "UNLOCK_GORVALD_SPECIAL_COMBO_CARRY_ENEMY"))


def place_lesson(lines, table, class_index, place_object, object_head, float_text, writer_class, writer_classes, gate):
    classes = dict(gate.CLASSES)
    classes.update({key: writer_classes[key] for key in ("picker",)})
    classes.update({"state": arena_logic.CLASSES["state"], "player_detector": arena_logic.CLASSES["player_detector"],
                    "sender": arena_clock_pause.CLASSES["sender"]})
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = writer_class(c, float_text)
    name = lambda key: classes[key][:classes[key].index("[")]
    put = lambda marker, key, block: place_object(lines, table, marker, name(key), lambda index: block, False)
    low = tuple(-h for h in LESSON_HALF)
    own = [put("The grab lesson learnt: once, both heroes' grabs unlocked.", "state",
               w.head("Learnt", False, True) + w.names([cpnt for cpnt, _ in EVENTS]) + w.names(["Lesson"]) +
               sum((w.names([]) for _ in range(4)), [])),
           put("The grab lesson's player detector.", "player_detector",
               w.head("Lesson", True) + w.picker("(null)", "Learnt") + ["f|(null)=" + w.f(x) for x in low + LESSON_HALF] +
               w.picker("(null)"))]
    own += [put("The grab lesson tells the scene: %s." % event, "sender",
                w.head(cpnt, False, True) + ["s|m_sEventName=" + event, "u|m_eScope=%d" % arena_clock_pause.SCENE_SCOPE])
            for cpnt, event in EVENTS]
    place_object(lines, table, "The grab lesson, at the entrance.", name("spawner"),
                 lambda index: gate.spawner_block(c, object_head, float_text, "ArenaGrabLesson", LESSON_AT, own), True)
