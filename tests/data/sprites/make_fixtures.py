#!/usr/bin/python3
"""Writes the image and sprite-sheet fixtures of the sprites tests, and the seed corpora of the image
and sprite-sheet fuzz harnesses. Run from anywhere: /usr/bin/python3 tests/data/sprites/make_fixtures.py

The pixel values here are the ones the tests expect, so change both together.
"""
import io
import pathlib
import plistlib
import struct
import zlib

from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
IMAGE_SEEDS = ROOT / "fuzz" / "image" / "corpus"
SHEET_SEEDS = ROOT / "fuzz" / "spritesheet" / "corpus"

RGBA_PIXELS = [
    (255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0), (10, 20, 30, 40),
    (255, 255, 255, 255), (0, 0, 0, 255), (128, 64, 32, 200), (1, 2, 3, 4),
]


def save(image, name, **options):
    image.save(HERE / name, **options)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_file(width, height, color_type, bit_depth, chunks, interlace=0):
    header = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, interlace)
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + b"".join(chunks) + png_chunk(b"IEND", b"")


def interlaced_rgb(width, height, pixel):
    """An Adam7-interlaced 8-bit RGB PNG; PIL writes no interlaced files."""
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    raw = bytearray()
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        ys = range(y0, height, dy)
        if not xs or not ys:
            continue
        for y in ys:
            raw.append(0)
            for x in xs:
                raw.extend(pixel(x, y))
    return png_file(width, height, 2, 8, [png_chunk(b"IDAT", zlib.compress(bytes(raw)))], interlace=1)


def images():
    rgba = Image.new("RGBA", (4, 2))
    rgba.putdata(RGBA_PIXELS)
    save(rgba, "rgba.png")

    # Two bits per index, with per-index alpha in tRNS: 255, 128, 0 and (missing) opaque.
    palette = Image.new("P", (4, 2))
    palette.putpalette([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])
    palette.putdata([0, 1, 2, 3, 3, 2, 1, 0])
    save(palette, "palette.png", bits=2, transparency=b"\xff\x80\x00")

    gray = Image.new("L", (4, 2))
    gray.putdata([0, 85, 170, 255, 255, 170, 85, 0])
    save(gray, "gray.png")

    # 16-bit samples that are multiples of 257 scale to 8 bits exactly: 0, 64, 128, 255.
    gray16 = Image.new("I;16", (4, 1))
    gray16.putdata([0, 64 * 257, 128 * 257, 65535])
    save(gray16, "gray16.png")

    gray_alpha = Image.new("LA", (2, 1))
    gray_alpha.putdata([(100, 50), (200, 255)])
    save(gray_alpha, "gray_alpha.png")

    bits = Image.new("1", (8, 1))
    bits.putdata([0, 1, 0, 1, 1, 1, 0, 0])
    save(bits, "bits.png")

    (HERE / "interlaced.png").write_bytes(interlaced_rgb(9, 9, lambda x, y: (x * 20, y * 20, (x + y) * 10)))

    # Quadrants red, green / blue, white.
    quadrants = Image.new("RGB", (16, 16))
    for y in range(16):
        for x in range(16):
            quadrants.putpixel((x, y), [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)][(y // 8) * 2 + x // 8])
    save(quadrants, "quadrants.jpg", quality=95, subsampling=0)
    save(quadrants, "progressive.jpg", quality=95, subsampling=0, progressive=True)
    save(Image.new("L", (16, 16), 100), "gray.jpg", quality=95)
    save(Image.new("CMYK", (8, 8), (0, 255, 255, 0)), "cmyk.jpg")

    # Headers that announce more pixels than the decoders may allocate.
    (HERE / "huge.png").write_bytes(png_file(20000, 20000, 6, 8, [png_chunk(b"IDAT", zlib.compress(b"\0" * 64))]))
    (HERE / "unfilled.png").write_bytes(png_file(4000, 4000, 6, 8, [png_chunk(b"IDAT", zlib.compress(b"\0" * 64))]))
    jpeg = bytearray((HERE / "gray.jpg").read_bytes())
    sof = jpeg.index(b"\xff\xc0")
    jpeg[sof + 5:sof + 9] = struct.pack(">HH", 20000, 20000)
    (HERE / "huge.jpg").write_bytes(bytes(jpeg))

    sheet = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    for y in range(64):
        for x in range(64):
            sheet.putpixel((x, y), (x * 4, y * 4, 128, 255))
    save(sheet, "sheet.png")


# The frames of the sheet fixtures, in texture pixels. "idle" is trimmed, "run" is not, and "jump"
# is stored rotated (formats 2 and 3 only), covering 12 x 20 pixels of the texture.
IDLE = dict(x=2, y=2, w=20, h=30, ox=1, oy=-2, sw=24, sh=36)
RUN = dict(x=30, y=2, w=16, h=16, ox=0, oy=0, sw=16, sh=16)
JUMP = dict(x=2, y=40, w=20, h=12, ox=0.5, oy=0, sw=21, sh=12)


def rect_text(x, y, w, h):
    return "{{%g,%g},{%g,%g}}" % (x, y, w, h)


def pair_text(a, b):
    return "{%g,%g}" % (a, b)


def format0(f):
    return {"x": f["x"], "y": f["y"], "width": f["w"], "height": f["h"], "offsetX": float(f["ox"]),
            "offsetY": float(f["oy"]), "originalWidth": f["sw"], "originalHeight": f["sh"]}


def format1(f):
    return {"frame": rect_text(f["x"], f["y"], f["w"], f["h"]), "offset": pair_text(f["ox"], f["oy"]),
            "sourceSize": pair_text(f["sw"], f["sh"])}


def format2(f, rotated):
    color_x = (f["sw"] - f["w"]) / 2 + f["ox"]
    color_y = (f["sh"] - f["h"]) / 2 - f["oy"]
    return dict(format1(f), rotated=rotated, sourceColorRect=rect_text(color_x, color_y, f["w"], f["h"]))


def format3(f, rotated, aliases=()):
    return {"aliases": list(aliases), "spriteOffset": pair_text(f["ox"], f["oy"]), "spriteSize": pair_text(f["w"], f["h"]),
            "spriteSourceSize": pair_text(f["sw"], f["sh"]), "textureRect": rect_text(f["x"], f["y"], f["w"], f["h"]),
            "textureRotated": rotated}


def sheets():
    metadata = {"size": "{64,64}", "textureFileName": "sheet.png"}
    frames = {
        0: {"idle.png": format0(IDLE), "run.png": format0(RUN)},
        1: {"idle.png": format1(IDLE), "run.png": format1(RUN)},
        2: {"idle.png": format2(IDLE, False), "run.png": format2(RUN, False), "jump.png": format2(JUMP, True)},
        3: {"idle.png": format3(IDLE, False, ["idle_alias.png"]), "run.png": format3(RUN, False),
            "jump.png": format3(JUMP, True)},
    }
    for version, entries in frames.items():
        meta = dict(metadata, format=version)
        if version == 2:
            meta["realTextureFileName"] = "sheet.png"
        data = plistlib.dumps({"frames": entries, "metadata": meta}, sort_keys=False)
        (HERE / ("sheet_format%d.plist" % version)).write_bytes(data)
        (SHEET_SEEDS / ("format%d.plist" % version)).write_bytes(data)


def seeds():
    for name in ["rgba.png", "palette.png", "gray.png", "gray16.png", "bits.png", "interlaced.png", "quadrants.jpg",
                 "progressive.jpg", "gray.jpg"]:
        (IMAGE_SEEDS / name).write_bytes((HERE / name).read_bytes())


if __name__ == "__main__":
    IMAGE_SEEDS.mkdir(parents=True, exist_ok=True)
    SHEET_SEEDS.mkdir(parents=True, exist_ok=True)
    images()
    sheets()
    seeds()
