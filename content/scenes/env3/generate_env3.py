#!/usr/bin/env python3
"""Writes content/scenes/Env_3.json: the snowy harbour of environment 3 (content/scenes/common/
level_scene.py builds what every environment holds from the place this file describes).

An 80 m stretch of frozen dock: a fence on three sides and the quay's railing on the south,
where the sea and a moored freighter lie. A gantry crane straddles the container yard in the
middle; north-east stands the enterable warehouse, north-west the container stacks with a
steel stair up onto their tops (the high ground), south-east the enterable harbour office,
the cold store and the quay crane, south-west the loading dock (a 1.2 m platform with its
ramp) and the fishing shed. A lane runs inside the fence and along the quay, where the
soldiers come in. Cover at three heights: pallets and bollards (0.6 to 1.2 m), single
containers (2.6 m), double stacks and the buildings.

Levels 1 to 10 (the menu's list) are laid out by hand below; levels 11 to 100 are drawn from
the harbour's points with a fixed seed, by the rules the town follows (docs/levels.md).

    python3 content/scenes/env3/generate_env3.py          # rewrites the scene
    python3 content/scenes/env3/generate_env3.py --check  # fails when the scene is stale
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

NAME, NUMBER = "Env_3", 3
OUT = os.path.join(CONTENT, "scenes", "Env_3.json")
SEED = 3313  # layouts of levels 11..100
FIRST_GENERATED = 11  # levels 1..10 are hand-made

# Where things stand, in metres (x east, z north, y up).
PLAYER_POINTS = [  # the first five serve levels 1..10: in the container yard
    (0, 0, -8), (-9, 0, 2), (9, 0, -3), (3, 0, 8.5), (-4, 0, -4.5),
    (0, 0, -22), (22, 0, 1), (-22, 0, -1),
]
SPAWN_POINTS = [  # (position, yaw facing the yard); the first six take the first batch
    # The northern corners and a point between them first, then the quay's ends: a first batch
    # walks in round the stacks from one side, none on a lane's axis.
    ((37, 0, 37), 225), ((-37, 0, 37), 135), ((20, 0, 37), 180), ((-37, 0, -37), 45),
    ((37, 0, -37), 315), ((-20, 0, -37), 0),
    ((9, 0, 37), 180), ((-9, 0, -37), 0), ((37, 0, -9), 270), ((-37, 0, 9), 90),
    ((37, 0, -20), 270), ((-37, 0, 20), 90),
]
# Fuel drums beside cover, where a shot at one catches soldiers crouched there.
BARREL_SPOTS = [  # the first six stand in every level (Barrels), layouts add from the rest
    (9.5, 0, 10.0), (-12.0, 0, -10.5), (4.0, 0, -14.5), (-4.5, 0, 14.5),
    (14.6, 0, 7.4), (-14.6, 0, -3.8), (15.0, 0, 18.0), (-15.2, 0, 28.5),
    (30.0, 0, -9.5), (-30.5, 0, 11.0), (35.5, 0, 30.0), (-35.0, 0, -30.5),
]
LAYOUT_BARREL_SPOTS = BARREL_SPOTS[6:]
# Generator spots for levels that add a soldier later (the lanes by the fence and the quay).
GENERATOR_SPOTS = [(30.0, 0, 11.5), (-18, 0, 36), (36, 0, -28), (-28, 0, -14), (10, 0, 36), (-36, 0, -8)]

HINTS = [
    "They are coming through the containers. Keep a box between you and them!",
    "Aim for the head: a headshot drops a soldier at once.",
    "Shoot a fuel drum when soldiers crouch next to it.",
    "Low on health? Fall back behind a container and keep them at range.",
    "Switch weapons with the slot buttons at the bottom.",
    "The stair by the north-west stacks leads onto the containers. Hold the high ground!",
]

SNOW = (0.88, 0.90, 0.93)
ICE = (0.74, 0.80, 0.86)
STEEL = (0.42, 0.45, 0.50)
CRANE = (0.86, 0.62, 0.12)
FENCE = (0.52, 0.56, 0.60)
CONTAINER_COLOURS = [(0.62, 0.16, 0.12), (0.14, 0.32, 0.58), (0.18, 0.46, 0.30), (0.78, 0.52, 0.12),
                     (0.45, 0.45, 0.48), (0.55, 0.22, 0.40)]
_colour = [0]


def container(name, x0, x1, z0, z1, tiers=1):
    """A stack of `tiers` 2.6 m containers over the footprint, each its own colour."""
    for t in range(tiers):
        c = CONTAINER_COLOURS[_colour[0] % len(CONTAINER_COLOURS)]
        _colour[0] += 1
        box(f"{name}_{t}", ((x0 + x1) / 2, 1.3 + 2.6 * t, (z0 + z1) / 2), (x1 - x0, 2.6, z1 - z0), "Metal", c)


def pallet(name, x, z, high=False):
    box(name, (x, 0.4 if not high else 0.6, z), (1.2, 0.8 if not high else 1.2, 1.2), "Wood", (0.55, 0.44, 0.30))
    box(name + "_Snow", (x, (0.8 if not high else 1.2) + 0.05, z), (1.1, 0.1, 1.1), "Snow", SNOW, nav=False)


def build_harbour():
    _colour[0] = 0
    # Ground: snow over the dock, trodden ice in the yard and the lanes.
    box("Ground", (0, -0.5, 0), (84, 1, 84), "Snow", SNOW)
    box("Yard_Ice", (0, 0.02, 0), (28, 0.04, 28), "Concrete", ICE, nav=False)
    box("Lane_NS", (0, 0.02, 0), (10, 0.04, 80), "Concrete", ICE, nav=False)
    box("Lane_EW", (0, 0.02, 0), (80, 0.04, 10), "Concrete", ICE, nav=False)

    # A 4 m fence on three sides; the quay's railing on the south, the sea and a freighter beyond.
    for name, pos, size in [("Fence_N", (0, 2, 40.5), (82, 4, 1)), ("Fence_E", (40.5, 2, 0), (1, 4, 80)),
                            ("Fence_W", (-40.5, 2, 0), (1, 4, 80))]:
        box(name, pos, size, "Metal", FENCE, material="wall")
    box("Quay_Railing", (0, 0.6, -40.5), (82, 1.2, 1), "Metal", (0.70, 0.20, 0.15))
    box("Quay_Edge", (0, -0.5, -42.5), (84, 1, 1.2), "Concrete", (0.55, 0.56, 0.58), nav=False)
    box("Sea", (0, -1.6, -62), (140, 0.2, 40), "Water", (0.12, 0.22, 0.30), nav=False)
    box("Freighter_Hull", (-6, 2.0, -52), (56, 9, 11), "Metal", (0.20, 0.24, 0.30), nav=False)
    box("Freighter_Bridge", (-24, 9.5, -52), (8, 6, 9), "Metal", (0.85, 0.85, 0.82), nav=False)
    for i, x in enumerate((-30, -15, 0, 15, 30)):
        box(f"Bollard_{i}", (x, 0.3, -39.2), (0.6, 0.6, 0.6), "Metal", (0.20, 0.20, 0.22))

    # The container yard: a gantry crane over it, single containers and pallets for cover.
    for i, (x, z) in enumerate([(-7, 11), (7, 11), (-7, -11), (7, -11)]):
        box(f"Gantry_Leg_{i}", (x, 7, z), (1.0, 14, 1.0), "Metal", CRANE)
    for i, x in enumerate((-7, 7)):
        box(f"Gantry_Beam_{i}", (x, 14.5, 0), (1.0, 1.0, 23), "Metal", CRANE, nav=False)
    box("Gantry_Girder", (0, 15.2, 0), (15, 1.2, 1.6), "Metal", CRANE, nav=False)
    box("Gantry_Trolley", (2, 14.0, 0), (2.4, 1.4, 2.4), "Metal", (0.30, 0.30, 0.32), nav=False)
    container("Cont_Yard_0", 8.3, 10.7, 3, 9)
    container("Cont_Yard_1", -13.2, -10.8, -9, -3)
    container("Cont_Yard_2", -3, 3, 10.8, 13.2)
    container("Cont_Yard_3", 2, 8, -13.2, -10.8)
    pallet("Pallet_Yard_0", -4, 4.5)
    pallet("Pallet_Yard_1", 3.5, -3.0, high=True)
    pallet("Pallet_Yard_2", -12.0, 8.0)
    sandbags("Sandbag_Yard_E", 12.5, -6, 90, 3)

    # NE: the enterable warehouse (doors west and south) with pallet rows; a forklift outside.
    enterable("Warehouse_NE", 16, 33, 14, 32, 8, (0.58, 0.62, 0.66), [("w", 23, 3.2), ("s", 24, 3.2)])
    for i, (x, z) in enumerate([(20.5, 28.5), (25, 28.5), (29.5, 28.5), (29.5, 19.5)]):
        box(f"Warehouse_Rack_{i}", (x, 1.0, z), (3.0, 2.0, 1.4), "Wood", (0.50, 0.40, 0.28))
    crate_stack("Crate_Warehouse", 20.0, 18.5, 5)
    box("Forklift_Body", (12.5, 0.8, 22), (1.4, 1.6, 2.6), "Metal", CRANE)
    container("Cont_NE_0", 26, 32, 8.2, 10.6)

    # NW: the container stacks, their tops the high ground, reached by a steel stair from the
    # south; single rows between them.
    container("Stack_NW_A", -33, -21, 27, 32.5)
    container("Stack_NW_B", -33, -27, 27, 32.5, tiers=2)  # the second tier is cover on top
    ramp("Stair_NW", (-24, 1.3, 23), (3, 2.6, 8), "Metal", STEEL)
    container("Cont_NW_1", -33, -27, 14, 16.4)
    container("Cont_NW_2", -20, -14, 12, 14.4)
    container("Cont_NW_3", -33, -30.6, 19, 25, tiers=2)
    solid("Substation_NW", -14, -8, 24, 33, 4, (0.60, 0.62, 0.60))

    # SE: the enterable harbour office (doors north and west), the cold store, the quay crane.
    enterable("Office_SE", 18, 30, -22, -12, 3.5, (0.70, 0.72, 0.74), [("n", 24, 2.4), ("w", -17, 3.0)])
    box("Office_Desk", (25, 0.5, -19.5), (3, 1.0, 1.0), "Wood", (0.45, 0.30, 0.18))
    solid("ColdStore_SE", 22, 33, -33, -25, 5, (0.80, 0.84, 0.88))
    container("Cont_SE_0", 10, 16, -14, -11.6)
    for i, (x, z) in enumerate([(8, -27), (16, -27), (8, -35), (16, -35)]):
        box(f"QuayCrane_Leg_{i}", (x, 8, z), (1.0, 16, 1.0), "Metal", CRANE)
    box("QuayCrane_Cabin", (12, 16.5, -31), (9, 2.5, 9), "Metal", CRANE, nav=False)
    box("QuayCrane_Boom", (12, 18.5, -42), (1.5, 1.2, 30), "Metal", CRANE, nav=False)

    # SW: the loading dock, a 1.2 m platform with a ramp from the east; the fishing shed.
    solid("Dock_SW", -33, -20, -22, -16, 1.2, (0.58, 0.58, 0.60))
    ramp("Ramp_Dock", (-18, 0.6, -19), (3, 1.2, 4), "Concrete", (0.55, 0.55, 0.58), rot=(0, 270, 0))
    pallet("Pallet_Dock_0", -30, -19, high=True)
    solid("Shed_SW", -33, -24, -33, -26, 4, (0.42, 0.30, 0.24))
    container("Cont_SW_0", -14, -8, -28, -25.6)

    # The lanes: pallets and drifts; stacks in the corners so no lane is a shooting gallery.
    dune("Drift_E", 24, 8.5, 5, 0.6, 3, colour=SNOW)
    dune("Drift_N", 4, 25, 5, 0.6, 3, colour=SNOW)
    pallet("Pallet_Lane_N", -1.5, 33)
    pallet("Pallet_Lane_S", 1.5, -32)
    pallet("Pallet_Lane_E", 32, -1.5)
    pallet("Pallet_Lane_W", -32, 1.5)
    crate_stack("Crate_Lane_S", -2, -30)
    crate_stack("Crate_Lane_W", -33, -2.5)
    crate_stack("Crate_Ring_NE", 35, 26)
    crate_stack("Crate_Ring_NW", -36, 30)
    crate_stack("Crate_Ring_SE", 34.5, -30)
    crate_stack("Crate_Ring_SW", -35.5, -25)
    container("Cont_Ring_N", -14, -10, 35.6, 38)
    container("Cont_Ring_E", 35.6, 38, 10, 14)
    container("Cont_Ring_W", -38, -35.6, -14, -10)

    dress_harbour()


def dress_harbour():
    # Snow on the roofs and the stacks, floodlight masts, ice on the sea (decor).
    box("Snow_Warehouse", (24.5, 8.35, 23), (17.2, 0.1, 18.2), "Snow", SNOW, nav=False)
    box("Snow_ColdStore", (27.5, 5.05, -29), (11, 0.1, 8), "Snow", SNOW, nav=False)
    for i, (x, z) in enumerate([(13.5, 13.5), (-13.5, 13.8), (13.6, -13.6), (-13.5, -13.5)]):
        box(f"Floodlight_{i}_Mast", (x, 4.5, z), (0.3, 9, 0.3), "Metal", STEEL)
        box(f"Floodlight_{i}", (x, 9.1, z), (1.2, 0.4, 0.6), "Glass", (0.95, 0.95, 0.85), nav=False)
    for i, (x, z) in enumerate([(30, -60), (-35, -66), (10, -70)]):
        box(f"Ice_Floe_{i}", (x, -1.4, z), (6, 0.2, 4), "Snow", SNOW, nav=False)


def hand_made_layouts(have_barrel):
    L = []
    # 1: a first fight in the yard; a drum by the south container to show what drums do.
    L.append(layout(1, PLAYER_POINTS[0], [
        barrel("barrel_0", (9.0, 0, -14.6), have_barrel),
    ]))
    # 2: one more soldier walks in from behind the warehouse 25 s in. A waypoint chain to the loading dock.
    p = f"{LPM}/Level2"
    L.append(with_objectives(2, PLAYER_POINTS[1], [
        generator(p, "laneGenerator", (30.0, 0, 11.5), time_s=25, style=1, idle=3),
        barrel("barrel_0", LAYOUT_BARREL_SPOTS[1], have_barrel),
    ], have_barrel))
    # 3: two soldiers wait in the warehouse and wake when the player reaches its west door.
    # The bomb site is in there.
    p = f"{LPM}/Level3"
    L.append(with_objectives(3, PLAYER_POINTS[2], [
        ambush(p, "warehouseAmbush", (14.5, 1, 23), (3, 2, 4), [((22, 0, 24), 1), ((27, 0, 21), 1)]),
        barrel("barrel_0", LAYOUT_BARREL_SPOTS[0], have_barrel),
    ], have_barrel))
    # 4: after the second kill a soldier appears on top of the north-west stacks.
    # Two bomb sites, the stacks and the harbour office.
    p = f"{LPM}/Level4"
    L.append(with_objectives(4, PLAYER_POINTS[3], [
        generator(p, "stackGenerator", (-24, 2.6, 29.5), kill_count=2, style=1, idle=1),
        barrel("barrel_0", LAYOUT_BARREL_SPOTS[3], have_barrel),
    ], have_barrel))
    # 5 (boss level): a soldier waits in the harbour office for a player who goes in, where the
    # bomb site is; drums along the south lane.
    p = f"{LPM}/Level5"
    L.append(with_objectives(5, PLAYER_POINTS[4], [
        ambush(p, "officeAmbush", (15.5, 1, -17), (3, 2, 4), [((27, 0, -15), 1)]),
        barrel("barrel_0", (-3.2, 0, -23.5), have_barrel),
        barrel("barrel_1", LAYOUT_BARREL_SPOTS[5], have_barrel),
    ], have_barrel))
    # 6: a bomb in the warehouse; 7: two, among the stacks and under the quay crane; 8: a
    # waypoint chain to the harbour office; 9: the cold store's door; 10: a boss of its own kind
    # by the yard. Each has its crates; 6, 8 and 9 a soldier more after some kills.
    for level, start, spots, late in [
            (6, 2, [6, 9], (30.0, 0, 11.5)), (7, 0, [7], None), (8, 4, [8, 10], (-28, 0, -14)),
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
    "warehouse": ((25.0, 24.0), (14.0, 23.0)),
    "stacks": ((-28.0, 20.0), (-15.0, 20.0)),
    "crane": ((12.0, -31.0), (6.0, -22.0)),
    "office": ((24.0, -17.0), (15.5, -17.0)),
    "dock": ((-26.0, -12.5), (-13.0, -12.0)),
}
DETONATION_SPOTS = [(-5.0, 6.0), (5.0, -6.0), (6.0, 6.0), (-6.0, -6.0)]  # in the yard
JUNCTIONS = [(10.0, 10.0), (-10.0, 10.0), (10.0, -10.0), (-10.0, -10.0), (-2.0, 21.0), (0.0, -21.0), (21.0, 0.0),
             (-21.0, 0.0)]
# Doors set into a building's face (the panel 0.1 m proud of it): name -> (zone, panel centre, yaw).
DOORS = {
    "coldstore": ((27.5, -23.4), (27.5, -24.95), 0),
    "substation": ((-11.0, 22.0), (-11.0, 23.95), 0),
    "shed": ((-28.5, -24.2), (-28.5, -25.95), 0),
}
KEY_SPOTS = [(24.0, 26.0), (-19.0, 21.0), (0.0, -36.0), (21.0, -14.5), (-20.0, -36.0), (24.0, 36.0)]
CRATE_SPOTS = [(-11.0, 5.0), (11.0, -5.5), (-3.0, 27.0), (-1.5, -24.0), (27.0, -3.5), (-27.0, 3.5), (13.5, 27.0),
               (-13.0, -20.0), (19.5, -31.0), (-36.0, 26.0)]
BOSS_SPOTS = [((14.0, -18.5), (10.0, -20.0)), ((-10.0, 16.0), (-16.0, 10.5)), ((19.0, 2.5), (22.0, -2.5))]  # boss, drum

FIXED_SITES = {2: "dock", 3: "warehouse", 4: ("stacks", "office"), 5: "office", 6: "warehouse", 7: ("stacks", "crane"), 8: "office"}
FIXED_DOORS = {9: "coldstore", 12: "substation"}
CAPTIVE_SPOT = (26.0, 21.0)  # level 11: held in the warehouse

AMBIENCE = {"loop": "harbour_gulls_ambience"}
FINAL_TEXT = "You cleared the harbour through all 100 levels. Well done, soldier!"
STAGING = {"intro": (0, 3.5), "dance": (0, 0)}  # the arrivals clear of the north drift

ENV3_TEAM = {
    # The enemy side comes in by the north fence, the player's side along the quay: the sides
    # meet round the yard, 74 m apart at the start, the stacks and the warehouse between them.
    "enemy_points": [(-26, 0, 37), (-18, 0, 37), (-8, 0, 37.5), (8, 0, 37.5), (18, 0, 37), (26, 0, 37)],
    "companion_points": [(-26, 0, -37), (-18, 0, -37), (-8, 0, -37.5), (4, 0, -37.5), (20, 0, -37.5),
                         (26, 0, -37)],
    "arrivals": [[(-3, 0, -4), (-1, 0, -4.5), (1, 0, -4.5), (3, 0, -4)],
                 [(-6, 0, 6), (-4, 0, 7), (4, 0, 7), (6, 0, 6)],
                 [(-2, 0, -5), (2, 0, -5), (-2, 0, -2.5), (2, 0, -2.5)]],
    "heli": (0, 12, 8),
    "enemy_names": ["WALRUS", "FROST", "ORCA", "SLEET", "HARPOON", "TUNDRA", "FLOE", "GALE"],
    "player_names": ["ALPHA", "BRAVO", "DELTA", "ECHO", "YOU"],
    "soldiers": 5,
    "battle_target": 50,
    "battle_minutes": 10,
}

BUILD = build_harbour
HAND_MADE_LAYOUTS = hand_made_layouts
PLACE_TEAM = ENV3_TEAM


KIT_SPOTS = {  # the player's kit (content/scenes/env1/kit_env1.py) on the dock: dockers, no hens
    "smoke": [(8.6, 0.15, -14.6), (-12.0, 0.15, 17.5), (24.0, 0.15, -6.0), (-27.0, 0.15, -12.0)],
    "vane": (0, 16.2, 0),  # on the gantry's girder
    "hens": [],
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
