"""The touch layout screen and what the level's HUD needs to play a layout, for the level
scenes (add_to_level, called by env1_controls.add_controls) and the main menu (add_to_menu,
called by menu/make_menu_scene.py).

- The screen, "touchLayoutPanel" on the canvas: a preview of the level's HUD (copied from the
  HUD as the level scene builds it: pictures and labels only) whose controls TouchLayoutEditor
  moves, with a box of tools in the middle (size and opacity sliders, the three layout slots,
  RESET, MIRROR, DONE and a message line). The box stands where the aiming area is, and no
  control may go under it.
- In a level: the weapon slots grow to the smallest touch size (about 7 mm), the grenade
  buttons hold to the screen's corner like the other edge controls, the full-screen shades
  and fades reach under the display's cut-outs, TouchLayoutApplier on the
  HUD plays the stored layout, a notice says when a stored one cannot be used, and the pause
  menu opens the screen (DONE goes back to it).
- In the menu: the controls screen opens it, between DEFAULTS and OK.
"""
import copy

C = "Canvas"
HUD = "Canvas/HUD"
CTRL = "Canvas/HUD/Controls"
PANEL = "touchLayoutPanel"
ME = f"{C}/{PANEL}"
# In the menu the screen has a canvas of its own, drawn over the menu's corner buttons.
MENU_CANVAS = "TouchLayoutCanvas"

# Every control a layout moves: its id (TouchLayout::kIds) and where the HUD keeps it. Two
# objects may share an id (the grenade and the melee dagger take turns in one place); the
# first is the one the preview copies.
CONTROLS = [
    ("stick", f"{HUD}/moveStick"),
    ("fire1", f"{CTRL}/btnFire1"),
    ("fire2", f"{CTRL}/btnFire2"),
    ("aim", f"{CTRL}/btnZoom"),
    ("crouch", f"{CTRL}/btnCrouch"),
    ("reload", f"{CTRL}/btnReload"),
    ("grenade", f"{HUD}/grenades/btnGrenade"),
    ("grenade", f"{HUD}/grenades/btnDaggerGrenade"),
    ("smoke", f"{HUD}/grenades/btnSmokeGrenade"),
    ("medkit", f"{HUD}/medKits/btnMedKit"),
    ("weapon1", f"{CTRL}/btnWeapon1"),
    ("weapon2", f"{CTRL}/btnWeapon2"),
    ("prevWeapon", f"{CTRL}/btnPrevWeapon"),
    ("nextWeapon", f"{CTRL}/btnNextWeapon"),
]
# What stays where the scene puts it, and how the player reads it in a message.
FIXED = [
    (f"{HUD}/healthBar", "THE HEALTH BAR"),
    (f"{HUD}/levelText", "THE LEVEL NAME"),
    (f"{HUD}/kills", "THE KILL COUNT"),
    (f"{HUD}/btnPause", "PAUSE"),
    (f"{HUD}/btnSound", "SOUND"),
    (f"{CTRL}/fireMode", "AUTO FIRE"),
    (f"{CTRL}/btnWeaponPanel", "THE WEAPON BUTTON"),
    (f"{HUD}/ammo", "THE AMMUNITION"),
    (f"{HUD}/clock", "THE CLOCK"),
]
# The smallest touch size, reference px: 7 mm on a phone 68 mm high showing 720 of them.
MIN_SIDE = 76
TOOLS_SIZE = (660, 380)
NOTICE_TINT = (0.9, 0.35, 0.2, 0.92)


def _rect(pos, size, anchor=(0.5, 0.5), bleed=False):
    r = {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "position": list(pos),
         "size": list(size)}
    if bleed:
        r["bleed"] = True
    return r


def _stretch(bleed=False):
    r = {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}
    if bleed:
        r["bleed"] = True
    return r


def _text(t, size, align="center"):
    return {"type": "Text", "text": t, "fontSize": size, "alignment": align}


def _label(name, t, pos, size, font=22, align="center"):
    return {"name": name, "components": [_rect(pos, size), _text(t, font, align)]}


def _call(target, op, arg=None):
    c = {"target": target, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def _button(name, t, pos, size, calls, font=20, children=None):
    return {"name": name, "components": [_rect(pos, size), {"type": "Image", "sprite": "button"},
                                         {"type": "Button", "onClick": calls}],
            "children": [_label("label", t, (0, 0), size, font)] + (children or [])}


def _slider(name, pos, lo, hi, value, op, preview):
    return {"name": name, "components": [_rect(pos, (380, 36)), {"type": "Image", "sprite": "slider_bg"},
                                         {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value,
                                          "onValueChanged": [_call(preview, op)]}]}


def _find(children, name):
    for o in children:
        if o["name"] == name:
            return o
    raise KeyError(name)


def _at(root_children, path):
    """The object at a path under the canvas ("Canvas/HUD/...")."""
    parts = path.split("/")[1:]
    o = None
    kids = root_children
    for p in parts:
        o = _find(kids, p)
        kids = o.get("children", [])
    return o


def _face(o, pressable):
    """A picture-and-label copy of a HUD object: what it shows, nothing it does."""
    comps = []
    for c in o.get("components", []):
        if c["type"] == "UiRect":
            comps.append(copy.deepcopy(c))
        elif c["type"] == "Image":
            img = {k: v for k, v in c.items() if k in ("type", "sprite", "color", "fillAmount", "fillMethod")}
            img["raycastTarget"] = pressable
            comps.append(img)
        elif c["type"] == "Text":
            comps.append(copy.deepcopy(c))
    kids = [_face(ch, False) for ch in o.get("children", []) if ch.get("active", True)]
    face = {"name": o["name"], "components": comps}
    if kids:
        face["children"] = kids
    return face


def _tools(me):
    preview = f"{me}/preview"
    slots = []
    for n in (1, 2, 3):
        slots.append(_button(f"slot{n}", f"LAYOUT {n}", (-210 + (n - 1) * 210, -70), (190, 52),
                             [_call(preview, "TouchLayoutEditor.OnSlot", n)], 20, children=[
                                 {"name": "selected", "active": n == 1,
                                  "components": [_rect((0, 0), (198, 60)),
                                                 {"type": "Image", "sprite": "marker_selected",
                                                  "raycastTarget": False}]}]))
    kids = [
        _label("title", "TOUCH LAYOUT", (0, 150), (500, 44), 32),
        _label("hint", "Press a control and drag it; the sliders size and fade it", (0, 110), (620, 28), 17),
        _label("picked", "", (0, 72), (400, 34), 24),
        _label("sizeCaption", "SIZE", (-230, 28), (140, 34), 20, "left"),
        _slider("size", (80, 28), 0.6, 1.6, 1, "TouchLayoutEditor.OnSizeChanged", preview),
        _label("opacityCaption", "OPACITY", (-230, -20), (140, 34), 20, "left"),
        _slider("opacity", (80, -20), 0.2, 1, 1, "TouchLayoutEditor.OnOpacityChanged", preview),
        *slots,
        _button("BtnReset", "RESET", (-210, -130), (190, 52), [_call(preview, "TouchLayoutEditor.BtnReset")]),
        _button("BtnMirror", "MIRROR", (0, -130), (190, 52), [_call(preview, "TouchLayoutEditor.BtnMirror")]),
        None,  # DONE: what closing does depends on where the screen opens
        _label("message", "", (0, -174), (640, 28), 17),
    ]
    return {"name": "tools", "components": [_rect((0, 0), TOOLS_SIZE), {"type": "Image", "sprite": "dialog",
                                                                        "color": [1, 1, 1, 0.9]}],
            "children": kids}


def editor_panel(canvas_children, done_calls, me=ME):
    """The layout screen (at path `me`) over a copy of the HUD found under `canvas_children`."""
    preview_path, tools_path = f"{me}/preview", f"{me}/tools"
    controls, ids = [], []
    copied = set()
    for cid, path in CONTROLS:
        if cid in copied:
            continue
        copied.add(cid)
        face = _face(_at(canvas_children, path), True)
        face["name"] = cid
        controls.append(face)
        ids.append(cid)
    fixed = []
    for path, _ in FIXED:
        face = _face(_at(canvas_children, path), False)
        fixed.append(face)
    tools = _tools(me)
    tools["children"][tools["children"].index(None)] = _button("BtnDone", "DONE", (210, -130), (190, 52), done_calls)
    editor = {"type": "TouchLayoutEditor",
              "controlIds": ids,
              "controls": [f"{preview_path}/{c}" for c in ids],
              "fixed": [f"{preview_path}/{f['name']}" for f in fixed] + [tools_path],
              "fixedNames": [n for _, n in FIXED] + ["THE AIMING AREA"],
              "sizeSlider": f"{tools_path}/size", "opacitySlider": f"{tools_path}/opacity",
              "pickedLabel": f"{tools_path}/picked", "message": f"{tools_path}/message",
              "slotMarkers": [f"{tools_path}/slot{n}/selected" for n in (1, 2, 3)]}
    preview = {"name": "preview", "components": [_stretch(), editor], "children": fixed + controls}
    # The shade covers the whole screen; the preview lies in the safe area, as the HUD does.
    backdrop = {"name": "backdrop", "components": [_stretch(bleed=True), {"type": "Image", "sprite": "shade",
                                                                           "color": [0.04, 0.06, 0.09, 0.96]}]}
    return {"name": PANEL, "active": False, "components": [_stretch()], "children": [backdrop, preview, tools]}


def _set_rect(o, pos=None, size=None, anchor=None):
    for c in o["components"]:
        if c["type"] == "UiRect":
            if pos is not None:
                c["position"] = list(pos)
            if size is not None:
                c["size"] = list(size)
            if anchor is not None:
                c["anchorMin"] = list(anchor)
                c["anchorMax"] = list(anchor)


def _grow_slots(canvas_children):
    """The weapon slots reach the smallest touch size; the row keeps its place and gaps."""
    for name, x in (("btnWeapon1", -85), ("btnWeapon2", 85), ("btnPrevWeapon", -205), ("btnNextWeapon", 205)):
        b = _at(canvas_children, f"{CTRL}/{name}")
        w = 150 if name.startswith("btnWeapon") else MIN_SIDE
        _set_rect(b, (x, 48), (w, MIN_SIDE))
        for ch in b.get("children", []):
            if ch["name"] == "label":
                _set_rect(ch, size=(w, MIN_SIDE))


def _corner_grenades(canvas_children):
    """The grenade buttons' container spans the screen and each button holds to its corner,
    as the other edge controls do (a layout places them in the frame the HUD spans)."""
    g = _at(canvas_children, f"{HUD}/grenades")
    for c in g["components"]:
        if c["type"] == "UiRect":
            c.clear()
            c.update(_stretch())
    for b in g["children"]:
        _set_rect(b, anchor=(1, 0))


def _bleed_veils(canvas_children):
    """Full-screen pictures of the canvas with nothing inside (shades, fades, covers) reach
    under the display's cut-outs too, so no strip round the safe area stays undimmed."""
    for o in canvas_children:
        rects = [c for c in o.get("components", []) if c["type"] == "UiRect"]
        if o.get("children") or not rects or not any(c["type"] == "Image" for c in o["components"]):
            continue
        r = rects[0]
        if r.get("anchorMin") == [0, 0] and r.get("anchorMax") == [1, 1] and r.get("size") == [0, 0]:
            r["bleed"] = True


def add_to_level(objects):
    canvas = _find(objects, C)
    kids = canvas["children"]
    _grow_slots(kids)
    _corner_grenades(kids)
    _bleed_veils(kids)

    hud = _at(kids, HUD)
    notice = {"name": "layoutNotice", "active": False,
              "components": [_rect((0, -150), (900, 44), (0.5, 1)), {"type": "Image", "sprite": "stats",
                                                                      "color": list(NOTICE_TINT)}],
              "children": [_label("text", "", (0, 0), (880, 40), 18)]}
    applier = {"type": "TouchLayoutApplier",
               "controlIds": [cid for cid, _ in CONTROLS], "controls": [p for _, p in CONTROLS],
               "fixed": [p for p, _ in FIXED], "fixedNames": [n for _, n in FIXED],
               "notice": f"{C}/layoutNotice", "noticeText": f"{C}/layoutNotice/text",
               "moveHint": f"{C}/controlsHint"}
    hud["components"].append(applier)

    # The pause menu's column makes room for a fourth button.
    pause = _at(kids, f"{C}/PauseMenu")
    for name, y in (("resume", 135), ("restart", 55), ("home", -25)):
        b = _find(pause["children"], name)
        _set_rect(b, (0, y), (320, 70))
        for ch in b.get("children", []):
            if ch["name"] == "label":
                _set_rect(ch, size=(320, 70))
    layout_button = _button("touchLayout", "TOUCH LAYOUT", (0, -105), (320, 70),
                            [_call(f"{C}/PauseMenu", "GameObject.SetActive", False),
                             _call(ME, "GameObject.SetActive", True)], 26)
    names = [c["name"] for c in pause["children"]]
    pause["children"].insert(names.index("home") + 1, layout_button)

    panel = editor_panel(kids, [_call(ME, "GameObject.SetActive", False),
                                _call(HUD, "TouchLayoutApplier.Apply"),
                                _call(f"{C}/PauseMenu", "GameObject.SetActive", True)])
    names = [c["name"] for c in kids]
    kids.insert(names.index("PauseMenu") + 1, panel)
    kids.insert(names.index("PauseMenu") + 2, notice)

    # Over the layout screen Esc does nothing (the pause menu is hidden meanwhile), and the
    # pointer stays free.
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "DeviceControls":
                c["panels"] = c["panels"] + [ME]


def add_to_menu(objects, level_canvas_children):
    """The screen in the menu, over the HUD of a level scene (its canvas's children)."""
    me = f"{MENU_CANVAS}/{PANEL}"
    panel = editor_panel(level_canvas_children, [_call(me, "GameObject.SetActive", False)], me)
    root = {"name": MENU_CANVAS, "components": [{"type": "Canvas", "sortingOrder": 10}, _stretch()],
            "children": [panel]}
    names = [o["name"] for o in objects]
    if MENU_CANVAS in names:
        objects[names.index(MENU_CANVAS)] = root
    else:
        objects.insert(names.index(C) + 1, root)
    kids = _find(objects, C)["children"]
    controls = _find(kids, "controlsPanel")
    row = controls["children"]
    for name, x in (("defaults", -280), ("ok", 280)):
        _set_rect(_find(row, name), pos=(x, -300))
    button = _button("BtnTouchLayout", "TOUCH LAYOUT", (0, -300), (220, 64),
                     [_call(me, "GameObject.SetActive", True)], 20)
    names = [c["name"] for c in row]
    if "BtnTouchLayout" in names:
        row[names.index("BtnTouchLayout")] = button
    else:
        row.insert(names.index("defaults") + 1, button)
