"""What the first play level gives the HUD to tell, for make_road_level.py.

    RoadQuest     the main quest "Mend the courtyard", on at start, with two
                  objectives on at start:
                    Crate   break the old crate (a checkbox: one count)
                    Signs   read the road's three signs (a counter: 0/3)
    Barrel        the old crate's entity, in front of the spawn: 4 hit
                  points, the life bar 1.2 m over it and the hint of the
                  first objective 1.6 m over it; its look is the crate's
                  mesh "BarrelLook" at the same place, without collision
    RoadSign      the second objective's target, behind the spawn's view
                  (south of the courtyard): its hint waits at the screen's
                  edge with its arrow until the hero turns to it
    Talker        a stranger idling by the courtyard's west side, facing
                  its middle: the character a quick bubble names

Titles are the sentences of Texts/RoadQuests.csv, in English and French.
Each object is found again by the marker comment before its block.
"""

import arena_quests
import enemy_templates
import road_arena_gate
import road_pursuer
import road_shop

TEXTS = "RoadQuests.csv"
QUEST = "RoadQuest"
QUEST_AT = (2.0, 0.0, 8.0)
BARREL_AT = (4.0, 0.0, 3.0)
BARREL_HIT_POINTS = 4.0
LIFE_BAR_HEIGHT = 1.2
BARREL_HINT_HEIGHT = 1.6
SIGN_AT = (5.5, 0.0, -12.0)
SIGN_HINT_HEIGHT = 1.0
SIGNS = 3
TALKER_AT = (-5.0, 0.0, 1.0)
TALKER_ROTATION = (0.0, 0.707106769, 0.0, 0.707106769)  # a quarter turn: facing the courtyard's middle

CLASSES = dict(road_arena_gate.CLASSES)
CLASSES.update({
    "value": road_pursuer.CLASSES["value"],
    "union": road_pursuer.CLASSES["union"],
    "quest": arena_quests.CLASSES["quest"],
    "objective": arena_quests.CLASSES["objective"],
    "go_list": arena_quests.CLASSES["go_list"],
    "quest_picker": arena_quests.CLASSES["quest_picker"],
    "hp": "oCEntityCpntHitPointSettings[266337267](1.5)<[207651625]",
    "life_bar": "oCK7EntityCpntDisplayedLifeBarSettings[303231749](1.1)<[207651625]",
    "hint": "oCK7EntityCpntDisplayedObjectiveSettings[296641996](1.8)<[207651625]",
    "mesh": road_shop.CLASSES["mesh"],
})

# Ids, English, French.
SENTENCES = [
    ("QUEST_ROAD_TITLE", "Mend the courtyard", "Remettre la cour en état"),
    ("QUEST_ROAD_DESC", "Clear the courtyard and find the road.", "Dégagez la cour et trouvez la route."),
    ("QUEST_ROAD_CRATE", "Break the old crate", "Casser la vieille caisse"),
    ("QUEST_ROAD_CRATE_DESC", "It blocks the way to the well.", "Elle bloque le chemin du puits."),
    ("QUEST_ROAD_SIGNS", "Read the road's signs", "Lire les panneaux de la route"),
    ("QUEST_ROAD_SIGNS_DESC", "Three signs stand along the road.", "Trois panneaux bordent la route."),
    # The stranger's three quick sentences, in the order they come.
    ("BUBBLE_STRANGER_1", "The road beyond the gate leads to the arena.", "La route après la porte mène à l'arène."),
    ("BUBBLE_STRANGER_2", "Three signs stand along it: read them all.", "Trois panneaux la bordent : lisez-les tous."),
    ("BUBBLE_STRANGER_3", "That old crate has blocked the well for years.", "Cette vieille caisse bloque le puits depuis des années."),
]


def texts():
    """Texts/RoadQuests.csv."""
    quote = lambda s: '"%s"' % s if "," in s else s
    rows = ["ID,RAW,EN,FR", "FILE_VERSION,,1,1"] + ["%s,%s,%s,%s" % (i, quote(en), quote(en), quote(fr)) for i, en, fr in SENTENCES]
    return "\n".join(rows) + "\n"


def own_texts(block):
    """A block of the arena's writers, its sentences in this level's table."""
    return ["s|(null)=" + TEXTS if line == "s|(null)=" + arena_quests.TEXTS else line for line in block]


def hint_block(w, height, main=True, slot=0):
    """A displayed objective of the road's quest: shown on screen, held at
    the screen's edge with its arrow, unique in its slot."""
    return w.head("Hint", True) + ["b|(null)=0", "s|(null)=", "s|(null)=", "b|(null)=0", "b|(null)=%d" % main, "b|(null)=1",
                                   "b|(null)=1", "f|(null)=" + w.f(height), "u|(null)=%d" % slot,
                                   "(null)=C%d" % w.c["quest_picker"], "{", "s|(null)=" + QUEST, "}"]


def place_hud_content(lines, table, class_index, place_object, object_head, float_text, course_block, class_of):
    """Writes the quest, its two targets, the crate's look and the talker."""
    c = {key: class_index(lines, table, text) for key, text in CLASSES.items()}
    w = enemy_templates.Writer(c, float_text)
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    put = lambda marker, key, block: place_object(lines, table, marker, name(key), lambda index: block, False)
    spawner = lambda marker, entity, at, own: place_object(
        lines, table, marker, name("spawner"), lambda index: road_arena_gate.spawner_block(c, object_head, float_text, entity, at, own), True)

    quest = [put("The road quest's controller: on at start.", "quest",
                 own_texts(arena_quests.quest_block(w, c, "Quest", True, "QUEST_ROAD_TITLE", "QUEST_ROAD_DESC", "", "CheckPoint_Start"))),
             put("The road quest's first objective: break the old crate.", "objective",
                 own_texts(arena_quests.objective_block(w, c, "Crate", True, 1, "QUEST_ROAD_CRATE", "QUEST_ROAD_CRATE_DESC"))),
             put("The road quest's second objective: read the road's three signs.", "objective",
                 own_texts(arena_quests.objective_block(w, c, "Signs", True, SIGNS, "QUEST_ROAD_SIGNS", "QUEST_ROAD_SIGNS_DESC")))]
    spawner("The road quest, Mend the courtyard.", QUEST, QUEST_AT, quest)

    barrel = [put("The old crate's hit points.", "hp",
                  w.head("HitPoints", True) + w.picker("(null)") * 4 + ["f|(null)=" + w.f(BARREL_HIT_POINTS)] +
                  w.union_value("(null)", "", 0, w.f(BARREL_HIT_POINTS), 0, 0)),
              put("The old crate's life bar over it.", "life_bar", w.head("LifeBar", True) + ["f|(null)=" + w.f(LIFE_BAR_HEIGHT)]),
              put("The old crate's hint: the road quest's first objective.", "hint", hint_block(w, BARREL_HINT_HEIGHT, slot=0))]
    spawner("The old crate in front of the spawn: hit points, life bar and hint.", "Barrel", BARREL_AT, barrel)
    geometry = class_of(lines, table, "oCGoCptGeometry")
    collision = class_of(lines, table, "oCGoCptStaticShapeList")
    # The crate's mesh without its collision: nothing walks round it, and
    # the navigation and the pursuer's way stay as they were.
    look = course_block("BarrelLook", BARREL_AT, 0.0, "Crate", 1 << (8 + 4), geometry, collision)
    look = look[:look.index("Collision=C%d" % collision)]
    place_object(lines, table, "The old crate's look.", "oCStaticMeshGO", lambda index: look, True)

    sign = [put("The road sign's hint: the road quest's second objective, behind the spawn's view.", "hint",
                hint_block(w, SIGN_HINT_HEIGHT, slot=1))]
    spawner("The road sign south of the courtyard: the second objective's target.", "RoadSign", SIGN_AT, sign)

    place_object(lines, table, "The stranger idling by the courtyard's west side.", name("mesh"),
                 lambda index: road_shop.keeper_block(c, geometry, float_text, object_head, "Talker", TALKER_AT, TALKER_ROTATION), True)
