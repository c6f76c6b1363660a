"""The level's keyboard, mouse and gamepad play and its HUD read-outs, added to the town scene
built by generate_env1.py (one hook: add_controls(objects), called once the scene's objects
exist):

- DeviceControls on the control shell's object: keys press the HUD's own buttons, Esc opens
  and closes the pause menu, the pointer is held only while play runs, a shade dims what an
  open panel covers, and a one-line hint of the keys shows at the start;
- a CanvasGroup on each control meant for fingers only (the stick, the FIRE buttons), which
  DeviceControls fades out while keys, mouse or a pad play;
- the thumb controls moved to the screen's edges, clear of the crosshair;
- the ammunition counter with its reload bar, the level clock, the damage-direction marks.
"""

C = "Canvas"
HUD = "Canvas/HUD"
CTRL = "Canvas/HUD/Controls"
LM = "LevelManager"

# Screens that stop play: the pointer goes free while one shows (the pause menu is its own
# field: it counts while the game is frozen, not during the resume wait).
PANELS = ["weaponPanel", "lowHealthOffer", "rewardPanel", "reward2Panel", "gunPanel", "performancePanel",
          "rateUsPanel", "MissionComplete", "MissionFailed", "FreeMode", "finalScreen", "loadingScreen"]
# Screens dimmed behind while they show (a full-screen loading picture needs none).
DIMMED = ["weaponPanel", "PauseMenu", "lowHealthOffer", "rewardPanel", "reward2Panel", "gunPanel",
          "performancePanel", "rateUsPanel", "MissionComplete", "MissionFailed", "FreeMode", "finalScreen"]
SHADE = (0, 0, 0, 0.6)

# Thumb controls at the right edge, above the FIRE button, in the HUD's bottom-right frame
# (x from the right edge, y from the bottom): the middle of the screen stays clear to aim.
EDGE_CONTROLS = {
    "btnReload": (-55, 300),
    "btnZoom": (-160, 300),
    "btnCrouch": (-55, 400),
}
GRENADE_AT = (-55, 500)
# The grenade and the melee dagger share a place (one shows at a time); smoke sits beside them.
SMOKE_AT = (-160, 500)


def _find(children, name):
    for o in children:
        if o["name"] == name:
            return o
    raise KeyError(name)


def _rect(pos, size, anchor=(0.5, 0.5), pivot=None):
    r = {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "position": list(pos),
         "size": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def _stretch():
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def _label(name, text, pos, size, anchor=(0.5, 0.5), font=18, align="center", color=None, active=True):
    t = {"type": "Text", "text": text, "fontSize": font, "alignment": align}
    if color:
        t["color"] = list(color)
    o = {"name": name, "components": [_rect(pos, size, anchor), t]}
    if not active:
        o["active"] = False
    return o


def _move(o, pos):
    for c in o["components"]:
        if c["type"] == "UiRect":
            c["position"] = list(pos)


def _walk(o, path, out):
    out.append((path, o))
    for ch in o.get("children", []):
        _walk(ch, path + "/" + ch["name"], out)


def _buttons_named(canvas, word):
    found = []
    everything = []
    _walk(canvas, C, everything)
    for path, o in everything:
        if word in o["name"].lower() and any(c["type"] == "Button" for c in o.get("components", [])):
            found.append(path)
    return found


def _image(sprite, color=None, raycast=False, fill=None):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    if color:
        c["color"] = list(color)
    if fill is not None:
        c["fillAmount"] = fill
        c["fillMethod"] = "horizontal"
    return c


BOX_TINT = (1, 1, 1, 0.72)
MARK = (1, 0.25, 0.15, 0)  # shown by DamageFeedback, which sets the strength


def hud_readouts():
    """The ammunition box (bottom right, under the FIRE button), the level clock (under the
    health bar), and the damage veil with its four side marks (under every control)."""
    ammo = {"name": "ammo", "components": [_rect((-130, 32), (220, 46), (1, 0)), _image("stats", BOX_TINT)],
            "children": [
                _label("value", "0 / 0", (0, 3), (210, 36), font=26),
                {"name": "reload", "active": False, "components": [_rect((0, -17), (204, 6))], "children": [
                    {"name": "bar", "components": [_rect((0, 0), (204, 6)), _image("bar", fill=0)]}]}]}
    clock = {"name": "clock", "components": [_rect((30, -74), (130, 34), (0, 1), (0, 1)), _image("stats", BOX_TINT)],
             "children": [_label("value", "0:00", (0, 0), (120, 30), font=22)]}
    marks = [("front", (0, 170), (180, 14)), ("right", (170, 0), (14, 180)), ("back", (0, -170), (180, 14)),
             ("left", (-170, 0), (14, 180))]
    damage = {"name": "damage", "components": [_stretch()], "children": [
        {"name": "flash", "components": [_stretch(), _image("", (0.8, 0, 0, 0))]},
        *[{"name": "mark_" + n, "components": [_rect(pos, size), _image("", MARK)]} for n, pos, size in marks]]}
    components = [
        {"type": "AmmoCounter", "weapons": "Player", "ammoText": f"{HUD}/ammo/value", "counter": f"{HUD}/ammo",
         "reloadIndicator": f"{HUD}/ammo/reload", "reloadBar": f"{HUD}/ammo/reload/bar"},
        {"type": "LevelClock", "LPM": "LevelPlacementManager", "clockText": f"{HUD}/clock/value",
         "clock": f"{HUD}/clock"},
        {"type": "DamageFeedback", "damageHandler": "Player", "painHud": "Player", "look": "Player",
         "flash": f"{HUD}/damage/flash", "marks": [f"{HUD}/damage/mark_{n}" for n, _, _ in marks]},
    ]
    return damage, [ammo, clock], components


def add_controls(objects):
    canvas = _find(objects, C)
    hud = _find(canvas["children"], "HUD")
    controls = _find(hud["children"], "Controls")

    damage, boxes, readers = hud_readouts()
    hud["children"] = [damage] + hud["children"] + boxes
    hud["components"] += readers

    # Fingers-only controls fade out for keys, mouse and pads.
    group = {"type": "CanvasGroup"}
    touch_only = [f"{HUD}/moveStick", f"{CTRL}/btnFire1", f"{CTRL}/btnFire2"]
    _find(hud["children"], "moveStick")["components"].append(dict(group))
    for name in ("btnFire1", "btnFire2"):
        _find(controls["children"], name)["components"].append(dict(group))

    for name, pos in EDGE_CONTROLS.items():
        _move(_find(controls["children"], name), pos)
    grenades = _find(hud["children"], "grenades")
    for b in grenades["children"]:
        _move(b, SMOKE_AT if b["name"] == "btnSmokeGrenade" else GRENADE_AT)

    # A shade right before each dimmed screen in the canvas: drawn under it, over the rest,
    # and it takes the presses meant for what it covers.
    shades = []
    kids = []
    for o in canvas["children"]:
        if o["name"] in DIMMED:
            shade = {"name": o["name"] + "Shade", "active": False,
                     "components": [_stretch(), {"type": "Image", "sprite": "shade", "color": list(SHADE)}]}
            kids.append(shade)
            shades.append(f"{C}/{shade['name']}")
        kids.append(o)
    canvas["children"] = kids

    # The keys' hint, under the objective line, clear of the edge controls.
    canvas["children"].append(_label("keysHint", "", (0, -200), (1080, 28), (0.5, 1), font=15, active=False))

    med_kits = _buttons_named(canvas, "medkit")
    fields = dict(
        PauseMenu=f"{C}/PauseMenu", pauseButton=f"{HUD}/btnPause", resumeButton=f"{C}/PauseMenu/resume",
        weapon1Button=f"{CTRL}/btnWeapon1", weapon2Button=f"{CTRL}/btnWeapon2",
        nextWeaponButton=f"{CTRL}/btnNextWeapon", previousWeaponButton=f"{CTRL}/btnPrevWeapon",
        grenadeButton=f"{HUD}/grenades/btnGrenade",
        panels=[f"{C}/{n}" for n in PANELS], dimmed=[f"{C}/{n}" for n in DIMMED], shades=shades,
        touchOnly=touch_only, controlsHint=f"{C}/keysHint")
    if med_kits:
        fields["medKitButton"] = med_kits[0]
    shell = _find(objects, LM)
    shell["components"].append({"type": "DeviceControls", **fields})
    __import__("access_level").add(objects)  # hold fire, subtitles, the hit marks' arrows

    import touch_layout_screen  # noqa: E402  (common/: the touch layout and its screen)
    touch_layout_screen.add_to_level(objects)
