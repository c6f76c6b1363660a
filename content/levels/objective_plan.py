"""What each campaign level of 1 to 100 asks of the player besides its kills: the one plan that
content/levels/generate_level_tables.py (the bomb tables) and the level scenes' builder
content/scenes/common/level_scene.py (the layouts of every environment) both follow, so the tables and the layouts always agree. docs/levels.md has the
rules. Deterministic: no randomness, no clock.

Kinds:
  kills    every soldier down, nothing else
  boss     every fifth level: the boss comes last (its intro names it)
  bomb     plant a bomb at a site, then detonate it from the detonation zone
  bombs2   two bomb sites; the detonation zone opens when both are planted
  chain    a waypoint chain leads to the bomb site and on to the detonation zone
  door     after the last kill, stand in the door zone until the door opens; it ends the level
  key      a key to find on the way
  keydoor  a key to find, then the door
"""
LEVELS = 100

# Levels whose end opens a panel of their own (med kits, grenades, the free gun, the rate prompt,
# a performance note, the final screen). A door ends its level on the mission complete screen
# itself, which would pass that panel by: doors go only to the other levels.
PANEL_LEVELS = {
    1, 4, 8, 14, 19, 28, 33, 38, 43, 48, 53, 59, 66, 72, 79, 84, 89, 94, 99,
    3, 7, 13, 18, 22, 27, 31, 36, 41, 46, 51, 57, 63, 68, 73, 78, 82, 88, 93, 97,
    2,
    5, 11, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95,
    6, 23, 39, 52, 71, 87, 98,
    100,
}

# Levels 1..12 are laid out by hand: 1 is a plain first fight; 2..4 send the player across the
# place (a chain, a bomb site in the first building, two bomb sites), so a level is a walk as well
# as a fight; 5, the first boss level, has a bomb to plant in the building where the boss's men
# wait (its fight alone is over in under a minute); 6..12 show one device each. From 13 on the
# kinds follow CYCLE, skipping a kind that the level cannot take or that its neighbour already has.
HAND_MADE = {1: "kills", 2: "chain", 3: "bomb", 4: "bombs2", 5: "bomb", 6: "bomb", 7: "bombs2", 8: "chain",
             9: "door", 10: "boss", 11: "key", 12: "keydoor"}
CYCLE = ["bomb", "key", "bombs2", "door", "chain", "kills", "keydoor"]
DOOR_KINDS = ("door", "keydoor")


def has_boss(level):
    return level % 5 == 0


def _plan():
    kinds = dict(HAND_MADE)
    at = 0
    prev = kinds[max(HAND_MADE)]
    for level in range(max(HAND_MADE) + 1, LEVELS + 1):
        if has_boss(level):
            kinds[level] = prev = "boss"
            continue
        for step in range(len(CYCLE)):
            k = CYCLE[(at + step) % len(CYCLE)]
            if k == prev or (k in DOOR_KINDS and level in PANEL_LEVELS):
                continue
            break
        kinds[level] = prev = k
        at = (CYCLE.index(k) + 1) % len(CYCLE)
    return kinds


PLAN = _plan()


def kind(level):
    return PLAN[level]


def bombs_to_plant(level):
    """Bomb sites of the level (the HUD's bomb icons)."""
    return {"bomb": 1, "chain": 1, "bombs2": 2}.get(kind(level), 0)


def bombs_held(level):
    """The level's bombInLevel: what keeps the placement manager from ending the level on its
    last kill. A door level holds one, which its door's own result screen ends."""
    return bombs_to_plant(level) or (1 if kind(level) in DOOR_KINDS else 0)


def crates(level):
    """Weapon crates (each gives the rounds of every weapon back): one from level 6, one more for
    every 8 soldiers the level draws at least."""
    return 0 if level <= 5 else 1 + (level // 2 + 3) // 8


def boss_of_its_own(level):
    """A BossAIScript boss beside a barrel it can kick: level 10 and every twentieth level."""
    return level == 10 or (level % 20 == 0)
