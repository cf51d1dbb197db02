"""Builds every sprite sheet and loose sprite image under art/sprites and art/hud.

Frame names follow "<sheet>_<animation><n>.png" numbered from 0, which is what the
profiles' "format" strings generate. Returns, per sheet, the frame count of every
animation, so that the profiles are written from what was really drawn.
"""

import os

import figures
import machines
import props
from sheets import save_png, write_sheet

HUMANOIDS = ("runner", "jumper", "shooter", "warrior", "skier")


def _frames_of(sheet, anims):
    out = []
    counts = {}
    for anim, ims in anims.items():
        counts[anim] = len(ims)
        for i, im in enumerate(ims):
            out.append(("%s_%s%d.png" % (sheet, anim, i), im))
    return out, counts


def build(art):
    sprite_dir = os.path.join(art, "sprites")
    info = {}
    contact = []

    def sheet(name, anims):
        frames, counts = _frames_of(name, anims)
        size = write_sheet(sprite_dir, name, frames)
        info[name] = dict(counts=counts, size=size, frame_sizes={a: ims[0].size for a, ims in anims.items()})
        contact.append((name, frames))

    for kind in HUMANOIDS:
        sheet(kind, figures.frames(kind))
    sheet("cycler", machines.cyclist_frames())
    racer = machines.truck_frames()
    racer["nitrous"] = machines.nitrous_frames()
    racer["weapon"] = machines.weapon_frames()
    sheet("racer", racer)
    sheet("plane", machines.plane_frames())
    sheet("flier", machines.creature_frames())
    enemies = {}
    for prefix, anims in (("bird", props.bird_frames()), ("dragon", props.dragon_frames()), ("cannon", props.cannon_frames())):
        for a, ims in anims.items():
            enemies["%s_%s" % (prefix, a)] = ims
    sheet("enemies", enemies)
    objects = {}
    for a, ims in props.chest_frames().items():
        objects["chest_" + a] = ims
    objects["shot_blue"] = [props.bolt((110, 200, 255), k) for k in (0, 1)]
    objects["shot_gold"] = [props.bolt((255, 210, 80), k) for k in (0, 1)]
    objects["grenade"] = [props.grenade(a) for a in (0, 90, 180, 270)]
    objects["cannonball"] = [props.cannonball(k) for k in (0, 1)]
    objects["barrel"] = [props.barrel(k) for k in range(4)]
    objects["halo"] = props.halo_frames(104, 132)
    sheet("objects", objects)

    hoop_dir = os.path.join(sprite_dir, "hoop")
    loose = []
    for k in range(1, 5):
        for front in (True, False):
            im = props.hoop_half(front, k - 1)
            path = os.path.join(hoop_dir, "%d%s.png" % (k, "front" if front else "back"))
            save_png(path, im)
            loose.append(("hoop/%d%s.png" % (k, "front" if front else "back"), im))
    ice = props.ice_block()
    save_png(os.path.join(sprite_dir, "iceBlock.png"), ice)
    loose.append(("iceBlock.png", ice))

    hud_dir = os.path.join(art, "hud")
    hud = {
        "sla.png": props.hud_button("action", (230, 80, 70)),
        "slb.png": props.hud_button("boost", (70, 150, 230)),
        "slc.png": props.hud_button("grenade", (90, 160, 80)),
        "ll2.png": props.hud_button("right", (240, 170, 50)),
        "bar.png": props.hud_bar(),
        "fill.png": props.hud_fill(),
        "touchAnchor.png": props.hud_touch_anchor(),
        "touch.png": props.hud_touch(),
    }
    for name, im in hud.items():
        save_png(os.path.join(hud_dir, name), im)
        loose.append(("hud/" + name, im))
    contact.append(("loose images", loose))
    return info, contact
