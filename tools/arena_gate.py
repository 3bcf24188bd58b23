"""The arena's exit gate and the lever it frees, for make_arena_level.py
(after tools/arena_waves.py and tools/arena_logic.py, before
tools/arena_saved_states.py).

The ring's southern gap is both where the heroes come in and the way on to
the quarry (tools/arena_quarry_exit.py). While the waves run it is shut:

    GruntSpawner  the first wave's start (Wave1Start) also switches on
                  ShutSender, which raises "ARENA_GATE_SHUT" on the scene;
                  the arena cleared (ArenaOpen, the last wave's end) raises
                  "ARENA_OPEN" (OpenSender) and switches the entrance's
                  detector off. ArenaOpen is saved: a save of a cleared
                  arena starts no wave.
    ArenaExitGate atop the gap, inside the ring's wall: "Bars" (the
                  portcullis' mesh) and "Blocker" (a box the heroes and the
                  enemies run into), both off at start; "Shut" holds them on.
                  "ShutHeard" switches Shut on at "ARENA_GATE_SHUT";
                  "OpenHeard" switches "Opened" on at "ARENA_OPEN", which
                  switches Shut and ShutHeard off for good. Opened is saved.
    ArenaGate     its lever ("Lever", the activable) is off until
                  "ARENA_OPEN" (its "OpenHeard"): before that a hero gets no
                  prompt and the key does nothing; it is saved, so a cleared
                  arena's save keeps it usable.

Each object is found again by the marker comment before its block."""

import arena_clock_pause
import arena_logic
import enemy_templates
import quarry_movers

SHUT_EVENT = "ARENA_GATE_SHUT"
OPEN_EVENT = "ARENA_OPEN"
SCENE_SCOPE = 1
# The gate's entity: in the gap (the ring's block due south), against the
# wall's inner face, before the quarry's exit zone (z -17.2 to -15.8).
# The portcullis' mesh hangs from its top (tools/arena_logic.py): the
# entity stands at the top of the gap, and the bars on its node.
BARS_TOP = 2.9
GATE_NAME = "ArenaExitGate"
GATE_AT = (0.0, BARS_TOP, -14.6)
# The blocker's half extents: the gap's width, above a hero's head, thin;
# its volume rides the entity's graphic object (the bars, the only one),
# its centre half its height above the floor.
BLOCKER_HALF = (1.6, 1.5, 0.15)
BLOCKER_RAISED = BLOCKER_HALF[1] - BARS_TOP

WAVES_MARKER = "The arena's waves, 4 m north of the centre."
START_MARKER = "The first hero in at the entrance: the first wave, once."
OPEN_MARKER = "The arena cleared: the last wave's end."
LEVER_MARKER = "The arena gate's lever: a toggle with the HUD's prompts."
LEVER_GATE_MARKER = "The arena's gate and its lever, in the ring's northern wall."

CLASSES = {
    "sender": enemy_templates.CLASSES["sender"],
    "listener": arena_clock_pause.CLASSES["listener"],
    "state": arena_logic.CLASSES["state"],
    "volume": quarry_movers.CLASSES["volume"],
}


def block_after(lines, marker):
    """The first and last lines of the object block after the marker."""
    start = lines.index("// " + marker) + 1
    depth, k = 0, start + 1
    while True:
        depth += {"{": 1, "}": -1}.get(lines[k], 0)
        if depth == 0:
            return start, k
        k += 1


def set_flag(lines, marker, flag, value):
    """The head flag (m_bActivateOnStart, m_bSavable, ...) of the component
    whose block follows the marker."""
    first, last = block_after(lines, marker)
    at = next(k for k in range(first, last) if lines[k].startswith("b|%s=" % flag))
    lines[at] = "b|%s=%d" % (flag, value)


def replace_state(lines, marker, w, name, auto_off, lists):
    """The state component after the marker written again with its six
    lists (activate and deactivate on activation, ..., as arena_logic's)."""
    first, last = block_after(lines, marker)
    head = lines[first:first + 2]
    savable = "b|m_bSavable=1" in lines[first:last]
    body = w.head(name, False, auto_off) + sum((w.names(names) for names in lists), [])
    if savable:
        body[body.index("b|m_bSavable=0")] = "b|m_bSavable=1"
    lines[first:last + 1] = head + body + ["}"]


def place_gate(lines, table, class_index, place_object, object_head, float_text, writer_class, writer_classes, gate):
    classes = dict(gate.CLASSES)
    classes.update({key: writer_classes[key] for key in ("look", "value", "union", "picker")})
    classes.update(CLASSES)
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = writer_class(c, float_text)
    name = lambda key: classes[key][:classes[key].index("[")]
    put = lambda marker, key, block: place_object(lines, table, marker, name(key), lambda index: block, False)
    sender = lambda cpnt, event: w.head(cpnt, False, True) + ["s|m_sEventName=" + event, "u|m_eScope=%d" % SCENE_SCOPE]
    listener = lambda cpnt, event, target: w.head(cpnt, True) + ["s|m_sEventName=" + event, "u|m_eScope=%d" % SCENE_SCOPE] + \
        w.picker("m_oTarget", target)

    # The waves' entity tells the scene when the gate shuts and when the arena is cleared.
    arena_clock_pause.add_parts(lines, WAVES_MARKER,
                                [put("The first wave's start tells the scene the gate shuts.", "sender", sender("ShutSender", SHUT_EVENT)),
                                 put("The arena cleared tells the scene.", "sender", sender("OpenSender", OPEN_EVENT))])
    replace_state(lines, START_MARKER, w, "Wave1Start", True, [["Wave", "ShutSender"], ["Entrance"], [], [], [], []])
    replace_state(lines, OPEN_MARKER, w, "ArenaOpen", False, [["OpenSender"], ["Entrance"], [], [], [], []])
    set_flag(lines, OPEN_MARKER, "m_bSavable", 1)

    shut = [put("The exit gate's bars.", "look", w.head("Bars", False) + arena_logic.look(w, "ArenaPortcullis")),
            put("The exit gate's blocker: a box across the gap.", "volume",
                w.head("Blocker", False) + quarry_movers.box_volume(w, c, BLOCKER_HALF, raised=BLOCKER_RAISED)),
            put("The exit gate shut: its bars and its blocker on.", "state",
                w.head("Shut", False) + sum((w.names(n) for n in [["Bars", "Blocker"], [], [], [], [], ["Bars", "Blocker"]]), [])),
            put("The exit gate hears the first wave's start.", "listener", listener("ShutHeard", SHUT_EVENT, "Shut")),
            put("The exit gate hears the arena cleared.", "listener", listener("OpenHeard", OPEN_EVENT, "Opened")),
            put("The exit gate opened for good: saved.", "state",
                w.head("Opened", False) + sum((w.names(n) for n in [[], ["Shut", "ShutHeard"], [], [], [], []]), []))]
    set_flag(lines, "The exit gate opened for good: saved.", "m_bSavable", 1)
    place_object(lines, table, "The arena's exit gate, in the ring's southern gap.", name("spawner"),
                 lambda index: gate.spawner_block(c, object_head, float_text, GATE_NAME, GATE_AT, shut), True)

    # The lever waits for the arena cleared.
    set_flag(lines, LEVER_MARKER, "m_bActivateOnStart", 0)
    set_flag(lines, LEVER_MARKER, "m_bSavable", 1)
    arena_clock_pause.add_parts(lines, LEVER_GATE_MARKER,
                                [put("The gate's lever hears the arena cleared.", "listener", listener("OpenHeard", OPEN_EVENT, "Lever"))])
