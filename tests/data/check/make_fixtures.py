#!/usr/bin/python3
"""Writes art/, the tiny content tree of the check command's tests: one app profile with a
one-level catalogue, one player profile with a sprite sheet and a sound, a map with an external
tileset and terrain, an animated background named through the app profile, the HUD bar, both
fonts and the files the code names. Every file in it is one the check loads, so the tests can
count them. Run from anywhere: /usr/bin/python3 tests/data/check/make_fixtures.py
"""
import pathlib
import plistlib
import shutil
import subprocess

from PIL import Image

ART = pathlib.Path(__file__).resolve().parent / "art"


def write(name, data):
    path = ART / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data.encode() if isinstance(data, str) else data)
    return path


def image(name, size, colour, **options):
    path = ART / name
    path.parent.mkdir(parents=True, exist_ok=True)
    Image.new("RGB" if name.endswith(".jpg") else "RGBA", size, colour).save(path, **options)


def plist(name, value):
    write(name, plistlib.dumps(value, sort_keys=False))


def sound(name):
    path = ART / name
    path.parent.mkdir(parents=True, exist_ok=True)
    # -R keeps sox's output the same on every run.
    subprocess.run(["sox", "-R", "-n", "-r", "8000", "-c", "1", str(path), "synth", "0.05", "sine", "440"], check=True)


def profiles():
    plist("profiles/App profile.plist", {"attributes": {
        "levels": ["one", ["one", ["dusk", "glow"], "hills"]],
        "hud": {"bar": "hud/bar.png"},
        "player": ["Hero"],
        "backgrounds/dusk.jpg": {"filename": "backgrounds/sky*.jpg", "delay": "0.5", "random": "false"},
    }})
    plist("profiles/Hero profile.plist", {
        "spritesheets": ["sprites/hero.plist"],
        "sprites": {"idle": "hero_idle.png"},
        "animations": {"run": {"format": "hero_run%d.png", "frameCount": 2, "delay": 0.1}},
        "sounds": {"jump": "sounds/jump.wav"},
    })


def sheet():
    frames = {}
    for index, name in enumerate(["hero_idle.png", "hero_run0.png", "hero_run1.png"]):
        frames[name] = {"frame": "{{%d,0},{4,4}}" % (index * 4), "offset": "{0,0}", "rotated": False,
                        "sourceColorRect": "{{0,0},{4,4}}", "sourceSize": "{4,4}"}
    plist("sprites/hero.plist", {"frames": frames, "metadata": {
        "format": 2, "textureFileName": "hero.png", "size": "{12,4}"}})
    image("sprites/hero.png", (12, 4), (200, 80, 40, 255))


def level():
    write("levels/tiles.tsx", """<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="tiles" tilewidth="4" tileheight="4" tilecount="2" columns="2">
 <image source="tiles.png" width="8" height="4"/>
 <tile id="1">
  <properties>
   <property name="terrain" value="1"/>
  </properties>
 </tile>
</tileset>
""")
    image("levels/tiles.png", (8, 4), (90, 160, 60, 255))
    write("levels/one.tmx", """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="2" tilewidth="4" tileheight="4" infinite="0" nextlayerid="3" nextobjectid="2">
 <properties>
  <property name="sport" value="Run"/>
  <property name="music" value="sounds/tune.ogg"/>
 </properties>
 <tileset firstgid="1" source="tiles.tsx"/>
 <layer id="1" name="ground" width="4" height="2">
  <properties>
   <property name="terrain" value="1"/>
  </properties>
  <data encoding="csv">
0,0,0,0,
2,1,1,2
</data>
 </layer>
 <objectgroup id="2" name="objects">
  <object id="1" type="Player" x="4" y="0" width="4" height="4"/>
 </objectgroup>
</map>
""")


def main():
    shutil.rmtree(ART, ignore_errors=True)
    profiles()
    sheet()
    level()
    for frame in range(2):
        image("backgrounds/sky%d.jpg" % frame, (12, 8), (100, 150 + 40 * frame, 230))
    image("backgrounds/glow.jpg", (12, 8), (250, 180, 120))
    image("terrain/hills.jpg", (8, 8), (120, 90, 50))
    image("hud/bar.png", (6, 2), (255, 128, 0, 255))
    for size in (48, 96):
        write("fonts/Haet%d.fnt" % size, """info face="Haet" size=%d
common lineHeight=6 base=5 scaleW=8 scaleH=8 pages=1
page id=0 file="Haet%d_0.png"
chars count=1
char id=65 x=0 y=0 width=4 height=5 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15
""" % (size, size))
        image("fonts/Haet%d_0.png" % size, (8, 8), (255, 255, 255, 255))
    for half in ("front", "back"):
        image("sprites/hoop/1%s.png" % half, (4, 8), (230, 40, 40, 255))
    image("sprites/iceBlock.png", (4, 4), (200, 230, 255, 255))
    for name in ("sounds/jump.wav", "sounds/tune.ogg", "checkpoint.wav", "thump.mp3", "daytime.mp3"):
        sound(name)


if __name__ == "__main__":
    main()
