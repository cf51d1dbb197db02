"""Humanoid players: one jointed figure drawn from a pose, dressed per sport.

A pose gives the torso lean, the body bob and the angles of both legs and both arms; the
figure code turns it into joint positions and draws capsules. Every sport dresses the same
figure differently (headband, springs, hat and jetpack, helmet and sword, ski gear), so the
silhouettes differ while the motion stays consistent between them.
"""

import math

from style import Canvas, along, shade, star_points

W, H = 104, 132
THIGH, SHIN, UPPER, FORE, TORSO = 25, 24, 18, 17, 29
HEAD_R = 14


class Pose:
    def __init__(self, lean=6, bob=0, legs=((8, 10), (-8, 10)), arms=((-15, 40), (15, 40)), head=0,
                 rise=0, spin=0):
        self.lean, self.bob, self.legs, self.arms, self.head = lean, bob, legs, arms, head
        self.rise, self.spin = rise, spin


def joints(p):
    """Joint positions (x forward, y up) before the feet are put on the baseline."""
    hip = (0.0, THIGH + SHIN + 2 + p.bob)
    sh = along(hip, TORSO, 180 + p.lean)
    neck = along(hip, TORSO + 4, 180 + p.lean)
    head = along(hip, TORSO + 4 + HEAD_R, 180 + p.lean + p.head)
    legs = []
    for thigh, knee in p.legs:
        k = along(hip, THIGH, thigh)
        f = along(k, SHIN, thigh - knee)
        toe = along(f, 8, thigh - knee + 90)
        legs.append((k, f, toe))
    arms = []
    for up, el in p.arms:
        e = along(sh, UPPER, up + p.lean * 0.5)
        h = along(e, FORE, up + el + p.lean * 0.5)
        arms.append((e, h))
    return dict(hip=hip, sh=sh, neck=neck, head=head, legs=legs, arms=arms)


def _ground(j, p, style):
    """Lowest point of the figure, so that it can stand on the canvas bottom."""
    ys = [j["hip"][1] - 6]
    for k, f, toe in j["legs"]:
        ys += [f[1] - 4, toe[1] - 4]
    if style.get("springs"):
        ys = [y - 10 for y in ys]
    if style.get("skis"):
        ys = [y - 5 for y in ys]
    if p.rise:
        return min(ys) - p.rise
    return min(ys)


def draw_figure(p, style, tint=None, flip=False, width=W):
    j = joints(p)
    low = _ground(j, p, style)
    cv = Canvas(width, H, base=0)
    cx = width / 2 + style.get("shift", 0)

    def T(pt):
        x, y = pt
        if p.spin:
            # Rotate about the hip, for tumbles and falls.
            hx, hy = j["hip"]
            a = math.radians(-p.spin)
            dx, dy = x - hx, y - hy
            x, y = hx + dx * math.cos(a) - dy * math.sin(a), hy + dx * math.sin(a) + dy * math.cos(a)
        return (cx + x, y - low)

    def col(name):
        c = style[name]
        if tint:
            c = tuple(int(c[i] * (1 - tint[3]) + tint[i] * tint[3]) for i in range(3))
        return c

    far = 0.78
    for fn in style.get("back", []):
        fn(cv, j, T, col, p)
    # far arm, far leg
    e, h = j["arms"][1]
    cv.capsule(T(j["sh"]), T(e), 9, shade(col("shirt"), far))
    cv.capsule(T(e), T(h), 8, shade(col("skin"), far))
    k, f, toe = j["legs"][1]
    _leg(cv, T, j["hip"], k, f, toe, col, far, style)
    k, f, toe = j["legs"][0]
    _leg(cv, T, j["hip"], k, f, toe, col, 1.0, style)
    # torso
    cv.capsule(T(along(j["hip"], 4, 180 + p.lean)), T(j["sh"]), 21, col("shirt"))
    cv.capsule(T(j["hip"]), T(along(j["hip"], 6, 180 + p.lean)), 20, col("pants"))
    if style.get("stripe"):
        a = along(j["hip"], 14, 180 + p.lean)
        b = along(j["hip"], 22, 180 + p.lean)
        cv.capsule(T(a), T(b), 17, col("stripe"), outline=False)
    # head
    cv.circle(T(j["head"]), HEAD_R, col("skin"))
    hx, hy = T(j["head"])
    face = 1
    cv.circle((hx + 6 * face, hy + 3), 2.2, (40, 30, 40), outline=False)
    for fn in style.get("head", []):
        fn(cv, j, T, col, p)
    for fn in style.get("face", []):
        fn(cv, j, T, col, p)
    # near arm
    e, h = j["arms"][0]
    cv.capsule(T(j["sh"]), T(e), 9, col("shirt"))
    cv.capsule(T(e), T(h), 8, col("skin"))
    cv.circle(T(h), 4.5, col("skin"))
    for fn in style.get("hand", []):
        fn(cv, j, T, col, p)
    im = cv.image()
    if flip:
        from PIL import ImageOps
        im = ImageOps.mirror(im)
    return im


def _leg(cv, T, hip, k, f, toe, col, f_shade, style):
    cv.capsule(T(hip), T(k), 12, shade(col("pants"), f_shade))
    cv.capsule(T(k), T(f), 10, shade(col(style.get("shin", "skin")), f_shade))
    if style.get("springs"):
        sx, sy = T(f)
        cv.capsule((sx, sy - 1), (sx, sy - 10), 9, (43, 33, 53), outline=False)
        for i in range(4):
            y = sy - 2 - i * 2.4
            cv.line((sx - 4, y), (sx + 4, y - 1.2), 2.2, shade((200, 204, 216), f_shade))
        cv.capsule((sx - 7, sy - 11), (sx + 7, sy - 11), 4, shade(col("shoe"), f_shade))
    cv.capsule(T(f), T(toe), 7, shade(col("shoe"), f_shade))
    if style.get("skis"):
        fx, fy = T(f)
        cv.capsule((fx - 26, fy - 4), (fx + 24, fy - 4), 3.5, shade(col("accent"), f_shade))
        cv.arc((fx + 24, fy + 1), 5, -90, 20, 3.5, shade(col("accent"), f_shade))


# ---- accessories -------------------------------------------------------------------------

def headband(cv, j, T, col, p):
    hx, hy = T(j["head"])
    cv.capsule((hx - HEAD_R + 1, hy + 5), (hx + HEAD_R - 1, hy + 5), 5, col("accent"), outline=False)
    tail = 8 + 4 * math.sin(p.bob)
    cv.capsule((hx - HEAD_R + 1, hy + 5), (hx - HEAD_R - tail, hy + 2 - p.lean * 0.2), 3.5, col("accent"))
    cv.capsule((hx - HEAD_R + 1, hy + 5), (hx - HEAD_R - tail + 3, hy - 3), 3.5, col("accent"))


def hair(cv, j, T, col, p):
    hx, hy = T(j["head"])
    cv.arc((hx, hy), HEAD_R - 1, 20, 200, 7, col("hair"))


def explorer_hat(cv, j, T, col, p):
    hx, hy = T(j["head"])
    cv.rect(hx - 10, hy + 6, hx + 10, hy + 17, col("hat"), radius=4)
    cv.capsule((hx - 19, hy + 6), (hx + 19, hy + 6), 4, col("hat"))
    cv.capsule((hx - 9, hy + 9), (hx + 9, hy + 9), 3, col("accent"), outline=False)


def jetpack(cv, j, T, col, p):
    sx, sy = T(along(j["hip"], 18, 180 + p.lean))
    cv.rect(sx - 22, sy - 12, sx - 8, sy + 10, col("pack"), radius=4)
    cv.rect(sx - 21, sy - 18, sx - 15, sy - 11, (90, 90, 100), radius=1)
    if getattr(p, "flame", 0):
        n = p.flame
        cv.polygon([(sx - 21, sy - 19), (sx - 15, sy - 19), (sx - 18, sy - 30 - 5 * n)], (255, 170, 40))
        cv.polygon([(sx - 20, sy - 19), (sx - 16, sy - 19), (sx - 18, sy - 24 - 3 * n)], (255, 240, 150), outline=False)


def blaster(cv, j, T, col, p):
    e, h = j["arms"][0]
    hx, hy = T(h)
    ex, ey = T(e)
    ang = math.atan2(hy - ey, hx - ex)
    c, s = math.cos(ang), math.sin(ang)
    pts = [(0, -3), (16, -3), (16, 3), (4, 3), (2, 8), (-3, 8)]
    cv.polygon([(hx + x * c - y * s, hy + x * s + y * c) for x, y in pts], col("gun"))
    if getattr(p, "muzzle", 0):
        mx, my = hx + 20 * c, hy + 20 * s
        cv.polygon(star_points((mx, my), 8, 3.5, 6, 0), (255, 236, 120))


def knight_helmet(cv, j, T, col, p):
    hx, hy = T(j["head"])
    cv.arc((hx, hy), HEAD_R, -10, 190, 9, col("steel"))
    cv.capsule((hx - 2, hy + 1), (hx + HEAD_R, hy + 1), 3, shade(col("steel"), 0.7), outline=False)
    plume = [(hx - 2, hy + HEAD_R + 2), (hx - 10, hy + HEAD_R + 12), (hx - 22, hy + HEAD_R + 4),
             (hx - 14, hy + HEAD_R - 1)]
    cv.polygon(plume, col("accent"))


def sword(cv, j, T, col, p):
    e, h = j["arms"][0]
    hx, hy = T(h)
    ex, ey = T(e)
    ang = math.atan2(hy - ey, hx - ex) + math.radians(getattr(p, "blade", 60))
    c, s = math.cos(ang), math.sin(ang)
    tip = (hx + 38 * c, hy + 38 * s)
    cv.capsule((hx + 4 * c, hy + 4 * s), tip, 5, (232, 236, 244))
    cv.capsule((hx - 5 * s, hy + 5 * c), (hx + 5 * s, hy - 5 * c), 4, col("accent"))
    if getattr(p, "swoosh", 0):
        cv.arc((hx, hy), 40, math.degrees(ang) - 70, math.degrees(ang) - 5, 4, (255, 255, 255, 170))


def shield(cv, j, T, col, p):
    e, h = j["arms"][1]
    hx, hy = T(h)
    cv.ellipse((hx + 2, hy + 2), 10, 13, col("accent"))
    cv.ellipse((hx + 2, hy + 2), 5, 7, col("steel"), outline=False)


def beanie(cv, j, T, col, p):
    hx, hy = T(j["head"])
    cv.arc((hx, hy), HEAD_R - 2, 0, 180, 10, col("accent"))
    cv.capsule((hx - HEAD_R, hy + 3), (hx + HEAD_R, hy + 3), 5, (250, 250, 255))
    cv.circle((hx - 4, hy + HEAD_R + 4), 5, (250, 250, 255))


def goggles(cv, j, T, col, p):
    hx, hy = T(j["head"])
    cv.rect(hx + 1, hy, hx + 13, hy + 7, (120, 200, 250), radius=3)


def poles(cv, j, T, col, p):
    for i, shade_f in ((1, 0.75), (0, 1.0)):
        e, h = j["arms"][i]
        hx, hy = T(h)
        cv.line((hx, hy), (hx - 16, hy - 46), 2.5, shade((70, 70, 80), shade_f))


# ---- sports -------------------------------------------------------------------------------

STYLES = {
    "runner": dict(skin=(246, 200, 160), shirt=(232, 72, 64), pants=(40, 60, 120), shoe=(250, 250, 250),
                   accent=(250, 220, 60), hair=(90, 56, 40), stripe=(255, 255, 255), head=[hair, headband]),
    "jumper": dict(skin=(200, 150, 110), shirt=(40, 190, 180), pants=(250, 110, 140), shoe=(250, 110, 140),
                   accent=(250, 240, 120), hair=(40, 30, 30), springs=True, head=[hair]),
    "shooter": dict(skin=(236, 190, 150), shirt=(90, 170, 160), pants=(140, 100, 70), shoe=(90, 60, 40),
                    accent=(230, 90, 60), hat=(200, 150, 90), pack=(120, 130, 150), gun=(80, 86, 100),
                    back=[jetpack], head=[explorer_hat], hand=[blaster]),
    "warrior": dict(skin=(240, 196, 156), shirt=(170, 50, 60), pants=(110, 110, 130), shoe=(90, 70, 60),
                    accent=(240, 200, 60), steel=(200, 206, 220), shin="steel",
                    head=[knight_helmet], hand=[sword, shield]),
    "skier": dict(skin=(250, 210, 180), shirt=(60, 120, 220), pants=(240, 240, 250), shoe=(60, 60, 80),
                  accent=(230, 60, 80), skis=True, stripe=(250, 250, 255),
                  head=[beanie], face=[goggles], hand=[poles]),
}


def run_cycle(n=8, lean=12):
    poses = []
    for i in range(n):
        a = 2 * math.pi * i / n
        s = math.sin(a)
        legs = []
        for ph in (0, math.pi):
            t = math.sin(a + ph)
            c = math.cos(a + ph)
            thigh = 38 * t
            knee = 18 + 62 * max(0.0, -c) * (0.5 + 0.5 * max(0.0, t)) + 12 * max(0.0, t)
            legs.append((thigh, knee))
        arms = ((-45 * s, 80), (45 * s, 80))
        poses.append(Pose(lean=lean, bob=3 * abs(math.cos(a)) - 1.5, legs=legs, arms=arms))
    return poses


def state_poses(kind):
    """All animation frames of a humanoid sport, by animation name."""
    P = {}
    P["standing"] = [Pose(lean=2, legs=((6, 6), (-5, 4)), arms=((-10, 25), (12, 25)))]
    P["run"] = run_cycle(8)
    P["jump"] = [Pose(lean=14, bob=-7, legs=((30, 60), (10, 50)), arms=((-40, 50), (-20, 60))),
                 Pose(lean=8, bob=0, legs=((10, 10), (-20, 14)), arms=((150, 20), (130, 30))),
                 Pose(lean=10, legs=((55, 90), (25, 80)), arms=((120, 40), (100, 40)), rise=8),
                 Pose(lean=8, legs=((40, 70), (5, 40)), arms=((90, 40), (60, 40)), rise=6)]
    P["fly"] = [Pose(lean=10, legs=((40, 70), (10, 50)), arms=((160 - 50 * (i % 2), 20), (140 - 50 * (i % 2), 20)),
                     rise=8) for i in range(4)]
    for i, q in enumerate(P["fly"]):
        q.flame = 1 + (i % 2)
    P["dance"] = []
    for i in range(6):
        a = 2 * math.pi * i / 6
        P["dance"].append(Pose(lean=0, bob=3 * math.sin(2 * a), legs=((12 * math.sin(a), 20), (-12 * math.sin(a), 20)),
                               arms=((160 + 20 * math.sin(a), -30), (160 - 20 * math.sin(a), -30)), head=8 * math.sin(a)))
    P["die"] = [Pose(lean=-10, legs=((10, 10), (-10, 10)), arms=((-60, 30), (-80, 30)), head=-15),
                Pose(lean=-30, legs=((25, 20), (5, 20)), arms=((-110, 20), (-120, 20)), spin=-25),
                Pose(lean=-40, legs=((30, 20), (10, 30)), arms=((-130, 20), (-150, 20)), spin=-55),
                Pose(lean=-40, legs=((30, 10), (10, 20)), arms=((-150, 10), (-170, 10)), spin=-80),
                Pose(lean=-40, legs=((30, 10), (10, 20)), arms=((-160, 5), (-175, 5)), spin=-88)]
    P["attack"] = [Pose(lean=4, legs=((15, 15), (-15, 10)), arms=((-120, 40), (10, 40))),
                   Pose(lean=10, legs=((20, 20), (-20, 10)), arms=((150, 10), (20, 40))),
                   Pose(lean=18, legs=((25, 25), (-25, 10)), arms=((80, 0), (30, 40))),
                   Pose(lean=14, legs=((20, 20), (-20, 10)), arms=((40, 10), (20, 40)))]
    for i, q in enumerate(P["attack"]):
        q.blade, q.swoosh, q.muzzle = (100, 80, 40, 40)[i], (0, 1, 1, 0)[i], (0, 1, 1, 0)[i]
    P["attackAir"] = [Pose(lean=10, legs=((50, 80), (20, 70)), arms=((-120, 40), (30, 40)), rise=8),
                      Pose(lean=14, legs=((50, 80), (20, 70)), arms=((160, 10), (30, 40)), rise=8),
                      Pose(lean=20, legs=((50, 80), (20, 70)), arms=((90, 0), (30, 40)), rise=8),
                      Pose(lean=16, legs=((50, 80), (20, 70)), arms=((50, 10), (30, 40)), rise=8)]
    for i, q in enumerate(P["attackAir"]):
        q.blade, q.swoosh, q.muzzle = (100, 80, 40, 40)[i], (0, 1, 1, 0)[i], (0, 1, 1, 0)[i]
    P["freeze"] = [Pose(lean=0, legs=((4, 4), (-4, 4)), arms=((-20 + 3 * i, 100), (20 - 3 * i, 100)), head=(-3, 3, 0)[i])
                   for i in range(3)]
    if kind == "skier":
        # A skier glides in a tuck rather than striding.
        P["run"] = []
        for i in range(8):
            a = 2 * math.pi * i / 8
            P["run"].append(Pose(lean=28, bob=-6 + 1.5 * math.sin(a), legs=((40, 75), (34, 70)),
                                 arms=((40 + 10 * math.sin(a), 60), (30 + 10 * math.sin(a), 60))))
    return P


def frames(kind):
    """(animation name, [images]) for one humanoid sport, plus the invincibility overlay."""
    style = STYLES[kind]
    out = {}
    for name, poses in state_poses(kind).items():
        tint = (170, 220, 255, 0.55) if name == "freeze" else None
        # A fall ends lying down, which needs a wider frame; frames keep their bottom centre.
        width = 156 if name == "die" else W
        out[name] = [draw_figure(q, style, tint=tint, width=width) for q in poses]
    return out
