"""The menu's accessibility screen, added to the main menu by make_menu_scene.py (one hook:
add(canvas, button, call)):

- the settings panel's bottom row gets ACCESSIBILITY: CONTROLS, GRAPHICS, ACCESSIBILITY and
  OK, 280 reference px apart;
- it opens Canvas/accessPanel, a screen of the menu's canvas like the graphics screen: the
  side colours (standard or colour-blind), subtitles on or off, the text size (100, 125,
  150 %), the FIRE buttons' way (tap or hold) and OK; AccessibilitySettingsScreen on the panel
  stores each change at once.
"""

from menu_parts import find, set_child

PANEL = "accessPanel"
ROW = (("BtnControls", -420), ("BtnGraphics", -140), ("BtnAccessibility", 140), ("BtnCloseSettings", 420))


def _panel(button, call):
    me = "Canvas/" + PANEL
    op = "AccessibilitySettingsScreen."
    return {
        "name": PANEL,
        "active": False,
        "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            {"type": "Image", "sprite": "dialog_bg"},
            {"type": "AccessibilitySettingsScreen",
             "paletteLabel": me + "/BtnPalette/label",
             "paletteTexts": ["COLOURS STANDARD", "COLOURS COLOUR-BLIND"],
             "btnSubtitles": me + "/BtnSubtitles",
             "btnOnOffSprites": ["toggle_off", "toggle_on"],
             "textSizeLabel": me + "/BtnTextSize/label",
             "fireLabel": me + "/BtnHoldFire/label",
             "fireTexts": ["FIRE BUTTON TAP", "FIRE BUTTON HOLD"]},
        ],
        "children": [
            {"name": "title", "components": [
                {"type": "UiRect", "position": [0, 200], "size": [560, 70]},
                {"type": "Text", "text": "ACCESSIBILITY", "fontSize": 44, "alignment": "center"}]},
            button("BtnPalette", -190, 80, 340, 90, "button", [call(me, op + "BtnOnPaletteClick")],
                   "COLOURS STANDARD", 22),
            button("BtnSubtitles", 190, 80, 340, 90, "toggle_off", [call(me, op + "BtnOnSubtitlesClick")],
                   "SUBTITLES", 24),
            button("BtnTextSize", -190, -50, 340, 90, "button", [call(me, op + "BtnOnTextSizeClick")],
                   "TEXT SIZE 100%", 22),
            button("BtnHoldFire", 190, -50, 340, 90, "button", [call(me, op + "BtnOnHoldFireClick")],
                   "FIRE BUTTON TAP", 22),
            button("ok", 0, -220, 200, 70, "button", [call(me, "GameObject.SetActive", False)], "OK", 24),
        ],
    }


def add(canvas, button, call):
    kids = canvas["children"]
    row = kids[find(kids, "settingsPanel")]["children"]
    set_child(row, button("BtnAccessibility", 0, -220, 240, 70, "button",
                     [call("Canvas/" + PANEL, "GameObject.SetActive", True)], "ACCESSIBILITY", 22), "BtnGraphics")
    for name, x in ROW:
        c = row[find(row, name)]
        next(r for r in c["components"] if r["type"] == "UiRect")["position"] = [x, -220]
    set_child(kids, _panel(button, call), "graphicsPanel")
