"""The arena's chapters, for make_arena_level.py (after
tools/arena_quarry_exit.py): the arena is the end of the first chapter, and
walking out of it through the ring's southern gap unlocks the second
chapter on the world map, then enters it.

    Chapter             the level's chapter: the first (the quests page
                        lists the arena's secondary quests under it)
    QuarryExitTrigger   its calls begin with a world-map unlock of chapter
                        2 alone, before the level change into the quarry,
                        so the save written on arrival holds the chapter

Each object is found again by the marker comment before its block.
"""

CALL_CLASS = "oCK7UnlockWorldMapLevelGameCall[299407096](1.0)<[8235]"
CHAPTERS = 6
UNLOCKED = 1  # the second chapter, counted from 0
TRIGGER_MARKER = "// The quarry exit trigger: once, when the hero walks through the ring's southern gap."


def unlock_block():
    """The call's fields as the text saver writes them: the game call's,
    then one flag per chapter."""
    return ["b|(null)=1", "f|m_fDelay=0", "u|Array.Length=%d" % CHAPTERS] + \
        ["b|=%d" % (1 if k == UNLOCKED else 0) for k in range(CHAPTERS)]


def place_chapters(lines, table, class_index, place_object, object_head):
    """Writes the level's chapter, then the unlock call, first in the exit
    trigger's calls."""
    place_object(lines, table, "The level's chapter: the first.", "oCK7CurrentChapterGo",
                 lambda index: object_head("Chapter", False) + ["i|m_eChapter=0"], True)
    class_index(lines, table, CALL_CLASS)
    call = place_object(lines, table, "The quarry exit trigger's first call: the second chapter unlocked.",
                        CALL_CLASS[:CALL_CLASS.index("[")], lambda index: unlock_block(), False)
    start = lines.index(TRIGGER_MARKER)
    # The detector's first signal: its one call, the level change.
    length = next(k for k in range(start, len(lines)) if lines[k].startswith("u|Vector.Length="))
    if lines[length] != "u|Vector.Length=1" or not lines[length + 1].startswith("Vector[0]=&"):
        raise SystemExit("arena_chapter_two: the quarry exit trigger's calls are not the one level change")
    change = lines[length + 1]
    lines[length:length + 2] = ["u|Vector.Length=2", "Vector[0]=&%d" % call, "Vector[1]=" + change[len("Vector[0]="):]]
