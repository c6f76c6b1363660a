"""What every level scene "Env_1".."Env_4" holds, built from a short description of its place:
bootstrap, control shell, placement manager with one layout per level number, campaign
spawner, player, in-level canvas, result screens, end-of-level panels, dance scene, the
objectives and intros, the team-match set, and the checks a scene must pass before it is
written. An environment's own file (content/scenes/envN/generate_envN.py) describes its place:
the geometry, the points where bodies stand, the device spots, the hand-made layouts, the
team-match points and a few words (hints, ambience, the final screen); it calls `use(place)`
with itself and then `main()`. docs/levels.md describes the environments.
"""
import json
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.dont_write_bytecode = True  # no cache folder next to the content
sys.path.insert(0, os.path.join(CONTENT, "levels"))
import objective_plan  # noqa: E402
TABLES = os.path.join(CONTENT, "levels", "LevelTables.json")

LEVELS = 100

# The place: what `use` takes from an environment's file (each name is documented there).
PLACE_NAMES = (
    "NAME", "NUMBER", "OUT", "SEED", "FIRST_GENERATED", "PLAYER_POINTS", "SPAWN_POINTS", "BARREL_SPOTS",
    "LAYOUT_BARREL_SPOTS", "GENERATOR_SPOTS", "HINTS", "AMBIENCE", "BUILD", "HAND_MADE_LAYOUTS", "BOMB_SITES",
    "DETONATION_SPOTS", "JUNCTIONS", "DOORS", "KEY_SPOTS", "CRATE_SPOTS", "BOSS_SPOTS", "FIXED_SITES", "FIXED_DOORS",
    "CAPTIVE_SPOT", "PLACE_TEAM", "STAGING", "FINAL_TEXT",
)
PLACE = None


def use(place):
    """Takes the place's names into this module, where the builders below read them."""
    global PLACE
    PLACE = place
    missing = [n for n in PLACE_NAMES if not hasattr(place, n)]
    assert not missing, f"{place.__name__} does not say: {', '.join(missing)}"
    globals().update({n: getattr(place, n) for n in PLACE_NAMES})

WEAPON_NAMES = [  # weapon number -> the first-person framework's weapon name
    "2Pistol",         # 0 starter weapon
    "9Kriss_Vector",   # 1 Kriss Vector
    "3Shotgun",        # 2 shotgun
    "4Famas_F1",       # 3 FAMAS F1
    "4AssaultRifle",   # 4 MP5: the player's assault rifle item
    "4AssaultRifle",   # 5 AK-47: the same item
    "7GatlingGun",     # 6 heavy machine gun: the heaviest automatic item
    "7GatlingGun",     # 7 Gatling gun
    "8AssaultSniper",  # 8 M249: the long-range item
    "2Pistol",         # 9 grenade pack: a consumable, never a weapon in hand (the starter weapon)
    "1Knife",          # 10 knife
    "1Knife",          # 11 Maze (the level start reads 11 as 0)
    "1Knife",          # 12 sword
]
OWNERSHIP_KEYS = [  # per weapon number, the key that unlocks its weapon-panel button
    "", "9Kriss_Vector", "isShotGun", "4Famas_F1", "isMp5", "isAK47", "isHMG", "isGatling",
    "isM249", "", "Knife", "Maze", "Sword",
]
WEAPON_LABELS = ["PISTOL", "KRISS", "SHOTGUN", "FAMAS", "MP5", "AK-47", "HMG", "GATLING",
                 "M249", "GRENADES", "KNIFE", "MAZE", "SWORD"]

AMBIENCE_SLOT = ("@ambience", 0)  # where clips() puts the place's ambience
CLIPS = [
    ("gameplay_music_loop", 16.0), ("mission_complete_jingle", 3.0), ("mission_failed_jingle", 3.0),
    ("head_hit_announce", 1.0), ("explosion_big", 1.8), ("click_ui", 0.06),
    ("enemy_rifle_shot_1", 0.45), ("enemy_rifle_shot_2", 0.45), ("enemy_rifle_shot_3", 0.45),
    ("death_voice_1", 0.8), ("death_voice_2", 0.8), ("planting_beep", 2.0),
    ("bomb_explosion", 1.8), ("coin_tick", 0.2), ("throw_whoosh", 0.3),
    ("footstep_1", 0.12), ("footstep_2", 0.12), ("radio_voice_announce", 1.5),
    ("reward_collect_coin", 0.4), ("first_kill_voice", 1.0), ("triple_kill_voice", 1.2),
    ("rampage_kill_voice", 1.2), ("victory_voice", 1.5), ("dance_music_1", 8.0),
    ("dance_music_2", 8.0), ("dance_music_3", 8.0), ("pickup_click", 0.1),
    ("reload_click_1", 0.1), ("reload_click_2", 0.1), ("reload_click_3", 0.1),
    ("take_cover_voice_1", 1.0), ("take_cover_voice_2", 1.0), AMBIENCE_SLOT,
    # played once by objective devices and the boss of its own kind
    ("boss_death_voice", 1.2), ("boss_rifle_shot", 0.45), ("door_enter_click", 0.1), ("door_open_click", 0.1),
    ("door_creak_click", 0.6), ("door_open_music_loop", 4.0),
]

# ---------------------------------------------------------------- geometry

def clips():
    """CLIPS with the place's ambience clips (a loop, and an extra one in the town) in their place."""
    at = CLIPS.index(AMBIENCE_SLOT)
    own = [(AMBIENCE["loop"], 12.0)] + ([(AMBIENCE["extra"], 6.0)] if AMBIENCE.get("extra") else [])
    return CLIPS[:at] + own + CLIPS[at + 1:]


def r2(v):
    return [round(float(x), 3) for x in v]


GEOMETRY = {"boxes": [], "ramps": []}
_names = set()


def _piece(kind, name, pos, size, surface, color=None, material=None, rot=None, nav=True):
    assert name not in _names, name
    _names.add(name)
    p = {"name": name, "position": r2(pos), "size": r2(size), "surface": surface}
    if rot:
        p["rotation"] = r2(rot)
    if color is not None:
        p["color"] = r2(color)
    if material is not None:
        p["material"] = material
    if not nav:
        p["nav"] = False
    GEOMETRY[kind].append(p)


def box(name, pos, size, surface, color=None, material=None, rot=None, nav=True):
    _piece("boxes", name, pos, size, surface, color, material, rot, nav)


def ramp(name, pos, size, surface, color=None, material=None, rot=None):
    _piece("ramps", name, pos, size, surface, color, material, rot)


def solid(name, x0, x1, z0, z1, height, color, surface="Concrete"):
    box(name, ((x0 + x1) / 2, height / 2, (z0 + z1) / 2), (x1 - x0, height, z1 - z0), surface, color)


ASPHALT = (0.27, 0.27, 0.29)
PAVING = (0.62, 0.58, 0.52)
WALL = (0.66, 0.60, 0.50)
CRATE = (0.58, 0.40, 0.22)
BARRIER = (0.74, 0.74, 0.70)
SANDBAG = (0.60, 0.54, 0.38)
CAR_COLOURS = [(0.70, 0.12, 0.10), (0.16, 0.30, 0.60), (0.85, 0.80, 0.70), (0.20, 0.45, 0.25),
               (0.90, 0.65, 0.10), (0.30, 0.30, 0.33)]


def car(name, x, z, yaw, colour):
    # A body at bumper height and a cabin on it: 4.2 m long, 1.9 m wide, 1.5 m tall.
    box(name + "_Body", (x, 0.55, z), (1.9, 0.8, 4.2), "Metal", colour, rot=(0, yaw, 0))
    box(name + "_Cabin", (x, 1.25, z), (1.7, 0.6, 2.2), "Metal", (0.18, 0.22, 0.26), rot=(0, yaw, 0))


def crate_stack(name, x, z, yaw=0, high=False):
    box(name + "_A", (x, 0.6, z), (1.2, 1.2, 1.2), "Wood", CRATE, rot=(0, yaw, 0))
    box(name + "_B", (x + 1.25, 0.6, z + 0.1), (1.2, 1.2, 1.2), "Wood", CRATE, rot=(0, yaw + 8, 0))
    if high:
        box(name + "_C", (x + 0.6, 1.8, z + 0.05), (1.2, 1.2, 1.2), "Wood", CRATE, rot=(0, yaw - 6, 0))


def barrier(name, x, z, yaw):
    box(name, (x, 0.5, z), (3.0, 1.0, 0.6), "Concrete", BARRIER, rot=(0, yaw, 0))


def sandbags(name, x, z, yaw, length=3.0):
    box(name, (x, 0.55, z), (length, 1.1, 0.8), "Dirt", SANDBAG, rot=(0, yaw, 0))


def enterable(name, x0, x1, z0, z1, height, colour, doors):
    """Four 0.4 m walls and a roof; `doors` lists (side, centre, width) gaps, sides 'n','s','e','w'."""
    t = 0.4
    sides = {
        "s": ("x", x0, x1, z0), "n": ("x", x0, x1, z1 - t),
        "w": ("z", z0 + t, z1 - t, x0), "e": ("z", z0 + t, z1 - t, x1 - t),
    }
    door_h = 2.6
    for side, (axis, a0, a1, fixed) in sides.items():
        gaps = sorted((c - w / 2, c + w / 2) for s, c, w in doors if s == side)
        cuts, cur = [], a0
        for g0, g1 in gaps:
            cuts.append((cur, g0))
            cur = g1
        cuts.append((cur, a1))
        for i, (c0, c1) in enumerate(cuts):
            if c1 - c0 < 0.01:
                continue
            nm = f"{name}_Wall_{side}{i}"
            if axis == "x":
                box(nm, ((c0 + c1) / 2, height / 2, fixed + t / 2), (c1 - c0, height, t), "Concrete", colour)
            else:
                box(nm, (fixed + t / 2, height / 2, (c0 + c1) / 2), (t, height, c1 - c0), "Concrete", colour)
        for i, (g0, g1) in enumerate(gaps):  # lintel over each door
            nm = f"{name}_Lintel_{side}{i}"
            lh = height - door_h
            if axis == "x":
                box(nm, ((g0 + g1) / 2, door_h + lh / 2, fixed + t / 2), (g1 - g0, lh, t), "Concrete", colour)
            else:
                box(nm, (fixed + t / 2, door_h + lh / 2, (g0 + g1) / 2), (t, lh, g1 - g0), "Concrete", colour)
    box(name + "_Roof", ((x0 + x1) / 2, height + 0.15, (z0 + z1) / 2), (x1 - x0, 0.3, z1 - z0), "Metal",
        (0.40, 0.42, 0.44))


WINDOW = (0.20, 0.26, 0.32)
LAMP = (0.25, 0.26, 0.28)
TRUNK = (0.36, 0.26, 0.16)
LEAVES = (0.26, 0.42, 0.20)


def windows(name, x0, x1, z0, z1, height, faces, first=1.2, storey=3.0):
    """Rows of dark window bands on the named faces ('n','s','e','w') of a solid building. Decor:
    2 cm proud of the wall and left out of the navigation mesh."""
    rows = int((height - first) // storey) + (1 if height - first >= 1.2 else 0)
    for face in faces:
        for r in range(rows):
            y = first + r * storey + 0.6
            if y + 0.6 > height - 0.3:
                break
            nm = f"{name}_Win_{face}{r}"
            if face in "ns":
                z = z1 + 0.02 if face == "n" else z0 - 0.02
                box(nm, ((x0 + x1) / 2, y, z), (x1 - x0 - 1.2, 1.2, 0.04), "Glass", WINDOW, nav=False)
            else:
                x = x1 + 0.02 if face == "e" else x0 - 0.02
                box(nm, (x, y, (z0 + z1) / 2), (0.04, 1.2, z1 - z0 - 1.2), "Glass", WINDOW, nav=False)


def lamp(name, x, z):
    box(name + "_Pole", (x, 2.2, z), (0.16, 4.4, 0.16), "Metal", LAMP)
    box(name + "_Head", (x, 4.45, z), (0.6, 0.15, 0.35), "Metal", (0.85, 0.80, 0.55), nav=False)


def tree(name, x, z):
    box(name + "_Trunk", (x, 1.2, z), (0.35, 2.4, 0.35), "Wood", TRUNK)
    box(name + "_Crown", (x, 3.3, z), (2.2, 2.0, 2.2), "Dirt", LEAVES, nav=False)


# ---------------------------------------------------------------- objects

def obj(name, components=None, children=None, **kw):
    o = {"name": name}
    for k in ("tag", "layer", "active", "position", "rotation", "scale", "prefab"):
        if k in kw:
            v = kw[k]
            o[k] = r2(v) if k in ("position", "rotation", "scale") else v
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None, stretch=False):
    if stretch:
        return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], size=[0, 0])
    r = comp("UiRect", anchorMin=list(anchor), anchorMax=list(anchor), position=list(pos), size=list(size))
    if pivot:
        r["pivot"] = list(pivot)
    return r


def text(t, size=24, align="center", color=None):
    c = comp("Text", text=t, fontSize=size, alignment=align)
    if color:
        c["color"] = list(color)
    return c


def image(sprite, color=None, raycast=None, fill=None):
    c = comp("Image", sprite=sprite)
    if color:
        c["color"] = list(color)
    if raycast is not None:
        c["raycastTarget"] = raycast
    if fill is not None:
        c["fillAmount"] = fill
    return c


def call(target, op, arg=None):
    b = {"target": target, "call": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, label, pos, size, clicks, anchor=(0.5, 0.5), sprite="button", active=True, font=22,
           extra=None, children=None, interactable=None, color=None):
    comps = [rect(pos, size, anchor), image(sprite, color), comp("Button", onClick=clicks)]
    if interactable is not None:
        comps[2]["interactable"] = interactable
    comps += extra or []
    kids = [obj("label", [rect((0, 0), size), text(label, font)])] if label else []
    kids += children or []
    o = obj(name, comps, kids)
    if not active:
        o["active"] = False
    return o


def label_obj(name, t, pos, size, anchor=(0.5, 0.5), font=24, align="center", active=True, color=None):
    o = obj(name, [rect(pos, size, anchor), text(t, font, align, color)])
    if not active:
        o["active"] = False
    return o


def panel(name, size=(760, 480), sprite="dialog", active=False, children=None, extra=None, pos=(0, 0)):
    comps = [rect(pos, size), image(sprite)] + (extra or [])
    o = obj(name, comps, children or [])
    if not active:
        o["active"] = False
    return o


LM = "LevelManager"
LPM = "LevelPlacementManager"
C = "Canvas"
HUD = "Canvas/HUD"
CTRL = "Canvas/HUD/Controls"

TOP_LEFT, TOP, TOP_RIGHT = (0, 1), (0.5, 1), (1, 1)
LEFT, RIGHT = (0, 0.5), (1, 0.5)
BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT = (0, 0), (0.5, 0), (1, 0)


HUD_TINT = (1, 1, 1, 0.72)   # translucent dark buttons over the view
FIRE_TINT = (1, 1, 1, 0.8)


def hud_button(name, label, pos, size, clicks, anchor, font=18, sprite="stats", color=HUD_TINT, **kw):
    return button(name, label, pos, size, clicks, anchor, sprite, font=font, color=color, **kw)


def hud():
    """The gameplay interface (LevelPlacementManager.ui): hidden during the dance."""
    lm = LM
    fire = [call("Player", "FpsInput.FirePress"), call("Player", "FpsInput.FireRelease")]
    controls = [
        # Right thumb: the fire button, with aim, reload and crouch in an arc around it.
        hud_button("btnFire1", "FIRE", (-150, 165), (170, 170), fire, BOTTOM_RIGHT, 30, "health", FIRE_TINT,
                   active=False),
        hud_button("btnZoom", "AIM", (-345, 115), (100, 100), [call(lm, "LevelManagerScript.ISZoom")], BOTTOM_RIGHT),
        hud_button("btnReload", "RELOAD", (-320, 270), (96, 96), [call(lm, "LevelManagerScript.IsWeaponReload")],
                   BOTTOM_RIGHT, 16),
        hud_button("btnCrouch", "CROUCH", (-150, 345), (96, 96), [call(lm, "LevelManagerScript.IsCrouchPlayer")],
                   BOTTOM_RIGHT, 16),
        # Left thumb: a second, smaller fire button above the movement stick.
        hud_button("btnFire2", "FIRE", (95, -20), (110, 110), fire, LEFT, 22, "health", FIRE_TINT, active=False),
        # Fire-mode switch below pause and sound, with its two indicators.
        hud_button("fireMode", "AUTO FIRE", (-105, -140), (170, 48),
                   [call(lm, "LevelManagerScript.BtnOnAutoFireClick")], TOP_RIGHT, 16, "toggle_on", (1, 1, 1, 0.85),
                   children=[
                       obj("on", [rect((68, 0), (16, 16)), image("toggle_on", (0.6, 1, 0.6, 1), False)], active=False),
                       obj("off", [rect((68, 0), (16, 16)), image("toggle_off", (1, 1, 1, 1), False)],
                           active=False)]),
        # Weapon slots and next/previous at the bottom centre; the weapon in hand above them.
        hud_button("btnWeapon1", "SLOT 1", (-85, 45), (150, 60),
                   [call("Player", "SwtichingWeaponsScript.BtnOnWeapon1EquipClick")], BOTTOM),
        hud_button("btnWeapon2", "SLOT 2", (85, 45), (150, 60),
                   [call("Player", "SwtichingWeaponsScript.BtnOnWeapon2EquipClick")], BOTTOM),
        hud_button("btnPrevWeapon", "<", (-205, 45), (64, 60), [call("Player", "SwtichingWeaponsScript.PWeapon")],
                   BOTTOM, 28),
        hud_button("btnNextWeapon", ">", (205, 45), (64, 60), [call("Player", "SwtichingWeaponsScript.NWeapon")],
                   BOTTOM, 28),
        hud_button("btnWeaponPanel", "", (0, 125), (190, 76),
                   [call("Player", "SwtichingWeaponsScript.BtnOnWeaponSwitchClick")], BOTTOM, children=[
                       obj("icon", [rect((0, 8), (150, 50)), image("weapon_4", raycast=False)]),
                       label_obj("equipName", "", (0, -28), (190, 22), font=15)]),
        # Pick-up button for smoke grenades lying in the level.
        hud_button("btnPickUp", "PICK UP", (-130, 120), (150, 60), [call("Player", "GunPickUp.OnButtonClick")],
                   RIGHT, 18, active=False),
    ]
    grenades = obj("grenades", [rect((0, 0), (0, 0), BOTTOM_RIGHT)], [
        hud_button("btnGrenade", "", (-300, 425), (90, 90),
                   [call("Player", "WeaponHolder.ThrowWeapon", "5GrenadeThrow")], (0, 0),
                   children=[obj("icon", [rect((0, 0), (64, 64)), image("grenade", raycast=False)])]),
        hud_button("btnDaggerGrenade", "DAGGER", (-300, 425), (90, 90),
                   [call("Player", "WeaponHolder.ThrowWeapon", "5GrenadeThrow")], (0, 0), 16, active=False),
    ])
    top = [
        # Health, top left.
        obj("healthBar", [rect((30, -30), (300, 34), TOP_LEFT, (0, 1)), image("health_bg", (0.1, 0.1, 0.1, 0.8))], [
            obj("fill", [rect((0, 0), (292, 26)), comp("Image", sprite="health", fillAmount=1, fillMethod="horizontal",
                                                       raycastTarget=False)]),
            label_obj("caption", "HEALTH", (-90, 0), (100, 26), font=16),
            label_obj("value", "100", (110, 0), (70, 26), font=18, align="right")]),
        # Level caption and kill counter, top centre.
        label_obj("levelText", "Level: 1", (0, -30), (300, 40), TOP, font=28),
        obj("kills", [rect((0, -78), (200, 44), TOP), image("stats", HUD_TINT)], [
            obj("icon", [rect((-70, 0), (32, 32)), image("crosshair", raycast=False)]),
            label_obj("killCounter", "0 / 0", (20, 0), (140, 40), font=26)]),
        # Pause and sound, top right.
        hud_button("btnPause", "II", (-55, -55), (76, 76),
                   [call("Canvas/PauseMenu", "GameObject.SetActive", True), call(lm, "LevelManagerScript.PauseGame")],
                   TOP_RIGHT, 30),
        hud_button("btnSound", "SOUND", (-145, -55), (76, 76), [call(lm, "LevelManagerScript.OnBtnSound")], TOP_RIGHT,
                   14, "toggle_on", (1, 1, 1, 0.85)),
    ]
    # The movement area: the left half is the touch stick; its ring is a picture only.
    stick = obj("moveStick", [rect((190, 170), (200, 200), BOTTOM_LEFT), image("joystick_ring", (1, 1, 1, 0.08),
                                                                                  False)],
                [obj("knob", [rect((0, 0), (80, 80)), image("joystick_knob", (1, 1, 1, 0.2), False)])])
    return obj("HUD", [rect(stretch=True)], top + [stick, obj("Controls", [rect(stretch=True)], controls), grenades])


def weapon_panel():
    buttons, locks, keys = [], [], []
    kids = [label_obj("title", "CHOOSE WEAPON", (0, 250), (600, 50), font=32)]
    guns = [i for i in range(13) if i != 9]
    for slot, n in enumerate(guns):
        col, row = slot % 4, slot // 4
        pos = (-330 + col * 220, 130 - row * 140)
        path = f"Canvas/weaponPanel/weapon({n})"
        # the starter weapon and the melee weapons are always owned (the weapon catalogue)
        owned_from_start = n in (0, 10, 11, 12)
        buttons.append(path)
        locks.append(path + "/lock")
        keys.append(OWNERSHIP_KEYS[n] or "isStarterWeapon")
        kids.append(button(f"weapon({n})", None, pos, (200, 120),
                           [call("Player", "SwtichingWeaponsScript.BtnOnWeaponClick", n)], sprite="stats",
                           interactable=owned_from_start, children=[
                               obj("icon", [rect((0, 14), (170, 70)), image(f"weapon_{n}", raycast=False)]),
                               label_obj("label", WEAPON_LABELS[n], (0, -42), (200, 30), font=18),
                               obj("lock", [rect((0, 0), (200, 120)), image("lock", raycast=False)],
                                   active=not owned_from_start)]))
    kids.append(button("close", "CLOSE", (0, -290), (200, 64),
                       [call("Canvas/weaponPanel", "GameObject.SetActive", False)], font=22))
    melee = [f"Canvas/weaponPanel/weapon({n})" for n in (10, 11, 12)]
    non_melee = [f"Canvas/weaponPanel/weapon({n})" for n in guns if n < 10]
    handler = comp("InGameWeaponSwitcherScreenHandler", weaponButtons=buttons, locks=locks, weaponsStatus=keys,
                   melee=melee, nonMelee=non_melee)
    return panel("weaponPanel", (1000, 660), extra=[handler], children=kids)


def pause_menu():
    lm = LM
    return panel("PauseMenu", (620, 560), children=[
        label_obj("title", "PAUSED", (0, 220), (400, 60), font=40),
        button("resume", "RESUME", (0, 120), (320, 80),
               [call(lm, "LevelManagerScript.ResumeGame"), call(lm, "LevelManagerScript.Resume")], font=26),
        button("restart", "RESTART", (0, 20), (320, 80), [call(lm, "LevelManagerScript.BtnRestart")], font=26),
        button("home", "HOME", (0, -80), (320, 80),
               [call(lm, "LevelManagerScript.ResumeGame"), call(lm, "LevelManagerScript.Home")], font=26),
        label_obj("sensitivityCaption", "LOOK SENSITIVITY", (0, -160), (400, 30), font=18),
        # The slider draws its own track, fill and knob.
        obj("sensitivity", [rect((0, -205), (420, 36)),
                            comp("Slider", minValue=0.1, maxValue=1, value=0.5, onValueChanged=[
                                call(lm, "LevelManagerScript.SetSensitivity")])]),
        obj("slider2", [rect((0, -255), (300, 30)), image("loading")], [
            label_obj("label", "Get ready...", (0, 0), (300, 30), font=18)], active=False),
    ])


def result_screens():
    lm = LM
    complete = obj("MissionComplete", [rect((0, 0), (820, 560)), image("dialog"), comp(
        "MissionCompleteHandler", RewardedAmount=[], cashTM="Canvas/MissionComplete/cash/value",
        TimerTM="Canvas/MissionComplete/time/value", killedEnemyCount="Canvas/MissionComplete/kills/value",
        headshotEnemyCount="Canvas/MissionComplete/headshots/value", crossHair="Canvas/crosshair",
        btnNext="Canvas/MissionComplete/next", soundHandler="GamePlaySoundHandler")], [
        label_obj("title", "MISSION COMPLETE", (0, 220), (700, 70), font=44, color=(1, 0.85, 0.3, 1)),
        *[obj(n, [rect((0, y), (600, 50)), image("stats")], [
            label_obj("caption", cap, (-150, 0), (280, 44), font=24, align="left"),
            label_obj("value", v, (170, 0), (220, 44), font=26, align="right")])
          for n, cap, v, y in [("cash", "REWARD", "0", 130), ("time", "TIME", "0 : 0", 70),
                               ("kills", "KILLS", "0", 10), ("headshots", "HEADSHOTS", "0", -50)]],
        button("doubleCash", "2X CASH (VIDEO)", (0, -135), (300, 64),
               [call("Canvas/MissionComplete/doubleCash", "RewardedVideoOffer.ShowRewardedVideo")], font=20,
               extra=[comp("RewardedVideoOffer", Index=2, coinsText="Canvas/MissionComplete/cash/value")]),
        # Home waits 3 s of game time: time must run for it to arrive (a frozen result screen).
        button("home", "HOME", (-250, -230), (220, 70),
               [call(lm, "LevelManagerScript.ResumeGame"), call(lm, "LevelManagerScript.Home")], font=24),
        button("restart", "RESTART", (0, -230), (220, 70), [call(lm, "LevelManagerScript.BtnRestart")], font=24),
        button("next", "NEXT LEVEL", (250, -230), (220, 70), [call(lm, "LevelManagerScript.BtnNextLevel")],
               font=24),
    ], active=False)
    failed = obj("MissionFailed", [rect((0, 0), (820, 520)), image("dialog"), comp(
        "MissionFailedHandler", hShotCounter="Canvas/MissionFailed/headshots/value",
        timeCounter="Canvas/MissionFailed/time/value", tKillCounter="Canvas/MissionFailed/kills/value")], [
        label_obj("title", "MISSION FAILED", (0, 200), (700, 70), font=44, color=(0.95, 0.3, 0.25, 1)),
        *[obj(n, [rect((0, y), (600, 50)), image("stats")], [
            label_obj("caption", cap, (-150, 0), (280, 44), font=24, align="left"),
            label_obj("value", v, (170, 0), (220, 44), font=26, align="right")])
          for n, cap, v, y in [("time", "TIME", "0 : 0", 100), ("kills", "KILLS", "0", 40),
                               ("headshots", "HEADSHOTS", "0", -20)]],
        # The failed screen comes with time frozen (2 s after death): home resumes it first.
        button("home", "HOME", (-170, -190), (240, 76),
               [call(lm, "LevelManagerScript.ResumeGame"), call(lm, "LevelManagerScript.Home")], font=24),
        button("restart", "TRY AGAIN", (170, -190), (240, 76), [call(lm, "LevelManagerScript.BtnRestart")],
               font=24),
    ], active=False)
    fm = "Canvas/FreeMode"
    free = obj("FreeMode", [rect((0, 0), (820, 560)), image("dialog"), comp(
        "freeModeComplete", TotalKills=fm + "/total/value", BestKills=fm + "/best/value",
        Headshots=fm + "/headshots/value", Reward=fm + "/reward/value", LPM=LPM, ObjectToOff=fm)], [
        label_obj("title", "FREE MODE OVER", (0, 220), (600, 70), font=44, color=(1, 0.85, 0.3, 1)),
        *[obj(n, [rect((0, y), (600, 50)), image("stats")], [
            label_obj("caption", cap, (-150, 0), (280, 44), font=24, align="left"),
            label_obj("value", v, (170, 0), (220, 44), font=26, align="right")])
          for n, cap, v, y in [("total", "KILLS", "0", 130), ("best", "BEST", "0", 70),
                               ("headshots", "HEADSHOTS", "0", 10), ("reward", "REWARD", "0", -50)]],
        button("home", "HOME", (-250, -200), (220, 70), [call(fm, "freeModeComplete.Home")], font=24),
        button("restart", "RESTART", (0, -200), (220, 70), [call(fm, "freeModeComplete.restart")], font=24),
        button("next", "NEXT MATCH", (250, -200), (220, 70), [call(fm, "freeModeComplete.Next")], font=24),
        button("close", "X", (370, 240), (60, 60), [call(fm, "freeModeComplete.closebtn")], font=24),
        # The match's video offer: 2000, 4000 or 6000 by match type, shown on the reward line.
        button("matchCash", "MORE CASH (VIDEO)", (0, -120), (300, 60),
               [call(fm + "/matchCash", "RewardedVideoOffer.ShowRewardedVideo")], font=20,
               extra=[comp("RewardedVideoOffer", Index=4, coinsText=fm + "/reward/value")]),
    ], active=False)
    final = panel("finalScreen", (820, 480), children=[
        label_obj("title", "CAMPAIGN COMPLETE", (0, 150), (700, 70), font=44, color=(1, 0.85, 0.3, 1)),
        label_obj("text", FINAL_TEXT, (0, 40), (700, 80),
                  font=24),
        button("ok", "OK", (0, -130), (240, 76), [call("Canvas/finalScreen", "GameObject.SetActive", False),
                                                  call("Canvas/MissionComplete", "GameObject.SetActive", True)],
               font=26),
    ])
    return [complete, failed, free, final]


def end_of_level_panels():
    lpm = LPM
    stars = []
    for i in range(5):
        stars.append(button(f"rate{i}", "", (-200 + i * 100, 20), (90, 90),
                            [call(lpm, "LevelPlacementManager.RateUsButton", i)], sprite="star_empty",
                            children=[obj("star", [rect((0, 0), (80, 80)), image("star_full", (1, 0.8, 0.2, 1),
                                                                                   False)], active=False)]))
    star_paths = [f"Canvas/rateUsPanel/rate{i}/star" for i in range(5)]
    return [
        obj("reward1", [rect((0, 200), (520, 60)), image("cash"), text("+2 GRENADES next level", 24)], active=False),
        obj("reward2", [rect((0, 200), (520, 60)), image("cash"), text("+2 MED KITS next level", 24)], active=False),
        panel("rewardPanel", (640, 420), children=[
            label_obj("title", "REWARD", (0, 140), (500, 60), font=40),
            obj("icon", [rect((0, 30), (120, 120)), image("grenade", raycast=False)]),
            label_obj("text", "2 grenades for your next mission", (0, -60), (560, 40), font=24),
            button("collect", "COLLECT", (0, -150), (260, 76),
                   [call(lpm, "LevelPlacementManager.OnCollect"),
                    call("Canvas/rewardPanel", "GameObject.SetActive", False)], font=26)]),
        panel("reward2Panel", (640, 420), children=[
            label_obj("title", "REWARD", (0, 140), (500, 60), font=40),
            obj("icon", [rect((0, 30), (120, 120)), image("medkit", raycast=False)]),
            label_obj("text", "2 med kits for your next mission", (0, -60), (560, 40), font=24),
            button("collect", "COLLECT", (0, -150), (260, 76),
                   [call(lpm, "LevelPlacementManager.OnCollectHealth"),
                    call("Canvas/reward2Panel", "GameObject.SetActive", False)], font=26)]),
        panel("gunPanel", (700, 440), children=[
            label_obj("title", "FREE GUN!", (0, 150), (500, 60), font=40),
            obj("icon", [rect((0, 40), (260, 110)), image("weapon_3", raycast=False)]),
            label_obj("text", "Take the FAMAS for free and carry it into the next mission.", (0, -50), (640, 50),
                      font=22),
            button("take", "TAKE IT", (-150, -150), (240, 76), [call(lpm, "LevelPlacementManager.OnFamasUnlock")],
                   font=24),
            button("ignore", "NO THANKS", (150, -150), (240, 76), [call(lpm, "LevelPlacementManager.OnIgnore")],
                   sprite="btn_grey", font=24)]),
        panel("performancePanel", (640, 380), children=[
            label_obj("title", "WELL DONE", (0, 120), (500, 60), font=40),
            obj("text", [rect((0, 10), (580, 100)), text("", 26)]),
            button("ok", "OK", (0, -120), (240, 76),
                   [call(lpm, "LevelPlacementManager.OnPerformanceOk"),
                    call("Canvas/performancePanel", "GameObject.SetActive", False)], font=26)]),
        panel("rateUsPanel", (720, 460), children=[
            label_obj("title", "ENJOYING THE GAME?", (0, 170), (640, 60), font=36),
            label_obj("text", "Rate us with five stars!", (0, 100), (640, 40), font=24),
            *stars,
            button("later", "LATER", (-150, -150), (240, 70), [call(lpm, "LevelPlacementManager.OnNo")],
                   sprite="btn_grey", font=22),
            button("rate", "RATE NOW", (150, -150), (240, 70), [call(lpm, "LevelPlacementManager.OnYes")], font=22),
            panel("feedback", (620, 300), children=[
                label_obj("text", "Thanks! Tell us how we can do better.", (0, 60), (560, 60), font=24),
                button("ok", "OK", (0, -80), (220, 70), [call(lpm, "LevelPlacementManager.OK")], font=24)])]),
    ], star_paths


def low_health_offer():
    return panel("lowHealthOffer", (640, 400), children=[
        label_obj("title", "LOW HEALTH!", (0, 130), (500, 60), font=40, color=(0.95, 0.3, 0.25, 1)),
        label_obj("text", "Watch a video to get +50 health.", (0, 50), (560, 40), font=24),
        obj("buttons", [rect((0, -100), (600, 100))], [
            button("watch", "WATCH VIDEO", (-140, 0), (250, 76),
                   [call("Canvas/lowHealthOffer/buttons/watch", "RewardedVideoOffer.ShowRewardedVideo")], font=22,
                   extra=[comp("RewardedVideoOffer", Index=3, playerHandler="Player")]),
            button("no", "NO THANKS", (140, 0), (250, 76),
                   [call("Canvas/lowHealthOffer", "GameObject.SetActive", False),
                    call(LM, "LevelManagerScript.ResumeGame")], sprite="btn_grey", font=22)])])


def canvas():
    panels, star_paths = end_of_level_panels()
    children = [
        obj("fadeOut", [rect(stretch=True), image("loading", (0, 0, 0, 1))]),
        hud(),
        obj("crosshair", [rect((0, 0), (56, 56)), image("crosshair", raycast=False),
                          comp("CrossHairHandler", crossHair="Canvas/crosshair",
                               idleCrossHair=["crosshair"] * 13)], active=False),
        obj("headshotLogo", [rect((0, 170), (360, 90)), image("headshot", raycast=False), comp("HeadShotDisabler")],
            active=False),
        obj("instructionPanel", [rect((0, -150), (760, 70), TOP), image("stats")], [
            label_obj("insText", "", (0, 0), (740, 60), font=24)], active=False),
        obj("controlsHint", [rect((0, 110), (700, 50)), text("Drag left to move, right to look", 22)]),
        obj("loadingMulti", [rect(stretch=True), image("loading")], [
            label_obj("text", "Waiting for the teams...", (0, 0), (600, 60), font=32)], active=False),
        obj("countdown", [rect((0, 60), (300, 200)), text("3", 120)], active=False),
        obj("skip", [rect((-110, 60), (180, 70), BOTTOM_RIGHT), image("button"),
                     comp("Button", onClick=[call(LPM, "LevelPlacementManager.OnSkip")])],
            [label_obj("label", "SKIP", (0, 0), (180, 70), font=26)], active=False),
        weapon_panel(),
        pause_menu(),
        low_health_offer(),
        *panels,
        *result_screens(),
        obj("loadingScreen", [rect(stretch=True), image("loading")], [
            label_obj("text", "LOADING...", (0, 60), (600, 60), font=36),
            obj("bar", [rect((0, -40), (700, 30)), comp("Image", sprite="bar", fillAmount=0,
                                                         fillMethod="horizontal")])], active=False),
    ]
    c = obj(C, [comp("Canvas"), rect(stretch=True)], children, tag="MainCanvas")
    return c, star_paths


def gameplay_ui_list():
    # LevelManagerScript.gameplayUI: every control shown or hidden together.
    return [f"{HUD}/healthBar", f"{HUD}/levelText", f"{HUD}/kills", f"{HUD}/btnPause", f"{HUD}/btnSound",
            f"{HUD}/moveStick", f"{CTRL}/btnZoom", f"{CTRL}/btnReload", f"{CTRL}/btnCrouch", f"{CTRL}/fireMode",
            f"{CTRL}/btnWeapon1", f"{CTRL}/btnWeapon2", f"{CTRL}/btnWeaponPanel"]


def player():
    sw = comp("SwtichingWeaponsScript", weaponsID=WEAPON_NAMES,
              weaponIconArray=[f"weapon_{i}" for i in range(13)], weaponNameArray=WEAPON_NAMES,
              weaponIcon=f"{CTRL}/btnWeaponPanel/icon", btnFocus=f"{CTRL}/btnZoom", btnAutoFire=f"{CTRL}/fireMode",
              grenade="Canvas/HUD/grenades/btnGrenade", daggerGrenade="Canvas/HUD/grenades/btnDaggerGrenade",
              weaponSwitchingPanel="Canvas/weaponPanel", levelManager=LM)
    comps = [
        comp("PlayerManager", healthBar=f"{HUD}/healthBar/fill", RewardedScene="Canvas/lowHealthOffer",
             missionFailedScreen="Canvas/MissionFailed", FreeModePanel="Canvas/FreeMode",
             crossHair="Canvas/crosshair", levelManager=LM),
        comp("PlayerHudWatcher", healthText=f"{HUD}/healthBar/value"),
        sw,
        comp("ToGetActiveWeaponStatus"),
        comp("GunPickUp", playerCamera="Player/Camera", pickButton=f"{CTRL}/btnPickUp", pickUpAudio="Player/Ears"),
        comp("AssignWeaponHandlerScript"),
        # The leader of the companions' squad in a team match (SquadMemberSetter on each).
        comp("SquadCaptain"),
    ]
    children = [
        obj("Ears", [comp("AudioListener"), comp("AudioSource", clip="pickup_click", playOnAwake=False)],
            position=(0, 1.6, 0)),
        obj("WeaponSounds", [comp("AudioSource", playOnAwake=False),
                             comp("GatlingReloadingEffect", open="reload_click_1",
                                  bulletOut="reload_click_1", bulletIn="reload_click_1",
                                  lock_="reload_click_1", ready="reload_click_1"),
                             comp("GreanadeLauncherReloadEffect", open="reload_click_2",
                                  bulletOut="reload_click_2", bulletIn="reload_click_2",
                                  close="reload_click_2", ready="reload_click_2"),
                             comp("MachineGunReloadingEffect", magzineUp="reload_click_3", bulletOut="reload_click_3",
                                  bulletIn="reload_click_3", magzineDown="reload_click_3",
                                  ready="reload_click_3")],
            tag="WeaponSource", position=(0.3, 1.4, 0.4)),
    ]
    x, y, z = PLAYER_POINTS[0]
    return obj("Player", comps, children, prefab="Player", position=(x, y, z))


def points():
    sp = [obj(f"Spawn_{i}", position=p, rotation=(0, yaw, 0)) for i, (p, yaw) in enumerate(SPAWN_POINTS)]
    pp = [obj(f"PlayerPoint_{i}", position=p) for i, p in enumerate(PLAYER_POINTS)]
    return obj("SpawnPoints", children=sp), obj("PlayerPoints", children=pp)


# ---------------------------------------------------------------- level layouts

def barrel(name, pos, have_barrel):
    return obj(name, position=pos, prefab="Barrel") if have_barrel else None


def generator(path, name, spot, time_s=0, kill_count=None, boss=False, power=6, style=1, idle=1):
    fields = dict(enemyPower=power, spawnPoint=f"{path}/{name}/point", AI_ID=style, behaviour_ID=idle,
                  spawnTime=time_s, isBoss=boss, isKillBaseSpawn=kill_count is not None,
                  spawnCount=kill_count if kill_count is not None else 0)
    return obj(name, [comp("EnemyGenerator", **fields)], [obj("point", position=spot)])


def ambush(path, name, zone_pos, zone_size, soldiers, power=5):
    """A trigger zone that wakes a group: generators that each bring a soldier in at once, so
    the ambush soldiers have the health of the spawner's (a soldier placed from the template
    would keep the template's 100)."""
    group_path = f"{path}/{name}/group"
    group = obj("group", active=False, children=[
        generator(group_path, f"soldier_{i}", p, time_s=0.2 + 0.3 * i, power=power, style=1, idle=idle)
        for i, (p, idle) in enumerate(soldiers)])
    zone = obj("zone", [comp("BoxCollider", isTrigger=True, size=list(zone_size)),
                        comp("LevelEnemySpawningDetector", enemies=group_path)], position=zone_pos)
    return obj(name, children=[zone, group])


def layout(level, start, extras):
    path = f"{LPM}/Level{level}"
    kids = [obj("start", position=start)]
    kids += [k for k in extras if k is not None]
    handler = comp("LevelHandler", Player="Player", playerPos=f"{path}/start", isDoorOpen=False,
                   isHeliShown=False, objToDisable=[])
    if any(k["name"] == "key" for k in kids):
        handler["keysUIHolder"] = f"{path}/hud/keys"
    o = obj(f"Level{level}", [handler], kids, active=False)
    return o


def generated_layouts(have_barrel):
    rng = random.Random(SEED)
    L = []
    for level in range(FIRST_GENERATED, LEVELS + 1):
        kind = objective_plan.kind(level)
        p = f"{LPM}/Level{level}"
        # Levels 6..10 start at one of the first five points (the spawner places the player
        # there too); later levels anywhere.
        starts = PLAYER_POINTS[:5] if level <= 10 else PLAYER_POINTS
        start = starts[rng.randrange(len(starts))]
        extras = []
        for i, spot in enumerate(rng.sample(LAYOUT_BARREL_SPOTS, 1 + level % 3)):
            extras.append(barrel(f"barrel_{i}", spot, have_barrel))
        # Every third level one soldier more: after a number of kills that grows with the
        # level, from a spot at the edge; the health grows slowly with the level.
        if level % 3 == 0:
            spot = GENERATOR_SPOTS[rng.randrange(len(GENERATOR_SPOTS))]
            kills = 1 + rng.randrange(max(1, level // 4))
            extras.append(generator(p, "generator", spot, kill_count=kills, power=6 + level // 20,
                                    style=rng.choice([1, 2]), idle=rng.choice([1, 3])))
        extras += objective_parts(level, kind, rng, start, have_barrel)
        L.append(layout(level, start, extras))
    return L


def with_objectives(level, start, extras, have_barrel):
    """A hand-made layout of a level whose objective comes from the plan: the place's fixed
    spots for its devices (FIXED_SITES, FIXED_DOORS), its crates drawn with a seed of its own."""
    rng = random.Random(SEED * 1000 + level)
    return layout(level, start, extras + objective_parts(level, objective_plan.kind(level), rng, start, have_barrel))


def dune(name, x, z, width, height, length, yaw=0, colour=(0.80, 0.68, 0.46)):
    """A sand ridge across `yaw` (0: the ridge runs east-west): two slopes of `length` metres back
    to back, walkable both ways."""
    t = math.radians(yaw)
    for side, sign in (("a", -1), ("b", 1)):
        dx, dz = sign * math.sin(t) * length / 2, sign * math.cos(t) * length / 2
        ramp(f"{name}_{side}", (x + dx, height / 2, z + dz), (width, height, length), "Sand", colour,
             rot=(0, yaw + (180 if sign > 0 else 0), 0))


# ---------------------------------------------------------------- objectives and intros
#
# What each level asks besides its kills comes from content/levels/objective_plan.py, which the
# level tables follow too. A layout that holds devices carries its own small screen canvas
# ("hud"): the planting controls, the detonate button, the door's bar, the distance read-outs
# and the keys display exist only in the level that uses them, bound to that level's devices.

# Ground points (x, z) of the devices, each checked for clearance like every standing point.

# Objects that are effects on purpose (the renderer bursts particles at them).
EFFECT_PATHS = set()
# Components whose object's floor a player must be able to stand on.
DEVICE_CLASSES = {"BombAdjuster", "BombTriggerScript", "DoorOpeningScript", "KeyCollectionScript",
                  "TargetPassDetector", "LootScript", "BossAIScript", "BossKick"}


def wide_rect(pos, size, anchor):
    return rect(pos, size, anchor)


def layout_hud(level, children):
    """The layout's own screen canvas, over the main one."""
    return obj("hud", [comp("Canvas", sortingOrder=1), rect(stretch=True)], children)


def plant_controls(level, site_name, ui_name, x_offset=0):
    """The bomb site's planting controls: a hold button with the bar and the hint above it."""
    site = f"{LPM}/Level{level}/{site_name}"
    return obj(ui_name, [rect((-330 + x_offset, 250), (170, 170), BOTTOM_RIGHT), image("bomb", (1, 1, 1, 0.85)),
                         comp("HoldButton", onDown=[call(site, "BombAdjuster.OnButtonDown")],
                              onUp=[call(site, "BombAdjuster.OnButtonUp")])], [
        label_obj("label", "HOLD TO PLANT", (0, -70), (220, 30), font=18),
        obj("frame", [rect((0, 120), (320, 28)), comp("Image", sprite="health_bg", color=[0.1, 0.1, 0.1, 0.8],
                                                       enabled=False, raycastTarget=False)], [
            obj("bar", [rect((0, 0), (312, 20)), comp("Image", sprite="bar", fillAmount=0, fillMethod="horizontal",
                                                     raycastTarget=False)])]),
        label_obj("hint", "Hold the button to plant the bomb", (0, 160), (520, 34), font=20)], active=False)


def bomb_site(level, name, xz, ui_name, multi=False):
    L = f"{LPM}/Level{level}"
    fields = dict(level_UI=f"{L}/hud/{ui_name}", bombPlacingBar=f"{L}/hud/{ui_name}/frame/bar",
                  bomb=f"{L}/{name}_planted", bombTriggerObject=f"{L}/detonation", btext=f"{L}/hud/{ui_name}/hint")
    if multi:
        fields.update(isMultiBomb=True, levelHandler=L)
    site = obj(name, [comp("BoxCollider", isTrigger=True, size=[3, 2, 3]), comp("BombAdjuster", **fields)],
               position=(xz[0], 1, xz[1]))
    # The planted bomb: a small case on the ground ("bomb" draws neutral, it is no barrel).
    planted = obj(f"{name}_planted", [comp("BoxCollider", size=[0.5, 0.3, 0.35], center=[0, 0.15, 0])],
                  position=(xz[0], 0, xz[1]), active=False)
    return [site, planted]


def detonation_zone(level, xz):
    L = f"{LPM}/Level{level}"
    EFFECT_PATHS.update({f"{L}/bombExplosion", f"{L}/bombExplosion2"})
    zone = obj("detonation", [comp("BoxCollider", isTrigger=True, size=[4, 2, 4]), comp(
        "BombTriggerScript", bombTriggerUI=f"{L}/hud/detonate", bombExplosionParticle=f"{L}/bombExplosion",
        bombExplosionParticle2=f"{L}/bombExplosion2", playerManager="Player",
        missionCompleteScreen="Canvas/MissionComplete")], position=(xz[0], 1, xz[1]), active=False)
    return [zone, obj("bombExplosion", active=False), obj("bombExplosion2", active=False)]


def detonate_button(level):
    L = f"{LPM}/Level{level}"
    return button("detonate", "DETONATE", (-330, 250), (200, 90),
                  [{"target": f"{L}/detonation", "call": "BombTriggerScript.OnBombTrigger", "object": f"{L}/hud/detonate"}],
                  BOTTOM_RIGHT, "health", active=False, font=24)


def waypoint_chain(level, points, destination):
    """A NavigationManager and its waypoint zones; the HUD arrow and distance are in the hud."""
    L = f"{LPM}/Level{level}"
    zones = [obj(f"waypoint_{i}", [comp("BoxCollider", isTrigger=True, size=[3, 2, 3]), comp("TargetPassDetector")],
                 position=(x, 1, z)) for i, (x, z) in enumerate(points)]
    chain = obj("chain", [comp("NavigationManager", arrow=f"{L}/hud/arrow", playerTransform="Player",
                               targets=[f"{L}/waypoint_{i}" for i in range(len(points))],
                               disText=f"{L}/hud/arrow/distance", destinationPoint=[destination], distPoint=0)])
    hud = obj("arrow", [rect((0, -150), (70, 70), TOP), image("arrow", (0.3, 1, 0.4, 1), False)], [
        label_obj("distance", "", (0, -55), (160, 30), font=20)])
    return [chain] + zones, hud


def door_parts(level, door_name):
    """The door zone (worked after the last kill), its door and the distance read-out to it."""
    L = f"{LPM}/Level{level}"
    (zx, zz), (dx, dz), yaw = DOORS[door_name]
    zone = obj("doorZone", [comp("BoxCollider", isTrigger=True, size=[3, 2, 3], enabled=False), comp(
        "DoorOpeningScript", progressBar=f"{L}/hud/door/bar", Level6_UI=f"{L}/hud/door", door=f"{L}/door",
        levelCompleteScreen="Canvas/MissionComplete")], position=(zx, 1, zz))
    # The door carries the distance read-out's calculator and its audio source, so the opening
    # animation's events play the door's sounds: the lock, the creak, the music of the way in.
    door = obj("door", [comp("BoxCollider", size=[3.0, 2.6, 0.3], center=[0, 1.3, 0]),
                        comp("Animator", defaultState="closed", states=[
                            {"name": "closed", "clip": "door_closed", "length": 1.0, "loop": True},
                            {"name": "open", "clip": "door_open", "length": 1.2,
                             "events": [{"time": 0, "function": "DoorOpenSound"},
                                        {"time": 0.1, "function": "doorOpenClip"},
                                        {"time": 1.1, "function": "doorBG"}]}],
                             transitions=[{"from": "closed", "to": "open", "trigger": "isOpen"}]),
                        comp("AudioSource", playOnAwake=False),
                        comp("DestinationDistanceCalculator", startPoint="Player", endPoint=f"{L}/doorZone",
                             dis=f"{L}/hud/doorDistance", source=f"{L}/door", enterSoundEffect="door_enter_click",
                             doorOpenSound="door_open_click", doorClip="door_creak_click",
                             doorOpenBG="door_open_music_loop")],
               position=(dx, 0, dz), rotation=(0, yaw, 0))
    hud = [obj("door", [rect((0, -190), (420, 70), TOP), image("stats", HUD_TINT)], [
               label_obj("caption", "STAY HERE TO OPEN THE DOOR", (0, 14), (400, 30), font=18),
               obj("bar", [rect((0, -16), (380, 18)), comp("Image", sprite="bar", fillAmount=1,
                                                          fillMethod="horizontal", raycastTarget=False)])],
               active=False),
           label_obj("doorDistance", "", (0, -130), (220, 34), TOP, font=22)]
    return [zone, door], hud


def key_parts(level, xz):
    L = f"{LPM}/Level{level}"
    key = obj("key", [comp("BoxCollider", isTrigger=True, size=[2, 2, 2]), comp(
        "KeyCollectionScript", keysCounterTag=f"{L}/hud/keys/count", keyImage=f"{L}/hud/keys/icon",
        pickKeySprite="key_taken")], [obj("model", [comp("BoxCollider", size=[0.3, 0.1, 0.15])], position=(0, -0.7, 0))],
        position=(xz[0], 1, xz[1]))
    hud = obj("keys", [rect((30, -120), (150, 56), TOP_LEFT, (0, 1)), image("stats", HUD_TINT)], [
        obj("icon", [rect((-40, 0), (44, 44)), image("key_missing", raycast=False)]),
        label_obj("count", "0/1", (25, 0), (80, 44), font=24)], active=False)
    return key, hud


def crate(name, xz):
    """A weapon crate: its zone gives the weapon and the rounds; the box itself is solid."""
    return obj(name, [comp("BoxCollider", isTrigger=True, size=[2.2, 2, 2.2]), comp("LootScript")],
               [obj("crate", [comp("BoxCollider", size=[0.8, 0.6, 0.8], center=[0, 0.3, 0])], position=(0, -1, 0))],
               position=(xz[0], 1, xz[1]))


def boss_of_its_own(level, spot, have_barrel):
    """A boss of its own kind (BossAIScript) that chases and shoots, beside a barrel it sets off
    when it (or the player) walks into the kick zone next to it."""
    L = f"{LPM}/Level{level}"
    (bx, bz), (rx, rz) = spot
    # The first of its kind (level 10) hits one shot in four, a knife fighter closing in on it
    # too; its aim steadies with the level number, to 0.4 on level 100.
    accuracy = round(0.25 + 0.15 * (level - 10) / 90, 3)
    boss = obj("bossOfItsOwn", [
        comp("CapsuleCollider", radius=0.45, height=2.0, center=[0, 1.0, 0]),
        comp("Rigidbody", isKinematic=True, mass=90),
        comp("AudioSource", playOnAwake=False),
        comp("Animator", defaultState="Idle", states=[
            {"name": "Idle", "clip": "boss_idle", "length": 0.5, "loop": True,
             "events": [{"time": 0.25, "function": "ShootEvent"}]},
            {"name": "Walk", "clip": "boss_walk", "length": 1.0, "loop": True}],
             transitions=[{"from": "*", "to": "Walk", "trigger": "Walk"}, {"from": "*", "to": "Idle", "trigger": "Idle"}]),
        comp("NavMeshAgent", speed=2.5, radius=0.45, height=2.0, stoppingDistance=0.5),
        comp("TeamMember", team=1, aimOffset=[0, 1.4, 0]),
        comp("SurfaceIdentifier", surface="Flesh", impactEffect="@BossBlood", effectLifetime=1),
        comp("BossAIScript", Player="Player", health=30, DeathSound="boss_death_voice", AttackDistance=10,
             FollowDistance=20, AttackProbability=0.5, HitAccuracy=accuracy, DamagePoints=2,
             GunSound="boss_rifle_shot")], position=(bx, 0, bz), tag="Boss")
    kick = obj("bossKick", [comp("BoxCollider", isTrigger=True, size=[2.5, 2, 2.5]),
                            comp("BossKick", explosion="@KickBlast", barrel=f"{L}/kickBarrel", duration=1.0)],
               position=(rx + 1.8, 1, rz))
    out = [boss, kick]
    b = barrel("kickBarrel", (rx, 0, rz), have_barrel)
    if b:
        out.append(b)
    return out


def taunting_captive(level, xz):
    """A captive gang member who taunts the player now and then (its animation calls TauntTriiger)."""
    return obj("captive", [
        comp("Animator", defaultState="stand", states=[
            {"name": "stand", "clip": "captive_stand", "length": 4.0, "loop": True,
             "events": [{"time": 3.5, "function": "TauntTriiger"}]},
            {"name": "taunt2", "clip": "captive_taunt_2", "length": 1.5, "next": "stand"},
            {"name": "taunt3", "clip": "captive_taunt_3", "length": 1.5, "next": "stand"},
            {"name": "taunt4", "clip": "captive_taunt_4", "length": 1.5, "next": "stand"}],
             transitions=[{"from": "stand", "to": "taunt2", "trigger": "T2"},
                          {"from": "stand", "to": "taunt3", "trigger": "T3"},
                          {"from": "stand", "to": "taunt4", "trigger": "T4"}]),
        comp("MissionObjectModelController")], position=(xz[0], 0, xz[1]), rotation=(0, 180, 0))


# Levels 2 to 10 make the player cross the place: their fights are short (one soldier at a
# time walks in, and falls on sight), so the walk between the devices is most of the level.
LONG_WALK_LEVELS = 10
# Outer junctions a hand-made chain leads through before its own (level 2, the first chain,
# goes all the way round the place; level 8, whose way crosses open ground, a quarter).
CHAIN_ROUND = {2: 4, 8: 2}


def _dist(a, b):
    return ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5


def away_from_the_blast(sites):
    """The detonation point of an early level: of the place's checked ground points (the
    detonation spots, the junctions, and the key spots out at the edge, 30 m or more from the
    middle, clear of the crates), the one farthest from its nearest bomb site: the player runs
    across the place, out of the blast, to set it off."""
    edge_keys = [k for k in KEY_SPOTS if max(abs(k[0]), abs(k[1])) >= 30 and all(_dist(k, c) > 4 for c in CRATE_SPOTS)]
    return max(DETONATION_SPOTS + JUNCTIONS + edge_keys, key=lambda p: (min(_dist(p, s) for s in sites), p))


def the_long_way_round(start, last, extra):
    """`extra` of the place's outer junctions (the four farthest from the middle, in order round
    it), ending with the one nearest `last`, then `last`: of the two ways round, the one whose
    first junction is nearer the start."""
    if extra <= 0:
        return [last]
    outer = sorted(sorted(JUNCTIONS, key=lambda j: (-(j[0] ** 2 + j[1] ** 2), j))[:4],
                   key=lambda j: math.atan2(j[1], j[0]))
    k = outer.index(min(outer, key=lambda j: (_dist(j, last), j)))
    ways = [[outer[(k + d * i) % 4] for i in range(extra - 1, -1, -1)] for d in (1, -1)]
    way = min(ways, key=lambda w: (_dist((start[0], start[2]), w[0]), w))
    return way + ([last] if last != way[-1] else [])


# The waves of an early level that its devices hold open: when all but one of the fewest
# soldiers the level can draw are down, a pause, then more walk in from the edge (one on level
# 2, two from level 3, 5 s apart); from level 3, two kills later, after another pause, one
# more. So the way to the detonation point or the door is fought as well as walked, and a
# level's end is not a walk through an empty place.
WAVE_PAUSE_S = 10   # s from the kill to the first soldier of a wave
WAVE_SPACING_S = 5  # s between the soldiers of a wave


def next_wave(level, end):
    """Generators fired by the kill count, at the place's generator spots farthest from `end`
    (the detonation point or the door), where the level's walk leads."""
    L = f"{LPM}/Level{level}"
    spots = sorted(GENERATOR_SPOTS, key=lambda g: (-_dist((g[0], g[2]), end), g))
    first = level // 2 + 2
    waves = [(first, spots[:min(2, level - 1)])] + ([(first + 2, spots[2:3])] if level >= 3 else [])
    return [generator(L, f"wave{w}_{i}", spot, time_s=WAVE_PAUSE_S + WAVE_SPACING_S * i, kill_count=kills, power=5)
            for w, (kills, group) in enumerate(waves) for i, spot in enumerate(group)]


def objective_parts(level, kind, rng, start, have_barrel):
    """The devices of a level of `kind`, and the layout hud's widgets; hand-made levels 6..12
    name their spots, later levels draw them with `rng`."""
    parts, hud = [], []
    fixed = FIXED_SITES
    if kind in ("bomb", "chain", "bombs2"):
        if kind == "bombs2":
            names = fixed[level] if level in fixed else tuple(rng.sample(sorted(BOMB_SITES), 2))
        else:
            names = (fixed[level] if level in fixed else rng.choice(sorted(BOMB_SITES)),)
        multi = len(names) == 2
        for i, site_name in enumerate(names):
            ui = f"plant{i}" if multi else "plant"
            parts += bomb_site(level, f"bombSite_{i}" if multi else "bombSite", BOMB_SITES[site_name][0], ui, multi)
            hud.append(plant_controls(level, f"bombSite_{i}" if multi else "bombSite", ui, -200 * i))
        sites = [BOMB_SITES[n][0] for n in names]
        if level <= LONG_WALK_LEVELS:
            det = away_from_the_blast(sites)
        else:
            det = DETONATION_SPOTS[level % len(DETONATION_SPOTS)] if level <= 12 else rng.choice(DETONATION_SPOTS)
        parts += detonation_zone(level, det)
        hud.append(detonate_button(level))
        if kind == "chain":
            site, approach = BOMB_SITES[names[0]]
            junction = min(JUNCTIONS, key=lambda j: _dist(j, approach))
            way = the_long_way_round(start, junction, CHAIN_ROUND.get(level, 0))
            chain, arrow = waypoint_chain(level, way + [approach, det], f"{LPM}/Level{level}/bombSite")
            parts += chain
            hud.append(arrow)
    if kind in ("key", "keydoor"):
        key, keys_hud = key_parts(level, rng.choice(KEY_SPOTS) if level > 12 else KEY_SPOTS[level % 2])
        parts.append(key)
        hud.append(keys_hud)
    if kind in ("door", "keydoor"):
        door = FIXED_DOORS.get(level) or rng.choice(sorted(DOORS))
        door_objects, door_hud = door_parts(level, door)
        parts += door_objects
        hud += door_hud
    for i, spot in enumerate(rng.sample(CRATE_SPOTS, objective_plan.crates(level))):
        parts.append(crate(f"crate_{i}", spot))
    if 2 <= level <= LONG_WALK_LEVELS and objective_plan.bombs_held(level):
        end = det if kind in ("bomb", "chain", "bombs2") else DOORS[door][0]
        parts += next_wave(level, end)
    if objective_plan.boss_of_its_own(level):
        parts += boss_of_its_own(level, BOSS_SPOTS[level % len(BOSS_SPOTS)], have_barrel)
    if kind == "key" and level == 11:
        parts.append(taunting_captive(level, CAPTIVE_SPOT))
    if hud:
        parts.append(layout_hud(level, hud))
    return parts


def bomb_icons(tables):
    """The HUD's bomb icons, under the health bar (BombHolder)."""
    return obj("bombs", [rect((30, -78), (120, 50), TOP_LEFT, (0, 1)), comp(
        "BombIconHolderScript", bombIcons=[f"{HUD}/bombs/bomb0", f"{HUD}/bombs/bomb1"],
        **tables["BombIconHolderScript"])], [
        obj(f"bomb{i}", [rect((-30 + 56 * i, 0), (48, 48)), image("bomb", raycast=False)], active=False)
        for i in range(2)], tag="BombHolder")


def intro_canvas_parts():
    """The intro's covers, the boss card and the skip button, on the main canvas."""
    cover = (0, 0, 0, 1)
    return [
        obj("introCover", [rect(stretch=True), image("loading", cover, False)]),
        obj("introFade", [rect(stretch=True), image("loading", cover, False)], active=False),
        obj("bossCard", [rect(stretch=True)], [
            obj("bg", [rect((0, -40), (900, 220)), image("dialog", (0, 0, 0, 0.7), False)], active=False),
            obj("name", [rect((0, 20), (860, 70)), text("", 56, color=(1, 0.3, 0.2, 1))], active=False),
            obj("detail", [rect((0, -70), (820, 110)), text("", 24)], active=False),
            obj("alert", [rect((0, 250), (600, 60)), text("BOSS INCOMING!", 40, color=(1, 0.2, 0.2, 1))],
                active=False)]),
        obj("introSkip", [rect(stretch=True)], [
            button("skip", "SKIP", (-110, -60), (180, 70),
                   [call("SinglePlayerSet/CutsceneDirector", "CutSceneManagerSM.Skip")], TOP_RIGHT, active=False,
                   font=26)]),
    ]


def staged_figure(name, pos, yaw, clip, **kw):
    return obj(name, [comp("Animator", defaultState="act", states=[
        {"name": "act", "clip": clip, "length": 1.0, "loop": True}])], position=pos, rotation=(0, yaw, 0), **kw)


def intro_staging():
    """The staged scenes' objects, north of the place's open ground (STAGING["intro"] moves them
    from where the town has them, 0/0 being its square): three arrivals of soldiers, the
    helicopter over that ground, and the boss scene with a model of each boss in each staging."""
    ox, oz = STAGING["intro"]
    soldiers = []
    for v, (x0, dz) in enumerate([(-6, 0), (6, 2), (0, 4)]):
        soldiers.append(obj(f"soldiers{v}", active=False, children=[
            staged_figure(f"soldier_{i}", (ox + x0 + 1.5 * i - 1.5, 0, oz + 24 + dz - abs(i - 1)), 180, "soldier_walk")
            for i in range(3)]))
    heli = obj("helicopter", [comp("BoxCollider", size=[3, 1.6, 9], center=[0, 0, 0])], [
        staged_figure("pilot", (0, -0.5, 2), 180, "pilot_sit")], position=(ox, 9, oz + 8), active=False)
    models = []
    for staging in range(2):
        for b, who in enumerate(("ironHead", "bigBrass")):
            models.append(staged_figure(f"{who}{staging}", (ox + (0 if staging == 0 else 4), 0, oz + 20 - 2 * staging),
                                        180, f"boss_pose_{staging}", tag="Boss", active=False))
    boss = obj("boss", children=models + [
        obj("laugh", [comp("AudioSource", clip="boss_laugh_voice", playOnAwake=True)], active=False)], active=False)
    return obj("Intro", children=soldiers + [heli, boss])


def cutscene_director():
    D = "SinglePlayerSet/CutsceneDirector"
    return obj("CutsceneDirector", [comp(
        "CutSceneManagerSM", LPM=LPM, timeline1=["Intro/soldiers0"], timeline2=["Intro/soldiers1"],
        timeline3=["Intro/soldiers2"],
        # While a staged scene plays the controls hide and the spawner waits: it starts (first batch,
        # the player's weapon and place) when the scene ends, so no soldier shoots at a player watching.
        objects=[HUD, "Canvas/crosshair", "SinglePlayerSet/EnemySpawner"],
        fadeOut="Canvas/introCover", fadeout2="Canvas/introFade", bossText="Canvas/bossCard/name",
        bossTextDetail="Canvas/bossCard/detail", bg="Canvas/bossCard/bg", heliCutScene="Intro/helicopter",
        cutScene="Intro/boss", player="Player",
        bosses=["Intro/boss/ironHead0", "Intro/boss/bigBrass0", "Intro/boss/ironHead1", "Intro/boss/bigBrass1"],
        duration=[3.0, 4.0], soldierDuration=5.0, audios=[f"{D}/letsGo0", f"{D}/letsGo1"], bossAudio=f"{D}/bossVoice",
        soldierAuido=f"{D}/march", haha="Intro/boss/laugh", reward1="Canvas/reward1", reward2="Canvas/reward2",
        skip="Canvas/introSkip/skip", cutSceneSkip="Canvas/introSkip",
        Objects=["Intro/soldiers0", "Intro/soldiers1", "Intro/soldiers2", "Intro/helicopter", "Intro/boss",
                 "Canvas/bossCard/bg", "Canvas/bossCard/name", "Canvas/bossCard/detail", "Canvas/bossCard/alert"],
        alert="Canvas/bossCard/alert", bossComingText="Canvas/bossCard/alert", siren=f"{D}/siren")], [
        obj("letsGo0", [comp("AudioSource", clip="lets_go_voice_1", playOnAwake=False)]),
        obj("letsGo1", [comp("AudioSource", clip="lets_go_voice_2", playOnAwake=False)]),
        obj("bossVoice", [comp("AudioSource", clip="boss_taunt_voice", playOnAwake=False)]),
        obj("march", [comp("AudioSource", clip="soldiers_march_step", loop=True, playOnAwake=False)]),
        obj("siren", [comp("AudioSource", clip="boss_alert_announce", loop=True, playOnAwake=False)])])


def boss_templates():
    """The level's two bosses, in the order the intro's cards name them (IRON HEAD, BIG BRASS):
    the boss soldier prefab with each one's name over its head."""
    with open(os.path.join(CONTENT, "prefabs", "BossSoldier.json"), encoding="utf-8") as f:
        prefab = json.load(f)
    out = []
    for name, label, health in (("IronHead", "IRON HEAD", 60), ("BigBrass", "BIG BRASS", 70)):
        t = json.loads(json.dumps(prefab))
        t["name"] = name
        for c in t["components"]:
            if c["type"] == "SoldierHealth":
                c["health"] = health
        for ch in t["children"]:
            if ch["name"] == "Overlay":
                for part in ch["children"]:
                    if part["name"] == "Name":
                        for c in part["components"]:
                            if c["type"] == "Text":
                                c["text"] = label
        out.append(t)
    return out


def objective_templates():
    EFFECT_PATHS.update({"@KickBlast", "@BossBlood"})
    return [
        obj("KickBlast", [comp("Explosion", radius=5, damage=40, falloff=True, force=600, shake=0.8,
                               effect="GrenadeBlast", effectLifetime=2)]),
        obj("BossBlood"),
    ]


# ---------------------------------------------------------------- team matches
# The team-match set (team battle and team deathmatch): both sides' spawn points, the spawner
# with its names, templates, announcements and background calls, the team-battle respawn, the
# intro, and the screens (team scores, clock, scoreboard, result panels). Everything is built
# from an environment's own points, so another environment passes its points and gets the set.

TEAM = "TeamSet"
TM = f"{TEAM}/TeamMatch"
THUD = "Canvas/TeamHud"
LFP = "Canvas/LevelFinishPanel"
CGP = "Canvas/congratsPanel"
BOARD = "Canvas/scoreboard"
TEAM_SLOTS = 5  # scoreboard slots per side: playerName[4] is the player's own


TEAM_CLIPS = [
    *[(f"announce_team_{i}", 1.2) for i in range(7)],
    *[(f"announce_player_{i}", 1.2) for i in range(7)],
    ("radio_voice_1", 2.0), ("radio_voice_2", 2.0), ("radio_voice_3", 2.0),
    ("intro_march_music", 4.0),
]


def team_points(team):
    enemy = [obj(f"EnemyPoint_{i}", position=p, rotation=(0, 180, 0)) for i, p in enumerate(team["enemy_points"])]
    own = [obj(f"CompanionPoint_{i}", position=p) for i, p in enumerate(team["companion_points"])]
    return obj("EnemyPoints", children=enemy), obj("CompanionPoints", children=own)


def team_spawner(team):
    n = team["soldiers"]
    assert len(team["enemy_points"]) >= n and len(team["companion_points"]) >= n - 1
    assert len(team["enemy_names"]) >= n and len(team["player_names"]) >= max(n - 1, TEAM_SLOTS)
    board = lambda side, what: [f"{BOARD}/{side}/slot_{i}/{what}" for i in range(TEAM_SLOTS)]
    fields = dict(
        Target=team["battle_target"], totalTime=team["battle_minutes"], gameTime=team["battle_minutes"] * 60.0,
        numberOfEnemiesToSpawn=n, enemyPrefabs=["@TeamEnemy"], companionPrefab=["@TeamCompanion"],
        playerPrefab="Player",
        enemySpawnPoints=[f"{TEAM}/EnemyPoints/EnemyPoint_{i}" for i in range(len(team["enemy_points"]))],
        playerSpawnPoints=[f"{TEAM}/CompanionPoints/CompanionPoint_{i}" for i in range(len(team["companion_points"]))],
        enemiesName=team["enemy_names"], playerName=team["player_names"],
        playersPoints=[0] * TEAM_SLOTS, enemiesPoints=[0] * TEAM_SLOTS,
        playerPointsText=board("ours", "kills"), enemyPointsText=board("theirs", "kills"),
        playerNames=board("ours", "name"), enemyNames=board("theirs", "name"),
        playerPoints=f"{THUD}/scoreBar/ourScore", enemyPoints=f"{THUD}/scoreBar/theirScore",
        lfPlayerPoints=f"{CGP}/ourScore", lfEnemyPoints=f"{CGP}/theirScore",
        lfPlayerPoints2=f"{LFP}/ourScore", lfEnemyPoints2=f"{LFP}/theirScore",
        totalKills=f"{THUD}/kills", targetText=f"{THUD}/target", totalTimeText=f"{THUD}/time",
        minuteBox=f"{THUD}/scoreBar/clock/minutes", secondBox=f"{THUD}/scoreBar/clock/seconds",
        milliBox=f"{THUD}/scoreBar/clock/ninths",
        results=[f"{THUD}/results/{r}" for r in ("won", "lost", "draw")],
        lfResults=[f"{LFP}/results/{r}" for r in ("won", "lost", "draw")],
        PlayerStamp=f"{LFP}/ourStamp", OpponentStamp=f"{LFP}/theirStamp",
        congratsPanel=CGP, LevelFinishPanel=LFP,
        audios=[f"{TM}/announcements/team_{i}" for i in range(7)],
        playerAudios=[f"{TM}/announcements/player_{i}" for i in range(7)],
        RepeatingAudios=["radio_voice_1", "radio_voice_2", "radio_voice_3"], repeatingSource=f"{TM}/radio")
    voices = [obj(f"team_{i}", [comp("AudioSource", clip=f"announce_team_{i}", playOnAwake=False)]) for i in range(7)]
    voices += [obj(f"player_{i}", [comp("AudioSource", clip=f"announce_player_{i}", playOnAwake=False)])
               for i in range(7)]
    return obj("TeamMatch", [comp("EnemySpawnerTDM", **fields)], [
        obj("announcements", children=voices),
        obj("radio", [comp("AudioSource", playOnAwake=False, volume=0.6)])])


def team_intro(team):
    """CutScenes: soldiers of the player's side arriving (three variants) or the helicopter,
    then the fight starts; the skip button ends it early."""
    intro = f"{TEAM}/Intro"
    arrivals = []
    for v, spots in enumerate(team["arrivals"]):
        arrivals.append(obj(f"arrival_{v}", active=False, children=[
            obj(f"trooper_{k}", [comp("Animator", defaultState="walk", states=[
                {"name": "walk", "clip": "soldier_walk", "length": 1.0, "loop": True}])],
                tag="AllySoldier", position=p) for k, p in enumerate(spots)]))
    # A hovering helicopter: a body and a tail boom, drawn as their colliders.
    hx, hy, hz = team["heli"]
    heli = obj("helicopter", active=False, position=(hx, hy, hz), children=[
        obj("body", [comp("BoxCollider", size=[3, 2.2, 6])]),
        obj("tail", [comp("BoxCollider", size=[0.6, 0.6, 5])], position=(0, 0.6, -5)),
        obj("rotor", [comp("BoxCollider", size=[10, 0.1, 0.4])], position=(0, 1.3, 0))])
    staged = [f"{intro}/arrival_{v}" for v in range(3)]
    cut = comp("CutScenes", timeline1=[staged[0]], timeline2=[staged[1]], timeline3=[staged[2]],
               objects=[THUD, "Canvas/crosshair"], fadeOut="Canvas/teamIntroFade", heli=f"{intro}/helicopter",
               letsgo="Canvas/letsGo", fadeout2="Canvas/teamIntroFade2", soldierDuartion=3.5,
               soldierAudio=f"{intro}/march", deactivateObjects=staged + [f"{intro}/helicopter"],
               skip="Canvas/teamIntroSkip")
    # Ends with the bootstrap's countdown: the sides come at 37 s either way.
    return obj("Intro", [cut], arrivals + [heli, obj("march", [comp("AudioSource", clip="intro_march_music",
                                                                        loop=True, playOnAwake=False)])])


def team_set(team):
    enemy_points, own_points = team_points(team)
    respawns = [f"{TEAM}/CompanionPoints/CompanionPoint_{i}" for i in range(len(team["companion_points"]))]
    death = obj("PlayerDeath", [comp("PlayerDeath", player="Player", pCamera=f"{TEAM}/PlayerDeath/deathCamera",
                                     healthBar=f"{HUD}/healthBar/fill", crosshair="Canvas/crosshair",
                                     playerPosition=respawns, cube="@DeathMarker")],
                [obj("deathCamera", active=False, position=(0, 12, -20), rotation=(30, 0, 0))])
    return obj(TEAM, active=False, children=[team_spawner(team), enemy_points, own_points, death, team_intro(team)])


# The team-match soldiers' hit zones take ten times what hits them: a player's bullet deals
# 0.5 of the first-person framework's units in a team match (StartGame's S values, shared with
# the melee levels), 5 of a soldier's 20 hit points. Their guns deal 0.4 a hit, so a soldier
# still falls to five hits of another soldier, and the player, hurt by the shot itself, holds
# out for 250 hits at full health (100 on a lethal match).
TEAM_HIT_ZONE_FACTOR = 10
TEAM_GUN_DAMAGE = 0.4
TEAM_RAGDOLL_SETTLE_SECONDS = 3
TEAM_DROPPED_GUN_SECONDS = 10


def team_soldier(name, team, tag, bar, label, extra):
    """A team-match soldier from the campaign's soldier prefab: its side, its colours, the hit
    zones and gun above."""
    with open(os.path.join(CONTENT, "prefabs", "EnemySoldier.json"), encoding="utf-8") as f:
        o = json.load(f)
    o["name"] = name
    o["tag"] = tag
    for c in o["components"]:
        if c["type"] == "TeamMember":
            c["team"] = team
        elif c["type"] == "MyCustomID":
            c["myTeamID"] = team
        elif c["type"] == "SoldierGun":
            c["damage"] = TEAM_GUN_DAMAGE
        elif c["type"] == "SoldierRagdoll":
            # Hundreds fall in a match and stay: they lie still for good once down.
            c["settleSeconds"] = TEAM_RAGDOLL_SETTLE_SECONDS
        elif c["type"] == "EnemyController":
            c["WeaponDestroyerTime"] = TEAM_DROPPED_GUN_SECONDS
    for ch in o["children"]:
        for c in ch.get("components", []):
            if c["type"] == "SoldierHitBox":
                c["multiplier"] = TEAM_HIT_ZONE_FACTOR
        if ch["name"] == "Overlay":
            for part in ch["children"]:
                for c in part.get("components", []):
                    if c["type"] == "Image":
                        c["color"] = bar
                    elif c["type"] == "Text":
                        c["color"] = label
    o["components"] += extra
    return o


def team_templates():
    # The player's side wears another uniform (the renderer's "ally" figures) and follows the
    # player's squad; the soldier framework's team numbers keep the sides apart, so companions
    # never shoot the player (nor the player's shots them).
    return [
        team_soldier("TeamEnemy", 1, "EnemySoldier", "#d03030", "#ffb0a0", []),
        team_soldier("TeamCompanion", 0, "AllySoldier", "#3070d0", "#a0c4ff",
                     [comp("SquadMember"), comp("SquadMemberSetter", captain="Player", squadMembers=["."])]),
    ]


def team_hud():
    """The playing screen of a team match: team scores and the clock at the top, target, time
    and the player's kills, the result banners. It hides the campaign's level caption and kill
    counter when it first shows (an animation event on its CanvasDisablers)."""
    blue, red = (0.5, 0.7, 1, 1), (1, 0.45, 0.4, 1)
    banner = lambda name, t, colour: obj(name, [rect((0, 120), (700, 110)), image("stats", (1, 1, 1, 0.8), False),
                                                text(t, 72, color=colour)], active=False)
    return obj("TeamHud", [rect(stretch=True),
                           comp("Animator", defaultState="open", states=[
                               {"name": "open", "clip": "team_hud_open", "length": 0.1, "loop": False,
                                "events": [{"time": 0, "function": "DisableCanvs"}]}]),
                           comp("CanvasDisabler", canvas=f"{HUD}/levelText"),
                           comp("CanvasDisabler", canvas=f"{HUD}/kills")], [
        obj("scoreBar", [rect((0, -42), (460, 66), TOP), image("stats", HUD_TINT, False)], [
            label_obj("ourName", "YOUR TEAM", (-165, 18), (120, 22), font=14, color=blue),
            label_obj("ourScore", "0", (-165, -13), (120, 36), font=34, color=blue),
            obj("clock", [rect((0, 0), (200, 60))], [
                label_obj("minutes", "00:", (-30, 0), (60, 44), font=32, align="right"),
                label_obj("seconds", "00", (22, 0), (44, 44), font=32),
                label_obj("ninths", "0", (58, -6), (24, 30), font=18)]),
            label_obj("theirName", "ENEMY", (165, 18), (120, 22), font=14, color=red),
            label_obj("theirScore", "0", (165, -13), (120, 36), font=34, color=red)]),
        label_obj("target", "Target: 0", (-110, -92), (200, 28), TOP, font=20),
        label_obj("time", "Time: 0", (110, -92), (200, 28), TOP, font=20),
        label_obj("kills", "Kills: 0", (130, -80), (200, 30), TOP_LEFT, font=22, align="left"),
        hud_button("btnScores", "SCORES", (-105, -200), (170, 48), [call(BOARD, "GameObject.SetActive", True)],
                   TOP_RIGHT, 16),
        obj("results", [rect(stretch=True)], [banner("won", "VICTORY!", (1, 0.85, 0.3, 1)),
                                              banner("lost", "DEFEAT", red), banner("draw", "DRAW", (1, 1, 1, 1))]),
    ], active=False)


def team_intro_ui():
    return [
        obj("teamIntroFade", [rect(stretch=True), image("loading", (0, 0, 0, 1), False)], active=False),
        obj("teamIntroFade2", [rect(stretch=True), image("loading", (0, 0, 0, 0.85), False)], active=False),
        obj("letsGo", [rect((0, 140), (600, 120)), text("LET'S GO!", 80, color=(1, 0.85, 0.3, 1)),
                       comp("Animator", defaultState="show", states=[
                           {"name": "show", "clip": "lets_go", "length": 2.0, "loop": False,
                            "events": [{"time": 1.9, "function": "DisableCanvs"}]}]),
                       comp("CanvasDisabler", canvas="Canvas/letsGo")], active=False),
        button("teamIntroSkip", "SKIP", (-110, 60), (180, 70), [call(f"{TEAM}/Intro", "CutScenes.Skip")],
               anchor=BOTTOM_RIGHT, active=False, font=26),
    ]


def scoreboard(team):
    def side(name, caption, x, colour):
        rows = [obj(f"slot_{i}", [rect((0, 110 - i * 52), (300, 46)), image("stats", raycast=False)], [
            label_obj("name", "", (-50, 0), (180, 40), font=22, align="left"),
            label_obj("kills", "0", (105, 0), (70, 40), font=24, align="right")]) for i in range(TEAM_SLOTS)]
        return obj(name, [rect((x, -10), (320, 330))], [label_obj("caption", caption, (0, 160), (300, 40), font=26,
                                                                   color=colour)] + rows)
    return panel("scoreboard", (760, 500), children=[
        label_obj("title", "SCOREBOARD", (0, 210), (500, 56), font=38),
        side("ours", "YOUR TEAM", -180, (0.5, 0.7, 1, 1)), side("theirs", "ENEMY", 180, (1, 0.45, 0.4, 1)),
        button("close", "CLOSE", (0, -210), (220, 64), [call(BOARD, "GameObject.SetActive", False)], font=22)])


def team_panels():
    """The congratulations panel (2 s after a win; CONTINUE opens the level-finish panel) and the
    level-finish panel (2 s after a loss or a draw): team scores, stamps, the result marker, the
    match-type reward offer and the ways out. TDMCombat on it counts the match into the lifetime
    statistics, once per match."""
    blue, red = (0.5, 0.7, 1, 1), (1, 0.45, 0.4, 1)
    scores = lambda: [
        label_obj("ourCaption", "YOUR TEAM", (-170, 110), (260, 34), font=22, color=blue),
        label_obj("ourScore", "0", (-170, 50), (200, 80), font=64, color=blue),
        label_obj("theirCaption", "ENEMY", (170, 110), (260, 34), font=22, color=red),
        label_obj("theirScore", "0", (170, 50), (200, 80), font=64, color=red)]
    stamp = lambda name, x: obj(name, [rect((x, -8), (180, 44)), image("stats", (0.9, 0.7, 0.1, 0.9), False),
                                       text("WINNER", 26)], active=False)
    marker = lambda name, t, colour: obj(name, [rect((0, 0), (500, 60)), text(t, 44, color=colour)], active=False)
    congrats = panel("congratsPanel", (760, 460), children=[
        label_obj("title", "CONGRATULATIONS!", (0, 180), (700, 70), font=46, color=(1, 0.85, 0.3, 1)),
        *scores(),
        label_obj("text", "Your team reached the top. Well fought, soldier!", (0, -40), (680, 40), font=24),
        button("continue", "CONTINUE", (0, -160), (280, 76),
               [call(TM, "EnemySpawnerTDM.OnCongrats"), call(CGP, "GameObject.SetActive", False)], font=26)])
    finish = panel("LevelFinishPanel", (820, 600), extra=[comp("TDMCombat")], children=[
        label_obj("title", "MATCH OVER", (0, 250), (400, 64), font=44),
        *scores(), stamp("ourStamp", -170), stamp("theirStamp", 170),
        obj("results", [rect((0, 190), (600, 60))], [marker("won", "YOU WON", (1, 0.85, 0.3, 1)),
                                                     marker("lost", "YOU LOST", red), marker("draw", "DRAW", (1, 1, 1, 1))]),
        obj("reward", [rect((0, -70), (600, 50)), image("stats")], [
            label_obj("caption", "MATCH REWARD", (-150, 0), (280, 44), font=22, align="left"),
            label_obj("value", "0", (170, 0), (220, 44), font=26, align="right")]),
        button("video", "REWARD (VIDEO)", (0, -140), (300, 60),
               [call(f"{LFP}/video", "RewardedVideoOffer.ShowRewardedVideo")], font=20,
               extra=[comp("RewardedVideoOffer", Index=4, coinsText=f"{LFP}/reward/value")]),
        button("scores", "SCOREBOARD", (300, 250), (170, 50), [call(BOARD, "GameObject.SetActive", True)], font=16),
        # Home waits 3 s of game time: time runs on the result panel.
        button("home", "HOME", (-260, -240), (220, 70),
               [call(LM, "LevelManagerScript.ResumeGame"), call(LM, "LevelManagerScript.Home")], font=24),
        button("restart", "RESTART", (0, -240), (220, 70), [call(LM, "LevelManagerScript.BtnRestart")], font=24),
        button("next", "NEXT MATCH", (260, -240), (220, 70), [call("Bootstrap", "StartGame.Next")], font=24)])
    return [congrats, finish]


def team_canvas(team):
    """The team-match children of the level canvas, drawn over the playing screen's, in order."""
    return [team_hud(), *team_intro_ui(), *team_panels(), scoreboard(team)]


# ---------------------------------------------------------------- the scene

def popup_template():
    # The combat module's popup when it is there; a label that rises for a second otherwise.
    if prefab_exists("FloatingText"):
        return obj("FloatingPopup", prefab="FloatingText")
    return obj("FloatingPopup", [rect((0, 120), (300, 60)), text("+HIT", 34, color=(1, 0.9, 0.3, 1)),
                                 comp("Animator", defaultState="popup", states=[
                                     {"name": "popup", "clip": "floating_popup", "length": 1.0, "loop": False}]),
                                 comp("FloatingText", animator=".")])


def read_tables():
    with open(TABLES, encoding="utf-8") as f:
        return json.load(f)


def prefab_exists(name):
    return os.path.exists(os.path.join(CONTENT, "prefabs", name + ".json"))


def scene_parts():
    """The scene's objects and templates, and which prefabs they could use."""
    _names.clear()
    GEOMETRY["boxes"].clear()
    GEOMETRY["ramps"].clear()
    BUILD()
    tables = read_tables()
    have_barrel = prefab_exists("Barrel")
    goon_prefab = "EnemySoldier" if prefab_exists("EnemySoldier") else "Soldier"
    boss_prefab = "BossSoldier" if prefab_exists("BossSoldier") else goon_prefab

    canvas_obj, star_paths = canvas()
    # The team-match screens draw over the playing screen, under the loading screen.
    kids = canvas_obj["children"]
    at = next(i for i, o in enumerate(kids) if o["name"] == "loadingScreen")
    kids[at:at] = team_canvas(PLACE_TEAM)
    spawn_root, player_root = points()
    layouts = HAND_MADE_LAYOUTS(have_barrel) + generated_layouts(have_barrel)

    lpm_fields = dict(tables["LevelPlacementManager"])
    lpm_fields.update(
        goons=["@EnemySoldier"], boss=["@IronHead", "@BigBrass"],
        enemies=f"{HUD}/kills/killCounter", levelIndex=f"{HUD}/levelText",
        audios1=["Voices/firstKill_0", "Voices/firstKill_1"],
        audios2=["Voices/tripleKill_0", "Voices/tripleKill_1", "Voices/tripleKill_2"],
        audios3=["Voices/rampage_0", "Voices/rampage_1", "Voices/rampage_2"],
        ui=HUD, dance="Dance", skip="Canvas/skip", objects=["Barrels", "Player/Camera"],
        deactivate=["Canvas/crosshair", "Canvas/instructionPanel"], winVO="Voices/win",
        danceSounds=["Dance/music_0", "Dance/music_1", "Dance/music_2"],
        models=[f"Dance/model_{i}" for i in range(5)], duration=5,
        missionCompleteScreenObject="Canvas/MissionComplete", finalMissionComplete="Canvas/finalScreen",
        rewardPanel="Canvas/rewardPanel", reward2Panel="Canvas/reward2Panel", gunPanel="Canvas/gunPanel",
        performancePanel="Canvas/performancePanel", performanceText="Canvas/performancePanel/text",
        reward1="Canvas/reward1", reward2="Canvas/reward2", rateUsPanel="Canvas/rateUsPanel",
        feebackpanel="Canvas/rateUsPanel/feedback", stars=star_paths, collectSound="Voices/collect",
        rateUsLink="https://outpost-strike.example.com/store/outpost-strike")
    lpm = obj(LPM, [comp("LevelPlacementManager", **lpm_fields)], layouts, tag="LevelPlacementManager", active=False)

    spawner = obj("EnemySpawner", [comp(
        "MyEnemySpawner", enemyPower=5, spawnPoints=[f"SpawnPoints/Spawn_{i}" for i in range(len(SPAWN_POINTS))],
        playerPoints=[f"PlayerPoints/PlayerPoint_{i}" for i in range(len(PLAYER_POINTS))], Player="Player",
        roomSound="SinglePlayerSet/EnemySpawner/roomSound", audioListener="Player/Ears",
        instructionPanel="Canvas/instructionPanel",
        insText="Canvas/instructionPanel/insText", instructions=HINTS)],
        [obj("roomSound", [comp("AudioSource", clip="radio_voice_announce", playOnAwake=False, volume=0.7)])])

    complete_tables = tables["MissionCompleteHandler"]
    for o in canvas_obj["children"]:
        if o["name"] == "MissionComplete":
            o["components"][2]["RewardedAmount"] = complete_tables["RewardedAmount"]
        if o["name"] == "HUD":
            o["children"].append(bomb_icons(tables))
    at = next(i for i, o in enumerate(canvas_obj["children"]) if o["name"] == "skip") + 1
    canvas_obj["children"][at:at] = intro_canvas_parts()

    voices = obj("Voices", children=[
        *[obj(n, [comp("AudioSource", clip=clip, playOnAwake=True)], active=False) for n, clip in [
            ("firstKill_0", "first_kill_voice"), ("firstKill_1", "first_kill_voice"),
            ("tripleKill_0", "triple_kill_voice"), ("tripleKill_1", "triple_kill_voice"),
            ("tripleKill_2", "triple_kill_voice"), ("rampage_0", "rampage_kill_voice"),
            ("rampage_1", "rampage_kill_voice"), ("rampage_2", "rampage_kill_voice"), ("win", "victory_voice")]],
        obj("collect", [comp("AudioSource", clip="reward_collect_coin", playOnAwake=False)]),
    ])
    # The dance: five character models on a stage in the place's open middle, watched from the south.
    # The view of the dance and of the result screens behind it: the player's camera is
    # hidden when the dance starts (LevelPlacementManager.objects), and the renderer falls
    # back to the object tagged "MainCamera", here in front of the stage, looking at it.
    dx, dz = STAGING["dance"]
    dance_camera = obj("DanceCamera", tag="MainCamera", position=(dx, 1.5, dz - 9), rotation=(6, 0, 0))
    dance = obj("Dance", active=False, position=(dx, 0, dz - 5), children=[
        *[obj(f"music_{i}", [comp("AudioSource", clip=f"dance_music_{i + 1}", loop=True, playOnAwake=True)],
              active=False) for i in range(3)],
        *[obj(f"model_{i}", [comp("Animator", defaultState="dance", states=[
            {"name": "dance", "clip": f"character_{i}_dance", "length": 2.0, "loop": True}])],
              position=(0, 0, 0), rotation=(0, 180, 0)) for i in range(5)],  # one shows: centre stage
    ])

    objects = [
        obj("MainDataHolder", [comp("UserStatsHolder", modeID=0, selectedEnvID=NUMBER, selectedLevelID=1,
                                    WeaponEquipedlID=4)], tag="MainDataHolder"),
        # The ad network of a session started at the consent screen lives on; this copy serves a
        # level opened directly (it removes itself while the first one is live), so a video is
        # loaded before the low-health offer first asks for one.
        obj("AdsService", [comp("AdsService")]),
        obj("GamePlaySoundHandler", [
            comp("AudioSource", clip="gameplay_music_loop", loop=True, playOnAwake=True, volume=0.4),
            comp("GamePlaySoundHandler", source="GamePlaySoundHandler",
                 deathClip=["death_voice_1", "death_voice_2"],
                 BGSoundsEffect=["gameplay_music_loop", "mission_complete_jingle", "mission_failed_jingle"],
                 otherSource="GamePlaySoundHandler/effects", plantingSound="planting_beep",
                 explosionEffect="bomb_explosion", coinEffect="coin_tick", throwSoundEffect="throw_whoosh",
                 footStepsSFX=["footstep_1", "footstep_2"])],
            [obj("effects", [comp("AudioSource", playOnAwake=False)])], tag="GP_SoundManager"),
        obj("Bootstrap", [comp(
            "StartGame", fadeOut="Canvas/fadeOut", LPM=LPM, crosshair="Canvas/crosshair", leveltext=f"{HUD}/levelText",
            singlePlayer=[LPM, "SinglePlayerSet"], multiPlayer=[TEAM, THUD], deActivateObjets=["Canvas/controlsHint"],
            explosives="Barrels", grenades=f"{HUD}/grenades", LoadingMulti="Canvas/loadingMulti",
            ThreeTwoOneAnimation="Canvas/countdown", Centuryspawner=TM)]),
        obj(LM, [
            comp("AudioSource", playOnAwake=False),
            comp("LevelManagerScript", source=LM, headshot="Canvas/headshotLogo",
                 headshotSoundEffect="head_hit_announce", explosionClip="explosion_big", btnClick="click_ui",
                 fireEffects=["enemy_rifle_shot_1", "enemy_rifle_shot_2", "enemy_rifle_shot_3"],
                 equipName=f"{CTRL}/btnWeaponPanel/equipName", btnFire=[f"{CTRL}/btnFire1", f"{CTRL}/btnFire2"],
                 on=f"{CTRL}/fireMode/on", off=f"{CTRL}/fireMode/off", btnAutoFire=f"{CTRL}/fireMode",
                 btnSound=f"{HUD}/btnSound", btnOnOffSprites=["toggle_off", "toggle_on"],
                 sensitivityHandler="Canvas/PauseMenu/sensitivity", painHud="Player", gameplayUI=gameplay_ui_list(),
                 PauseMenu="Canvas/PauseMenu", slider2="Canvas/PauseMenu/slider2", loadingScreen="Canvas/loadingScreen",
                 sceneProgression="Canvas/loadingScreen/bar"),
            comp("EpisodeOneManagerScript", crossHair="Canvas/crosshair"),
            comp("MouseLock"),
        ]),
        obj("FloatingTextController", [comp("FloatingTextController", popupText="@FloatingPopup", canvas=C)]),
        # The place's own sound: switched on when the level starts (its first child), with the
        # environment's extra content from the templates (spawned in the town only).
        obj("Environment", tag="EnvHolder", children=[
            obj("ambience", [comp("AudioSource", clip=AMBIENCE["loop"], loop=True, volume=0.3)], active=False)]),
        obj("EnvironmentContent", [comp("GameDataEnablerScript", **{f"isEnv_{NUMBER}": True})]),
        # Not "Explosives": the renderer bursts particles at objects whose names say "explo".
        obj("Barrels", children=[o for o in (barrel(f"barrel_{i}", s, have_barrel)
                                                for i, s in enumerate(BARREL_SPOTS[:6])) if o]),
        spawn_root, player_root,
        # The intro's director comes before the spawner: its start holds the spawner back.
        obj("SinglePlayerSet", active=False, children=[cutscene_director(), spawner]),
        team_set(PLACE_TEAM),
        lpm,
        player(),
        voices,
        dance,
        dance_camera,
        intro_staging(),
        canvas_obj,
    ]
    templates_list = [
        obj("EnemySoldier", prefab=goon_prefab),
        *boss_templates(),
        *objective_templates(),
        obj("DeathMarker", position=(0, 0, 0)),
        # What the player's throws spawn (Player.json: "5GrenadeThrow" throws "Grenade",
        # "6GrenadeThrow" "SmokeGrenade"); the renderer's particles go by the effects' names.
        # Thrown bodies fly: the throw sets the velocity of their rigid body.
        obj("Grenade", [comp("SphereCollider", radius=0.07), comp("Rigidbody", mass=0.4),
                        comp("ThrownGrenade", fuse=2.0),
                        comp("Explosion", radius=6, damage=60, falloff=True, force=600, shake=0.8,
                             effect="GrenadeBlast", effectLifetime=2)]),
        obj("GrenadeBlast", [comp("AudioSource", playOnAwake=False),
                             comp("ExplosionVoiceOver", VoiceOvers=["take_cover_voice_1", "take_cover_voice_2"],
                                  audioSource=".")]),
        obj("SmokeGrenade", [comp("SphereCollider", radius=0.07), comp("Rigidbody", mass=0.4),
                             comp("ThrownGrenade", fuse=1.5, smokeEffect="GrenadeSmoke", smokeLifetime=10)],
            tag="SmokeGrenade"),
        obj("GrenadeSmoke"),
        popup_template(),
        *([obj("Env_Data", children=[
            obj(f"{NAME}_Data", [comp("AudioSource", clip=AMBIENCE["extra"], loop=True, volume=0.2)])])]
          if AMBIENCE.get("extra") else []),
        *team_templates(),
    ]
    return objects, templates_list, {"barrel": have_barrel, "goon": goon_prefab, "boss": boss_prefab}


def scene_data(objects, templates_list):
    """The scene file's sections around the objects and templates `scene_parts` built."""
    return {
        "name": NAME,
        "audioClips": [{"name": n, "length": l} for n, l in clips() + TEAM_CLIPS],
        "geometry": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8}, **GEOMETRY},
        "objects": objects,
        "templates": templates_list,
    }


def registered_classes():
    """Class names the game registers (platform and game sources), by their Add<...>("Name") and
    AddNamed<...>("Name", ...) lines."""
    root = os.path.normpath(os.path.join(CONTENT, ".."))
    names = set()
    pattern = re.compile(r'Add(?:Named)?<[A-Za-z_:, ]+>\("([A-Za-z_0-9]+)"[),]')
    for top in ("platform", "game"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for fn in sorted(files):
                if fn.endswith(".cpp"):
                    with open(os.path.join(dirpath, fn), encoding="utf-8") as f:
                        source = f.read()
                    names.update(pattern.findall(source))
    return names


def drop_unregistered(data, known):
    """Leaves out components of classes not built yet, so the scene loads meanwhile."""
    pending = set()

    def walk(o):
        kept = []
        for c in o.get("components", []):
            if c["type"] in known:
                kept.append(c)
            else:
                pending.add(c["type"])
        if "components" in o:
            if kept:
                o["components"] = kept
            else:
                del o["components"]
        for ch in o.get("children", []):
            walk(ch)

    for o in data["objects"] + data["templates"]:
        walk(o)
    return sorted(pending)


def add_prefab_clips(data):
    """Clips the scene's audio sources play, prefabs included, join the "audioClips" section so a
    headless run knows them too (the window build synthesises each one from its name)."""
    names = {c["name"] for c in data["audioClips"]}
    found = []

    def walk(o):
        for c in o.get("components", []):
            clip = c.get("clip") if c["type"] == "AudioSource" else None
            if clip and clip not in names:
                names.add(clip)
                found.append(clip)
        if "prefab" in o and prefab_exists(o["prefab"]):
            with open(os.path.join(CONTENT, "prefabs", o["prefab"] + ".json"), encoding="utf-8") as f:
                walk(json.load(f))
        for ch in o.get("children", []):
            walk(ch)

    for o in data["objects"] + data["templates"]:
        walk(o)
    data["audioClips"] += [{"name": n, "length": 1.0} for n in sorted(found)]


def check_clearance(data):
    """Points where bodies stand (player starts, spawns, generator spots, barrels, placed soldiers,
    the staged figures) keep 0.45 m from every solid piece whose height range they share."""
    import math
    pieces = [b for b in GEOMETRY["boxes"] + GEOMETRY["ramps"] if b.get("nav", True)]
    bad = []

    def clear(where, x, y, z, margin=0.45):
        for b in pieces:
            (bx, by, bz), (sx, sy, sz) = b["position"], b["size"]
            if by + sy / 2 <= y + 0.3 or by - sy / 2 >= y + 1.8:
                continue  # below the feet (floors, steps) or above the head
            t = math.radians(b.get("rotation", [0, 0, 0])[1])
            dx, dz = x - bx, z - bz
            lx, lz = dx * math.cos(t) - dz * math.sin(t), dx * math.sin(t) + dz * math.cos(t)
            if abs(lx) < sx / 2 + margin and abs(lz) < sz / 2 + margin:
                bad.append(f"{where} at ({x}, {y}, {z}) is inside or against '{b['name']}'")
                return

    def staged(o, name):
        # The staged intros' figures and the dance's models stand in the place too: a figure
        # inside a parked jeep or a snow drift shows through it.
        return name.startswith(("Intro/", "Dance/")) and any(c["type"] == "Animator" for c in o.get("components", []))

    def walk(o, path, origin):
        pos = o.get("position", [0, 0, 0])
        at = [origin[i] + pos[i] for i in range(3)]
        name = path + o["name"]
        device = any(c["type"] in DEVICE_CLASSES for c in o.get("components", []))
        if device and "position" in o:
            clear(name, at[0], at[1] - 1 if at[1] >= 0.99 else at[1], at[2])  # a zone stands 1 m up over its floor
        stands = o.get("prefab") in ("Barrel", "EnemySoldier", "Soldier", "BossSoldier") or \
            name.startswith(("SpawnPoints/", "PlayerPoints/", f"{TEAM}/EnemyPoints/", f"{TEAM}/CompanionPoints/")) or \
            o["name"] in ("start", "point") or staged(o, name)
        if stands and "position" in o:
            clear(name, *at)
        for ch in o.get("children", []):
            walk(ch, name + "/", at)

    for o in data["objects"]:
        walk(o, "", [0, 0, 0])
    return bad


def check_effect_names(data):
    """The renderer bursts particles at 3D objects whose name or tag holds an effect word
    (render/EffectParticles.cpp); scene objects must not say them by accident."""
    words = ("blood", "muzzle", "flash", "explo", "blast", "fire", "flame", "smoke", "debris", "impact", "spark",
             "hitfx")
    bad = []

    def walk(o, path):
        ui = any(c["type"] in ("UiRect", "ThrownGrenade") for c in o.get("components", []))  # a grenade is a body
        said = (o["name"] + o.get("tag", "")).lower()
        if not ui and path not in EFFECT_PATHS and any(w in said for w in words):
            bad.append(f"{path}: the name or tag reads as an effect to the renderer")
        for ch in o.get("children", []):
            walk(ch, path + "/" + ch["name"])

    for o in data["objects"]:
        walk(o, o["name"])
    return bad


def check_paths(data):
    """Every value naming an object below one of the scene's roots must name an object there."""
    paths, roots = set(), set()

    def collect(o, prefix):
        path = prefix + o["name"]
        paths.add(path)
        kids = list(o.get("children", []))
        if "prefab" in o and prefab_exists(o["prefab"]):
            with open(os.path.join(CONTENT, "prefabs", o["prefab"] + ".json"), encoding="utf-8") as f:
                kids += json.load(f).get("children", [])
        for ch in kids:
            collect(ch, path + "/")

    for o in data["objects"]:
        roots.add(o["name"])
        collect(o, "")
    bad = []

    def values(v):
        if isinstance(v, str):
            yield v
        elif isinstance(v, list):
            for x in v:
                yield from values(x)
        elif isinstance(v, dict):
            for x in v.values():
                yield from values(x)

    def walk(o, where):
        for c in o.get("components", []):
            for k, v in c.items():
                for s in values(v):
                    if "/" in s and s.split("/")[0] in roots and s not in paths:
                        bad.append(f"{where}: {c['type']}.{k}: no object at \"{s}\"")
        for ch in o.get("children", []):
            walk(ch, where + "/" + ch["name"])

    for o in data["objects"] + data["templates"]:
        walk(o, o["name"])
    return bad


def check_tables(data):
    """Layouts that do not fit their tables are caught here, not at play time: the first batch of
    every level (and free mode's five) has spawn points to stand on, a level's start points are
    there, every level number has its layout, and each layout's devices are what the tables
    count: bomb sites for the bombs to plant, a detonation zone with them, a door for a held
    bomb without sites."""
    tables = read_tables()
    lpm_tables = tables["LevelPlacementManager"]
    planted, held = tables["BombIconHolderScript"]["bombPlantationInLevel"], lpm_tables["bombInLevel"]
    bad = []
    batch = max(max(lpm_tables["enemyToSpawnAtFirst"]), 5)
    if len(SPAWN_POINTS) < batch:
        bad.append(f"{NAME}: {len(SPAWN_POINTS)} spawn points for a first batch of {batch}")
    if len(PLAYER_POINTS) < 5:
        bad.append(f"{NAME}: {len(PLAYER_POINTS)} player points; levels 1 to 10 draw from five")
    lpm = next(o for o in data["objects"] if o["name"] == LPM)
    names = [o["name"] for o in lpm.get("children", [])]
    if names != [f"Level{n}" for n in range(1, LEVELS + 1)]:
        bad.append(f"{NAME}: the layouts are not Level1..Level{LEVELS} in order")
        return bad

    def count(o, cls):
        n = sum(1 for c in o.get("components", []) if c["type"] == cls)
        return n + sum(count(ch, cls) for ch in o.get("children", []))

    for level, o in enumerate(lpm["children"], start=1):
        sites, doors = count(o, "BombAdjuster"), count(o, "DoorOpeningScript")
        where = f"{NAME} {o['name']}"
        if sites != planted[level - 1]:
            bad.append(f"{where}: {sites} bomb sites, the tables plant {planted[level - 1]}")
        if count(o, "BombTriggerScript") != (1 if sites else 0):
            bad.append(f"{where}: {count(o, 'BombTriggerScript')} detonation zones for {sites} bomb sites")
        if held[level - 1] != (sites if sites else doors):
            bad.append(f"{where}: the tables hold {held[level - 1]} bombs; the layout has {sites} sites, {doors} doors")
    return bad


def render(data):
    # One object per line at the top levels keeps the file diffable without being huge.
    return json.dumps(data, indent=1, separators=(",", ": ")) + "\n"


def main():
    data, used = PLACE.scene()
    pending = drop_unregistered(data, registered_classes())
    if pending:
        print("note: left out until their classes are registered: " + ", ".join(pending), file=sys.stderr)
    add_prefab_clips(data)
    bad = check_paths(data) + check_clearance(data) + check_effect_names(data) + check_tables(data)
    if bad:
        print("\n".join(bad), file=sys.stderr)
        return 1
    text_out = render(data)
    if not used["barrel"]:
        print("note: content/prefabs/Barrel.json not there yet: the scene has no barrels", file=sys.stderr)
    if used["goon"] != "EnemySoldier" or used["boss"] != "BossSoldier":
        print(f"note: soldier templates from {used['goon']} / {used['boss']} until EnemySoldier and "
              "BossSoldier prefabs exist", file=sys.stderr)
    if "--check" in sys.argv:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text_out:
                print(f"{OUT} is stale: run {sys.argv[0]}", file=sys.stderr)
                return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text_out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
