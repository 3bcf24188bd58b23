"""The end of the game, placed by tools/make_quarry_level.py (one of its
yard modules):

    QuarryEnd       an entity by the yard's north cliff whose listener,
                    on at start, hears "BOSS_DESTROYED" on the scene (the
                    crane's tower has fallen, tools/quarry_movers.py) and
                    starts a clock of END_DELAY seconds, so that the crane
                    is seen lying before play stops; at its end a sender
                    raises "END_GAME" on the scene: the achievements of the
                    lowest difficulty played, the save, then the credits
                    over play and the main menu after them.

Called through place_yard(lines, table, helpers)."""

import enemy_templates

CLASSES = {
    "listener": "oCEntityCpntNamedEventListenerSettings[278935827](1.1)<[207651625]",
    "timer": enemy_templates.CLASSES["timer"],
    "sender": enemy_templates.CLASSES["sender"],
    "spawner": "oCEntitySpawnerGo[221923192](1.3)<[5488622]",
}
END_AT = (0.0, 0.0, 30.0)
BOSS_DESTROYED, END_GAME = "BOSS_DESTROYED", "END_GAME"
END_DELAY = 3.0
# oSEntityEventScope: the scene's entity context.
SCENE_SCOPE = 1


def place_yard(lines, table, h):
    # An earlier module may have put a dependency before the table.
    table = [k for k, line in enumerate(lines) if line.startswith("*Classes=")][2]
    c = dict(h["classes"])
    c.update({key: h["class_index"](lines, table, text) for key, text in CLASSES.items()})
    w = enemy_templates.Writer(c, h["float_text"])
    place = h["place_object"]
    name = lambda key: CLASSES[key][:CLASSES[key].index("[")]
    scope = "u|m_eScope=%d" % SCENE_SCOPE
    own = [
        place(lines, table, "The end's listener: the crane's fall.", name("listener"),
              lambda index: w.head("OnBossDestroyed", True) + ["s|m_sEventName=" + BOSS_DESTROYED, scope] +
              w.picker("m_oTarget", "Fallen"), False),
        place(lines, table, "The end's clock: the crane seen lying for %g s." % END_DELAY, name("timer"),
              lambda index: w.head("Fallen", False) + w.timer(END_DELAY, "End"), False),
        place(lines, table, "The end: END_GAME on the scene.", name("sender"),
              lambda index: w.head("End", False, True) + ["s|m_sEventName=" + END_GAME, scope], False),
    ]
    place(lines, table, "The end of the game, after the crane's fall.", name("spawner"),
          lambda index: h["spawner_block"]("QuarryEnd", END_AT, own), True)
