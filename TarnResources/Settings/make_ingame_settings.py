#!/usr/bin/env python3
"""Writes the in-game settings level, Settings/InGameSettings.level.ot (the
master level that play keeps under every chapter), and the texts of its
items, Texts/ShopItems.csv:
- the shop's lists: 22 technics, 20 upgrades (each with its price in
  badges, its small and large pictures, its input prompts and the item it
  depends on) and 2 objects;
- the 15 fighting upgrades' discovery texts and pictures;
- one game-menu settings object: the six chapters' names, pictures and
  world-map checkpoints (the first play level's "CheckPoint_Start", the
  second chapter's "CheckPoint_Quarry"; the others none yet) and the twelve
  other technics (eight special combos, the four standing-stone elements).
Pictures are the HUD's and the chapters' own, shared. The CSV quotes any
cell that holds a comma or a quote. Deterministic, so rerunning it rewrites
the same bytes:

    python3 TarnResources/Settings/make_ingame_settings.py
"""
import csv, io, os

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTS = os.path.join(HERE, "..", "Texts")
CSV = "ShopItems.csv"

TEXT_ROWS = []  # (id, English, French)


def s(v):
    return "s|(null)=%s" % v


def u(v):
    return "u|(null)=%d" % v


def b(v):
    return "b|(null)=%d" % (1 if v else 0)


def sentence(ident, en="", fr=None):
    if not ident:
        return [u(3), s(""), s(""), u(4294967295), s("")]
    TEXT_ROWS.append((ident, en, fr or en))
    return [u(3), s("Texts"), s(CSV), u(4294967295), s(ident)]


def picture(path):
    if not path:
        return [s(""), s("")]
    archive, rest = path.split("/", 1)
    return [s(archive), s(rest.replace("/", "\\\\"))]


def go_header(name):
    return [b(0), s(name), s(""), b(0), b(1), b(1), b(0), "u|FlagsMgrVersion=0", "u|Flags=0", b(0), "s|=", "s|=",
            "f|=1", "f|=1", "f|=1", "f|=1", "f|=1", "f|=1", "b|=0", "b|=0"]


def shop_item(cls, key, title, desc, info, small, large, price, inputs, character, brannic):
    return ["=%s" % cls, "{"] + sentence(key + "_T", title) + sentence(key + "_D", desc) + sentence(key + "_I", info) + \
        picture(small) + picture(large) + ["u|m_uPrice=%d" % price, "s|m_sInputId=%s" % inputs[0], "s|m_sInputSecId=%s" % inputs[1],
                                           "b|m_bHasCharacter=%d" % character, "b|m_bIsForBrannic=%d" % brannic]


HERO = {True: "Brannic", False: "Gorvald"}
TECHNICS = [
    # (name, hero is Brannic, price, inputs, dependence or None, picture)
    ("Combo 4", True, 100, ("Light Attack", ""), None, "ComboSpin"),
    ("Combo 5", True, 200, ("Light Attack", ""), 0, "ComboSpin"),
    ("Combo 4", False, 100, ("Light Attack", ""), None, "ComboSpin"),
    ("Combo 5", False, 200, ("Light Attack", ""), 2, "ComboSpin"),
    ("Dash", True, 150, ("Dash", ""), None, "ComboCharge"),
    ("Dash", False, 150, ("Dash", ""), None, "ComboCharge"),
    ("Uppercut 1", True, 250, ("Heavy Attack", ""), None, "ComboUppercut"),
    ("Uppercut 2", True, 400, ("Heavy Attack", ""), 6, "ComboUppercut"),
    ("Whirl 1", True, 250, ("Heavy Attack", "Light Attack"), None, "ComboSpin"),
    ("Whirl 2", True, 400, ("Heavy Attack", "Light Attack"), 8, "ComboSpin"),
    ("Grab 1", True, 250, ("Grab", ""), None, "ComboCarry"),
    ("Grab 2", True, 400, ("Grab", ""), 10, "ComboCarry"),
    ("Power dash 1", True, 300, ("Dash", "Heavy Attack"), None, "ComboCharge"),
    ("Power dash 2", True, 500, ("Dash", "Heavy Attack"), 12, "ComboCharge"),
    ("Swing 1", False, 250, ("Heavy Attack", ""), None, "ComboUppercut"),
    ("Swing 2", False, 400, ("Heavy Attack", ""), 14, "ComboUppercut"),
    ("Whirl 1", False, 250, ("Heavy Attack", "Light Attack"), None, "ComboSpin"),
    ("Whirl 2", False, 400, ("Heavy Attack", "Light Attack"), 16, "ComboSpin"),
    ("Grab 1", False, 250, ("Grab", ""), None, "ComboCarry"),
    ("Grab 2", False, 400, ("Grab", ""), 18, "ComboCarry"),
    ("Power dash 1", False, 300, ("Dash", "Heavy Attack"), None, "ComboCharge"),
    ("Power dash 2", False, 500, ("Dash", "Heavy Attack"), 20, "ComboCharge"),
]
UPGRADES = [("Health", "HeartFull"), ("Power potion", "GaugeP1L1"), ("Energy", "GaugeP2L1"), ("Pipkin", "GaugeP1L3")]


def technic_list():
    body = go_header("TechnicItems") + ["u|Array.Length=%d" % len(TECHNICS)]
    for i, (name, brannic, price, inputs, dep, pic) in enumerate(TECHNICS):
        key = "SHOP_TECHNIC_%02d" % (i + 1)
        title = "%s: %s" % (HERO[brannic], name)
        desc = "A move for %s, bought with badges." % HERO[brannic]
        info = "Needs the move before it, first." if dep is not None else "Ready to learn."
        body += shop_item("TECHNIC_ITEM", key, title, desc, info, "ui/Hud/%s.png" % pic, "ui/Hud/%s.png" % pic, price, inputs, 1, brannic)
        body += [u(dep if dep is not None else 0), b(dep is not None), "}"]
    return body


def upgrade_list():
    body = go_header("UpgradeItems") + ["u|Array.Length=20"]
    for i in range(20):
        kind, pic = UPGRADES[i // 5]
        level = i % 5 + 1
        key = "SHOP_UPGRADE_%02d" % (i + 1)
        body += shop_item("UPGRADE_ITEM", key, "%s %d" % (kind, level), "More %s, level %d." % (kind.lower(), level), "",
                          "ui/Hud/%s.png" % pic, "ui/Hud/%s.png" % pic, 100 + 50 * level, ("", ""), 0, 0)
        body += [u(i - 1 if level > 1 else 0), b(level > 1), "}"]
    return body


def object_list():
    body = go_header("ObjectItems") + ["u|Array.Length=2"]
    for i, (name, price) in enumerate((("Healing draught", 50), ("Great healing draught", 150))):
        key = "SHOP_OBJECT_%02d" % (i + 1)
        body += shop_item("OBJECT_ITEM", key, name, "Heals, when drunk.", "", "ui/Hud/HeartFull.png", "ui/Hud/HeartFull.png", price,
                          ("Potion", ""), 0, 0)
        body += sentence("") + sentence("") + picture("") + picture("") + [u(0)] + sentence("") + ["}"]
    return body


FIGHTING = ["", "", "The stone of rock", "The stone of ice", "The magnetic stone", "The stone of fire", "Brannic's power charge",
            "Brannic carries a foe", "Brannic's uppercut", "Brannic's whirl", "Gorvald's power charge", "Gorvald carries a foe",
            "Gorvald's swing", "Gorvald's whirl", "The combo gauge"]


def fighting_list():
    body = go_header("FightingUpgrades") + ["u|Vector.Length=%d" % len(FIGHTING)]
    for i, desc in enumerate(FIGHTING):
        body += ["Vector[%d]=FIGHTING_ITEM" % i, "{"] + sentence("SHOP_FIGHTING_%02d" % i if desc else "", desc) + \
            picture("ui/Hud/ComboSpin.png" if desc else "") + ["}"]
    return body


CHAPTERS = [("Greymoor", "scene:CheckPoint_Start", "ui/Chapters/RoadSmall.png"),
            ("Saltmarsh", "scene:CheckPoint_Quarry", "ui/Chapters/QuarrySmall.png"),
            ("Frostvale", "", ""), ("Emberpeak", "", ""), ("Stonecrown", "", ""), ("Emberpeak Heights", "", "")]
OTHERS = [("BrannicUppercut", "Brannic: rising blow", "Heavy Attack", ""), ("Brannic360", "Brannic: whirl", "Heavy Attack", "Light Attack"),
          ("BrannicGrab", "Brannic: carry", "Grab", ""), ("BrannicPowerCharge", "Brannic: power charge", "Dash", "Heavy Attack"),
          ("GorvaldSwing", "Gorvald: swing", "Heavy Attack", ""), ("Gorvald360", "Gorvald: whirl", "Heavy Attack", "Light Attack"),
          ("GorvaldGrab", "Gorvald: carry", "Grab", ""), ("GorvaldPowerCharge", "Gorvald: power charge", "Dash", "Heavy Attack"),
          ("DolmarRock", "Stone of rock", "Stone", ""), ("DolmarIce", "Stone of ice", "Stone", ""),
          ("DolmarFire", "Stone of fire", "Stone", ""), ("DolmarMagnetic", "Magnetic stone", "Stone", "")]


def game_menu_settings():
    body = go_header("GameMenuSettings") + ["u|Array.Length=6"]
    for i, (name, checkpoint, pic) in enumerate(CHAPTERS):
        body += ["=LEVEL_ITEM", "{", "i|(null)=2", s(checkpoint)] + sentence("GM_CHAPTER_%d" % i, name) + picture(pic) + ["}"]
    body += ["u|Array.Length=12"]
    for i, (ident, name, first, second) in enumerate(OTHERS):
        body += ["=OTHER_ITEM", "{"] + sentence("GM_OTHER_%02d_T" % i, name) + \
            sentence("GM_OTHER_%02d_D" % i, "Earned on the road, never sold.") + [s(ident)] + \
            picture("ui/Hud/ComboUppercut.png") + [s(first), s(second), "}"]
    return body


# Class keys, names, ids, versions and super classes.
CLASSES = [
    ("level", "oCGameLevel", 5776, "1.6", 1941868), ("graph", "oCGoGraph", 5778, "1.0", 5800),
    ("2dgraph", "oC2dGraph", 5800, "1.1", 103222704), ("igo", "oIGameObject", 6033, "1.0", 45427),
    ("go", "oCGameObject", 6034, "1.12", 6033), ("node", "oI2dGraphNode", 6046, "1.1", 1941868),
    ("composite", "oIGameComposite", 45427, "1.0", 45428), ("atom", "oIGameAtom", 45428, "1.1", 836570),
    ("sync", "oISynchronizable", 836570, "1.1", 1941868), ("ser", "oISerializable", 1941868, "1.0", None),
    ("immaterial", "oIImmaterialGo", 5488623, "1.0", 6034), ("shadernode", "oI2dShaderGraphNode", 103222704, "1.0", 6046),
    ("LIST", "oIK7ShopItemDescListGo", 0x11A2CADE, "1.0", 5488623), ("ITEM", "oIK7ShopItemDesc", 295881439, "1.2", 1941868),
    ("TECHNIC_LIST", "oCK7TechnicItemDescListGo", 0x11A2D210, "1.0", 0x11A2CADE),
    ("TECHNIC_ITEM", "oCK7TechnicItemDesc", 0x11A2D211, "1.0", 295881439),
    ("UPGRADE_LIST", "oCK7UpgradeItemDescListGo", 0x1171B97E, "1.0", 0x11A2CADE),
    ("UPGRADE_ITEM", "oCK7UpgradeItemDesc", 0x1171B978, "1.0", 295881439),
    ("OBJECT_LIST", "oCK7ObjectItemDescListGo", 0x118F182A, "1.0", 0x11A2CADE),
    ("OBJECT_ITEM", "oCK7ObjectItemDesc", 0x118F1827, "1.0", 295881439),
    ("FIGHTING_LIST", "oCK7FightingUpgradeItemDescListGo", 0x11803583, "1.0", 5488623),
    ("FIGHTING_ITEM", "oCK7FightingUpgradeItemDesc", 0x11803581, "1.0", 1941868),
    ("SETTINGS", "oCK7GameMenuSettingsGo", 0x11AD75A9, "1.1", 5488623),
    ("LEVEL_ITEM", "oCK7LevelSettingsItemDesc", 0x11AD7684, "1.1", 1941868),
    ("OTHER_ITEM", "oCK7OtherTechnicItemDesc", 0x11C624CE, "1.2", 1941868),
]
INDEX = {key: i for i, (key, *_rest) in enumerate(CLASSES)}


def resolve(lines):
    # Class keys after "=" become their C indices.
    out = []
    for line in lines:
        for key in ("FIGHTING_ITEM", "TECHNIC_ITEM", "UPGRADE_ITEM", "OBJECT_ITEM", "LEVEL_ITEM", "OTHER_ITEM"):
            if line.endswith("=" + key):
                line = line[: -len(key)] + "C%d" % INDEX[key]
        out.append(line)
    return out


objects = [("graph", ["u|Vector.Length=0", "u|Vector.Length=0", "f|(null)=0", "f|(null)=0", "f|(null)=160", "f|(null)=100",
                      "s|Name=GoGraph", "u|AddedNodeCount=0", "u|Vector.Length=0", "u|Vector.Length=0"]),
           ("TECHNIC_LIST", technic_list()), ("UPGRADE_LIST", upgrade_list()), ("OBJECT_LIST", object_list()),
           ("FIGHTING_LIST", fighting_list()), ("SETTINGS", game_menu_settings())]
lines = ["//KORVANIS oCTextSaver", "//V1.15", "//FLAGS=0", "u|=1", "b|=1", "b|=1", "b|=1",
         "*Classes=2", "*Class0=oISerializable[1941868](1.0)", "*Class1=oCGameLevelIdentifier[105465426](1.3)<[1941868]",
         "*Objects=0", "*a_pLvlId=C1", "{", "u|=1", s("Settings"), s("InGameSettings.level.ot"), "u|m_u32Val1=2918401",
         "u|m_u32Val2=0", "u|m_u32Val3=0", "u|m_u32Val4=1", "s|EditorFolder=", "s|ShortId=ingamesettings",
         "f|(null)=1", "f|(null)=1", "f|(null)=1", "f|(null)=1", "}",
         "*Classes=2", "*Class0=oISerializable[1941868](1.0)", "*Class1=oCGameLevelLinks[105465219](1.1)<[1941868]",
         "*Objects=0", "*a_pLinks=C1", "{", "u|Vector.Length=0", "u|Vector.Length=0", "u|Vector.Length=0", "}",
         "*Classes=%d" % len(CLASSES)]
for i, (key, name, cid, version, sup) in enumerate(CLASSES):
    lines.append("*Class%d=%s[%d](%s)%s" % (i, name, cid, version, "" if sup is None else "<[%d]" % sup))
lines.append("*Objects=%d" % len(objects))
for i, (key, _) in enumerate(objects):
    lines.append("*SingleObject%d=C%d" % (i, INDEX[key]))
for i, (key, body) in enumerate(objects):
    lines += ["SingleObject%d=C%d" % (i, INDEX[key]), "{"] + resolve(body) + ["}"]
lines += ["*a_pLevel=C0", "{", "u|Vector.Length=%d" % (len(objects) - 1)]
lines += ["Vector[%d]=&%d" % (i, i + 1) for i in range(len(objects) - 1)]
lines += ["m_pGraph=&0", "u|Vector.Length=0", "}"]
with open(os.path.join(HERE, "InGameSettings.level.ot"), "w", newline="\n") as out:
    out.write("\n".join(lines) + "\n")

out = io.StringIO(newline="")
writer = csv.writer(out, lineterminator="\n")
writer.writerow(["ID", "RAW", "EN", "FR"])
writer.writerow(["FILE_VERSION", "", "1", "1"])
for ident, en, fr in sorted(set(TEXT_ROWS)):
    writer.writerow([ident, en, en, fr])
with open(os.path.join(TEXTS, CSV), "w", newline="") as f:
    f.write(out.getvalue())
