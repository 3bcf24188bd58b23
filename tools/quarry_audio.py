"""The quarry's combat audio settings, placed by tools/make_quarry_level.py
(one of its yard modules):

    QuarryAudio     the level's one combat audio settings object (1.1): the
                    listener on the heroes (weight 1) 1.5 m above them, the
                    combo intensity on the parameter "Combat_Intensity"
                    (0.25 a combo hit), 0.5 an engaged enemy, falling to 0
                    only after 4 s without enemies

Called through place_yard(lines, table, helpers)."""

CLASS = "oCK7AudioSettingsGo[292334801](1.1)<[5488623]"
LISTENER_WEIGHT, LISTENER_HEIGHT = 1.0, 1.5
PARAMETER = "Combat_Intensity"
COMBO_FACTOR, ATTACKER_FACTOR = 0.25, 0.5
FALL_THRESHOLD, FALL_DELAY = 0.0, 4.0


def audio_block(head, float_text):
    """The object's fields after the game object's, as the text saver
    writes them: weight, height, parameter, the two factors, the two unused
    flags, the fall threshold and delay."""
    f = lambda v: "f|(null)=" + float_text(v)
    return head("QuarryAudio", False) + [f(LISTENER_WEIGHT), f(LISTENER_HEIGHT), "s|(null)=" + PARAMETER, f(COMBO_FACTOR),
                                         f(ATTACKER_FACTOR), "b|(null)=0", "b|(null)=0", f(FALL_THRESHOLD), f(FALL_DELAY)]


def place_yard(lines, table, h):
    # An earlier module may have put a dependency before the table.
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    h["class_index"](lines, table, CLASS)
    h["place_object"](lines, table, "The quarry's combat audio settings.", "oCK7AudioSettingsGo",
                      lambda index: audio_block(h["object_head"], h["float_text"]), True)
