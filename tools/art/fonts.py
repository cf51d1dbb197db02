"""Bitmap fonts in the BMFont text format, rendered from DejaVu Sans Condensed Bold.

Glyphs are white with a dark outline: labels tint the white (the score is red, the result
texts light grey) while the outline keeps the text readable on any background.
"""

import os

from PIL import Image, ImageDraw, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
LATIN1 = "ÀÁÂÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÖØÙÚÛÜßàáâäåçèéêëìíîïñòóôöøùúûüÿ¡¿°©«»€"
CHARS = [chr(c) for c in range(32, 127)] + list(LATIN1)
KERN_PAIRS = "AV AW AY AT Av Aw Ay LT LV LW LY PA TA Ta Te To Tr Tu Ty VA Va Ve Vo WA Wa We Wo YA Ya Ye Yo ff r, r. y, y. F, F. P, P."
PAD = 1
SPACING = 2


def build(out_dir, name, size):
    stroke = max(2, size // 16)
    font = ImageFont.truetype(FONT_FILE, size)
    ascent, descent = font.getmetrics()
    glyphs = []
    for ch in CHARS:
        if ch == " ":
            glyphs.append((ch, None, (0, 0, 0, 0)))
            continue
        l, t, r, b = font.getbbox(ch, stroke_width=stroke, anchor="la")
        w, h = r - l + 2 * PAD, b - t + 2 * PAD
        im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(im).text((PAD - l, PAD - t), ch, font=font, fill=(255, 255, 255, 255), anchor="la",
                                stroke_width=stroke, stroke_fill=(34, 26, 44, 255))
        glyphs.append((ch, im, (l - PAD, t - PAD, w, h)))
    # Shelf packing into the smallest page (power-of-two sides) that holds all glyphs.
    for page, page_h in ((256, 256), (512, 256), (512, 512), (1024, 512), (1024, 1024), (2048, 1024), (2048, 2048)):
        x = y = row = 0
        places = {}
        ok = True
        for ch, im, box in sorted(glyphs, key=lambda g: (-(g[2][3]), ord(g[0]))):
            if im is None:
                places[ch] = (0, 0)
                continue
            w, h = box[2], box[3]
            if x + w + SPACING > page:
                x, y, row = 0, y + row + SPACING, 0
            if y + h > page_h:
                ok = False
                break
            places[ch] = (x, y)
            x += w + SPACING
            row = max(row, h)
        if ok:
            break
    atlas = Image.new("RGBA", (page, page_h), (0, 0, 0, 0))
    lines = []
    page_file = "%s_0.png" % name
    line_height = ascent + descent + stroke
    lines.append('info face="Haet" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
                 'padding=%d,%d,%d,%d spacing=%d,%d outline=%d' % (size, PAD, PAD, PAD, PAD, SPACING, SPACING, stroke))
    lines.append("common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 redChnl=0 "
                 "greenChnl=0 blueChnl=0" % (line_height, ascent, page, page_h))
    lines.append('page id=0 file="%s"' % page_file)
    lines.append("chars count=%d" % len(glyphs))
    for ch, im, box in glyphs:
        adv = int(round(font.getlength(ch))) + (stroke if ch != " " else 0)
        if im is None:
            lines.append("char id=%d x=0 y=0 width=0 height=0 xoffset=0 yoffset=%d xadvance=%d page=0 chnl=15"
                         % (ord(ch), ascent, adv))
            continue
        px, py = places[ch]
        atlas.paste(im, (px, py))
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
                     % (ord(ch), px, py, box[2], box[3], box[0], box[1], adv))
    kerns = []
    for pair in KERN_PAIRS.split():
        a, b = pair[0], pair[1]
        amount = int(round(font.getlength(a + b) - font.getlength(a) - font.getlength(b)))
        if amount:
            kerns.append((ord(a), ord(b), amount))
    lines.append("kernings count=%d" % len(kerns))
    for a, b, amount in kerns:
        lines.append("kerning first=%d second=%d amount=%d" % (a, b, amount))
    os.makedirs(out_dir, exist_ok=True)
    atlas.save(os.path.join(out_dir, page_file), optimize=True)
    with open(os.path.join(out_dir, name + ".fnt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return page
