#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the about-box logo: a brindle-striped banner with the tag mark and the word mark.

Writes the two pictures of the logo sprite, 294 x 134 pixels each:
  about/logo-and.png  the AND mask, black where the logo is opaque, white elsewhere
  about/logo-or.png   the OR image, the logo's colours where opaque, black elsewhere

Only the standard library is used. Every shape is a distance function sampled on a
supersampled grid, so edges inside the banner are smooth; the banner's own outline is
cut at half coverage because the mask has one bit per pixel.

    python3 scripts/make-logo.py [output-folder]
"""

import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 294, 134
SS = 4  # samples per pixel along each axis

# Colours (sRGB, 0..255).
FAWN_LIGHT = (214, 160, 100)
FAWN_DARK = (132, 80, 38)
STRIPE = (58, 31, 12)
INK = (255, 250, 242)
CREAM = (250, 229, 198)
SHADOW = (40, 20, 6)

BANNER_RADIUS = 14.0


# --- distance functions (pixel units, y grows downward) -------------------------------


def rounded_rect(px, py, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def segment(px, py, ax, ay, bx, by):
    """Distance to the segment a-b."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def arc(px, py, cx, cy, radius, a0, a1):
    """Distance to the circular arc from angle a0 to a1 (degrees, clockwise on screen)."""
    angle = math.degrees(math.atan2(py - cy, px - cx))
    while angle < a0:
        angle += 360.0
    if angle <= a1:
        return abs(math.hypot(px - cx, py - cy) - radius)
    ends = []
    for a in (a0, a1):
        ex = cx + radius * math.cos(math.radians(a))
        ey = cy + radius * math.sin(math.radians(a))
        ends.append(math.hypot(px - ex, py - ey))
    return min(ends)


# --- strokes ---------------------------------------------------------------------------


class Stroke:
    """A centre line (segments and arcs) drawn with a round pen of the given width."""

    def __init__(self, width):
        self.half = width / 2
        self.parts = []
        self.box = [math.inf, math.inf, -math.inf, -math.inf]

    def _grow(self, x0, y0, x1, y1):
        b = self.box
        b[0], b[1] = min(b[0], x0 - self.half), min(b[1], y0 - self.half)
        b[2], b[3] = max(b[2], x1 + self.half), max(b[3], y1 + self.half)

    def line(self, ax, ay, bx, by):
        self.parts.append(("line", ax, ay, bx, by))
        self._grow(min(ax, bx), min(ay, by), max(ax, bx), max(ay, by))
        return self

    def arc(self, cx, cy, radius, a0, a1):
        self.parts.append(("arc", cx, cy, radius, a0, a1))
        self._grow(cx - radius, cy - radius, cx + radius, cy + radius)
        return self

    def shifted(self, dx, dy):
        copy = Stroke(self.half * 2)
        for part in self.parts:
            if part[0] == "line":
                copy.line(part[1] + dx, part[2] + dy, part[3] + dx, part[4] + dy)
            else:
                copy.arc(part[1] + dx, part[2] + dy, part[3], part[4], part[5])
        return copy

    def distance(self, px, py):
        best = math.inf
        for part in self.parts:
            if part[0] == "line":
                d = segment(px, py, *part[1:])
            else:
                d = arc(px, py, *part[1:])
            best = min(best, d)
        return best

    def inside(self, px, py):
        return self.distance(px, py) <= self.half


# --- lettering -------------------------------------------------------------------------


def word_mark(x, baseline, xh, pen, gap):
    """The lower-case word "brindle" in a round monoline hand; returns (stroke, right edge)."""
    s = Stroke(pen)
    h = pen / 2
    r = (xh - pen) / 2  # centre-line radius of the bowls
    cy = baseline - xh / 2
    asc = baseline - xh * 1.58
    top = baseline - xh + h
    bottom = baseline - h
    arch = r * 0.86

    # b
    s.line(x + h, asc + h, x + h, bottom)
    s.arc(x + h + r, cy, r, 0, 360)
    x += xh + gap
    # r
    s.line(x + h, top, x + h, bottom)
    s.arc(x + h + arch, top + arch, arch, 180, 292)
    x += pen + arch * 1.3 + gap
    # i
    s.line(x + h, top, x + h, bottom)
    s.arc(x + h, top - pen * 1.55, 0.01, 0, 360)
    x += pen + gap
    # n
    s.line(x + h, top, x + h, bottom)
    s.arc(x + h + arch, top + arch, arch, 180, 360)
    s.line(x + h + 2 * arch, top + arch, x + h + 2 * arch, bottom)
    x += pen + 2 * arch + gap
    # d
    s.arc(x + h + r, cy, r, 0, 360)
    s.line(x + h + 2 * r, asc + h, x + h + 2 * r, bottom)
    x += xh + gap
    # l
    s.line(x + h, asc + h, x + h, bottom)
    x += pen + gap
    # e
    s.line(x + h, cy, x + h + 2 * r, cy)
    s.arc(x + h + r, cy, r, 38, 360)
    x += xh
    return s, x


def caps_widths(cap):
    return {"H": cap * 0.72, "T": cap * 0.72, "M": cap * 0.9, "L": cap * 0.58,
            "E": cap * 0.58, "D": cap * 0.74, "I": 0.0, "O": cap, "R": cap * 0.7,
            " ": cap * 0.35}


def caps_line(text, x, baseline, cap, pen, width):
    """Spaced capitals from a small stroke alphabet, tracked to fill the given width."""
    s = Stroke(pen)
    widths = caps_widths(cap)
    natural = sum(widths[c] for c in text)
    track = (width - natural) / (len(text) - 1)
    top, mid, bot = baseline - cap, baseline - cap / 2, baseline
    for c in text:
        w = widths[c]
        if c == "H":
            s.line(x, top, x, bot).line(x + w, top, x + w, bot).line(x, mid, x + w, mid)
        elif c == "T":
            s.line(x, top, x + w, top).line(x + w / 2, top, x + w / 2, bot)
        elif c == "M":
            s.line(x, bot, x, top).line(x, top, x + w / 2, mid + cap * 0.18)
            s.line(x + w / 2, mid + cap * 0.18, x + w, top).line(x + w, top, x + w, bot)
        elif c == "L":
            s.line(x, top, x, bot).line(x, bot, x + w, bot)
        elif c == "E":
            s.line(x, top, x, bot).line(x, top, x + w, top).line(x, bot, x + w, bot)
            s.line(x, mid, x + w * 0.82, mid)
        elif c == "D":
            r = cap / 2
            s.line(x, top, x, bot).line(x, top, x + w - r, top).line(x, bot, x + w - r, bot)
            s.arc(x + w - r, mid, r, -90, 90)
        elif c == "I":
            s.line(x, top, x, bot)
        elif c == "O":
            s.arc(x + w / 2, mid, cap / 2, 0, 360)
        elif c == "R":
            r = cap / 4
            s.line(x, bot, x, top).line(x, top, x + w - r, top)
            s.arc(x + w - r, top + r, r, -90, 90).line(x + w - r, mid, x, mid)
            s.line(x + w * 0.45, mid, x + w, bot)
        x += w + track
    return s


def tag_mark(cx, cy, size, pen):
    """The angle brackets with a slash between them."""
    s = Stroke(pen)
    half = size / 2
    arm = size * 0.36
    s.line(cx - half * 0.38, cy - arm, cx - half, cy).line(cx - half, cy, cx - half * 0.38, cy + arm)
    s.line(cx + half * 0.38, cy - arm, cx + half, cy).line(cx + half, cy, cx + half * 0.38, cy + arm)
    s.line(cx + size * 0.09, cy - arm * 1.22, cx - size * 0.09, cy + arm * 1.22)
    return s


# --- the brindle coat ------------------------------------------------------------------


def stripe_amount(x, y):
    """0..1: how much of the dark brindle streaking covers the point."""
    # Streaks lean a little from the vertical, waver along their length, and change width
    # so that they taper and break up the way a brindle coat does.
    u = x + 0.38 * y
    wobble = 4.5 * math.sin(y * 0.048 + x * 0.017) + 1.6 * math.sin(y * 0.12 + x * 0.04 + 1.1)
    phase = (u + wobble + 4.0 * math.sin(x * 0.019)) / 15.0
    band = math.cos(phase * 2 * math.pi)
    width = (0.38 + 0.26 * math.sin(y * 0.043 + phase * 2.3)
             + 0.18 * math.sin(y * 0.11 + phase * 4.1 + 0.7) + 0.08 * math.sin(x * 0.09))
    return 1.0 if band > 1.0 - width else 0.0


# --- composition -----------------------------------------------------------------------


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def render():
    pen = 6.2
    xh = 26.0
    baseline = 79.0
    mark = tag_mark(56.0, 62.0, 70.0, 8.0)
    word, right = word_mark(112.0, baseline, xh, pen, 5.2)
    caps = caps_line("HTML EDITOR", 112.0 + 0.5, baseline + 22.0, 9.0, 1.9, right - 112.0 - 1.0)
    layers = [  # (stroke, colour, opacity, shadow offset)
        (mark, INK, 1.0, 2.0),
        (word, INK, 1.0, 1.6),
        (caps, CREAM, 1.0, 1.2),
    ]
    shadows = [(stroke.shifted(off, off), off) for stroke, _, _, off in layers]

    offsets = [(i + 0.5) / SS for i in range(SS)]
    n = SS * SS
    mask = []
    image = []
    for py in range(HEIGHT):
        mask_row = []
        image_row = []
        for px in range(WIDTH):
            inside = 0
            acc = [0.0, 0.0, 0.0]
            for oy in offsets:
                y = py + oy
                for ox in offsets:
                    x = px + ox
                    if rounded_rect(x, y, 0, 0, WIDTH, HEIGHT, BANNER_RADIUS) > 0:
                        continue
                    inside += 1
                    t = (x / WIDTH * 0.55 + y / HEIGHT * 0.45)
                    colour = mix(FAWN_LIGHT, FAWN_DARK, t)
                    colour = mix(colour, STRIPE, 0.46 * stripe_amount(x, y))
                    # A light rim along the top and a darker one along the bottom.
                    edge = -rounded_rect(x, y, 0, 0, WIDTH, HEIGHT, BANNER_RADIUS)
                    if edge < 1.5:
                        colour = mix(colour, (255, 235, 205) if y < HEIGHT / 2 else SHADOW, 0.45)
                    for stroke, off in shadows:
                        b = stroke.box
                        if b[0] <= x <= b[2] + 1 and b[1] <= y <= b[3] + 1 and stroke.inside(x, y):
                            colour = mix(colour, SHADOW, 0.45)
                            break
                    for stroke, ink, alpha, _ in layers:
                        b = stroke.box
                        if b[0] <= x <= b[2] and b[1] <= y <= b[3] and stroke.inside(x, y):
                            colour = mix(colour, ink, alpha)
                    for i in range(3):
                        acc[i] += colour[i]
            opaque = inside * 2 >= n
            mask_row.append(0 if opaque else 255)
            if opaque:
                image_row.append(tuple(min(255, round(acc[i] / inside)) for i in range(3)))
            else:
                image_row.append((0, 0, 0))
        mask.append(mask_row)
        image.append(image_row)
    return mask, image


# --- PNG output ------------------------------------------------------------------------


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, colour_type, bit_depth, rows):
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def pack_bits(values):
    out = bytearray()
    for i in range(0, len(values), 8):
        byte = 0
        for j, v in enumerate(values[i:i + 8]):
            if v:
                byte |= 0x80 >> j
        out.append(byte)
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "about")
    mask, image = render()
    write_png(os.path.join(folder, "logo-and.png"), WIDTH, HEIGHT, 0, 1,
              [pack_bits([v == 255 for v in row]) for row in mask])
    write_png(os.path.join(folder, "logo-or.png"), WIDTH, HEIGHT, 2, 8,
              [bytes(c for px in row for c in px) for row in image])


if __name__ == "__main__":
    main()
