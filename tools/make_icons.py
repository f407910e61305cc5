#!/usr/bin/env python3
"""Draws the application icons (PNG, and an ICO that wraps the 256 px PNG).

A dark rounded square with a rising cyan trend line that reaches a target dot.
Run from the repository root: python3 tools/make_icons.py
"""
import math
import struct
import zlib

BG = (11, 18, 32)
LINE = (34, 211, 238)
DOT = (251, 191, 36)


def png(size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def draw(size):
    s = size
    radius = 0.22 * s
    pts = [(0.2, 0.72), (0.42, 0.52), (0.56, 0.62), (0.78, 0.3)]
    pts = [(x * s, y * s) for x, y in pts]
    width = 0.075 * s
    out = []
    for y in range(s):
        for x in range(s):
            cx, cy = x + 0.5, y + 0.5
            # rounded-square coverage with a one-pixel soft edge
            qx = max(abs(cx - s / 2) - (s / 2 - radius), 0)
            qy = max(abs(cy - s / 2) - (s / 2 - radius), 0)
            edge = radius - math.hypot(qx, qy)
            a = max(0.0, min(1.0, edge + 0.5))
            r, g, b = BG
            d = min(seg_dist(cx, cy, *pts[i], *pts[i + 1]) for i in range(3))
            k = max(0.0, min(1.0, width / 2 - d + 0.5))
            r, g, b = (r + (LINE[0] - r) * k, g + (LINE[1] - g) * k, b + (LINE[2] - b) * k)
            dd = math.hypot(cx - pts[-1][0], cy - pts[-1][1])
            k = max(0.0, min(1.0, 0.09 * s - dd + 0.5))
            r, g, b = (r + (DOT[0] - r) * k, g + (DOT[1] - g) * k, b + (DOT[2] - b) * k)
            out += [int(r), int(g), int(b), int(a * 255)]
    return png(s, out)


def ico(png_bytes, size):
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 0 if size >= 256 else size, 0 if size >= 256 else size,
                        0, 0, 1, 32, len(png_bytes), 6 + 16)
    return header + entry + png_bytes


if __name__ == "__main__":
    for name, size in [("32x32.png", 32), ("128x128.png", 128), ("128x128@2x.png", 256),
                       ("icon.png", 512)]:
        open("icons/" + name, "wb").write(draw(size))
    open("icons/icon.ico", "wb").write(ico(draw(256), 256))
