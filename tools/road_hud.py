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
                  its middle; "TalkerBubble" at his place holds his quick
                  bubble ("Bubble", three sentences, one a time, in turn),
                  which "TalkerTrigger", a detector of the hero in front of
                  him, starts each time the hero walks up
    Elder         a second character, north of the stranger; "ElderTalk"
                  at his place: "ElderTrigger" in front of him activates
                  "Select", a selector by the road quest's stage, which
                  starts one of four one-sentence bubbles (before the
                  quest, while the crate waits, while the badges do, once
                  it is done)
    RoadBadge1..3 three badges by the road sign: each pickup ("Collectible")
                  activates "Count", a progression of the quest's second
                  objective (three to find)
    WestLever     a lever by the west wall ("Lever", a toggle with the
                  HUD's prompts; "On" lets its notched lever "Travel" fall,
                  "Off" raises it again: 1 closed, 0 open, a second either
                  way)
    WestGate      a portcullis against the west wall: "Grab" brings the
                  lever's travel onto its entity, and the portcullis' scale
                  follows it, so it draws up as the lever opens it

Titles are the sentences of Texts/RoadQuests.csv, in English and French.
Each object is found again by the marker comment before its block.
"""

import arena_logic
import arena_pickups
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
TALK_HALF = (1.0, 1.5, 1.0)  # [m] the half size of the zone in front of a character where the hero starts his line
TALKER_TRIGGER = (-3.8, 1.0, 1.0)
ELDER_AT = (-5.0, 0.0, 5.0)
ELDER_TRIGGER = (-3.8, 1.0, 5.0)
BADGES = [("RoadBadge1", (4.5, 0.4, -11.0)), ("RoadBadge2", (5.5, 0.4, -11.0)), ("RoadBadge3", (6.5, 0.4, -11.0))]
BADGE_KIND = 0
LEVER_AT = (-6.8, 0.0, -4.0)
GATE_AT = (-7.6, 2.9, -6.0)  # the portcullis hangs from its top
GATE_ROTATION = (0.0, 0.707106769, 0.0, 0.707106769)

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
    "look": enemy_templates.CLASSES["look"],
    "gpn": enemy_templates.CLASSES["gpn"],
    "locator": enemy_templates.CLASSES["locator"],
    "state": arena_logic.CLASSES["state"],
    "activable": arena_logic.CLASSES["activable"],
    "notched": arena_logic.CLASSES["notched"],
    "progression": arena_logic.CLASSES["progression"],
    "objective_picker": arena_logic.CLASSES["objective_picker"],
    "collectible": arena_pickups.CLASSES["collectible"],
    "bubble": "oCK7EntityCpntQuickBubbleSentencesSettings[298889926](1.0)<[207651625]",
    "selector": "oCK7EntityCpntSelectorByQuestProgressionSettings[289294787](1.2)<[207651625]",
    "grab": "oCK7EntityCpntGrabLeverProgressionValueSettings[295718586](1.0)<[207651625]",
    "delegate": road_shop.CLASSES["delegate"],
    "detector": road_shop.CLASSES["detector"],
    "list": road_shop.CLASSES["list"],
})
INTERACTIONS = arena_logic.TEXTS

# Ids, English, French.
SENTENCES = [
    ("QUEST_ROAD_TITLE", "Mend the courtyard", "Remettre la cour en état"),
    ("QUEST_ROAD_DESC", "Clear the courtyard and find the road.", "Dégagez la cour et trouvez la route."),
    ("QUEST_ROAD_CRATE", "Break the old crate", "Casser la vieille caisse"),
    ("QUEST_ROAD_CRATE_DESC", "It blocks the way to the well.", "Elle bloque le chemin du puits."),
    ("QUEST_ROAD_SIGNS", "Find the three lost badges", "Trouver les trois insignes perdus"),
    ("QUEST_ROAD_SIGNS_DESC", "They lie by the road sign.", "Ils sont près du panneau de la route."),
    # The stranger's three quick sentences, in the order they come.
    ("BUBBLE_STRANGER_1", "The road beyond the gate leads to the arena.", "La route après la porte mène à l'arène."),
    ("BUBBLE_STRANGER_2", "Three signs stand along it: read them all.", "Trois panneaux la bordent : lisez-les tous."),
    ("BUBBLE_STRANGER_3", "That old crate has blocked the well for years.", "Cette vieille caisse bloque le puits depuis des années."),
    # The elder's line at each stage of the road quest.
    ("BUBBLE_ELDER_BEFORE", "Nothing to mend yet.", "Rien à réparer pour l'instant."),
    ("BUBBLE_ELDER_CRATE", "That old crate must go first.", "Cette vieille caisse doit partir d'abord."),
    ("BUBBLE_ELDER_SIGNS", "Now find the three badges by the road sign.", "Trouvez maintenant les trois insignes près du panneau."),
    ("BUBBLE_ELDER_DONE", "The courtyard looks fine again. Thank you!", "La cour a retrouvé belle allure. Merci !"),
]
# The elder's selector targets: the stage, its bubble and its sentence.
ELDER_LINES = [(0, "Before", "BUBBLE_ELDER_BEFORE"), (1, "CrateLine", "BUBBLE_ELDER_CRATE"), (2, "SignsLine", "BUBBLE_ELDER_SIGNS"),
               (7, "DoneLine", "BUBBLE_ELDER_DONE")]
STRANGER_LINES = ["BUBBLE_STRANGER_1", "BUBBLE_STRANGER_2", "BUBBLE_STRANGER_3"]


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


def sentence(text_id):
    return ["u|(null)=3", "s|(null)=Texts", "s|(null)=" + TEXTS, "u|(null)=4294967295", "s|(null)=" + text_id]


def bubble_block(w, name, text_ids):
    """Quick bubble sentences, off at start, saved (a trigger's call
    activates its record)."""
    return saved(w.head(name, False)) + ["u|Vector.Length=%d" % len(text_ids)] + sum((sentence(t) for t in text_ids), [])


def saved(head):
    head[head.index("b|m_bSavable=0")] = "b|m_bSavable=1"
    return head


def selector_block(w, c, targets):
    """A selector by the road quest's stage; targets: stage -> component.
    Stored order: the quest, targets 0 to 4, 7, then 5 and 6."""
    return saved(w.head("Select", False, True)) + ["(null)=C%d" % c["quest_picker"], "{", "s|(null)=" + QUEST, "}"] + \
        sum((w.picker("(null)", targets.get(k, "")) for k in (0, 1, 2, 3, 4, 7, 5, 6)), [])


def badge_block(w):
    """A badge that spins where it stands; its pickup activates "Count"."""
    block = arena_pickups.collectible(w, BADGE_KIND, False)
    at = [k for k, line in enumerate(block) if line == "f|(null)=1.20000005"][0] + 1
    return block[:at] + w.picker("(null)", "Count") + block[at + len(w.picker("(null)")):]


def talk_trigger(lines, table, place_object, name, c, detector_block, float_text, spawner, cpnt, centre):
    """A detector of the hero in front of a character: each time the hero
    walks in, the delegate activates the saved component cpnt of the
    entity of spawner."""
    call = place_object(lines, table, "%s's call: the line starts." % name, name_of("delegate"),
                        lambda index: ["b|(null)=1", "f|m_fDelay=0", "u|(null)=3", "u|(null)=%d" % road_shop.SC_ACTIVATE,
                                       "i|(null)=%d" % road_shop.signed(road_shop.hash_id(cpnt)), "i|(null)=2", "s|(null)=level:" + spawner,
                                       "b|(null)=0"], False)
    block = [line if line != "(null)=C0" else "(null)=C%d" % c["list"] for line in detector_block(name, centre, TALK_HALF, call)]
    # Each visit starts the line again: detection does not stop at the first.
    block[[k for k, line in enumerate(block) if line == "b|(null)=1"][-1]] = "b|(null)=0"
    place_object(lines, table, "%s: each time the hero walks up." % name, name_of("detector"), lambda index: block, True)


def name_of(key):
    return CLASSES[key][:CLASSES[key].index("[")]


def place_hud_content(lines, table, class_index, place_object, object_head, float_text, course_block, class_of, detector_block):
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
    talk = [put("The stranger's three quick sentences.", "bubble", bubble_block(w, "Bubble", STRANGER_LINES))]
    spawner("The stranger's talk, at his place.", "TalkerBubble", TALKER_AT, talk)
    talk_trigger(lines, table, place_object, "TalkerTrigger", c, detector_block, float_text, "TalkerBubble", "Bubble", TALKER_TRIGGER)

    place_object(lines, table, "The elder idling north of the stranger.", name("mesh"),
                 lambda index: road_shop.keeper_block(c, geometry, float_text, object_head, "Elder", ELDER_AT, TALKER_ROTATION), True)
    elder = [put("The elder's line at the quest stage %d." % stage, "bubble", bubble_block(w, line, [text]))
             for stage, line, text in ELDER_LINES]
    elder += [put("The elder's selector by the road quest's stage.", "selector",
                  selector_block(w, c, {stage: line for stage, line, text in ELDER_LINES}))]
    spawner("The elder's talk, at his place.", "ElderTalk", ELDER_AT, elder)
    talk_trigger(lines, table, place_object, "ElderTrigger", c, detector_block, float_text, "ElderTalk", "Select", ELDER_TRIGGER)

    for badge, at in BADGES:
        own = [put("The look of %s." % badge, "look", w.head("Look", True) + arena_pickups.look(w, "ArenaCoin")),
               put("The pickup of %s." % badge, "collectible", badge_block(w)),
               put("%s counts one for the road quest's badges." % badge, "progression",
                   w.head("Count", False, True) + arena_logic.objective_picker(c, QUEST, "Signs") + w.union_value("(null)", "", 1, "0", 1, 0))]
        spawner("The badge %s by the road sign." % badge, badge, at, own)

    lever = [put("The west lever: a toggle with the HUD's prompts.", "activable",
                 arena_logic.activable(w, "Lever", False, "PROMPT_LEVER_PULL", "PROMPT_LEVER_PUSH")),
             put("The west lever pulled: its travel falls, the gate opens.", "state", arena_logic.state(w, "On", deactivate=["Travel"])),
             put("The west lever pushed back: the gate closes.", "state", arena_logic.state(w, "Off", activate=["Travel"])),
             put("The west lever's travel down: one second each way, closed at start.", "notched",
                 w.head("Travel", True) + w.value("(null)", 1.0) + w.value("(null)", 1.0)),
             put("The west lever's post.", "look", w.head("Look", True) + arena_logic.look(w, "ArenaLever")),
             put("The west lever's node: an activable for the heroes' detectors.", "gpn",
                 w.head("Node", True) + w.gpn(arena_logic.ACTIVABLE_FLAG))]
    spawner("The west lever by the west wall.", "WestLever", LEVER_AT, lever)
    gate = [put("The west gate's lever travel, from the west lever's entity.", "grab",
                w.head("Grab", True) + ["i|(null)=2", "s|(null)=level:WestLever"]),
            put("The west gate's portcullis: its scale is the lever's travel down.", "look",
                w.head("Portcullis", True) + arena_logic.look(w, "ArenaPortcullis", scale_from="Grab"))]
    place_object(lines, table, "The west gate against the west wall.", name("spawner"),
                 lambda index: turned(road_arena_gate.spawner_block(c, object_head, float_text, "WestGate", GATE_AT, gate), float_text,
                                      GATE_ROTATION), True)


def turned(block, float_text, rotation):
    """A spawner block with its rotation (the 4th to 7th of its own floats)."""
    floats = [k for k, line in enumerate(block) if line.startswith("f|(null)=")]
    for axis in range(4):
        block[floats[3 + axis]] = "f|(null)=" + float_text(rotation[axis])
    return block
