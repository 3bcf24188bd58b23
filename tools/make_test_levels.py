#!/usr/bin/env python3
"""Writes the test levels of TarnResources/Levels/Tests/, one function per
level, each a level of the "Levels" archive in the text object form: a
camera looking at what the level tests (started active, writing the game's
camera itself) and the test objects, which show their results through the
game view's debug drawing or the game's UI desktop.

    Gpn.level.ot       the positioning-node finders (around, in a cone,
                       along a line), each scattering its nodes, and a
                       steering test
    Geometry.level.ot  a cone met by a sphere (both bright, with the cone's
                       bounding sphere and box), one missed by a sphere far
                       away (both dark), and a 3D line test
    Media.level.ot     a video test playing samples/videos/small.ogv on the
                       desktop, a localization test showing a sentence, an
                       audio listener test and a reader test
    Input.level.ot     the input test object, its pad window on the desktop
    Rvo.level.ot       a crowd of RVO agents on a ring walking to the
                       opposite side, their scene object, and a single RVO
                       test among six scattered moving obstacles
    AnimTester.level.ot  the animation tester on the walker with its walk,
                       lit by an ambient light and a sun, with its skeleton,
                       bind-pose, at-time and graphic-box overlays
    Heroes.level.ot    the heroes in their three costumes and the dog, each
                       playing a clip of its own, lit as the animation
                       tester's level

Each level is reached from the developers' debug save list through one save
stream in TarnResources/_DebugSaves/ (written by the game's saver; see the
test-level road in Tests/Tarn). The values are rounded so that a run gives
the same bytes on any machine; running it twice changes nothing:

    python3 tools/make_test_levels.py            # writes the levels
    python3 tools/make_test_levels.py --check    # fails when one differs
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarn_ui_level as ui  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TarnResources", "Levels", "Tests")

# Class ids, versions and super classes of what the test levels hold.
CLASSES = dict(ui.CLASSES)
CLASSES.update({
    "posrot": ("oCPosRotGo", 5488622, "1.1", 6034),
    "camiface": ("oICameraInterfaceGo", 278954308, "1.0", 6034),
    # Minor 5: the fields up to "start active"; the later ones keep their
    # defaults (near 0.1 to far 5000, applied directly).
    "camera": ("oCCameraGameObject", 5710, "1.5", 278954308),
    "gpntest": ("oCGpnTestGo", 212918515, "1.0", 5488622),
    "steertest": ("oCSteeringTestGo", 212918475, "1.0", 5488622),
    "steersettings": ("oCSteeringAngleSettings", 205236916, "1.2", 1941868),
    "geomtest": ("oCGeomtryIntersectTestGo", 941, "1.1", 5488623),
    "linetest": ("oCLine3dTestGo", 952, "1.0", 5488622),
    "videotest": ("oCVideoTestGo", 125332878, "1.4", 5488623),
    "listenertest": ("oCAudioListenerTestGo", 951, "1.0", 5488622),
    "localtest": ("oCLocalTestGo", 85395921, "1.1", 6034),
})
# The input, RVO and animation-tester levels' classes.
CLASSES.update({
    "inputtest": ("oCInputTestGo", 9954, "1.1", 5488623),
    "rvoscene": ("oCRVOTestSceneGo", 213634110, "1.3", 5488622),
    "rvoagent": ("oCRVOTestAgentGo", 213634106, "1.5", 5488622),
    "rvotest": ("oCRVOTestGo", 213439129, "1.2", 5488622),
    "rvosettings": ("oCRVOSettings", 213113692, "1.9", 1941868),
    "steeringdef": ("oCSteeringDef", 205164457, "1.0", 1941868),
    "animtester": ("oCAnimTesterGO", 85395920, "1.7", 6034),
    "gocpt": ("oCGoComponent", 3845428, "1.3", 45428),
    "geocpt": ("oCGoCptGeometry", 3862826, "1.13", 3845428),
    "flarecpt": ("oCGoCptLensFlareRuntime", 876549, "1.5", 3845428),
    "lightcpt": ("oCGoCptLightBase", 22074866, "1.17", 3845428),
    "dircpt": ("oCGoCptDirectionnalLight", 23906462, "1.2", 22074866),
    "ambientcpt": ("oCGoCptAmbientLight", 279378088, "0.0", 22074866),
    "baselight": ("oCBaseLightGo", 27108610, "1.6", 6034),
    "sun": ("oCDirectionnalLightGo", 27108432, "1.0", 27108610),
    "ambient": ("oCAmbientLightGo", 279377747, "1.0", 27108610),
})
ui.CLASSES.update(CLASSES)
LEVEL_CLASSES = ["level", "graph", "2dgraph", "igo", "go", "node", "composite", "atom", "sync", "ser", "shadernode", "immaterial",
                 "posrot"]

f, b, s, u = ui.f, ui.b, ui.s, ui.u


def v3(v):
    return [f(c) for c in v]


def quat_y(angle_deg):
    # A turn about +Y: (x, y, z, w).
    import math
    h = math.radians(angle_deg) * 0.5
    return [f(0), f(round(math.sin(h), 7)), f(0), f(round(math.cos(h), 7))]


def ref(archive, path):
    return [s(archive), s(path.replace("/", "\\\\"))]


def camera(name, eye, target, fov=60.0):
    # Position, look-at point, no target object and no offset, the field of
    # view in degrees, no fog, started active.
    return ui.go_header(name) + v3(eye) + v3(target) + ["i|(null)=2", s("")] + v3((0, 0, 0)) + [f(fov)] + \
        [b(0), f(10), f(100)] + [f(c) for c in (1, 1, 1, 1)] + [b(1)]


def gpn_test(name, pos, kind, angle_deg=0.0, count=12, radius=0.5, spawn=6.0, ignore=False, rmin=1.0, rmax=4.0,
             cone=1.5707964, length=6.0):
    # Stored order: count, radius, spawn radius, kind, ignore, min, max, cone, length.
    return ui.go_header(name) + v3(pos) + quat_y(angle_deg) + [u(count), f(radius), f(spawn), "i|(null)=%d" % kind, b(ignore),
                                                              f(rmin), f(rmax), f(cone), f(length)]


def steering_test(lv, name, pos, angle_deg):
    settings = ["(null)=%s" % lv.c("steersettings"), "{", f(3.1415927), f(628.31854), f(1.5707964), f(50), b(1), "}"]
    return ui.go_header(name) + v3(pos) + quat_y(angle_deg) + settings


def geometry_test(name, apex, axis, height, half_angle, centre, radius, sphere1=False, box1=False, sphere2=False):
    return ui.go_header(name) + v3(apex) + v3(axis) + [f(height), f(half_angle)] + v3(centre) + [f(radius), f(radius * radius)] + \
        [b(sphere1), b(box1), b(sphere2)]


def line_test(name, pos, points):
    out = ui.go_header(name) + v3(pos) + quat_y(0) + ["u|Vector.Length=%d" % len(points)]
    for p in points:
        out += v3(p)
    return out


def circle(radius, count, centre):
    import math
    return [(round(centre[0] + radius * math.sin(2 * math.pi * i / count), 5), centre[1],
             round(centre[2] + radius * math.cos(2 * math.pi * i / count), 5)) for i in range(count)]


def video_test(name, archive, path, audio=True, zoom=1.0, loop=True, pos=(100, 100)):
    return ui.go_header(name) + ref(archive, path) + [b(audio), f(zoom), b(loop), "i|(null)=%d" % pos[0], "i|(null)=%d" % pos[1]]


def local_test(name, text, ident):
    return ui.go_header(name) + ui.sentence(text, ident)


def listener_test(name, pos, angle_deg):
    return ui.go_header(name) + v3(pos) + quat_y(angle_deg)


def new_level(name, short_id, serial, extra):
    return ui.Level(name, short_id, serial, LEVEL_CLASSES + extra, archive="Levels", folder="Tests")


def gpn_level():
    lv = new_level("Gpn.level.ot", "tests_gpn", 3300001, ["camiface", "camera", "gpntest", "steertest", "steersettings"])
    lv.add("graph", ui.graph())
    roots = [
        lv.add("camera", camera("Camera", (0, 16, -11), (0, 0, 1))),
        # Around, with an inner radius; in a cone facing +Z; along a line
        # facing +X; the closest-node kind, which queries nothing.
        lv.add("gpntest", gpn_test("FinderAround", (-6, 0, 0), 0, rmin=1.5, rmax=4.0)),
        lv.add("gpntest", gpn_test("FinderCone", (0, 0, 3), 1, rmin=0.0, rmax=5.0)),
        lv.add("gpntest", gpn_test("FinderLine", (4, 0, -2), 2, angle_deg=0.0, rmax=2.0, length=7.0)),
        lv.add("gpntest", gpn_test("FinderClosest", (0, 0, -4), 4, count=3)),
        lv.add("steertest", steering_test(lv, "Steering", (-2, 0, -5), 90.0)),
    ]
    return lv, roots


def geometry_level():
    lv = new_level("Geometry.level.ot", "tests_geometry", 3300002, ["camiface", "camera", "geomtest", "linetest"])
    lv.add("graph", ui.graph())
    roots = [
        lv.add("camera", camera("Camera", (0, 5, -8), (0, 0, 1))),
        # The sphere's centre inside the cone: both bright, with the cone's
        # bounding sphere and box.
        lv.add("geomtest", geometry_test("Hit", (-3, 0, 0), (0, 0, 1), 3, 0.5, (-3, 0, 2), 0.5, sphere1=True, box1=True)),
        # The sphere far from the cone: both dark, the sphere's outline on.
        lv.add("geomtest", geometry_test("Miss", (2, 0, 0), (0, 0, 1), 2, 0.4, (3, 0, -2.5), 0.6, sphere2=True)),
        lv.add("linetest", line_test("Line", (0, 0, 0), circle(1.0, 10, (0, 0.5, 4)))),
    ]
    return lv, roots


def media_level():
    lv = new_level("Media.level.ot", "tests_media", 3300003, ["camiface", "camera", "videotest", "listenertest", "localtest"])
    lv.add("graph", ui.graph())
    roots = [
        lv.add("camera", camera("Camera", (0, 1.5, -6), (0, 1, 0))),
        lv.add("videotest", video_test("Video", "samples", "videos/small.ogv")),
        lv.add("localtest", local_test("Sentence", "Cinematics.csv", "CINE_TITLE_CARD")),
        lv.add("listenertest", listener_test("Listener", (0, 0, 0), 0.0)),
    ]
    return lv, roots


# --- the input, RVO and animation-tester levels -----------------------------------------------

def quat(q):
    return [f(c) for c in q]


def input_test(name, labels=False, play_only=False):
    # The label switch, the four face-button signals (empty), then the
    # display-on-play-only switch.
    signal = [u(1), "u|Vector.Length=0", u(1), b(0)]
    return ui.go_header(name) + [b(labels)] + signal * 4 + [b(play_only)]


def rvo_settings(lv, cells=7, toi=2.5):
    return ["(null)=%s" % lv.c("rvosettings"), "{", "f|m_fPenetrationWeight=20", "f|m_fTOIWeight=%g" % toi, "f|m_fSideWeight=0.75",
            "f|m_fDVelWeight=2", "f|m_fDCurVelWeight=1", "f|m_fDNormVelWeight=0", "u|m_uCellSideCount=%d" % cells,
            "f|m_fBiasRatio=0.699999988", "u|m_uAdaptiveIteration=3", "f|m_fVelocityScale=1", "}"]


def rvo_scene(lv, name, radius, speed, slow_radius, gain, stop_speed):
    steering = ["(null)=%s" % lv.c("steeringdef"), "{", "b|m_bFullCircle=1", "f|m_fAngle=6.28318548", "f|m_fRadius=%g" % slow_radius,
                "f|m_fWeight=%g" % gain, "}"]
    return ui.go_header(name) + v3((0, 0, 0)) + quat_y(0) + rvo_settings(lv, 9, 8) + [f(radius), f(speed)] + steering + \
        [f(1), f(1), f(0.5), f(stop_speed)]


def rvo_agent(name, pos, target):
    return ui.go_header(name) + v3(pos) + quat_y(0) + v3(target)


def rvo_test(lv, name, pos, angle_deg, count=0):
    # Count, radius, spawn radius, obstacle speed, settings, top, wanted and present speeds.
    return ui.go_header(name) + v3(pos) + quat_y(angle_deg) + [u(count), f(1), f(10), f(5)] + rvo_settings(lv) + [f(5), f(2.5), f(1)]


def geometry_component(lv, archive, path):
    return ["Geometry=%s" % lv.c("geocpt"), "{", b(0), s(archive), s(path), f(1), f(1), f(1), "b|m_bCastsShadow=1",
            "b|m_bReceivesShadow=1", "b|m_bSelfIllum=0", "s|m_sRenderPassName=", f(0), f(0), "u|Vector.Length=0",
            "b|m_bConstrainedToUniformScale=1", "b|m_bRestrictedToUniformScale=0", "b|m_bReserved=1", "}"]


def anim_tester(lv, name, pos, angle_deg, mesh, anim, skeleton=True, at_time=True, graphic_box=True, frozen_at=None):
    # Initial transform, the geometry, skeleton, bind-pose and at-time
    # switches, the animation; speed, time, freeze, matrices, the two twists,
    # onion, pose box, graphic box, grown box.
    return ui.go_header(name) + v3(pos) + quat_y(angle_deg) + geometry_component(lv, "Meshes", mesh) + \
        [b(skeleton), b(skeleton), b(at_time)] + \
        ref("Animations", anim) + [f(1), f(frozen_at or 0), b(frozen_at is not None), b(0), s("weapon"), f(0), s("gatling"), f(0), b(0),
                                   b(0), b(graphic_box), b(0)]


def light_head(lv, name, pos, rot):
    # The light object's transform, its lens-flare runtime and the light's
    # shared fields, as the road level stores them.
    flare = ["(null)=%s" % lv.c("flarecpt"), "{", b(0), "i|(null)=2", s(""), b(1), b(1), f(0.100000001), "}"]
    return ui.go_header(name) + v3(pos) + quat(rot) + flare + [f(0), f(0), f(0), b(0), "i|(null)=2", s(""), "i|(null)=2", s(""), b(0)]


def sun(lv, name, pos, rot, colour, intensity):
    light = ["(null)=%s" % lv.c("dircpt"), "{", b(0)] + [f(c) for c in colour] + [b(1), f(0), f(intensity), b(0), f(1), f(1), u(1),
                                                                                 b(1), s(""), f(0), u(2), u(100), b(0), f(100), f(1),
                                                                                 f(250), "}"]
    return light_head(lv, name, pos, rot) + light


def ambient(lv, name, colour, intensity, ground):
    light = ["(null)=%s" % lv.c("ambientcpt"), "{", b(0)] + [f(c) for c in colour] + [b(1), f(intensity), f(ground), b(0), f(1), f(1),
                                                                                     u(1), b(1), s(""), f(0), u(2), u(100), b(0), "}"]
    return light_head(lv, name, (0, 0, 0), (0, 0, 0, 1)) + light


def input_level():
    lv = new_level("Input.level.ot", "tests_input", 3300004, ["camiface", "camera", "inputtest"])
    lv.add("graph", ui.graph())
    roots = [
        lv.add("camera", camera("Camera", (0, 3, -6), (0, 0, 0))),
        # The window from registration on, the buttons' labels written.
        lv.add("inputtest", input_test("InputTest", labels=True)),
    ]
    return lv, roots


def rvo_level():
    import math
    lv = new_level("Rvo.level.ot", "tests_rvo", 3300005, ["camiface", "camera", "rvoscene", "rvoagent", "rvotest", "rvosettings",
                                                          "steeringdef"])
    lv.add("graph", ui.graph())
    roots = [
        lv.add("camera", camera("Camera", (0, 18, -12), (0, 0, 0.5))),
        lv.add("rvoscene", rvo_scene(lv, "Scene", 0.5, 2.5, 2.0, 30.0, 0.1)),
    ]
    # Twelve agents on a 5 m ring, each walking to the opposite side.
    for i in range(12):
        a = 2 * math.pi * i / 12
        pos = (round(5 * math.sin(a), 5), 0, round(5 * math.cos(a), 5))
        roots.append(lv.add("rvoagent", rvo_agent("Agent%02d" % i, pos, (-pos[0], 0, -pos[2]))))
    # The single test scatters six moving obstacles (the road hands the game a
    # fixed sequence of draws).
    roots.append(lv.add("rvotest", rvo_test(lv, "SingleTest", (8, 0, 3), 45.0, count=6)))
    return lv, roots


def anim_tester_level():
    lv = new_level("AnimTester.level.ot", "tests_animtester", 3300006, ["camiface", "camera", "animtester", "gocpt", "geocpt", "flarecpt",
                                                                        "lightcpt", "dircpt", "ambientcpt", "baselight", "sun",
                                                                        "ambient"])
    lv.add("graph", ui.graph())
    roots = [
        lv.add("camera", camera("Camera", (1.1, 1.3, -1.6), (0, 0.9, 0))),
        lv.add("ambient", ambient(lv, "Ambient", (0.55, 0.6, 0.75, 1), 0.35, 0.3)),
        lv.add("sun", sun(lv, "Sun", (0, 10, 0), (-0.159405202, 0.827724636, -0.528308928, 0.101743177), (1, 0.92, 0.8, 1), 1.4)),
        lv.add("animtester", anim_tester(lv, "Walker", (0, 0, 0), 200.0, "Walker.meshsrc", "WalkerWalk.animsrc")),
    ]
    return lv, roots


def heroes_level():
    # Each hero in its three costumes, each playing a clip of its own, and
    # the dog in front, as anim testers without their overlays.
    lv = new_level("Heroes.level.ot", "tests_heroes", 3300007, ["camiface", "camera", "animtester", "gocpt", "geocpt", "flarecpt",
                                                                "lightcpt", "dircpt", "ambientcpt", "baselight", "sun", "ambient"])
    lv.add("graph", ui.graph())
    roots = [
        lv.add("camera", camera("Camera", (0, 1.6, 5.2), (0, 0.85, 0), fov=50.0)),
        lv.add("ambient", ambient(lv, "Ambient", (0.55, 0.6, 0.75, 1), 0.35, 0.3)),
        lv.add("sun", sun(lv, "Sun", (0, 10, 0), (-0.159405202, 0.827724636, -0.528308928, 0.101743177), (1, 0.92, 0.8, 1), 1.4)),
    ]
    # Hero, costume, clip and the time it is frozen at.
    posed = [("Brannic", "", "Idle", 1.0), ("Brannic", "1", "Attack1", 0.156), ("Brannic", "2", "Drink", 0.6),
             ("Gorvald", "", "Idle", 1.0), ("Gorvald", "1", "LoadDolmar", 0.7), ("Gorvald", "2", "Attack3", 0.28)]
    for k, (hero, costume, clip, at) in enumerate(posed):
        x = 2.75 - 1.1 * k
        roots.append(lv.add("animtester", anim_tester(lv, hero + (costume or "0"), (x, 0, 0), 0.0, hero + costume + ".meshsrc",
                                                      hero + clip + ".animsrc", skeleton=False, at_time=False, graphic_box=False,
                                                      frozen_at=at)))
    roots.append(lv.add("animtester", anim_tester(lv, "Pipkin", (-0.3, 0, 1.5), 30.0, "Pipkin.meshsrc", "PipkinBark.animsrc",
                                                  skeleton=False, at_time=False, graphic_box=False, frozen_at=0.15)))
    return lv, roots


LEVELS = [gpn_level, geometry_level, media_level, input_level, rvo_level, anim_tester_level, heroes_level]


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(ROOT, exist_ok=True)
    differ = []
    for make in LEVELS:
        lv, roots = make()
        if not check:
            ui.finish(lv, roots, ROOT)
            continue
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            ui.finish(lv, roots, tmp)
            with open(os.path.join(tmp, lv.name)) as a:
                want = a.read()
        path = os.path.join(ROOT, lv.name)
        have = open(path).read() if os.path.exists(path) else None
        if have != want:
            differ.append(lv.name)
    if differ:
        print("make_test_levels: differs from the script: %s" % ", ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
