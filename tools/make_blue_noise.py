#!/usr/bin/env python3
"""Writes TarnResources/@shaders/HDR_L_0.png, the 128 x 128 blue-noise tile
that the screen-space indirect light rotates its rays by: an RGBA8 PNG
without a gamma chunk (its values are read as they are).

The ranks come from the void-and-cluster method: a sparse random pattern is
relaxed until its tightest cluster is its largest void, then every texel is
ranked by removing clusters (below the pattern's count) and filling voids
(above it), the energy being a toroidal Gaussian of sigma 1.5. Red is the
rank scaled to 0..255, green the same tile shifted by (64, 37), so the two
channels are uncorrelated; blue is 128 and alpha 255. Deterministic, so
rerunning it rewrites the same bytes (about a minute):

    python3 tools/make_blue_noise.py
"""
import math, os, random, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tarn_png

SIDE = 128
N = SIDE * SIDE
SIGMA = 1.5
RADIUS = 7
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "TarnResources", "@shaders", "HDR_L_0.png")

KERNEL = [(dx, dy, math.exp(-(dx * dx + dy * dy) / (2 * SIGMA * SIGMA)))
          for dy in range(-RADIUS, RADIUS + 1) for dx in range(-RADIUS, RADIUS + 1)]


def splat(energy, i, sign):
    x, y = i % SIDE, i // SIDE
    for dx, dy, w in KERNEL:
        energy[((y + dy) % SIDE) * SIDE + (x + dx) % SIDE] += sign * w


def energy_of(bits):
    energy = [0.0] * N
    for i in range(N):
        if bits[i]:
            splat(energy, i, 1)
    return energy


def tightest(energy, bits, value):
    # The texel of the given bit where the energy is highest.
    return max((i for i in range(N) if bits[i] == value), key=energy.__getitem__)


def largest_void(energy, bits, value):
    return min((i for i in range(N) if bits[i] == value), key=energy.__getitem__)


def main():
    rng = random.Random(1)
    ones = N // 10
    bits = [0] * N
    for i in rng.sample(range(N), ones):
        bits[i] = 1
    energy = energy_of(bits)
    # Relax: move the tightest cluster into the largest void until stable.
    while True:
        c = tightest(energy, bits, 1)
        bits[c] = 0
        splat(energy, c, -1)
        v = largest_void(energy, bits, 0)
        if v == c:
            bits[c] = 1
            splat(energy, c, 1)
            break
        bits[v] = 1
        splat(energy, v, 1)
    initial = bits[:]
    initial_energy = energy[:]
    rank = [0] * N
    # Below the pattern's count: remove clusters, highest rank first.
    for r in range(ones - 1, -1, -1):
        c = tightest(energy, bits, 1)
        bits[c] = 0
        splat(energy, c, -1)
        rank[c] = r
    # Up to half: fill the largest voids.
    bits, energy = initial, initial_energy
    for r in range(ones, N // 2):
        v = largest_void(energy, bits, 0)
        bits[v] = 1
        splat(energy, v, 1)
        rank[v] = r
    # Past half: the minority are the zeros; fill their tightest clusters.
    zeros = energy_of([1 - b for b in bits])
    for r in range(N // 2, N):
        c = tightest(zeros, bits, 0)
        bits[c] = 1
        splat(zeros, c, -1)
        rank[c] = r

    def pixel(x, y):
        red = rank[y * SIDE + x] * 256 // N
        green = rank[((y + 37) % SIDE) * SIDE + (x + 64) % SIDE] * 256 // N
        return (red, green, 128, 255)

    tarn_png.write(OUT, SIDE, SIDE, pixel, gamma=False)


if __name__ == "__main__":
    main()
