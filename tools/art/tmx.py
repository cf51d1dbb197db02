"""A small level builder and the TMX/TSX writer.

Levels are authored in tiles with y counted up from the bottom of the map (the game's own
convention), then written as orthogonal Tiled maps. Solid tiles go twice into the map: into
the hidden "collision" layer that the game turns into bodies (in a level with hollow rock,
only the tiles that something could touch), and, auto-tiled with grass edges, into the
visible "ground" layer. Layer data can be written in every encoding Tiled
writes; zstd frames are produced here directly (as stored blocks), so no compressor beyond
Python's own is needed.
"""

import base64
import gzip
import os
import struct
import zlib
from xml.sax.saxutils import quoteattr

import world as W

FLIP_H = 0x80000000
FLIP_V = 0x40000000

# Player rectangle per sport: (width, height) in pixels. The body origin sits at the
# rectangle's centre, so the height is twice the distance from the origin to the lowest
# point of the body (plus a little air, so it drops onto the ground at the start).
PLAYER_RECT = {
    "Run": (76, 112), "Jump": (76, 112), "Warrior": (76, 112), "Shoot": (76, 112), "Cycle": (60, 112),
    "Fly": (88, 58), "Pilot": (142, 58), "Racer": (182, 112), "Ski": (64, 68),
}


def zstd_frame(data):
    """A valid zstd frame that stores `data` in raw blocks."""
    out = bytearray(struct.pack("<I", 0xFD2FB528))
    out.append(0xA0)  # 4-byte content size, single segment, no checksum, no dictionary
    out += struct.pack("<I", len(data))
    block = 128 * 1024
    pos = 0
    while True:
        chunk = data[pos:pos + block]
        pos += len(chunk)
        last = 1 if pos >= len(data) else 0
        header = last | (0 << 1) | (len(chunk) << 3)
        out += struct.pack("<I", header)[:3]
        out += chunk
        if last:
            break
    return bytes(out)


class Level:
    def __init__(self, name, sport, width, height, world, tsx=True):
        self.name, self.sport, self.w, self.h, self.world = name, sport, width, height, world
        self.tsx = tsx
        self.props = [("sport", "string", sport)]
        self.layers = []        # [name, grid, props, encoding]
        self.layer_by_name = {}
        self.objects = []       # (group, dict)
        self.solid = [[False] * width for _ in range(height)]
        self.use_class = False
        self.version = "1.8"
        self.terrain_points = []
        self.hollow = False
        for name_, props_ in (("far", [("z", "int", "1")]), ("ground", []), ("collision", [("collision", "bool", "true")]),
                              ("pickups", [("pickups", "bool", "true")]), ("front", [("z", "int", "9")])):
            self.layer(name_, props_)

    # ---- layers ---------------------------------------------------------------------------
    def layer(self, name, props=(), encoding="csv", before=None):
        grid = [[0] * self.w for _ in range(self.h)]
        entry = [name, grid, list(props), encoding]
        if before and before in self.layer_by_name:
            idx = [l[0] for l in self.layers].index(before)
            self.layers.insert(idx, entry)
        else:
            self.layers.append(entry)
        self.layer_by_name[name] = entry
        return grid

    def drop_layer(self, name):
        entry = self.layer_by_name.pop(name)
        self.layers.remove(entry)

    def encode(self, name, encoding):
        self.layer_by_name[name][3] = encoding

    def set(self, layer, x, y, tile, flags=0):
        """tile is a tile index of the world sheet (gid - 1); y counts up from the bottom."""
        if 0 <= x < self.w and 0 <= y < self.h:
            self.layer_by_name[layer][1][self.h - 1 - y][x] = 0 if tile is None else ((tile + 1) | flags)

    def get(self, layer, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.layer_by_name[layer][1][self.h - 1 - y][x]
        return 0

    # ---- building blocks ------------------------------------------------------------------
    def fill(self, x0, x1, y0, y1):
        """Solid rectangle of columns x0..x1-1 and rows y0..y1-1."""
        for x in range(max(0, x0), min(self.w, x1)):
            for y in range(max(0, y0), min(self.h, y1)):
                self.solid[y][x] = True

    def ground(self, x0, x1, top):
        self.fill(x0, x1, 0, top)

    def hollow_rock(self):
        """Solid tiles that nothing can touch stay out of the collision layer: the game makes a
        body of every collision tile, and each body costs every physics step, asleep or not.
        They still draw in the ground layer, so the rock looks the same."""
        self.hollow = True

    def clear(self, x0, x1, y0, y1):
        for x in range(max(0, x0), min(self.w, x1)):
            for y in range(max(0, y0), min(self.h, y1)):
                self.solid[y][x] = False

    def logic_tile(self, x, y, tile, flags=0, visual=True):
        """A tile with its own properties (slope, spikes, wall...) in the collision layer,
        shown in the ground layer too unless the game draws it another way."""
        self.set("collision", x, y, tile, flags)
        if visual and "ground" in self.layer_by_name:
            self.set("ground", x, y, tile, flags)

    def slope(self, x, y, down=False, ceiling=False):
        flags = (FLIP_H if down else 0) | (FLIP_V if ceiling else 0)
        self.logic_tile(x, y, W.T_SLOPE, flags)

    def spikes(self, x0, x1, y, tile=W.T_SPIKES):
        for x in range(x0, x1):
            self.logic_tile(x, y, tile)

    def pit(self, x0, x1, y):
        for x in range(x0, x1):
            self.logic_tile(x, y, W.T_PIT)

    def wall(self, x, y, n=1):
        for k in range(n):
            self.logic_tile(x, y + k, W.T_WALL)

    def barrel(self, x, y):
        self.set("collision", x, y, W.T_DESTRUCT)

    def pickup(self, x, y, kind):
        tile = {"coin": W.T_COIN, "feather": W.T_FEATHER, "invincible": W.T_STAR, "pistol": W.T_AMMO,
                "grenade": W.T_GRENADE}[kind]
        self.set("pickups", x, y, tile)

    def coins(self, x0, x1, y, step=1):
        for x in range(x0, x1, step):
            self.pickup(x, y, "coin")

    def coin_arc(self, x0, y0, n, rise):
        for i in range(n):
            t = i / max(1, n - 1)
            self.pickup(x0 + i, y0 + int(round(rise * 4 * t * (1 - t))), "coin")

    def deco(self, x, y, tile, layer="far", flags=0):
        self.set(layer, x, y, tile, flags)

    def tree(self, x, y, layer="far"):
        self.deco(x, y, W.T_TRUNK, layer)
        self.deco(x, y + 1, W.T_CROWN, layer)

    def terrain_point(self, x, y, terminal=False):
        if "terrain" not in self.layer_by_name:
            self.layer("terrain", [("terrain", "bool", "true")], before="pickups")
        self.set("terrain", x, y, W.T_TEND if terminal else W.T_TPOINT)
        self.terrain_points.append((x, y, terminal))

    def prop(self, name, value, kind="string"):
        self.props.append((name, kind, str(value)))

    # ---- objects --------------------------------------------------------------------------
    def obj(self, otype, x, y, w, h, props=None, group="objects", name=""):
        """x, y: lower-left corner in pixels, y up from the bottom of the map."""
        self.objects.append((group, dict(type=otype, x=x, y=y, w=w, h=h, props=props or [], name=name)))

    def player(self, tx, ty):
        w, h = PLAYER_RECT[self.sport]
        self.obj("Player", tx * 32 + 16 - w // 2, ty * 32 + 2, w, h, name="player")

    def chest(self, tx, ty, props=None, height=36, lift=6):
        """The goal; it drops `lift` pixels onto the ground and settles there."""
        self.obj("Chest", tx * 32 - 16, ty * 32 + lift, 64, height, props, name="goal")

    def hoop(self, tx, ty, metres):
        """A hoop whose post (1, 3 or 6 m) stands on row ty; the ring opens above it."""
        self.obj("Hoop", tx * 32 + 8, ty * 32, 16, metres * 32, name="hoop")
        for k in range(metres):
            self.deco(tx, ty + k, W.T_POST, "front")

    # Lines of a message longer than this run off both edges of the 480-point design screen.
    MESSAGE_LINE = 26

    def message(self, tx, ty, text, pause=False, height=12):
        for line in text.split("$"):
            assert len(line) <= self.MESSAGE_LINE, "%s: message line too wide: %r" % (self.name, line)
        props = [("trigger", "string", "message"), ("message", "string", text)]
        if pause:
            props.append(("pause", "bool", "true"))
        self.obj("Trigger", tx * 32, ty * 32, 32, height * 32, props, group="triggers", name="message")

    def clear_message(self, tx, ty, height=12):
        self.obj("Trigger", tx * 32, ty * 32, 32, height * 32, [("trigger", "string", "message")], group="triggers",
                 name="clear message")

    def enemy(self, kind, tx, ty, suffix=""):
        size = {"Bird": (32, 32), "Dragon": (58, 60), "Cannon": (40, 36)}[kind]
        self.obj("Enemy.%s%s" % (kind, suffix), tx * 32 + 16 - size[0] // 2, ty * 32 + 1, size[0], size[1],
                 group="enemies", name=kind.lower())

    def death_area(self, x0, y0, x1, y1, props=None):
        self.obj("Death", x0 * 32, y0 * 32, (x1 - x0) * 32, (y1 - y0) * 32,
                 [("death", "bool", "true")] + (props or []), group="hazards", name="death")

    # ---- output ---------------------------------------------------------------------------
    def _rock(self, x, y):
        return self.solid[y][x] and self.get("collision", x, y) in (0, W.T_FILL + 1)

    def _sealed(self, x, y):
        """Whether nothing can be at this cell: plain rock, or beyond an edge of the map that rock
        runs all along, so that nothing leaves the map there."""
        if y < 0 or y >= self.h:
            edge = 0 if y < 0 else self.h - 1
            return all(self._rock(column, edge) for column in range(self.w))
        if x < 0 or x >= self.w:
            edge = 0 if x < 0 else self.w - 1
            return all(self._rock(edge, row) for row in range(self.h))
        return self._rock(x, y)

    def _enclosed(self, x, y):
        """Rock whose eight neighbours are all sealed: a body there could never be touched."""
        return all(self._sealed(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)

    def _autotile(self):
        enclosed = {(x, y) for y in range(self.h) for x in range(self.w)
                    if self.hollow and self.solid[y][x] and self._enclosed(x, y)}
        for y in range(self.h):
            for x in range(self.w):
                if not self.solid[y][x]:
                    continue
                if self.get("collision", x, y) == 0 and (x, y) not in enclosed:
                    self.set("collision", x, y, W.T_FILL)
                if "ground" in self.layer_by_name and self.get("ground", x, y) == 0:
                    above = y + 1 < self.h and (self.solid[y + 1][x] or self.get("collision", x, y + 1))
                    self.set("ground", x, y, W.T_FILL if above else W.T_TOP)

    def _data(self, grid, encoding):
        flat = [g for row in grid for g in row]
        if encoding == "csv":
            rows = [",".join(str(g) for g in row) for row in grid]
            return ' <data encoding="csv">\n' + ",\n".join(rows) + "\n</data>\n"
        if encoding == "xml":
            return " <data>\n" + "".join('  <tile gid="%d"/>\n' % g if g else "  <tile/>\n" for g in flat) + " </data>\n"
        raw = struct.pack("<%dI" % len(flat), *flat)
        comp = ""
        if encoding == "base64-zlib":
            raw, comp = zlib.compress(raw, 9), ' compression="zlib"'
        elif encoding == "base64-gzip":
            raw, comp = gzip.compress(raw, 9, mtime=0), ' compression="gzip"'
        elif encoding == "base64-zstd":
            raw, comp = zstd_frame(raw), ' compression="zstd"'
        return ' <data encoding="base64"%s>\n   %s\n  </data>\n' % (comp, base64.b64encode(raw).decode())

    def _props_xml(self, props, indent):
        if not props:
            return ""
        pad = " " * indent
        out = pad + "<properties>\n"
        for name, kind, value in props:
            t = "" if kind == "string" else ' type="%s"' % kind
            out += '%s <property name=%s%s value=%s/>\n' % (pad, quoteattr(name), t, quoteattr(value))
        return out + pad + "</properties>\n"

    def write(self, level_dir):
        self._autotile()
        tiles_png = "tiles_%s.png" % self.world
        lines = ['<?xml version="1.0" encoding="UTF-8"?>\n']
        n_layers = len(self.layers) + len({g for g, _ in self.objects})
        lines.append('<map version="%s" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
                     'width="%d" height="%d" tilewidth="32" tileheight="32" infinite="0" nextlayerid="%d" '
                     'nextobjectid="%d">\n' % (self.version, self.w, self.h, n_layers + 1, len(self.objects) + 1))
        lines.append(self._props_xml(self.props, 1))
        if self.tsx:
            lines.append(' <tileset firstgid="1" source="tiles_%s.tsx"/>\n' % self.world)
        else:
            lines.append(tileset_xml(self.world, tiles_png, embedded=True))
        lid = 1
        for name, grid, props, enc in self.layers:
            lines.append(' <layer id="%d" name=%s width="%d" height="%d">\n' % (lid, quoteattr(name), self.w, self.h))
            lines.append(self._props_xml(props, 2))
            lines.append(self._data(grid, enc))
            lines.append(" </layer>\n")
            lid += 1
        oid = 1
        groups = []
        for g, _ in self.objects:
            if g not in groups:
                groups.append(g)
        H = self.h * 32
        for g in groups:
            lines.append(' <objectgroup id="%d" name=%s>\n' % (lid, quoteattr(g)))
            lid += 1
            for gg, o in self.objects:
                if gg != g:
                    continue
                attr = "class" if self.use_class else "type"
                top = H - o["y"] - o["h"]
                head = ' <object id="%d" name=%s %s=%s x="%g" y="%g" width="%g" height="%g"' % (
                    oid, quoteattr(o["name"]), attr, quoteattr(o["type"]), o["x"], top, o["w"], o["h"])
                oid += 1
                if o["props"]:
                    lines.append(" " + head + ">\n" + self._props_xml(o["props"], 3) + "  </object>\n")
                else:
                    lines.append(" " + head + "/>\n")
            lines.append(" </objectgroup>\n")
        lines.append("</map>\n")
        path = os.path.join(level_dir, self.name + ".tmx")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("".join(lines))
        return path


def tileset_xml(world, image, embedded=False):
    head = '<tileset %sname="%s" tilewidth="32" tileheight="32" tilecount="32" columns="8">\n' % (
        'firstgid="1" ' if embedded else 'version="1.8" tiledversion="1.8.2" ', world)
    body = ' <image source="%s" width="256" height="128"/>\n' % image
    for idx in sorted(W.TILE_PROPS):
        body += ' <tile id="%d">\n  <properties>\n' % idx
        for k, v in W.TILE_PROPS[idx].items():
            body += '   <property name=%s value=%s/>\n' % (quoteattr(k), quoteattr(v))
        body += "  </properties>\n </tile>\n"
    if embedded:
        return " " + head + "".join(" " + l + "\n" for l in body.rstrip("\n").split("\n")) + " </tileset>\n"
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + head + body + "</tileset>\n"


def write_tileset(level_dir, world):
    with open(os.path.join(level_dir, "tiles_%s.tsx" % world), "w", encoding="utf-8", newline="\n") as f:
        f.write(tileset_xml(world, "tiles_%s.png" % world))
