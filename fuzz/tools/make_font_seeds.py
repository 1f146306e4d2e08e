#!/usr/bin/env python3
"""Writes the seed fonts of the font tool's fuzz target: small TrueType files of our own shapes.

    make_font_seeds.py <corpus folder>

Each seed is one byte that picks the bake (see FontTtfFuzz.cpp) and then the font file:
  outlines.bin       glyphs for .notdef, space, A, V, o (two contours), '.', and Cyrillic Ж, with
                     kerning between A and V; baked at 16 pixels with the default characters.
  bitmap_strike.bin  the same outlines and a one-bit bitmap strike at 12 pixels (EBLC/EBDT), baked
                     at 12 pixels, where the font engine hands over the strike's own bitmaps.
Only the standard library is used, so the seeds can be made again anywhere.
"""
import struct
import sys
from pathlib import Path

UNITS = 1000

# (code or None, advance, contours); a contour is a list of on-curve points.
GLYPHS = [
    (None, 600, [[(50, 0), (50, 700), (550, 700), (550, 0)], [(100, 50), (500, 50), (500, 650), (100, 650)]]),
    (0x20, 300, []),
    (ord("A"), 700, [[(0, 0), (350, 750), (700, 0)]]),
    (ord("V"), 700, [[(0, 750), (700, 750), (350, 0)]]),
    (ord("o"), 600, [[(50, 0), (50, 500), (550, 500), (550, 0)], [(150, 100), (450, 100), (450, 400), (150, 400)]]),
    (ord("."), 250, [[(50, 0), (50, 120), (170, 120), (170, 0)]]),
    (0x416, 900, [[(0, 0), (0, 700), (120, 700), (120, 0)], [(390, 0), (390, 700), (510, 700), (510, 0)],
                  [(780, 0), (780, 700), (900, 700), (900, 0)]]),
]
KERNING = {(ord("A"), ord("V")): -80, (ord("V"), ord("A")): -60}
STRIKE_PPEM = 12


def bounds(contours):
    points = [p for contour in contours for p in contour]
    if not points:
        return 0, 0, 0, 0
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def glyph_data(contours):
    if not contours:
        return b""
    x_min, y_min, x_max, y_max = bounds(contours)
    data = struct.pack(">hhhhh", len(contours), x_min, y_min, x_max, y_max)
    end = -1
    for contour in contours:
        end += len(contour)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    points = [p for contour in contours for p in contour]
    data += bytes([0x01] * len(points))  # on curve, two-byte deltas
    previous = 0
    for x, _ in points:
        data += struct.pack(">h", x - previous)
        previous = x
    previous = 0
    for _, y in points:
        data += struct.pack(">h", y - previous)
        previous = y
    return data + b"\0" * (-len(data) % 4)


def cmap_table():
    mapped = sorted((code, index) for index, (code, _, _) in enumerate(GLYPHS) if code is not None)
    segments = [(code, code, (index - code) % 65536) for code, index in mapped] + [(0xFFFF, 0xFFFF, 1)]
    count = len(segments)
    search = 2 ** (count.bit_length() - 1)
    sub = struct.pack(">HHHHHHH", 4, 0, 0, count * 2, search * 2, search.bit_length() - 1, count * 2 - search * 2)
    sub += b"".join(struct.pack(">H", end) for _, end, _ in segments) + struct.pack(">H", 0)
    sub += b"".join(struct.pack(">H", start) for start, _, _ in segments)
    sub += b"".join(struct.pack(">H", delta) for _, _, delta in segments)
    sub += b"".join(struct.pack(">H", 0) for _ in segments)
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def kern_table():
    index = {code: i for i, (code, _, _) in enumerate(GLYPHS) if code is not None}
    pairs = sorted((index[a], index[b], value) for (a, b), value in KERNING.items())
    search = 2 ** (len(pairs).bit_length() - 1)
    body = struct.pack(">HHHH", len(pairs), search * 6, search.bit_length() - 1, len(pairs) * 6 - search * 6)
    body += b"".join(struct.pack(">HHh", a, b, v) for a, b, v in pairs)
    sub = struct.pack(">HHH", 0, 6 + len(body), 0x0001) + body
    return struct.pack(">HH", 0, 1) + sub


def name_table():
    names = {1: "Seed", 2: "Regular", 4: "Seed Regular", 6: "Seed-Regular"}
    records = b""
    strings = b""
    for name_id, text in names.items():
        encoded = text.encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(encoded), len(strings))
        strings += encoded
    return struct.pack(">HHH", 0, len(names), 6 + len(records)) + records + strings


def bitmap_tables():
    """A one-bit strike of every glyph but .notdef: a frame of its advance's width, byte-aligned."""
    first, last = 1, len(GLYPHS) - 1
    images = b""
    offsets = []
    for _, advance, contours in GLYPHS[first:]:
        width = max(1, advance * STRIKE_PPEM // UNITS) if contours else 1
        height = 9 if contours else 1
        pitch = (width + 7) // 8
        rows = b""
        for row in range(height):
            bits = [1 if contours and (row in (0, height - 1) or col in (0, width - 1)) else 0 for col in range(width)]
            line = bytearray(pitch)
            for col, bit in enumerate(bits):
                line[col // 8] |= bit << (7 - col % 8)
            rows += bytes(line)
        offsets.append(len(images))
        images += struct.pack(">BBbbB", height, width, 0, height, max(1, advance * STRIKE_PPEM // UNITS)) + rows
    offsets.append(len(images))
    ebdt = struct.pack(">I", 0x00020000) + images
    line_metrics = struct.pack(">bbBbbbbbbbbb", 9, -3, 11, 1, 0, 0, 0, 0, 9, -3, 0, 0)
    subtable = struct.pack(">HHI", 1, 1, 4) + b"".join(struct.pack(">I", o) for o in offsets)
    array = struct.pack(">HHI", first, last, 8)
    header_size = 8 + 48
    size = struct.pack(">IIII", header_size, len(array) + len(subtable), 1, 0) + line_metrics + line_metrics
    size += struct.pack(">HHBBBb", first, last, STRIKE_PPEM, STRIKE_PPEM, 1, 0x01)
    eblc = struct.pack(">II", 0x00020000, 1) + size + array + subtable
    return eblc, ebdt


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def font(with_strike):
    glyf = b""
    loca = []
    for _, _, contours in GLYPHS:
        loca.append(len(glyf))
        glyf += glyph_data(contours)
    loca.append(len(glyf))
    all_points = [contour for _, _, contours in GLYPHS for contour in contours]
    x_min, y_min, x_max, y_max = bounds(all_points)
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, UNITS, 0, 0,
                       x_min, y_min, x_max, y_max, 0, 8, 2, 0, 0)
    advances = [advance for _, advance, _ in GLYPHS]
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 100, max(advances), 0, 0, x_max, 1, 0, 0,
                       0, 0, 0, 0, 0, len(GLYPHS))
    max_points = max(sum(len(c) for c in contours) for _, _, contours in GLYPHS)
    max_contours = max(len(contours) for _, _, contours in GLYPHS)
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(GLYPHS), max_points, max_contours, 0, 0, 2, 0, 0, 0,
                       0, 0, 0, 0, 0)
    hmtx = b"".join(struct.pack(">Hh", advance, bounds(contours)[0]) for _, advance, contours in GLYPHS)
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    tables = {
        b"cmap": cmap_table(),
        b"glyf": glyf,
        b"head": head,
        b"hhea": hhea,
        b"hmtx": hmtx,
        b"kern": kern_table(),
        b"loca": b"".join(struct.pack(">H", offset // 2) for offset in loca),
        b"maxp": maxp,
        b"name": name_table(),
        b"post": post,
    }
    if with_strike:
        tables[b"EBLC"], tables[b"EBDT"] = bitmap_tables()
    tags = sorted(tables)
    search = 2 ** (len(tags).bit_length() - 1)
    directory = struct.pack(">IHHHH", 0x00010000, len(tags), search * 16, search.bit_length() - 1,
                            len(tags) * 16 - search * 16)
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    whole = directory + body
    head_at = offset + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags if t < b"head")
    adjustment = (0xB1B0AFBA - checksum(whole)) & 0xFFFFFFFF
    return whole[: head_at + 8] + struct.pack(">I", adjustment) + whole[head_at + 12 :]


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    # The first byte: the pixel size is 4 plus its low six bits; the top bit asks for the default
    # characters, a clear one for the font's own few.
    (out / "outlines.bin").write_bytes(bytes([0x80 | (16 - 4)]) + font(False))
    (out / "bitmap_strike.bin").write_bytes(bytes([STRIKE_PPEM - 4]) + font(True))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
