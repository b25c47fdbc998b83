#!/usr/bin/env python3
"""Draws Crashpost's icon (an envelope with a warning badge) at 16, 32 and 48 pixels and writes
crashpost.ico. Run it again after changing the drawing; the .ico is kept in the tree so that
builds need no image tools."""
import math
import struct
import sys

SIZES = (16, 32, 48)
SUPERSAMPLE = 4


def inside_rounded_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_segment(x, y, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2


def colour_at(u, v):
    """Colour (r, g, b, a) of the point (u, v) in the unit square, or None when transparent."""
    colour = None
    if inside_rounded_rect(u, v, 0.03, 0.03, 0.97, 0.97, 0.18):
        shade = 1.0 - 0.35 * v
        colour = (int(30 * shade), int(110 * shade), int(200 * shade), 255)
    # The envelope.
    if inside_rounded_rect(u, v, 0.14, 0.26, 0.80, 0.72, 0.04):
        colour = (250, 250, 246, 255)
        if near_segment(u, v, 0.16, 0.29, 0.47, 0.52, 0.06) or near_segment(u, v, 0.78, 0.29, 0.47, 0.52, 0.06):
            colour = (150, 170, 195, 255)
    # The warning badge with its exclamation mark.
    bx, by, br = 0.74, 0.72, 0.22
    d = math.hypot(u - bx, v - by)
    if d <= br + 0.03:
        colour = (255, 255, 255, 255)
    if d <= br:
        colour = (226, 60, 40, 255)
        if abs(u - bx) <= 0.035 and by - 0.14 <= v <= by + 0.03:
            colour = (255, 255, 255, 255)
        if math.hypot(u - bx, v - (by + 0.10)) <= 0.04:
            colour = (255, 255, 255, 255)
    return colour


def render(size):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    u = (x + (sx + 0.5) / SUPERSAMPLE) / size
                    v = (y + (sy + 0.5) / SUPERSAMPLE) / size
                    c = colour_at(u, v)
                    if c:
                        acc[0] += c[0] * c[3]
                        acc[1] += c[1] * c[3]
                        acc[2] += c[2] * c[3]
                        acc[3] += c[3]
            n = SUPERSAMPLE * SUPERSAMPLE
            a = acc[3] / n
            if acc[3]:
                r, g, b = (acc[i] / acc[3] for i in range(3))
            else:
                r = g = b = 0
            row.append((int(r), int(g), int(b), int(a)))
        rows.append(row)
    return rows


def bitmap_entry(size, pixels):
    """A 32-bit BMP as an icon image: BITMAPINFOHEADER of double height, bottom-up BGRA rows,
    then the 1-bit AND mask (rows padded to 32 bits)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(xor) + bytes(mask)


def main(out):
    images = [bitmap_entry(s, render(s)) for s in SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip(SIZES, images):
        data += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    for img in images:
        data += img
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "crashpost.ico")
