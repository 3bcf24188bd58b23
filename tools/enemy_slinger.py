"""The Slinger's stone, for tools/make_enemies_level.py:

    SlingStoneSettings  the stone a Slinger's "Sling" spawns at each throw
                        (tools/enemy_templates.py): its look (Meshes/
                        SlingStone.meshsrc, a fist-sized pebble) and its
                        flight, the game's projectile: no gravity and no
                        drag, so that it flies the straight line it was
                        launched on, for at most STONE_LIFE seconds. Its
                        sweep meets the heroes' bodies and the enemies'
                        boxes; what takes the Slinger's damage (a hero) is
                        hit and the stone goes ("Gone"), what does not (an
                        enemy: the damage is for heroes only) lets it fly
                        on. The ground and the walls stop it where it meets
                        them, and it goes there too.

Values as the level stores them."""

import enemy_templates

CLASSES = dict(enemy_templates.CLASSES)
CLASSES.update({
    "projectile_base": "oCEntityCpntProjectileSettings[267008823](1.2)<[207651625]",
    "projectile": "oCK7EntityCpntProjectileSettings[291638347](1.0)<[267008823]",
    "despawn": "oCEntityCpntDespawnSettings[265043361](1.0)<[207651625]",
})
STONE = enemy_templates.SLING_STONE
# The template's place, apart from the enemies' ones.
AT = (24.0, 0.0, 12.0)
# How long a stone flies at most (s).
STONE_LIFE = 3.0
# The sweep's filter: it meets the heroes' bodies (group 1 << 7, seeing
# 1 << 6) and the enemies' boxes (group 2, seeing 3). The ground's: the
# level's ground and walls (group bit 0, seeing all but bit 0), not the
# enemies' boxes.
SWEEP_GROUP, SWEEP_MASK = (1 << 6) | (1 << 1), (1 << 7) | (1 << 1)
GROUND_GROUP, GROUND_MASK = 1 << 1, 1


def flight(w):
    """The stone's projectile: gone on a hit that counted and on the ground,
    no gravity, no drag, ending at its impact, its life, its two filters."""
    flt = lambda group, mask: ["u|Version=1", "u|PresetId=4294967295", "u|Group=%d" % group, "u|Mask=%d" % mask]
    return w.picker("m_oActivateOnHitCpnt", "Gone") + w.picker("m_oDamageSettingsCpnt") + \
        ["f|m_fGravity=0", "f|m_fDamping=0", "f|m_fStuckInGroundDuration=0", "f|m_fMaxLifeTime=" + w.f(STONE_LIFE)] + \
        flt(SWEEP_GROUP, SWEEP_MASK) + flt(GROUND_GROUP, GROUND_MASK) + w.picker("m_oActivateOnHitGroundCpnt", "Gone") + \
        w.value("m_oCollisionForwardOffset", -0.1) + w.value("m_oCollisionBackwardOffset", 0.1)


def look(w):
    return ["s|(null)=Meshes", "s|(null)=SlingStone.meshsrc", "u|Vector.Length=0", "u|Vector.Length=0", "b|(null)=0", "f|(null)=1",
            "b|(null)=0"] + w.locator() + w.value("(null)", 1.0) + w.value("(null)", "white") + w.value("(null)", True) + \
        w.picker("(null)") + w.value("(null)", (0.0, 0.0, 0.0)) + ["b|(null)=1", "b|(null)=0"]


def place_stone(lines, table, class_index, place_object, object_head, float_text):
    """Writes the stone's template."""
    c = {key: class_index(lines, table, text) for key, text in CLASSES.items()}
    w = enemy_templates.Writer(c, float_text)
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    own = [place_object(lines, table, "The sling stone's look.", name("look"), lambda index: w.head("Look", True) + look(w), False),
           place_object(lines, table, "The sling stone's flight.", name("projectile"), lambda index: w.head("Flight", True) + flight(w), False),
           place_object(lines, table, "The sling stone's end: it goes.", name("despawn"), lambda index: w.head("Gone", False, True), False)]
    place_object(lines, table, "The stone a Slinger throws.", name("settings_go"),
                 lambda index: object_head(STONE, True) + ["f|(null)=" + float_text(v) for v in AT + (0.0, 0.0, 0.0, 1.0)] +
                 ["m_oEntitySettings=C%d" % c["settings"], "{", "u|Vector.Length=0", "u|Vector.Length=%d" % len(own)] +
                 ["Vector[%d]=&%d" % (k, o) for k, o in enumerate(own)] + ["}"], True)


def meshes():
    return {"SlingStone.meshsrc": ["# The stone a Slinger throws: a pebble 0.16 m across, about its centre;",
                                   "# written by tools/enemy_slinger.py.", "shape sphere 0.08 10 6", "at 0 0 0",
                                   "material Materials/Stone.mat.ot"]}
