#!/usr/bin/python3
"""Writes art/, the small content tree of the terrain tests: an app profile whose one-level
catalogue names a sky background and the hill texture (so every map gets them), the blocks
tileset, a player profile and the maps. The hill texture is 32 x 64 texels: a green top band of
16 rows over soil whose right half is darker, so the screenshot shows the texture hanging from
the curve and repeating along it. Run from anywhere: /usr/bin/python3 tests/data/game/terrain/make_fixtures.py
"""
import pathlib
import shutil

from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent
ART = HERE / "art"
LEVEL_ART = HERE.parent / "level" / "art"

PLAIN, TERRAIN, TERMINAL = 1, 6, 7

APP_PROFILE = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>attributes</key>
	<dict>
		<key>levels</key>
		<array>
			<string>unused</string>
			<array>
				<string>hill</string>
				<string>sky</string>
				<string>ground</string>
			</array>
		</array>
	</dict>
</dict>
</plist>
"""


def write(name, text):
    path = ART / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def level_map(name, rows, player_column=0):
    """A Run map of 32-point blocks whose only tile layer is a terrain layer with these rows."""
    height = len(rows)
    width = len(rows[0])
    data = ",\n".join(",".join(str(gid) for gid in row) for row in rows)
    write("levels/%s.tmx" % name, """<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" tilewidth="32" tileheight="32" infinite="0">
 <properties>
  <property name="sport" value="Run"/>
 </properties>
 <tileset firstgid="1" source="../../../level/art/tiles/blocks.tsx"/>
 <layer name="ground" width="%d" height="%d">
  <properties>
   <property name="terrain" value="true"/>
  </properties>
  <data encoding="csv">
%s
</data>
 </layer>
 <objectgroup id="90" name="players">
  <object id="90" type="Player" x="%d" y="0" width="32" height="32"/>
 </objectgroup>
</map>
""" % (width, height, width, height, data, player_column * 32))


def main():
    if ART.exists():
        shutil.rmtree(ART)
    write("profiles/App profile.plist", APP_PROFILE)
    for profile in ("Run profile.plist", "ProbeRun profile.plist"):
        write("profiles/" + profile, (LEVEL_ART / "profiles" / profile).read_text())
    (ART / "backgrounds").mkdir(parents=True, exist_ok=True)
    Image.new("RGB", (48, 32), (120, 180, 235)).save(ART / "backgrounds" / "sky.jpg", quality=95)

    texture = Image.new("RGB", (32, 64))
    for y in range(64):
        for x in range(32):
            if y < 16:
                colour = (60, 170, 60)
            elif x < 16:
                colour = (150, 100, 50)
            else:
                colour = (90, 50, 20)
            texture.putpixel((x, y), colour)
    (ART / "terrain").mkdir(parents=True, exist_ok=True)
    texture.save(ART / "terrain" / "ground.jpg", quality=100, subsampling=0)

    _ = 0
    # Five points, the third terminal: islands of three and two points.
    level_map("split", [[_, _, TERMINAL, _, _],
                        [_, TERRAIN, _, TERRAIN, _],
                        [TERRAIN, _, _, _, TERRAIN]])
    # One point, at its tile's centre.
    level_map("single", [[_, _, _],
                         [_, TERRAIN, _]])
    # One island of five points over a valley: the screenshot's hill.
    level_map("hill", [[_, TERRAIN, _, _, TERRAIN],
                       [TERRAIN, _, _, TERRAIN, _],
                       [_, _, TERRAIN, _, _]])
    # Two islands 34 tiles apart, the player at the first: the second, built whole, is off screen.
    apart = [[_] * 40 for row in range(3)]
    apart[2][0], apart[1][1], apart[0][2] = TERRAIN, TERRAIN, TERMINAL
    apart[1][37], apart[0][38], apart[2][39] = TERRAIN, TERRAIN, TERRAIN
    level_map("apart", apart)
    # No terrain at all, for islands the tests build by hand.
    level_map("plain", [[_, _],
                        [PLAIN, PLAIN]])


if __name__ == "__main__":
    main()
