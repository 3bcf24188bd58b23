#!/usr/bin/env python3
"""Writes the pursuer's health widget, the "Menus" archive's
PursuerGauge.level.ot (beside this folder, in TarnResources/Menus/):
one window description "PursuerGauge" whose root "PURSUER_GAUGE" (0.12 of
the screen wide, 0.07 high, centred on the point it is placed at) holds
- "BAR": a linear gauge over its upper half, a dark red back filled in a
  warm red from the left;
- "COUNT": a label over its lower half, pale and centred, the hit points as
  "<left>/<most>" ("10/10" until the entity's hit points say otherwise).
The entity's game UI places the root over the pursuer's head; its gauge and
label components find "BAR" and "COUNT". Deterministic, so rerunning it
rewrites the same bytes:

    python3 TarnResources/ui/make_pursuer_gauge.py
"""
import os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
MENUS = os.path.join(HERE, "..", "Menus")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.dont_write_bytecode = True
import tarn_ui_level as ui

WHITE = "Textures/White.png"


def main():
    lv = ui.Level("PursuerGauge.level.ot", "pursuergauge", 140, ui.BASE + ["gauge"], "Menus", "")
    assert lv.add("graph", ui.graph()) == 0  # the level's graph comes first
    bar = lv.add("gauge", ui.gauge("BAR", (0, 0), (1, 0.5), WHITE, WHITE, (0.25, 0.05, 0.05, 0.85), (0.85, 0.2, 0.15, 1), (0, 0)))
    count = lv.add("label", ui.label(lv, "COUNT", (0.5, 0.75), (1, 0.5), (0.5, 0.5), (0.98, 0.95, 0.86, 1), 0.03, temp="10/10"))
    root = ui.container("PURSUER_GAUGE", (0, 0), (0.12, 0.07), (0, 0), (bar, count))
    go = lv.add("windowgo", ui.window_go(lv, "PursuerGauge", root))
    ui.finish(lv, [go], MENUS)


main()
