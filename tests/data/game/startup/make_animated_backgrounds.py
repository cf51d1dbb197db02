#!/usr/bin/python3
"""Writes the frames of the animated-background fixtures: anim0-3.jpg and two0-1.jpg, each a flat
colour so a test can tell the frames apart."""
from pathlib import Path

from PIL import Image

HERE = Path(__file__).resolve().parent / "art" / "backgrounds"
FRAMES = {
    "anim0": (200, 40, 40), "anim1": (40, 200, 40), "anim2": (40, 40, 200), "anim3": (200, 200, 40),
    "two0": (90, 90, 90), "two1": (160, 160, 160),
}

for name, colour in FRAMES.items():
    Image.new("RGB", (24, 16), colour).save(HERE / f"{name}.jpg", quality=90)
