"""The player's kit in the town scene: the grenade, dagger and smoke buttons with their stocks
and refill bars, the med-kit button, the scope slider, slow motion, the weapon list with one
weapon per catalogue number, smoke grenades lying in the town to pick up, the thrown dagger.

generate_env1.py calls place() once with its own module (for its helpers) and the scene's
object and template lists, after it has built them; this module only adds to them and
changes the fields it owns, so the town generator stays as it is.
"""

# Weapon number -> the first-person framework's weapon name (content/prefabs/Player.json).
WEAPON_NAMES = [
    "2Pistol",           # 0 starter weapon
    "9Kriss_Vector",     # 1 Kriss Vector
    "3Shotgun",          # 2 shotgun
    "4Famas_F1",         # 3 FAMAS F1
    "4AssaultRifle",     # 4 MP5
    "5AK47",             # 5 AK-47
    "6HeavyMachineGun",  # 6 heavy machine gun
    "7GatlingGun",       # 7 Gatling gun
    "8M249",             # 8 M249
    "2Pistol",           # 9 grenade pack: thrown from the grenade button, never a weapon in hand
    "1Knife",            # 10 knife
    "1Maze",             # 11 Maze (the level start reads 11 as 0)
    "1Sword",            # 12 sword
]

# Weapon -> (shot clip, reload clip): each gun sounds like itself (the window build makes a
# gunshot of every "shot" name, pitched by its other words).
GUN_CLIPS = [
    ("2Pistol", "pistol_shot", "reload_click_1"), ("9Kriss_Vector", "kriss_smg_shot", "reload_click_1"),
    ("3Shotgun", "shotgun_shot", "reload_click_2"), ("4Famas_F1", "famas_rifle_shot", "reload_click_3"),
    ("4AssaultRifle", "mp5_smg_shot", "reload_click_1"), ("5AK47", "ak_rifle_shot", "reload_click_3"),
    ("6HeavyMachineGun", "hmg_heavy_shot", "reload_click_2"), ("7GatlingGun", "gatling_shot", "reload_click_2"),
    ("8M249", "m249_lmg_shot", "reload_click_3"), ("8AssaultSniper", "sniper_shot", "reload_click_1"),
    ("11GrenadeLauncherGun123", "launcher_shot", "reload_click_2"), ("1Knife", "knife_swish", ""),
    ("1Maze", "maze_swish", ""), ("1Sword", "sword_swish", ""),
]

# Smoke grenades lying in the town: on crates and by walls off the avenues (x, y, z).
SMOKE_SPOTS = [(8.6, 0.15, -13.4), (-12.5, 0.15, 21.0), (24.0, 0.15, -6.0), (-27.0, 0.15, -12.0)]


def _find(objects, path):
    names = path.split("/")
    level = objects
    found = None
    for n in names:
        found = next((o for o in level if o["name"] == n), None)
        if found is None:
            raise KeyError(path)
        level = found.get("children", [])
    return found


def _component(o, type_):
    return next(c for c in o.get("components", []) if c["type"] == type_)


def _refill_bar(g, name):
    # A bar under the button that fills left to right while the button is off.
    return g.obj(name, [g.rect((0, -52), (84, 10)), g.image("bar", (0.1, 0.1, 0.1, 0.75), False)], [
        g.obj("fill", [g.rect((0, 0), (80, 6)), g.comp("Image", sprite="bar", fillAmount=1, fillMethod="horizontal",
                                                     raycastTarget=False, color=[0.95, 0.8, 0.3, 1])])])


def _grenade_controls(g):
    ctl = "Canvas/HUD/grenades"
    br = g.BOTTOM_RIGHT
    grenade = g.hud_button("btnGrenade", "", (-300, 425), (90, 90), [g.call(ctl, "GranadeController.ThrowGrande")],
                           (0, 0), children=[
                               # The grenade picture sits two levels in: emptied when the stock runs out.
                               g.obj("icon", [g.rect((0, 0), (64, 64))], [
                                   g.obj("picture", [g.rect((0, 0), (64, 64)), g.image("grenade", raycast=False)])]),
                               g.label_obj("count", "0", (30, 30), (40, 26), font=18),
                               _refill_bar(g, "refill")])
    dagger = g.hud_button("btnDaggerGrenade", "DAGGER", (-300, 425), (90, 90),
                          [g.call(ctl, "GranadeController.ThrowGrandeDaggerMode")], (0, 0), 16, active=False,
                          children=[g.label_obj("count", "0", (30, 30), (40, 26), font=18),
                                    _refill_bar(g, "refill")])
    smoke = g.hud_button("btnSmokeGrenade", "SMOKE", (-410, 425), (90, 90),
                         [g.call(ctl, "GranadeController.ThrowSmoke")], (0, 0), 16,
                         children=[g.label_obj("count", "0", (30, 30), (40, 26), font=18),
                                   _refill_bar(g, "refill")])
    # The word sits under the stock's count, so the two never share the button's top corner.
    for b in (dagger, smoke):
        for c in b["children"][0]["components"]:
            if c["type"] == "UiRect":
                c["position"], c["size"] = [0, -20], [86, 30]
    controller = g.comp("GranadeController", btnGrenade=f"{ctl}/btnGrenade", daggerGrenade=f"{ctl}/btnDaggerGrenade",
                        smokeGrenade=f"{ctl}/btnSmokeGrenade", progressBar=f"{ctl}/btnGrenade/refill/fill",
                        daggerProgressBar=f"{ctl}/btnDaggerGrenade/refill/fill",
                        smokeProgressBar=f"{ctl}/btnSmokeGrenade/refill/fill", nogrenadeSprite="grenade_empty",
                        btnFire=f"{g.CTRL}/btnFire1", grenadeQuantity=f"{ctl}/btnGrenade/count",
                        daggerGrenades=f"{ctl}/btnDaggerGrenade/count", smokeText=f"{ctl}/btnSmokeGrenade/count")
    return g.obj("grenades", [g.rect((0, 0), (0, 0), br), controller], [grenade, dagger, smoke])


def _med_kit(g):
    kits = "Canvas/HUD/medKits"
    pulse = g.comp("Animator", defaultState="idle", states=[
        {"name": "idle", "clip": "medkit_idle", "length": 1.0, "loop": True},
        {"name": "HealthButtonAnim", "clip": "medkit_pulse", "length": 0.6, "loop": True}])
    # Bottom right, in the column of the aim button between it and the smoke grenade, clear of
    # the aiming area (with the screen's bottom-left corner as anchor it sat off the screen).
    button = g.hud_button("btnMedKit", "", (-160, 400), (90, 90), [g.call(kits, "MedKits.MedKitUsed")], g.BOTTOM_RIGHT,
                          extra=[pulse], children=[
                              g.obj("icon", [g.rect((0, 0), (60, 60)), g.image("medkit", raycast=False)]),
                              g.label_obj("count", "0", (30, 30), (40, 26), font=18)])
    using = g.obj("kitUsed", [g.rect((400, -47), (120, 40), g.TOP_LEFT),  # beside the health bar g.text("+100", 28, color=(0.4, 1, 0.4, 1)),
                              g.comp("Animator", defaultState="KitMinusANimation", states=[
                                  {"name": "KitMinusANimation", "clip": "medkit_minus", "length": 1.0,
                                   "loop": False}])], active=False)
    refused = g.obj("healthHigh", [g.rect((0, 150), (600, 44), g.BOTTOM),  # under the aiming area
                                   g.text("Health is still high: keep your med kits for later", 22)], active=False)
    holder = g.comp("MedKits", player="Player", kitButton=f"{kits}/btnMedKit", kit=f"{kits}/kitUsed",
                    kittextss=f"{kits}/btnMedKit/count", HealthText=f"{kits}/healthHigh")
    return g.obj("medKits", [g.rect(stretch=True), holder], [button, using, refused])


def _scope_slider(g):
    # Hidden until the player zooms in (SniperScript shows it while zoomed); the slider draws
    # its own track, fill and knob.
    return g.obj("scopeSlider", [g.rect((-70, 0), (44, 420), g.RIGHT), g.image("slider"),
                                 g.comp("Slider", minValue=9, maxValue=60, value=15, onValueChanged=[
                                     g.call("Kit", "SniperScript.ScopeZoomAdjusterTo")])],
                 active=False)


def _dagger_template(g):
    # A short fuse and a small blast: the dagger hurts whoever it lands beside.
    return g.obj("Dagger", [g.comp("SphereCollider", radius=0.05), g.comp("Rigidbody", mass=0.3),
                            g.comp("ThrownGrenade", fuse=0.45),
                            g.comp("Explosion", radius=1.6, damage=5, falloff=False, force=0, shake=0)])


# Hens peck about the square; two civilians walk the north and east avenues (x, y, z).
HENS = [
    ("hen_0", [(6, 0, 6), (10, 0, -6), (4, 0, 11)]),  # clear of the planters (a waypoint in one is off the mesh)
    ("hen_1", [(-6, 0, 10.5), (-11, 0, -4), (-5, 0, -11)]),
]
CIVILIANS = [
    ("civilian_0", [(0, 0, 20), (2, 0, 31), (-3, 0, 26)]),
    ("civilian_1", [(20, 0, 0), (31, 0, 2), (26, 0, -3)]),
]
CIVILIAN_CRIES = ["civilian_cry_1", "civilian_cry_2"]


def _harmless(g, name, points, human):
    """A walker of Townsfolk and its waypoints, a group of TownsfolkWaypoints (fixed places in
    the town: they do not move with the walker)."""
    path = f"Townsfolk/{name}"
    marks = g.obj(name, children=[g.obj(f"waypoint_{i}", position=p) for i, p in enumerate(points)])
    fields = dict(waypoints=[f"TownsfolkWaypoints/{name}/waypoint_{i}" for i in range(len(points))], isHuman=human)
    kids = [g.obj("body", [g.comp("CapsuleCollider", radius=0.3 if human else 0.2, height=1.7 if human else 0.4,
                                  center=[0, 0.85 if human else 0.2, 0]),
                           # Kinematic: the collider moves with its walker.
                           g.comp("Rigidbody", isKinematic=True, mass=2 if not human else 60),
                           g.comp("AnimalCharacterDamage", AIComponent=path)], tag="Hen")]
    if human:
        fields["CivillianMaleClips"] = list(CIVILIAN_CRIES)
    else:
        fields["smoke"] = f"{path}/feathers"
        kids.append(g.obj("feathers", active=False, position=(0, 0.3, 0)))
    anim = g.comp("Animator", defaultState="walk", states=[
        {"name": "walk", "clip": ("civilian" if human else "hen") + "_walk", "length": 1.0, "loop": True}])
    comps = [g.comp("NavMeshAgent", speed=1.3 if human else 0.8, radius=0.3, stoppingDistance=0.5), anim,
             g.comp("AudioSource", clip="" if human else "hen_cluck", playOnAwake=False),
             g.comp("MyAnimalController", **fields)]
    return g.obj(name, comps, kids, position=points[0]), marks


def place(g, objects, templates, spots=None):
    """`spots` gives another place's own: "smoke" (the grenades lying about), "vane" (where the
    weather vane turns, None for none), "hens" and "civilians" (walkers and their waypoints);
    the town's are the default."""
    spots = spots or {}
    hud = _find(objects, "Canvas/HUD")
    kids = hud["children"]
    i = next(n for n, o in enumerate(kids) if o["name"] == "grenades")
    kids[i] = _grenade_controls(g)
    kids.append(_med_kit(g))
    kids.append(_scope_slider(g))

    offer = _find(objects, "Canvas/lowHealthOffer")
    offer.setdefault("components", []).append(g.comp("RewardedVideoToRefileHealtScript"))

    # Melee levels: one stab drops a soldier (health 5), 12 the boss (60, about 6 s of
    # stabbing); the soldiers' guns deal 30 % of their damage to the runner with the knife, who
    # crosses open ground to every one of them (at 60 % the autopilot lost most levels from 8 on).
    bootstrap = _component(_find(objects, "Bootstrap"), "StartGame")
    bootstrap["meleeStrikeDamage"] = 5
    bootstrap["meleeSoldierGunScale"] = 0.3

    switcher = _component(_find(objects, "Player"), "SwtichingWeaponsScript")
    switcher["weaponsID"] = list(WEAPON_NAMES)
    switcher["weaponNameArray"] = list(WEAPON_NAMES)
    player = _find(objects, "Player")
    player["components"].append(g.comp("PlayerGunSounds", source="Player/WeaponSounds", clips=[
        {"weapon": w, "shot": shot, "reload": reload} for w, shot, reload in GUN_CLIPS]))

    objects.append(g.obj("Kit", [
        g.comp("SniperScript", FieldOfViewSetting=9, deaultScopeZoomAmount=15, zoomAdjuster="Canvas/HUD/scopeSlider"),
        g.comp("TimeManager", slowdownFactor=0.05, slowdownLength=2, enabled=False)]))
    # An unthrown grenade: its fuse never runs out, and the renderer draws it as a body.
    objects.append(g.obj("PickUps", children=[
        g.obj(f"grenade_{n}", [g.comp("BoxCollider", size=[0.3, 0.3, 0.3]), g.comp("ThrownGrenade", fuse=1e9),
                               g.comp("SpinLogic")],  # turning slowly, to catch the eye
              tag="SmokeGrenade", position=p)
        for n, p in enumerate(spots.get("smoke", SMOKE_SPOTS))]))
    templates.append(_dagger_template(g))
    # A thrown grenade is gone 3.5 s after the throw whatever becomes of its fuse.
    grenade = next(t for t in templates if t["name"] == "Grenade")
    grenade["components"].append(g.comp("GrenadeDestroyer"))
    # The weather vane on the fountain: a few gusts in the first 6 s, then a steady breeze.
    vane = spots.get("vane", (0, 3.2, 0))
    if vane:
        objects.append(g.obj("WeatherVane", [g.comp("Rotator", speed=1, curve=[
            {"time": 0, "value": 0.2}, {"time": 2, "value": 1.5}, {"time": 4, "value": -0.6},
            {"time": 6, "value": 0.2}])], position=vane))

    walkers = [_harmless(g, name, points, False) for name, points in spots.get("hens", HENS)]
    walkers += [_harmless(g, name, points, True) for name, points in spots.get("civilians", CIVILIANS)]
    objects.append(g.obj("Townsfolk", children=[w for w, _ in walkers]))
    objects.append(g.obj("TownsfolkWaypoints", children=[m for _, m in walkers]))
    gun_clips = [(shot, 0.4) for _, shot, _ in GUN_CLIPS]
    for clip, length in [("hen_cluck", 0.5)] + [(c, 1.0) for c in CIVILIAN_CRIES] + gun_clips:
        if all(n != clip for n, _ in g.CLIPS):
            g.CLIPS.append((clip, length))
