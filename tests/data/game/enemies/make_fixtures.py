#!/usr/bin/python3
"""Writes the sprite sheet, tiles, background and profiles of the enemy and projectile tests.
Run from anywhere: /usr/bin/python3 tests/data/game/enemies/make_fixtures.py

The maps under art/levels are written by hand (flat and stuck are shots in the sports "Jump" and
"Cycle"). Every frame is a cell of art/sheets/enemies.png in a colour of its own, 32 x 32 but for the
dragon's, which are as tall as the shipped ones: an object tells the sides it touches things on by its
sprite's height, and a dragon must not take the ground under it for a wall. The tests never look at
pixels, only at which frames and sounds are used.
"""
import pathlib
import plistlib

from PIL import Image

ART = pathlib.Path(__file__).resolve().parent / "art"
CELL = 32

# Frames by owner; an owner's animations number their frames from 0.
FRAMES = {
    "bird": ["idle0", "sleep0", "sleep1", "fly0", "fly1", "die0", "die1", "smoke0", "smoke1"],
    "cannon": ["idle0", "sleep0", "sleep1", "fire0", "fire1"],
    "dragon": ["idle0", "sleep0", "sleep1", "run0", "run1", "die0", "die1", "smoke0", "smoke1"],
    "runner": ["standing0"],
    "shot": ["blue0", "blue1", "gold0", "gold1", "ball0", "ball1", "grenade0", "grenade1"],
    "barrel": ["idle0", "idle1"],
}
NAMES = ["%s_%s.png" % (owner, frame) for owner, frames in FRAMES.items() for frame in frames]
SIZES = {"dragon": (64, 80)}

# Tile ids of tiles/blocks.tsx (GID = id + 1): a plain box, a wall only dragons meet, a destructible
# barrel and a decoration.
TILES = [{}, {"wall": "true"}, {"destructible": "true"}, {}]


def write_plist(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(plistlib.dumps(value, sort_keys=False))


def colour(index):
    return (40 + index * 37 % 200, 200 - index * 23 % 180, 60 + index * 53 % 190, 255)


def sheet():
    # One row of cells per owner, as wide and tall as its frames.
    placed = {}
    top = 0
    for owner, frames in FRAMES.items():
        width, height = SIZES.get(owner, (CELL, CELL))
        for index, frame in enumerate(frames):
            placed["%s_%s.png" % (owner, frame)] = (index * width, top, width, height)
        top += height
    image = Image.new("RGBA", (max(x + w for x, _, w, _ in placed.values()), top), (0, 0, 0, 0))
    frames = {}
    for index, name in enumerate(NAMES):
        x, y, width, height = placed[name]
        image.paste(colour(index), (x, y, x + width, y + height))
        frames[name] = {"x": x, "y": y, "width": width, "height": height, "offsetX": 0.0, "offsetY": 0.0,
                        "originalWidth": width, "originalHeight": height}
    (ART / "sheets").mkdir(parents=True, exist_ok=True)
    image.save(ART / "sheets" / "enemies.png")
    write_plist(ART / "sheets" / "enemies.plist",
                {"frames": frames, "metadata": {"format": 0, "textureFileName": "enemies.png"}})


def tiles():
    image = Image.new("RGBA", (len(TILES) * CELL, CELL), (0, 0, 0, 0))
    for index in range(len(TILES)):
        image.paste(colour(index * 3 + 1), (index * CELL, 0, (index + 1) * CELL, CELL))
    (ART / "tiles").mkdir(parents=True, exist_ok=True)
    image.save(ART / "tiles" / "blocks.png")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<tileset version="1.8" name="blocks" tilewidth="32" tileheight="32" tilecount="%d" columns="%d">'
             % (len(TILES), len(TILES)),
             ' <image source="blocks.png" width="%d" height="32"/>' % (len(TILES) * CELL)]
    for index, properties in enumerate(TILES):
        if not properties:
            continue
        lines.append(' <tile id="%d">' % index)
        lines.append('  <properties>')
        lines.extend('   <property name="%s" value="%s"/>' % item for item in properties.items())
        lines.append('  </properties>')
        lines.append(' </tile>')
    lines.append('</tileset>')
    (ART / "tiles" / "blocks.tsx").write_text("\n".join(lines) + "\n")


def background():
    (ART / "backgrounds").mkdir(parents=True, exist_ok=True)
    Image.new("RGB", (16, 16), (120, 170, 220)).save(ART / "backgrounds" / "sky.jpg", quality=90)


def animation(owner, name, count, delay=0.1):
    return {"format": "%s_%s%%d.png" % (owner, name), "frameCount": count, "delay": delay}


def enemy(owner, radius, animations, sounds):
    return {
        "attributes": {"radius": radius, "bounce": 0.0},
        "spritesheets": ["sheets/enemies.plist"],
        "sprites": {"idle": "%s_idle0.png" % owner},
        "animations": {name: animation(owner, name, 2) for name in animations},
        "sounds": sounds,
    }


def projectile(attributes, animations, sounds):
    return {"attributes": attributes, "spritesheets": ["sheets/enemies.plist"], "animations": animations,
            "sounds": sounds}


def profiles():
    folder = ART / "profiles"
    write_plist(folder / "App profile.plist", {"attributes": {
        "obstacles": {"spacing": "10", "opening": "3"},
        "levels": ["unused", ["any", "sky"]],
        # Each dragon picks one of two profiles that differ only in name and radius.
        "DragonProfile": ["DragonRed", "DragonGreen"],
        "BirdProfile": "Bird",
    }})
    # A started runner keeps its place: a "runSpeed" of 0 would read as absent.
    write_plist(folder / "Runner profile.plist", {
        "attributes": {"runSpeed": 0.001},
        "spritesheets": ["sheets/enemies.plist"],
        "sprites": {"standing": "runner_standing0.png"},
    })
    write_plist(folder / "Bird profile.plist", enemy(
        "bird", 0.5, ["sleep", "fly", "die", "smoke"], {"fly": "sounds/caw.wav", "die": "sounds/squawk.wav"}))
    # Without "die" and "smoke": a cannon dies silently.
    write_plist(folder / "Cannon profile.plist", enemy("cannon", 0.55, ["sleep", "fire"], {}))
    for name, radius in (("DragonRed", 0.5), ("DragonGreen", 0.45)):
        write_plist(folder / ("%s profile.plist" % name), enemy(
            "dragon", radius, ["sleep", "run", "die", "smoke"],
            {"dragon": "sounds/growl.wav", "die": "sounds/roar_die.wav"}))
    # Speed and life time are left to the class defaults.
    write_plist(folder / "Projectile profile.plist", projectile(
        {"radius": 8.0, "destructor": "true", "blastRadius": 1, "targetSolids": "true", "miss": "miss"},
        {"animation": [animation("shot", "blue", 2), animation("shot", "gold", 2)]},
        {"fire": "sounds/zap.wav", "hit": "sounds/tick.wav", "destroy": "sounds/boom.wav",
         "miss": "sounds/clack.wav"}))
    write_plist(folder / "CannonBall profile.plist", projectile(
        {"radius": 8.0, "speed": 224.0, "lifetime": 3.2, "destructor": "false", "targetSolids": "true"},
        {"animation": animation("shot", "ball", 2)},
        {"fire": "sounds/cannon.wav", "hit": "sounds/thump.wav"}))
    # Found only as "Grenade" + the sport of the level.
    write_plist(folder / "GrenadeRun profile.plist", projectile(
        {"radius": 9.0, "speed": 480.0, "lifetime": 2.5, "destructor": "true", "targetSolids": "true",
         "gravityRatio": 0.67, "firePosX": 0.25, "firePosY": 0.75},
        {"animation": animation("shot", "grenade", 2)},
        {"fire": "sounds/toss.wav", "hit": "sounds/boom.wav"}))
    # The gravity ratios of the other two sports: grenades that fly straight, and ones that stay put.
    for sport, ratio in (("Jump", 0.0), ("Cycle", -1.0)):
        write_plist(folder / ("Grenade%s profile.plist" % sport), projectile(
            {"radius": 9.0, "speed": 480.0, "lifetime": 2.5, "gravityRatio": ratio},
            {"animation": animation("shot", "grenade", 2)}, {"fire": "sounds/toss.wav"}))
    write_plist(folder / "Destructible profile.plist", {
        "spritesheets": ["sheets/enemies.plist"],
        "animations": {"idle": animation("barrel", "idle", 2, 0.15)},
    })


def main():
    sheet()
    tiles()
    background()
    profiles()


if __name__ == "__main__":
    main()
