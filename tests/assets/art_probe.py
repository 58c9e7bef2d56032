"""Rendering art sources as the asset build composes them and reading their pixels, for the tests that
look at the queen and what is put on her."""

import os
import shutil
import struct
import subprocess
import sys
import unittest
import zlib

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)

from assets import images, manifest  # noqa: E402

ZOOM = 0.5  # half size renders quickly and still resolves a 36 px arm


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def png_rows(data):
    """Width, height, colour type and the inflated image data (each row: filter byte, then pixels) of an
    8-bit, non-interlaced PNG."""
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0, "expected 8 bits a channel, not interlaced"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    return width, height, colour, zlib.decompress(idat)


def decode_rgba(data, channels):
    """Rows of RGBA bytes of an 8-bit, non-interlaced RGBA PNG, as rsvg-convert writes them. Each byte is
    unfiltered from bytes of its own channel only, so just the asked channels are decoded (the rest stay 0)."""
    width, height, colour, raw = png_rows(data)
    assert colour == 6, "expected RGBA"
    stride, rows, prev = width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in (i for i in range(stride) if i % 4 in channels):
            left = line[i - 4] if i >= 4 else 0
            up, corner = prev[i], prev[i - 4] if i >= 4 else 0
            line[i] = (line[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 0xFF
        rows.append(line)
        prev = line
    return rows


class Rendered:
    """One image at half size, with its rig points in image pixels and its place on the canvas."""

    def __init__(self, rows, rig, entry, at):
        self.rows, self.rig, self.entry, self.at = rows, rig, entry, at

    def pixel(self, point, dx=0.0, dy=0.0):
        """RGBA at a point in image pixels (full size); outside the image: transparent."""
        x, y = int((point[0] + dx) * ZOOM), int((point[1] + dy) * ZOOM)
        if not (0 <= y < len(self.rows) and 0 <= x < len(self.rows[0]) // 4):
            return (0, 0, 0, 0)
        return tuple(self.rows[y][x * 4:x * 4 + 4])

    def from_canvas(self, point):
        """Image pixels (full size) of a canvas point, the image centred at its place."""
        return (point[0] - self.at[0] + self.entry.width / 2, self.entry.height / 2 - (point[1] - self.at[1]))

    def to_canvas(self, x, y):
        """Canvas point of a half-size pixel's centre."""
        return (self.at[0] + (x + 0.5) / ZOOM - self.entry.width / 2, self.at[1] - ((y + 0.5) / ZOOM - self.entry.height / 2))

    def at_canvas(self, point):
        return self.pixel(self.from_canvas(point))


class ArtProbeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("rsvg-convert") is None:
            raise unittest.SkipTest("rsvg-convert not found (Debian package librsvg2-bin)")
        cls.composer = images.Composer(manifest.ASSET_SRC)
        cls.entries = {e.name: e for e in manifest.load() if e.kind == "image"}

    def render(self, name, channels=(3,)):
        """The image as the package holds it (at half size), its rig points and its place on the canvas."""
        entry = self.entries[name]
        png = subprocess.run(["rsvg-convert", "-z", str(ZOOM), "-f", "png"],
                             input=self.composer.compose(entry).encode("utf-8"), capture_output=True, check=True).stdout
        root = images.ROOT_TAG.search(self.composer.expand(images.read_text(
            os.path.join(self.composer.art, entry.source.split(" ")[0])))).group(1)
        rig = self.composer.rig_values(root, entry.width, entry.height)
        points = {k[:-2]: (float(v), float(rig[k[:-2] + "_y"])) for k, v in rig.items() if k.endswith("_x")}
        at = dict(images.ATTR.findall(root)).get("at")
        return Rendered(decode_rgba(png, channels), points, entry, tuple(float(v) for v in at.split()) if at else None)
