#!/usr/bin/env python3
"""Draws the default picture library the program puts into a new user's
picture folder: landscape pictures of seasons and patterns, made here from
simple shapes and gradients so that they are ours to ship.

    scripts/make-picture-library.py OUTPUT_FOLDER

Writes JPEG files into OUTPUT_FOLDER, each 2400 x 1800 pixels: a picture
filling a page-wide frame (8 inches) prints at 300 dots per inch. The build
runs it, so the pictures take no room in the sources. Needs numpy and Pillow
(python3-numpy, python3-pil); the output is the same on every run.
"""

import os
import random
import sys

import numpy as np
from PIL import Image

WIDTH, HEIGHT = 2400, 1800
# The designs are laid out on a 320 x 240 sketch and drawn at full size.
SCALE = WIDTH / 320
QUALITY = 90

ROWS = np.arange(HEIGHT, dtype=np.float64)[:, None]
COLUMNS = np.arange(WIDTH, dtype=np.float64)[None, :]


def colour(rgb):
    return np.array(rgb, dtype=np.float64)


def mix(a, b, t):
    """a where t is 0, b where t is 1; t an array of weights."""
    t = np.clip(t, 0.0, 1.0)[..., None]
    return a * (1.0 - t) + b * t


def canvas(top, bottom):
    weights = np.broadcast_to(ROWS / (HEIGHT - 1), (HEIGHT, WIDTH))
    return mix(colour(top), colour(bottom), weights)


def disc(pixels, cx, cy, radius, rgb, soft=2.0):
    """A disc with a soft edge, in sketch units."""
    cx, cy, radius, soft = cx * SCALE, cy * SCALE, radius * SCALE, soft * SCALE
    reach = radius + soft
    top, bottom = max(0, int(cy - reach)), min(HEIGHT, int(cy + reach) + 1)
    left, right = max(0, int(cx - reach)), min(WIDTH, int(cx + reach) + 1)
    if top >= bottom or left >= right:
        return
    distance = np.hypot(COLUMNS[:, left:right] - cx, ROWS[top:bottom] - cy)
    area = pixels[top:bottom, left:right]
    pixels[top:bottom, left:right] = mix(area, colour(rgb), (reach - distance) / soft)


def hills(pixels, base, amplitude, wavelength, phase, rgb):
    """Ground below a sine line, darker towards the bottom, in sketch units."""
    x = COLUMNS / SCALE
    top = (base - amplitude * np.sin(x / wavelength + phase)) * SCALE
    depth = (ROWS - top) / (HEIGHT - top + SCALE)
    ground = mix(colour(rgb), colour(rgb) * 0.8, np.broadcast_to(depth, (HEIGHT, WIDTH)))
    below = np.broadcast_to(ROWS >= top, (HEIGHT, WIDTH))
    pixels[below] = ground[below]


def scattered(pixels, seed, count, x_range, y_range, radii, colours, soft):
    rng = random.Random(seed)
    for _ in range(count):
        rgb = rng.choice(colours)
        disc(pixels, rng.uniform(*x_range), rng.uniform(*y_range), rng.uniform(*radii), rgb, soft)


def winter():
    p = canvas((168, 196, 230), (236, 242, 250))
    hills(p, 170, 18, 60, 0.5, (250, 252, 255))
    hills(p, 200, 12, 40, 2.0, (232, 238, 248))
    scattered(p, 1, 90, (0, 320), (0, 240), (0.8, 2.2), [(255, 255, 255)], 0.4)
    return p


def spring():
    p = canvas((150, 200, 240), (214, 236, 250))
    hills(p, 160, 14, 55, 1.0, (120, 190, 90))
    hills(p, 190, 10, 35, 3.0, (96, 170, 70))
    scattered(p, 2, 70, (0, 320), (185, 240), (2.2, 2.2), [(250, 230, 90), (250, 250, 250), (240, 150, 190)], 0.3)
    return p


def summer():
    p = canvas((40, 120, 210), (150, 210, 245))
    disc(p, 240, 60, 30, (255, 226, 110), 6.0)
    sea = ROWS >= 170 * SCALE
    wave = 0.5 + 0.5 * np.sin(COLUMNS / SCALE / 9.0 + ROWS / SCALE / 3.0)
    water = mix(colour((30, 110, 180)), colour((70, 160, 220)), wave * (ROWS / SCALE - 170) / 70)
    below = np.broadcast_to(sea, (HEIGHT, WIDTH))
    p[below] = water[below]
    return p


def autumn():
    p = canvas((240, 190, 120), (250, 230, 190))
    hills(p, 175, 16, 50, 0.2, (170, 90, 40))
    scattered(p, 4, 45, (0, 320), (0, 240), (3, 7),
              [(200, 70, 30), (230, 140, 40), (160, 50, 30), (220, 180, 60)], 0.5)
    return p


def night():
    p = canvas((10, 16, 50), (40, 50, 100))
    scattered(p, 5, 120, (0, 320), (0, 192), (0.4, 1.3), [(255, 255, 230)], 0.3)
    disc(p, 70, 60, 20, (245, 240, 210), 0.6)
    disc(p, 78, 54, 18, (14, 22, 58), 0.6)
    hills(p, 205, 10, 45, 1.5, (16, 20, 34))
    return p


def stripes():
    colours = np.array([(236, 95, 90), (245, 170, 80), (250, 220, 110), (120, 200, 150), (90, 160, 220),
                        (150, 120, 200)], dtype=np.float64)
    band = ((COLUMNS + ROWS * 0.6) / (36 * SCALE)).astype(int) % len(colours)
    return colours[band]


def dots():
    p = canvas((250, 246, 236), (244, 236, 220))
    for row in range(9):
        for column in range(12):
            cx = column * 28 + (14 if row % 2 else 0) + 4
            rgb = tuple(mix(colour((230, 120, 110)), colour((100, 150, 210)), np.array((row + column) / 20)))
            disc(p, cx, row * 28 + 8, 8, rgb, 0.5)
    return p


def waves():
    t = 0.5 + 0.5 * np.sin(ROWS / SCALE / 7.0 + 3.0 * np.sin(COLUMNS / SCALE / 40.0))
    return mix(colour((60, 140, 190)), colour((210, 236, 246)), t)


PICTURES = {
    "Seasons/Winter Snow.jpg": winter,
    "Seasons/Spring Meadow.jpg": spring,
    "Seasons/Summer Sea.jpg": summer,
    "Seasons/Autumn Leaves.jpg": autumn,
    "Seasons/Starry Night.jpg": night,
    "Patterns/Stripes.jpg": stripes,
    "Patterns/Dots.jpg": dots,
    "Patterns/Waves.jpg": waves,
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    for name, draw in PICTURES.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        pixels = np.rint(draw()).clip(0, 255).astype(np.uint8)
        # Written beside its place and moved in whole, so a stopped build
        # leaves no half picture behind.
        partial = path + ".partial"
        Image.fromarray(pixels, "RGB").save(partial, "JPEG", quality=QUALITY, optimize=True, dpi=(300, 300))
        os.replace(partial, path)


if __name__ == "__main__":
    main()
