#!/usr/bin/python3
"""Writes the HUD fixture pictures: a 40 x 30 button, a 60 x 10 progress frame and fill, and the
16 x 16 joystick base and knob, each a flat colour so a test can tell them apart."""
from pathlib import Path

from PIL import Image

HERE = Path(__file__).resolve().parent / "art" / "hud"
IMAGES = {
    "button": ((40, 30), (200, 60, 60, 255)),
    "bar": ((60, 10), (250, 250, 250, 255)),
    "fill": ((60, 10), (60, 160, 230, 255)),
    "anchor": ((16, 16), (255, 255, 255, 128)),
    "knob": ((16, 16), (255, 255, 255, 255)),
}

for name, (size, colour) in IMAGES.items():
    Image.new("RGBA", size, colour).save(HERE / f"{name}.png")
