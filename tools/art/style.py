"""The house style: palettes, the outline colour and drawing helpers.

Everything is drawn on an oversampled canvas and reduced at the end, so edges come out
anti-aliased while the shapes stay flat-coloured with a dark outline. Coordinates given to
the helpers are in final pixels with y pointing up from a baseline, which keeps the
figure code readable (feet at y = 0, head at the top).
"""

import math
import random

from PIL import Image, ImageDraw

# Oversampling factor of every drawing canvas.
SS = 4

OUTLINE = (43, 33, 53, 255)
OUTLINE_W = 2.0

# One light palette per world. "sky" and "sky2" are the top and bottom of the backdrop
# gradient, "far"/"mid"/"near" the three parallax bands, "ground"/"top" the soil and the
# walkable edge, "accent" the world's signature colour used on its props.
WORLDS = {
    "meadow": dict(sky=(150, 208, 244), sky2=(222, 244, 252), far=(168, 214, 196), mid=(132, 196, 122),
                   near=(98, 170, 88), ground=(176, 124, 82), top=(112, 190, 76), accent=(250, 204, 74)),
    "autumn": dict(sky=(250, 206, 150), sky2=(255, 240, 214), far=(230, 180, 140), mid=(214, 142, 84),
                   near=(186, 108, 62), ground=(150, 100, 70), top=(226, 160, 60), accent=(200, 70, 50)),
    "cloud": dict(sky=(170, 196, 250), sky2=(250, 226, 240), far=(236, 238, 252), mid=(214, 220, 248),
                  near=(196, 204, 240), ground=(200, 186, 226), top=(246, 246, 255), accent=(250, 150, 190)),
    "canyon": dict(sky=(250, 214, 170), sky2=(255, 244, 220), far=(232, 172, 130), mid=(212, 132, 96),
                   near=(184, 102, 74), ground=(196, 120, 80), top=(236, 190, 120), accent=(90, 170, 160)),
    "tropic": dict(sky=(120, 214, 230), sky2=(236, 252, 240), far=(140, 220, 200), mid=(90, 196, 150),
                   near=(60, 168, 120), ground=(236, 206, 150), top=(250, 230, 170), accent=(250, 110, 140)),
    "sunset": dict(sky=(196, 160, 230), sky2=(255, 210, 180), far=(226, 170, 200), mid=(190, 140, 190),
                   near=(150, 110, 170), ground=(130, 100, 150), top=(220, 190, 230), accent=(255, 170, 90)),
    "castle": dict(sky=(176, 206, 216), sky2=(232, 240, 230), far=(170, 190, 176), mid=(128, 160, 124),
                   near=(96, 130, 96), ground=(140, 140, 150), top=(110, 160, 90), accent=(180, 60, 70)),
    "city": dict(sky=(160, 190, 226), sky2=(236, 232, 246), far=(186, 190, 214), mid=(150, 156, 186),
                 near=(116, 122, 150), ground=(104, 106, 118), top=(150, 152, 164), accent=(250, 200, 40)),
    "snow": dict(sky=(176, 214, 246), sky2=(246, 250, 255), far=(216, 230, 246), mid=(196, 214, 238),
                 near=(170, 196, 226), ground=(214, 228, 244), top=(252, 254, 255), accent=(90, 140, 220)),
}

# Which world each sport lives in.
SPORT_WORLD = {
    "Run": "meadow", "Cycle": "autumn", "Fly": "cloud", "Shoot": "canyon", "Jump": "tropic",
    "Pilot": "sunset", "Warrior": "castle", "Racer": "city", "Ski": "snow",
}


def rng(*key):
    """A random source seeded from a name, so that every asset is repeatable on its own."""
    seed = 0
    for part in key:
        for ch in str(part):
            seed = (seed * 131 + ord(ch)) % 2147483647
    return random.Random(seed)


def shade(color, f):
    """Darker (f < 1) or lighter (f > 1, towards white) version of a colour."""
    if f <= 1:
        c = tuple(int(v * f) for v in color[:3])
    else:
        t = f - 1
        c = tuple(int(v + (255 - v) * t) for v in color[:3])
    return c + (color[3] if len(color) > 3 else 255,)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (255,)


def rgba(color):
    return tuple(color[:3]) + ((color[3],) if len(color) > 3 else (255,))


class Canvas:
    """An oversampled RGBA canvas addressed in final pixels, y up from `base`."""

    def __init__(self, w, h, base=0.0):
        self.w, self.h, self.base = w, h, base
        self.img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def pt(self, x, y):
        return (x * SS, (self.h - self.base - y) * SS)

    def circle(self, c, r, fill, outline=True, ow=OUTLINE_W):
        x, y = self.pt(*c)
        if outline:
            R = (r + ow) * SS
            self.d.ellipse([x - R, y - R, x + R, y + R], fill=OUTLINE)
        R = r * SS
        self.d.ellipse([x - R, y - R, x + R, y + R], fill=rgba(fill))

    def ellipse(self, c, rx, ry, fill, outline=True, ow=OUTLINE_W):
        x, y = self.pt(*c)
        if outline:
            self.d.ellipse([x - (rx + ow) * SS, y - (ry + ow) * SS, x + (rx + ow) * SS, y + (ry + ow) * SS], fill=OUTLINE)
        self.d.ellipse([x - rx * SS, y - ry * SS, x + rx * SS, y + ry * SS], fill=rgba(fill))

    def capsule(self, a, b, width, fill, outline=True, ow=OUTLINE_W):
        """A limb: a thick line with round ends."""
        pa, pb = self.pt(*a), self.pt(*b)
        if outline:
            W = (width + 2 * ow) * SS
            self.d.line([pa, pb], fill=OUTLINE, width=int(W))
            for p in (pa, pb):
                self.d.ellipse([p[0] - W / 2, p[1] - W / 2, p[0] + W / 2, p[1] + W / 2], fill=OUTLINE)
        W = width * SS
        self.d.line([pa, pb], fill=rgba(fill), width=int(W))
        for p in (pa, pb):
            self.d.ellipse([p[0] - W / 2, p[1] - W / 2, p[0] + W / 2, p[1] + W / 2], fill=rgba(fill))

    def line(self, a, b, width, fill):
        self.d.line([self.pt(*a), self.pt(*b)], fill=rgba(fill), width=max(1, int(width * SS)))

    def polygon(self, pts, fill, outline=True, ow=OUTLINE_W):
        P = [self.pt(*p) for p in pts]
        if outline:
            self.d.polygon(P, fill=OUTLINE)
            self.d.line(P + [P[0]], fill=OUTLINE, width=int(2 * ow * SS), joint="curve")
            for p in P:
                r = ow * SS
                self.d.ellipse([p[0] - r, p[1] - r, p[0] + r, p[1] + r], fill=OUTLINE)
        self.d.polygon(P, fill=rgba(fill))

    def rect(self, x0, y0, x1, y1, fill, outline=True, radius=0, ow=OUTLINE_W):
        a, b = self.pt(x0, y1), self.pt(x1, y0)
        if outline:
            self.d.rounded_rectangle([a[0] - ow * SS, a[1] - ow * SS, b[0] + ow * SS, b[1] + ow * SS],
                                     radius=(radius + ow) * SS, fill=OUTLINE)
        self.d.rounded_rectangle([a, b], radius=radius * SS, fill=rgba(fill))

    def arc(self, c, r, start, end, width, fill):
        """Arc in degrees, counter-clockwise from +x, y up."""
        x, y = self.pt(*c)
        R = r * SS
        # PIL measures clockwise from +x with y down.
        self.d.arc([x - R, y - R, x + R, y + R], -end, -start, fill=rgba(fill), width=max(1, int(width * SS)))

    def arc_e(self, c, rx, ry, start, end, width, fill):
        """Elliptical arc in degrees, counter-clockwise from +x, y up."""
        x, y = self.pt(*c)
        self.d.arc([x - rx * SS, y - ry * SS, x + rx * SS, y + ry * SS], -end, -start, fill=rgba(fill),
                   width=max(1, int(width * SS)))

    def image(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def rot(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def along(p, length, deg):
    """A point `length` away from p in the direction `deg` measured from straight down,
    positive towards +x (forward). Limb angles read naturally this way."""
    a = math.radians(deg)
    return (p[0] + length * math.sin(a), p[1] - length * math.cos(a))


def star_points(c, r_out, r_in, n=5, rot_deg=90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot_deg + i * 180 / n)
        pts.append((c[0] + r * math.cos(a), c[1] + r * math.sin(a)))
    return pts


def gradient(w, h, top, bottom):
    col = Image.new("RGB", (1, h))
    col.putdata([mix(top, bottom, y / max(1, h - 1))[:3] for y in range(h)])
    return col.resize((w, h), Image.NEAREST)
