#!/usr/bin/env python3
"""Draws the screens' sprite atlas: white rounded shapes that layouts tint and slice.

Writes assets/ui/style/atlas.png and its atlas asset assets/ui/style/atlas.json (the sprite
rectangles and slice borders). Only the standard library: run it again after changing a shape.
"""
import json
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 128, 192
# name, x, y, width, height, border, and a function (px, py) -> (coverage, alpha scale)
sprites = []


def rounded_coverage(px, py, w, h, radius, inset=0.0):
    """Coverage of pixel centre (px, py) by a rounded rectangle of size w x h."""
    x, y = px + 0.5, py + 0.5
    left, top, right, bottom = inset, inset, w - inset, h - inset
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    distance = math.hypot(x - cx, y - cy) - radius
    return min(max(0.5 - distance, 0.0), 1.0)


def filled(radius):
    return lambda px, py, w, h: rounded_coverage(px, py, w, h, radius)


def outline(radius, stroke):
    def shape(px, py, w, h):
        outer = rounded_coverage(px, py, w, h, radius)
        inner = rounded_coverage(px, py, w, h, radius - stroke, stroke)
        return max(outer - inner, 0.0)
    return shape


def shadow(spread, radius):
    # A soft falloff around a rounded rectangle that starts `spread` pixels inside the sprite.
    def shape(px, py, w, h):
        x, y = px + 0.5, py + 0.5
        left, top, right, bottom = spread, spread, w - spread, h - spread
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        distance = math.hypot(x - cx, y - cy) - radius
        if distance <= 0:
            return 1.0
        t = min(distance / spread, 1.0)
        return (1.0 - t) ** 2.2
    return shape


def solid(px, py, w, h):
    return 1.0


layout = [
    # name, width, height, slice border, shape
    ("panel", 40, 40, 18, filled(18)),
    ("button", 32, 32, 13, filled(12)),
    ("outline", 32, 32, 13, outline(12, 2)),
    ("bar", 8, 8, 3, filled(4)),
    ("dot", 32, 32, 0, filled(16)),
    ("white", 8, 8, 0, solid),
    ("shadow", 96, 96, 42, shadow(24, 18)),
    # The mark under an applied accessory group and the current hinge side.
    ("Underline2px", 8, 6, 0, solid),
]

pixels = [[(255, 255, 255, 0)] * WIDTH for _ in range(HEIGHT)]
x, y, row_height = 2, 2, 0
entries = []
for name, w, h, border, shape in layout:
    if x + w + 2 > WIDTH:
        x, y, row_height = 2, y + row_height + 4, 0
    for py in range(h):
        for px in range(w):
            alpha = round(255 * shape(px, py, w, h))
            pixels[y + py][x + px] = (255, 255, 255, alpha)
    entry = {"name": name, "rect": {"x": x, "y": y, "width": w, "height": h}}
    if border:
        entry["border"] = [border, border, border, border]
    if name in ("white", "Underline2px"):
        # Sampled well inside, so bilinear filtering never reaches the transparent gap.
        entry["rect"] = {"x": x + 2, "y": y + 2, "width": w - 4, "height": h - 4}
    entries.append(entry)
    x += w + 4
    row_height = max(row_height, h)

here = os.path.dirname(os.path.abspath(__file__))
style = os.path.join(here, "..", "assets", "ui", "style")
raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
with open(os.path.join(style, "atlas.png"), "wb") as out:
    out.write(png)

asset = [{"$type": "Atlas", "$id": "ui/atlas",
          "texture": {"$type": "Texture", "sourcePath": "style/atlas.png", "wrapMode": "Clamp",
                      "filterMode": "Bilinear", "mipmaps": False},
          "sprites": entries}]
with open(os.path.join(style, "atlas.json"), "w") as out:
    out.write("[\n  {\n")
    out.write('    "$type": "Atlas", "$id": "ui/atlas",\n')
    out.write('    "texture": ' + json.dumps(asset[0]["texture"]) + ",\n")
    out.write('    "sprites": [\n')
    out.write(",\n".join("      " + json.dumps(e) for e in entries))
    out.write("\n    ]\n  }\n]\n")
print("wrote", os.path.join(style, "atlas.png"), "and atlas.json")
