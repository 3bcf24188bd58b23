"""The quarry's main quest, placed by tools/make_quarry_level.py (one of its
yard modules):

    QuarryQuest   the main quest "Beat the crane", on at start (arriving at
                  "CheckPoint_Quarry" starts it), by the yard's south side;
                  its objectives, both on from its start:
                    MoveGate  move a metal gate with the Magnetic stone:
                              either gate's moving state raises
                              "METAL_GATE_MOVED" on the scene
                              (tools/quarry_movers.py), heard here
                              (OnGateMoved, GateMoved)
                    Crane     beat the crane: "BOSS_DESTROYED", raised when
                              its tower has fallen (OnCraneBeaten,
                              CraneBeaten)
                  the quest is complete when both are; the crane falls for
                  good only once, so in play its fall completes it.

Titles and descriptions are the sentences of Texts/Quests.csv, in English
and French (tools/quest_blocks.py writes the file). A save keeps the quest
(tools/quarry_saved_states.py).

Called through place_yard(lines, table, helpers)."""

import enemy_templates
import quest_blocks

MAIN = "QuarryQuest"
QUEST_AT = (2.0, 0.0, -16.0)
GATE_MOVED, BOSS_DESTROYED = "METAL_GATE_MOVED", "BOSS_DESTROYED"
CHECKPOINT = "CheckPoint_Quarry"
# oSEntityEventScope: the scene's entity context.
SCENE_SCOPE = 1

CLASSES = dict(quest_blocks.CLASSES)
CLASSES["listener"] = "oCEntityCpntNamedEventListenerSettings[278935827](1.1)<[207651625]"
CLASSES["spawner"] = "oCEntitySpawnerGo[221923192](1.3)<[5488622]"

# Ids, English, French.
SENTENCES = [
    ("QUEST_QUARRY_TITLE", "Beat the crane", "Vaincre la grue"),
    ("QUEST_QUARRY_DESC", "Cross the quarry's yard and bring its crane down.", "Traversez la cour de la carrière et abattez sa grue."),
    ("QUEST_QUARRY_GATE", "Move a metal gate", "Déplacer une porte de métal"),
    ("QUEST_QUARRY_GATE_DESC", "Push a metal gate with the Magnetic stone.", "Poussez une porte de métal avec la pierre Magnétique."),
    ("QUEST_QUARRY_CRANE", "Bring the crane down", "Abattre la grue"),
    ("QUEST_QUARRY_CRANE_DESC", "Strike the crane's tower until it falls.", "Frappez la tour de la grue jusqu'à sa chute."),
]


def place_yard(lines, table, h):
    # An earlier module may have put a dependency before the table.
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    c = dict(h["classes"])
    c.update({key: h["class_index"](lines, table, text) for key, text in CLASSES.items()})
    w = enemy_templates.Writer(c, h["float_text"])
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    put = lambda marker, key, block: h["place_object"](lines, table, marker, name(key), lambda index: block, False)
    scope = "u|m_eScope=%d" % SCENE_SCOPE

    def hear(listener, event, progression, objective, what):
        return [put("The quarry quest hears %s." % what, "listener",
                    w.head(listener, True) + ["s|m_sEventName=" + event, scope] + w.picker("m_oTarget", progression)),
                put("%s counts the quarry quest's objective %s." % (what[0].upper() + what[1:], objective), "progression",
                    quest_blocks.progression_block(w, c, progression, MAIN, objective))]

    own = [put("The quarry's main quest's controller: on at start, arriving at the quarry starts it.", "quest",
               quest_blocks.quest_block(w, c, "Quest", True, "QUEST_QUARRY_TITLE", "QUEST_QUARRY_DESC", "", CHECKPOINT)),
           put("The quarry quest's objective: a metal gate moved.", "objective",
               quest_blocks.objective_block(w, c, "MoveGate", True, 1, "QUEST_QUARRY_GATE", "QUEST_QUARRY_GATE_DESC")),
           put("The quarry quest's objective: the crane beaten.", "objective",
               quest_blocks.objective_block(w, c, "Crane", True, 1, "QUEST_QUARRY_CRANE", "QUEST_QUARRY_CRANE_DESC"))]
    own += hear("OnGateMoved", GATE_MOVED, "GateMoved", "MoveGate", "a metal gate moving")
    own += hear("OnCraneBeaten", BOSS_DESTROYED, "CraneBeaten", "Crane", "the crane's fall")
    h["place_object"](lines, table, "The quarry's main quest, Beat the crane.", name("spawner"), lambda index: h["spawner_block"](MAIN, QUEST_AT, own), True)
