"""The level list's icons: each level button of the level selection gets the picture of its
level (content/images/level_icon_<n>.png, written by content/images/make_images.py) above its
number. The icon goes right after the lock overlay, which stays the button's first child (the
level selection finds it there); it sits left of the padlock's corner so a locked level still
shows its padlock."""


def add_level_icons(canvas, find, rect):
    panel = canvas["children"][find(canvas["children"], "levelSelectionPanel")]
    scroll = panel["children"][find(panel["children"], "levelScrollRect")]
    content = scroll["children"][find(scroll["children"], "content")]
    for button in content["children"]:
        name = button["name"]
        if not name.startswith("GetClickLevelID("):
            continue
        n = int(name[len("GetClickLevelID("):-1])
        kids = button["children"]
        icon = {"name": "icon", "components": [rect(-18, 16, 80, 80),
                                               {"type": "Image", "sprite": f"level_icon_{n}", "raycastTarget": False}]}
        names = [c["name"] for c in kids]
        if "icon" in names:
            kids[names.index("icon")] = icon
        else:
            kids.insert(names.index("lock") + 1, icon)
        label = kids[find(kids, "label")]
        for c in label["components"]:
            if c["type"] == "UiRect":
                c["position"], c["size"] = [0, -52], [160, 48]
            if c["type"] == "Text":
                c["fontSize"] = 30
