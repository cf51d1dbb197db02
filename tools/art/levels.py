"""The eighteen levels, two per sport, in the order of the catalogue.

Design numbers (32 px = 1 m, gravity 15 m/s^2): a Runner moves 8 tiles a second and jumps
1.9 to 4.2 tiles high depending on where the screen is tapped, plus about 1.2 tiles with the
stroke in the air; its body is 2.4 x 3.4 tiles. A Jumper's three jumps reach 1.9, 4.2 and
7.5 tiles. A Warrior always jumps 3.3 tiles. Gaps, walls and ledges below are sized from
these, with a tile or more of slack.
"""

import math

import world as W
from tmx import Level

SKY = 13


def _decorate(L, x0, x1, r_seed=0, top=2):
    """Background trees and flowers along flat stretches, grass in front."""
    for x in range(x0, x1):
        k = (x * 7 + r_seed * 13) % 23
        y = _top(L, x)
        if y is None or y >= L.h - 3:
            continue
        if k == 3:
            L.tree(x, y)
        elif k in (7, 15):
            L.deco(x, y, W.T_FLOWER)
        elif k in (10, 19):
            L.deco(x, y, W.T_BUSH)
        elif k == 12:
            L.deco(x, y, W.T_GRASS, "front")


def _top(L, x):
    for y in range(L.h - 1, -1, -1):
        if L.solid[y][x] or L.get("collision", x, y):
            return y + 1
    return None


def _floor(L, x):
    y = 0
    while y < L.h and L.solid[y][x]:
        y += 1
    return y


def _ceiling(L, x):
    y = L.h
    while y > 0 and L.solid[y - 1][x]:
        y -= 1
    return y


def _clouds(L, x0, x1, y0, y1):
    for x in range(x0, x1, 9):
        L.deco(x, y0 + (x * 5) % max(1, y1 - y0), W.T_CLOUD)


# ---- Run ---------------------------------------------------------------------------------

def run1():
    L = Level("run1", "Run", 260, 16, "meadow")
    L.hollow_rock()
    L.prop("fixedCamera", "true", "bool")
    L.prop("color", "150,208,244")
    L.ground(0, 260, 2)
    L.player(3, 2)
    L.message(2, 2, "Tap to start running$tap high to jump high", pause=True)
    L.clear_message(20, 2)
    L.fill(26, 28, 2, 3)
    L.coin_arc(22, 4, 9, 3)
    for gx in (42, 62):
        L.clear(gx, gx + 3, 0, 2)
        L.coin_arc(gx - 3, 4, 9, 3)
    L.fill(76, 78, 2, 4)
    L.message(86, 2, "Tap again in the air$for a second boost")
    L.clear_message(104, 2)
    L.fill(112, 114, 2, 6)
    L.coins(112, 114, 8)
    for gx in (126, 146):
        L.clear(gx, gx + 5, 0, 2)
    L.ground(160, 180, 4)
    L.ground(180, 198, 6)
    L.coins(182, 196, 8, 2)
    L.clear(198, 204, 0, 2)
    L.coin_arc(198, 6, 8, 3)
    L.ground(220, 224, 3)
    L.chest(246, 2)
    L.deco(250, 2, W.T_FLAG)
    _decorate(L, 0, 260)
    return L


def run2():
    L = Level("run2", "Run", 380, 18, "meadow")
    L.hollow_rock()
    L.prop("color", "120,190,230")
    L.ground(0, 380, 2)
    L.player(3, 2)
    L.message(8, 2, "Spikes hurt, stars protect$a feather lets you fly")
    L.clear_message(30, 2)
    L.spikes(34, 36, 2)
    L.spikes(52, 55, 2, W.T_SPIKES_UP)
    L.fill(70, 72, 2, 5)
    L.spikes(70, 72, 5)
    L.enemy("Bird", 96, 9)
    L.clear(110, 115, 0, 2)
    L.pit(110, 115, 0)
    L.pickup(128, 4, "invincible")
    L.spikes(134, 150, 2)
    L.coins(134, 150, 4, 2)
    L.ground(160, 176, 4)
    L.spikes(176, 178, 2, W.T_SPIKES_UP)
    L.enemy("Bird", 190, 10)
    L.pickup(204, 4, "feather")
    L.clear(210, 232, 0, 2)
    L.death_area(210, 0, 232, 1)
    L.coins(212, 230, 7, 2)
    L.fill(250, 252, 2, 6)
    L.ground(268, 290, 5)
    L.spikes(290, 293, 2)
    L.clear(300, 306, 0, 2)
    L.pit(300, 306, 0)
    L.enemy("Bird", 320, 9)
    L.fill(334, 336, 2, 5)
    L.chest(364, 2)
    _decorate(L, 0, 380, 1)
    L.encode("ground", "base64-zlib")
    L.encode("collision", "base64-zlib")
    return L


# ---- Jump --------------------------------------------------------------------------------

def jump1():
    L = Level("jump1", "Jump", 300, 20, "tropic", tsx=False)
    L.hollow_rock()
    L.ground(0, 300, 2)
    L.player(3, 2)
    L.message(2, 2, "Tap low, middle or high$for a small, medium$or big jump", pause=True)
    L.clear_message(18, 2)
    L.ground(24, 40, 3)
    L.ground(52, 72, 5)
    L.coins(54, 70, 7, 2)
    L.ground(84, 104, 8)
    L.coins(86, 102, 10, 2)
    L.clear(118, 122, 0, 2)
    L.pit(118, 122, 0)
    L.fill(136, 138, 2, 5)
    L.fill(156, 158, 2, 8)
    L.pickup(170, 4, "invincible")
    L.spikes(176, 190, 2)
    L.ground(204, 214, 4)
    L.ground(214, 224, 7)
    L.ground(224, 234, 4)
    L.clear(242, 247, 0, 2)
    L.coin_arc(240, 4, 9, 5)
    L.chest(280, 2, props=[("tmxHeight", "bool", "true")], height=48)
    _decorate(L, 0, 300, 2)
    for name in ("ground", "collision", "pickups"):
        L.encode(name, "base64")
    return L


def jump2():
    L = Level("jump2", "Jump", 360, 22, "tropic")
    L.hollow_rock()
    L.use_class = True
    L.version = "1.9"
    L.ground(0, 360, 2)
    L.player(3, 2)
    L.message(6, 2, "Cannon balls fly low$hop over them")
    L.clear_message(26, 2)
    L.ground(30, 44, 4)
    L.enemy("Cannon", 60, 2)
    L.ground(70, 90, 7)
    L.enemy("Cannon", 86, 7)
    L.ground(90, 110, 4)
    L.wall(112, 2, 2)
    L.wall(132, 2, 2)
    L.enemy("Dragon", 122, 2)
    L.clear(140, 145, 0, 2)
    L.pit(140, 145, 0)
    L.ground(158, 172, 5)
    L.ground(172, 186, 9)
    L.coins(174, 186, 11, 2)
    L.ground(186, 196, 5)
    L.spikes(200, 212, 2)
    L.pickup(196, 7, "invincible")
    L.wall(220, 2, 2)
    L.wall(244, 2, 2)
    L.enemy("Dragon", 232, 2)
    L.enemy("Cannon", 266, 2)
    L.ground(280, 296, 6)
    L.clear(300, 306, 0, 2)
    L.pit(300, 306, 0)
    L.fill(318, 320, 2, 6)
    L.chest(344, 2)
    _decorate(L, 0, 360, 3)
    for name in ("ground", "collision"):
        L.encode(name, "base64-gzip")
    return L


# ---- Cycle (terrain) ----------------------------------------------------------------------

def _terrain(L, x0, plan):
    """Terrain key points from a plan of ("hills", count, step, ys) runs, which put points
    every `step` columns at the listed heights in turn, and ("jump", width, drop) gaps: the
    point before a gap is a hill top marked terminal, and the next island starts `width`
    columns on, `drop` tiles lower. Key points have a flat tangent, so a rider leaves each
    terminal hill top level and lands on the next island's first point."""
    pts = []
    x = x0
    for step in plan:
        if step[0] == "hills":
            _, count, gap, ys = step
            for i in range(count):
                pts.append([x, ys[i % len(ys)], False])
                x += gap
        else:
            _, width, drop = step
            pts[-1][2] = True
            x = pts[-1][0] + width
            pts.append([x, max(1, pts[-1][1] - drop), False])
            x += 6
    for px, py, term in pts:
        L.terrain_point(px, py, term)
    return pts


def cycle1():
    L = Level("cycle1", "Cycle", 420, 22, "autumn")
    pts = _terrain(L, 0, [("hills", 3, 8, [4]), ("hills", 20, 8, [7, 3, 8, 4]), ("hills", 1, 8, [9]),
                          ("jump", 4, 4), ("hills", 22, 8, [4, 7, 3, 8, 4]), ("hills", 1, 8, [9]),
                          ("jump", 4, 4), ("hills", 4, 8, [5, 7, 4, 4])])
    L.player(3, pts[0][1] + 1)
    L.message(2, 2, "Hold a finger down to dive$dive down the hills$let go going up", pause=True, height=18)
    L.clear_message(40, 2, height=18)
    L.message(pts[22][0] - 12, 2, "Take off from the hill top$to fly over the gap", height=18)
    L.clear_message(pts[25][0], 2, height=18)
    for x, y, _ in pts[4:-3:2]:
        L.coins(x - 1, x + 2, y + 3)
    L.chest(pts[-1][0] - 2, pts[-1][1] + 2)
    return L


def cycle2():
    L = Level("cycle2", "Cycle", 460, 24, "autumn")
    pts = _terrain(L, 0, [("hills", 3, 8, [4]), ("hills", 12, 8, [8, 3, 9, 4]), ("hills", 1, 8, [10]),
                          ("jump", 5, 4), ("hills", 13, 8, [6, 9, 3, 9]), ("hills", 1, 8, [10]),
                          ("jump", 5, 4), ("hills", 11, 8, [6, 9, 4, 10]), ("hills", 1, 8, [11]),
                          ("jump", 5, 4), ("hills", 8, 8, [6, 8, 4, 5])])
    L.player(3, pts[0][1] + 1)
    L.message(2, 2, "Longer gaps:$dive hard before take-off", height=20)
    L.clear_message(40, 2, height=20)
    L.enemy("Bird", pts[20][0], 18)
    L.enemy("Bird", pts[36][0], 19)
    for x, y, _ in pts[4:-2:2]:
        L.coins(x - 1, x + 2, y + 3)
    L.pickup(pts[30][0], pts[30][1] + 3, "invincible")
    L.chest(pts[-1][0] - 2, pts[-1][1] + 2)
    for name in ("terrain", "pickups"):
        L.encode(name, "base64-zstd")
    return L


# ---- Fly ---------------------------------------------------------------------------------

def _pillars(L, xs, gap_y, gap=6, width=2):
    for x, gy in zip(xs, gap_y):
        L.fill(x, x + width, 0, gy)
        L.fill(x, x + width, gy + gap, L.h)


def fly1():
    L = Level("fly1", "Fly", 260, 24, "cloud")
    L.hollow_rock()
    L.prop("borderTop", 2, "int")
    L.prop("borderBottom", 1, "int")
    L.prop("music", "music/sky.mp3")
    L.ground(0, 12, 3)
    L.pit(12, 260, 0)
    L.player(4, 3)
    L.message(3, 3, "Tap to flap your wings$fly through the rings$not into them", pause=True, height=14)
    L.clear_message(24, 0, height=24)
    L.hoop(40, 4, 3)
    L.coins(40, 41, 9)
    _pillars(L, [60, 80, 100], [6, 10, 5])
    L.hoop(120, 8, 1)
    L.enemy("Bird", 136, 16)
    _pillars(L, [150, 168], [9, 4], gap=7)
    L.hoop(186, 1, 6)
    L.coins(186, 187, 9)
    _pillars(L, [204, 220], [7, 11])
    L.ground(240, 260, 5)
    L.chest(250, 5)
    _clouds(L, 0, 260, 14, 20)
    return L


def fly2():
    L = Level("fly2", "Fly", 300, 26, "cloud")
    L.hollow_rock()
    L.prop("borderTop", 3, "int")
    L.prop("color", "170,196,250")
    # Thinner air up here: each flap carries a little further.
    L.prop("gravity", "-12", "float")
    L.ground(0, 12, 3)
    L.pit(12, 300, 0)
    L.player(4, 3)
    L.message(3, 3, "Cannons below, birds above$keep to the middle", height=14)
    L.clear_message(24, 0, height=26)
    L.hoop(36, 6, 1)
    L.ground(50, 70, 4)
    L.enemy("Cannon", 64, 4)
    L.hoop(84, 2, 6)
    _pillars(L, [98, 114], [8, 5], gap=7)
    L.enemy("Bird", 126, 18)
    L.pickup(134, 12, "invincible")
    L.hoop(146, 6, 3)
    L.ground(160, 190, 5)
    L.wall(162, 5, 2)
    L.wall(186, 5, 2)
    L.enemy("Dragon", 174, 5)
    _pillars(L, [204, 220, 236], [10, 6, 11], gap=7)
    L.enemy("Bird", 250, 17)
    L.hoop(258, 1, 6)
    L.ground(280, 300, 6)
    L.chest(290, 6)
    _clouds(L, 0, 300, 16, 22)
    L.encode("pickups", "xml")
    return L


# ---- Shoot -------------------------------------------------------------------------------

def shoot1():
    L = Level("canyon", "Shoot", 200, 20, "canyon")
    L.hollow_rock()
    L.prop("borderBottom", 1, "int")
    L.ground(0, 200, 2)
    L.player(3, 2)
    L.message(2, 2, "Hold the arrow to walk$tap to shoot$swipe up to jump", pause=True)
    L.clear_message(16, 2)
    L.barrel(24, 2)
    L.barrel(36, 2)
    L.ground(48, 62, 5)
    L.enemy("Cannon", 60, 5)
    L.message(44, 2, "Shoot the cannon balls$or jump over them")
    L.clear_message(66, 2)
    L.barrel(74, 2)
    L.ground(88, 100, 5)
    L.ground(100, 112, 8)
    L.pickup(96, 6, "feather")
    L.message(98, 5, "With a feather, hold down$to fly up with the jetpack")
    L.ground(112, 126, 12)
    L.clear_message(118, 12)
    L.coins(114, 124, 15, 2)
    L.ground(126, 200, 2)
    L.barrel(140, 2)
    L.enemy("Cannon", 160, 2)
    L.barrel(172, 2)
    L.chest(188, 2)
    _decorate(L, 0, 200, 4)
    return L


def shoot2():
    L = Level("shoot2", "Shoot", 240, 24, "canyon")
    L.hollow_rock()
    L.ground(0, 240, 2)
    L.player(3, 2)
    L.message(6, 2, "Dragons walk to and fro$shoot them from afar")
    L.clear_message(24, 2)
    L.wall(30, 2, 2)
    L.wall(50, 2, 2)
    L.enemy("Dragon", 44, 2)
    L.barrel(58, 2)
    L.ground(66, 80, 5)
    L.enemy("Bird", 84, 12)
    L.barrel(90, 2)
    L.pickup(100, 3, "feather")
    L.ground(106, 118, 8)
    L.ground(118, 130, 11)
    L.coins(120, 128, 14, 2)
    L.ground(130, 150, 5)
    L.enemy("Cannon", 146, 5)
    L.pickup(156, 3, "invincible")
    L.spikes(160, 168, 2)
    L.wall(176, 2, 2)
    L.wall(198, 2, 2)
    L.enemy("Dragon", 190, 2)
    L.enemy("Bird", 206, 12)
    L.barrel(214, 2)
    L.chest(228, 2)
    _decorate(L, 0, 240, 5)
    for name in ("ground", "collision", "pickups"):
        L.encode(name, "base64-zlib")
    return L


# ---- Pilot -------------------------------------------------------------------------------

def _cave(L, x0, x1, floor, ceil):
    for x in range(x0, x1):
        f = floor(x)
        c = ceil(x)
        L.fill(x, x + 1, 0, f)
        L.fill(x, x + 1, c, L.h)


def pilot1():
    L = Level("pilot1", "Pilot", 300, 22, "sunset")
    L.prop("borderTop", 1, "int")
    L.prop("borderBottom", 1, "int")
    L.hollow_rock()
    _cave(L, 0, 300, lambda x: 2 + int(2 + 2 * math.sin(x / 17.0)) if x > 20 else 2,
          lambda x: 20 - int(2 + 2 * math.sin(x / 23.0 + 1)) if x > 20 else 21)
    # Icicle-like overhangs: triangles hung from the ceiling, flipped both ways.
    for x in (58, 104, 182, 256):
        c = _ceiling(L, x)
        L.slope(x, c - 1, ceiling=True)
        L.slope(x + 1, c - 1, down=True, ceiling=True)
    L.player(5, 7)
    L.message(4, 6, "Drag lower left to steer$tap elsewhere to fire", pause=True, height=8)
    L.clear_message(22, 3, height=16)
    for x in (44, 45):
        for y in range(6, 15):
            L.barrel(x, y)
    L.hoop(70, 6, 3)
    L.enemy("Bird", 96, 12)
    L.enemy("Cannon", 118, _floor(L, 118))
    for y in range(9, 17):
        L.barrel(140, y)
    L.hoop(164, 5, 1)
    L.coins(164, 165, 8)
    L.enemy("Bird", 190, 10)
    L.hoop(214, 4, 1)
    for y in range(4, 12):
        L.barrel(236, y)
    L.ground(276, 300, 6)
    L.clear(276, 300, 6, 16)
    L.chest(288, 6)
    return L


def pilot2():
    # An endless level: the game places an ice block every 14 tiles (14 k, from k = 2 on), a
    # floating chest under each, for as long as the plane flies. The corridor is a fixed map
    # rather than a treadmill, whose ground travels with the plane and would carry a goal's
    # ground away: here the goal stands still ahead, a chest on a pillar midway between two
    # blocks, level with the flight above the highest blocks.
    L = Level("pilot2", "Pilot", 230, 14, "sunset")
    L.prop("endless", "true", "bool")
    L.prop("makeTargets", "true", "bool")
    L.prop("fixedCamera", "true", "bool")
    L.prop("color", "196,160,230")
    L.fill(0, 230, 0, 1)
    goal = 14 * 14 + 7
    L.spikes(0, goal - 1, 1)
    L.spikes(goal + 2, 230, 1)
    L.fill(goal - 1, goal + 2, 1, 8)
    L.fill(0, 230, 12, 14)
    _clouds(L, 0, 230, 4, 11)
    L.chest(goal, 8)
    L.player(4, 7)
    # The pausing message touches only the top of the plane: bombs, which look for any
    # object that does not block, start at the plane's middle and fall, so they never
    # meet it. The clearing trigger spans the corridor; a bomb there only clears early.
    L.obj("Trigger", 96, 272, 96, 96, [("trigger", "string", "message"),
          ("message", "string", "Fly between the ice blocks$bomb the floating chests$and reach the raised chest"),
          ("pause", "bool", "true")], group="triggers", name="message")
    L.clear_message(14, 2, height=10)
    return L


# ---- Warrior -----------------------------------------------------------------------------

def _ramp(L, x, y0, n, down=False):
    """n triangle tiles climbing (or falling) one tile per column, with fill beneath."""
    for k in range(n):
        cx = x + k
        yy = y0 + (n - 1 - k if down else k)
        L.slope(cx, yy, down=down)
        L.fill(cx, cx + 1, 0, yy)


def warrior1():
    L = Level("warrior1", "Warrior", 320, 18, "castle")
    L.hollow_rock()
    L.prop("music", "music/castle.mp3")
    L.ground(0, 320, 2)
    L.player(3, 2)
    L.message(2, 2, "Tap to jump, red: sword$blue: shots$green: grenades", pause=True)
    L.clear_message(20, 2)
    L.wall(30, 2, 2)
    L.wall(50, 2, 2)
    L.enemy("Dragon", 42, 2)
    L.pickup(58, 3, "pistol")
    L.barrel(70, 2)
    _ramp(L, 84, 2, 3)
    L.ground(87, 110, 5)
    _ramp(L, 110, 2, 3, down=True)
    L.enemy("Bird", 100, 11)
    L.pickup(118, 3, "grenade")
    L.wall(126, 2, 2)
    L.wall(150, 2, 2)
    L.enemy("Dragon", 138, 2)
    L.enemy("Cannon", 166, 2)
    L.clear(176, 180, 0, 2)
    L.pit(176, 180, 0)
    L.pickup(190, 3, "pistol")
    L.barrel(204, 2)
    L.spikes(214, 216, 2)
    L.wall(226, 2, 2)
    L.wall(252, 2, 2)
    L.enemy("Dragon", 240, 2)
    L.ground(262, 276, 4)
    L.chest(300, 2, lift=0)
    for x in range(296, 306):
        L.deco(x, 2, W.T_FENCE, "front")
    _decorate(L, 0, 320, 6)
    return L


def warrior2():
    L = Level("warrior2", "Warrior", 360, 20, "castle")
    L.hollow_rock()
    L.use_class = True
    L.version = "1.9"
    L.ground(0, 360, 2)
    L.player(3, 2)
    L.message(6, 2, "Jump or shoot cannon balls$throw grenades at barrels")
    L.clear_message(24, 2)
    L.pickup(20, 3, "grenade")
    L.enemy("Cannon", 44, 2)
    L.wall(56, 2, 2)
    L.wall(78, 2, 2)
    L.enemy("Dragon", 66, 2, ".red")
    L.pickup(84, 3, "pistol")
    L.enemy("Bird", 98, 10)
    L.barrel(106, 2)
    _ramp(L, 116, 2, 4)
    L.ground(120, 150, 6)
    L.enemy("Cannon", 146, 6)
    _ramp(L, 150, 2, 4, down=True)
    # The spike bed is too long to jump and, under the star, a solid step the Warrior has to jump
    # onto: the star hangs over its start, out of reach of a run, so the jump that takes the star
    # lands on the spikes.
    L.message(154, 2, "Jump for the star$and run over the spikes")
    L.pickup(165, 6, "invincible")
    L.spikes(166, 178, 2)
    L.clear_message(182, 2)
    L.pickup(186, 3, "grenade")
    L.wall(196, 2, 2)
    L.wall(222, 2, 2)
    L.enemy("Dragon", 204, 2)
    L.enemy("Dragon", 214, 2)
    L.clear(232, 237, 0, 2)
    L.pit(232, 237, 0)
    L.enemy("Bird", 250, 11)
    L.enemy("Cannon", 270, 2)
    L.pickup(262, 3, "pistol")
    L.barrel(282, 2)
    L.ground(292, 310, 5)
    # Far enough from the drop off the block to land and then jump them.
    L.spikes(324, 326, 2, W.T_SPIKES_UP)
    L.chest(344, 2, lift=0)
    _decorate(L, 0, 360, 7)
    for name in ("ground", "collision", "pickups"):
        L.encode(name, "base64-gzip")
    return L


# ---- Racer -------------------------------------------------------------------------------

def racer1():
    L = Level("racer1", "Racer", 460, 22, "city")
    L.ground(0, 40, 2)
    pts = _terrain(L, 40, [("hills", 2, 10, [1]), ("hills", 11, 10, [5, 2, 6, 3]), ("hills", 1, 10, [7]),
                           ("jump", 6, 2), ("hills", 9, 10, [3, 6, 2, 5]), ("hills", 1, 10, [2])])
    end = pts[-1][0] + 1
    L.ground(end, 460, 2)
    L.player(6, 2)
    L.message(5, 2, "Tap to jump, red to shoot$feathers fill blue boost", pause=True)
    L.clear_message(30, 2)
    L.barrel(28, 2)
    L.pickup(pts[4][0], pts[4][1] + 3, "feather")
    L.coins(pts[8][0] - 2, pts[8][0] + 2, pts[8][1] + 4)
    L.message(pts[12][0] - 6, 2, "Jump the gap!", height=16)
    L.clear_message(pts[15][0], 2, height=16)
    L.pickup(pts[17][0], pts[17][1] + 3, "feather")
    L.enemy("Cannon", end + 20, 2)
    L.barrel(end + 40, 2)
    L.pickup(end + 50, 3, "grenade")
    L.fill(end + 66, end + 68, 2, 4)
    L.enemy("Bird", end + 80, 12)
    L.barrel(end + 100, 2)
    L.clear(end + 112, end + 118, 0, 2)
    L.pit(end + 112, end + 118, 0)
    L.chest(end + 140, 2)
    for x in range(0, 460, 12):
        L.deco(x, 14, W.T_CLOUD)
    return L


def racer2():
    L = Level("racer2", "Racer", 480, 24, "city")
    L.prop("color", "160,190,226")
    L.ground(0, 36, 2)
    pts = _terrain(L, 36, [("hills", 2, 9, [1]), ("hills", 9, 9, [6, 3, 8, 4]), ("hills", 1, 9, [9]),
                           ("jump", 7, 2), ("hills", 11, 9, [4, 8, 3, 9]), ("hills", 1, 9, [10]),
                           ("jump", 8, 2), ("hills", 11, 9, [5, 10, 4, 9]), ("hills", 1, 9, [10]),
                           ("jump", 8, 3), ("hills", 6, 9, [4, 7, 3, 3])])
    L.player(6, 2)
    L.message(5, 2, "Longer gaps: jump,$then boost in the air")
    L.clear_message(28, 2)
    for i in (5, 16, 28):
        L.pickup(pts[i][0], pts[i][1] + 3, "feather")
    L.pickup(pts[20][0], pts[20][1] + 3, "grenade")
    L.enemy("Bird", pts[14][0], 16)
    L.enemy("Bird", pts[25][0], 17)
    L.enemy("Bird", pts[38][0], 16)
    L.pickup(pts[33][0], pts[33][1] + 3, "invincible")
    L.chest(pts[-1][0] - 2, pts[-1][1] + 2)
    for name in ("terrain", "pickups"):
        L.encode(name, "base64-zstd")
    return L


# ---- Ski ---------------------------------------------------------------------------------

def ski1():
    L = Level("ski1", "Ski", 40, 24, "snow")
    L.hollow_rock()
    L.prop("music", "music/snow.mp3")
    L.prop("fixedCamera", "true", "bool")
    L.ground(0, 40, 3)
    # A skier glides on at its least speed from the first tap, so the goal waits ahead on the flat.
    L.player(6, 3)
    L.message(5, 3, "A skier never hurries$tap and glide to the prize", pause=True, height=6)
    L.chest(32, 3)
    for x in (4, 8, 24, 30, 36):
        L.tree(x, 3)
    return L


def ski2():
    L = Level("ski2", "Ski", 64, 26, "snow")
    L.hollow_rock()
    L.prop("music", "music/snow.mp3")
    L.prop("color", "214,228,244")
    L.ground(0, 64, 2)
    # A frictionless ice run: from the first tap the skier glides down it and on to the goal.
    for k in range(19):
        x = 4 + k
        y = 20 - k
        L.slope(x, y, down=True)
        L.fill(x, x + 1, 0, y)
    L.fill(0, 4, 0, 21)
    L.player(1, 21)
    L.message(1, 21, "Tap, and down you go!", height=4)
    L.chest(44, 2)
    for x in (28, 34, 50, 56, 60):
        L.tree(x, 2)
    return L


ORDER = [run1, jump1, cycle1, fly1, shoot1, pilot1, warrior1, racer1, ski1,
         run2, jump2, cycle2, fly2, shoot2, pilot2, warrior2, racer2, ski2]

# Which player profile each level uses (the app profile's "player" list, by level number).
PLAYERS = ["Runner", "Jumper", "Cycler", "Flier", "Shooter", "Pilot", "Warrior", "Racer", "Skier",
           "Runner", "Jumper", "Cycler", "Flier", "Shooter", "Bomber", "Warrior", "Racer", "Skier"]

WORLD_OF = {"Run": "meadow", "Jump": "tropic", "Cycle": "autumn", "Fly": "cloud", "Shoot": "canyon",
            "Pilot": "sunset", "Warrior": "castle", "Racer": "city", "Ski": "snow"}


def catalogue_entry(L):
    world = L.world
    if L.name == "canyon":
        return "canyon"
    if L.sport == "Fly":
        bgs = ["clouds*", "cloud_glow"]
    elif L.sport == "Pilot":
        bgs = ["sunset*", "sunset_glow"]
    elif L.name in ("ski1",):
        bgs = "snow_day"
    else:
        bgs = [world + "_day", world + "_glow"]
    return [L.name, bgs, world]
