#!/usr/bin/env python3
"""Draws the pictures of the document window's toolbar items and of the
element kinds in its add-element pull-down, from simple shapes, so that
they are ours to ship.

    scripts/make-toolbar-pictures.py [OUTPUT_FOLDER]

Writes 32 x 32 PNG files with alpha into OUTPUT_FOLDER (resources/images by
default). Needs only the Python standard library; the output is the same on
every run.
"""

import os
import struct
import sys
import zlib

SIZE = 32
SAMPLES = 4  # per side, for smooth edges

PAPER = (255, 255, 255, 255)
EDGE = (110, 110, 118, 255)
LINE = (170, 174, 184, 255)
BLUE = (58, 118, 214, 255)
PALE_BLUE = (168, 196, 240, 255)
RED = (214, 64, 58, 255)
GREEN = (46, 160, 67, 255)
YELLOW = (250, 232, 140, 255)
DARK_YELLOW = (214, 190, 90, 255)
SKY = (150, 200, 245, 255)
HILL = (76, 150, 80, 255)
SUN = (250, 200, 60, 255)
GREY = (200, 202, 208, 255)


def write_png(path, pixels):
    rows = b"".join(b"\x00" + bytes(v for rgba in row for v in rgba) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                  + chunk(b"IEND", b""))


# Shapes: functions of a point (x, y) in pixels, answering whether it is inside.
def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def frame(x0, y0, x1, y1, width=1.0):
    outer = rect(x0, y0, x1, y1)
    inner = rect(x0 + width, y0 + width, x1 - width, y1 - width)
    return lambda x, y: outer(x, y) and not inner(x, y)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def draw(layers):
    """Paints (shape, colour) layers in order, each sample over the ones below."""
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = (0, 0, 0, 0)
                    for shape, paint in layers:
                        if shape(x, y):
                            colour = paint
                    alpha = colour[3] / 255.0
                    for i in range(3):
                        total[i] += colour[i] * alpha
                    total[3] += alpha
            samples = SAMPLES * SAMPLES
            alpha = total[3] / samples
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(total[i] / total[3])) for i in range(3)) + (int(round(alpha * 255)),))
        pixels.append(row)
    return pixels


def grid_lines(x0, y0, x1, y1, columns, rows):
    lines = []
    for c in range(1, columns):
        x = x0 + (x1 - x0) * c / columns
        lines.append(rect(x - 0.4, y0, x + 0.4, y1))
    for r in range(1, rows):
        y = y0 + (y1 - y0) * r / rows
        lines.append(rect(x0, y - 0.4, x1, y + 0.4))
    return union(*lines)


def month_grid(x0, y0, x1, y1, header, columns=7, rows=5):
    return [
        (rect(x0, y0, x1, y1), PAPER),
        (rect(x0, y0, x1, y0 + header), BLUE),
        (grid_lines(x0, y0 + header, x1, y1, columns, rows), LINE),
        (frame(x0, y0, x1, y1), EDGE),
    ]


def plus(cx, cy, r, colour):
    arm = r * 0.55
    bar = r * 0.18
    return [
        (disc(cx, cy, r), colour),
        (union(rect(cx - arm, cy - bar, cx + arm, cy + bar), rect(cx - bar, cy - arm, cx + bar, cy + arm)), PAPER),
    ]


def stack(selected_on_top, arrow_up, double):
    """Two overlapping sheets, the selected one blue, and an arrow saying where it goes."""
    back = (rect(4, 4, 20, 20), GREY), (frame(4, 4, 20, 20), EDGE)
    front_shape = rect(10, 10, 26, 26)
    selected = (front_shape, BLUE), (frame(10, 10, 26, 26), EDGE)
    other = (front_shape, GREY), (frame(10, 10, 26, 26), EDGE)
    back_selected = (rect(4, 4, 20, 20), BLUE), (frame(4, 4, 20, 20), EDGE)
    layers = [*back_selected, *other] if not selected_on_top else [*back, *selected]
    tip = 1 if arrow_up else 31
    base = 9 if arrow_up else 23
    heads = [triangle((28, tip), (23, base), (33, base))]
    if double:
        second = 7 if arrow_up else 25
        heads.append(triangle((28, second), (23, second + (base - tip)), (33, second + (base - tip))))
    stem = rect(26.8, min(base, 16), 29.2, max(base, 16))
    layers.append((union(stem, *heads), GREEN))
    return layers


PICTURES = {
    "insertElement": [(rect(5, 3, 23, 27), PAPER), (frame(5, 3, 23, 27), EDGE),
                      (union(rect(8, 8, 20, 9), rect(8, 12, 20, 13), rect(8, 16, 16, 17)), LINE),
                      *plus(23, 23, 7, GREEN)],
    "insertEvent": [(rect(3, 5, 25, 27), PAPER), (rect(3, 5, 25, 10), RED), (frame(3, 5, 25, 27), EDGE),
                    (grid_lines(3, 10, 25, 27, 4, 3), LINE), *plus(24, 24, 7, GREEN)],
    "monthgrid": month_grid(2, 4, 30, 28, 5),
    "minicalendar": [*month_grid(1, 9, 15, 23, 3, 4, 3), *month_grid(17, 9, 31, 23, 3, 4, 3)],
    "calendarnote": [(union(rect(4, 4, 28, 22), triangle((4, 22), (22, 22), (4, 28)), rect(4, 22, 22, 28)), YELLOW),
                     (triangle((22, 28), (28, 22), (22, 22)), DARK_YELLOW),
                     (union(rect(8, 9, 24, 10), rect(8, 13, 24, 14), rect(8, 17, 18, 18)), DARK_YELLOW)],
    "mediabrowser": [(rect(3, 6, 29, 26), SKY), (disc(22, 11, 3), SUN),
                     (union(triangle((3, 26), (12, 13), (21, 26)), triangle((13, 26), (21, 17), (29, 26))), HILL),
                     (frame(3, 6, 29, 26, 1.5), EDGE)],
    "Front": stack(True, True, True),
    "Forward": stack(True, True, False),
    "Backward": stack(False, False, False),
    "Back": stack(False, False, True),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "images")
    os.makedirs(folder, exist_ok=True)
    for name, layers in sorted(PICTURES.items()):
        write_png(os.path.join(folder, name + ".png"), draw(layers))


if __name__ == "__main__":
    main()
