#!/usr/bin/env python3
"""Draws the default picture library the program puts into a new user's
picture folder: small landscape pictures of seasons and patterns, made here
from simple shapes and gradients so that they are ours to ship.

    scripts/make-picture-library.py [OUTPUT_FOLDER]

Writes PNG files into OUTPUT_FOLDER (resources/ImageLibrary by default).
Needs only the Python standard library; the output is the same on every run.
"""

import math
import os
import random
import struct
import sys
import zlib

WIDTH, HEIGHT = 320, 240


def write_png(path, pixels):
    rows = b"".join(b"\x00" + bytes(v for rgb in row for v in rgb) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                  + chunk(b"IEND", b""))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def canvas(top, bottom):
    return [[mix(top, bottom, y / (HEIGHT - 1)) for _ in range(WIDTH)] for y in range(HEIGHT)]


def disc(pixels, cx, cy, radius, colour, soft=2.0):
    for y in range(max(0, int(cy - radius - soft)), min(HEIGHT, int(cy + radius + soft) + 1)):
        for x in range(max(0, int(cx - radius - soft)), min(WIDTH, int(cx + radius + soft) + 1)):
            d = math.hypot(x - cx, y - cy)
            if d < radius + soft:
                pixels[y][x] = mix(pixels[y][x], colour, (radius + soft - d) / soft)


def hills(pixels, base, amplitude, wavelength, phase, colour):
    for x in range(WIDTH):
        top = base - amplitude * math.sin(x / wavelength + phase)
        for y in range(max(0, int(top)), HEIGHT):
            pixels[y][x] = mix(colour, tuple(c * 0.8 for c in colour), (y - top) / (HEIGHT - top + 1))


def winter():
    p = canvas((168, 196, 230), (236, 242, 250))
    hills(p, 170, 18, 60, 0.5, (250, 252, 255))
    hills(p, 200, 12, 40, 2.0, (232, 238, 248))
    rng = random.Random(1)
    for _ in range(90):
        disc(p, rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT), rng.uniform(0.8, 2.2), (255, 255, 255), 1.0)
    return p


def spring():
    p = canvas((150, 200, 240), (214, 236, 250))
    hills(p, 160, 14, 55, 1.0, (120, 190, 90))
    hills(p, 190, 10, 35, 3.0, (96, 170, 70))
    rng = random.Random(2)
    for _ in range(70):
        colour = rng.choice([(250, 230, 90), (250, 250, 250), (240, 150, 190)])
        disc(p, rng.uniform(0, WIDTH), rng.uniform(185, HEIGHT), 2.2, colour, 1.0)
    return p


def summer():
    p = canvas((40, 120, 210), (150, 210, 245))
    disc(p, 240, 60, 30, (255, 226, 110), 6.0)
    for y in range(170, HEIGHT):
        for x in range(WIDTH):
            wave = 0.5 + 0.5 * math.sin(x / 9.0 + y / 3.0)
            p[y][x] = mix((30, 110, 180), (70, 160, 220), wave * (y - 170) / 70)
    return p


def autumn():
    p = canvas((240, 190, 120), (250, 230, 190))
    hills(p, 175, 16, 50, 0.2, (170, 90, 40))
    rng = random.Random(4)
    for _ in range(45):
        colour = rng.choice([(200, 70, 30), (230, 140, 40), (160, 50, 30), (220, 180, 60)])
        disc(p, rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT), rng.uniform(3, 7), colour, 1.5)
    return p


def night():
    p = canvas((10, 16, 50), (40, 50, 100))
    rng = random.Random(5)
    for _ in range(120):
        disc(p, rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT * 0.8), rng.uniform(0.4, 1.3), (255, 255, 230), 1.0)
    disc(p, 70, 60, 20, (245, 240, 210), 2.0)
    disc(p, 78, 54, 18, (14, 22, 58), 2.0)
    hills(p, 205, 10, 45, 1.5, (16, 20, 34))
    return p


def stripes():
    colours = [(236, 95, 90), (245, 170, 80), (250, 220, 110), (120, 200, 150), (90, 160, 220), (150, 120, 200)]
    return [[colours[int((x + y * 0.6) / 36) % len(colours)] for x in range(WIDTH)] for y in range(HEIGHT)]


def dots():
    p = canvas((250, 246, 236), (244, 236, 220))
    for row in range(9):
        for column in range(12):
            cx = column * 28 + (14 if row % 2 else 0) + 4
            colour = mix((230, 120, 110), (100, 150, 210), (row + column) / 20)
            disc(p, cx, row * 28 + 8, 8, colour, 1.5)
    return p


def waves():
    p = canvas((226, 240, 246), (226, 240, 246))
    for y in range(HEIGHT):
        for x in range(WIDTH):
            t = 0.5 + 0.5 * math.sin(y / 7.0 + 3.0 * math.sin(x / 40.0))
            p[y][x] = mix((60, 140, 190), (210, 236, 246), t)
    return p


PICTURES = {
    "Seasons/Winter Snow.png": winter,
    "Seasons/Spring Meadow.png": spring,
    "Seasons/Summer Sea.png": summer,
    "Seasons/Autumn Leaves.png": autumn,
    "Seasons/Starry Night.png": night,
    "Patterns/Stripes.png": stripes,
    "Patterns/Dots.png": dots,
    "Patterns/Waves.png": waves,
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources",
                                                              "ImageLibrary")
    for name, draw in PICTURES.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, draw())
        print(path)


if __name__ == "__main__":
    main()
