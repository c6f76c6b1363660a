#!/usr/bin/env python3
"""Writes content/levels/LevelTables.json: the per-level tables of levels 1 to 100.

The file holds, per component class, the fields a level scene gives that component:
LevelPlacementManager (first batch, soldiers, bosses, bombs, cutscene lists),
MissionCompleteHandler (cash reward) and BombIconHolderScript (bombs to plant, the HUD's bomb
icons). The bombs follow the objective plan the level layouts follow too (objective_plan.py). A level scene's generator copies each record into its
component. docs/levels.md explains the curve. Deterministic: no randomness, no clock.

    python3 content/levels/generate_level_tables.py          # rewrites the file
    python3 content/levels/generate_level_tables.py --check  # fails when the file is stale
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # no cache folder next to the content
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import objective_plan  # noqa: E402

LEVELS = 100


def soldiers_at_least(level):
    # The level draws its soldier count as random [0, 2) + level / 2 + 3.
    return level // 2 + 3


def has_boss(level):
    return level % 5 == 0


def first_batch(level):
    # One soldier at a time in levels 1-9 (each death brings the next one in from the edge,
    # so a first level lasts about a minute), one more every ten levels from 10, at most six at
    # once; always fewer than the level's ordinary soldiers, so replacements (and the boss)
    # still come. Level 10's batch is also that of every level a player goes on to from it with
    # the next-level button (the spawner sizes it by the level chosen in the list).
    n = min(1 + level // 10, 6)
    ordinary = soldiers_at_least(level) - (1 if has_boss(level) else 0)
    return max(1, min(n, ordinary - 1))


def reward(level):
    # 1000 for levels 1-5, 500 more every five levels; a boss level pays 500 extra.
    # Multiples of 500 so the counting display lands on the amount paid.
    return 1000 + 500 * ((level - 1) // 5) + (500 if has_boss(level) else 0)


def tables():
    levels = range(1, LEVELS + 1)
    return {
        "LevelPlacementManager": {
            "enemyToSpawnAtFirst": [first_batch(l) for l in levels],
            "EnemiesInlevel": [soldiers_at_least(l) for l in levels],
            "bossInLevel": [1 if has_boss(l) else 0 for l in levels],
            "bombInLevel": [objective_plan.bombs_held(l) for l in levels],
            # level numbers - 1 that open with a staged scene; at most one per level
            "bossCutSceneId": [l - 1 for l in levels if has_boss(l)],
            "helicopterCutSceneId": [l - 1 for l in levels if l % 5 == 3],
            "rotationCutSceneId": [l - 1 for l in levels if l % 5 == 1],
        },
        "MissionCompleteHandler": {
            "RewardedAmount": [reward(l) for l in levels],
        },
        "BombIconHolderScript": {
            "bombPlantationInLevel": [objective_plan.bombs_to_plant(l) for l in levels],
        },
    }


def render(data):
    # One table per line keeps diffs readable.
    lines = ["{"]
    classes = list(data.items())
    for ci, (cls, fields) in enumerate(classes):
        lines.append(f' "{cls}": {{')
        items = list(fields.items())
        for fi, (name, values) in enumerate(items):
            comma = "," if fi < len(items) - 1 else ""
            lines.append(f'  "{name}": {json.dumps(values, separators=(", ", ": "))}{comma}')
        lines.append(" }" + ("," if ci < len(classes) - 1 else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "LevelTables.json")
    text = render(tables())
    if "--check" in sys.argv:
        with open(out, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{out} is stale: run {sys.argv[0]}", file=sys.stderr)
                return 1
        return 0
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
