#!/usr/bin/env python3
"""Draws the 128 x 128 thumbnail of every factory folder: a small picture of
what the folder's patches do to the filter, on the editor's dark background.

Usage: draw_thumbnails.py <Factory folder>   (writes <folder>.png beside each)
"""

import math
import os
import struct
import sys
import zlib

SIZE = 128


class Canvas:
    def __init__(self, top, bottom):
        self.px = []
        for y in range(SIZE):
            t = y / (SIZE - 1)
            row = [tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))] * SIZE
            self.px.append(list(row))

    def blend(self, x, y, colour, alpha):
        if 0 <= x < SIZE and 0 <= y < SIZE and alpha > 0:
            old = self.px[y][x]
            self.px[y][x] = tuple(round(o + (c - o) * min(alpha, 1.0)) for o, c in zip(old, colour))

    def disc(self, cx, cy, radius, colour):
        """A soft-edged dot: the pen of every stroke."""
        for y in range(int(cy - radius - 1), int(cy + radius + 2)):
            for x in range(int(cx - radius - 1), int(cx + radius + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, colour, radius + 0.5 - d)

    def curve(self, fnc, colour, width=2.0, x0=12, x1=116):
        """Plots y = fnc(t), t in 0...1, over the picture's width (y in 0...1 upwards)."""
        steps = (x1 - x0) * 4
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, 112 - 96 * fnc(t), width / 2, colour)

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.blend(x, y, colour, alpha)

    def grid(self, colour):
        for k in range(1, 4):
            p = 12 + k * 26
            for i in range(12, 117):
                self.blend(p, i, colour, 0.35)
                self.blend(i, p, colour, 0.35)

    def png(self):
        raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


BACK_TOP = (34, 38, 46)
BACK_BOTTOM = (16, 18, 24)
GRID = (60, 66, 80)


def lowpass(t, cutoff, q):
    """Magnitude of a resonant low-pass on a log axis, scaled to 0...1."""
    f = 10 ** (t * 3 - 1.5) / cutoff
    mag = 1 / math.sqrt((1 - f * f) ** 2 + (f / q) ** 2)
    return min(mag / (q * 1.1), 1.0) * 0.85


def sweeps(c):
    colour = (255, 170, 60)
    for k, cut in enumerate((0.35, 0.7, 1.4)):
        shade = tuple(round(v * (0.45 + 0.27 * k)) for v in colour)
        c.curve(lambda t, cut=cut: lowpass(t, cut, 3.0), shade, 2.5)
    c.curve(lambda t: 0.08 + 0.04 * math.sin(t * 2 * math.pi), (255, 220, 150), 1.5)


def rhythmic(c):
    colour = (90, 200, 255)
    pattern = (1, 0, 0.6, 0, 1, 0, 0, 0.6, 1, 0, 0.6, 0, 1, 0.3, 0, 0.6)
    w = 104 / len(pattern)
    for i, v in enumerate(pattern):
        h = 12 + 84 * v
        c.rect(12 + i * w + 1, 112 - h, 12 + (i + 1) * w - 1, 112, colour, 0.9 if v else 0.25)


def textures(c):
    colour = (170, 120, 255)

    def comb(t):
        base = 0.25 + 0.15 * math.sin(t * 3.1)
        peaks = sum(0.55 * math.exp(-((t - (k + 0.5) / 9) * 60) ** 2) for k in range(9))
        return min(base + peaks * (1 - 0.5 * t), 0.95)

    c.curve(comb, colour, 2.0)
    for i in range(40):
        x = (i * 37) % 104 + 12
        y = 112 - ((i * 53) % 70)
        c.disc(x, y, 1.2, (200, 170, 255))


def subtle(c):
    colour = (120, 220, 150)
    c.curve(lambda t: lowpass(t, 2.5, 0.8), colour, 3.0)
    c.curve(lambda t: lowpass(t, 3.2, 0.8), tuple(v // 2 for v in colour), 1.5)


def dynamics(c):
    colour = (255, 100, 120)

    def envelope(t):
        if t < 0.08:
            return 0.9 * t / 0.08
        if t < 0.35:
            return 0.9 - 0.5 * (t - 0.08) / 0.27
        if t < 0.7:
            return 0.4
        return max(0.4 * (1 - (t - 0.7) / 0.3), 0.0)

    c.curve(envelope, colour, 3.0)
    c.curve(lambda t: 0.05 + 0.12 * abs(math.sin(t * 40)) * (1 - t), (255, 170, 180), 1.2)


PAINTERS = {
    "Sweeps": sweeps,
    "Rhythmic": rhythmic,
    "Textures": textures,
    "Subtle": subtle,
    "Dynamics": dynamics,
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    factory = sys.argv[1]
    for name in sorted(os.listdir(factory)):
        if not os.path.isdir(os.path.join(factory, name)):
            continue
        if name not in PAINTERS:
            sys.exit(f"no thumbnail painter for folder {name}")
        canvas = Canvas(BACK_TOP, BACK_BOTTOM)
        canvas.grid(GRID)
        PAINTERS[name](canvas)
        with open(os.path.join(factory, name + ".png"), "wb") as out:
            out.write(canvas.png())


if __name__ == "__main__":
    main()
