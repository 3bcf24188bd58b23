"""The arena's two tutorials, for make_arena_level.py: entities whose
tutorial trigger shows the HUD's tutorial panel while the hero's node
(HeroBody's "Body", flag "Hero") is within their detector's reach, once
each (show-once):

    TutoAttack      where the hero starts: "Attack" (the attack input),
                    its picture ui/Tuto/TutoAttack.png
    TutoInteract    by the coins' ledge east of the start: "Interact" (the
                    interaction input), its picture ui/Tuto/TutoInteract.png
    TutoGrab        north of the entrance, on the way to the first wave, out
                    of TutoAttack's reach and clear of the ring's middle
                    (the heroes, placed by the scene as the level starts,
                    pass there and would spend it): "Grab and throw" (the
                    combo mode's and the grab's inputs), once the grab
                    lesson at the entrance (tools/arena_grab.py) has
                    unlocked the grabs; its picture ui/Tuto/TutoGrab.png

Their titles and descriptions are Texts/Tutorials.csv's, in English and
French; the pictures are written here (64 x 64, our own). Each object is
found again by the marker comment before its block; place_tutorials also
returns the files to write beside the level."""

import os
from pathlib import Path

import road_pursuer
import tarn_png

RESOURCES = Path(__file__).resolve().parent.parent / "TarnResources"
TEXTS = "Tutorials.csv"
CLASSES = {
    "tuto": "oCK7EntityCpntTutorialTriggerSettings[298712980](1.3)<[207651625]",
}
REACH = 2.5
# name, where, picture, the game inputs whose icons show (the second may be
# empty), the texts: id, English, French (title, then description).
TUTORIALS = [
    ("TutoAttack", (-3.0, 0.0, -5.0), "TutoAttack.png", ("Hero Attack", ""),
     ("TUTO_ATTACK_TITLE", "Attack", "Attaque"),
     ("TUTO_ATTACK_DESC", "Strike the Grunts: three blows fell one.", "Frappez les Grunts : trois coups en abattent un.")),
    ("TutoInteract", (6.0, 0.0, -6.0), "TutoInteract.png", ("Hero Interact", ""),
     ("TUTO_INTERACT_TITLE", "Interact", "Interagir"),
     ("TUTO_INTERACT_DESC", "Levers, doors and signs answer the interaction key.",
      "Leviers, portes et panneaux repondent a la touche d'interaction.")),
    ("TutoGrab", (-3.0, 0.0, 1.5), "TutoGrab.png", ("Hero Combo Mode", "Hero Combo Grab Enemy"),
     ("TUTO_GRAB_TITLE", "Grab and throw", "Saisir et lancer"),
     ("TUTO_GRAB_DESC", "With the combo gauge full, turn the combo mode on, hold grab by a Grunt and let go to throw it.",
      "Jauge de combo pleine, passez en mode combo, maintenez la saisie pres d'un Grunt et relachez pour le lancer.")),
]


def picture(name):
    """A 64 x 64 picture: a dark disc rimmed in gold, a sword (attack) or a
    hand's open palm (interaction) or an arrow flung up and away (grab
    and throw) drawn in pale strokes."""
    attack = "Attack" in name
    grab = "Grab" in name

    def pixel(x, y):
        fx, fy = (x + 0.5) / 32.0 - 1.0, (y + 0.5) / 32.0 - 1.0
        r = (fx * fx + fy * fy) ** 0.5
        if r > 1.0:
            return (0, 0, 0, 0)
        if r > 0.88:
            return (230, 180, 70, 255)
        if grab:
            shaft = abs(fx + fy) < 0.1 and -0.6 < fx < 0.45
            head = fx > 0.1 and fy < -0.1 and fx - fy < 1.0 and (fx < 0.45 or fy > -0.45)
            on = shaft or head
        elif attack:
            blade = abs(fx + fy) < 0.1 and -0.6 < fx < 0.5
            guard = abs(fx - fy - 0.5) < 0.09 and abs(fx + fy) < 0.35
            on = blade or guard
        else:
            palm = (fx * fx + (fy - 0.2) ** 2) < 0.16
            fingers = any(abs(fx - k * 0.17) < 0.06 and -0.55 < fy < 0.0 for k in (-2, -1, 0, 1))
            on = palm or fingers
        return (245, 235, 200, 255) if on else (30, 34, 52, 255)
    return pixel


def texts():
    rows = ["ID,RAW,EN,FR", "FILE_VERSION,,1,1"]
    for _, _, _, _, title, desc in TUTORIALS:
        for ident, en, fr in (title, desc):
            quote = lambda t: '"%s"' % t if "," in t or '"' in t else t
            rows.append("%s,%s,%s,%s" % (ident, quote(en), quote(en), quote(fr)))
    return "\n".join(rows[:2] + sorted(rows[2:])) + "\n"


def sentence(ident):
    return ["u|(null)=3", "s|(null)=Texts", "s|(null)=" + TEXTS, "u|(null)=4294967295", "s|(null)=" + ident]


def place_tutorials(lines, table, class_index, place_object, object_head, float_text, writer, classes, gate):
    """Writes the two tutorials; returns {path: bytes} of the pictures and
    {path: text} of their texts."""
    all_classes = dict(classes)
    all_classes.update(CLASSES)
    c = {key: class_index(lines, table, text) for key, text in all_classes.items()}
    w = writer(c, float_text)
    name = lambda key: all_classes[key][:all_classes[key].index("[")]
    for ident, at, png, primary, title, desc in TUTORIALS:
        around = place_object(lines, table, "The %s tutorial's zone: %g m around it." % (ident, REACH), name("around"),
                              lambda index: w.around_within(REACH), False)
        zone = place_object(lines, table, "The %s tutorial's detector of the hero." % ident, name("detector"),
                            lambda index, a=around: w.head("Zone", True) + w.detector_of(road_pursuer.HERO_FLAG, a), False)
        tuto = place_object(lines, table, "The %s tutorial's trigger." % ident, name("tuto"),
                            lambda index, t=title, d=desc, p=png, i=primary: w.head("Tuto", True) + sentence(t[0]) + sentence(d[0]) +
                            w.picker("(null)", "Zone") + ["s|(null)=ui", "s|(null)=Tuto\\\\" + p, "s|(null)=" + i[0], "s|(null)=" + i[1],
                                                           "b|(null)=1"], False)
        place_object(lines, table, "The %s tutorial." % ident, name("spawner"),
                     lambda index, n=ident, a=at, own=[zone, tuto]: gate.spawner_block(c, object_head, float_text, n, a, own), True)


def files():
    """The pictures (written by tarn_png) and the texts, by path."""
    return {RESOURCES / "ui" / "Tuto" / png: picture(png) for _, _, png, _, _, _ in TUTORIALS}, {RESOURCES / "Texts" / TEXTS: texts()}


def write_pictures(check):
    """The pictures; with check, whether each is as it would be written."""
    import tempfile
    same = True
    for path, pixel in files()[0].items():
        path.parent.mkdir(parents=True, exist_ok=True)
        with tempfile.NamedTemporaryFile(delete=False) as tmp:
            tarn_png.write(tmp.name, 64, 64, pixel, gamma=True)
            data = Path(tmp.name).read_bytes()
        os.unlink(tmp.name)
        if not path.exists() or path.read_bytes() != data:
            same = False
            if not check:
                path.write_bytes(data)
    return same
