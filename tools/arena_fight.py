"""The hero's side of the arena fight: the rows of the heroes' templates
(tools/hero_templates.py) that make them a target and let them strike:

    Body    its positioning node (root "Body", flag "Hero", radius 0.4),
            which the Grunts' detectors find
    Target  its aggro target, on at start, at its defaults: three weak and
            two strong melee slots, two ranged, one attacker of three
            holding a turn, a 2 m circle, no player input needed
    Reach   a detector of the nearest node flagged "Enemy" within 2.7 m
    Blow    the blow's game damage: 34 hit points, 1.5 s of stun, for
            enemies; a blow that lands gives combo (gain COMBO_GAIN times
            the target's multiplier), which keeps the scene's combat timer
            up while the hero fights
    Strike  a swipe attack of Blow on what Reach finds, one pass per
            activation

A Grunt (100 hit points on Medium) falls to three blows (two on Easy, five
on Hard); each blow puts it in Hitted,
then in Stun while its stun lasts.
"""

import road_pursuer

# Past the Grunts' attack range (2.5 m), so that what strikes him is in reach.
REACH = 2.7
BLOW_AMOUNT, BLOW_STUN = 34.0, 1.5
COMBO_GAIN = 1.0
# The damage filter: of the eight hittable kinds, the blow is for "Enemy"
# (the second), whatever the others.
FILTERS, ENEMY_FILTER = 8, 1

CLASSES = {
    "target": "oCK7EntityCpntAggroTargetSettings[279966451](1.3)<[207651625]",
    "closest": "oCGpnDetectorClosestTraverserSettings[278533198](1.0)<[278500505]",
    "basic_damage": "oCEntityCpntBasicDamageSettings[266681790](1.8)<[207651625]",
    "k7damage": "oCK7EntityCpntDamageSettings[274194110](1.9)<[266681790]",
    "swipe": "oCEntityCpntSwipeAttackSettings[266340559](1.5)<[207651625]",
}


def rows(w, closest):
    """The body's components: name, class key, on at start, auto
    deactivating, the fields after the common head."""
    target = w.union_value("(null)", "", 1, "0", 3, 0) + w.union_value("(null)", "", 1, "0", 2, 0) + \
        w.union_value("(null)", "", 1, "0", 2, 0) + w.value("(null)", 3.0) + w.value("(null)", 2.0) + w.value("(null)", False)
    blow = ["f|(null)=" + w.f(BLOW_AMOUNT), "f|(null)=100", "f|(null)=0", "f|(null)=0", "f|(null)=0", "f|(null)=10", "f|(null)=5"] + \
        w.picker("(null)") + w.picker("(null)") + w.value("(null)", BLOW_AMOUNT) + ["i|(null)=4"] + w.value("(null)", BLOW_STUN) + \
        w.value("(null)") + w.value("(null)") + w.value("(null)", (0.0, 0.0, 0.0)) + w.value("(null)", False) + w.value("(null)", False) + \
        ["u|Vector.Length=%d" % FILTERS] + ["u|Vector[%d]=%d" % (k, 1 if k == ENEMY_FILTER else 2) for k in range(FILTERS)] + \
        w.value("(null)", 5.0) + w.value("(null)", 1.0) + w.value("(null)", 2.0) + ["b|(null)=0", "b|(null)=1", "f|(null)=" + w.f(COMBO_GAIN)]
    return [
        ("Body", "gpn", True, False, w.gpn(road_pursuer.HERO_FLAG)),
        ("Target", "target", True, False, target),
        ("Reach", "detector", True, False, w.detector_of(road_pursuer.ENEMY_FLAG, closest)),
        ("Blow", "k7damage", False, True, blow),
        ("Strike", "swipe", False, True, w.picker("(null)") + w.picker("(null)") + w.picker("(null)", "Blow") + w.picker("(null)", "Reach")),
    ]
