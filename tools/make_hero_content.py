#!/usr/bin/env python3
"""Writes the heroes' and the dog's authored content in TarnResources/:

    Materials/<Hero><k>.mat.ot, <Hero>Skin.mat.ot   their materials
    Meshes/<Hero>.meshsrc, <Hero>1.meshsrc, <Hero>2.meshsrc
                                   the skinned recipes of costumes 0, 1, 2
    Meshes/Pipkin.meshsrc          the dog
    Animations/<Hero>.animset and <Hero><Clip>.animsrc

Brannic (1.75 m, a sword) and Gorvald (1.95 m, broad, a hammer) share one
skeleton of 16 bones in their own proportions; the dog has 10. Standing on
y = 0, facing +z, the left (_L) on +x. Every clip keys every bone, bind
translations from the parent; rotations are about one axis per key.

The events of an attack or a dash ("ALLOW_INTERRUPT_BY_ATTACK", ...) are
raised by the clip's animatic in the heroes' templates, at the times
EVENTS gives (tools/hero_templates.py); each source names them in its head.

    python3 tools/make_hero_content.py            # rewrites the files
    python3 tools/make_hero_content.py --check    # exit 1 if one would change
"""

import sys
from pathlib import Path

RESOURCES = Path(__file__).resolve().parent.parent / "TarnResources"

# --- skeletons -----------------------------------------------------------------------------


def hero_bones(h, w):
    """The heroes' 16 bones for a height scale h and a width scale w."""
    return [
        ("Hips", "-", (0, 0.86 * h, 0)), ("Spine", "Hips", (0, 0.14 * h, 0)), ("Chest", "Spine", (0, 0.18 * h, 0)),
        ("Neck", "Chest", (0, 0.18 * h, 0)), ("Head", "Neck", (0, 0.09 * h, 0)),
        ("UpperArm_L", "Chest", (0.2 * w, 0.14 * h, 0)), ("LowerArm_L", "UpperArm_L", (0, -0.27 * h, 0)),
        ("UpperArm_R", "Chest", (-0.2 * w, 0.14 * h, 0)), ("LowerArm_R", "UpperArm_R", (0, -0.27 * h, 0)),
        ("Weapon", "LowerArm_R", (0, -0.27 * h, 0.05)),
        ("UpperLeg_L", "Hips", (0.1 * w, -0.05 * h, 0)), ("LowerLeg_L", "UpperLeg_L", (0, -0.41 * h, 0)),
        ("Foot_L", "LowerLeg_L", (0, -0.38 * h, 0)),
        ("UpperLeg_R", "Hips", (-0.1 * w, -0.05 * h, 0)), ("LowerLeg_R", "UpperLeg_R", (0, -0.41 * h, 0)),
        ("Foot_R", "LowerLeg_R", (0, -0.38 * h, 0)),
    ]


DOG_BONES = [
    ("Hips", "-", (0, 0.36, -0.18)), ("Spine", "Hips", (0, 0.02, 0.18)), ("Chest", "Spine", (0, 0.0, 0.18)),
    ("Neck", "Chest", (0, 0.08, 0.08)), ("Head", "Neck", (0, 0.08, 0.06)), ("Tail", "Hips", (0, 0.04, -0.08)),
    ("LegFront_L", "Chest", (0.08, -0.06, 0)), ("LegFront_R", "Chest", (-0.08, -0.06, 0)),
    ("LegBack_L", "Hips", (0.08, -0.06, 0)), ("LegBack_R", "Hips", (-0.08, -0.06, 0)),
]


class Hero:
    def __init__(self, name, h, w, colours, skin, weapon, clips):
        self.name, self.h, self.w, self.colours, self.skin, self.weapon = name, h, w, colours, skin, weapon
        self.bones = hero_bones(h, w)
        self.clips = clips


COMMON_CLIPS = ["Idle", "Walk", "Run", "Attack1", "Attack2", "Attack3", "Attack4", "Attack5", "Hit", "Stun", "Dash",
                "Fall", "Land", "Slide", "Swim", "Carry", "Down", "Revive"]
HEROES = [
    # Brannic: a blue tunic (costume 0), green (1), red (2); a sword.
    Hero("Brannic", 1.0, 1.0, [(0.15, 0.3, 0.75), (0.2, 0.55, 0.25), (0.7, 0.15, 0.15)], (0.9, 0.7, 0.55),
         (0.03, 0.7, 0.06), COMMON_CLIPS + ["Drink"]),
    # Gorvald: a brown jerkin (0), grey mail (1), a dark green coat (2); a hammer.
    Hero("Gorvald", 1.11, 1.3, [(0.45, 0.3, 0.15), (0.5, 0.5, 0.55), (0.15, 0.35, 0.2)], (0.8, 0.6, 0.45),
         (0.18, 0.2, 0.18), COMMON_CLIPS + ["LoadDolmar", "CrushDolmar"]),
]
DOG_CLIPS = ["Idle", "Run", "Bark", "Bite", "Sit"]
DOG_COLOUR, DOG_NOSE = (0.55, 0.4, 0.25), (0.1, 0.08, 0.07)

# The named events of the fighting clips: (time in s, event). The attack
# opens the next attack and the dash from its hit on, the dash is
# invulnerable while it rushes; the fifth attack is the grab's reach for an
# enemy, the fourth its throw (the held enemy let go on its swing).
EVENTS = {
    "Attack1": [(0.25, "ALLOW_INTERRUPT_BY_ATTACK"), (0.3, "ALLOW_INTERRUPT_BY_DASH"), (0.45, "ALLOW_INTERRUPT_BY_LEFT_STICK")],
    "Attack2": [(0.25, "ALLOW_INTERRUPT_BY_ATTACK"), (0.3, "ALLOW_INTERRUPT_BY_DASH"), (0.45, "ALLOW_INTERRUPT_BY_LEFT_STICK")],
    "Attack3": [(0.3, "ALLOW_INTERRUPT_BY_ATTACK"), (0.35, "ALLOW_INTERRUPT_BY_DASH"), (0.5, "ALLOW_INTERRUPT_BY_LEFT_STICK")],
    "Attack4": [(0.2, "COMBO_CARRY_ENEMY_RELEASE_ENEMY"), (0.35, "ALLOW_INTERRUPT_BY_ATTACK"), (0.4, "ALLOW_INTERRUPT_BY_DASH"),
                (0.55, "ALLOW_INTERRUPT_BY_LEFT_STICK")],
    "Attack5": [(0.2, "COMBO_CARRY_ENEMY_TRY_GRAB")],
    "Dash": [(0.0, "START_INVULNERABILITY_FRAME"), (0.3, "END_INVULNERABILITY_FRAME"), (0.35, "ALLOW_INTERRUPT_BY_ATTACK"),
             (0.4, "ALLOW_INTERRUPT_BY_LEFT_STICK")],
}

# --- materials ------------------------------------------------------------------------------


def f(v):
    return ("%.9g" % v) if v != int(v) else "%d" % v


def material(colour, roughness):
    """The walker's material with this colour and roughness."""
    lines = (RESOURCES / "Materials/Walker.mat.ot").read_text().split("\n")
    at = lines.index("s|(null)=u_color") + 2
    lines[at:at + 4] = ["f|(null)=" + f(c) for c in colour + (1.0,)]
    at = lines.index("s|(null)=u_Roughness") + 2
    lines[at] = "f|(null)=" + f(roughness)
    return "\n".join(lines)


# --- meshes ---------------------------------------------------------------------------------


def world(bones, name):
    """A bone's bind position in the mesh."""
    by = {b[0]: b for b in bones}
    x = y = z = 0.0
    while name != "-":
        _, parent, t = by[name]
        x, y, z = x + t[0], y + t[1], z + t[2]
        name = parent
    return x, y, z


def shape(kind, sizes, at, mat, skin):
    return ["shape %s %s" % (kind, " ".join(f(round(s, 4)) if isinstance(s, float) else str(s) for s in sizes)),
            "at %s" % " ".join(f(round(v, 4)) for v in at), "material Materials/%s.mat.ot" % mat, "skin " + skin]


def hero_mesh(hero, costume):
    h, w, b = hero.h, hero.w, hero.bones
    body, skin = "%s%d" % (hero.name, costume), hero.name + "Skin"
    p = lambda name: world(b, name)
    out = ["# %s, costume %d: %.2f m tall; generated by tools/make_hero_content.py." % (hero.name, costume, 1.75 * h),
           "# Its skeleton is the one its clips play (Animations/%s.animset)." % hero.name]
    out += ["bone %-11s %-11s %s" % (n, parent, " ".join(f(round(v, 4)) for v in t)) for n, parent, t in b]
    hip, chest = p("Hips"), p("Chest")
    out += ["", "# Pelvis and torso."]
    out += shape("box", (0.3 * w, 0.18 * h, 0.18 * w), hip, body, "Hips")
    out += shape("box", (0.32 * w, 0.4 * h, 0.2 * w), (0, hip[1] + 0.3 * h, 0), body,
                 "Spine Chest %s %s" % (f(round(hip[1] + 0.1 * h, 4)), f(round(chest[1] + 0.1 * h, 4))))
    out += ["", "# Neck and head."]
    out += shape("column", (0.05 * w, 0.11 * h, 12), (0, p("Neck")[1] - 0.02 * h, 0), skin, "Neck")
    out += shape("sphere", (0.11 * h, 16, 10), (0, p("Head")[1] + 0.1 * h, 0.01), skin, "Head")
    for side in ("_L", "_R"):
        ua, la = p("UpperArm" + side), p("LowerArm" + side)
        out += ["", "# Arm%s." % side]
        out += shape("box", (0.08 * w, 0.28 * h, 0.08 * w), (ua[0] + 0.01 * (1 if side == "_L" else -1), ua[1] - 0.14 * h, 0), body,
                     "UpperArm" + side)
        out += shape("column", (0.035 * w, 0.27 * h, 12), (la[0] + 0.01 * (1 if side == "_L" else -1), la[1] - 0.27 * h, 0), skin,
                     "LowerArm" + side)
        ul, ll, ft = p("UpperLeg" + side), p("LowerLeg" + side), p("Foot" + side)
        out += ["", "# Leg%s: the thigh's lower end follows the shin." % side]
        out += shape("box", (0.12 * w, 0.43 * h, 0.12 * w), (ul[0], ul[1] - 0.22 * h, 0), body,
                     "UpperLeg%s LowerLeg%s %s %s" % (side, side, f(round(ll[1] + 0.14 * h, 4)), f(round(ll[1], 4))))
        out += shape("column", (0.05 * w, 0.36 * h, 12), (ll[0], ft[1] + 0.04 * h, 0), skin, "LowerLeg" + side)
        out += shape("box", (0.1 * w, 0.055 * h, 0.22 * w), (ft[0], 0.0277 * h, 0.05 * w), body, "Foot" + side)
    wp = p("Weapon")
    out += ["", "# The weapon, held along -y from the right hand."]
    out += shape("box", (hero.weapon[0] * w, hero.weapon[1] * h, hero.weapon[2] * w), (wp[0], wp[1] - hero.weapon[1] * h / 2, wp[2]),
                 "Metal" if hero.name == "Brannic" else "Stone", "Weapon")
    if costume == 1:
        out += ["", "# Costume 1: a hood."]
        out += shape("sphere", (0.125 * h, 16, 10), (0, p("Head")[1] + 0.13 * h, -0.02), body, "Head")
    if costume == 2:
        out += ["", "# Costume 2: shoulder plates."]
        for side in ("_L", "_R"):
            ua = p("UpperArm" + side)
            out += shape("box", (0.14 * w, 0.06 * h, 0.16 * w), (ua[0], ua[1] + 0.02 * h, 0), body, "Chest")
    return "\n".join(out) + "\n"


def dog_mesh():
    p = lambda name: world(DOG_BONES, name)
    out = ["# Pipkin, the dog: 0.55 m at the head, 0.8 m long; generated by tools/make_hero_content.py.",
           "# Its skeleton is the one its clips play (Animations/Pipkin.animset)."]
    out += ["bone %-11s %-11s %s" % (n, parent, " ".join(f(round(v, 4)) for v in t)) for n, parent, t in DOG_BONES]
    hip, chest = p("Hips"), p("Chest")
    out += ["", "# Body: hips to chest."]
    out += shape("box", (0.2, 0.18, 0.26), (0, hip[1] - 0.09, hip[2] + 0.06), "Pipkin", "Hips")
    out += shape("box", (0.22, 0.2, 0.26), (0, chest[1] - 0.1, chest[2] - 0.04), "Pipkin", "Chest")
    out += ["", "# Neck, head, snout and nose."]
    out += shape("column", (0.05, 0.1, 10), (0, p("Neck")[1] - 0.04, p("Neck")[2]), "Pipkin", "Neck")
    hd = p("Head")
    out += shape("sphere", (0.09, 14, 8), (0, hd[1] + 0.02, hd[2]), "Pipkin", "Head")
    out += shape("box", (0.08, 0.07, 0.12), (0, hd[1] - 0.02, hd[2] + 0.1), "Pipkin", "Head")
    out += shape("sphere", (0.025, 8, 6), (0, hd[1] + 0.0, hd[2] + 0.165), "PipkinNose", "Head")
    tl = p("Tail")
    out += ["", "# Tail."]
    out += shape("box", (0.04, 0.04, 0.2), (0, tl[1], tl[2] - 0.1), "Pipkin", "Tail")
    out += ["", "# Legs."]
    for leg in ("LegFront_L", "LegFront_R", "LegBack_L", "LegBack_R"):
        lp = p(leg)
        out += shape("column", (0.035, lp[1], 10), (lp[0], 0, lp[2]), "Pipkin", leg)
    return "\n".join(out) + "\n"


# --- clips ----------------------------------------------------------------------------------

X, Y, Z = (1, 0, 0), (0, 1, 0), (0, 0, 1)
# How far a dash carries a hero (m).
DASH_TRAVEL = 3.0


def hero_clip(clip):
    """The clip's duration, loop and poses: bone -> [(time, axis, degrees)],
    and hip offsets: [(time, dx, dy, dz)]."""
    swing = lambda a, d: [(0, X, a), (d / 2, X, -a), (d, X, a)]
    if clip == "Idle":
        d = 2.0
        return d, {"Spine": [(0, X, 0), (1.0, X, 3), (d, X, 0)], "UpperArm_L": [(0, Z, 8), (1.0, Z, 10), (d, Z, 8)],
                   "UpperArm_R": [(0, Z, -8), (1.0, Z, -10), (d, Z, -8)]}, []
    if clip in ("Walk", "Run", "Swim", "Carry"):
        d, a = {"Walk": (1.0, 30), "Run": (0.6, 50), "Swim": (1.2, 60), "Carry": (1.0, 25)}[clip]
        poses = {"UpperLeg_L": swing(a, d), "UpperLeg_R": swing(-a, d), "LowerLeg_L": [(0, X, 0), (d / 4, X, a), (d / 2, X, 0), (d, X, 0)],
                 "LowerLeg_R": [(0, X, 0), (d / 2, X, 0), (3 * d / 4, X, a), (d, X, 0)]}
        if clip == "Carry":
            poses.update({"UpperArm_L": [(0, X, -150), (d, X, -150)], "UpperArm_R": [(0, X, -150), (d, X, -150)]})
        elif clip == "Swim":
            poses.update({"UpperArm_L": swing(-80, d), "UpperArm_R": swing(80, d), "Spine": [(0, X, 60), (d, X, 60)]})
        else:
            poses.update({"UpperArm_L": swing(-a * 0.8, d), "UpperArm_R": swing(a * 0.8, d), "Spine": [(0, X, a / 5), (d, X, a / 5)]})
        return d, poses, []
    if clip.startswith("Attack"):
        k = int(clip[-1])
        d = 0.6 + 0.05 * k
        hit = d * 0.4
        side = "R" if k % 2 else "L"
        axis = (0, 1, 0) if k in (3, 5) else X
        return d, {"UpperArm_" + side: [(0, X, -20), (hit * 0.6, X, -130), (hit, X, 40), (d, X, -20)],
                   "LowerArm_" + side: [(0, X, -40), (hit, X, 0), (d, X, -40)],
                   "Spine": [(0, axis, 0), (hit * 0.6, axis, -25), (hit, axis, 25), (d, axis, 0)],
                   "UpperLeg_L": [(0, X, 0), (hit, X, -25), (d, X, 0)], "UpperLeg_R": [(0, X, 0), (hit, X, 15), (d, X, 0)]}, []
    if clip in ("Hit", "Stun"):
        d = 0.4 if clip == "Hit" else 1.0
        return d, {"Spine": [(0, X, 0), (d * 0.3, X, -25), (d, X, 0)], "Head": [(0, Z, 0), (d * 0.3, Z, 15), (d * 0.7, Z, -15), (d, Z, 0)],
                   "UpperArm_L": [(0, Z, 10), (d * 0.3, Z, 45), (d, Z, 10)], "UpperArm_R": [(0, Z, -10), (d * 0.3, Z, -45), (d, Z, -10)]}, []
    if clip == "Dash":
        # The rush is the hips' forward travel: the dash's animatic takes
        # it as root motion, which carries the hero DASH_TRAVEL m forward.
        d = 0.5
        return d, {"Spine": [(0, X, 0), (0.1, X, 40), (0.35, X, 40), (d, X, 0)],
                   "UpperArm_L": [(0, X, 0), (0.1, X, 60), (0.35, X, 60), (d, X, 0)],
                   "UpperArm_R": [(0, X, 0), (0.1, X, 60), (0.35, X, 60), (d, X, 0)],
                   "UpperLeg_R": [(0, X, 0), (0.1, X, 40), (0.35, X, 40), (d, X, 0)]}, \
            [(0, 0, 0, 0), (0.05, 0, 0, 0.1 * DASH_TRAVEL), (0.3, 0, 0, 0.85 * DASH_TRAVEL), (0.45, 0, 0, DASH_TRAVEL), (d, 0, 0, DASH_TRAVEL)]
    if clip in ("Fall", "Slide"):
        d = 1.0
        a = 70 if clip == "Fall" else -40
        return d, {"UpperArm_L": [(0, Z, a), (d, Z, a)], "UpperArm_R": [(0, Z, -a), (d, Z, -a)],
                   "Spine": [(0, X, -15 if clip == "Slide" else 0), (d, X, -15 if clip == "Slide" else 0)],
                   "UpperLeg_L": [(0, X, -20), (d, X, -20)]}, []
    if clip == "Land":
        d = 0.3
        return d, {"UpperLeg_L": [(0, X, -50), (d, X, 0)], "UpperLeg_R": [(0, X, -50), (d, X, 0)],
                   "LowerLeg_L": [(0, X, 80), (d, X, 0)], "LowerLeg_R": [(0, X, 80), (d, X, 0)]}, [(0, 0, -0.25, 0), (d, 0, 0, 0)]
    if clip in ("Down", "Revive"):
        d = 1.0 if clip == "Down" else 1.2
        lie = [(0, X, 0), (d, X, -85)] if clip == "Down" else [(0, X, -85), (d, X, 0)]
        drop = [(0, 0, 0, 0), (d, 0, -0.7, 0)] if clip == "Down" else [(0, 0, -0.7, 0), (d, 0, 0, 0)]
        return d, {"Hips": lie}, drop
    if clip == "Drink":
        d = 1.2
        return d, {"UpperArm_R": [(0, X, 0), (0.3, X, -120), (0.9, X, -120), (d, X, 0)],
                   "LowerArm_R": [(0, X, 0), (0.3, X, -60), (0.9, X, -60), (d, X, 0)],
                   "Head": [(0, X, 0), (0.4, X, -25), (0.9, X, -25), (d, X, 0)]}, []
    if clip == "LoadDolmar":
        d = 1.0
        return d, {"UpperArm_L": [(0, X, 0), (0.4, X, -170), (d, X, -170)], "UpperArm_R": [(0, X, 0), (0.4, X, -170), (d, X, -170)],
                   "Spine": [(0, X, 0), (0.4, X, -15), (d, X, -15)]}, [(0, 0, 0, 0), (0.4, 0, -0.08, 0), (d, 0, -0.08, 0)]
    if clip == "CrushDolmar":
        d = 0.8
        return d, {"UpperArm_L": [(0, X, -170), (0.3, X, -20), (d, X, 0)], "UpperArm_R": [(0, X, -170), (0.3, X, -20), (d, X, 0)],
                   "Spine": [(0, X, -15), (0.3, X, 40), (d, X, 0)]}, [(0, 0, -0.08, 0), (0.3, 0, -0.25, 0), (d, 0, 0, 0)]
    raise ValueError(clip)


def dog_clip(clip):
    if clip == "Idle":
        d = 1.6
        return d, {"Tail": [(0, Y, -20), (0.4, Y, 20), (0.8, Y, -20), (1.2, Y, 20), (d, Y, -20)],
                   "Head": [(0, X, 0), (0.8, X, 8), (d, X, 0)]}, []
    if clip == "Run":
        d, a = 0.5, 40
        sw = lambda s: [(0, X, s * a), (d / 2, X, -s * a), (d, X, s * a)]
        return d, {"LegFront_L": sw(1), "LegFront_R": sw(-1), "LegBack_L": sw(-1), "LegBack_R": sw(1),
                   "Tail": [(0, X, -30), (d, X, -30)], "Spine": [(0, X, 0), (d / 2, X, 6), (d, X, 0)]}, []
    if clip == "Bark":
        d = 0.8
        return d, {"Head": [(0, X, 0), (0.15, X, -30), (0.3, X, 0), (0.45, X, -30), (0.6, X, 0), (d, X, 0)],
                   "Tail": [(0, Y, -25), (0.2, Y, 25), (0.4, Y, -25), (0.6, Y, 25), (d, Y, -25)]}, []
    if clip == "Bite":
        d = 0.6
        return d, {"Neck": [(0, X, 0), (0.2, X, 35), (0.35, X, -10), (d, X, 0)],
                   "LegBack_L": [(0, X, 0), (0.2, X, -30), (d, X, 0)], "LegBack_R": [(0, X, 0), (0.2, X, -30), (d, X, 0)]}, \
            [(0, 0, 0, 0), (0.2, 0, 0, 0.1), (d, 0, 0, 0)]
    if clip == "Sit":
        d = 1.0
        return d, {"Hips": [(0, X, 0), (0.5, X, -35), (d, X, -35)], "LegBack_L": [(0, X, 0), (0.5, X, 80), (d, X, 80)],
                   "LegBack_R": [(0, X, 0), (0.5, X, 80), (d, X, 80)], "Head": [(0, X, 0), (0.5, X, 30), (d, X, 30)]}, \
            [(0, 0, 0, 0), (0.5, 0, -0.14, 0), (d, 0, -0.14, 0)]
    raise ValueError(clip)


def animsrc(owner, bones, clip, poses_of):
    d, poses, hips = poses_of(clip)
    out = ["# %s %s: %s s; generated by tools/make_hero_content.py." % (owner, clip, f(d))]
    if clip in EVENTS and owner != "Pipkin":
        out.append("# Its animatic raises " + ", ".join("%s at %s s" % (e, f(t)) for t, e in EVENTS[clip]) + ".")
    out += ["# The skeleton (bind pose: no rotation, translations from the parent):"]
    out += ["#   %-11s %-11s %s" % (n, parent, " ".join(f(round(v, 4)) for v in t)) for n, parent, t in bones]
    out += ["", "format F2A2", ""]
    for name, _, t in bones:
        keys = poses.get(name, [(0, X, 0), (d, X, 0)])
        times = sorted({k[0] for k in keys} | ({k[0] for k in hips} if name == "Hips" else set()))
        out.append("track " + name)
        for time in times:
            axis, deg = X, 0.0
            before = [k for k in keys if k[0] <= time]
            after = [k for k in keys if k[0] >= time]
            if before and after:
                a, b = before[-1], after[0]
                axis = a[1] if a[2] != 0 else b[1]
                deg = a[2] if a[0] == b[0] else a[2] + (b[2] - a[2]) * (time - a[0]) / (b[0] - a[0])
            tx, ty, tz = t
            if name == "Hips" and hips:
                hb = [k for k in hips if k[0] <= time] or hips[:1]
                ha = [k for k in hips if k[0] >= time] or hips[-1:]
                a, b = hb[-1], ha[0]
                s = 0.0 if a[0] == b[0] else (time - a[0]) / (b[0] - a[0])
                tx, ty, tz = tx + a[1] + (b[1] - a[1]) * s, ty + a[2] + (b[2] - a[2]) * s, tz + a[3] + (b[3] - a[3]) * s
            out.append("key %-5s %s %s    %s" % (f(round(time, 4)), " ".join(str(c) for c in axis), f(round(deg, 3)),
                                                 " ".join(f(round(v, 4)) for v in (tx, ty, tz))))
    return "\n".join(out) + "\n"


def files():
    out = {}
    for hero in HEROES:
        for k, colour in enumerate(hero.colours):
            out["Materials/%s%d.mat.ot" % (hero.name, k)] = material(colour, 0.7)
            out["Meshes/%s%s.meshsrc" % (hero.name, "" if k == 0 else str(k))] = hero_mesh(hero, k)
        out["Materials/%sSkin.mat.ot" % hero.name] = material(hero.skin, 0.6)
        out["Animations/%s.animset" % hero.name] = "\n".join(
            ["# %s's repertoire: entry name = animation source of this archive." % hero.name] +
            ["%s = %s%s.animsrc" % (clip, hero.name, clip) for clip in hero.clips]) + "\n"
        for clip in hero.clips:
            out["Animations/%s%s.animsrc" % (hero.name, clip)] = animsrc(hero.name, hero.bones, clip, hero_clip)
    out["Materials/Pipkin.mat.ot"] = material(DOG_COLOUR, 0.8)
    out["Materials/PipkinNose.mat.ot"] = material(DOG_NOSE, 0.3)
    out["Meshes/Pipkin.meshsrc"] = dog_mesh()
    out["Animations/Pipkin.animset"] = "\n".join(["# Pipkin's repertoire: entry name = animation source of this archive."] +
                                                 ["%s = Pipkin%s.animsrc" % (clip, clip) for clip in DOG_CLIPS]) + "\n"
    for clip in DOG_CLIPS:
        out["Animations/Pipkin%s.animsrc" % clip] = animsrc("Pipkin", DOG_BONES, clip, dog_clip)
    return out


def main():
    changed = [path for path, text in files().items() if not (RESOURCES / path).exists() or (RESOURCES / path).read_text() != text]
    if "--check" in sys.argv[1:]:
        sys.exit(1 if changed else 0)
    for path in changed:
        (RESOURCES / path).write_text(files()[path])
    print("make_hero_content: %d files, %d rewritten" % (len(files()), len(changed)))


if __name__ == "__main__":
    main()
