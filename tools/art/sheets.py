"""Sprite sheets: packing frames into one atlas and writing the frame-layout property list.

The layout is the widely used "frames"/"metadata" dictionary in its format 2, which the
engine's sprite-frame cache reads. Frames are trimmed of nothing and never rotated: the
sheets stay simple to read and to debug, and they are small anyway.
"""

import os
import plistlib

from PIL import Image

PAD = 2
MAX_SIDE = 2048


def _pack(sizes, width):
    """Shelf packing, tallest first. Returns positions and the used height, or None."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    pos = [None] * len(sizes)
    x = y = shelf_h = 0
    for i in order:
        w, h = sizes[i]
        if w + 2 * PAD > width:
            return None
        if x + w + 2 * PAD > width:
            y += shelf_h
            x = shelf_h = 0
        pos[i] = (x + PAD, y + PAD)
        x += w + 2 * PAD
        shelf_h = max(shelf_h, h + 2 * PAD)
    return pos, y + shelf_h


def _pow2(n):
    p = 32
    while p < n:
        p *= 2
    return p


def write_sheet(out_dir, name, frames):
    """frames: ordered list of (frame name, RGBA image). Writes NAME.png and NAME.plist
    in out_dir and returns the atlas size."""
    sizes = [im.size for _, im in frames]
    area = sum((w + 2 * PAD) * (h + 2 * PAD) for w, h in sizes)
    best = None
    for width in (64, 128, 256, 512, 1024, 2048):
        packed = _pack(sizes, width)
        if not packed:
            continue
        pos, used_h = packed
        H = _pow2(used_h)
        if H > MAX_SIDE:
            continue
        # Smallest area wins; among equal areas the squarer sheet.
        if best is None or (width * H, abs(width - H)) < (best[0] * best[1], abs(best[0] - best[1])):
            best = (width, H, pos)
    if best is None:
        raise ValueError("sheet %s does not fit in %d x %d" % (name, MAX_SIDE, MAX_SIDE))
    W, H, pos = best
    atlas = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    layout = {}
    for (fname, im), (x, y) in zip(frames, pos):
        atlas.paste(im, (x, y))
        w, h = im.size
        layout[fname] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (w, h),
            "sourceSize": "{%d,%d}" % (w, h),
        }
    os.makedirs(out_dir, exist_ok=True)
    atlas.save(os.path.join(out_dir, name + ".png"), optimize=True)
    doc = {
        "frames": layout,
        "metadata": {
            "format": 2,
            "textureFileName": name + ".png",
            "realTextureFileName": name + ".png",
            "size": "{%d,%d}" % (W, H),
        },
    }
    write_plist(os.path.join(out_dir, name + ".plist"), doc)
    return W, H


def write_plist(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        plistlib.dump(doc, f, sort_keys=False)


def save_png(path, im):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im.save(path, optimize=True)
