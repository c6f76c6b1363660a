#!/usr/bin/env python3
"""Writes the surface textures the renderer maps onto levels and characters
(content/textures/*.png), and the effects atlas (decals and particle puffs).

Run from anywhere: python3 content/textures/make_textures.py. The output is the same on every
run and machine (integer hashing, plain arithmetic, zlib level 9), so the PNGs in the
repository can be checked against the script: with --check it writes nothing and fails when a
PNG is stale.

Every surface texture is 256 x 256 texels and tiles in both directions (each noise lattice
wraps). The renderer loads them into one texture array in the order of SURFACES, makes the
mipmaps, and maps them by world position (render/Materials.cpp gives the metres one tile
covers). The alpha channel is a tint mask: where it is 1 the texel is detail around mid grey
that the surface's own colour is multiplied into (so one concrete serves every building
colour), where it is 0 the texel is the colour drawn (mortar, paint, camouflage blots).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache folder next to the content
sys.path.insert(0, os.path.dirname(HERE))
import pngfiles  # noqa: E402
N = 256  # texels a side


# --- deterministic noise -----------------------------------------------------------------

def hash01(x, y, seed):
    """A value in [0, 1) from integer coordinates: a 32-bit integer mix, no library random."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / 16777216.0


def lattice(cells, seed):
    return [[hash01(i, j, seed) for i in range(cells)] for j in range(cells)]


def value_noise(cells, seed):
    """Smooth noise with `cells` lattice cells across the tile, wrapping at the edges."""
    lat = lattice(cells, seed)
    step = N // cells
    # The blend weight of every texel offset within a cell: smoothstep.
    ws = [(t / step) * (t / step) * (3 - 2 * t / step) for t in range(step)]
    out = [0.0] * (N * N)
    for y in range(N):
        j0, fy = divmod(y, step)
        j1 = (j0 + 1) % cells
        wy = ws[fy]
        r0, r1 = lat[j0], lat[j1]
        row = y * N
        for i0 in range(cells):
            i1 = (i0 + 1) % cells
            a = r0[i0] + (r1[i0] - r0[i0]) * wy
            b = r0[i1] + (r1[i1] - r0[i1]) * wy
            d = b - a
            base = row + i0 * step
            for fx in range(step):
                out[base + fx] = a + d * ws[fx]
    return out


def fractal(octaves, seed, first=4, gain=0.5):
    """Octaves of value noise, `first` cells across at the coarsest, normalised to 0..1."""
    total = [0.0] * (N * N)
    amp, norm, cells = 1.0, 0.0, first
    for o in range(octaves):
        layer = value_noise(cells, seed + o * 101)
        for i in range(N * N):
            total[i] += layer[i] * amp
        norm += amp
        amp *= gain
        cells *= 2
        if cells > N:
            break
    return [v / norm for v in total]


def grain(seed):
    """White noise per texel, 0..1."""
    return [hash01(i % N, i // N, seed) for i in range(N * N)]


# --- colours -----------------------------------------------------------------------------

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, f):
    return tuple(x * f for x in c)


def grey(v):
    return (v, v, v)


# --- the surfaces (colour 0..1 per channel, tint mask) -------------------------------------

def concrete():
    big, fine, g = fractal(4, 11, first=4), fractal(3, 12, first=32), grain(13)
    out = []
    for i in range(N * N):
        x, y = i % N, i // N
        v = 0.47 + 0.10 * (big[i] - 0.5) + 0.06 * (fine[i] - 0.5) + 0.05 * (g[i] - 0.5)
        # Formwork joints every half tile, with a tie hole near each corner.
        if x % 128 in (0, 1) or y % 128 in (0, 1):
            v -= 0.07
        cx, cy = x % 128 - 20, y % 128 - 20
        if cx * cx + cy * cy < 9:
            v -= 0.12
        if g[i] > 0.985:
            v -= 0.08  # pits
        out.append((grey(v), 1.0))
    return out


def brick():
    g, dirt, fine = grain(21), fractal(4, 22, first=4), fractal(2, 23, first=64)
    mortar = (0.70, 0.68, 0.63)
    out = []
    rows, bw, bh = 8, 64, 32
    for i in range(N * N):
        x, y = i % N, i // N
        row = y // bh
        shift = (bw // 2) * (row % 2)
        col = ((x + shift) % N) // bw
        lx, ly = (x + shift) % bw, y % bh
        k = hash01(col, row, 24)
        if lx < 4 or ly < 4:
            c = shade(mortar, 0.92 + 0.1 * fine[i])
            out.append((c, 0.0))
            continue
        base = mix((0.60, 0.30, 0.22), (0.48, 0.24, 0.18), k)
        if k > 0.85:
            base = (0.42, 0.22, 0.17)  # a few burnt bricks
        f = 0.88 + 0.18 * fine[i] + 0.06 * (g[i] - 0.5) - 0.10 * (dirt[i] - 0.5)
        # A lit top edge and a shaded bottom edge give each brick some relief.
        if ly < 6:
            f += 0.06
        if ly > bh - 3:
            f -= 0.08
        out.append((shade(base, f), 0.0))
    return out


def plaster():
    big, mid, g = fractal(4, 31, first=4), fractal(3, 32, first=16), grain(33)
    out = []
    for i in range(N * N):
        v = 0.5 + 0.06 * (big[i] - 0.5) + 0.05 * (mid[i] - 0.5) + 0.035 * (g[i] - 0.5)
        y = i // N
        # Rain streaks below the window sills: darker vertical runs in the top half.
        streak = hash01((i % N) // 9, 0, 34)
        if streak > 0.8:
            v -= 0.03 * (1 - y / N)
        out.append((grey(v), 1.0))
    return out


def asphalt():
    big, fine, g = fractal(4, 41, first=4), fractal(2, 42, first=64), grain(43)
    crack = fractal(4, 44, first=8)
    out = []
    for i in range(N * N):
        v = 0.23 + 0.04 * (big[i] - 0.5) + 0.05 * (fine[i] - 0.5)
        if g[i] > 0.93:
            v += 0.09 * (g[i] - 0.93) / 0.07  # light aggregate stones
        elif g[i] < 0.05:
            v -= 0.04
        c = abs(crack[i] - 0.5)
        if c < 0.006:
            v -= 0.06  # thin cracks along a noise contour
        out.append(((v, v, v * 1.04), 0.15))
    return out


def grass():
    big, mid, g = fractal(4, 51, first=4), fractal(3, 52, first=32), grain(53)
    out = []
    for i in range(N * N):
        t = clamp(0.5 + 0.8 * (big[i] - 0.5))
        c = mix((0.24, 0.42, 0.14), (0.36, 0.50, 0.18), t)
        f = 0.82 + 0.3 * mid[i] + 0.18 * (g[i] - 0.5)
        if g[i] > 0.97:
            c = (0.55, 0.58, 0.30)  # dry blades
        out.append((shade(c, f), 0.35))
    return out


def sand():
    big, g = fractal(4, 61, first=4), grain(62)
    out = []
    for i in range(N * N):
        x, y = i % N, i // N
        # Wind ripples: a wave across the tile bent by the noise.
        w = ((y * 6 + int(big[i] * 90)) % 32) / 32.0
        ripple = 1 - abs(w - 0.5) * 2
        v = 0.9 + 0.08 * ripple + 0.08 * (big[i] - 0.5) + 0.08 * (g[i] - 0.5)
        out.append((shade((0.80, 0.68, 0.48), v), 0.4))
    return out


def metal():
    big, g = fractal(3, 71, first=4), grain(72)
    out = []
    for i in range(N * N):
        x, y = i % N, i // N
        # Brushed along x: noise stretched by averaging texels of one row.
        brush = hash01(y, x // 32, 73)
        v = 0.5 + 0.05 * (big[i] - 0.5) + 0.03 * (brush - 0.5) + 0.02 * (g[i] - 0.5)
        # Panels of half a tile with seams and rivets.
        px, py = x % 128, y % 128
        if px < 2 or py < 2:
            v -= 0.12
        elif px < 4 or py < 4:
            v += 0.05
        for rx, ry in ((8, 8), (120, 8), (8, 120), (120, 120)):
            d = (px - rx) ** 2 + (py - ry) ** 2
            if d < 10:
                v += 0.10 if d < 4 else -0.06
        out.append((grey(v), 1.0))
    return out


def wood():
    g, fine = grain(81), fractal(2, 82, first=64)
    out = []
    plank = 32
    for i in range(N * N):
        x, y = i % N, i // N
        p = y // plank
        k = hash01(p, 0, 83)
        ly = y % plank
        # Grain: stripes along x, wavering by plank.
        w = (ly * 0.9 + 6 * fine[i] + 40 * k) % 7.0 / 7.0
        v = 0.50 + 0.05 * (1 - abs(w - 0.5) * 2) + 0.07 * (k - 0.5) + 0.03 * (g[i] - 0.5)
        if ly < 2:
            v -= 0.16  # the gap between planks
        # Nails near the plank ends every half tile.
        nx = x % 128
        if (nx - 6) ** 2 + (ly - plank // 2) ** 2 < 4:
            v -= 0.15
        out.append(((v * 1.15, v * 0.95, v * 0.75), 0.8))
    return out


def fabric():
    g, big = grain(91), fractal(3, 92, first=4)
    out = []
    for i in range(N * N):
        x, y = i % N, i // N
        # A plain weave: alternating over and under every 2 texels.
        over = ((x // 2) + (y // 2)) % 2
        v = 0.5 + (0.05 if over else -0.05) + 0.07 * (big[i] - 0.5) + 0.04 * (g[i] - 0.5)
        out.append((grey(v), 1.0))
    return out


def camouflage():
    a, b, c, g = fractal(3, 101, first=4), fractal(3, 102, first=4), fractal(3, 103, first=8), grain(104)
    out = []
    for i in range(N * N):
        # Woodland blots of four tones, each a threshold of its own noise; the mid tone is
        # tinted by the uniform's colour so teams keep their colours.
        f = 0.95 + 0.1 * (g[i] - 0.5)
        if c[i] > 0.64:
            out.append((shade((0.12, 0.11, 0.10), f), 0.1))
        elif a[i] > 0.6:
            out.append((shade((0.30, 0.24, 0.16), f), 0.25))
        elif b[i] > 0.58:
            out.append((shade(grey(0.34), f), 1.0))
        else:
            out.append((shade(grey(0.56), f), 1.0))
    return out


def paving():
    g, big = grain(111), fractal(4, 112, first=4)
    out = []
    for i in range(N * N):
        x, y = i % N, i // N
        tx, ty = x // 64, y // 64
        k = hash01(tx, ty, 113)
        lx, ly = x % 64, y % 64
        if lx < 3 or ly < 3:
            out.append((grey(0.30 + 0.05 * big[i]), 0.6))
            continue
        v = 0.5 + 0.06 * (k - 0.5) + 0.05 * (big[i] - 0.5) + 0.04 * (g[i] - 0.5)
        if lx < 5 or ly < 5:
            v += 0.04  # bevelled stone edges catch the light
        out.append((grey(v), 1.0))
    return out


def foliage():
    a, b, g = fractal(4, 121, first=8), fractal(3, 122, first=32), grain(123)
    out = []
    for i in range(N * N):
        t = a[i] * 0.6 + b[i] * 0.4
        if t < 0.42:
            c = (0.10, 0.18, 0.07)  # gaps between leaf clusters
        else:
            lit = clamp((t - 0.42) / 0.3)
            c = mix((0.20, 0.36, 0.12), (0.42, 0.58, 0.20), lit)
        out.append((shade(c, 0.9 + 0.2 * g[i]), 0.3))
    return out


def glass():
    big = fractal(3, 131, first=4)
    out = []
    for i in range(N * N):
        x, y = i % N, i // N
        px, py = x % 128, y % 128
        if px < 5 or py < 5:
            out.append(((0.55, 0.56, 0.58), 0.6))  # mullions and transoms
            continue
        # A sky reflection: brighter at the top of each pane, with a diagonal sheen.
        v = 0.18 + 0.16 * (1 - py / 128.0) + 0.04 * (big[i] - 0.5)
        if 60 < (px + py) % 128 < 72:
            v += 0.08
        out.append(((v * 0.85, v * 0.95, v * 1.15), 0.2))
    return out


# The texture array's layers, in order: render/Materials.h names the same list.
SURFACES = [
    ("concrete", concrete), ("brick", brick), ("plaster", plaster), ("asphalt", asphalt),
    ("grass", grass), ("sand", sand), ("metal", metal), ("wood", wood), ("fabric", fabric),
    ("camouflage", camouflage), ("paving", paving), ("foliage", foliage), ("glass", glass),
]


# --- the effects atlas: 2 x 2 cells of 128 texels, white shapes with alpha ----------------

def effects():
    g = grain(201)
    noise = fractal(4, 202, first=8)
    size = 256
    out = [((1.0, 1.0, 1.0), 0.0)] * (size * size)

    def put(cell, fn):
        ox, oy = (cell % 2) * 128, (cell // 2) * 128
        for y in range(128):
            for x in range(128):
                dx, dy = (x - 63.5) / 64.0, (y - 63.5) / 64.0
                r2 = dx * dx + dy * dy
                n = noise[((oy + y) % N) * N + (ox + x) % N]
                c, a = fn(r2, n, g[((oy + y) % N) * N + (ox + x) % N])
                out[(oy + y) * size + ox + x] = (c, clamp(a))

    # 0: a bullet hole: a dark core, a ring of chipped surface.
    put(0, lambda r2, n, w: (grey(0.05), 1.0) if r2 < 0.02 else
        (grey(0.25 + 0.2 * n), (0.9 if r2 < 0.09 else 0.0) * (0.6 + 0.4 * n) * (1 if w > 0.2 else 0.5)))
    # 1: a scorch mark: soot fading out with a ragged edge.
    put(1, lambda r2, n, w: (grey(0.05 + 0.1 * n), clamp((1.0 - r2 * (1.2 + 0.8 * n)) * 1.4) * 0.9))
    # 2: a blood splat: a blot with a ragged noisy edge.
    put(2, lambda r2, n, w: ((0.42, 0.03, 0.03), 1.0 if r2 < 0.25 + 0.35 * (n - 0.5) else 0.0))
    # 3: a soft puff for smoke and fire particles: white, alpha falling off from the middle.
    put(3, lambda r2, n, w: (grey(0.85 + 0.15 * n), clamp((1 - r2) * (0.7 + 0.5 * n)) ** 1.5))
    return size, out


# --- PNG ---------------------------------------------------------------------------------

def png_bytes(w, h, texels):
    # Texels are ((r, g, b), a) in 0..1.
    def byte(v):
        return int(round(clamp(v) * 255))
    return pngfiles.png_bytes(w, h, [(byte(r), byte(g), byte(b), byte(a)) for (r, g, b), a in texels])


def outputs():
    for name, fn in SURFACES:
        yield "surface_" + name, N, N, fn()
    size, texels = effects()
    yield "effects", size, size, texels


def main():
    return pngfiles.write_or_check((os.path.join(HERE, name + ".png"), name, w, h, png_bytes(w, h, texels))
                                   for name, w, h, texels in outputs())


if __name__ == "__main__":
    sys.exit(main())
