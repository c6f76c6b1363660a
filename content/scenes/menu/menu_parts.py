"""The main menu generator's small builders, shared by make_menu_scene.py and the screens it
adds from modules of their own (access_menu.py, replay_list.py)."""


def rect(x, y, w, h):
    return {"type": "UiRect", "position": [x, y], "size": [w, h]}


def text_obj(name, text, x, y, w, h, size, align="center"):
    return {"name": name, "components": [rect(x, y, w, h), {"type": "Text", "text": text, "fontSize": size,
                                                            "alignment": align}]}


def label(text, w, h, size, align="center"):
    """A button's label, filling it."""
    return text_obj("label", text, 0, 0, w, h, size, align)


def button(name, x, y, w, h, sprite, calls, text, size=22):
    return {"name": name,
            "components": [rect(x, y, w, h), {"type": "Image", "sprite": sprite}, {"type": "Button", "onClick": calls}],
            "children": [label(text, w, h, size)]}


def call(target, op, arg=None):
    c = {"target": target, "call": op}
    if arg is not None:
        c["arg"] = arg
    return c


def find(children, name):
    for i, c in enumerate(children):
        if c["name"] == name:
            return i
    raise SystemExit(f"MainMenu: no object {name!r}")


def set_child(children, obj, after):
    """Puts `obj` in place of its namesake, or after the child named `after`."""
    names = [c["name"] for c in children]
    if obj["name"] in names:
        children[names.index(obj["name"])] = obj
    else:
        children.insert(names.index(after) + 1, obj)
