"""Players that are not plain figures: the cyclist on a bike, the monster-truck racer,
the pilot's plane and the flying creature. Each is one draw function of a few motion
parameters (wheel turn, bob, tilt, wing angle...) and a table of frames per animation."""

import math

from style import Canvas, along, shade, star_points
from PIL import Image

FREEZE = (170, 220, 255, 0.55)


def _tint(c, tint):
    if not tint:
        return c
    return tuple(int(c[i] * (1 - tint[3]) + tint[i] * tint[3]) for i in range(3))


def _rotate_canvas(im, deg, pivot, pad=28):
    """Rotate about a pivot on a canvas grown at the sides and the top, so that tilted and
    crashing frames keep their corners; the bottom edge stays the ground line."""
    if not deg:
        return im
    w, h = im.size
    big = Image.new("RGBA", (w + 2 * pad, h + pad), (0, 0, 0, 0))
    big.paste(im, (pad, pad))
    return big.rotate(deg, resample=Image.BICUBIC, center=(pivot[0] + pad, pivot[1] + pad))


def wheel(cv, c, r, turn, tire=(50, 48, 60), rim=(230, 230, 236), hub=(200, 70, 60), spokes=6, thick=5):
    cv.circle(c, r, tire)
    cv.circle(c, r - thick, rim)
    for i in range(spokes):
        a = math.radians(turn + i * 360 / spokes)
        cv.line(c, (c[0] + (r - thick) * math.cos(a), c[1] + (r - thick) * math.sin(a)), 1.6, shade(rim, 0.6))
    cv.circle(c, max(2.5, r * 0.2), hub)


def _ik(a, b, l1, l2, bend=1):
    """Knee/elbow of a two-bone limb from a to b, bending to the forward side when bend > 0."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    d = max(1e-3, min(l1 + l2 - 0.01, math.hypot(dx, dy)))
    ca = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    ang = math.atan2(dy, dx) + bend * math.acos(max(-1, min(1, ca)))
    return (a[0] + l1 * math.cos(ang), a[1] + l1 * math.sin(ang))


# ---- cyclist ------------------------------------------------------------------------------

def cyclist(crank=0, turn=0, lift=0, tilt=0, arm=0, wave=0, tint=None, crash=0):
    W, H = 136, 124
    cv = Canvas(W, H)
    cx = W / 2
    col = lambda c: _tint(c, tint)
    frame = col((236, 120, 40))
    rw, fw = (cx - 36, 27), (cx + 38, 27)
    crank_c = (cx, 30)
    seat = (cx - 12, 66)
    bar = (cx + 28, 72)
    pa = math.radians(crank)
    ped = [(crank_c[0] + 10 * math.cos(pa + k * math.pi), crank_c[1] + 10 * math.sin(pa + k * math.pi)) for k in (1, 0)]
    hip = (seat[0] - 2, seat[1] + 6 + lift)
    sh = (hip[0] + 22 + arm * 2, hip[1] + 24 - lift * 0.3)
    head = (sh[0] + 9, sh[1] + 17)
    skin, shirt, pants = col((240, 196, 150)), col((250, 200, 60)), col((60, 80, 150))
    # far leg
    k = _ik(hip, ped[0], 26, 26, 1)
    cv.capsule(hip, k, 11, shade(pants, 0.78))
    cv.capsule(k, ped[0], 9, shade(skin, 0.78))
    # far arm
    hand = (bar[0] - 2, bar[1] + 2) if not wave else (sh[0] - 6, sh[1] + 30)
    e = _ik(sh, (bar[0] - 4, bar[1] + 1), 17, 17, -1)
    cv.capsule(sh, e, 8, shade(shirt, 0.78))
    cv.capsule(e, (bar[0] - 4, bar[1] + 1), 7, shade(skin, 0.78))
    # bike
    wheel(cv, rw, 26, turn, hub=frame)
    wheel(cv, fw, 26, turn, hub=frame)
    for a, b in ((rw, crank_c), (crank_c, (seat[0] + 2, seat[1] - 6)), (rw, (seat[0] + 2, seat[1] - 6)),
                 ((seat[0] + 2, seat[1] - 6), (bar[0] - 8, bar[1] - 10)), (crank_c, (bar[0] - 8, bar[1] - 10)),
                 (fw, (bar[0] - 6, bar[1] - 6))):
        cv.capsule(a, b, 5, frame)
    cv.capsule((bar[0] - 6, bar[1] - 6), bar, 4, (80, 80, 90))
    cv.capsule((seat[0] - 8, seat[1]), (seat[0] + 6, seat[1]), 5, (60, 50, 50))
    cv.circle(crank_c, 6, (90, 90, 100))
    # body
    cv.capsule(hip, sh, 19, shirt)
    cv.circle(head, 13, skin)
    cv.arc(head, 13, 0, 180, 9, col((60, 180, 230)))
    cv.capsule((head[0] - 14, head[1] + 2), (head[0] + 16, head[1] + 2), 3.5, col((60, 180, 230)))
    cv.circle((head[0] + 6, head[1] - 1), 2, (40, 30, 40), outline=False)
    # near leg
    k = _ik(hip, ped[1], 26, 26, 1)
    cv.capsule(hip, k, 12, pants)
    cv.capsule(k, ped[1], 10, skin)
    cv.capsule(ped[1], (ped[1][0] + 8, ped[1][1]), 6, (250, 250, 250))
    # near arm
    if wave:
        e = (sh[0] + 4, sh[1] + 16)
        h2 = (sh[0] + 2 + 6 * math.sin(wave), sh[1] + 32)
    else:
        h2 = bar
        e = _ik(sh, bar, 17, 17, -1)
    cv.capsule(sh, e, 9, shirt)
    cv.capsule(e, h2, 8, skin)
    cv.circle(h2, 4.5, skin)
    im = cv.image()
    if tilt or crash:
        im = _rotate_canvas(im, tilt + crash, (W / 2, H - 27))
    return im


def cyclist_frames():
    out = {"standing": [cyclist(crank=200)]}
    out["run"] = [cyclist(crank=-i * 45, turn=-i * 15) for i in range(8)]
    out["jump"] = [cyclist(crank=-20 * i, turn=-10 * i, lift=2 + 3 * i, tilt=4 * i) for i in range(4)]
    out["fly"] = [cyclist(crank=0, turn=-i * 20, lift=10, tilt=6 - 2 * i) for i in range(4)]
    out["dance"] = [cyclist(crank=180, turn=0, tilt=10 + 4 * math.sin(i), wave=i + 1) for i in range(6)]
    out["die"] = [cyclist(crank=0, crash=-20 * i, lift=2 * i) for i in range(5)]
    out["attack"] = [cyclist(crank=-i * 45, turn=-i * 15, arm=i) for i in range(4)]
    out["attackAir"] = [cyclist(crank=0, turn=-i * 20, lift=10, arm=i, tilt=4) for i in range(4)]
    out["freeze"] = [cyclist(crank=200, tint=FREEZE, tilt=(-2, 2, 0)[i]) for i in range(3)]
    return out


# ---- monster truck ------------------------------------------------------------------------

def truck(turn=0, bounce=0, tilt=0, tint=None, smoke=0, flash=0, lights=0):
    W, H = 196, 124
    cv = Canvas(W, H)
    cx = W / 2
    col = lambda c: _tint(c, tint)
    body = col((250, 196, 40))
    wr = 25
    wl, wf = (cx - 62, wr), (cx + 62, wr)
    y0 = 30 + bounce
    # suspension
    for w in (wl, wf):
        cv.capsule(w, (w[0], y0 + 8), 6, (70, 70, 80))
    # chassis
    cv.polygon([(cx - 92, y0 + 6), (cx + 86, y0 + 6), (cx + 92, y0 + 24), (cx + 80, y0 + 40), (cx - 92, y0 + 40)], body)
    cv.rect(cx - 92, y0 + 14, cx + 88, y0 + 20, col((40, 40, 50)), outline=False)
    # cab
    cv.polygon([(cx - 40, y0 + 40), (cx + 46, y0 + 40), (cx + 20, y0 + 76), (cx - 34, y0 + 76)], body)
    cv.polygon([(cx - 28, y0 + 46), (cx + 34, y0 + 46), (cx + 16, y0 + 70), (cx - 24, y0 + 70)], col((150, 220, 250)))
    cv.circle((cx + 2, y0 + 56), 10, col((220, 60, 60)))
    cv.rect(cx + 2, y0 + 54, cx + 12, y0 + 60, col((40, 40, 60)), radius=2, outline=False)
    cv.rect(cx + 84, y0 + 26, cx + 92, y0 + 34, (255, 250, 200) if not lights else (255, 120, 120), radius=2)
    cv.polygon(star_points((cx - 60, y0 + 28), 9, 4), col((230, 70, 60)))
    wheel(cv, wl, wr, turn, tire=(40, 40, 48), rim=(170, 170, 180), hub=(230, 70, 60), spokes=5, thick=8)
    wheel(cv, wf, wr, turn, tire=(40, 40, 48), rim=(170, 170, 180), hub=(230, 70, 60), spokes=5, thick=8)
    if flash:
        cv.polygon(star_points((cx + 100, y0 + 30), 12, 5, 6, 0), (255, 236, 120))
    if smoke:
        for i in range(3):
            cv.circle((cx - 20 + 14 * i, y0 + 80 + 6 * i + 4 * smoke), 7 + 2 * i, (130, 130, 140))
    im = cv.image()
    return _rotate_canvas(im, tilt, (W / 2, H - 25)) if tilt else im


def truck_frames():
    out = {"standing": [truck()]}
    out["run"] = [truck(turn=-i * 18, bounce=(0, 1, 2, 1, 0, -1, -2, -1)[i]) for i in range(8)]
    out["jump"] = [truck(turn=-i * 18, bounce=-3 + 2 * i, tilt=3 * i) for i in range(4)]
    out["fly"] = [truck(turn=-i * 30, bounce=-6, tilt=4) for i in range(4)]
    out["dance"] = [truck(bounce=(0, 5, 0, -3, 4, 0)[i], lights=i % 2, tilt=(0, 3, 0, -3, 2, 0)[i]) for i in range(6)]
    out["die"] = [truck(tilt=-8 * i, smoke=i, bounce=-2 * i) for i in range(5)]
    out["attack"] = [truck(turn=-i * 18, flash=i in (1, 2)) for i in range(4)]
    out["attackAir"] = [truck(turn=-i * 30, bounce=-6, tilt=4, flash=i in (1, 2)) for i in range(4)]
    out["freeze"] = [truck(tint=FREEZE, bounce=(0, 1, 0)[i]) for i in range(3)]
    return out


def nitrous_frames():
    out = []
    for i in range(4):
        cv = Canvas(64, 32)
        L = 44 + 8 * (i % 2) + 4 * (i // 2)
        cv.polygon([(32, 8), (32, 24), (32 - L * 0.5, 16 + 3 * math.sin(i)), ], (80, 160, 255))
        cv.polygon([(32, 11), (32, 21), (32 - L * 0.35, 16)], (220, 240, 255), outline=False)
        out.append(cv.image())
    return out


def weapon_frames():
    out = []
    for i in range(4):
        cv = Canvas(48, 28)
        cv.rect(6, 2, 24, 14, (90, 96, 110), radius=4)
        cv.rect(18, 7, 44, 11, (70, 76, 90), radius=1)
        cv.circle((14, 16), 5, (230, 70, 60) if i % 2 else (120, 40, 40))
        out.append(cv.image())
    return out


# ---- plane --------------------------------------------------------------------------------

def plane(prop=0, spin=True, tilt=0, tint=None, smoke=0, flash=0, gear=True):
    W, H = 156, 76
    cv = Canvas(W, H)
    cx, cy = W / 2 - 4, 30
    col = lambda c: _tint(c, tint)
    body, wing = col((240, 90, 80)), col((250, 240, 230))
    if gear:
        for x in (cx - 12, cx + 20):
            cv.capsule((x, cy - 6), (x, 8), 3, (70, 70, 80))
            cv.circle((x, 7), 6, (50, 50, 60))
    cv.polygon([(cx - 62, cy + 2), (cx - 70, cy + 28), (cx - 56, cy + 28), (cx - 40, cy + 6)], body)
    cv.ellipse((cx + 2, cy + 4), 50, 15, body)
    cv.polygon([(cx - 12, cy + 2), (cx + 26, cy + 2), (cx + 18, cy - 8), (cx - 20, cy - 8)], wing)
    cv.ellipse((cx + 8, cy + 19), 12, 9, col((150, 220, 250)))
    cv.circle((cx + 6, cy + 20), 8, col((246, 200, 160)))
    cv.rect(cx + 2, cy + 20, cx + 16, cy + 25, col((90, 70, 60)), radius=2, outline=False)
    cv.circle((cx + 52, cy + 4), 6, (90, 90, 100))
    if spin:
        a = math.radians(prop)
        h = 22 * abs(math.cos(a)) + 4
        cv.ellipse((cx + 58, cy + 4), 3, h, (210, 210, 220, 200))
    else:
        cv.capsule((cx + 58, cy - 18), (cx + 58, cy + 26), 4, (120, 90, 60))
    if flash:
        cv.polygon(star_points((cx + 70, cy - 6), 9, 4, 6, 0), (255, 236, 120))
    if smoke:
        for i in range(3):
            cv.circle((cx - 40 - 10 * i, cy + 14 + 4 * i), 5 + 2 * i + smoke, (120, 120, 130))
    im = cv.image()
    return _rotate_canvas(im, tilt, (W / 2, H / 2)) if tilt else im


def plane_frames():
    out = {"standing": [plane(spin=False)]}
    out["run"] = [plane(prop=i * 30) for i in range(6)]
    out["jump"] = [plane(prop=i * 30, tilt=4 * i, gear=i < 2) for i in range(4)]
    out["fly"] = [plane(prop=i * 40, gear=False) for i in range(4)]
    out["dance"] = [plane(prop=i * 30, gear=False, tilt=(0, 8, 14, 8, 0, -8)[i]) for i in range(6)]
    out["die"] = [plane(prop=i * 15, gear=False, tilt=-10 * i, smoke=i) for i in range(5)]
    out["attack"] = [plane(prop=i * 40, gear=False, flash=i in (1, 2)) for i in range(4)]
    out["attackAir"] = [plane(prop=i * 40, gear=False, flash=i in (1, 2)) for i in range(4)]
    out["freeze"] = [plane(spin=False, tint=FREEZE, tilt=(-2, 2, 0)[i], gear=False) for i in range(3)]
    return out


# ---- flying creature ----------------------------------------------------------------------

def creature(wing=0, bob=0, squash=0, tilt=0, tint=None, beak=0, eyes=1, feet=0):
    W, H = 104, 80
    cv = Canvas(W, H)
    cx, cy = W / 2, 30 + bob
    col = lambda c: _tint(c, tint)
    fur, belly, wingc = col((120, 110, 230)), col((250, 236, 200)), col((90, 80, 200))

    def wing_shape(deg, f):
        base = (cx - 6, cy + 10)
        tip = along(base, 34, 180 + deg)
        mid = along(base, 20, 180 + deg + 30)
        cv.polygon([base, mid, tip, along(base, 24, 180 + deg - 25)], shade(wingc, f))
    wing_shape(-wing - 20 - 90, 0.75)
    for dx in (-8, 8):
        k = (cx + dx, cy - 20 + 2 * feet * (1 if dx > 0 else -1))
        cv.capsule((cx + dx, cy - 10), k, 4, (240, 150, 60))
        cv.capsule(k, (k[0] + 6, k[1]), 4, (240, 150, 60))
    rx, ry = 30 + squash, 24 - squash
    cv.ellipse((cx, cy + 4), rx, ry, fur)
    cv.ellipse((cx + 8, cy), rx * 0.55, ry * 0.6, belly, outline=False)
    cv.polygon([(cx - 14, cy + 26), (cx - 8, cy + 36), (cx - 2, cy + 27)], fur)
    ex, ey = cx + 16, cy + 12
    if eyes:
        cv.circle((ex, ey), 7, (255, 255, 255))
        cv.circle((ex + 2, ey), 3.5, (40, 30, 40), outline=False)
    else:
        cv.arc((ex, ey - 2), 5, 200, 340, 2.5, (40, 30, 40))
    b = 4 * beak
    cv.polygon([(cx + 26, cy + 8), (cx + 40 + b, cy + 4), (cx + 26, cy)], (250, 170, 50))
    wing_shape(-wing - 90, 1.0)
    im = cv.image()
    return _rotate_canvas(im, tilt, (W / 2, H / 2)) if tilt else im


def creature_frames():
    out = {"standing": [creature(wing=70)]}
    out["run"] = [creature(wing=70 - 10 * abs(math.sin(i)), bob=3 * abs(math.sin(math.pi * i / 3)), feet=(i % 2) * 2 - 1)
                  for i in range(6)]
    out["jump"] = [creature(wing=40 - 20 * i, bob=-2 + 2 * i, squash=3 - 2 * i) for i in range(4)]
    out["fly"] = [creature(wing=(60, 20, -30, -50, -20, 30)[i], bob=(0, 2, 4, 3, 1, 0)[i]) for i in range(6)]
    out["dance"] = [creature(wing=(-40, 40)[i % 2], bob=(0, 4, 0, 4, 0, 4)[i], tilt=(0, 8, 0, -8, 0, 8)[i]) for i in range(6)]
    out["die"] = [creature(wing=60 - 20 * i, eyes=0, tilt=-30 * i) for i in range(5)]
    out["attack"] = [creature(wing=40, beak=(0, 2, 3, 1)[i], tilt=(0, -6, -10, -4)[i]) for i in range(4)]
    out["attackAir"] = [creature(wing=(-30, 20)[i % 2], beak=(0, 2, 3, 1)[i], tilt=-6) for i in range(4)]
    out["freeze"] = [creature(wing=70, tint=FREEZE, tilt=(-2, 2, 0)[i]) for i in range(3)]
    return out
