"""The first play level's gate cutscene, for make_road_level.py.

"GateCinematic" (an oCCinematicGo at the gate, played once) is started by
the enter signal of the hand-placed detector "GateZone" through a delegate
call to its Sc_PlayCinematic. Its eight seconds, one block a line:

    0.0 - 8.0  input control (the hero's inputs, the HUD, the skip)
    0.0 - 8.0  camera root, blending in linearly over 0.5 s
    0.0 - 3.0  a wide static shot of the gate from the courtyard
    3.0 - 8.0  an orbit round the villager by the gate ("GateWalker")
    0.0 - 8.0  black bars (2.35:1, half a second in and out)
    0.5        the gate's bell (Sounds/bell.wav, 2D)
    3.0 - 7.9  the villager waves (Animations/Wave.animsrc)
    7.9        the villager takes up its idle loop again (its own
               Sc_PlayAnimationLoop), on a later line than the wave, so
               after the wave has let it go, in a skip too
    3.0 - 5.475  Brannic's line "CINE_GATE_HAIL_BRA" with its voice
    5.6 - 7.7  the villager's answer "CINE_GATE_ANSWER_OTH" with its voice
    3.0 - 8.0  an entity animation on Brannic's spawner "Brannic": he
               stands in his idle loop while he hails (his cinematic
               play-animation state)

The lines last their English voice plus a tenth of a second (the retiming
to the voices leaves them as they are). Each object is found again by the
marker comment before its block.
"""

import struct

CLASSES = {
    "cinematic_go": "oCCinematicGo[27103796](1.1)<[5488622]",
    "cpt": "oCGoCptCinematic[23534660](1.7)<[194963452]",
    "transformed": "oITransformedGoCpt[194963452](1.1)<[3845428]",
    "cinematic": "oCCinematic[20520020](1.2)<[1941868]",
    "bloc": "oICineBloc[20520188](1.4)<[1941868]",
    "duration": "oIDurationCineBloc[20520189](1.0)<[20520188]",
    "control": "oCK7InputControlCineBloc[288599028](1.7)<[20520189]",
    "root": "oCCamRootCineBloc[182098394](1.0)<[20520189]",
    "shot": "oCCamAnimPointsCineBloc[133883579](1.15)<[20520189]",
    "bars": "oCCineBlocBlackBars[120420961](1.2)<[20520188]",
    "sound": "oCCineBlocSound[20520690](1.2)<[20520188]",
    "sound_desc": "oCSoundDesc[151943977](1.8)<[1941868]",
    "mesh": "oCAnimatedMeshGoControllerCineBloc[27086058](1.4)<[20520189]",
    "line": "oCK7DialogLineCineBloc[288531323](1.14)<[20520189]",
    "event": "oCFModEvent[8810](1.0)<[1941868]",
    "data_event": "oCFModDataDrivenEvent[8860](1.2)<[8810]",
    "anim": "oCK7EntityAnimCineBloc[293619052](1.3)<[20520189]",
    "list": "oCGoPtrList[286099591](1.0)<[1941868]",
    "call0": "oISerializableCall0[8230](1.1)<[1941868]",
    "call": "oIGameCall[8235](1.1)<[8230]",
    "delegate": "oCGoDelegateCall[8236](1.0)<[8235]",
    "bloc_delegate": "oCCineBlocDelegate[111025162](1.2)<[20520188]",
}
NAME = "GateCinematic"
ZONE = "GateZone"
POSITION = (0.0, 0.0, 8.0)
DURATION = 8.0
PLAY_CINEMATIC = 38939285  # oCCinematicGo::Sc_PlayCinematic
PLAY_ANIMATION_LOOP = 64149928  # oCAnimatedMeshGo::Sc_PlayAnimationLoop
# The wave ends a tenth before the cutscene, when the villager takes up its
# own idle loop again.
WAVE_END = 7.9
# Eases and shots by value.
IN_OUT_SINE = 2
LINEAR_TRANSITION = 1
SHOT_ORBIT, SHOT_STATIC = 1, 5
TEXTS = ("Texts", "Cinematics~GAM.csv")
VOICES = ("Sounds", "Tarn.bankset")
# Brannic's hail and the villager's answer: the English voices' lengths.
LINES = [("CINE_GATE_HAIL_BRA", 3.0, 2.375), ("CINE_GATE_ANSWER_OTH", 5.6, 2.0)]
VOICE_TAIL = 0.1


def event_id(path):
    """The id the bank cook derives from an event's path: two 64-bit
    FNV-1a hashes, of the path and of the path with "#", low byte first."""
    def fnv(data):
        h = 0xCBF29CE484222325
        for c in data:
            h = ((h ^ c) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
        return h
    raw = path.encode("ascii")
    return struct.unpack("<IIII", struct.pack("<QQ", fnv(raw), fnv(raw + b"#")))


class Blocks:
    def __init__(self, c, f):
        self.c, self.f = c, f

    def fl(self, *values):
        return ["f|(null)=" + self.f(v) for v in values]

    def ptr(self, name):
        return ["i|(null)=2", "s|(null)=" + name]

    def head(self, start, line, duration=None):
        """The block part (start, enabled, name, line), then the duration of a
        duration block."""
        rows = self.fl(start) + ["b|(null)=1", "s|(null)=", "u|(null)=%d" % line]
        return rows + (self.fl(duration) if duration is not None else [])

    def control(self, line):
        return self.head(0.0, line, DURATION) + ["b|(null)=1"] * 9 + ["(null)=C%d" % self.c["list"], "{", "u|Vector.Length=0", "}",
                                                                    "b|(null)=1", "b|(null)=1"]

    def root(self, line):
        return self.head(0.0, line, DURATION) + ["i|(null)=%d" % LINEAR_TRANSITION] + self.fl(0.5)

    def shot(self, line, start, duration, kind, start_eye, start_target, end_eye, fov):
        rows = self.head(start, line, duration) + self.fl(*(start_eye + start_target + end_eye + start_target))
        rows += ["i|(null)=%d" % IN_OUT_SINE] + self.fl(fov, 0, 0) + ["b|(null)=0"] + self.fl(1, 5000, 0)
        rows += ["u|(null)=2"] + self.fl(0, 0, 1, 1, 1, 1, 0) + ["b|(null)=0"] + self.ptr("") * 5
        rows += ["i|(null)=%d" % kind, "b|(null)=0"] + self.fl(5, fov) + ["b|(null)=0", "i|(null)=2", "i|(null)=2", "b|(null)=0", "b|(null)=0"]
        return rows + self.fl(50, 50, 1, 100) + self.ptr("") * 2 + ["b|(null)=0", "b|(null)=0"]

    def bars(self, line):
        return self.head(0.0, line) + self.fl(DURATION, 0.5, 2.35) + ["b|(null)=1"] + self.fl(0.5)

    def sound(self, line):
        # Played in 2D at full volume, once.
        return self.head(0.5, line) + self.fl(2.0) + ["(null)=C%d" % self.c["sound_desc"], "{", "s|(null)=Sounds", "s|(null)=bell.wav"] + \
            self.fl(0.25, 1, 25, 100, 1, 0, -1, -1) + ["b|(null)=1", "b|(null)=0", "}"]

    def wave(self, line):
        return self.head(3.0, line, WAVE_END - 3.0) + self.ptr("level:GateWalker") + ["s|(null)=Animations", "s|(null)=Wave.animsrc"] + \
            self.fl(1) + ["b|(null)=1"] + self.fl(0) + self.ptr("") + ["b|(null)=0", "b|(null)=1"]

    def dialog(self, line, text_id, start, voice_length):
        path = "event:/VO/%s_EN" % text_id
        ids = event_id(path)
        event = ["(null)=C%d" % self.c["data_event"], "{", "u|Version=4", "s|(null)=" + VOICES[0], "s|(null)=" + VOICES[1],
                 "s|EventName=" + path[len("event:/"):]] + ["u|m_u32Val%d=%d" % (k + 1, v) for k, v in enumerate(ids)] + \
            ["b|m_bLegacy=0", "b|m_bOverridePitch=0", "b|m_bOverrideRadius=0"] + \
            ["f|(null)=-1", "f|(null)=1", "f|(null)=0", "f|(null)=0", "f|(null)=0", "f|(null)=0", "f|(null)=0", "f|m_fVolume=1",
             "u|Vector.Length=0", "}"]
        return self.head(start, line, voice_length + VOICE_TAIL) + ["u|(null)=3", "s|(null)=" + TEXTS[0], "s|(null)=" + TEXTS[1],
                                                                    "u|(null)=4294967295", "s|(null)=" + text_id] + event + \
            ["b|(null)=1", "b|(null)=1", "u|(null)=0", "u|(null)=0"] + self.ptr("") + self.fl(3) + \
            ["b|(null)=0", "b|(null)=0", "b|(null)=0", "u|(null)=2", "b|(null)=0"]

    def idle_again(self, line):
        # The delegate (version 3, method, no sub-object, target, a dropped
        # bool), then neither ignored on a skip nor called on it only.
        return self.head(WAVE_END, line) + ["u|(null)=3", "u|(null)=%d" % PLAY_ANIMATION_LOOP, "i|(null)=-1"] + \
            self.ptr("level:GateWalker") + ["b|(null)=0", "b|(null)=0", "b|(null)=0"]

    def hero_anim(self, line):
        return self.head(3.0, line, 5.0) + self.ptr("level:Brannic") + ["s|(null)=", "s|(null)=Animations", "s|(null)=BrannicIdle.animsrc",
                                                                    "b|(null)=1"] + self.fl(1) + ["i|(null)=0", "s|(null)="] + \
            self.fl(0.2, 0, 0) + ["s|(null)=", "s|(null)=", "s|(null)=", "s|(null)="]


def rows(b):
    """(marker, class key, body) of each block, in line order."""
    gate, villager = (0.5, 1.8, 8.5), (2.25, 1.45, 6.0)
    out = [
        ("The gate cutscene's input control.", "control", b.control(0)),
        ("The gate cutscene's camera root.", "root", b.root(1)),
        ("The gate cutscene's wide shot of the gate.", "shot",
         b.shot(2, 0.0, 3.0, SHOT_STATIC, (-3.5, 3.0, -1.5), gate, (-3.5, 3.0, -1.5), 55.0)),
        ("The gate cutscene's orbit round the villager.", "shot",
         b.shot(3, 3.0, 5.0, SHOT_ORBIT, (4.8, 1.9, 3.4), villager, (-0.2, 1.9, 3.2), 45.0)),
        ("The gate cutscene's black bars.", "bars", b.bars(4)),
        ("The gate cutscene's bell.", "sound", b.sound(5)),
        ("The gate cutscene's waving villager.", "mesh", b.wave(6)),
    ]
    for k, (text_id, start, length) in enumerate(LINES):
        out.append(("The gate cutscene's line %s." % text_id, "line", b.dialog(7 + k, text_id, start, length)))
    out.append(("The gate cutscene's animation on the hero's spawner.", "anim", b.hero_anim(9)))
    out.append(("The gate cutscene's villager back to its idle loop.", "bloc_delegate", b.idle_again(10)))
    return out


def place_gate_cinematic(lines, table, class_index, place_object, object_head, float_text, find_line, block_end):
    c = {key: class_index(lines, table, text) for key, text in CLASSES.items()}
    b = Blocks(c, float_text)
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    blocks = [place_object(lines, table, marker, name(key), lambda index, body=body: body, False) for marker, key, body in rows(b)]
    go = object_head(NAME, True) + b.fl(*(POSITION + (0.0, 0.0, 0.0, 1.0))) + [
        "(null)=C%d" % c["cpt"], "{", "b|(null)=0", "b|m_bFollowGoTransform=1", "(null)=C%d" % c["cinematic"], "{",
        "u|Vector.Length=%d" % len(blocks)] + ["Vector[%d]=&%d" % (k, i) for k, i in enumerate(blocks)] + \
        b.fl(DURATION) + ["b|(null)=0", "}",
                          # play on start, loop, play once, save the play state
                          "b|(null)=0", "b|(null)=0", "b|(null)=1", "b|(null)=0", "}"]
    place_object(lines, table, "The gate cutscene: played once, when the hero walks into the gate's zone.", name("cinematic_go"),
                 lambda index: go, True)
    call = place_object(lines, table, "The gate zone's call: the gate cutscene plays.", name("delegate"),
                        lambda index: ["b|(null)=1", "f|m_fDelay=0", "u|(null)=3", "u|(null)=%d" % PLAY_CINEMATIC, "i|(null)=-1"] +
                        b.ptr("level:" + NAME) + ["b|(null)=0"], False)
    # The zone's enter signal (its first call list) holds the call alone.
    for k in range(len(lines)):
        if lines[k] == "s|(null)=" + ZONE and lines[k - 2] == "{" and lines[k - 3].startswith("SingleObject"):
            start = k - 3
            break
    else:
        raise SystemExit("make_road_level: no detector '%s' in the level" % ZONE)
    at = find_line(lines, "u|Vector.Length=", start)
    if at > block_end(lines, start):
        raise SystemExit("make_road_level: the detector '%s' has no signal" % ZONE)
    count = int(lines[at][len("u|Vector.Length="):])
    lines[at:at + 1 + count] = ["u|Vector.Length=1", "Vector[0]=&%d" % call]
