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


LEVELS = [gpn_level, geometry_level, media_level]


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
