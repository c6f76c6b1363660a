"""The level's accessibility parts, added to a level scene once its controls exist (one hook:
add(objects), called at the end of env1_controls.add_controls):

- a HoldButton beside each FIRE button's Button, disabled: HoldToFire on the control shell's
  object enables one of the two by the stored "a11yHoldFire" (tap fire or hold fire);
- the subtitle line, low in the middle of the screen over everything but the panels, and
  Subtitles on the shell's object, which shows the words of each voice while it sounds;
- an arrow beside each damage-direction mark, pointing to its side and fading with it, so the
  side reads by shape and not by the mark's colour alone.
"""

C = "Canvas"
HUD = "Canvas/HUD"
CTRL = "Canvas/HUD/Controls"
LM = "LevelManager"
FIRE_BUTTONS = ("btnFire1", "btnFire2")
# Side, arrow, where it stands from the centre (reference px): just outside the aiming area's
# 768 x 360 px round the crosshair, clear of the edge controls; the back arrow beside the
# weapon picture under the crosshair.
ARROWS = [("front", "\u25b2", (0, 202)), ("right", "\u25b6", (406, 24)), ("back", "\u25bc", (-130, -202)),
          ("left", "\u25c0", (-406, 24))]
ARROW_SIZE = 40
ARROW_TINT = (1, 0.92, 0.85, 0)  # near white over the red veil; DamageFeedback sets the strength


def _find(children, name):
    for o in children:
        if o["name"] == name:
            return o
    raise KeyError(name)


def _rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "position": list(pos),
            "size": list(size)}


def _fire(call):
    return [{"target": "Player", "call": "FpsInput." + call}]


def add(objects):
    canvas = _find(objects, C)
    hud = _find(canvas["children"], "HUD")
    controls = _find(hud["children"], "Controls")
    for name in FIRE_BUTTONS:
        _find(controls["children"], name)["components"].append(
            {"type": "HoldButton", "enabled": False, "onDown": _fire("FirePress"), "onUp": _fire("FireRelease")})

    damage = _find(hud["children"], "damage")
    damage["children"] += [
        {"name": "arrow_" + side, "components": [
            _rect(pos, (ARROW_SIZE, ARROW_SIZE)),
            {"type": "Text", "text": arrow, "fontSize": 30, "alignment": "center", "color": list(ARROW_TINT)}]}
        for side, arrow, pos in ARROWS]
    feedback = next(c for c in hud["components"] if c["type"] == "DamageFeedback")
    feedback["markShapes"] = [f"{HUD}/damage/arrow_{side}" for side, _, _ in ARROWS]

    # After the HUD and the level's banners, before the panels that stop play.
    kids = canvas["children"]
    at = next(i for i, o in enumerate(kids) if o["name"] == "weaponPanelShade")
    kids.insert(at, {"name": "subtitles", "active": False, "components": [
        _rect((0, 195), (940, 42), (0.5, 0)), {"type": "Image", "sprite": "shade", "color": [0, 0, 0, 0.6],
                                                "raycastTarget": False}],
        "children": [{"name": "line", "components": [
            _rect((0, 0), (920, 38)), {"type": "Text", "text": "", "fontSize": 22, "alignment": "center"}]}]})

    shell = _find(objects, LM)
    shell["components"] += [
        {"type": "HoldToFire", "buttons": [f"{CTRL}/{n}" for n in FIRE_BUTTONS], "input": "Player",
         "weapons": "Player"},
        {"type": "Subtitles", "box": f"{C}/subtitles", "line": f"{C}/subtitles/line"},
    ]
