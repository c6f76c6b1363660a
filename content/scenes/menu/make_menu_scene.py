#!/usr/bin/env python3
"""Writes the generated parts of the main menu (content/scenes/MainMenu.json).

- The cash count of the opening screen gets its coin: the coin on the left, the count read
  from it to the right.
- The mode and environment choices get an icon over their names; each level button its
  level's icon above its number (level_icons.py).
- The settings panel gets a GRAPHICS button between CONTROLS and CLOSE; it opens
  Canvas/graphicsPanel, a screen of the menu's canvas like the controls screen: shadows on or
  off, the render scale (a slider, 50..100 %), the frame-rate cap (a button stepping 30, 60,
  none) and OK; GraphicsSettingsScreen on the panel stores each change at once.
- The controls screen gets TOUCH LAYOUT between DEFAULTS and OK, which opens the touch layout
  screen over a copy of Env_1's HUD (common/touch_layout_screen.py): run the level
  generators first when the HUD changes.
- The profile screen gets its list of replays (replay_list.py).

Run from anywhere: python3 content/scenes/menu/make_menu_scene.py. Running it again
changes nothing; with --check it writes nothing and fails when the scene is not what it
would write.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # no cache folder beside the scene data
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from level_icons import add_level_icons  # noqa: E402
from menu_parts import button, call, find, label, rect, set_child  # noqa: E402,F401
import replay_list  # noqa: E402
import touch_layout_screen  # noqa: E402

SCENE = os.path.join(HERE, "..", "MainMenu.json")
LEVEL = os.path.join(HERE, "..", "Env_1.json")  # the HUD the touch layout screen previews
PANEL = "graphicsPanel"


def graphics_panel():
    me = "Canvas/" + PANEL
    return {
        "name": PANEL,
        "active": False,
        "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            {"type": "Image", "sprite": "dialog_bg"},
            {"type": "GraphicsSettingsScreen",
             "btnShadows": me + "/BtnShadows",
             "btnOnOffSprites": ["toggle_off", "toggle_on"],
             "renderScale": me + "/renderScale",
             "renderScaleLabel": me + "/renderScaleCaption",
             "frameCapLabel": me + "/BtnFrameCap/label",
             "frameCaps": [30, 60, 0]},
        ],
        "children": [
            {"name": "title", "components": [rect(0, 200, 500, 70),
                                             {"type": "Text", "text": "GRAPHICS", "fontSize": 44, "alignment": "center"}]},
            button("BtnShadows", -180, 60, 240, 90, "toggle_on",
                   [call(me, "GraphicsSettingsScreen.BtnOnShadowsClick")], "SHADOWS", 24),
            button("BtnFrameCap", 180, 60, 240, 90, "button",
                   [call(me, "GraphicsSettingsScreen.BtnOnFrameCapClick")], "FRAME CAP 60", 22),
            {"name": "renderScaleCaption", "components": [rect(-330, -80, 280, 50),
                                                          {"type": "Text", "text": "RENDER SCALE 100%", "fontSize": 24,
                                                           "alignment": "left"}]},
            {"name": "renderScale", "components": [
                rect(120, -80, 500, 40), {"type": "Image", "sprite": "slider_bg"},
                {"type": "Slider", "minValue": 50, "maxValue": 100, "value": 100, "wholeNumbers": True,
                 "onValueChanged": [call(me, "GraphicsSettingsScreen.OnRenderScaleChanged")]}]},
            button("ok", 0, -220, 200, 70, "button", [call(me, "GameObject.SetActive", False)], "OK", 24),
        ],
    }


def cash_coin(canvas):
    main = canvas["children"][find(canvas["children"], "mmPanel")]
    kids = main["children"]
    cash = kids[find(kids, "currentTextTM")]
    for c in cash["components"]:
        if c["type"] == "UiRect":
            c["position"], c["size"] = [535, 290], [190, 50]
        if c["type"] == "Text":
            c["alignment"] = "left"
    set_child(kids, {"name": "cashIcon", "components": [rect(410, 290, 40, 40),
                                                        {"type": "Image", "sprite": "coin", "raycastTarget": False}]},
              "currentTextTM")


def choice_icons(canvas, panel, button_names, sprites, icon_at, icon_size, label_at, label_size):
    screen = canvas["children"][find(canvas["children"], panel)]
    for name, sprite in zip(button_names, sprites):
        button = screen["children"][find(screen["children"], name)]
        kids = button["children"]
        lab = kids[find(kids, "label")]
        for c in lab["components"]:
            if c["type"] == "UiRect":
                c["position"], c["size"] = list(label_at), list(label_size)
        icon = {"name": "icon", "components": [rect(icon_at[0], icon_at[1], icon_size, icon_size),
                                               {"type": "Image", "sprite": sprite, "raycastTarget": False}]}
        names = [c["name"] for c in kids]
        if "icon" in names:
            kids[names.index("icon")] = icon
        else:
            kids.insert(0, icon)  # under the label and the selection frame


def build(scene):
    canvas = scene["objects"][find(scene["objects"], "Canvas")]
    cash_coin(canvas)
    add_level_icons(canvas, find, rect)
    # An icon over each mode's and each environment's name, the name moved below it.
    choice_icons(canvas, "modeSelection", [f"ModeSelect({i})" for i in range(5)], [f"mode_icon_{i}" for i in range(5)],
                 (0, 45), 120, (0, -95), (220, 70))
    choice_icons(canvas, "envSelectionPanel", [f"OnEnvSelection({i})" for i in range(1, 5)],
                 [f"env_icon_{i}" for i in range(1, 5)], (0, 40), 150, (0, -110), (280, 70))
    settings = canvas["children"][find(canvas["children"], "settingsPanel")]
    row = settings["children"]
    # The bottom row: CONTROLS, GRAPHICS, CLOSE, 280 reference px apart.
    for name, x in (("BtnControls", -280), ("BtnCloseSettings", 280)):
        c = row[find(row, name)]
        next(x_ for x_ in c["components"] if x_["type"] == "UiRect")["position"] = [x, -220]
    graphics = button("BtnGraphics", 0, -220, 200, 70, "button",
                      [call("Canvas/" + PANEL, "GameObject.SetActive", True)], "GRAPHICS", 22)
    names = [c["name"] for c in row]
    if "BtnGraphics" in names:
        row[names.index("BtnGraphics")] = graphics
    else:
        row.insert(names.index("BtnControls") + 1, graphics)
    kids = canvas["children"]
    names = [c["name"] for c in kids]
    if PANEL in names:
        kids[names.index(PANEL)] = graphics_panel()
    else:
        kids.insert(names.index("controlsPanel") + 1, graphics_panel())
    __import__("access_menu").add(canvas, button, call)  # the accessibility screen and its button
    with open(LEVEL, encoding="utf-8") as f:
        level = json.load(f)
    touch_layout_screen.add_to_menu(scene["objects"], level["objects"][find(level["objects"], "Canvas")]["children"])
    replay_list.build(canvas, find)
    return scene


def dumps(v, ind=0):
    """JSON as the scene files keep it: one space a level, lists of numbers on one line."""
    pad = " " * (ind + 1)
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(x, ind + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * ind + "}"
    if isinstance(v, list):
        if not v:
            return "[]"
        if all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        return "[\n" + ",\n".join(pad + dumps(x, ind + 1) for x in v) + "\n" + " " * ind + "]"
    return json.dumps(v, ensure_ascii=False)


def main():
    with open(SCENE, encoding="utf-8") as f:
        old = f.read()
    new = dumps(build(json.loads(old))) + "\n"
    if "--check" in sys.argv:
        if new != old:
            print(f"{SCENE} is stale: run {sys.argv[0]}", file=sys.stderr)
            return 1
        return 0
    if new != old:
        with open(SCENE, "w", encoding="utf-8") as f:
            f.write(new)
    return 0


if __name__ == "__main__":
    sys.exit(main())
