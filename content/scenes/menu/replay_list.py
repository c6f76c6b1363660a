"""The profile screen's replays (imported by make_menu_scene.py): a REPLAYS button beside EDIT
PROFILE opens Canvas/replaysPanel, a screen of the menu's canvas like the graphics screen: one
row a kept replay (its caption, WATCH, DELETE), a note when there is none, the answer of the
last press, and CLOSE. ReplayList on the panel fills the rows each time it opens.
"""
from menu_parts import button, call, rect, text_obj

PANEL = "replaysPanel"
ROWS = 10  # as many as the save folder keeps


def _panel():
    me = "Canvas/" + PANEL
    rows = []
    for i in range(ROWS):
        y = 230 - i * 50
        # Rows start hidden (the list shows one per kept replay), so the note can use their place.
        rows.append({"name": f"row{i}", "active": False, "components": [rect(0, y, 1160, 44), {"type": "Image", "sprite": "stats"}],
                     "children": [text_obj("caption", "", -170, 0, 780, 44, 18, "left"),
                                  button(f"Watch({i})", 360, 0, 160, 40, "button",
                                          [call(me, "ReplayList.Watch", i)], "WATCH", 18),
                                  button(f"Delete({i})", 500, 0, 110, 40, "button",
                                          [call(me, "ReplayList.Delete", i)], "DELETE", 18)]})
    return {
        "name": PANEL,
        "active": False,
        "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            {"type": "Image", "sprite": "dialog_bg"},
            {"type": "ReplayList",
             "rows": [f"{me}/row{i}" for i in range(ROWS)],
             "captions": [f"{me}/row{i}/caption" for i in range(ROWS)],
             "watchButtons": [f"{me}/row{i}/Watch({i})" for i in range(ROWS)],
             "emptyNote": me + "/empty",
             "message": me + "/message"},
        ],
        "children": [text_obj("title", "REPLAYS", 0, 300, 600, 70, 40)] + rows + [
            text_obj("empty", "No replays yet: every level you play is kept here.", 0, 100, 900, 50, 24),
            text_obj("message", "", 0, -270, 900, 40, 20),
            button("BtnCloseReplays", 0, -320, 200, 60, "button", [call(me, "GameObject.SetActive", False)], "CLOSE", 22),
        ],
    }


def build(canvas, find):
    """Adds the REPLAYS button to Canvas/profile and the replays screen to the canvas, in place."""
    kids = canvas["children"]
    profile = kids[find(kids, "profile")]
    row = profile["children"]
    # The bottom row: EDIT PROFILE on the left, REPLAYS on the right.
    edit = row[find(row, "BtnEditProfile")]
    next(c for c in edit["components"] if c["type"] == "UiRect")["position"] = [-180, -300]
    btn = button("BtnReplays", 180, -300, 300, 70, "button", [call("Canvas/" + PANEL, "GameObject.SetActive", True)],
                  "REPLAYS", 22)
    names = [c["name"] for c in row]
    if "BtnReplays" in names:
        row[names.index("BtnReplays")] = btn
    else:
        row.insert(names.index("BtnEditProfile") + 1, btn)
    names = [c["name"] for c in kids]
    if PANEL in names:
        kids[names.index(PANEL)] = _panel()
    else:
        kids.insert(names.index("profile") + 1, _panel())
