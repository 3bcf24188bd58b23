"""The first play level's top camera, for make_road_level.py.

"TopCamera" is a spawner whose entity holds one component, "Top" (an
oCK7EntityCpntCameraTopSettings, on at start): the orthographic camera
that looks down over the view point for the game pipeline's top view,
64 m across, near 1 and far 50 below its height of 32 m. The block is found
again by the marker comment before it.
"""

CLASSES = {
    "camera": "oCEntityCpntCameraSettings[286637503](1.0)<[207651625]",
    "top": "oCK7EntityCpntCameraTopSettings[286637520](1.0)<[286637503]",
    "spawner": "oCEntitySpawnerGo[221923192](1.3)<[5488622]",
    "settings": "oCEntitySettings[205233578](1.0)<[205152176]",
    "picker": "oCEntityCpntPicker[228062177](1.0)<[1941868]",
}
# Near, far, field of view, aspect, orthographic; the size seen.
TOP_FIELDS = ["f|(null)=1", "f|(null)=50", "f|(null)=59", "f|(null)=1", "b|(null)=1", "f|m_fTopViewSize=64"]


def place_top_camera(lines, table, class_index, place_object, object_head, float_text):
    """Writes the top camera's component and its spawner."""
    c = {key: class_index(lines, table, text) for key, text in CLASSES.items()}
    name = lambda text: text[:text.index("[")]
    picker = lambda label: ["%s=C%d" % (label, c["picker"]), "{", "s|(null)=", "s|(null)=", "}"]
    head = ["s|(null)=Top", "b|m_bEnabled=1", "b|m_bActivateOnStart=1", "b|m_bAutoDeactivate=0", "b|m_bSavable=0",
            "b|m_bEditorDisplay=1", "s|m_sGroup="] + picker("m_oActivationTarget") + picker("m_oDeactivationTarget") + \
        picker("m_oFollower") + ["f|(null)=0", "f|(null)=0", "f|(null)=0", "f|(null)=1"]
    top = place_object(lines, table, "The top camera's component.", name(CLASSES["top"]), lambda index: head + TOP_FIELDS, False)
    settings = ["m_oEntitySettings=C%d" % c["settings"], "{", "u|Vector.Length=0", "u|Vector.Length=1", "Vector[0]=&%d" % top, "}"]
    body = object_head("TopCamera", True) + ["f|(null)=" + float_text(v) for v in (0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0)] + \
        ["b|m_bResetOnLoad=0", "b|(null)=0", "i|(null)=2", "s|(null)="] + settings + \
        ["b|m_bSpawnAtStart=1", "u|Vector.Length=0", "u|(null)=1", "u|Vector.Length=0", "u|(null)=1", "b|(null)=0", "f|(null)=1",
         "f|(null)=1", "f|(null)=1", "b|m_bUniformScale=0", "b|(null)=0"]
    place_object(lines, table, "The top camera: the game pipeline's top view over the view point.", name(CLASSES["spawner"]),
                 lambda index: body, True)
