"""The quests' block writers, shared by the levels that carry quests
(tools/arena_quests.py, tools/quarry_quests.py, tools/road_hud.py), and
Texts/Quests.csv, which holds the arena's and the quarry's sentences: each
level's script writes the whole file, so both give the same one."""

TEXTS = "Quests.csv"

CLASSES = {
    "quest": "oCK7EntityCpntQuestControllerSettings[283267033](1.7)<[207651625]",
    "objective": "oCK7EntityCpntQuestObjectiveSettings[283270681](1.10)<[207651625]",
    "go_list": "oCGoPtrList[286099591](1.0)<[1941868]",
    "quest_picker": "oCK7QuestPicker[283362576](1.0)<[1941868]",
    "objective_picker": "oCK7QuestObjectivePicker[283611994](1.0)<[283362576]",
    "progression": "oCK7EntityCpntQuestObjectiveProgressionSettings[283612098](1.0)<[207651625]",
    "activator": "oCK7EntityCpntQuestActivatorSettings[283595805](1.0)<[207651625]",
    "failure": "oCK7EntityCpntQuestFailureSettings[283595817](1.0)<[207651625]",
    "objective_listener": "oCK7EntityCpntQuestObjectiveListenerSettings[283611740](1.0)<[207651625]",
}


def texts():
    """Texts/Quests.csv: the arena's sentences, then the quarry's."""
    import arena_quests
    import quarry_quests
    quote = lambda s: '"%s"' % s if "," in s else s
    rows = ["ID,RAW,EN,FR", "FILE_VERSION,,1,1"] + ["%s,%s,%s,%s" % (i, quote(en), quote(en), quote(fr))
                                                   for i, en, fr in arena_quests.SENTENCES + quarry_quests.SENTENCES]
    return "\n".join(rows) + "\n"


def sentence(text_id):
    return ["u|(null)=3", "s|(null)=Texts", "s|(null)=" + (TEXTS if text_id else ""), "u|(null)=4294967295", "s|(null)=" + text_id]


def saved(head):
    head[head.index("b|m_bSavable=0")] = "b|m_bSavable=1"
    return head


def quest_block(w, c, name, main, title, desc, on_start_cpnt, checkpoint):
    """Complete, abort, fail, start pickers, title, main flag, description,
    secondary-can-save, checkpoint spawner, chapter (the first; only a secondary quest reads it). A main
    quest is on at start; a secondary one waits for its activator."""
    return saved(w.head(name, main)) + w.picker("(null)") + w.picker("(null)") + w.picker("(null)") + w.picker("(null)", on_start_cpnt) + \
        sentence(title) + ["b|(null)=%d" % main] + sentence(desc) + \
        ["b|(null)=%d" % (not main), "i|(null)=2", "s|(null)=level:" + checkpoint, "i|(null)=0"]


def objective_block(w, c, name, on_start, required, title, desc, on_complete="", timer=0.0, on_time_out=""):
    return saved(w.head(name, on_start)) + w.union_value("(null)", "", 1, "0", required, 0) + w.picker("(null)", on_complete) + \
        sentence(title) + ["(null)=C%d" % c["go_list"], "{", "u|Vector.Length=0", "}"] + sentence(desc) + \
        ["b|(null)=%d" % (timer > 0), "b|(null)=0", "f|(null)=" + w.f(timer if timer > 0 else 60.0)] + w.picker("(null)", on_time_out) + \
        w.picker("(null)") + ["(null)=C%d" % c["go_list"], "{", "u|Vector.Length=0", "}", "b|(null)=0", "b|(null)=0"]


def objective_picker(c, quest, objective):
    return ["(null)=C%d" % c["objective_picker"], "{", "s|(null)=" + quest, "s|(null)=%s - %s" % (quest, objective), "}"]


def progression_block(w, c, name, quest, objective):
    return w.head(name, False, True) + objective_picker(c, quest, objective) + w.union_value("(null)", "", 1, "0", 1, 0)


def action_block(w, c, name, quest, then=""):
    head = w.head(name, False, True)
    if then:
        # The base's activation target: what activates with it.
        at = head.index("m_oActivationTarget=C%d" % c["picker"])
        head[at + 2:at + 4] = ["s|(null)=" + then, "s|(null)=" + then]
    return head + ["(null)=C%d" % c["quest_picker"], "{", "s|(null)=" + quest, "}"]
