#!/usr/bin/env python3
"""Draws the pictures of the document window's toolbar items, of the
element kinds in its add-element pull-down, of the end caps of the small
square buttons and pop-ups and of the buttons of the bar under the page,
from simple shapes, so that they are ours to ship.

    scripts/make-toolbar-pictures.py [OUTPUT_FOLDER]

Writes PNG files with alpha into OUTPUT_FOLDER (resources/images by
default): each picture as NAME.png and, for screens of two pixels a point,
NAME@2x.png drawn from the same shapes at twice the size. Needs only the
Python standard library; the output is the same on every run.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 32  # a toolbar picture's side, in points
SAMPLES = 4  # per side and pixel, for smooth edges
SCALES = {"": 1, "@2x": 2}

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
CAP_EDGE = (140, 140, 140, 255)
CAP_BOTTOM = (118, 118, 118, 255)
CAP_TOP_FACE = (252, 252, 252, 255)
CAP_BOTTOM_FACE = (226, 226, 226, 255)
MARK = (70, 70, 70, 255)


def write_png(path, pixels):
    height = len(pixels)
    width = len(pixels[0])
    rows = b"".join(b"\x00" + bytes(v for rgba in row for v in rgba) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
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


def draw(layers, width=SIZE, height=SIZE, scale=1):
    """Paints (shape, paint) layers in order, each sample over the ones below.
    Shapes and paints take points; a paint is a colour or a function of the
    point answering one. `scale` pixels make a point."""
    pixels = []
    for py in range(height * scale):
        row = []
        for px in range(width * scale):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / scale
                    y = (py + (sy + 0.5) / SAMPLES) / scale
                    colour = (0, 0, 0, 0)
                    for shape, paint in layers:
                        if shape(x, y):
                            colour = paint(x, y) if callable(paint) else paint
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


def sector(cx, cy, r, start, end):
    """The part of a disc between two angles in degrees, clockwise from 12 o'clock."""
    def inside(x, y):
        if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
            return False
        angle = math.degrees(math.atan2(x - cx, cy - y)) % 360
        return start <= angle < end
    return inside


def colour_wheel():
    hues = [(230, 60, 60, 255), (245, 160, 40, 255), (240, 220, 60, 255), (70, 180, 80, 255), (60, 130, 220, 255),
            (150, 80, 200, 255)]
    layers = [(sector(16, 16, 13, i * 60, (i + 1) * 60), hue) for i, hue in enumerate(hues)]
    return layers + [(disc(16, 16, 5), PAPER), (union(ring(16, 16, 13, 1), ring(16, 16, 5, 1)), EDGE)]


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def letter_a(left, bottom, height, stroke, colour):
    """A capital A: two slanted strokes meeting at the top and a bar."""
    half = height * 0.42
    apex = (left + half, bottom - height)
    outer = triangle((left, bottom), apex, (left + 2 * half, bottom))
    inner_height = height - stroke * 2.6
    inner_half = half * inner_height / height
    inner = triangle((left + half - inner_half, bottom), (left + half, bottom - inner_height),
                     (left + half + inner_half, bottom))
    bar_y = bottom - height * 0.34
    bar = rect(left + half * 0.5, bar_y - stroke * 0.5, left + half * 1.5, bar_y + stroke * 0.5)
    return [(lambda x, y: (outer(x, y) and not inner(x, y)) or (bar(x, y) and outer(x, y)), colour)]


def letter_small_a(cx, cy, r, stroke, colour):
    """A small a: a ring with a stem on its right."""
    return [(union(ring(cx, cy, r, stroke), rect(cx + r - stroke, cy - r, cx + r, cy + r)), colour)]


def printer():
    return [(rect(9, 3, 23, 13), PAPER), (frame(9, 3, 23, 13), EDGE),
            (rect(3, 12, 29, 24), GREY), (frame(3, 12, 29, 24, 1.2), EDGE),
            (disc(25, 16, 1.3), GREEN),
            (rect(8, 20, 24, 29), PAPER), (frame(8, 20, 24, 29), EDGE),
            (union(rect(11, 23, 21, 23.8), rect(11, 25.5, 18, 26.3)), LINE)]


def vertical_gradient(top, bottom, y0, y1):
    def paint(x, y):
        t = min(max((y - y0) / (y1 - y0), 0.0), 1.0)
        return tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
    return paint


def cap(width, left_edge, right_edge, marks=()):
    """A piece of a small square button, 20 points tall: the shaded face, the
    grey edges (darker at the bottom) on the sides it closes, its corners
    left open."""
    x0 = 1 if left_edge else 0
    x1 = width - 1 if right_edge else width
    layers = [(rect(0, 1, width, 19), vertical_gradient(CAP_TOP_FACE, CAP_BOTTOM_FACE, 1, 19)),
              (rect(x0, 0, x1, 1), CAP_EDGE), (rect(x0, 19, x1, 20), CAP_BOTTOM)]
    if left_edge:
        layers.append((rect(0, 1, 1, 19), CAP_EDGE))
    if right_edge:
        layers.append((rect(width - 1, 1, width, 19), CAP_EDGE))
    return (layers + list(marks), width, 20)


def popup_arrows(cx):
    """The pop-up's two arrows, up over down."""
    return [(union(triangle((cx, 4.6), (cx - 3.2, 8), (cx + 3.2, 8)), triangle((cx, 15.4), (cx - 3.2, 12), (cx + 3.2, 12))),
             MARK)]


BAR_ICON = 12


def bar_icon(layers):
    return (layers, BAR_ICON, BAR_ICON)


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
    "ShowColors": colour_wheel(),
    "ShowFonts": [*letter_a(2, 27, 22, 3.2, MARK), *letter_small_a(24, 22.5, 4.5, 2, BLUE)],
    "Print": printer(),
    # The end caps of the small square buttons and pop-ups.
    "smallsquare_leftcap": cap(3, True, False),
    "smallsquare_middlecap": cap(1, False, False),
    "smallsquare_rightcap": cap(3, False, True),
    "smallsquarepopup_leftcap": cap(3, True, False),
    "smallsquarepopup_middlecap": cap(1, False, False),
    "smallsquarepopup_rightcap": cap(14, False, True, popup_arrows(6.5)),
    # The buttons of the bar under the page.
    "previousPage": bar_icon([(triangle((2, 6), (10, 1.5), (10, 10.5)), MARK)]),
    "nextPage": bar_icon([(triangle((10, 6), (2, 1.5), (2, 10.5)), MARK)]),
    "eventsList": bar_icon([(union(*(disc(2, y, 1.2) for y in (2.5, 6, 9.5))), MARK),
                            (union(*(rect(4.5, y - 0.8, 11.5, y + 0.8) for y in (2.5, 6, 9.5))), MARK)]),
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "images")
    os.makedirs(folder, exist_ok=True)
    for name, picture in sorted(PICTURES.items()):
        layers, width, height = picture if isinstance(picture, tuple) else (picture, SIZE, SIZE)
        for suffix, scale in SCALES.items():
            write_png(os.path.join(folder, name + suffix + ".png"), draw(layers, width, height, scale))


if __name__ == "__main__":
    main()
