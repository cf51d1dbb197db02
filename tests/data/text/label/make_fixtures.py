#!/usr/bin/python3
"""Writes the bitmap font and the button image of the label and control-button tests.
Run from anywhere: /usr/bin/python3 tests/data/text/label/make_fixtures.py

The label tests compute glyph positions by hand from the metrics below, so change both together.
Every glyph is painted as a solid block of its own colour, so a page shows at a glance which rect
belongs to which character.
"""
import pathlib

from PIL import Image, ImageDraw

HERE = pathlib.Path(__file__).resolve().parent

LINE_HEIGHT = 20
BASE = 16
PAGES = [("label_0.png", (64, 32)), ("label_1.png", (32, 32))]

# id, x, y, width, height, xoffset, yoffset, xadvance, page
GLYPHS = [
    (32, 0, 0, 0, 0, 0, 0, 5, 0),  # space: no picture, only an advance
    (65, 1, 1, 10, 14, 0, 2, 11, 0),  # A
    (86, 12, 1, 10, 14, 0, 2, 10, 0),  # V
    (87, 37, 1, 14, 14, -1, 2, 13, 0),  # W: starts left of the pen
    (102, 52, 1, 8, 14, 0, 2, 5, 0),  # f: reaches past its advance
    (103, 28, 1, 8, 16, 0, 6, 9, 0),  # g: descender
    (105, 23, 1, 4, 14, 1, 2, 6, 0),  # i
    (233, 1, 1, 9, 17, 0, -1, 10, 1),  # é, on the second page
]

KERNINGS = [(65, 86, -2), (86, 65, -3), (102, 105, 1)]

BUTTON_SIZE = (40, 20)


def colour_of(code_point):
    return ((code_point * 53) % 256, (code_point * 97) % 256, (code_point * 193) % 256, 255)


def write_pages():
    for page, (name, size) in enumerate(PAGES):
        image = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(image)
        for code, x, y, width, height, _, _, _, glyph_page in GLYPHS:
            if glyph_page == page and width and height:
                draw.rectangle([x, y, x + width - 1, y + height - 1], fill=colour_of(code))
        image.save(HERE / name)


def write_font():
    lines = [
        'info face="Label Test" size=16 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1 '
        "padding=0,0,0,0 spacing=1,1",
        f"common lineHeight={LINE_HEIGHT} base={BASE} scaleW=64 scaleH=32 pages={len(PAGES)} packed=0",
    ]
    lines += [f'page id={page} file="{name}"' for page, (name, _) in enumerate(PAGES)]
    lines.append(f"chars count={len(GLYPHS)}")
    for code, x, y, width, height, xoffset, yoffset, xadvance, page in GLYPHS:
        lines.append(
            f"char id={code} x={x} y={y} width={width} height={height} xoffset={xoffset} "
            f"yoffset={yoffset} xadvance={xadvance} page={page} chnl=15"
        )
    lines.append(f"kernings count={len(KERNINGS)}")
    lines += [f"kerning first={first} second={second} amount={amount}" for first, second, amount in KERNINGS]
    (HERE / "label.fnt").write_text("\n".join(lines) + "\n")


def write_button():
    image = Image.new("RGBA", BUTTON_SIZE, (40, 90, 160, 255))
    ImageDraw.Draw(image).rectangle([0, 0, BUTTON_SIZE[0] - 1, BUTTON_SIZE[1] - 1], outline=(255, 255, 255, 255))
    image.save(HERE / "button.png")


if __name__ == "__main__":
    write_pages()
    write_font()
    write_button()
