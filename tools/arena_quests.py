"""The arena's quests, for make_arena_level.py.

    ArenaQuest    the main quest "Clear the arena", on at start (entering
                  the arena starts it), at the ring's centre; its objectives
                  in order:
                    ReachRing  reach the ring's centre: a zone 3 m around
                               the quest's entity counts it (RingReached)
                    Waves      defeat the three waves: counter 3, one per
                               wave's end (the Grunts' wave's end component,
                               WaveDone)
                    OpenGate   open the gate (its lever comes later)
                  reaching the ring starts the secondary quest (StartClock)
                  and the waves objective
    ArenaClock    the secondary quest "Beat the clock": its objective Clock
                  runs 120 s from the quest's start ("PAUSE_TIMER" and
                  "RESUME_TIMER" hold it: the lever's crank sends them), is
                  won when the waves objective completes (WavesWatch, Beaten)
                  and fails the quest when the time runs out (Fail)

Titles and descriptions are the sentences of Texts/Quests.csv, in English
and French. Each object is found again by the marker comment before its
block.
"""

from quest_blocks import (CLASSES, TEXTS, action_block, objective_block, objective_picker,  # noqa: F401
                          progression_block, quest_block, saved, sentence, texts)

MAIN, CLOCK = "ArenaQuest", "ArenaClock"
# The ring's centre, a little south of the Grunts: the hero starts 5 m off.
CENTRE = (0.0, 0.0, -1.0)
RING_REACH = 3.0
CLOCK_SECONDS = 120.0
WAVES = 3

# Ids, English, French.
SENTENCES = [
    ("QUEST_ARENA_TITLE", "Clear the arena", "Nettoyer l'arène"),
    ("QUEST_ARENA_DESC", "Win the arena's fights and open its gate.", "Gagnez les combats de l'arène et ouvrez sa porte."),
    ("QUEST_ARENA_RING", "Reach the ring", "Atteindre l'anneau"),
    ("QUEST_ARENA_RING_DESC", "Go to the middle of the ring.", "Allez au milieu de l'anneau."),
    ("QUEST_ARENA_WAVES", "Defeat the three waves", "Vaincre les trois vagues"),
    ("QUEST_ARENA_WAVES_DESC", "Beat every enemy of the three waves.", "Battez chaque ennemi des trois vagues."),
    ("QUEST_ARENA_GATE", "Open the gate", "Ouvrir la porte"),
    ("QUEST_ARENA_GATE_DESC", "Pull the gate's lever.", "Actionnez le levier de la porte."),
    ("QUEST_CLOCK_TITLE", "Beat the clock", "Battre la montre"),
    ("QUEST_CLOCK_DESC", "Defeat the waves before the time runs out.", "Vainquez les vagues avant la fin du temps."),
    ("QUEST_CLOCK_RUN", "Defeat the waves in time", "Vaincre les vagues à temps"),
    ("QUEST_CLOCK_RUN_DESC", "Two minutes from the ring.", "Deux minutes depuis l'anneau."),
]


def place_quests(lines, table, class_index, place_object, float_text, spawner_block, object_head, writer, writer_classes, zone_around):
    """Writes the arena's two quests; returns the index of the component that
    counts a wave's end on the Grunts' wave's entity (the wave's end
    component picker names "WaveDone")."""
    classes = dict(writer_classes)
    classes.update(CLASSES)
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = writer(c, float_text)
    name = lambda key: classes[key][:classes[key].index("[")]
    put = lambda marker, key, block: place_object(lines, table, marker, name(key), lambda index: block, False)

    own = [put("The main quest's controller: on at start, entering the arena starts it.", "quest",
               quest_block(w, c, "Quest", True, "QUEST_ARENA_TITLE", "QUEST_ARENA_DESC", "", "CheckPoint_Arena")),
           put("The main quest's first objective: reach the ring's centre.", "objective",
               objective_block(w, c, "ReachRing", True, 1, "QUEST_ARENA_RING", "QUEST_ARENA_RING_DESC", "StartClock")),
           put("The main quest's second objective: one count per wave's end.", "objective",
               objective_block(w, c, "Waves", False, WAVES, "QUEST_ARENA_WAVES", "QUEST_ARENA_WAVES_DESC", "OpenGate")),
           put("The main quest's last objective: the gate opened (its lever comes later).", "objective",
               objective_block(w, c, "OpenGate", False, 1, "QUEST_ARENA_GATE", "QUEST_ARENA_GATE_DESC")),
           put("The ring reached: the secondary quest starts, and the waves objective with it.", "activator",
               action_block(w, c, "StartClock", CLOCK, "Waves")),
           put("The ring reached counts the first objective.", "progression", progression_block(w, c, "RingReached", MAIN, "ReachRing"))]
    around = place_object(lines, table, "The ring's centre: %g m around the main quest's entity." % RING_REACH, name("around"),
                          lambda index: zone_around(w, RING_REACH), False)
    detect = put("The detector of the ring's centre.", "detector",
                 w.head("Detect", True) + w.detector() + ["u|Vector.Length=1", "Vector[0]=&%d" % around])
    own += [detect, put("The zone of the ring's centre: a hero there counts the first objective.", "auto_detect",
                        w.head("Zone", True) + w.picker("(null)", "RingReached") + w.picker("(null)") + w.picker("(null)", "Detect"))]
    place_object(lines, table, "The main quest, Clear the arena.", name("spawner"),
                 lambda index: spawner_block(c, object_head, float_text, MAIN, CENTRE, own), True)

    clock = [put("The secondary quest's controller: its objective starts with it.", "quest",
                 quest_block(w, c, "Quest", False, "QUEST_CLOCK_TITLE", "QUEST_CLOCK_DESC", "Clock", "CheckPoint_Arena")),
             put("The secondary quest's objective: 120 s to beat the waves.", "objective",
                 objective_block(w, c, "Clock", False, 1, "QUEST_CLOCK_RUN", "QUEST_CLOCK_RUN_DESC", timer=CLOCK_SECONDS, on_time_out="Fail")),
             put("The time ran out: the secondary quest fails.", "failure", action_block(w, c, "Fail", CLOCK)),
             put("The waves beaten count the secondary quest's objective.", "progression", progression_block(w, c, "Beaten", CLOCK, "Clock")),
             put("The secondary quest follows the main quest's waves.", "objective_listener",
                 w.head("WavesWatch", True) + objective_picker(c, MAIN, "Waves") + w.picker("(null)") + w.picker("(null)", "Beaten"))]
    place_object(lines, table, "The secondary quest, Beat the clock.", name("spawner"),
                 lambda index: spawner_block(c, object_head, float_text, CLOCK, (CENTRE[0] + 1.0, 0.0, CENTRE[2]), clock), True)

    return put("A wave's end counts the main quest's waves objective.", "progression", progression_block(w, c, "WaveDone", MAIN, "Waves"))
