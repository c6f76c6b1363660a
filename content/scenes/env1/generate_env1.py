#!/usr/bin/env python3
"""Writes content/scenes/Env_1.json: the town block of environment 1 with everything a level
of it needs (content/scenes/common/level_scene.py builds what every environment holds from
the place this file describes).

The town is an 80 m square block inside a perimeter wall: two 12 m avenues cross at a 28 m
square with a fountain; four blocks of buildings sit between them (a hotel and shops with an
alley, an enterable warehouse, a parking lot with a garage whose roof is reached by a ramp,
apartments and an enterable store); a 6 m ring road runs inside the wall. Soldiers come in
on the ring road and the avenue ends; the player starts near the square.

Levels 1 to 5 are laid out by hand below; levels 6 to 100 are drawn from the town's points
with a fixed seed, so the output only changes when this script does. docs/levels.md
describes the layouts.

    python3 content/scenes/env1/generate_env1.py          # rewrites the scene
    python3 content/scenes/env1/generate_env1.py --check  # fails when the scene is stale
"""
import os
import sys

sys.dont_write_bytecode = True  # no cache folder beside the scene data
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import env1_controls  # noqa: E402  (keys, mouse, pads and the HUD read-outs)

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache folder next to the content
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from level_scene import *  # noqa: E402,F401,F403  (the builders, their helpers and names)
import level_scene  # noqa: E402

NAME, NUMBER = "Env_1", 1
OUT = os.path.join(CONTENT, "scenes", "Env_1.json")
SEED = 1187  # layouts of levels 6..100
FIRST_GENERATED = 6  # levels 1..5 are hand-made

# Where things stand, in metres (x east, z north, y up).
PLAYER_POINTS = [  # the first five serve levels 1..10
    (0, 0, -10), (-10, 0, 1), (10, 0, -2), (2, 0, 10), (-8, 0, -8),
    (0, 0, -22), (22, 0, 1), (-22, 0, -1),
]
SPAWN_POINTS = [  # (position, yaw facing the square); the first six take the first batch
    # The northern corners first, then the southern ones: a first batch walks in round the
    # blocks from one side instead of opening fire down an avenue, or from both sides at once,
    # the moment the level starts. None stands on an avenue's axis, in sight of the square.
    ((37, 0, 37), 225), ((-37, 0, 37), 135), ((20, 0, 37), 180), ((-37, 0, -37), 45),
    ((37, 0, -37), 315), ((-20, 0, -37), 0),
    ((9, 0, 37), 180), ((-9, 0, -37), 0), ((37, 0, -9), 270), ((-37, 0, 9), 90),
    ((37, 0, -20), 270), ((-37, 0, 20), 90),
]
# Barrel spots next to cover, where a shot at a barrel catches soldiers taking cover.
BARREL_SPOTS = [  # the first six stand in every level (Barrels), layouts add from the rest
    (5.5, 0, 21.0), (-5.6, 0, -20.0), (19.0, 0, 5.0), (-24.5, 0, -5.3),
    (11.8, 0, 11.6), (-11.6, 0, -11.9), (22.3, 0, 18.0), (-15.5, 0, 28.0),
    (30.0, 0, -15.5), (-30.5, 0, 12.8), (35.5, 0, 30.0), (-35.0, 0, -29.5),
]
LAYOUT_BARREL_SPOTS = BARREL_SPOTS[6:]
# Generator spots for levels that add a soldier later (edges and alleys).
GENERATOR_SPOTS = [(27.5, 0, 19.5), (-18, 0, 36), (36, 0, -28), (-28, 0, -20.5), (10, 0, 36), (-36, 0, -8)]

HINTS = [
    "Enemies are closing in. Stay behind the cars and crates!",
    "Aim for the head: a headshot drops a soldier at once.",
    "Shoot a red barrel when soldiers take cover next to it.",
    "Low on health? Fall back behind cover and keep them at range.",
    "Switch weapons with the slot buttons at the bottom.",
    "Soldiers come in from the ring road. Watch the avenue ends.",
]

def build_town():
    # Ground: asphalt everywhere, paving on the square and the sidewalks.
    box("Ground", (0, -0.5, 0), (84, 1, 84), "Concrete", ASPHALT)
    box("Square", (0, 0.02, 0), (28, 0.04, 28), "Concrete", PAVING)
    for sx in (-1, 1):
        for sz in (-1, 1):
            tag = ("E" if sx > 0 else "W") + ("N" if sz > 0 else "S")
            # sidewalk strips along the avenues, flush enough to walk over (4 cm)
            box(f"Walk_{tag}_x", (sx * 20, 0.02, sz * 7), (12, 0.04, 2), "Concrete", PAVING)
            box(f"Walk_{tag}_z", (sx * 7, 0.02, sz * 20), (2, 0.04, 12), "Concrete", PAVING)

    # Perimeter wall, 5 m, with corner pillars.
    for name, pos, size in [("Wall_N", (0, 2.5, 40.5), (82, 5, 1)), ("Wall_S", (0, 2.5, -40.5), (82, 5, 1)),
                            ("Wall_E", (40.5, 2.5, 0), (1, 5, 80)), ("Wall_W", (-40.5, 2.5, 0), (1, 5, 80))]:
        box(name, pos, size, "Concrete", WALL, material="wall")
    for i, (x, z) in enumerate([(40.5, 40.5), (-40.5, 40.5), (40.5, -40.5), (-40.5, -40.5)]):
        box(f"Pillar_{i}", (x, 3, z), (2, 6, 2), "Concrete", (0.55, 0.50, 0.42))

    # The square: fountain, planters, a bus shelter, sandbag posts.
    box("Fountain_Basin", (0, 0.4, 0), (5, 0.8, 5), "Concrete", (0.70, 0.70, 0.72))
    box("Fountain_Column", (0, 1.4, 0), (1.2, 2.0, 1.2), "Concrete", (0.78, 0.76, 0.72))
    box("Fountain_Water", (0, 0.82, 0), (4.2, 0.05, 4.2), "Water", (0.20, 0.45, 0.70))
    for i, (x, z) in enumerate([(-8, 8), (8, 8), (-8, -3), (8, -8)]):
        box(f"Planter_{i}", (x, 0.45, z), (2.2, 0.9, 2.2), "Concrete", (0.50, 0.46, 0.40))
        box(f"Planter_{i}_Bush", (x, 1.2, z), (1.8, 0.7, 1.8), "Dirt", (0.25, 0.45, 0.20))
    box("Shelter_Back", (-11.5, 1.2, -4), (0.2, 2.4, 4), "Metal", (0.45, 0.52, 0.58))
    box("Shelter_Roof", (-11, 2.5, -4), (1.4, 0.12, 4.4), "Metal", (0.35, 0.40, 0.46))
    sandbags("Sandbag_Square_N", 0, 12.5, 0, 4)
    sandbags("Sandbag_Square_E", 12.5, 3, 90, 4)
    sandbags("Sandbag_Square_W", -12.5, 4, 90, 4)
    crate_stack("Crate_Square_S", 4, -12.5)

    # NE block: a 14 m hotel and a row of shops with a 4 m alley between them.
    solid("Hotel_NE", 16, 33, 21, 33, 14, (0.72, 0.62, 0.48))
    solid("Shops_NE", 16, 33, 7, 16.5, 6, (0.80, 0.72, 0.58))
    solid("Kiosk_NE", 8, 11, 19, 22, 3, (0.60, 0.30, 0.25))
    crate_stack("Crate_Alley_NE", 24, 18.2, 0, high=True)
    barrier("Barrier_Alley_NE", 30, 18.5, 0)

    # NW block: an enterable warehouse (three doors) and a yard of crates.
    enterable("Warehouse_NW", -32, -16, 14, 30, 5, (0.58, 0.56, 0.52),
              [("e", 22, 3.2), ("s", -24, 3.2), ("w", 18, 2.4)])
    for i, (x, z) in enumerate([(-28, 20), (-22, 26), (-20, 17.5)]):
        crate_stack(f"Crate_Warehouse_{i}", x, z, 15 * i, high=(i == 1))
    solid("Office_NW", -14, -8, 22, 33, 8, (0.66, 0.70, 0.74))
    crate_stack("Crate_Yard_NW_0", -12, 15)
    crate_stack("Crate_Yard_NW_1", -30, 9.5, 90)
    sandbags("Sandbag_Yard_NW", -20, 10, 0, 5)

    # SE block: a parking lot with cars in rows and a 4 m garage with a ramp to its roof.
    solid("Garage_SE", 22, 33, -33, -21, 4, (0.52, 0.54, 0.56))
    for i, (x0, x1, z0, z1) in enumerate([(22, 33, -21.3, -21), (32.7, 33, -33, -21)]):
        box(f"Garage_Parapet_{i}", ((x0 + x1) / 2, 4.5, (z0 + z1) / 2), (x1 - x0, 1.0, z1 - z0), "Concrete",
            (0.48, 0.50, 0.52))
    # 10 m long, rising 4 m toward the garage along -x: the slope rises along the ramp's +z.
    ramp("Ramp_Garage", (17, 2, -27), (3.5, 4, 10), "Metal", (0.45, 0.48, 0.52), rot=(0, 90, 0))
    for i, (x, z, yaw) in enumerate([(10, -13, 90), (15, -13, 90), (20, -13.5, 95), (26, -13, 90),
                                     (10, -19, 90), (30, -8.5, 0)]):
        car(f"Car_Lot_{i}", x, z, yaw, CAR_COLOURS[i % len(CAR_COLOURS)])
    box("Lot_Booth", (9, 1.3, -30), (2.5, 2.6, 2.5), "Concrete", (0.82, 0.80, 0.74))

    # SW block: apartments and an enterable store facing the avenue, with an alley behind.
    solid("Apartments_SW", -33, -16, -33, -23, 12, (0.62, 0.52, 0.46))
    enterable("Store_SW", -30, -18, -18, -8, 4, (0.74, 0.68, 0.60), [("e", -13, 3.0), ("n", -24, 2.4)])
    crate_stack("Crate_Store", -27, -15, 0)
    box("Store_Counter", (-22, 0.55, -11), (4, 1.1, 0.8), "Wood", (0.45, 0.30, 0.18))
    solid("Kiosk_SW", -11, -8, -32, -28, 3, (0.30, 0.40, 0.55))
    barrier("Barrier_Alley_SW", -24, -20.5, 0)

    # Avenues: parked cars, barriers, a checkpoint of sandbags near the north gate.
    for i, (x, z, yaw) in enumerate([(4.2, 24, 0), (-4.2, 30, 0), (4.2, -26, 0), (-4.3, -17, 2),
                                     (25, 4.2, 90), (-28, -4.2, 90), (-18, 4.2, 88)]):
        car(f"Car_Ave_{i}", x, z, yaw, CAR_COLOURS[(i + 2) % len(CAR_COLOURS)])
    barrier("Barrier_N_0", -1.5, 33, 0)
    barrier("Barrier_S_0", 1.5, -32, 0)
    barrier("Barrier_E_0", 32, -1.5, 90)
    barrier("Barrier_W_0", -32, 1.5, 90)
    sandbags("Sandbag_Ave_N", 0, 19, 0, 3)
    sandbags("Sandbag_Ave_E", 17, -1, 90, 3)
    crate_stack("Crate_Ave_S", -2, -30)
    crate_stack("Crate_Ave_W", -33, -2.5)

    # Ring road: crates and barriers in the corners so no lane is a straight shooting gallery.
    crate_stack("Crate_Ring_NE", 35, 26)
    crate_stack("Crate_Ring_NW", -36, 30)
    crate_stack("Crate_Ring_SE", 34.5, -30)
    crate_stack("Crate_Ring_SW", -35.5, -25)
    barrier("Barrier_Ring_N", -12, 36.5, 0)
    barrier("Barrier_Ring_S", 12, -36.5, 0)
    barrier("Barrier_Ring_E", 36.5, 12, 90)
    barrier("Barrier_Ring_W", -36.5, -12, 90)

    dress_town()


def dress_town():
    # Lane markings down the avenues and round the ring road (2 cm, not in the mesh).
    for i in range(-3, 4):
        for sign in (-1, 1):
            if abs(i) < 1:
                continue
            c = sign * (14 + (abs(i) - 1) * 7 + 3)
            if abs(c) > 33:
                continue
            box(f"Lane_NS_{i}_{sign}", (0, 0.01, c), (0.25, 0.02, 3), "Concrete", (0.9, 0.9, 0.85), nav=False)
            box(f"Lane_EW_{i}_{sign}", (c, 0.01, 0), (3, 0.02, 0.25), "Concrete", (0.9, 0.9, 0.85), nav=False)
    # Windows on the faces the streets see.
    windows("Hotel_NE", 16, 33, 21, 33, 14, "sw")
    windows("Shops_NE", 16, 33, 7, 16.5, 6, "snw", first=0.9)
    windows("Office_NW", -14, -8, 22, 33, 8, "se")
    windows("Apartments_SW", -33, -16, -33, -23, 12, "ne")
    # Shop awnings over the avenue side, rooftop units, a sign over the store door.
    box("Awning_Shops_NE", (24.5, 2.8, 6.4), (16, 0.12, 1.2), "Metal", (0.75, 0.20, 0.18), nav=False)
    box("Awning_Store_SW", (-17.4, 2.9, -13), (1.2, 0.12, 4.0), "Metal", (0.18, 0.45, 0.60), nav=False)
    for i, (x, y, z) in enumerate([(20, 14, 27), (28, 14, 29), (-28, 12, -28), (-20, 12, -30), (-11, 8, 27)]):
        box(f"RoofUnit_{i}", (x, y + 0.6, z), (2.4, 1.2, 1.8), "Metal", (0.55, 0.57, 0.60))
    # Street lamps at the square's corners and along the avenues; trees by the sidewalks.
    for i, (x, z) in enumerate([(13, 13), (-13, 13), (13, -13), (-13, -13), (6.8, 26), (-6.8, -26),
                                (26, -6.8), (-26, 6.8)]):
        lamp(f"Lamp_{i}", x, z)
    for i, (x, z) in enumerate([(7.5, 16), (-7.5, 24), (7.3, -20), (-7.4, -15), (18, 7.4), (21.5, -7.6),
                                (-20, -7.5), (-30, 7.6)]):
        tree(f"Tree_{i}", x, z)


def hand_made_layouts(have_barrel):
    L = []
    # 1: a first fight in the square; a barrel by the south crates to show what barrels do.
    L.append(layout(1, PLAYER_POINTS[0], [
        barrel("barrel_0", (6.7, 0, -12.6), have_barrel),
    ]))
    # 2: one more soldier walks in from the NE alley 25 s in. A waypoint chain to the store.
    p = f"{LPM}/Level2"
    L.append(with_objectives(2, PLAYER_POINTS[1], [
        generator(p, "alleyGenerator", (27.5, 0, 19.5), time_s=25, style=1, idle=3),
        barrel("barrel_0", LAYOUT_BARREL_SPOTS[1], have_barrel),
    ], have_barrel))
    # 3: two soldiers wait in the warehouse and wake when the player reaches its east door.
    # The bomb site is in there.
    p = f"{LPM}/Level3"
    L.append(with_objectives(3, PLAYER_POINTS[2], [
        ambush(p, "warehouseAmbush", (-14.5, 1, 19.5), (3, 2, 4),
               [((-20, 0, 24), 1), ((-26, 0, 18), 1)]),
        barrel("barrel_0", (-14.5, 0, 18.5), have_barrel),
        barrel("barrel_1", LAYOUT_BARREL_SPOTS[2], have_barrel),
    ], have_barrel))
    # 4: after the second kill a soldier appears on the garage roof. Two bomb sites, the alley and the yard.
    p = f"{LPM}/Level4"
    L.append(with_objectives(4, PLAYER_POINTS[3], [
        generator(p, "roofGenerator", (27, 4, -27), kill_count=2, style=1, idle=1),
        barrel("barrel_0", LAYOUT_BARREL_SPOTS[3], have_barrel),
    ], have_barrel))
    # 5 (boss level): a soldier waits at the far end of the SW alley behind the store for a
    # player who goes in, and the bomb site is in the store; barrels line the south avenue.
    p = f"{LPM}/Level5"
    L.append(with_objectives(5, PLAYER_POINTS[4], [
        ambush(p, "storeAmbush", (-20, 1, -20.5), (3, 2, 4), [((-29, 0, -20.5), 1)]),
        barrel("barrel_0", (-3.2, 0, -24.0), have_barrel),
        barrel("barrel_1", (3.0, 0, -29.5), have_barrel),
        barrel("barrel_2", LAYOUT_BARREL_SPOTS[5], have_barrel),
    ], have_barrel))
    return L


BOMB_SITES = {  # name -> (site, the approach a waypoint chain leads through)
    "warehouse": ((-24.0, 22.0), (-14.8, 20.5)),
    "alley": ((19.5, 19.0), (13.0, 19.0)),
    "lot": ((16.0, -17.0), (10.0, -9.5)),
    "store": ((-22.0, -15.0), (-15.5, -13.0)),
    "yard": ((-11.0, 18.5), (-10.0, 10.0)),
}
DETONATION_SPOTS = [(-5.0, 6.0), (5.0, -6.0), (6.0, 6.0), (-6.0, -6.0)]  # safe spots in the square
JUNCTIONS = [(10.0, 10.0), (-10.0, 10.0), (10.0, -10.0), (-10.0, -10.0), (-2.0, 21.0), (0.0, -21.0), (21.0, 0.0),
             (-21.0, 0.0)]
# Doors are set into a building's face (the panel stands 0.1 m proud of it), so no way through
# the town runs through one: name -> (zone, the door panel's centre, its yaw).
DOORS = {
    "apartments": ((-28.0, -21.2), (-28.0, -22.95), 0),
    "office": ((-11.0, 20.0), (-11.0, 22.05), 0),
    "hotel": ((27.2, 19.3), (27.2, 21.05), 0),
}
KEY_SPOTS = [(-26.0, 25.0), (27.5, 20.0), (12.0, -30.0), (-30.0, -20.5), (-20.0, -36.0), (24.0, 36.0)]
CRATE_SPOTS = [(-11.0, 5.0), (11.0, -5.0), (-3.0, 27.0), (-1.5, -24.0), (27.0, -3.5), (-27.0, 3.5), (13.5, 27.0),
               (-26.0, -20.5), (18.5, -31.0), (-36.0, 26.0)]
BOSS_SPOTS = [((18.0, -18.5), (13.0, -22.0)), ((-10.0, 18.0), (-14.5, 9.5)), ((18.5, 2.5), (22.0, -3.0))]  # boss, barrel
ENV1_TEAM = {
    # The enemy side comes in on the north ring road and the NW/NE corners, the player's side on
    # the south: the sides walk towards each other and meet round the square, 74 m apart at the
    # start (beyond sight), every line from one spawn to the other blocked or out of range.
    "enemy_points": [(-26, 0, 37), (-18, 0, 37), (-8, 0, 37.5), (8, 0, 37.5), (18, 0, 37), (26, 0, 37)],
    "companion_points": [(-26, 0, -37), (-18, 0, -37), (-8, 0, -37.5), (8, 0, -37.5), (18, 0, -37), (26, 0, -37)],
    # Where the staged arrivals of the intro stand (three variants), in front of the player's
    # start in the square, and where the helicopter hovers.
    "arrivals": [[(-3, 0, -4), (-1, 0, -4.5), (1, 0, -4.5), (3, 0, -4)],
                 [(-6, 0, 6), (-4, 0, 7), (4, 0, 7), (6, 0, 6)],
                 [(-2, 0, -5), (2, 0, -5), (-2, 0, -2), (2, 0, -2)]],
    "heli": (0, 12, 8),
    "enemy_names": ["VIPER", "COBRA", "RAVEN", "JACKAL", "HAWK", "WOLF", "GHOST", "RAZOR"],
    "player_names": ["ALPHA", "BRAVO", "DELTA", "ECHO", "YOU"],
    "soldiers": 5,          # per side, the player one of the five of his
    "battle_target": 50,    # team battle: the score that wins...
    "battle_minutes": 10,   # ...or the leader after this long (team deathmatch sets both by match type)
}

AMBIENCE = {"loop": "town_ambience", "extra": "town_birds"}  # the second one from "Env_Data/Env_1_Data"
FINAL_TEXT = "You cleared all 100 levels of the town. Well done, soldier!"
# The hand-made objective levels' spots: bomb sites by level, doors by level, the captive.
FIXED_SITES = {2: "store", 3: "warehouse", 4: ("alley", "yard"), 5: "store", 6: "warehouse", 7: ("alley", "lot"), 8: "store"}
FIXED_DOORS = {9: "apartments", 12: "office"}
CAPTIVE_SPOT = (-22.0, 28.0)
# Where the intro's staged scenes and the dance stand, from the square (0, 0).
STAGING = {"intro": (1.5, 0), "dance": (0, 0)}  # the arrivals clear of the parked car
BUILD = build_town
HAND_MADE_LAYOUTS = hand_made_layouts
PLACE_TEAM = ENV1_TEAM


def scene():
    objects, templates_list, used = scene_parts()
    __import__("kit_env1").place(sys.modules[__name__], objects, templates_list)  # the player's kit
    env1_controls.add_controls(objects)  # after the kit, whose med-kit button H presses
    __import__("victory_flames_env1").place(sys.modules[__name__], objects)  # the dance's burning title
    return scene_data(objects, templates_list), used


if __name__ == "__main__":
    level_scene.use(sys.modules[__name__])
    sys.exit(level_scene.main())
