"""Enemies and objects: the crow, the dragon, the cannon, their smoke, the goal chest,
shots, grenades, cannon balls, the shootable spiked barrel, the hoop ring halves, the ice
block, the invincibility halo, pickups and the HUD images."""

import math

from PIL import Image

from style import Canvas, OUTLINE, along, shade, star_points, rgba


def _rot(im, deg, pivot=None):
    return im.rotate(deg, resample=Image.BICUBIC, center=pivot) if deg else im


# ---- enemies ------------------------------------------------------------------------------

def crow(wing=0, eyes=1, tilt=0, alpha=255):
    W, H = 64, 52
    cv = Canvas(W, H)
    cx, cy = W / 2, 24
    black, dark = (60, 56, 80), (40, 36, 56)

    def wing_shape(deg, f):
        base = (cx - 2, cy + 6)
        tip = along(base, 26, 180 + deg)
        cv.polygon([base, along(base, 16, 180 + deg + 35), tip, along(base, 18, 180 + deg - 30)], shade(dark, f))
    wing_shape(-wing - 90, 0.8)
    cv.ellipse((cx, cy), 18, 13, black)
    cv.polygon([(cx - 16, cy + 2), (cx - 28, cy + 8), (cx - 26, cy - 4)], black)
    cv.circle((cx + 14, cy + 8), 9, black)
    cv.polygon([(cx + 20, cy + 10), (cx + 32, cy + 6), (cx + 20, cy + 3)], (250, 180, 40))
    if eyes:
        cv.circle((cx + 16, cy + 10), 3.5, (255, 230, 80))
        cv.line((cx + 11, cy + 16), (cx + 20, cy + 13), 2.5, (20, 16, 30))
    else:
        cv.line((cx + 13, cy + 10), (cx + 19, cy + 10), 2, (230, 230, 240))
    wing_shape(-wing - 90, 1.0)
    return _rot(cv.image(), tilt, (W / 2, H / 2))


def dragon(step=0, sleep=False, tilt=0, mouth=0):
    W, H = 92, 80
    cv = Canvas(W, H)
    cx = W / 2
    green, belly, spike = (110, 190, 90), (240, 230, 150), (240, 120, 80)
    if sleep:
        cv.ellipse((cx, 20), 34, 20, green)
        cv.ellipse((cx + 4, 16), 22, 10, belly, outline=False)
        cv.circle((cx + 26, 24), 13, green)
        cv.line((cx + 24, 26), (cx + 32, 26), 2.5, (40, 30, 40))
        for i in range(4):
            cv.polygon([(cx - 24 + 12 * i, 38), (cx - 18 + 12 * i, 48), (cx - 12 + 12 * i, 38)], spike)
        cv.polygon([(cx - 30, 10), (cx - 46, 6), (cx - 34, 22)], green)
        return cv.image()
    s = math.sin(step)
    for i, dx in enumerate((-14, 14)):
        ph = s if i == 0 else -s
        foot = (cx + dx + 8 * ph, 4)
        cv.capsule((cx + dx, 22), foot, 10, shade(green, 0.8 if i == 0 else 0.9))
        cv.capsule(foot, (foot[0] + 7, foot[1]), 7, shade(green, 0.7))
    cv.polygon([(cx - 26, 26), (cx - 46, 18 + 4 * s), (cx - 30, 38)], green)
    cv.ellipse((cx - 2, 34), 30, 20, green)
    cv.ellipse((cx + 4, 30), 18, 12, belly, outline=False)
    for i in range(4):
        cv.polygon([(cx - 22 + 11 * i, 52), (cx - 17 + 11 * i, 62), (cx - 12 + 11 * i, 52)], spike)
    head = (cx + 28, 52 + 2 * s)
    cv.capsule((cx + 16, 42), head, 14, green)
    cv.ellipse(head, 15, 12, green)
    cv.polygon([(head[0] + 6, head[1] - 2), (head[0] + 22, head[1] - 4 - 4 * mouth), (head[0] + 8, head[1] - 10)], belly)
    cv.circle((head[0] + 4, head[1] + 5), 4.5, (255, 255, 255))
    cv.circle((head[0] + 5.5, head[1] + 5), 2.2, (40, 30, 40), outline=False)
    cv.polygon([(head[0] - 8, head[1] + 9), (head[0] - 14, head[1] + 22), (head[0] - 2, head[1] + 12)], spike)
    if mouth:
        cv.polygon([(head[0] + 22, head[1] - 6), (head[0] + 38, head[1] - 2), (head[0] + 36, head[1] - 12)], (255, 170, 50))
    return _rot(cv.image(), tilt, (W / 2, 20))


def cannon(recoil=0, flash=0, broken=0, eyes=1):
    W, H = 64, 48
    cv = Canvas(W, H)
    cx = W / 2 - 4
    barrel, base = (80, 86, 110), (150, 100, 70)
    if not broken:
        cv.polygon([(cx - 14 - recoil, 20), (cx + 24 - recoil, 26), (cx + 24 - recoil, 38), (cx - 14 - recoil, 40)], barrel)
        cv.rect(cx + 22 - recoil, 24, cx + 28 - recoil, 40, shade(barrel, 0.7), radius=2)
    else:
        cv.polygon([(cx - 14, 12), (cx + 10, 30), (cx + 4, 38), (cx - 18, 24)], barrel)
    cv.rect(cx - 20, 2, cx + 12, 22, base, radius=5)
    cv.circle((cx - 4, 14), 5, (230, 200, 80))
    if eyes:
        cv.circle((cx + 4, 32), 3, (255, 230, 80), outline=False)
    if flash:
        cv.polygon(star_points((cx + 36, 32), 10, 4, 7, 0), (255, 230, 110))
    return cv.image()


def smoke_frames():
    out = []
    for i in range(5):
        cv = Canvas(32, 32)
        r = 5 + 1.6 * i
        for k, (dx, dy) in enumerate(((0, 0), (-5, 3), (5, 2), (0, 6))):
            cv.circle((16 + dx * (1 + i * 0.2), 13 + dy * (1 + i * 0.2)), r * (0.7 + 0.1 * k),
                      (236, 236, 244, 230), outline=False)
        out.append(cv.image())
    return out


def bird_frames():
    return {
        "idle": [crow(wing=20)],
        "sleep": [crow(wing=60, eyes=0), crow(wing=64, eyes=0)],
        "fly": [crow(wing=w) for w in (40, 0, -40, -60, -30, 10)],
        "die": [crow(wing=20 - 15 * i, eyes=0, tilt=-40 * i) for i in range(4)],
        "smoke": smoke_frames(),
    }


def dragon_frames():
    return {
        "idle": [dragon(0)],
        "sleep": [dragon(sleep=True), dragon(sleep=True)],
        "run": [dragon(step=2 * math.pi * i / 6, mouth=i % 3 == 0) for i in range(6)],
        "die": [dragon(step=0, tilt=-25 * i) for i in range(4)],
        "smoke": smoke_frames(),
    }


def cannon_frames():
    return {
        "idle": [cannon()],
        "sleep": [cannon(eyes=0), cannon(eyes=1)],
        "fire": [cannon(recoil=4, flash=1), cannon(recoil=2, flash=0)],
        "die": [cannon(broken=1, eyes=0), cannon(broken=1, eyes=0)],
        "smoke": smoke_frames(),
    }


# ---- goal chest ---------------------------------------------------------------------------

def chest(lid=0, glint=-1, burst=None, k=0):
    """lid: 0 closed .. 1 open. burst: what pops out of an opened chest."""
    W, H = 72, 72
    cv = Canvas(W, H)
    cx = W / 2
    wood, band, gold = (190, 120, 64), (110, 70, 44), (250, 206, 70)
    cv.rect(cx - 30, 0, cx + 30, 34, wood, radius=3)
    cv.rect(cx - 30, 26, cx + 30, 32, band, outline=False)
    for x in (cx - 22, cx + 22):
        cv.rect(x - 3, 0, x + 3, 34, band, outline=False)
    if lid < 0.5:
        cv.rect(cx - 31, 32, cx + 31, 48 - 6 * lid, wood, radius=8)
        cv.rect(cx - 5, 26, cx + 5, 38, gold, radius=2)
    else:
        cv.rect(cx - 31, 34, cx + 31, 40, band, radius=2)
        cv.polygon([(cx - 31, 38), (cx + 31, 38), (cx + 26, 58), (cx - 26, 58)], wood)
        cv.rect(cx - 26, 32, cx + 26, 37, (250, 226, 120), outline=False)
    if glint >= 0:
        g = (cx - 18 + 12 * glint, 44)
        cv.polygon(star_points(g, 6, 2, 4, 0), (255, 255, 240), outline=False)
    if burst:
        rise = 8 + 7 * k
        for i in range(5):
            a = math.radians(60 + i * 15)
            p = (cx + math.cos(a) * rise - 8 + 4 * i, 40 + math.sin(a) * rise)
            if burst == "coins":
                cv.circle(p, 4.5, gold)
            elif burst == "stars":
                cv.polygon(star_points(p, 6, 2.6), (250, 230, 90))
            else:
                cv.polygon([(p[0], p[1] - 4), (p[0] - 5, p[1] + 2), (p[0] - 2.5, p[1] + 5), (p[0], p[1] + 3),
                            (p[0] + 2.5, p[1] + 5), (p[0] + 5, p[1] + 2)], (250, 110, 140))
    return cv.image()


def chest_frames():
    out = {"idle": [chest(glint=i) for i in (0, 1, 2, 3)] + [chest()] * 2}
    for burst in ("coins", "stars", "hearts"):
        out["open_" + burst] = [chest(lid=0.3), chest(lid=1)] + [chest(lid=1, burst=burst, k=k) for k in range(4)]
    return out


# ---- projectiles and the shootable barrel -------------------------------------------------

def bolt(color, k):
    cv = Canvas(28, 14)
    cv.capsule((4, 7), (22, 7), 6 + k, color)
    cv.capsule((8, 7), (22, 7), 2.5, (255, 255, 255), outline=False)
    return cv.image()


def grenade(deg):
    cv = Canvas(22, 22)
    cv.circle((11, 10), 7, (90, 120, 70))
    cv.rect(9, 15, 14, 19, (70, 70, 80), radius=1)
    im = cv.image()
    return _rot(im, deg)


def cannonball(k):
    cv = Canvas(22, 22)
    cv.circle((11, 11), 8, (50, 50, 64))
    cv.circle((8, 14), 2.5, (140, 140, 160), outline=False)
    if k:
        cv.polygon(star_points((4, 16), 4, 1.8, 5, 0), (255, 200, 80), outline=False)
    return cv.image()


def barrel(k):
    cv = Canvas(36, 36)
    red = (220, 70 + 20 * (k % 2), 60)
    for i in range(6):
        a = i * 60 + 30
        tip = (18 + 16 * math.cos(math.radians(a)), 17 + 16 * math.sin(math.radians(a)))
        cv.polygon([(18 + 8 * math.cos(math.radians(a - 20)), 17 + 8 * math.sin(math.radians(a - 20))), tip,
                    (18 + 8 * math.cos(math.radians(a + 20)), 17 + 8 * math.sin(math.radians(a + 20)))], (200, 200, 210))
    cv.rect(7, 4, 29, 30, red, radius=5)
    cv.rect(7, 13, 29, 17, (120, 40, 40), outline=False)
    cv.polygon(star_points((18, 22), 5 + (k % 2), 2), (255, 236, 120), outline=False)
    return cv.image()


# ---- hoop, ice block, halo ----------------------------------------------------------------

HOOP_OPEN, HOOP_LOW, HOOP_TOP = 100, 12, 40
HOOP_W = 56


def hoop_half(front, k):
    """One half of the ring: the image opening is HOOP_OPEN pixels tall, with HOOP_LOW of
    rim below it and HOOP_TOP above (the deadly bar)."""
    Hh = HOOP_LOW + HOOP_OPEN + HOOP_TOP
    cv = Canvas(HOOP_W, Hh)
    cx, cy = HOOP_W / 2, HOOP_LOW + HOOP_OPEN / 2
    ry = HOOP_OPEN / 2 + 6
    colors = [(250, 90, 90), (250, 200, 60), (90, 200, 250), (150, 230, 120)]
    c = colors[k % 4]
    rx = HOOP_W / 2 - 6
    if front:
        cv.arc_e((cx, cy), rx, ry, -90, 90, 10, OUTLINE)
        cv.arc_e((cx, cy), rx, ry, -88, 88, 6, c)
        for i in range(3):
            a = math.radians(-60 + 60 * i + 15 * k)
            p = (cx + rx * math.cos(a) * 0.96, cy + ry * math.sin(a) * 0.96)
            cv.circle(p, 3, (255, 255, 230), outline=False)
    else:
        cv.arc_e((cx, cy), rx, ry, 90, 270, 10, OUTLINE)
        cv.arc_e((cx, cy), rx, ry, 92, 268, 6, shade(c, 0.7))
    cv.rect(cx - 20, HOOP_LOW + HOOP_OPEN + 4, cx + 20, Hh - 2, (240, 240, 250) if front else (190, 190, 210), radius=6)
    cv.rect(cx - 14, HOOP_LOW + HOOP_OPEN + 12, cx + 14, Hh - 10, c, radius=4, outline=False)
    return cv.image()


def ice_block():
    cv = Canvas(64, 64)
    cv.rect(2, 2, 62, 62, (180, 226, 250), radius=6)
    cv.polygon([(8, 56), (26, 56), (8, 36)], (230, 248, 255), outline=False)
    cv.line((40, 10), (56, 28), 2, (140, 200, 240))
    cv.line((44, 10), (58, 22), 2, (140, 200, 240))
    return cv.image()


def halo_frames(w=104, h=132):
    out = []
    for i in range(4):
        cv = Canvas(w, h)
        cv.ellipse((w / 2, h / 2), w / 2 - 6, h / 2 - 6, (255, 250, 180, 60), outline=False)
        for s in range(6):
            a = math.radians(i * 15 + s * 60)
            p = (w / 2 + (w / 2 - 10) * math.cos(a), h / 2 + (h / 2 - 10) * math.sin(a))
            cv.polygon(star_points(p, 8 if (s + i) % 2 else 6, 3), (255, 236, 90))
        out.append(cv.image())
    return out


# ---- pickups (tiles) ----------------------------------------------------------------------

def pickup_tile(kind, k=0):
    cv = Canvas(32, 32)
    if kind == "coin":
        cv.ellipse((16, 16), 10, 12, (250, 206, 70))
        cv.ellipse((16, 16), 5, 7, (255, 236, 150), outline=False)
    elif kind == "feather":
        cv.polygon([(8, 4), (26, 26), (22, 28), (6, 10)], (250, 250, 255))
        cv.polygon([(9, 7), (25, 26), (11, 20)], (140, 200, 250), outline=False)
        cv.line((7, 5), (25, 27), 1.5, (90, 90, 110))
    elif kind == "invincible":
        cv.polygon(star_points((16, 16), 13, 5.5), (255, 220, 60))
        cv.polygon(star_points((16, 16), 6, 2.5), (255, 255, 230), outline=False)
    elif kind == "pistol":
        cv.rect(4, 6, 28, 24, (80, 150, 90), radius=3)
        cv.rect(8, 14, 24, 18, (250, 220, 90), outline=False)
        for x in (10, 16, 22):
            cv.capsule((x, 12), (x, 20), 3, (250, 200, 60))
    elif kind == "grenade":
        cv.circle((16, 13), 9, (90, 130, 70))
        cv.rect(13, 20, 19, 26, (70, 70, 80), radius=1)
        cv.arc((22, 26), 4, 0, 180, 2, (70, 70, 80))
    return cv.image()


# ---- HUD ----------------------------------------------------------------------------------

# Drawn on a 48-pixel grid and shown 38 points wide: three buttons in a column with the walk
# button beside them then leave the joystick's base at its rest place (0.15 of the width, 0.25 of
# the 320-point height, 32 points round) clear of every button.
HUD_BUTTON_SIZE = 38


def hud_button(symbol, color):
    cv = Canvas(48, 48)
    cv.rect(2, 2, 46, 46, (250, 250, 255, 220), radius=10)
    cv.rect(6, 6, 42, 42, rgba(color[:3] + (200,)), radius=8, outline=False)
    c = (255, 255, 255)
    if symbol == "right":
        cv.polygon([(16, 12), (36, 24), (16, 36)], c)
    elif symbol == "action":
        cv.polygon(star_points((24, 24), 14, 6, 6), c)
    elif symbol == "boost":
        cv.polygon([(12, 14), (24, 24), (12, 34)], c)
        cv.polygon([(24, 14), (36, 24), (24, 34)], c)
    elif symbol == "grenade":
        cv.circle((24, 22), 10, c)
        cv.rect(21, 30, 27, 37, c, radius=1)
    return cv.img.resize((HUD_BUTTON_SIZE, HUD_BUTTON_SIZE), Image.LANCZOS)


def hud_bar():
    cv = Canvas(120, 20)
    cv.rect(2, 2, 118, 18, (0, 0, 0, 0), radius=8)
    im = cv.image()
    # A hollow frame: the fill shows through the middle.
    cv2 = Canvas(120, 20)
    cv2.d.rounded_rectangle([0, 0, 120 * 4 - 1, 20 * 4 - 1], radius=36, outline=OUTLINE, width=16)
    cv2.d.rounded_rectangle([8, 8, 120 * 4 - 9, 20 * 4 - 9], radius=28, outline=(255, 255, 255, 255), width=8)
    return cv2.image()


def hud_fill():
    # As large as the frame, which the HUD places flush with it in the upper right corner, with the
    # colour tucked one pixel under the frame's 4-pixel border all round.
    cv = Canvas(120, 20)
    cv.rect(3, 3, 117, 17, (120, 220, 250), radius=6, outline=False)
    cv.rect(3, 10, 117, 17, (80, 180, 240), radius=4, outline=False)
    return cv.image()


def hud_touch_anchor():
    cv = Canvas(96, 96)
    cv.circle((48, 48), 44, (255, 255, 255, 90))
    cv.circle((48, 48), 30, (255, 255, 255, 50), outline=False)
    return cv.image()


def hud_touch():
    cv = Canvas(96, 96)
    cv.circle((48, 48), 44, (250, 250, 255, 200))
    cv.circle((40, 56), 16, (255, 255, 255, 230), outline=False)
    return cv.image()
