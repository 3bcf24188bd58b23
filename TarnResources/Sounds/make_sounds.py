#!/usr/bin/env python3
"""Writes the small sound files the shipped banks embed: 8 kHz 16-bit mono
WAVs of sines and a noise burst, a quarter of a second each, peak 0.4,
the voices' stand-ins and the gate's bell.
Deterministic (fixed seed), so rerunning it rewrites the same bytes:

    python3 TarnResources/Sounds/make_sounds.py
"""
import math, os, random, struct

RATE = 8000
FRAMES = RATE // 4
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + data)


def tone(hz):
    # A whole number of periods, so a looping track has no click.
    return [0.4 * math.sin(2 * math.pi * hz * i / RATE) for i in range(FRAMES)]


TONES = {
    "menu_a.wav": 250, "menu_b.wav": 500, "menu_c.wav": 1000,   # the three sections
    "layer_credits.wav": 1500, "layer_loading.wav": 2000,        # the gated layers
    "credits.wav": 750, "loading.wav": 375,
    "voice_en.wav": 300, "voice_fr.wav": 600,
    "amb_courtyard.wav": 200,                                    # the first level's ambience
    "menu_hover.wav": 1200, "menu_activate.wav": 800,            # the menu buttons' sounds
    "menu_refuse.wav": 150,
}
for name, hz in TONES.items():
    write(name, tone(hz))
rng = random.Random(7)
write("impact.wav", [0.4 * rng.uniform(-1, 1) * (1 - i / FRAMES) for i in range(FRAMES)])


def speech(syllables, hz):
    # Stand-ins for recorded lines: one rising and falling tone burst per
    # syllable (a tenth of a second each, with a short gap), so a line's
    # length follows its words. The banks give each event the same length.
    out = []
    for k in range(syllables):
        pitch = hz * (1.0 + 0.15 * math.sin(k * 1.7))
        n = RATE // 10
        out += [0.4 * math.sin(math.pi * i / n) * math.sin(2 * math.pi * pitch * i / RATE) for i in range(n)]
        out += [0.0] * (RATE // 40)
    return out


# The dialogue lines of Texts/Cinematics~GAM.csv, by language: (syllables,
# pitch); a speaker keeps one pitch in both languages.
VOICES = {
    "CINE_INTRO_WAKE_BRA": (8, 220), "CINE_INTRO_REPLY_GOR": (6, 150),
    "QUEST_INTRO_GATE_GOR": (8, 150), "AMB_COURTYARD_GUARD_OTH": (6, 300),
    "CINE_GATE_HAIL_BRA": (19, 220), "CINE_GATE_ANSWER_OTH": (16, 300),
}
for line, (syllables, hz) in VOICES.items():
    write("vo_%s_EN.wav" % line.lower(), speech(syllables, hz))
    write("vo_%s_FR.wav" % line.lower(), speech(syllables + 1, hz))


# The gate's bell, struck once: two inharmonic partials dying away over
# a second and a half.
BELL = RATE * 3 // 2
write("bell.wav", [0.4 * math.exp(-3.0 * i / BELL) * (0.7 * math.sin(2 * math.pi * 440 * i / RATE) +
                                                       0.3 * math.sin(2 * math.pi * 1187 * i / RATE)) for i in range(BELL)])


# An icicle shattering: a noise crack over three high partials, all dying
# away within the quarter second.
ice = random.Random(11)
write("icicle_shatter.wav", [0.4 * math.exp(-12.0 * i / FRAMES) * (0.5 * ice.uniform(-1, 1) +
                                                                   0.2 * math.sin(2 * math.pi * 2300 * i / RATE) +
                                                                   0.2 * math.sin(2 * math.pi * 3100 * i / RATE) +
                                                                   0.1 * math.sin(2 * math.pi * 3700 * i / RATE)) for i in range(FRAMES)])
