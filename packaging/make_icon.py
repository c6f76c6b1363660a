#!/usr/bin/env python3
"""Writes the desktop icon (packaging/outpost-strike.png, 256 x 256) from the shapes of the
menu's pictures: a crosshair over the outpost's tower on a dusk-coloured rounded tile.

Run from anywhere: python3 packaging/make_icon.py; with --check it writes nothing and fails
when the PNG is stale (./test runs it so).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "content", "images"))
import make_images as m  # noqa: E402
import pngfiles  # noqa: E402  (make_images puts content/ on the path)

DUSK = (58, 52, 88, 255)
DUSK_LOW = (196, 104, 62, 255)
TOWER = (26, 28, 34, 255)


def icon():
    tile = m.rounded(8, 8, 248, 248, 44)
    low = (tile[0], lambda x, y: tile[1](x, y) and y >= 150)
    tower = [m.rect(104, 112, 152, 220), m.poly((92, 112), (164, 112), (128, 84)), m.rect(24, 200, 232, 232)]
    tower = [(s[0], (lambda s: lambda x, y: tile[1](x, y) and s[1](x, y))(s)) for s in tower]
    sight = [m.ring(128, 120, 62, 74), m.rect(122, 22, 134, 76), m.rect(122, 164, 134, 218),
             m.rect(30, 114, 84, 126), m.rect(172, 114, 226, 126), m.circle(128, 120, 8)]
    return m.picture(256, 256, [(DUSK, [tile]), (DUSK_LOW, [low]), (TOWER, tower), (m.RED, sight)],
                     outline=(m.INK, 4))


def main():
    w, h, canvas = icon()
    return pngfiles.write_or_check([(os.path.join(HERE, "outpost-strike.png"), "outpost-strike", w, h,
                                     m.png_bytes(w, h, canvas))])


if __name__ == "__main__":
    sys.exit(main())
