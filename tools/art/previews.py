"""Pictures for people: a contact sheet of every sprite, a rendered view of every level, and the
small picture of each level that the desktop host's level menu shows.

Level views come from Tiled's own renderer (tmxrasterizer); the game's hidden layers are
left out, and the hills, which the game builds from terrain points at run time, are drawn
on top with the same cosine curve the game uses, so the picture matches what is played.
"""

import math
import os
import subprocess
import tempfile

from PIL import Image, ImageDraw, ImageFont

from style import WORLDS

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def contact_sheet(groups, path, width=2000):
    font = ImageFont.truetype(FONT, 11)
    big = ImageFont.truetype(FONT, 18)
    rows = []
    for title, frames in groups:
        x, y, row_h = 0, 28, 0
        placed = []
        for name, im in frames:
            w, h = im.size
            cell_w = max(w, 60) + 8
            if x + cell_w > width:
                x, y, row_h = 0, y + row_h + 18, 0
            placed.append((name, im, x, y))
            x += cell_w
            row_h = max(row_h, h)
        rows.append((title, placed, y + row_h + 24))
    total = sum(h for _, _, h in rows)
    sheet = Image.new("RGBA", (width, total), (250, 250, 246, 255))
    d = ImageDraw.Draw(sheet)
    top = 0
    for title, placed, h in rows:
        d.rectangle([0, top, width, top + 24], fill=(60, 52, 80, 255))
        d.text((8, top + 2), "%s (%d)" % (title, len(placed)), font=big, fill=(255, 255, 255, 255))
        for name, im, x, y in placed:
            w, hh = im.size
            d.rectangle([x, top + y, x + w - 1, top + y + hh - 1], fill=(226, 232, 240, 255))
            sheet.alpha_composite(im, (x, top + y))
            label = name.rsplit(".", 1)[0]
            label = label.split("_", 1)[-1] if "_" in label else label
            d.text((x, top + y + hh + 2), label[:14], font=font, fill=(40, 40, 50, 255))
        top += h
    os.makedirs(os.path.dirname(path), exist_ok=True)
    _save_small(sheet, path)


PLAYER_SHEET = {"Run": "runner", "Jump": "jumper", "Cycle": "cycler", "Fly": "flier", "Shoot": "shooter",
                "Pilot": "plane", "Warrior": "warrior", "Racer": "racer", "Ski": "skier"}


def _frame(art, sheet, name, cache={}):
    key = (art, sheet)
    if key not in cache:
        import plistlib
        with open(os.path.join(art, "sprites", sheet + ".plist"), "rb") as f:
            doc = plistlib.load(f)
        cache[key] = (Image.open(os.path.join(art, "sprites", sheet + ".png")).convert("RGBA"), doc["frames"])
    atlas, frames = cache[key]
    x, y, w, h = [int(v) for v in frames[name]["frame"].replace("{", "").replace("}", "").split(",")]
    return atlas.crop((x, y, x + w, y + h))


def _paste(bg, im, cx, bottom, scale, Hp, sx=1.0, sy=1.0):
    w, h = max(1, int(im.width * scale * sx)), max(1, int(im.height * scale * sy))
    im = im.resize((w, h), Image.LANCZOS)
    bg.alpha_composite(im, (int(cx * scale - w / 2), int(Hp - bottom * scale - h)))


def _sprites(art, L, bg, scale, Hp):
    """The objects as the game will show them: the player's standing frame, the chest,
    the enemies, and the two halves of each hoop's ring above its post."""
    import props
    for _, o in L.objects:
        cx, bottom = o["x"] + o["w"] / 2, o["y"]
        t = o["type"]
        if t == "Player":
            sheet = PLAYER_SHEET[L.sport]
            _paste(bg, _frame(art, sheet, sheet + "_standing0.png"), cx, o["y"] + o["h"] / 2 - 54 * (o["h"] > 100) -
                   (27 if L.sport in ("Fly", "Pilot") else 0) - (32 if L.sport == "Ski" else 0), scale, Hp)
        elif t == "Chest":
            _paste(bg, _frame(art, "objects", "objects_chest_idle0.png"), cx, bottom, scale, Hp)
        elif t.startswith("Enemy"):
            kind = t.split(".")[1][:6].lower().rstrip(".")
            kind = "bird" if kind.startswith("bird") else "dragon" if kind.startswith("dragon") else "cannon"
            _paste(bg, _frame(art, "enemies", "enemies_%s_idle0.png" % kind), cx, bottom, scale, Hp)
        elif t == "Hoop":
            s = 32 * 5.0 / props.HOOP_OPEN
            base = bottom + o["h"] - props.HOOP_LOW * s
            for half in ("back", "front"):
                im = Image.open(os.path.join(art, "sprites", "hoop", "1%s.png" % half)).convert("RGBA")
                _paste(bg, im, cx, base, scale, Hp, 0.75, s)


def _save_small(img, path):
    """Previews are for looking at, so a 256-colour palette is plenty and keeps them small."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").quantize(colors=256, method=Image.MEDIANCUT, dither=Image.NONE).save(path, optimize=True)


def _terrain_curve(points):
    """Border vertices of the hills, as the game computes them from the key points: the
    level's first point sits on its tile's left edge, its last on the right edge, all
    others on tile centres, half a tile up."""
    placed = []
    for i, (x, y, term) in enumerate(points):
        px = x * 32 + (16 if i > 0 else 0)
        if i == len(points) - 1 and i > 0:
            px += 16
        placed.append((px, y * 32 + 16, term))
    islands, cur = [], []
    for p in placed:
        cur.append(p[:2])
        if p[2]:
            islands.append(cur)
            cur = []
    if cur:
        islands.append(cur)
    out = []
    for pts in islands:
        curve = [pts[0]]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            seg = max(1, int((x1 - x0) // 10))
            mid, amp = (y0 + y1) / 2, (y0 - y1) / 2
            for j in range(1, seg + 1):
                curve.append((x0 + j * (x1 - x0) / seg, mid + amp * math.cos(j * math.pi / seg)))
        out.append(curve)
    return out


MENU_SIZE = (192, 128)


def menu_picture(L, view, scale, path):
    """The level as it starts: a 3:2 window of the whole view, as tall as the level where the level
    is long enough, with the player a quarter of the way in, scaled to MENU_SIZE."""
    w, h = view.size
    crop_w = min(w, int(h * MENU_SIZE[0] / MENU_SIZE[1]))
    crop_h = min(h, int(crop_w * MENU_SIZE[1] / MENU_SIZE[0]))
    players = [o for _, o in L.objects if o["type"] == "Player"]
    start = players[0]["x"] * scale if players else 0
    x0 = max(0, min(w - crop_w, int(start - crop_w / 4)))
    picture = view.crop((x0, h - crop_h, x0 + crop_w, h)).convert("RGB").resize(MENU_SIZE, Image.LANCZOS)
    _save_small(picture, path)


def level_preview(art, L, path, scale=0.5, wrap=3000, menu_path=None):
    tmx = os.path.join(art, "levels", L.name + ".tmx")
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "map.png")
        cmd = ["tmxrasterizer", "--scale", str(scale)]
        for hidden in ("collision", "terrain"):
            cmd += ["--hide-layer", hidden]
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        subprocess.run(cmd + [tmx, raw], check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        layer = Image.open(raw).convert("RGBA")
    pal = WORLDS[L.world]
    Wp, Hp = L.w * 32 * scale, L.h * 32 * scale
    bg = Image.new("RGBA", layer.size, pal["sky2"][:3] + (255,))
    # The world's backdrop behind the map, repeated along it (in the game it stays put).
    backdrop = os.path.join(art, "backgrounds", L.world + "_day.jpg")
    if not os.path.isfile(backdrop):
        backdrop = os.path.join(art, "backgrounds", {"cloud": "clouds0.jpg", "sunset": "sunset0.jpg"}.get(L.world, ""))
    if os.path.isfile(backdrop):
        b = Image.open(backdrop).convert("RGBA")
        bw = int(b.width * layer.height / b.height)
        b = b.resize((max(1, bw), layer.height), Image.LANCZOS)
        for x in range(0, layer.width, b.width):
            bg.paste(b, (x, 0))
    d = ImageDraw.Draw(bg)
    if L.terrain_points:
        for curve in _terrain_curve(L.terrain_points):
            poly = [(x * scale, Hp - y * scale) for x, y in curve]
            d.polygon(poly + [(poly[-1][0], Hp), (poly[0][0], Hp)], fill=pal["ground"][:3] + (255,))
            d.line(poly, fill=pal["top"][:3] + (255,), width=4)
            d.line(poly, fill=(43, 33, 53, 255), width=1)
    bg.alpha_composite(layer)
    # Shootable barrels live only in the hidden collision layer (the game draws them as
    # objects), so they are put back here.
    import props
    import world as W
    barrel = props.barrel(0).resize((max(1, int(32 * scale)), max(1, int(32 * scale))), Image.LANCZOS)
    grid = L.layer_by_name["collision"][1]
    for row, cells in enumerate(grid):
        for col, gid in enumerate(cells):
            if gid & 0x0FFFFFFF == W.T_DESTRUCT + 1:
                bg.alpha_composite(barrel, (int(col * 32 * scale), int(row * 32 * scale)))
    _sprites(art, L, bg, scale, Hp)
    d = ImageDraw.Draw(bg)
    font = ImageFont.truetype(FONT, 10)
    colors = {"Player": (40, 120, 255), "Chest": (250, 180, 0), "Hoop": (250, 60, 160), "Trigger": (120, 120, 120),
              "Death": (255, 0, 0)}
    for _, o in L.objects:
        c = colors.get(o["type"], (220, 40, 40) if o["type"].startswith("Enemy") else (0, 0, 0))
        x0, y1 = o["x"] * scale, Hp - o["y"] * scale
        x1, y0 = (o["x"] + o["w"]) * scale, Hp - (o["y"] + o["h"]) * scale
        d.rectangle([x0, y0, x1, y1], outline=c + (255,), width=1 if o["type"] == "Trigger" else 2)
        label = o["type"].replace("Enemy.", "")
        if o["type"] != "Trigger":
            d.text((x0, y0 - 11), label, font=font, fill=c + (255,))
    if menu_path:
        menu_picture(L, bg, scale, menu_path)
    # Long levels are folded into rows so the picture stays readable.
    w, h = bg.size
    rows = max(1, math.ceil(w / wrap))
    out = Image.new("RGB", (min(w, wrap), rows * (h + 6)), (255, 255, 255))
    for r in range(rows):
        out.paste(bg.crop((r * wrap, 0, min(w, (r + 1) * wrap), h)).convert("RGB"), (0, r * (h + 6)))
    _save_small(out, path)
