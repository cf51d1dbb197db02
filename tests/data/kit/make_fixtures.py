#!/usr/bin/python3
"""Writes the sprite-sheet and profile fixtures of the kit's sprite and animation tests.
Run from anywhere: /usr/bin/python3 tests/data/kit/make_fixtures.py

Every frame is an 8 x 8 cell of sheets/heroes.png, at the cell its place in FRAMES gives, so the
tests can tell frames apart by their rect. Change FRAMES and the tests together.
"""
import pathlib
import plistlib

from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent
SHEETS = HERE / "sheets"
PROFILES = HERE / "profiles"
CELL = 8
COLUMNS = 8

FRAMES = [
    "hero_idle.png", "hero_jump.png", "walk0.png", "walk1.png", "walk2.png", "coin00.png", "coin01.png",
    "left0.png", "left1.png", "right0.png", "right1.png", "run0.png", "run1.png", "run2.png", "run3.png",
]

# The sheets and profiles of the frame-numbering cases: a sequence from 0, one from 1, one with a gap.
RUN_SHEETS = {
    "RunFrom0": ["run0.png", "run1.png", "run2.png"],
    "RunFrom1": ["run1.png", "run2.png", "run3.png"],
    "RunGap": ["run0.png", "run2.png"],
}


def cell(name):
    index = FRAMES.index(name)
    return (index % COLUMNS) * CELL, (index // COLUMNS) * CELL


def sheet(names):
    frames = {}
    for name in names:
        x, y = cell(name)
        frames[name] = {"x": x, "y": y, "width": CELL, "height": CELL, "offsetX": 0.0, "offsetY": 0.0,
                        "originalWidth": CELL, "originalHeight": CELL}
    return {"frames": frames, "metadata": {"format": 0, "textureFileName": "heroes.png"}}


def write_plist(path, value):
    path.write_bytes(plistlib.dumps(value, sort_keys=False))


def texture():
    image = Image.new("RGBA", (COLUMNS * CELL, 2 * CELL), (0, 0, 0, 0))
    for index, _ in enumerate(FRAMES):
        x, y = (index % COLUMNS) * CELL, (index // COLUMNS) * CELL
        colour = (index * 16 % 256, 255 - index * 16 % 256, 128, 255)
        for dy in range(CELL):
            for dx in range(CELL):
                image.putpixel((x + dx, y + dy), colour)
    image.save(SHEETS / "heroes.png")


def sprites_profile():
    walk = {"format": "walk%d.png", "frameCount": 3}
    # The sheets come last in the file: loading must read them before the frames it names anyway.
    return {
        "sprites": {
            "idle": "hero_idle.png",
            "coin": {"format": "coin%02d.png", "frameCount": 2, "offsetX": 0, "offsetY": 4, "scale": "0.5"},
            "ignored": ["hero_idle.png"],
            "marker": {"offsetX": 2.5, "offsetY": 0, "loop": "false"},
        },
        "animations": {
            "walk": walk,
            "slow": dict(walk, delay=0.5),
            "fast": dict(walk, delay=0.001),
            "steady": dict(walk, delay=0.1),
            "turn": {"format": "%s%d.png", "frameCount": 2, "directions": {"a": "left", "b": "right"}},
            "jump": {"list": ["hero_jump.png", ["walk0.png"], "hero_idle.png"], "offsetX": 3, "offsetY": -1, "random": "yes"},
            "still": {"format": "hero_idle.png", "frameCount": 2, "offsetX": 0, "offsetY": 0, "loop": "true"},
            "wave": [{"format": "walk%d.png", "frameCount": 1}, "junk", {"list": ["hero_idle.png", "walk1.png"]}],
            "mixed": [{"format": "%s%d.png", "frameCount": 1, "directions": {"l": "left"}}, {"format": "walk%d.png",
                                                                                          "frameCount": 2}],
            "none": "text",
        },
        "attributes": {"title": "Sprites"},
        "spritesheets": ["sheets/heroes.plist", {"not": "a sheet"}],
    }


def main():
    SHEETS.mkdir(exist_ok=True)
    texture()
    write_plist(SHEETS / "heroes.plist", sheet([name for name in FRAMES if not name.startswith("run")]))
    for name, frames in RUN_SHEETS.items():
        write_plist(SHEETS / (name + ".plist"), sheet(frames))
        write_plist(PROFILES / ("%s profile.plist" % name),
                    {"spritesheets": ["sheets/%s.plist" % name],
                     "sprites": {"run": {"format": "run%d.png", "frameCount": 3}}})
    # No "attributes" section: the derived ones get a dictionary of their own.
    write_plist(PROFILES / "Bare profile.plist",
                {"spritesheets": ["sheets/heroes.plist"],
                 "animations": {"walk": {"format": "walk%d.png", "frameCount": 3, "offsetY": 4}}})
    write_plist(PROFILES / "Sprites profile.plist", sprites_profile())


if __name__ == "__main__":
    main()
