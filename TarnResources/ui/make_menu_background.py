#!/usr/bin/env python3
"""Writes the main menu's background level, Menus/MainMenuBackground.level.ot
(the main menu loads it behind its screen when "MenuBackground" of section
"Tarn" of EngineSettings.ini is 1): a small lit corner of the first level,
taken from Levels/First/Courtyard.level.ot so that both keep one look:

- its floor, three crates, the column and the ball (static collision meshes),
- its lights: the ambient, the sun, the brazier (without its lens flare) and
  the lantern,
- its "Camera" dummy, and "MenuCamera", a basic camera that sits on that
  dummy and looks 4 m along its +z axis at once (no smoothing, no free look,
  no collision, not the listener), the game's camera while the menu shows.

The torch, the flare settings, the glass pane and the ambience stay in the
courtyard. The classes the kept objects do not use are left out and the
class and object numbers packed again. Deterministic; rerun after changing
the courtyard, then look at the main menu's golden frame:

    python3 TarnResources/ui/make_menu_background.py
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COURTYARD = os.path.join(HERE, "..", "Levels", "First", "Courtyard.level.ot")
OUT = os.path.join(HERE, "Menus", "MainMenuBackground.level.ot")

KEPT = ["Floor", "Crate1", "Crate2", "Crate3", "Column", "Ball", "Ambient", "Sun", "Brazier", "Lantern", "Camera"]
CAMERA_CLASS = "oCBasicCamGo[41701168](1.6)<[5488622]"

# A reference to a class (C12) or an object (&3) stands alone after "=" on a
# line of its own; values are typed ("s|", "f|", ...) and never match.
CLASS_REF = re.compile(r"^([^|]*=)C(\d+)$")
OBJECT_REF = re.compile(r"^([^|]*=)&(\d+)$")


def blocks(lines, start):
    # The "Name=Cn { ... }" bodies from start up to the level's own body.
    bodies = []
    i = start
    while not lines[i].startswith("*a_pLevel="):
        assert lines[i + 1] == "{", lines[i]
        depth, j = 0, i + 1
        while True:
            depth += lines[j] == "{"
            depth -= lines[j] == "}"
            if depth == 0:
                break
            j += 1
        bodies.append(lines[i:j + 1])
        i = j + 1
    return bodies, i


def camera_body():
    return """SingleObject0=C0
{
b|(null)=0
s|(null)=MenuCamera
s|(null)=
b|(null)=0
b|(null)=1
b|(null)=1
b|(null)=1
u|FlagsMgrVersion=0
u|Flags=0
b|(null)=0
s|=
s|=
f|=1
f|=1
f|=1
f|=1
f|=1
f|=1
b|=0
b|=0
f|(null)=0
f|(null)=0
f|(null)=0
f|(null)=0
f|(null)=0
f|(null)=0
f|(null)=1
f|(null)=0
f|(null)=0
f|(null)=0
f|(null)=0
f|(null)=0
f|(null)=4
f|m_fCamPosSmooth=0
f|m_fCamTgtSmooth=0
f|m_fFreeLookSmooth=0
f|(null)=0
f|(null)=0
f|(null)=0
f|(null)=0
i|(null)=2
s|(null)=level:Camera
f|m_fCamHeightFov=50
b|m_bMoveWithLeftPad=0
b|m_bEnableManualOrientation=0
f|m_fManualOrientationFadeOutTime=1.5
b|m_bUsePhysicCollision=0
f|m_fTargetRadius=1.5
f|m_fSmoothIntensity=0
b|m_bAssignAudioListener=0
}""".split("\n")


def main():
    with open(COURTYARD, encoding="utf-8") as f:
        lines = f.read().split("\n")
    # Identifier and links, then the level's class table.
    third = [i for i, line in enumerate(lines) if line.startswith("*Classes=")][2]
    head = lines[:third]
    i = third + 1
    classes = []
    while lines[i].startswith("*Class"):
        classes.append(lines[i].split("=", 1)[1])
        i += 1
    assert lines[i].startswith("*Objects=")
    i += 1
    while lines[i].startswith("*SingleObject"):
        i += 1
    bodies, i = blocks(lines, i)
    level = lines[i:]

    def name(body):
        return body[3][len("s|(null)="):] if len(body) > 3 and body[3].startswith("s|(null)=") else None

    graph = [n for n, b in enumerate(bodies) if "s|Name=GoGraph" in b]
    assert len(graph) == 1
    by_name = {name(b): n for n, b in enumerate(bodies) if name(b) in KEPT}
    missing = [k for k in KEPT if k not in by_name]
    if missing:
        sys.exit("make_menu_background: the courtyard has no " + ", ".join(missing))
    order = graph + [by_name[k] for k in KEPT]
    kept = [list(bodies[n]) for n in order]
    for body in kept:
        for k, line in enumerate(body):
            assert not OBJECT_REF.match(line) or k == 0, "a kept object points at another"
            if line == "s|(null)=BrazierFlare":
                body[k] = "s|(null)="
    classes.append(CAMERA_CLASS)
    camera = camera_body()
    camera[0] = "SingleObject0=C%d" % (len(classes) - 1)
    kept.append(camera)

    # The classes in use and their bases, by id.
    ids = [re.search(r"\[(\d+)\]", c).group(1) for c in classes]
    parent = {ids[n]: (re.search(r"<\[(\d+)\]", c).group(1) if "<[" in c else None) for n, c in enumerate(classes)}
    used = set()
    for body in kept:
        for line in body:
            m = CLASS_REF.match(line)
            if m:
                cid = ids[int(m.group(2))]
                while cid is not None and cid not in used:
                    used.add(cid)
                    cid = parent.get(cid)
    for line in level:
        m = CLASS_REF.match(line)
        if m:
            used.add(ids[int(m.group(2))])
            cid = parent.get(ids[int(m.group(2))])
            while cid is not None and cid not in used:
                used.add(cid)
                cid = parent.get(cid)
    new_index = {}
    table = []
    for n, c in enumerate(classes):
        if ids[n] in used:
            new_index[n] = len(table)
            table.append(c)

    def reclass(line):
        m = CLASS_REF.match(line)
        return m.group(1) + "C%d" % new_index[int(m.group(2))] if m else line

    out = []
    for line in head:
        line = line.replace("s|(null)=Levels", "s|(null)=Ui").replace("First\\\\Courtyard.level.ot", "Menus\\\\MainMenuBackground.level.ot")
        line = re.sub(r"^u\|m_u32Val1=\d+$", "u|m_u32Val1=111", line)
        line = re.sub(r"^u\|m_u32Val([234])=\d+$", lambda m: "u|m_u32Val%s=%s" % (m.group(1), "1" if m.group(1) == "4" else "0"), line)
        line = line.replace("s|EditorFolder=First", "s|EditorFolder=").replace("s|ShortId=courtyard", "s|ShortId=mainmenubackground")
        out.append(line)
    out.append("*Classes=%d" % len(table))
    out += ["*Class%d=%s" % (n, c) for n, c in enumerate(table)]
    out.append("*Objects=%d" % len(kept))
    for n, body in enumerate(kept):
        cls = new_index[int(CLASS_REF.match(body[0]).group(2))]
        out.append("*SingleObject%d=C%d" % (n, cls))
    for n, body in enumerate(kept):
        out.append("SingleObject%d=C%d" % (n, new_index[int(CLASS_REF.match(body[0]).group(2))]))
        out += [reclass(line) for line in body[1:]]
    # The level: every object but the graph, then the graph.
    out.append(reclass(level[0]))
    out += ["{", "u|Vector.Length=%d" % (len(kept) - 1)]
    out += ["Vector[%d]=&%d" % (n - 1, n) for n in range(1, len(kept))]
    rest = level[level.index("m_pGraph=&%d" % graph[0]):]
    out.append("m_pGraph=&0")
    out += rest[1:]
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


main()
