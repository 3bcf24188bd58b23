"""What the enemies drop, for make_enemies_level.py.

    DropHealthSettings  the health pickup a Brute drops where it dies (its
                  Dead state switches its "Drop" spawner on,
                  tools/enemy_templates.py): the pickup look and a health
                  collectible of HEALTH hit points, not saved

A big enemy's fall gives the heroes back some of what its blows took.
"""

import arena_pickups
import enemy_templates

HEALTH_MODEL = "DropHealthSettings"
HEALTH = 3
# The collectible kind of a health pickup.
HEALTH_KIND = 1
# The template's place, apart from the enemies' ones.
AT = (21.0, 0.0, 12.0)
# The templates that drop it.
DROPPERS = ("Brute", "WaveBrute")


def place_drops(lines, table, class_index, place_object, object_head, float_text):
    """Writes the dropped health pickup's template."""
    classes = dict(enemy_templates.CLASSES, collectible=arena_pickups.CLASSES["collectible"])
    c = {key: class_index(lines, table, text) for key, text in classes.items()}
    w = enemy_templates.Writer(c, float_text)
    name = lambda key: classes[key][:classes[key].index("[")]
    own = [place_object(lines, table, "The dropped health pickup's look.", name("look"),
                        lambda index: w.head("Look", True) + arena_pickups.look(w, "ArenaPickup"), False),
           place_object(lines, table, "The dropped health pickup's collectible.", name("collectible"),
                        lambda index: arena_pickups.collectible(w, HEALTH_KIND, False, HEALTH), False)]
    place_object(lines, table, "The health pickup a Brute drops where it dies.", name("settings_go"),
                 lambda index: object_head(HEALTH_MODEL, True) + ["f|(null)=" + float_text(v) for v in AT + (0.0, 0.0, 0.0, 1.0)] +
                 ["m_oEntitySettings=C%d" % c["settings"], "{", "u|Vector.Length=0", "u|Vector.Length=%d" % len(own)] +
                 ["Vector[%d]=&%d" % (k, o) for k, o in enumerate(own)] + ["}"], True)
