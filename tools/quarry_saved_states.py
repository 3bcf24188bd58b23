"""What of the quarry a game save keeps, placed by tools/make_quarry_level.py
(its last yard module):

    QuarryStates    a mono-state store (1.1) of the quarry's objects whose
                    own state a save records: the camp (its best score,
                    whether the heroes are inside) and the spawners of the
                    level's checkpoints (which one is on), so that Continue
                    resumes where the save was written, with the camp's
                    best score and medals; and the crane (its savable
                    death state: Continue after the end finds it beaten,
                    tools/quarry_movers.py). Restricted to the quarry.
                    Those spawners' checkpoints become savable: their
                    records are what a save keeps of them.

Without a store the state save has no entry for the level: a save records
only the level's name and Continue starts at its entrance with a fresh camp.

Called through place_yard(lines, table, helpers)."""

ENTRY_CLASS = "oCMonoStateStoreGoEntry[112474346](1.0)<[1941868]"
STORE_CLASS = "oCMonoStateStoreGo[112478780](1.1)<[5488623]"
LEVEL_SHORT_NAME = "quarry"
CHECKPOINTS = ["CheckPoint_Quarry", "CampEntry", "CampExit", "CampAltExit"]
SAVED = ["QuarryCamp"] + CHECKPOINTS + ["QuarryCrane", "QuarryQuest"]
# An entry's pointer in the level's context.
LEVEL_CONTEXT = 2


def block_of(lines, index):
    """The lines between the braces of object index's block."""
    head = next(k for k, line in enumerate(lines) if line.startswith("SingleObject%d=C" % index) and lines[k + 1] == "{")
    depth, k = 0, head + 1
    while True:
        depth += 1 if lines[k] == "{" else -1 if lines[k] == "}" else 0
        if depth == 0:
            return head + 1, k
        k += 1


def make_savable(lines, spawner):
    """The spawner's checkpoint component records its state in saves."""
    name_at = lines.index("s|(null)=" + spawner)
    begin, end = block_of(lines, int(lines[name_at - 3][len("SingleObject"):lines[name_at - 3].index("=")]))
    parts = [int(line[line.index("&") + 1:]) for line in lines[begin:end] if line.startswith("Vector[") and "=&" in line]
    for part in parts:
        first, last = block_of(lines, part)
        if "s|(null)=Checkpoint" in lines[first:last] and "b|m_bSavable=0" in lines[first:last]:
            lines[lines.index("b|m_bSavable=0", first, last)] = "b|m_bSavable=1"
            return
    raise SystemExit("quarry_saved_states: %s holds no checkpoint" % spawner)


def place_store(lines, h, store, level, saved, what, comment):
    """A mono-state store named store of the objects saved of the level of
    short name level (restricted to it); its entries' comments name what,
    its own is comment."""
    # An earlier module may have put a dependency before the table.
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    h["class_index"](lines, table, ENTRY_CLASS)
    h["class_index"](lines, table, STORE_CLASS)
    entries = [h["place_object"](lines, table, "The %s's saved state: %s." % (what, name), "oCMonoStateStoreGoEntry",
                                 lambda index, n=name: ["i|(null)=%d" % LEVEL_CONTEXT, "s|(null)=%s:%s" % (level, n)], False)
               for name in saved]
    h["place_object"](lines, table, comment, "oCMonoStateStoreGo",
                      lambda index: h["object_head"](store, False) + ["u|Vector.Length=%d" % len(entries)] +
                      ["Vector[%d]=&%d" % (k, e) for k, e in enumerate(entries)] + ["s|m_sRestrictToLevel=" + level], True)


def place_yard(lines, table, h):
    for spawner in CHECKPOINTS:
        make_savable(lines, spawner)
    place_store(lines, h, "QuarryStates", LEVEL_SHORT_NAME, SAVED, "quarry", "The quarry's saved states: the camp, the checkpoints and the crane.")
