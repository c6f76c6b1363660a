#!/usr/bin/env python3
"""Writes content/scenes/Env_2.json: the desert outpost of environment 2 (content/scenes/common/
level_scene.py builds what every environment holds from the place this file describes).

An 80 m compound of sand inside an earth berm: two sand tracks cross at a 28 m parade ground
ringed by waist-high mud walls, with a well in its middle. North-east stands the water tower
over a pump house and a row of tents behind a dune; north-west the enterable barracks and the
mess hut; south-east the vehicle park under the bastion, a 3 m gun platform reached by an
earth ramp; south-west the enterable command post under a radio mast and the stores. A track
runs inside the berm, where the soldiers come in. Cover stands at three heights: the mud
walls and sandbags (1.1 m), the trucks and crates (1.5 to 2.4 m), the huts and the berm.

Levels 1 to 10 (the menu's list) are laid out by hand below; levels 11 to 100 are drawn from
the outpost's points with a fixed seed, by the rules the town follows (docs/levels.md).

    python3 content/scenes/env2/generate_env2.py          # rewrites the scene
    python3 content/scenes/env2/generate_env2.py --check  # fails when the scene is stale
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no cache folder next to the content
sys.path.insert(0, os.path.join(HERE, "..", "common"))
sys.path.insert(0, os.path.join(HERE, "..", "env1"))  # the player's kit and the controls, as in the town
import env1_controls  # noqa: E402
import kit_env1  # noqa: E402
from level_scene import *  # noqa: E402,F401,F403  (the builders, their helpers and names)
import level_scene  # noqa: E402

NAME, NUMBER = "Env_2", 2
OUT = os.path.join(CONTENT, "scenes", "Env_2.json")
SEED = 2291  # layouts of levels 11..100
FIRST_GENERATED = 11  # levels 1..10 are hand-made

# Where things stand, in metres (x east, z north, y up).
PLAYER_POINTS = [  # the first five serve levels 1..10: on the parade ground
    (0, 0, -9), (-9, 0, 2), (9, 0, -3), (3, 0, 9), (-8, 0, -8),
    (0, 0, -22), (22, 0, 1), (-22, 0, -1),
]
SPAWN_POINTS = [  # (position, yaw facing the parade ground); the first six take the first batch
    # As in the town: the northern corners and a point between them first, then the southern
    # ones, none on a track's axis, so a first batch walks in round the huts from one side.
    ((37, 0, 37), 225), ((-37, 0, 37), 135), ((20, 0, 37), 180), ((-37, 0, -37), 45),
    ((37, 0, -37), 315), ((-20, 0, -37), 0),
    ((9, 0, 37), 180), ((-9, 0, -37), 0), ((37, 0, -9), 270), ((-37, 0, 9), 90),
    ((37, 0, -20), 270), ((-37, 0, 20), 90),
]
# Fuel drums beside cover, where a shot at one catches soldiers crouched there.
BARREL_SPOTS = [  # the first six stand in every level (Barrels), layouts add from the rest
    # Against the middle of the parade walls' outer faces, away from the gaps a path turns
    # round (a drum is no part of the navigation mesh: by a gap's corner it stops a walker).
    (10.0, 0, 14.3), (-10.0, 0, -14.3), (14.3, 0, 10.0), (-14.3, 0, -9.5),
    (16.8, 0, 15.0), (-12.5, 0, -23.0), (23.5, 0, 14.2), (-15.2, 0, 28.5),
    (30.0, 0, -15.5), (-30.5, 0, 11.0), (35.5, 0, 30.0), (-35.0, 0, -30.5),
]
LAYOUT_BARREL_SPOTS = BARREL_SPOTS[6:]
# Generator spots for levels that add a soldier later (the berm track and the gaps in it).
GENERATOR_SPOTS = [(30.0, 0, 14.0), (-18, 0, 36), (36, 0, -28), (-28, 0, -20.5), (10, 0, 36), (-36, 0, -8)]

HINTS = [
    "They are coming over the dunes. Keep low behind the mud walls!",
    "Aim for the head: a headshot drops a soldier at once.",
    "Shoot a fuel drum when soldiers crouch next to it.",
    "Low on health? Fall back behind a wall and keep them at range.",
    "Switch weapons with the slot buttons at the bottom.",
    "The bastion's platform sees the whole south track. Take it!",
]

SAND = (0.80, 0.68, 0.46)
PACKED = (0.70, 0.58, 0.40)
MUD = (0.66, 0.50, 0.34)
BERM = (0.74, 0.60, 0.40)
CANVAS = (0.62, 0.58, 0.44)
STEEL = (0.50, 0.52, 0.50)
TRUCK_COLOURS = [(0.52, 0.46, 0.30), (0.40, 0.42, 0.30), (0.60, 0.54, 0.40)]


def mud_wall(name, x0, x1, z0, z1, height=1.1):
    solid(name, x0, x1, z0, z1, height, MUD, surface="Dirt")


def truck(name, x, z, yaw, colour):
    # A cab and a canvas-covered bed: 6 m long, 2.3 m wide, 2.4 m tall.
    box(name + "_Chassis", (x, 0.7, z), (2.3, 1.0, 6.0), "Metal", colour, rot=(0, yaw, 0))
    box(name + "_Bed", (x, 1.8, z), (2.2, 1.2, 3.6), "Cloth", CANVAS, rot=(0, yaw, 0))


def tent(name, x0, x1, z0, z1, height=2.4):
    solid(name, x0, x1, z0, z1, height, CANVAS, surface="Cloth")
    box(name + "_Ridge", ((x0 + x1) / 2, height + 0.2, (z0 + z1) / 2), (x1 - x0 - 0.4, 0.4, 0.6), "Cloth",
        (0.55, 0.50, 0.38), nav=False)


def build_outpost():
    # Ground: sand everywhere, packed earth on the parade ground and the tracks.
    box("Ground", (0, -0.5, 0), (84, 1, 84), "Sand", SAND)
    box("Parade_Ground", (0, 0.02, 0), (28, 0.04, 28), "Dirt", PACKED)
    box("Track_NS", (0, 0.02, 0), (10, 0.04, 80), "Dirt", PACKED, nav=False)
    box("Track_EW", (0, 0.02, 0), (80, 0.04, 10), "Dirt", PACKED, nav=False)

    # The berm: a 4 m earth wall all round, with a watch post at each corner.
    for name, pos, size in [("Berm_N", (0, 2, 40.5), (82, 4, 1)), ("Berm_S", (0, 2, -40.5), (82, 4, 1)),
                            ("Berm_E", (40.5, 2, 0), (1, 4, 80)), ("Berm_W", (-40.5, 2, 0), (1, 4, 80))]:
        box(name, pos, size, "Dirt", BERM, material="wall")
    for i, (x, z) in enumerate([(40.5, 40.5), (-40.5, 40.5), (40.5, -40.5), (-40.5, -40.5)]):
        box(f"WatchPost_{i}", (x, 3, z), (2.4, 6, 2.4), "Wood", (0.48, 0.36, 0.22))

    # The parade ground: waist-high mud walls round it, open where the tracks pass; the well.
    for i, (x0, x1, z0, z1) in enumerate([(-13.5, -6.5, 12.9, 13.5), (6.5, 13.5, 12.9, 13.5),
                                          (-13.5, -6.5, -13.5, -12.9), (6.5, 13.5, -13.5, -12.9),
                                          (12.9, 13.5, 6.5, 12.9), (12.9, 13.5, -12.9, -6.5),
                                          (-13.5, -12.9, 6.5, 12.9), (-13.5, -12.9, -12.9, -6.5)]):
        mud_wall(f"ParadeWall_{i}", x0, x1, z0, z1)
    box("Well_Ring", (0, 0.45, 0), (3.2, 0.9, 3.2), "Stone", (0.62, 0.56, 0.46))
    box("Well_Water", (0, 0.86, 0), (2.4, 0.04, 2.4), "Water", (0.20, 0.40, 0.55), nav=False)
    for i, x in enumerate((-1.4, 1.4)):
        box(f"Well_Post_{i}", (x, 1.6, 0), (0.2, 1.4, 0.2), "Wood", (0.45, 0.32, 0.20), nav=False)
    box("Well_Beam", (0, 2.35, 0), (3.0, 0.2, 0.2), "Wood", (0.45, 0.32, 0.20), nav=False)
    sandbags("Sandbag_Parade_N", 0, 10.5, 0, 4)
    sandbags("Sandbag_Parade_W", -10.5, -4, 90, 4)
    crate_stack("Crate_Parade_E", 9.5, 4.5, 90)
    crate_stack("Crate_Parade_S", 3.5, -11.0)

    # NE: the water tower on four legs over the pump house, two tents and a dune behind them.
    for i, (x, z) in enumerate([(19.2, 25.2), (22.8, 25.2), (19.2, 28.8), (22.8, 28.8)]):
        box(f"WaterTower_Leg_{i}", (x, 4.5, z), (0.45, 9, 0.45), "Metal", STEEL)
    box("WaterTower_Tank", (21, 10.5, 27), (5.0, 3.0, 5.0), "Metal", (0.58, 0.60, 0.56), nav=False)
    box("WaterTower_Roof", (21, 12.2, 27), (5.4, 0.4, 5.4), "Metal", (0.45, 0.47, 0.44), nav=False)
    solid("PumpHouse_NE", 16, 22, 8, 13, 3.2, MUD, surface="Dirt")
    tent("Tent_NE_0", 26, 32, 8, 12.5)
    tent("Tent_NE_1", 26, 32, 28.5, 33)
    dune("Dune_NE", 29.5, 21, 7, 1.3, 5.5)
    crate_stack("Crate_Tower", 17.5, 19.0, 10)

    # NW: the enterable barracks (doors east, south and west) with bunks inside; the mess hut.
    enterable("Barracks_NW", -32, -16, 14, 30, 4, MUD, [("e", 22, 3.2), ("s", -24, 3.2), ("w", 18, 2.4)])
    for i, (x, z) in enumerate([(-29.5, 27.2), (-25, 27.2), (-20.5, 27.2), (-29.5, 17.0)]):
        box(f"Barracks_Bunk_{i}", (x, 0.45, z), (3.0, 0.9, 1.2), "Wood", (0.50, 0.36, 0.22))
    crate_stack("Crate_Barracks", -21.5, 17.0, 5)
    solid("Mess_NW", -14, -8, 22, 33, 3.6, MUD, surface="Dirt")
    tent("Tent_NW", -32, -26, 5, 10)
    sandbags("Sandbag_Yard_NW", -20, 10, 0, 5)

    # SE: the bastion, a 3 m gun platform with sandbagged edges, reached by an earth ramp from
    # the west; the vehicle park before it.
    solid("Bastion_SE", 22, 33, -33, -21, 3, BERM, surface="Dirt")
    for i, (x0, x1, z0, z1) in enumerate([(22, 33, -21.6, -21), (32.4, 33, -33, -21)]):
        box(f"Bastion_Sandbags_{i}", ((x0 + x1) / 2, 3.5, (z0 + z1) / 2), (x1 - x0, 1.0, z1 - z0), "Dirt",
            (0.60, 0.54, 0.38))
    ramp("Ramp_Bastion", (17.5, 1.5, -27), (3.5, 3, 9), "Dirt", BERM, rot=(0, 90, 0))
    for i, (x, z, yaw) in enumerate([(10, -13.5, 90), (17, -13.5, 92), (25, -13.5, 88), (11, -20, 90)]):
        truck(f"Truck_Park_{i}", x, z, yaw, TRUCK_COLOURS[i % len(TRUCK_COLOURS)])
    box("Fuel_Tank_SE", (9, 1.2, -30), (2.4, 2.4, 4.0), "Metal", (0.55, 0.48, 0.30))

    # SW: the enterable command post (doors east and north) under a radio mast; the stores.
    solid("Stores_SW", -33, -16, -33, -24, 4.5, MUD, surface="Dirt")
    enterable("CommandPost_SW", -30, -18, -18, -8, 3.5, (0.72, 0.60, 0.44), [("e", -13, 3.0), ("n", -24, 2.4)])
    box("CommandPost_Table", (-22, 0.5, -11), (4, 1.0, 1.2), "Wood", (0.45, 0.30, 0.18))
    crate_stack("Crate_CommandPost", -27, -15, 0)
    box("RadioMast", (-11.5, 6, -30), (0.5, 12, 0.5), "Metal", STEEL)
    sandbags("Sandbag_Mast", -11.5, -27.5, 0, 3)
    dune("Dune_SW", -11, -18.5, 5, 1.1, 4.5, yaw=90)

    # The tracks: jeeps, sandbag chicanes and a checkpoint near each gap.
    for i, (x, z, yaw) in enumerate([(4.2, 24, 0), (-4.2, 30, 0), (4.2, -26, 0), (-4.3, -18, 2),
                                     (25, 4.2, 90), (-28, -4.2, 90)]):
        car(f"Jeep_{i}", x, z, yaw, TRUCK_COLOURS[(i + 1) % len(TRUCK_COLOURS)])
    sandbags("Sandbag_Track_N", -1.5, 33, 0, 3)
    sandbags("Sandbag_Track_S", 1.5, -32, 0, 3)
    sandbags("Sandbag_Track_E", 32, -1.5, 90, 3)
    sandbags("Sandbag_Track_W", -32, 1.5, 90, 3)
    sandbags("Sandbag_Ave_N", 0, 19, 0, 3)
    sandbags("Sandbag_Ave_E", 17, -1, 90, 3)
    crate_stack("Crate_Track_S", -2, -30)
    crate_stack("Crate_Track_W", -33, -2.5)

    # The berm track: crates and dunes in the corners so no lane is a straight shooting gallery.
    crate_stack("Crate_Ring_NE", 35, 26)
    crate_stack("Crate_Ring_NW", -36, 30)
    crate_stack("Crate_Ring_SE", 34.5, -30)
    crate_stack("Crate_Ring_SW", -35.5, -25)
    mud_wall("RingWall_N", -13.5, -10.5, 36.2, 36.8)
    mud_wall("RingWall_S", 10.5, 13.5, -36.8, -36.2)
    mud_wall("RingWall_E", 36.2, 36.8, 10.5, 13.5)
    mud_wall("RingWall_W", -36.8, -36.2, -13.5, -10.5)

    dress_outpost()


def dress_outpost():
    # Palms by the well and the huts, a camouflage net over the park, tyre tracks (decor).
    for i, (x, z) in enumerate([(-7.6, 16), (7.6, -16.5), (-16.5, -7.6), (16.5, 7.6), (-7.6, -24), (14, 30)]):
        box(f"Palm_{i}_Trunk", (x, 2.0, z), (0.35, 4.0, 0.35), "Wood", (0.45, 0.34, 0.22))
        box(f"Palm_{i}_Fronds", (x, 4.2, z), (3.0, 0.5, 3.0), "Cloth", (0.32, 0.46, 0.20), nav=False)
    box("Net_Park", (17.5, 3.4, -16.5), (22, 0.06, 8), "Cloth", (0.46, 0.44, 0.30), nav=False)
    for i, x in enumerate((7, 28)):
        box(f"Net_Pole_{i}", (x, 1.7, -16.5), (0.15, 3.4, 0.15), "Wood", (0.45, 0.34, 0.22))
    box("Flag_Pole", (-6.8, 3.5, 6.8), (0.12, 7.0, 0.12), "Metal", STEEL)
    box("Flag", (-6.1, 6.5, 6.8), (1.4, 0.8, 0.04), "Cloth", (0.75, 0.20, 0.15), nav=False)
    for i, (x, z) in enumerate([(8.5, 26), (-8.5, -26), (26, -8.5), (-26, 8.5)]):
        box(f"Lantern_{i}_Pole", (x, 1.6, z), (0.14, 3.2, 0.14), "Wood", (0.45, 0.34, 0.22))
        box(f"Lantern_{i}", (x, 3.25, z), (0.35, 0.35, 0.35), "Glass", (0.95, 0.80, 0.45), nav=False)


def hand_made_layouts(have_barrel):
    L = []
    # 1: a first fight on the parade ground; a drum by the south crates to show what drums do.
    L.append(layout(1, PLAYER_POINTS[0], [
        barrel("barrel_0", (6.2, 0, -11.0), have_barrel),
    ]))
    # 2: one more soldier walks in from behind the tents 25 s in. A waypoint chain to the command post.
    p = f"{LPM}/Level2"
    L.append(with_objectives(2, PLAYER_POINTS[1], [
        generator(p, "tentGenerator", (30.0, 0, 14.0), time_s=25, style=1, idle=3),
        barrel("barrel_0", LAYOUT_BARREL_SPOTS[1], have_barrel),
    ], have_barrel))
    # 3: two soldiers wait in the barracks and wake when the player reaches its east door.
    # The bomb site is in there.
    p = f"{LPM}/Level3"
    L.append(with_objectives(3, PLAYER_POINTS[2], [
        ambush(p, "barracksAmbush", (-14.5, 1, 19.5), (3, 2, 4), [((-20, 0, 24), 1), ((-26, 0, 20), 1)]),
        barrel("barrel_0", (-14.5, 0, 17.5), have_barrel),
        barrel("barrel_1", LAYOUT_BARREL_SPOTS[2], have_barrel),
    ], have_barrel))
    # 4: after the second kill a soldier appears on the bastion's platform.
    # Two bomb sites, the water tower and the radio mast.
    p = f"{LPM}/Level4"
    L.append(with_objectives(4, PLAYER_POINTS[3], [
        generator(p, "bastionGenerator", (28, 3, -27), kill_count=2, style=1, idle=1),
        barrel("barrel_0", LAYOUT_BARREL_SPOTS[3], have_barrel),
    ], have_barrel))
    # 5 (boss level): a soldier waits in the command post for a player who goes in, where the
    # bomb site is; drums line the south track.
    p = f"{LPM}/Level5"
    L.append(with_objectives(5, PLAYER_POINTS[4], [
        ambush(p, "postAmbush", (-15.5, 1, -13), (3, 2, 4), [((-27, 0, -11), 1)]),
        barrel("barrel_0", (-3.2, 0, -23.5), have_barrel),
        barrel("barrel_1", LAYOUT_BARREL_SPOTS[5], have_barrel),
    ], have_barrel))
    # 6: a bomb in the barracks; 7: two, under the water tower and in the vehicle park; 8: a
    # waypoint chain to the command post; 9: the mess hut's door; 10: a boss of its own kind by
    # the east track. Each has its crates; 6 and 9 a soldier more after some kills (8 none: the
    # chain crosses open ground, where a melee runner has no cover).
    for level, start, spots, late in [
            (6, 2, [6, 9], (30.0, 0, 14.0)), (7, 0, [7], None), (8, 2, [8, 10], None),
            (9, 3, [11], (-18, 0, 36)), (10, 1, [6, 8], None)]:
        p = f"{LPM}/Level{level}"
        extras = [barrel(f"barrel_{i}", BARREL_SPOTS[k], have_barrel) for i, k in enumerate(spots)]
        if late:
            extras.append(generator(p, "generator", late, kill_count=level // 3, power=6, style=1, idle=1))
        L.append(with_objectives(level, PLAYER_POINTS[start], extras, have_barrel))
    return L


# ---------------------------------------------------------------- objectives
# Ground points (x, z) of the devices, each checked for clearance like every standing point.
BOMB_SITES = {  # name -> (site, the approach a waypoint chain leads through)
    "barracks": ((-24.0, 22.0), (-14.8, 21.0)),
    "tower": ((21.0, 23.0), (14.0, 19.0)),
    "park": ((17.0, -17.5), (10.0, -9.5)),
    "post": ((-22.0, -14.5), (-15.5, -13.0)),
    "mast": ((-13.5, -30.5), (-8.0, -22.0)),
}
DETONATION_SPOTS = [(-5.0, 6.0), (5.0, -6.0), (6.0, 6.0), (-6.0, -6.0)]  # on the parade ground
JUNCTIONS = [(10.0, 10.0), (-10.0, 10.0), (10.0, -10.0), (-10.0, -10.0), (-2.0, 21.0), (0.0, -21.0), (21.0, 0.0),
             (-21.0, 0.0)]
# Doors set into a hut's face (the panel 0.1 m proud of it): name -> (zone, panel centre, yaw).
DOORS = {
    "stores": ((-28.0, -22.2), (-28.0, -23.95), 0),
    "mess": ((-11.0, 20.0), (-11.0, 21.95), 0),
    "pumps": ((19.0, 15.0), (19.0, 13.05), 0),
}
KEY_SPOTS = [(-26.0, 24.5), (29.0, 14.5), (12.0, -30.0), (-24.0, -20.5), (-20.0, -36.0), (24.0, 36.0)]
CRATE_SPOTS = [(-11.0, 5.0), (11.0, -5.5), (-3.0, 27.0), (-1.5, -24.0), (27.0, -3.5), (-27.0, 3.5), (13.5, 27.0),
               (-24.0, -20.5), (18.5, -31.0), (-36.0, 26.0)]
BOSS_SPOTS = [((18.0, -22.5), (13.5, -24.5)), ((19.0, 2.5), (22.0, -2.5)), ((-10.0, 16.0), (-16.0, 11.0))]  # boss, drum

FIXED_SITES = {2: "post", 3: "barracks", 4: ("tower", "mast"), 5: "post", 6: "barracks", 7: ("tower", "park"), 8: "post"}
FIXED_DOORS = {9: "mess", 12: "stores"}
CAPTIVE_SPOT = (-22.0, 26.0)  # level 11: tied up in the barracks

AMBIENCE = {"loop": "desert_wind_ambience"}
FINAL_TEXT = "You held the outpost through all 100 levels. Well done, soldier!"
STAGING = {"intro": (1.5, 0), "dance": (0, 0)}  # the arrivals clear of the parked jeep

ENV2_TEAM = {
    # The enemy side comes in on the north berm track, the player's side on the south one: the
    # sides meet round the parade ground, 74 m apart at the start, the huts between them.
    "enemy_points": [(-26, 0, 37), (-18, 0, 37), (-8, 0, 37.5), (8, 0, 37.5), (18, 0, 37), (26, 0, 37)],
    "companion_points": [(-26, 0, -37), (-18, 0, -37), (-8, 0, -37.5), (8, 0, -37.5), (18, 0, -37), (26, 0, -37)],
    "arrivals": [[(-3, 0, -4), (-1, 0, -4.5), (1, 0, -4.5), (3, 0, -4)],
                 [(-6, 0, 6), (-4, 0, 7), (4, 0, 7), (6, 0, 6)],
                 [(-2, 0, -5), (2, 0, -5), (-2, 0, -2.5), (2, 0, -2.5)]],
    "heli": (0, 12, 8),
    "enemy_names": ["SCORPION", "VIPER", "FALCON", "DINGO", "SABRE", "DUST", "MIRAGE", "ASP"],
    "player_names": ["ALPHA", "BRAVO", "DELTA", "ECHO", "YOU"],
    "soldiers": 5,
    "battle_target": 50,
    "battle_minutes": 10,
}

BUILD = build_outpost
HAND_MADE_LAYOUTS = hand_made_layouts
PLACE_TEAM = ENV2_TEAM


KIT_SPOTS = {  # the player's kit (content/scenes/env1/kit_env1.py) in the outpost
    "smoke": [(8.6, 0.15, -14.6), (-12.0, 0.15, 17.5), (24.0, 0.15, -6.0), (-27.0, 0.15, -12.0)],
    "vane": (0, 2.6, 0),  # over the well's beam
    "hens": [("hen_0", [(8, 0, 8), (10, 0, -6), (4, 0, 11)]), ("hen_1", [(-8, 0, 9), (-8, 0, -3), (-5, 0, -11)])],
    "civilians": [("civilian_0", [(1.5, 0, 21), (2, 0, 31), (-3, 0, 26)]),
                  ("civilian_1", [(20, 0, 0), (31, 0, 2), (26, 0, -3)])],
}


def scene():
    objects, templates_list, used = scene_parts()
    kit_env1.place(sys.modules[__name__], objects, templates_list, KIT_SPOTS)  # the player's kit
    env1_controls.add_controls(objects)  # after the kit, whose med-kit button H presses
    return scene_data(objects, templates_list), used


if __name__ == "__main__":
    level_scene.use(sys.modules[__name__])
    sys.exit(level_scene.main())
