"""The terrace crank holds the clock, for make_arena_level.py (after
tools/arena_logic.py, which places the crank, and tools/arena_quests.py,
which places the clock quest):

    ArenaCrank    turning ("On") also switches on PauseClock, at rest
                  ("Off") ResumeClock: senders of "PAUSE_TIMER" and
                  "RESUME_TIMER" on the scene's entity context
    ArenaClock    two listeners of those scene events (PauseHeard,
                  ResumeHeard), each switching on a sender of the same event
                  on the clock's own entity (PauseTimer, ResumeTimer): a
                  timed objective hears its own entity's events only, so
                  the clock's 120 s stand still while a hero turns the crank

Each object is found again by the marker comment before its block."""

import arena_logic
import arena_quests
import enemy_templates

ENTITY_SCOPE, SCENE_SCOPE = 0, 1
CLASSES = {
    "sender": enemy_templates.CLASSES["sender"],
    "listener": "oCEntityCpntNamedEventListenerSettings[278935827](1.1)<[207651625]",
    "state": arena_logic.CLASSES["state"],
}
EVENTS = (("Pause", "PAUSE_TIMER"), ("Resume", "RESUME_TIMER"))


def add_parts(lines, marker, parts):
    """Appends parts to the entity components of the spawner whose block
    follows the marker comment."""
    start = lines.index("// " + marker)
    settings = next(k for k in range(start, len(lines)) if lines[k].startswith("m_oEntitySettings=C"))
    own = [k for k in range(settings, len(lines)) if lines[k].startswith("u|Vector.Length=")][1]
    count = int(lines[own][len("u|Vector.Length="):])
    lines[own + 1 + count:own + 1 + count] = ["Vector[%d]=&%d" % (count + k, part) for k, part in enumerate(parts)]
    lines[own] = "u|Vector.Length=%d" % (count + len(parts))


def place_pause(lines, table, class_index, place_object, float_text):
    classes = {"picker": enemy_templates.CLASSES["picker"]}
    classes.update(CLASSES)
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = enemy_templates.Writer(c, float_text)
    name = lambda key: classes[key][:classes[key].index("[")]
    put = lambda marker, key, block: place_object(lines, table, marker, name(key), lambda index: block, False)
    sender = lambda cpnt, event, scope: w.head(cpnt, False, True) + ["s|m_sEventName=" + event, "u|m_eScope=%d" % scope]

    # The crank's two states, as arena_logic writes them, each also raising its event.
    put("The terrace crank turning.", "state", arena_logic.state(w, "On", activate=["PauseClock"]))
    put("The terrace crank at rest.", "state", arena_logic.state(w, "Off", activate=["ResumeClock"]))
    add_parts(lines, "The terrace crank, with its hero detector.",
              [put("The terrace crank tells the scene it turns.", "sender", sender("PauseClock", "PAUSE_TIMER", SCENE_SCOPE)),
               put("The terrace crank tells the scene it rests.", "sender", sender("ResumeClock", "RESUME_TIMER", SCENE_SCOPE))])

    clock = []
    for what, event in EVENTS:
        clock.append(put("The clock quest hears the scene's %s." % event, "listener",
                         w.head(what + "Heard", True) + ["s|m_sEventName=" + event, "u|m_eScope=%d" % SCENE_SCOPE] +
                         w.picker("m_oTarget", what + "Timer")))
        clock.append(put("The clock quest tells its own objective %s." % event, "sender", sender(what + "Timer", event, ENTITY_SCOPE)))
    add_parts(lines, "The secondary quest, Beat the clock.", clock)
