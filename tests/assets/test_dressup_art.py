"""The dress-up queen's arms as a player sees them: drawn in skin, never hidden by a gown or a hairstyle
from the elbow down, and every bracelet drawn whole around both wrists."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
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


def decode_rgba(data, channels):
    """Rows of RGBA bytes of an 8-bit, non-interlaced RGBA PNG, as rsvg-convert writes them. Each byte is
    unfiltered from bytes of its own channel only, so just the asked channels are decoded (the rest stay 0)."""
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), "expected 8-bit RGBA, not interlaced"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in (i for i in range(stride) if i % 4 in channels):
            left = line[i - 4] if i >= 4 else 0
            up, corner = prev[i], prev[i - 4] if i >= 4 else 0
            line[i] = (line[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 0xFF
        rows.append(line)
        prev = line
    return rows


class DressupArtTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("rsvg-convert") is None:
            raise unittest.SkipTest("rsvg-convert not found (Debian package librsvg2-bin)")
        cls.composer = images.Composer(manifest.ASSET_SRC)
        cls.entries = {e.name: e for e in manifest.load() if e.kind == "image"}
        cls.work = tempfile.mkdtemp()
        cls.addClassCleanup(shutil.rmtree, cls.work)

    def render(self, name, channels=(3,)):
        """The image as the package holds it (at half size) and its rig points in image pixels."""
        entry = self.entries[name]
        svg = self.composer.compose(entry)
        out = os.path.join(self.work, "probe.png")
        subprocess.run(["rsvg-convert", "-z", str(ZOOM), "-f", "png", "-o", out], input=svg.encode("utf-8"),
                       check=True)
        with open(out, "rb") as f:
            rows = decode_rgba(f.read(), channels)
        root = images.ROOT_TAG.search(self.composer.expand(images.read_text(
            os.path.join(self.composer.art, entry.source.split(" ")[0])))).group(1)
        rig = self.composer.rig_values(root, entry.width, entry.height)
        return rows, {k[:-2]: (float(v), float(rig[k[:-2] + "_y"])) for k, v in rig.items() if k.endswith("_x")}

    @staticmethod
    def pixel(rows, point, dx=0.0, dy=0.0):
        x, y = int((point[0] + dx) * ZOOM), int((point[1] + dy) * ZOOM)
        if not (0 <= y < len(rows) and 0 <= x < len(rows[0]) // 4):
            return (0, 0, 0, 0)
        return tuple(rows[y][x * 4:x * 4 + 4])

    @staticmethod
    def forearm(rig, side):
        """Points a player must see: down the forearm from elbow to wrist, then the hand and its fingers."""
        (ex, ey), (wx, wy) = rig["elbow_" + side], rig["wrist_" + side]
        points = [(round(ex + (wx - ex) * t / 8, 1), round(ey + (wy - ey) * t / 8, 1)) for t in range(9)]
        hx, hy = rig["hand_" + side]
        return points + [(hx, hy), (hx, hy + 14)]

    def test_the_queen_is_drawn_with_skin_coloured_forearms_and_hands(self):
        skin = tuple(int(self.composer.palette["skin"][i:i + 2], 16) for i in (1, 3, 5))
        for name in ("dress_Character1.png", "dress_Character2.png"):
            rows, rig = self.render(name, range(4))
            for side in ("l", "r"):
                for point in self.forearm(rig, side):
                    with self.subTest(image=name, side=side, point=point):
                        r, g, b, a = self.pixel(rows, point)
                        self.assertEqual(a, 255)
                        self.assertLess(max(abs(r - skin[0]), abs(g - skin[1]), abs(b - skin[2])), 12, (r, g, b))

    def test_no_gown_or_hairstyle_hides_the_forearms_and_hands(self):
        for pattern in ("Dress %d_Use.png", "Hair-%d_Use.png"):
            for n in range(1, 11):
                name = pattern % n
                rows, rig = self.render(name)
                for side in ("l", "r"):
                    for point in self.forearm(rig, side):
                        with self.subTest(image=name, side=side, point=point):
                            self.assertEqual(self.pixel(rows, point)[3], 0)

    def test_every_bracelet_rings_both_wrists_whole(self):
        for n in range(1, 11):
            name = "Braclate %d_Use.png" % n
            rows, rig = self.render(name)
            width, height = len(rows[0]) // 4, len(rows)
            edge = [rows[0][3::4], rows[-1][3::4]] + [bytes((row[3], row[-1])) for row in rows]
            with self.subTest(image=name, where="edge"):
                self.assertEqual(max(max(e) for e in edge), 0, f"drawn up to the edge of its {width} x {height} canvas")
            for side in ("l", "r"):
                for dx in (-24, 24):
                    with self.subTest(image=name, side=side, dx=dx):
                        self.assertEqual(self.pixel(rows, rig["wrist_" + side], dx)[3], 255)


if __name__ == "__main__":
    unittest.main()
