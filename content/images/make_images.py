#!/usr/bin/env python3
"""Writes the game's pictures (content/images/*.png) from simple shapes.

Run from anywhere: python3 content/images/make_images.py. The output is the same on every
run and machine (plain arithmetic, zlib level 9), so the PNGs in the repository can be
checked against the script: with --check it writes nothing and fails when a PNG is stale. Each picture is named after the sprite name the scenes use;
a sprite without a file keeps its flat look in the renderer.

Shapes are in the picture's own pixel frame (x right, y down). Each layer is a colour and a
list of shapes; pictures with `outline` get a dark rim around the union of their layers so
light icons read on light and dark panels alike. Edges are smoothed by 4x4 supersampling.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache folder next to the content
sys.path.insert(0, os.path.dirname(HERE))
import pngfiles  # noqa: E402
SS = 4  # samples per pixel side


# --- shapes: (bounding box, inside test) ------------------------------------------------

def rect(x0, y0, x1, y1):
    return ((x0, y0, x1, y1), lambda x, y: x0 <= x < x1 and y0 <= y < y1)


def circle(cx, cy, r):
    return ((cx - r, cy - r, cx + r, cy + r), lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r)


def ellipse(cx, cy, rx, ry):
    return ((cx - rx, cy - ry, cx + rx, cy + ry), lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1)


def ring(cx, cy, r0, r1):
    return ((cx - r1, cy - r1, cx + r1, cy + r1),
            lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1)


def poly(*pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    edges = list(zip(pts, pts[1:] + pts[:1]))

    def inside(x, y):
        c = False
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                c = not c
        return c
    return ((min(xs), min(ys), max(xs), max(ys)), inside)


def star(cx, cy, r0, r1, points, turn=-90):
    pts = []
    for i in range(points * 2):
        a = math.radians(turn + i * 180.0 / points)
        r = r1 if i % 2 == 0 else r0
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(*pts)


def line(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy) or 1
    ox, oy = -dy / n * w / 2, dx / n * w / 2
    return poly((x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy))


def rounded(x0, y0, x1, y1, r):
    """A rectangle with corners rounded to radius r."""
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return ((x0, y0, x1, y1), inside)


def minus(a, b):
    """Shape a without shape b."""
    return (a[0], lambda x, y: a[1](x, y) and not b[1](x, y))


# --- raster ----------------------------------------------------------------------------

def coverage(w, h, shapes):
    cov = [0.0] * (w * h)
    for (x0, y0, x1, y1), inside in shapes:
        for py in range(max(0, int(y0) - 1), min(h, int(math.ceil(y1)) + 1)):
            for px in range(max(0, int(x0) - 1), min(w, int(math.ceil(x1)) + 1)):
                n = 0
                for sy in range(SS):
                    y = py + (sy + 0.5) / SS
                    for sx in range(SS):
                        if inside(px + (sx + 0.5) / SS, y):
                            n += 1
                if n:
                    i = py * w + px
                    cov[i] = max(cov[i], n / (SS * SS))
    return cov


def dilate(cov, w, h, radius):
    out = [0.0] * (w * h)
    offs = [(dx, dy) for dy in range(-radius, radius + 1) for dx in range(-radius, radius + 1)
            if dx * dx + dy * dy <= radius * radius + radius]
    for y in range(h):
        for x in range(w):
            best = 0.0
            for dx, dy in offs:
                xx, yy = x + dx, y + dy
                if 0 <= xx < w and 0 <= yy < h and cov[yy * w + xx] > best:
                    best = cov[yy * w + xx]
                    if best >= 1:
                        break
            out[y * w + x] = best
    return out


def paint(canvas, cov, color):
    r, g, b, a = color
    for i, c in enumerate(cov):
        if c <= 0:
            continue
        sa = a / 255.0 * c
        dr, dg, db, da = canvas[i]
        oa = sa + da * (1 - sa)
        if oa <= 0:
            continue
        canvas[i] = ((r * sa + dr * da * (1 - sa)) / oa, (g * sa + dg * da * (1 - sa)) / oa,
                     (b * sa + db * da * (1 - sa)) / oa, oa)


def picture(w, h, layers, outline=None, background=None):
    # Transparent texels carry the colour of the first layer so filtered edges do not darken.
    first = layers[0][0]
    canvas = [(first[0], first[1], first[2], 0.0)] * (w * h)
    if background:
        paint(canvas, [1.0] * (w * h), background)
    covs = [coverage(w, h, shapes) for _, shapes in layers]
    if outline:
        union = [max(c) for c in zip(*covs)]
        paint(canvas, dilate(union, w, h, outline[1]), outline[0])
    for (color, _), cov in zip(layers, covs):
        paint(canvas, cov, color)
    return w, h, canvas


def png_bytes(w, h, canvas):
    # Colours are 0..255 and alpha 0..1 on the canvas.
    def byte(v, top):
        return int(round(min(top, max(0, v)) * (255 / top)))
    return pngfiles.png_bytes(w, h, [(byte(r, 255), byte(g, 255), byte(b, 255), byte(a, 1))
                                     for r, g, b, a in canvas])


# --- the pictures ----------------------------------------------------------------------

INK = (18, 20, 24, 255)           # outlines
STEEL = (206, 211, 218, 255)      # weapon bodies
DARK_STEEL = (140, 146, 156, 255)
WOOD = (168, 106, 58, 255)
OLIVE = (120, 134, 84, 255)
GOLD = (245, 196, 52, 255)
GOLD_DARK = (196, 138, 24, 255)
RED = (214, 38, 38, 255)
WHITE = (246, 246, 242, 255)


def weapon(*layers):
    return picture(256, 128, list(layers), outline=(INK, 3))


def icon(*layers, outline=3):
    return picture(128, 128, list(layers), outline=(INK, outline) if outline else None)


def gear():
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        c, s = math.cos(a), math.sin(a)
        pts = []
        for u, v in ((-9, 30), (9, 30), (8, 50), (-8, 50)):
            pts.append((64 + u * c - v * s, 64 + u * s + v * c))
        teeth.append(poly(*pts))
    return icon((STEEL, [minus(circle(64, 64, 36), circle(64, 64, 14))] +
                 [minus(t, circle(64, 64, 14)) for t in teeth]))


def grenade_body(cx, cy, s):
    return [ellipse(cx, cy + 6 * s, 24 * s, 30 * s)], [rect(cx - 9 * s, cy - 32 * s, cx + 9 * s, cy - 20 * s)], \
        [poly((cx + 6 * s, cy - 30 * s), (cx + 26 * s, cy - 16 * s), (cx + 22 * s, cy - 12 * s), (cx + 4 * s, cy - 24 * s))], \
        [rect(cx - 24 * s, cy + 2 * s, cx + 24 * s, cy + 5 * s), rect(cx - 2 * s, cy - 22 * s, cx + 1 * s, cy + 34 * s)]


def grenades(positions, s):
    bodies, caps, levers, grooves = [], [], [], []
    for cx, cy in positions:
        b, c, l, g = grenade_body(cx, cy, s)
        bodies += b
        caps += c
        levers += l
        grooves += g
    return [(OLIVE, bodies), (DARK_STEEL, caps), (STEEL, levers), ((86, 98, 58, 255), grooves)]


def head_and_shoulders(cx, cy, s):
    return [circle(cx, cy - 14 * s, 20 * s), ellipse(cx, cy + 34 * s, 40 * s, 26 * s)]


# --- the interface skin ------------------------------------------------------------------
# Grey pictures the renderer cuts in nine (corners kept, edges and middle stretched) and tints
# with a widget's colour, so one picture dresses every button or panel of any size: a rounded
# face lit from above, a darker rim, a highlight under the top edge; pressed, the light comes
# from below and the highlight is gone.

def skin(size, radius, rim, top, bottom, rim_grey, highlight=None):
    cov = coverage(size, size, [rounded(0, 0, size, size, radius)])
    inner = coverage(size, size, [rounded(rim, rim, size - rim, size - rim, radius - rim)])
    canvas = []
    for y in range(size):
        t = (y + 0.5) / size
        g = top + (bottom - top) * t
        if highlight and rim + 1 <= y < rim + 4:
            g = highlight
        for x in range(size):
            i = y * size + x
            v = rim_grey + (g - rim_grey) * inner[i]
            canvas.append((v, v, v, cov[i]))
    return size, size, canvas


def padlock():
    shackle = minus(rounded(34, 10, 94, 80, 30), rounded(48, 24, 80, 80, 16))
    return icon((STEEL, [shackle]), (GOLD, [rounded(20, 54, 108, 118, 12)]),
                (GOLD_DARK, [rect(20, 106, 108, 118), rounded(20, 54, 108, 62, 4)]),
                (INK, [circle(64, 80, 9), poly((59, 82), (69, 82), (72, 104), (56, 104))]))


def menu_background():
    """The outpost at dusk, behind every menu screen: a warm sky, a low sun, far hills, a
    walled compound with a watch tower and a water tank, a road in the sand. Drawn at 384x216
    and stretched over the screen, so it stays soft behind the panels."""
    w, h = 384, 216
    canvas = []
    hill = [118 + 10 * math.sin(x * 0.021) + 6 * math.sin(x * 0.063 + 1.3) for x in range(w)]
    buildings = [(28, 104, 96, 140), (96, 118, 150, 140), (212, 110, 286, 140), (286, 98, 312, 140),
                 (322, 120, 372, 140)]
    tower = [(150, 62, 160, 140), (172, 62, 182, 140), (144, 52, 188, 64), (148, 40, 184, 52)]
    tank = [(240, 80, 270, 98), (244, 98, 248, 110), (262, 98, 266, 110)]
    sun_x, sun_y, sun_r = 300.0, 84.0, 16.0
    for y in range(h):
        for x in range(w):
            t = y / 140.0
            # sky: deep blue at the top to warm orange at the horizon
            r, g, b = 38 + 200 * t ** 1.6, 52 + 120 * t ** 1.4, 96 + 30 * t
            d = math.hypot(x - sun_x, y - sun_y)
            glow = max(0.0, 1 - d / 120.0) ** 2
            r, g, b = r + 70 * glow, g + 45 * glow, b + 10 * glow
            if d <= sun_r:
                r, g, b = 255, 226, 160
            if y >= hill[x]:
                r, g, b = 112, 84, 84
            if any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in buildings + tower + tank):
                r, g, b = 46, 38, 44
                # lit windows
                if (y - 108) % 10 < 4 and (x % 12) < 4 and y < 136 and y > 108 and not (144 <= x < 188):
                    r, g, b = 250, 196, 110
            if y >= 140:
                # the sand, lighter towards the viewer, with a road running to the gate
                k = (y - 140) / 76.0
                r, g, b = 150 + 60 * k, 110 + 50 * k, 72 + 30 * k
                road = abs(x - 192) < 6 + (y - 140) * 0.9
                if road:
                    r, g, b = 92 + 30 * k, 80 + 26 * k, 76 + 20 * k
            canvas.append((min(255, r), min(255, g), min(255, b), 1.0))
    return w, h, canvas


# Mode and environment icons, white and warm shapes that read on the orange button faces.
SKY = (120, 170, 220, 255)
SAND = (226, 184, 112, 255)
SEA = (52, 112, 168, 255)
ROCK = (128, 120, 116, 255)
SNOW = (246, 246, 242, 255)
RUIN = (96, 92, 96, 255)


def scene_icon(*layers):
    """An environment's picture: a rounded window onto the place."""
    return picture(128, 128, [(SKY, [rounded(4, 4, 124, 124, 18)])] + list(layers), outline=(INK, 3))


MODE_ICONS = {
    # campaign: a flag planted on a hill
    "mode_icon_0": lambda: icon((WHITE, [rect(36, 14, 44, 112), poly((44, 16), (104, 30), (44, 46))]),
                                (OLIVE, [ellipse(40, 114, 34, 10)])),
    # team battle: two soldiers side by side
    "mode_icon_1": lambda: icon((WHITE, head_and_shoulders(42, 62, 0.62) + head_and_shoulders(86, 62, 0.62))),
    # melee: a knife
    "mode_icon_2": lambda: icon((WHITE, [poly((26, 102), (92, 22), (104, 30), (44, 110))]),
                                (WOOD, [poly((20, 112), (40, 92), (50, 102), (30, 122))])),
    # deathmatch: a sight on a target
    "mode_icon_3": lambda: icon((WHITE, [ring(64, 64, 34, 42), rect(60, 10, 68, 40), rect(60, 88, 68, 118),
                                         rect(10, 60, 40, 68), rect(88, 60, 118, 68)]), (RED, [circle(64, 64, 10)])),
    # free mode: an endless loop
    "mode_icon_4": lambda: icon((WHITE, [minus(circle(42, 64, 28), circle(42, 64, 14)),
                                         minus(circle(86, 64, 28), circle(86, 64, 14))])),
    "env_icon_1": lambda: scene_icon((GOLD, [circle(92, 38, 14)]), (SAND, [minus(rounded(4, 4, 124, 124, 18), rect(0, 0, 128, 78))]),
                                     ((168, 128, 84, 255), [rect(20, 58, 60, 84), rect(52, 40, 60, 58), rect(46, 34, 66, 42)])),
    "env_icon_2": lambda: scene_icon((SEA, [minus(rounded(4, 4, 124, 124, 18), rect(0, 0, 128, 82))]),
                                     ((196, 68, 52, 255), [poly((24, 80), (104, 80), (94, 96), (34, 96)), rect(52, 58, 80, 80)]),
                                     (WHITE, [rect(58, 64, 74, 72)])),
    "env_icon_3": lambda: scene_icon((ROCK, [poly((4, 110), (44, 36), (70, 76), (92, 46), (124, 110)), rounded(4, 60, 124, 124, 18)]),
                                     (SNOW, [poly((36, 50), (44, 36), (54, 54)), poly((86, 56), (92, 46), (100, 60))])),
    "env_icon_4": lambda: scene_icon((RUIN, [poly((14, 120), (14, 52), (30, 44), (30, 66), (44, 66), (44, 120)),
                                            poly((54, 120), (54, 30), (80, 30), (80, 48), (70, 56), (76, 120)),
                                            poly((88, 120), (88, 70), (114, 62), (114, 120))]),
                                     ((250, 196, 110, 255), [rect(60, 40, 66, 48), rect(94, 80, 100, 88)])),
}


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def level_icon(n):
    """Level n (1..10) of an environment's list: the outpost's skyline from day to night as
    the levels go on, with one more soldier on the ridge every two levels."""
    t = (n - 1) / 9
    day, dusk, night = (120, 170, 220, 255), (226, 132, 88, 255), (42, 54, 98, 255)
    sky = mix(day, dusk, t * 2) if t < 0.5 else mix(dusk, night, t * 2 - 1)
    ground = mix(SAND, (92, 74, 58, 255), t)
    window = rounded(3, 3, 93, 93, 14)
    light_y = 22 + 30 * t
    light = (circle(70, light_y, 9), GOLD if t < 0.75 else WHITE)
    soldiers = []
    count = (n + 1) // 2
    for i in range(count):
        cx = 48 + (i - (count - 1) / 2) * 15
        soldiers += head_and_shoulders(cx, 64, 0.3)
    return picture(96, 96, [
        (sky, [window]),
        (light[1], [light[0]]),
        (ground, [minus(window, rect(0, 0, 96, 66))]),
        (mix(INK, sky, 0.25), soldiers),
    ], outline=(INK, 3))


LEVEL_ICONS = {f"level_icon_{n}": (lambda n=n: level_icon(n)) for n in range(1, 11)}


PICTURES = {
    "crosshair": lambda: icon((WHITE, [ring(64, 64, 24, 30), rect(61, 6, 67, 36), rect(61, 92, 67, 122),
                                       rect(6, 61, 36, 67), rect(92, 61, 122, 67), circle(64, 64, 4)]), outline=2),
    "headshot": lambda: picture(256, 128, [
        (RED, [poly((20, 18), (236, 18), (250, 64), (236, 110), (20, 110), (6, 64))]),
        (WHITE, head_and_shoulders(128, 54, 0.85) + [ring(128, 42, 23, 28), rect(126, 4, 130, 16),
                                                     rect(88, 40, 102, 44), rect(154, 40, 168, 44)]),
        (RED, [circle(128, 42, 4)]),
    ], outline=(INK, 3)),
    "coin": lambda: icon((GOLD_DARK, [circle(64, 64, 54)]), (GOLD, [circle(64, 64, 44)]),
                         (GOLD_DARK, [star(64, 64, 13, 30, 5)])),
    "reward_coins": lambda: icon((GOLD_DARK, [ellipse(64, 96, 46, 16), ellipse(64, 80, 46, 16), ellipse(64, 64, 46, 16)]),
                                 (GOLD, [ellipse(64, 60, 40, 12)]), (GOLD_DARK, [star(64, 60, 5, 11, 5)])),
    "medkit": lambda: icon((WHITE, [rect(14, 34, 114, 110)]), (DARK_STEEL, [minus(rect(44, 18, 84, 36), rect(52, 24, 76, 36))]),
                           (RED, [rect(54, 44, 74, 100), rect(36, 62, 92, 82)])),
    "grenade": lambda: icon(*grenades([(60, 70)], 1.6)),
    "settings_icon": gear,
    "back_icon": lambda: icon((WHITE, [poly((14, 64), (60, 20), (60, 46), (112, 46), (112, 82), (60, 82), (60, 108))])),
    # Tinted by the scenes: white shapes.
    "star_full": lambda: icon((WHITE, [star(64, 68, 24, 58, 5)]), outline=0),
    "star_empty": lambda: icon(((120, 124, 132, 255), [minus(star(64, 68, 24, 58, 5), star(64, 68, 15, 44, 5))]), outline=2),
    "joystick_ring": lambda: icon(((246, 246, 242, 110), [circle(64, 64, 51)]), (WHITE, [ring(64, 64, 50, 62)]), outline=0),
    "joystick_knob": lambda: icon((WHITE, [circle(64, 64, 60)]), outline=0),
    # Weapons, in the armoury's order (weapon numbers 0..12).
    "weapon_0": lambda: weapon((STEEL, [rect(60, 35, 190, 58), rect(70, 58, 180, 68)]),
                               (DARK_STEEL, [poly((140, 58), (176, 58), (188, 110), (152, 112)),
                                             minus(rect(112, 66, 142, 88), rect(118, 66, 136, 82))])),
    "weapon_1": lambda: weapon((STEEL, [poly((50, 40), (170, 40), (186, 55), (186, 72), (120, 72), (112, 100), (96, 100),
                                             (100, 72), (50, 72)), rect(186, 50, 218, 60)]),
                               (DARK_STEEL, [poly((20, 45), (50, 45), (50, 64), (20, 78)),
                                             poly((126, 72), (142, 72), (138, 114), (122, 114))])),
    "weapon_2": lambda: weapon((STEEL, [rect(88, 44, 244, 53), rect(108, 55, 220, 62), rect(60, 40, 122, 66)]),
                               (WOOD, [rect(150, 54, 196, 69), poly((8, 52), (62, 42), (62, 66), (22, 88), (6, 82)),
                                       poly((96, 62), (112, 62), (108, 92), (94, 92))])),
    "weapon_3": lambda: weapon((STEEL, [rect(40, 40, 200, 70), rect(200, 50, 236, 57), rect(82, 24, 182, 31),
                                        rect(96, 31, 104, 40), rect(160, 31, 168, 40)]),
                               (DARK_STEEL, [poly((150, 70), (166, 70), (172, 102), (156, 102)),
                                             poly((90, 70), (112, 70), (110, 102), (92, 102)), rect(24, 42, 40, 74)])),
    "weapon_4": lambda: weapon((STEEL, [rect(60, 40, 180, 60), rect(180, 47, 216, 54), rect(150, 58, 186, 70)]),
                               (DARK_STEEL, [poly((114, 60), (128, 60), (138, 106), (124, 109)),
                                             poly((84, 60), (100, 60), (98, 96), (84, 96)),
                                             minus(poly((14, 42), (60, 46), (60, 58), (14, 72)), poly((24, 50), (52, 51), (52, 54), (24, 62)))])),
    "weapon_5": lambda: weapon((STEEL, [rect(70, 42, 166, 62), rect(166, 47, 242, 52), rect(166, 40, 206, 46)]),
                               (WOOD, [rect(166, 52, 206, 62), poly((8, 50), (70, 44), (70, 60), (16, 82), (6, 74)),
                                       poly((94, 62), (110, 62), (106, 96), (90, 96))]),
                               (DARK_STEEL, [poly((120, 62), (138, 62), (152, 108), (136, 113))])),
    "weapon_6": lambda: weapon((STEEL, [rect(60, 38, 170, 66), rect(170, 46, 246, 54)]),
                               (DARK_STEEL, [rect(170, 41, 216, 59), rect(110, 66, 142, 96),
                                             poly((204, 58), (210, 58), (226, 102), (220, 102)),
                                             poly((216, 58), (222, 58), (206, 102), (200, 102)),
                                             poly((14, 44), (60, 40), (60, 64), (14, 72))])),
    "weapon_7": lambda: weapon((STEEL, [rect(110, 40, 246, 46), rect(110, 50, 246, 56), rect(110, 60, 246, 66)]),
                               (DARK_STEEL, [rect(150, 35, 158, 71), rect(212, 35, 220, 71), rect(38, 32, 112, 74),
                                             rect(60, 18, 92, 32), rect(50, 74, 96, 102)])),
    "weapon_8": lambda: weapon((STEEL, [rect(64, 38, 170, 62), rect(80, 31, 150, 38), rect(170, 46, 242, 52),
                                        rect(150, 26, 166, 38)]),
                               (DARK_STEEL, [rect(170, 43, 202, 60), rect(100, 62, 140, 96),
                                             poly((145, 62), (158, 62), (156, 94), (142, 94)),
                                             poly((10, 44), (64, 42), (64, 60), (12, 70))])),
    "weapon_9": lambda: picture(256, 128, grenades([(80, 70), (128, 66), (176, 70)], 1.0), outline=(INK, 3)),
    "weapon_10": lambda: weapon((STEEL, [poly((100, 55), (226, 55), (242, 60), (214, 74), (100, 74))]),
                                (DARK_STEEL, [rect(90, 44, 100, 84)]), (WOOD, [rect(28, 56, 90, 72), circle(28, 64, 9)])),
    "weapon_11": lambda: weapon((WOOD, [rect(28, 59, 150, 69)]),
                                (DARK_STEEL, [star(182, 64, 26, 40, 8), circle(182, 64, 28)]),
                                (STEEL, [circle(24, 64, 9)])),
    "weapon_12": lambda: weapon((STEEL, [poly((82, 57), (232, 57), (250, 64), (232, 71), (82, 71))]),
                                (GOLD_DARK, [rect(70, 38, 82, 90), circle(22, 64, 8)]), (WOOD, [rect(28, 59, 70, 69)])),
    # Player portraits: a head and shoulders on a coloured disc.
    "avatar_0": lambda: icon(((84, 140, 204, 255), [circle(64, 64, 60)]), (WHITE, head_and_shoulders(64, 62, 0.95)), outline=2),
    "avatar_1": lambda: icon(((192, 90, 90, 255), [circle(64, 64, 60)]), (WHITE, head_and_shoulders(64, 62, 0.95)), outline=2),
    "avatar_2": lambda: icon(((102, 178, 102, 255), [circle(64, 64, 60)]), (WHITE, head_and_shoulders(64, 62, 0.95)), outline=2),
    "avatar_3": lambda: icon(((178, 140, 64, 255), [circle(64, 64, 60)]), (WHITE, head_and_shoulders(64, 62, 0.95)), outline=2),
    "skin_button": lambda: skin(64, 18, 3, 255, 168, 92, highlight=255),
    "skin_button_pressed": lambda: skin(64, 18, 3, 150, 215, 80),
    "skin_panel": lambda: skin(64, 20, 2, 255, 205, 150),
    "lock_icon": padlock,
    "menu_background": menu_background,
}
PICTURES.update(MODE_ICONS)
PICTURES.update(LEVEL_ICONS)
# The armoury's reward pictures are the catalogue's own.
PICTURES["reward_ak47"] = PICTURES["weapon_5"]
PICTURES["reward_m249"] = PICTURES["weapon_8"]


def main():
    def pictures():
        for name in sorted(PICTURES):
            w, h, canvas = PICTURES[name]()
            yield os.path.join(HERE, name + ".png"), name, w, h, png_bytes(w, h, canvas)
    return pngfiles.write_or_check(pictures())


if __name__ == "__main__":
    sys.exit(main())
