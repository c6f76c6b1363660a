#!/usr/bin/env python3
"""Writes content/scenes/Env_4.json: the industrial plant of environment 4 (content/scenes/common/
level_scene.py builds what every environment holds from the place this file describes).

An 80 m plant inside a concrete wall at dusk: two service roads cross at the manifold yard,
where low pipe runs give waist-high cover under two overhead pipe racks. North-east stands
the tank farm over the substation; north-west the enterable compressor hall and the lab;
south-east the boiler house and its chimney, with a steel catwalk 4 m up along it, climbed by
a stair from the west and ending in a lookout deck (the high ground); south-west the
enterable control room and the cooling units. Red pressure tanks stand by the cover: a shot
sets them off (the scene's barrels). A road runs inside the wall, where the soldiers come in.

Levels 1 to 10 (the menu's list) are laid out by hand below; levels 11 to 100 are drawn from
the plant's points with a fixed seed, by the rules the town follows (docs/levels.md).

    python3 content/scenes/env4/generate_env4.py          # rewrites the scene
    python3 content/scenes/env4/generate_env4.py --check  # fails when the scene is stale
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

NAME, NUMBER = "Env_4", 4
OUT = os.path.join(CONTENT, "scenes", "Env_4.json")
SEED = 4409  # layouts of levels 11..100
FIRST_GENERATED = 11  # levels 1..10 are hand-made

# Where things stand, in metres (x east, z north, y up).
PLAYER_POINTS = [  # the first five serve levels 1..10: in the manifold yard
    (0, 0, -9), (-9, 0, 2), (9, 0, -3), (3, 0, 9), (-8, 0, -7.5),
    (0, 0, -22), (22, 0, 1), (-22, 0, -1),
]
SPAWN_POINTS = [  # (position, yaw facing the yard); the first six take the first batch
    # The northern corners and a point between them first, then the southern ones: a first
    # batch walks in round the buildings from one side, none on a road's axis.
    ((37, 0, 37), 225), ((-37, 0, 37), 135), ((20, 0, 37), 180), ((-37, 0, -37), 45),
    ((37, 0, -37), 315), ((-20, 0, -37), 0),
    ((9, 0, 37), 180), ((-9, 0, -37), 0), ((37, 0, -9), 270), ((-37, 0, 9), 90),
    ((37, 0, -20), 270), ((-37, 0, 20), 90),
]
# Pressure tanks (the barrels) beside cover, where a shot catches soldiers crouched there.
BARREL_SPOTS = [  # the first six stand in every level (Barrels), layouts add from the rest
    (7.4, 0, 14.6), (-7.4, 0, -14.6), (14.6, 0, 7.0), (-14.6, 0, -3.8),
    (16.8, 0, 15.0), (-12.5, 0, -23.0), (23.5, 0, 14.8), (-15.2, 0, 28.5),
    (30.0, 0, -15.5), (-30.5, 0, 11.0), (35.5, 0, 30.0), (-35.0, 0, -30.5),
]
LAYOUT_BARREL_SPOTS = BARREL_SPOTS[6:]
# Generator spots for levels that add a soldier later (the wall road and the gaps to it).
GENERATOR_SPOTS = [(30.0, 0, 11.0), (-18, 0, 36), (36, 0, -28), (-28, 0, -20.5), (10, 0, 36), (-36, 0, -8)]

HINTS = [
    "They are coming through the plant. Keep the pipes between you and them!",
    "Aim for the head: a headshot drops a soldier at once.",
    "Shoot a red pressure tank when soldiers crouch next to it.",
    "Low on health? Fall back behind the machinery and keep them at range.",
    "Switch weapons with the slot buttons at the bottom.",
    "The catwalk over the boiler house sees the whole south road. Climb it!",
]

CONCRETE = (0.36, 0.36, 0.37)
SLAB = (0.44, 0.44, 0.45)
STEEL = (0.46, 0.49, 0.53)
PIPE = (0.58, 0.52, 0.30)
HAZARD = (0.90, 0.70, 0.10)
BRICK = (0.52, 0.30, 0.24)


def pipe_run(name, x0, x1, z0, z1, y=0.45, thick=0.7, nav=True, colour=PIPE):
    """A straight pipe along x or z (the longer side) with its centre `y` up."""
    box(name, ((x0 + x1) / 2, y, (z0 + z1) / 2), (max(x1 - x0, thick), thick, max(z1 - z0, thick)), "Metal", colour,
        nav=nav)


def build_plant():
    # Ground: asphalt roads on a concrete apron; the manifold yard a lighter slab.
    box("Ground", (0, -0.5, 0), (84, 1, 84), "Concrete", CONCRETE)
    box("Yard_Slab", (0, 0.02, 0), (28, 0.04, 28), "Concrete", SLAB, nav=False)

    # The plant wall, 5 m, with lamp towers at the corners.
    for name, pos, size in [("PlantWall_N", (0, 2.5, 40.5), (82, 5, 1)), ("PlantWall_S", (0, 2.5, -40.5), (82, 5, 1)),
                            ("PlantWall_E", (40.5, 2.5, 0), (1, 5, 80)), ("PlantWall_W", (-40.5, 2.5, 0), (1, 5, 80))]:
        box(name, pos, size, "Concrete", (0.50, 0.50, 0.48), material="wall")
    for i, (x, z) in enumerate([(40.5, 40.5), (-40.5, 40.5), (40.5, -40.5), (-40.5, -40.5)]):
        box(f"LampTower_{i}", (x, 5, z), (1.6, 10, 1.6), "Metal", STEEL)

    # The manifold yard: low pipe runs round it, open where the roads pass; the valve block in
    # the middle; two overhead pipe racks along its east and west sides.
    for i, (x0, x1, z0, z1) in enumerate([(-13, -6.5, 9.5, 9.5), (6.5, 13, 9.5, 9.5), (-13, -6.5, -9.5, -9.5),
                                          (6.5, 13, -9.5, -9.5), (9.5, 9.5, 6.5, 13), (9.5, 9.5, -13, -6.5),
                                          (-9.5, -9.5, 6.5, 13), (-9.5, -9.5, -13, -6.5)]):
        pipe_run(f"LowPipe_{i}", x0, x1, z0, z1)
    box("ValveBlock", (0, 0.8, 0), (3.0, 1.6, 3.0), "Metal", (0.40, 0.44, 0.40))
    box("ValveBlock_Wheel", (0, 1.75, 0), (1.2, 0.3, 1.2), "Metal", (0.70, 0.12, 0.10), nav=False)
    for i, x in enumerate((-11.5, 11.5)):
        for k, z in enumerate((-8, 0, 8)):
            box(f"Rack_{i}_Leg_{k}", (x, 2.6, z), (0.4, 5.2, 0.4), "Metal", STEEL)
        for k, dx in enumerate((-0.5, 0.5)):
            pipe_run(f"Rack_{i}_Pipe_{k}", x + dx, x + dx, -14, 14, y=5.5, thick=0.6, nav=False)
    box("Barrier_Yard_N", (0, 0.5, 12.5), (3.0, 1.0, 0.6), "Concrete", HAZARD)
    box("Barrier_Yard_W", (-12.5, 0.5, 4), (0.6, 1.0, 3.0), "Concrete", HAZARD)
    crate_stack("Crate_Yard_E", 9.5, 4.0, 90)
    crate_stack("Crate_Yard_S", 3.5, -12.0)

    # NE: the tank farm over the substation; a pipe from the tanks to the yard's rack.
    box("Tank_NE_0", (24, 4.5, 26), (7, 9, 7), "Metal", (0.72, 0.74, 0.76))
    box("Tank_NE_1", (30.5, 4, 16.5), (6, 8, 6), "Metal", (0.68, 0.70, 0.72))
    solid("Substation_NE", 16, 22, 8, 13, 3.5, (0.55, 0.56, 0.52))
    pipe_run("Pipe_Tanks", 14, 20.5, 26, 26, y=3.0, thick=0.6, nav=False)
    for i, x in enumerate((15, 18.5)):
        box(f"Pipe_Tanks_Leg_{i}", (x, 1.35, 26), (0.3, 2.7, 0.3), "Metal", STEEL)
    crate_stack("Crate_Tanks", 17.5, 19.0, 10)

    # NW: the enterable compressor hall (doors east, south, west) with its machines; the lab.
    enterable("CompressorHall_NW", -32, -16, 14, 30, 7, BRICK, [("e", 22, 3.2), ("s", -24, 3.2), ("w", 18, 2.4)])
    for i, (x, z) in enumerate([(-29, 26.5), (-23.5, 26.5), (-29, 17.5)]):
        box(f"Compressor_{i}", (x, 0.8, z), (3.2, 1.6, 2.0), "Metal", (0.32, 0.42, 0.36))
    crate_stack("Crate_Hall", -21.5, 17.0, 5)
    solid("Lab_NW", -14, -8, 22, 33, 5, (0.62, 0.64, 0.66))
    box("Transformer_NW", (-29, 1.1, 7.5), (4.0, 2.2, 3.0), "Metal", (0.36, 0.40, 0.36))
    box("Barrier_Yard_NW", (-20, 0.5, 10), (5, 1.0, 0.6), "Concrete", HAZARD)

    # SE: the boiler house and its chimney; the catwalk 4 m up along its north side, climbed by
    # a stair from the west and ending at the lookout deck; walkable beneath.
    solid("BoilerHouse_SE", 22, 33, -33, -23, 6, BRICK)
    box("Chimney", (27.5, 14, -28), (2.4, 28, 2.4), "Concrete", (0.45, 0.40, 0.38))
    box("Catwalk_Deck", (23, 3.9, -18.75), (10, 0.2, 2.5), "Metal", STEEL)
    box("Catwalk_Lookout", (30.5, 3.9, -16.5), (5, 0.2, 7), "Metal", STEEL)
    for i, (x, z) in enumerate([(18.6, -17.7), (23, -17.7), (28.2, -13.2), (32.8, -13.2), (32.8, -19.8)]):
        box(f"Catwalk_Leg_{i}", (x, 1.9, z), (0.25, 3.8, 0.25), "Metal", STEEL)
    box("Catwalk_Rail_N", (23, 4.5, -17.55), (10, 1.0, 0.1), "Metal", HAZARD, nav=False)
    box("Catwalk_Rail_E", (32.95, 4.5, -16.5), (0.1, 1.0, 7), "Metal", HAZARD, nav=False)
    box("Catwalk_Rail_Lookout", (30.5, 4.5, -13.05), (5, 1.0, 0.1), "Metal", HAZARD, nav=False)
    # 10 m long, rising 4 m toward the deck along +x.
    ramp("Stair_Catwalk", (13, 2, -18.75), (2.5, 4, 10), "Metal", STEEL, rot=(0, 90, 0))
    box("Pump_SE_0", (11.5, 0.7, -13.5), (2.4, 1.4, 1.6), "Metal", (0.30, 0.36, 0.46))
    box("Pump_SE_1", (24.5, 0.7, -13.0), (2.4, 1.4, 1.6), "Metal", (0.30, 0.36, 0.46))
    box("Drum_Store_SE", (9, 1.2, -30), (2.5, 2.4, 2.5), "Metal", (0.28, 0.40, 0.30))

    # SW: the enterable control room (doors east and north) with its desks; the cooling units.
    enterable("ControlRoom_SW", -30, -18, -18, -8, 4, (0.66, 0.66, 0.62), [("e", -13, 3.0), ("n", -24, 2.4)])
    box("Control_Desk", (-22, 0.5, -11), (4, 1.0, 1.0), "Metal", (0.30, 0.32, 0.36))
    box("Control_Panel", (-27, 1.2, -16.8), (4, 2.4, 0.6), "Metal", (0.25, 0.28, 0.30))
    solid("Cooling_SW", -33, -16, -33, -24, 5.5, (0.58, 0.60, 0.60))
    for i, x in enumerate((-29, -24.5, -20)):
        box(f"Cooling_Fan_{i}", (x, 5.75, -28.5), (3.2, 0.5, 3.2), "Metal", (0.30, 0.30, 0.32), nav=False)
    box("Valve_SW", (-11.5, 0.6, -28), (1.6, 1.2, 1.6), "Metal", (0.70, 0.12, 0.10))
    pipe_run("Pipe_SW", -14, -9, -24.5, -24.5)

    # The roads: barriers and crates; the wall road's corners broken up.
    for i, (x, z, yaw) in enumerate([(4.2, 24, 0), (-4.2, 30, 0), (4.2, -26, 0), (-4.3, -18, 2),
                                     (25, 4.2, 90), (-28, -4.2, 90)]):
        car(f"Truck_{i}", x, z, yaw, [(0.85, 0.60, 0.10), (0.30, 0.34, 0.40), (0.60, 0.16, 0.12)][i % 3])
    barrier("Barrier_Road_N", -1.5, 33, 0)
    barrier("Barrier_Road_S", 1.5, -32, 0)
    barrier("Barrier_Road_E", 32, -1.5, 90)
    barrier("Barrier_Road_W", -32, 1.5, 90)
    crate_stack("Crate_Road_S", -2, -30)
    crate_stack("Crate_Road_W", -33, -2.5)
    crate_stack("Crate_Ring_NE", 35, 26)
    crate_stack("Crate_Ring_NW", -36, 30)
    crate_stack("Crate_Ring_SE", 34.5, -30)
    crate_stack("Crate_Ring_SW", -35.5, -25)
    barrier("Barrier_Ring_N", -12, 36.5, 0)
    barrier("Barrier_Ring_S", 12, -36.5, 0)
    barrier("Barrier_Ring_E", 36.5, 12, 90)
    barrier("Barrier_Ring_W", -36.5, -12, 90)

    dress_plant()


def dress_plant():
    # Hazard stripes on the roads, warning lights on the racks, steam vents (decor).
    for i, c in enumerate((-30, -22, 22, 30)):
        box(f"Stripe_NS_{i}", (0, 0.01, c), (8, 0.02, 0.4), "Concrete", HAZARD, nav=False)
        box(f"Stripe_EW_{i}", (c, 0.01, 0), (0.4, 0.02, 8), "Concrete", HAZARD, nav=False)
    for i, (x, z) in enumerate([(-11.5, -8), (11.5, 8), (-11.5, 8), (11.5, -8)]):
        box(f"WarningLight_{i}", (x, 5.35, z), (0.3, 0.3, 0.3), "Glass", (1.0, 0.45, 0.10), nav=False)
    box("Windows_ControlRoom", (-30.02, 2.2, -13), (0.04, 1.0, 8), "Glass", (0.20, 0.26, 0.32), nav=False)
    box("Windows_Lab", (-11, 2.8, 21.98), (4.8, 1.2, 0.04), "Glass", (0.20, 0.26, 0.32), nav=False)
    for i, (x, z) in enumerate([(24, 26), (30.5, 16.5)]):
        box(f"TankBand_{i}", (x, 3.0, z), (7.2 - i, 0.4, 7.2 - i), "Metal", HAZARD, nav=False)


def hand_made_layouts(have_barrel):
    L = []
    # 1: a first fight in the yard; a pressure tank by the south crates to show what tanks do.
    L.append(layout(1, PLAYER_POINTS[0], [
        barrel("barrel_0", (6.2, 0, -12.0), have_barrel),
    ]))
    # 2: one more soldier walks in from behind the tank farm 25 s in. A waypoint chain to the control room.
    p = f"{LPM}/Level2"
    L.append(with_objectives(2, PLAYER_POINTS[1], [
        generator(p, "tankGenerator", (30.0, 0, 11.0), time_s=25, style=1, idle=3),
        barrel("barrel_0", LAYOUT_BARREL_SPOTS[1], have_barrel),
    ], have_barrel))
    # 3: two soldiers wait in the compressor hall and wake when the player reaches its east door.
    # The bomb site is in there.
    p = f"{LPM}/Level3"
    L.append(with_objectives(3, PLAYER_POINTS[2], [
        ambush(p, "hallAmbush", (-14.5, 1, 19.5), (3, 2, 4), [((-20, 0, 24), 1), ((-26, 0, 21), 1)]),
        barrel("barrel_0", (-14.5, 0, 17.0), have_barrel),
        barrel("barrel_1", LAYOUT_BARREL_SPOTS[2], have_barrel),
    ], have_barrel))
    # 4: after the second kill a soldier appears on the catwalk's lookout.
    # Two bomb sites, the tank farm and the cooling units.
    p = f"{LPM}/Level4"
    L.append(with_objectives(4, PLAYER_POINTS[3], [
        generator(p, "catwalkGenerator", (30.5, 4, -16.5), kill_count=2, style=1, idle=1),
        barrel("barrel_0", LAYOUT_BARREL_SPOTS[3], have_barrel),
    ], have_barrel))
    # 5 (boss level): a soldier waits in the control room for a player who goes in, where the
    # bomb site is; tanks along the south road.
    p = f"{LPM}/Level5"
    L.append(with_objectives(5, PLAYER_POINTS[4], [
        ambush(p, "controlAmbush", (-15.5, 1, -13), (3, 2, 4), [((-27, 0, -11), 1)]),
        barrel("barrel_0", (-3.2, 0, -23.5), have_barrel),
        barrel("barrel_1", LAYOUT_BARREL_SPOTS[5], have_barrel),
    ], have_barrel))
    # 6: a bomb in the compressor hall; 7: two, in the tank farm and under the catwalk; 8: a
    # waypoint chain to the control room; 9: the lab's door; 10: a boss of its own kind by the
    # boiler house. Each has its crates; 6, 8 and 9 a soldier more after some kills.
    for level, start, spots, late in [
            (6, 2, [6, 9], (30.0, 0, 11.0)), (7, 0, [7], None), (8, 4, [8, 10], (-28, 0, -20.5)),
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
    "hall": ((-24.0, 22.0), (-14.8, 21.0)),
    "tanks": ((22.0, 18.5), (14.0, 19.0)),
    "catwalk": ((21.0, -15.0), (13.5, -4.0)),
    "control": ((-22.0, -14.5), (-15.5, -13.0)),
    "cooling": ((-13.5, -31.0), (-8.0, -22.0)),
}
DETONATION_SPOTS = [(-5.0, 6.0), (5.0, -6.0), (6.0, 6.0), (-6.0, -6.0)]  # in the yard
JUNCTIONS = [(7.5, 7.5), (-7.5, 7.5), (7.5, -7.5), (-7.5, -7.5), (-2.0, 21.0), (0.0, -21.0), (21.0, 0.0),
             (-21.0, 0.0)]
# Doors set into a building's face (the panel 0.1 m proud of it): name -> (zone, panel centre, yaw).
DOORS = {
    "boiler": ((25.0, -21.2), (25.0, -22.95), 0),
    "lab": ((-11.0, 20.0), (-11.0, 21.95), 0),
    "substation": ((19.0, 6.3), (19.0, 7.95), 0),
}
KEY_SPOTS = [(-26.0, 24.0), (29.0, 11.0), (12.0, -30.0), (-24.0, -20.5), (-20.0, -36.0), (24.0, 36.0)]
CRATE_SPOTS = [(-11.0, 5.0), (11.0, -5.5), (-3.0, 27.0), (-1.5, -24.0), (27.0, -3.5), (-27.0, 3.5), (13.5, 27.0),
               (-13.0, -20.0), (18.5, -31.0), (-36.0, 26.0)]
BOSS_SPOTS = [((18.0, -24.5), (13.5, -25.5)), ((-10.0, 16.0), (-16.0, 11.5)), ((19.0, 2.5), (22.0, -2.5))]  # boss, tank

FIXED_SITES = {2: "control", 3: "hall", 4: ("tanks", "cooling"), 5: "control", 6: "hall", 7: ("tanks", "catwalk"), 8: "control"}
FIXED_DOORS = {9: "lab", 12: "boiler"}
CAPTIVE_SPOT = (-22.0, 26.0)  # level 11: held in the compressor hall

AMBIENCE = {"loop": "plant_machinery_hum_loop"}
FINAL_TEXT = "You shut the plant down through all 100 levels. Well done, soldier!"
STAGING = {"intro": (1.5, 0), "dance": (0, 0)}  # the arrivals clear of the parked truck

ENV4_TEAM = {
    # The enemy side comes in on the north wall road, the player's side on the south one: the
    # sides meet round the manifold yard, 74 m apart at the start, the buildings between them.
    "enemy_points": [(-26, 0, 37), (-18, 0, 37), (-8, 0, 37.5), (8, 0, 37.5), (18, 0, 37), (26, 0, 37)],
    "companion_points": [(-26, 0, -37), (-18, 0, -37), (-8, 0, -37.5), (8, 0, -37.5), (18, 0, -37), (26, 0, -37)],
    "arrivals": [[(-3, 0, -4), (-1, 0, -4.5), (1, 0, -4.5), (3, 0, -4)],
                 [(-6, 0, 6), (-4, 0, 7), (4, 0, 7), (6, 0, 6)],
                 [(-2, 0, -5), (2, 0, -5), (-2, 0, -2.5), (2, 0, -2.5)]],
    "heli": (0, 12, 8),
    "enemy_names": ["PISTON", "RIVET", "FURNACE", "SLAG", "VALVE", "CINDER", "TURBINE", "GASKET"],
    "player_names": ["ALPHA", "BRAVO", "DELTA", "ECHO", "YOU"],
    "soldiers": 5,
    "battle_target": 50,
    "battle_minutes": 10,
}

BUILD = build_plant
HAND_MADE_LAYOUTS = hand_made_layouts
PLACE_TEAM = ENV4_TEAM


KIT_SPOTS = {  # the player's kit (content/scenes/env1/kit_env1.py) in the plant: workers, no hens
    "smoke": [(8.6, 0.15, -14.6), (-12.0, 0.15, 17.5), (24.0, 0.15, -6.0), (-27.0, 0.15, -12.0)],
    "vane": (0, 2.2, 0),  # on the valve block's wheel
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
