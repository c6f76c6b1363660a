"""The victory banner of the town's dance: while the mission's dance plays, a "VICTORY!" title
burns at the top of the screen. A camera (RenderParticleCamera) watches a small stage of
flames and flashes 300 m above the dance, out of every view, and draws what it sees into the
picture under the title, so the flames rise over the interface.

The stage rides in the dance object, so it appears with the dance (the flashes burst, the flames
burn for the dance's 5 s) and goes with it; the picture rides in the dance's skip button, which
shows and hides with the dance. generate_env1.py calls place() once with its own module (for
its helpers) and the scene's object list; this module only adds to them.
"""

STAGE_HEIGHT = 300  # m above the dance: beyond what the dance camera or the player sees
FLAMES_X = [-3.0, -2.0, -1.0, 0.0, 1.0, 2.0, 3.0]
FLASHES = [(-2.2, 0.6), (0.0, 1.0), (2.2, 0.6)]


def _find(objects, path):
    names = path.split("/")
    found = next(o for o in objects if o["name"] == names[0])
    for n in names[1:]:
        found = next(c for c in found.get("children", []) if c["name"] == n)
    return found


def place(g, objects):
    stage = g.obj("VictoryStage", position=(0, STAGE_HEIGHT, 0), children=[
        g.obj("StageCamera", [g.comp("RenderParticleCamera", imageResolution=[256, 128],
                                     targetImage="Canvas/skip/victoryFlames")], position=(0, 0, -3.5)),
        *[g.obj(f"flame_{i}", position=(x, -1.7, 0)) for i, x in enumerate(FLAMES_X)],
        # Bursts of light as the dance starts (no blast: its smoke would smudge the sky and it
        # would scorch the square below).
        *[g.obj(f"flash_{i}", position=(x, y, 0.5)) for i, (x, y) in enumerate(FLASHES)],
    ])
    _find(objects, "Dance").setdefault("children", []).append(stage)
    # Meant as effects: the scene check lets these names through.
    g.EFFECT_PATHS.update({f"Dance/VictoryStage/flame_{i}" for i in range(len(FLAMES_X))} |
                          {f"Dance/VictoryStage/flash_{i}" for i in range(len(FLASHES))})
    # Over the screen's top middle, from the skip button's place in the bottom right corner
    # (its centre 1170, 60 reference px from the bottom left).
    # The camera's picture by name, as the camera's behaviour names it when the dance starts.
    picture = "rt:Dance/VictoryStage/StageCamera:256x128:d32"
    banner = g.obj("victoryFlames", [g.rect((640 - 1170, 560 - 60), (560, 280)), g.image(picture, raycast=False)], [
        g.label_obj("title", "VICTORY!", (0, -30), (560, 90), font=72, color=(1, 0.86, 0.35, 1))])
    skip = None
    for o in objects:
        if o["name"] == "Canvas":
            skip = next(c for c in o["children"] if c["name"] == "skip")
    skip.setdefault("children", []).append(banner)
