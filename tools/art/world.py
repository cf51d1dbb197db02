"""Per-world images: the tile sheet every level of a world uses, the full-screen
backgrounds (with their animated frames) and the seamless terrain texture of the hills."""

import math
import os

from PIL import Image, ImageDraw, ImageFilter

import props
from style import WORLDS, Canvas, gradient, mix, rng, shade, star_points

TILE = 32
COLS = 8

# Tile indices are shared by every world, so the level builder can stay world-agnostic.
T_TOP, T_FILL, T_PLATFORM, T_SLOPE, T_BRICK, T_SPIKES, T_WALL, T_STONE = range(8)
T_GRASS, T_FLOWER, T_BUSH, T_ROCK, T_FENCE, T_SIGN, T_CLOUD, T_POST = range(8, 16)
T_TRUNK, T_CROWN, T_CRATE, T_ICE, T_COIN, T_FEATHER, T_STAR, T_AMMO = range(16, 24)
T_GRENADE, T_TPOINT, T_TEND, T_DESTRUCT, T_SPIKES_UP, T_PIT, T_ARROW_UP, T_FLAG = range(24, 32)

TILE_PROPS = {
    T_SLOPE: {"triangle": "true"},
    T_SPIKES: {"death": "true"},
    T_PIT: {"death": "true"},
    T_WALL: {"wall": "true"},
    T_COIN: {"pickup": "coin"},
    T_FEATHER: {"pickup": "feather"},
    T_STAR: {"pickup": "invincible"},
    T_AMMO: {"pickup": "pistol"},
    T_GRENADE: {"pickup": "grenade"},
    T_TPOINT: {"terrain": "1"},
    T_TEND: {"terrain": "1", "terminal": "1"},
    T_DESTRUCT: {"destructible": "true", "size": "0.8"},
    T_SPIKES_UP: {"death": "true", "upsize": "true"},
}


def _tile(pal, idx, world):
    cv = Canvas(TILE, TILE)
    g, top, acc = pal["ground"], pal["top"], pal["accent"]
    r = rng(world, idx)
    if idx in (T_TOP, T_FILL, T_PLATFORM, T_BRICK):
        cv.rect(-2, -2, 34, 34, g, outline=False)
        for _ in range(4):
            x, y = r.uniform(4, 28), r.uniform(4, 22)
            cv.circle((x, y), r.uniform(1.5, 3), shade(g, 0.85), outline=False)
        if idx == T_BRICK:
            for y in (8, 24):
                cv.line((0, y), (32, y), 1.5, shade(g, 0.7))
            cv.line((16, 8), (16, 24), 1.5, shade(g, 0.7))
        if idx in (T_TOP, T_PLATFORM):
            cv.rect(-2, 22, 34, 34, top, outline=False)
            for x in range(2, 32, 6):
                cv.polygon([(x, 23), (x + 3, 18 + r.uniform(-1, 1)), (x + 6, 23)], top, outline=False)
            cv.line((-1, 24), (33, 24), 2, shade(top, 0.7))
        if idx == T_PLATFORM:
            cv.line((-1, 1), (33, 1), 2, shade(g, 0.6))
    elif idx == T_SLOPE:
        cv.polygon([(0, 0), (32, 0), (32, 32)], g, outline=False)
        cv.polygon([(0, 0), (32, 32), (32, 26), (6, 0)], top, outline=False)
        cv.line((0, 0), (32, 32), 2, shade(top, 0.7))
    elif idx in (T_SPIKES, T_SPIKES_UP):
        metal = (210, 214, 226) if idx == T_SPIKES else (230, 200, 200)
        for x in range(0, 32, 8):
            cv.polygon([(x + 1, 2), (x + 4, 26), (x + 7, 2)], metal)
        cv.rect(0, 0, 32, 4, shade(metal, 0.6))
    elif idx == T_PIT:
        cv.rect(-2, -2, 34, 26, (90, 170, 230), outline=False)
        for x in range(0, 32, 8):
            cv.arc((x + 4, 24), 4, 0, 180, 2, (220, 240, 255))
    elif idx == T_WALL:
        cv.rect(10, 0, 22, 28, shade(acc, 0.9), radius=3)
        cv.circle((16, 24), 4, (255, 255, 255))
    elif idx == T_STONE:
        cv.rect(1, 1, 31, 31, (170, 170, 182), radius=4)
        cv.line((4, 20), (16, 20), 1.5, (130, 130, 140))
    elif idx == T_GRASS:
        for x in (8, 14, 20):
            cv.polygon([(x - 3, 0), (x, 12 + r.uniform(0, 6)), (x + 3, 0)], shade(top, 0.9))
    elif idx == T_FLOWER:
        cv.line((16, 0), (16, 14), 2, shade(top, 0.6))
        for k in range(5):
            a = math.radians(k * 72)
            cv.circle((16 + 5 * math.cos(a), 18 + 5 * math.sin(a)), 3.5, acc)
        cv.circle((16, 18), 3, (255, 250, 220), outline=False)
    elif idx == T_BUSH:
        for x, y, rr in ((9, 10, 9), (22, 10, 9), (16, 17, 10)):
            cv.circle((x, y), rr, pal["near"])
    elif idx == T_ROCK:
        cv.polygon([(3, 0), (6, 12), (16, 18), (27, 11), (29, 0)], (160, 156, 170))
    elif idx == T_FENCE:
        for x in (6, 26):
            cv.rect(x - 3, 0, x + 3, 24, (220, 190, 140), radius=2)
        cv.rect(0, 8, 32, 12, (220, 190, 140))
        cv.rect(0, 16, 32, 20, (220, 190, 140))
    elif idx == T_SIGN:
        cv.rect(14, 0, 18, 16, (150, 110, 70))
        cv.polygon([(4, 14), (22, 14), (28, 20), (22, 26), (4, 26)], (240, 220, 170))
    elif idx == T_ARROW_UP:
        cv.rect(14, 0, 18, 12, (150, 110, 70))
        cv.polygon([(6, 12), (26, 12), (16, 28)], (240, 220, 170))
    elif idx == T_CLOUD:
        for x, y, rr in ((10, 14, 8), (20, 16, 10), (16, 10, 8)):
            cv.circle((x, y), rr, (255, 255, 255, 235), outline=False)
    elif idx == T_POST:
        cv.rect(11, -2, 21, 34, (240, 240, 250), outline=False)
        cv.line((11, -2), (11, 34), 2, (43, 33, 53))
        cv.line((21, -2), (21, 34), 2, (43, 33, 53))
        cv.rect(11, 10, 21, 18, acc, outline=False)
    elif idx == T_TRUNK:
        cv.rect(11, -2, 21, 34, (150, 100, 64))
    elif idx == T_CROWN:
        for x, y, rr in ((10, 12, 10), (22, 12, 10), (16, 22, 11)):
            cv.circle((x, y), rr, pal["mid"])
    elif idx == T_CRATE:
        cv.rect(2, 0, 30, 28, (200, 150, 90), radius=2)
        cv.line((4, 2), (28, 26), 2.5, (150, 100, 60))
        cv.line((4, 26), (28, 2), 2.5, (150, 100, 60))
    elif idx == T_ICE:
        cv.rect(0, 0, 32, 20, (200, 236, 252), outline=False)
        cv.line((0, 20), (32, 20), 2, (150, 210, 240))
    elif idx in (T_COIN, T_FEATHER, T_STAR, T_AMMO, T_GRENADE):
        kind = {T_COIN: "coin", T_FEATHER: "feather", T_STAR: "invincible", T_AMMO: "pistol", T_GRENADE: "grenade"}[idx]
        return props.pickup_tile(kind)
    elif idx in (T_TPOINT, T_TEND):
        cv.circle((16, 16), 9, (255, 255, 255, 200))
        cv.circle((16, 16), 5, (230, 80, 80) if idx == T_TEND else (80, 160, 230), outline=False)
    elif idx == T_DESTRUCT:
        return props.barrel(0).resize((32, 32), Image.LANCZOS)
    elif idx == T_FLAG:
        cv.rect(6, 0, 9, 30, (120, 120, 130), outline=False)
        cv.polygon([(9, 30), (28, 24), (9, 18)], acc)
    return cv.image()


def tileset_image(world):
    pal = WORLDS[world]
    img = Image.new("RGBA", (COLS * TILE, 4 * TILE), (0, 0, 0, 0))
    for idx in range(32):
        img.alpha_composite(_tile(pal, idx, world), ((idx % COLS) * TILE, (idx // COLS) * TILE))
    return img


# ---- backgrounds --------------------------------------------------------------------------

BG_W, BG_H = 960, 640


def _hills(draw, w, h, base, amp, color, r, waves=3):
    ph = r.uniform(0, 6.28)
    pts = [(0, h)]
    for x in range(0, w + 8, 8):
        y = base - amp * (0.6 * math.sin(ph + x / w * 2 * math.pi * waves) + 0.4 * math.sin(ph * 1.7 + x / w * 2 * math.pi * (waves + 2)))
        pts.append((x, y))
    pts.append((w, h))
    draw.polygon(pts, fill=color)
    draw.line(pts[1:-1], fill=(43, 33, 53), width=4)


def _clouds(draw, w, r, n, y0, y1, color=(255, 255, 255), shift=0):
    for i in range(n):
        x = (r.uniform(0, w) + shift) % (w + 200) - 100
        y = r.uniform(y0, y1)
        s = r.uniform(30, 60)
        for dx, dy, k in ((0, 0, 1), (-s * 0.9, s * 0.2, 0.7), (s * 0.9, s * 0.25, 0.75), (s * 0.3, -s * 0.35, 0.8)):
            rr = s * k
            draw.ellipse([x + dx - rr, y + dy - rr, x + dx + rr, y + dy + rr], fill=color)


def background(world, variant, shift=0, twinkle=None):
    """variant "day" is the level's backdrop; "glow" is the celebration backdrop that the
    level cross-fades to on success."""
    pal = WORLDS[world]
    r = rng(world, "bg")
    sky, sky2 = pal["sky"], pal["sky2"]
    if variant == "glow":
        sky, sky2 = mix(pal["sky"], (255, 170, 120), 0.5), mix(pal["sky2"], (255, 236, 180), 0.6)
    img = gradient(BG_W, BG_H, sky, sky2).convert("RGBA")
    d = ImageDraw.Draw(img)
    sun = (760, 150)
    sc = (255, 250, 220) if variant == "day" else (255, 220, 150)
    d.ellipse([sun[0] - 70, sun[1] - 70, sun[0] + 70, sun[1] + 70], fill=sc + (255,))
    cr = rng(world, "clouds")
    _clouds(d, BG_W, cr, 6, 60, 260, shift=shift)
    if twinkle is not None:
        tw = rng(world, "twinkle")
        for i in range(40):
            x, y = tw.uniform(0, BG_W), tw.uniform(10, 240)
            on = (i * 7 + twinkle * 3) % 5 < 3
            rad = 4 if on else 2
            c = (255, 255, 240, 255) if on else (255, 240, 220, 255)
            d.polygon(star_points((x, y), rad * 2, rad * 0.6, 4, 0), fill=c)
    if variant == "glow":
        fr = rng(world, "fireworks")
        for _ in range(7):
            c = (fr.randint(200, 255), fr.randint(120, 255), fr.randint(120, 255), 255)
            x, y = fr.uniform(80, 880), fr.uniform(60, 280)
            for k in range(12):
                a = k * math.pi / 6
                d.line([(x + 12 * math.cos(a), y + 12 * math.sin(a)), (x + 40 * math.cos(a), y + 40 * math.sin(a))], fill=c, width=5)
    _hills(d, BG_W, BG_H, 380, 60, pal["far"][:3] + (255,), r, 2)
    _hills(d, BG_W, BG_H, 460, 50, pal["mid"][:3] + (255,), r, 3)
    if world in ("meadow", "tropic", "castle", "autumn"):
        tr = rng(world, "trees")
        for _ in range(10):
            x, y = tr.uniform(0, BG_W), tr.uniform(470, 520)
            d.rectangle([x - 6, y, x + 6, y + 40], fill=(120, 84, 60, 255), outline=(43, 33, 53, 255), width=3)
            d.ellipse([x - 30, y - 50, x + 30, y + 10], fill=pal["near"][:3] + (255,), outline=(43, 33, 53, 255), width=4)
    if world == "city":
        br = rng(world, "towers")
        for i in range(14):
            x = i * 72 + br.uniform(-10, 10)
            hgt = br.uniform(120, 260)
            d.rectangle([x, 520 - hgt, x + 56, 640], fill=pal["near"][:3] + (255,), outline=(43, 33, 53, 255), width=4)
            for wy in range(int(530 - hgt), 520, 24):
                for wx in (x + 10, x + 32):
                    on = br.random() < (0.5 if variant == "day" else 0.8)
                    d.rectangle([wx, wy, wx + 12, wy + 12], fill=(250, 230, 140, 255) if on else (90, 96, 120, 255))
    if world == "snow":
        sr = rng(world, "peaks")
        for i in range(6):
            x = i * 190 + sr.uniform(-30, 30)
            d.polygon([(x - 140, 560), (x, 300 + sr.uniform(-40, 40)), (x + 140, 560)], fill=pal["near"][:3] + (255,),
                      outline=(43, 33, 53, 255))
            d.polygon([(x - 40, 380), (x, 320), (x + 40, 380), (x + 15, 370), (x, 385), (x - 15, 370)], fill=(255, 255, 255, 255))
    if world == "canyon":
        mr = rng(world, "mesas")
        for i in range(5):
            x = i * 220 + mr.uniform(-40, 40)
            hgt = mr.uniform(120, 200)
            d.polygon([(x - 90, 560), (x - 60, 540 - hgt), (x + 60, 540 - hgt), (x + 90, 560)], fill=pal["near"][:3] + (255,),
                      outline=(43, 33, 53, 255))
    _hills(d, BG_W, BG_H, 560, 30, pal["near"][:3] + (255,), r, 4)
    return img.convert("RGB")


# ---- terrain ------------------------------------------------------------------------------

TERRAIN_W, TERRAIN_H = 256, 1024


def terrain_texture(world):
    """Top rows are the walkable edge, the rest soil. The hills hang the texture from
    their surface, one texel per point, and repeat it sideways: every pattern therefore
    wraps at the width, and the height covers the tallest hill of any level, so the grass
    edge never shows a second time lower down."""
    pal = WORLDS[world]
    g, top = pal["ground"], pal["top"]
    img = Image.new("RGB", (TERRAIN_W, TERRAIN_H), g[:3])
    d = ImageDraw.Draw(img)
    r = rng(world, "terrain")
    for _ in range(260):
        x, y = r.uniform(0, TERRAIN_W), r.uniform(40, TERRAIN_H)
        rr = r.uniform(3, 9)
        c = shade(g, r.uniform(0.82, 0.95))[:3]
        for ox in (-TERRAIN_W, 0, TERRAIN_W):
            for oy in (0,):
                yy = y + oy
                if yy > 36:
                    d.ellipse([x + ox - rr, yy - rr, x + ox + rr, yy + rr], fill=c)
    band = 26
    d.rectangle([0, 0, TERRAIN_W, band], fill=top[:3])
    for x in range(0, TERRAIN_W, 8):
        dy = 6 + 4 * math.sin(x / TERRAIN_W * 2 * math.pi * 4)
        d.polygon([(x, band), (x + 4, band + dy), (x + 8, band)], fill=top[:3])
    d.line([(0, 3), (TERRAIN_W, 3)], fill=(43, 33, 53), width=5)
    d.line([(0, band + 8), (TERRAIN_W, band + 8)], fill=shade(top, 0.75)[:3], width=2)
    return img
