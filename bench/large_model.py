#!/usr/bin/env python3
"""Writes a large, valid 3DS model: OBJECTS wavy grids of 180 x 180
vertices (64 082 triangles each, about 1.3 MB an object), one textured
material. usage: large_model.py OUT.3ds OBJECTS"""
import math
import struct
import sys

SIDE = 180


def chunk(tag, *parts):
    body = b"".join(parts)
    return struct.pack("<HI", tag, 6 + len(body)) + body


def text(s):
    return s.encode() + b"\0"


def grid_object(index):
    points = bytearray()
    for row in range(SIDE):
        for col in range(SIDE):
            x, y = col / (SIDE - 1) - 0.5, row / (SIDE - 1) - 0.5
            points += struct.pack("<3f", x, y, 0.02 * math.sin(9 * x + index) * math.cos(7 * y))
    faces = bytearray()
    for row in range(SIDE - 1):
        for col in range(SIDE - 1):
            a = row * SIDE + col
            faces += struct.pack("<4H", a, a + 1, a + SIDE, 7) + struct.pack("<4H", a + 1, a + SIDE + 1, a + SIDE, 7)
    count = len(faces) // 8
    uvs = b"".join(struct.pack("<2f", (i % SIDE) / SIDE, (i // SIDE) / SIDE) for i in range(SIDE * SIDE))
    used = chunk(0x4130, text("Hull"), struct.pack("<H", count), struct.pack(f"<{count}H", *range(count)))
    smoothing = chunk(0x4150, struct.pack(f"<{count}I", *([1] * count)))
    mesh = chunk(0x4100,
                 chunk(0x4110, struct.pack("<H", SIDE * SIDE), points),
                 chunk(0x4140, struct.pack("<H", SIDE * SIDE), uvs),
                 chunk(0x4120, struct.pack("<H", count), faces, used, smoothing))
    return chunk(0x4000, text(f"Grid{index}"), mesh)


def main():
    out, objects = sys.argv[1], int(sys.argv[2])
    material = chunk(0xAFFF, chunk(0xA000, text("Hull")), chunk(0xA200, chunk(0xA300, text("Spy1.jpg"))))
    editor = chunk(0x3D3D, chunk(0x3D3E, struct.pack("<I", 3)), material,
                   chunk(0x0100, struct.pack("<f", 1.0)), *(grid_object(i) for i in range(objects)))
    with open(out, "wb") as f:
        f.write(chunk(0x4D4D, chunk(0x0002, struct.pack("<I", 3)), editor))


if __name__ == "__main__":
    main()
