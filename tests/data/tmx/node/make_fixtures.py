#!/usr/bin/python3
"""Writes the drawing fixtures: render.tmx and the tileset images it uses.

Every tile image is asymmetric (a gradient across, a marker in its top-left corner, a stripe along
its top edge), so that each of the eight flip combinations draws differently. The map uses:
  arrows.png    an ordinary sheet of 4 x 2 tiles of 16 pixels (GIDs 1 to 8);
  spaced.png    a sheet with a margin of 2 and a spacing of 1, 3 x 2 tiles (GIDs 9 to 14);
  tall.png      two tiles of 16 x 24, larger than the map's cells, with a tile offset (GIDs 15, 16);
  pic-a.png, pic-b.png
                an image collection of a 16 x 16 and a 32 x 16 image (GIDs 17, 18);
and layers with every flip, a hidden layer, layers with opacity and one with a (positive) offset.
"""
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
H = 0x80000000
V = 0x40000000
D = 0x20000000
FLIPS = [0, H, V, H | V, D, D | H, D | V, D | H | V]


def tile(width, height, base):
    image = Image.new("RGBA", (width, height))
    for y in range(height):
        for x in range(width):
            colour = (base[0], base[1] * x // width + 40, base[2] * y // height + 40, 255)
            if y < 2:
                colour = (20, 20, 20, 255)
            if x < 5 and 2 <= y < 7:
                colour = (255, 255, 255, 255)
            if x == width - 1 and y == height - 1:
                colour = (0, 0, 0, 0)
            image.putpixel((x, y), colour)
    return image


def sheet(path, columns, rows, width, height, margin, spacing, bases):
    image = Image.new("RGBA", (2 * margin + columns * width + (columns - 1) * spacing,
                               2 * margin + rows * height + (rows - 1) * spacing), (255, 0, 255, 255))
    for index, base in enumerate(bases):
        column, row = index % columns, index // columns
        image.paste(tile(width, height, base), (margin + column * (width + spacing), margin + row * (height + spacing)))
    image.save(os.path.join(HERE, path))
    return image.size


def csv(width, height, cells):
    rows = []
    for row in range(height):
        rows.append(",".join(str(cells.get((column, row), 0)) for column in range(width)))
    return ",\n".join(rows)


def layer(identifier, name, cells, attributes=""):
    return (' <layer id="%d" name="%s" width="10" height="8"%s>\n  <data encoding="csv">\n%s\n</data>\n </layer>\n'
            % (identifier, name, attributes, csv(10, 8, cells)))


def main():
    arrows = sheet("arrows.png", 4, 2, 16, 16, 0, 0,
                   [(200, 150, 100), (60, 200, 150), (120, 90, 200), (230, 210, 60),
                    (180, 60, 200), (60, 160, 200), (140, 140, 140), (250, 120, 60)])
    spaced = sheet("spaced.png", 3, 2, 16, 16, 2, 1,
                   [(220, 60, 60), (60, 220, 60), (60, 60, 220), (220, 220, 60), (220, 60, 220), (60, 220, 220)])
    tall = sheet("tall.png", 2, 1, 16, 24, 0, 0, [(240, 180, 90), (90, 240, 180)])
    tile(16, 16, (250, 250, 120)).save(os.path.join(HERE, "pic-a.png"))
    tile(32, 16, (120, 250, 250)).save(os.path.join(HERE, "pic-b.png"))

    flips = {}
    for column, flags in enumerate(FLIPS):
        flips[(column, 0)] = 1 | flags
        flips[(column, 1)] = 6 | flags
    flips[(8, 0)] = 9
    flips[(9, 0)] = 14 | H
    flips[(8, 1)] = 11 | D
    flips[(9, 1)] = 13 | V | H
    spaced_cells = {(column, 2): 9 + column for column in range(6)}
    spaced_cells.update({(column, 3): (9 + column) | FLIPS[column + 1] for column in range(6)})
    tall_cells = {}
    for index, column in enumerate(range(0, 10, 2)):
        tall_cells[(column, 5)] = 15 | FLIPS[index]
        tall_cells[(column, 7)] = 16 | FLIPS[index + 3]
    pictures = {(1, 6): 17, (3, 6): 18 | H, (6, 6): 17 | D | V, (8, 4): 18 | V}
    hidden = {(column, 4): 3 for column in range(10)}
    shifted = {(column, 3): 2 | FLIPS[column - 4] for column in range(6, 10)}

    with open(os.path.join(HERE, "render.tmx"), "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                  '<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
                  'width="10" height="8" tilewidth="16" tileheight="16" infinite="0" nextlayerid="7" nextobjectid="1">\n')
        out.write(' <tileset firstgid="1" name="arrows" tilewidth="16" tileheight="16" tilecount="8" columns="4">\n'
                  '  <image source="arrows.png" width="%d" height="%d"/>\n </tileset>\n' % arrows)
        out.write(' <tileset firstgid="9" name="spaced" tilewidth="16" tileheight="16" spacing="1" margin="2" '
                  'tilecount="6" columns="3">\n  <image source="spaced.png" width="%d" height="%d"/>\n </tileset>\n'
                  % spaced)
        out.write(' <tileset firstgid="15" name="tall" tilewidth="16" tileheight="24" tilecount="2" columns="2">\n'
                  '  <tileoffset x="1" y="-2"/>\n  <image source="tall.png" width="%d" height="%d"/>\n </tileset>\n'
                  % tall)
        out.write(' <tileset firstgid="17" name="pictures" tilewidth="32" tileheight="16" tilecount="2" columns="0">\n'
                  '  <grid orientation="orthogonal" width="1" height="1"/>\n'
                  '  <tile id="0">\n   <image width="16" height="16" source="pic-a.png"/>\n  </tile>\n'
                  '  <tile id="1">\n   <image width="32" height="16" source="pic-b.png"/>\n  </tile>\n </tileset>\n')
        out.write(layer(1, "flips", flips))
        out.write(layer(2, "spaced", spaced_cells))
        out.write(layer(3, "tall", tall_cells))
        out.write(layer(4, "hidden", hidden, ' visible="0"'))
        out.write(layer(5, "pictures", pictures, ' opacity="0.6"'))
        out.write(layer(6, "shifted", shifted, ' opacity="0.8" offsetx="3" offsety="5"'))
        out.write('</map>\n')


if __name__ == "__main__":
    main()
