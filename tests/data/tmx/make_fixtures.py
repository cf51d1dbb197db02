#!/usr/bin/python3
"""Rebuilds the derived TMX fixtures from level.tmx, the hand-written map (CSV layer data).

Tiled itself writes the derived files, so the reader is tested against what Tiled really saves:
  level-xml.tmx, level-base64.tmx, level-zlib.tmx, level-gzip.tmx, level-zstd.tmx
      the same map re-saved by Tiled with its layer data as <tile> elements, raw base64 and
      base64 compressed with zlib, gzip and zstd (Tiled keeps the format a map is loaded with);
  level.tiled.json
      Tiled's JSON export of level.tmx with templates detached and tilesets embedded, the reference
      for `ridgeplay-tool tmx`;
  props.png, tilesets/ground.png
      the 64 x 32 tileset images (eight 16-pixel tiles), written here without any image library.
class-names.tmx, tilesets/ground.tsx and templates/enemy.tx are hand-written and left alone.

Needs Tiled (`tiled`); runs it with QT_QPA_PLATFORM=offscreen. Tiled rewrites relative paths when
it saves into another directory, so every file is written next to level.tmx.
"""
import os
import re
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ENCODINGS = {
    "xml": "",
    "base64": ' encoding="base64"',
    "zlib": ' encoding="base64" compression="zlib"',
    "gzip": ' encoding="base64" compression="gzip"',
    "zstd": ' encoding="base64" compression="zstd"',
}


def write_png(path, colours):
    width, height = 64, 32
    rows = b""
    for y in range(height):
        rows += b"\x00"
        for x in range(width):
            colour = colours[(y // 16) * 4 + x // 16]
            if x % 16 == y % 16:
                colour = (0, 0, 0)
            rows += bytes(colour) + b"\xff"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def tiled(*arguments):
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run(["tiled", *arguments], cwd=HERE, env=environment, check=True, stderr=subprocess.DEVNULL)


def as_tile_elements(match):
    gids = [int(value) for value in match.group(1).replace("\n", "").split(",")]
    return "<data>" + "".join('<tile gid="%d"/>' % gid if gid else "<tile/>" for gid in gids) + "</data>"


def main():
    write_png(os.path.join(HERE, "props.png"),
              [(200, 60, 60), (60, 200, 60), (60, 60, 200), (200, 200, 60),
               (200, 60, 200), (60, 200, 200), (120, 120, 120), (250, 250, 250)])
    write_png(os.path.join(HERE, "tilesets", "ground.png"),
              [(120, 80, 40), (90, 160, 60), (200, 200, 60), (140, 140, 140),
               (80, 60, 30), (60, 120, 40), (180, 180, 40), (100, 100, 100)])
    with open(os.path.join(HERE, "level.tmx")) as source:
        master = re.sub(r'<data encoding="csv">\n(.*?)\n</data>', as_tile_elements, source.read(), flags=re.S)
    for name, attributes in ENCODINGS.items():
        scratch = "scratch-%s.tmx" % name
        with open(os.path.join(HERE, scratch), "w") as out:
            out.write(master.replace("<data>", "<data%s>" % attributes))
        try:
            tiled("--export-map", "tmx", scratch, "level-%s.tmx" % name)
        finally:
            os.remove(os.path.join(HERE, scratch))
    tiled("--detach-templates", "--embed-tilesets", "--export-map", "json", "level.tmx", "level.tiled.json")


if __name__ == "__main__":
    main()
