#!/usr/bin/env python3
"""Draws the programs' icon and writes it as docviewer.ico (16x16 and 32x32, 32 bits).

The picture: a page of text on an 80-column screen, the viewer's light grey title bar on
top, lines of text below and one line marked in cyan, as a found text is shown.
    python3 windows/make_icon.py windows/docviewer.ico
"""
import struct
import sys

BLUE = (0x00, 0x00, 0xAA)      # the screen, PC blue
GREY = (0xAA, 0xAA, 0xAA)      # the title bar, PC light grey
BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)     # text
CYAN = (0x00, 0xAA, 0xAA)      # the found line
FRAME = (0x55, 0x55, 0x55)     # the screen's edge, PC dark grey


def pixel(x, y, size):
    """The colour at (x, y) from the top left, or None where the icon is transparent."""
    u = x * 32 // size
    v = y * 32 // size
    if u < 1 or u > 30 or v < 3 or v > 28:
        return None
    if u == 1 or u == 30 or v == 3 or v == 28:
        return FRAME
    if v <= 6:
        return BLACK if v == 5 and 4 <= u <= 12 else GREY
    row = v - 8
    if row < 0 or row % 3 == 2:
        return BLUE
    line = row // 3
    lengths = [22, 18, 24, 14, 20, 16, 10]
    if line >= len(lengths):
        return BLUE
    if line == 3:
        return CYAN if 3 <= u <= 27 else BLUE
    return WHITE if 4 <= u < 4 + lengths[line] else BLUE


def image(size):
    """One icon image: the BITMAPINFOHEADER, the pixels bottom up (BGRA), the AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    row_bytes = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        mask_row = bytearray(row_bytes)
        for x in range(size):
            c = pixel(x, y, size)
            if c is None:
                pixels += bytes((0, 0, 0, 0))
                mask_row[x // 8] |= 0x80 >> (x % 8)
            else:
                pixels += bytes((c[2], c[1], c[0], 0xFF))
        mask += mask_row
    return header + bytes(pixels) + bytes(mask)


def main():
    sizes = [16, 32, 48]
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
