"""The dress-up queen's arms as a player sees them: drawn in skin, never hidden by a gown or a hairstyle
from the elbow down, and every bracelet drawn whole around both wrists."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art_probe import ArtProbeTest  # noqa: E402


class DressupArtTest(ArtProbeTest):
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
            image = self.render(name, range(4))
            for side in ("l", "r"):
                for point in self.forearm(image.rig, side):
                    with self.subTest(image=name, side=side, point=point):
                        r, g, b, a = image.pixel(point)
                        self.assertEqual(a, 255)
                        self.assertLess(max(abs(r - skin[0]), abs(g - skin[1]), abs(b - skin[2])), 12, (r, g, b))

    def test_no_gown_or_hairstyle_hides_the_forearms_and_hands(self):
        for pattern in ("Dress %d_Use.png", "Hair-%d_Use.png"):
            for n in range(1, 11):
                name = pattern % n
                image = self.render(name)
                for side in ("l", "r"):
                    for point in self.forearm(image.rig, side):
                        with self.subTest(image=name, side=side, point=point):
                            self.assertEqual(image.pixel(point)[3], 0)

    def test_every_bracelet_rings_both_wrists_whole(self):
        for n in range(1, 11):
            name = "Braclate %d_Use.png" % n
            image = self.render(name)
            rows = image.rows
            width, height = len(rows[0]) // 4, len(rows)
            edge = [rows[0][3::4], rows[-1][3::4]] + [bytes((row[3], row[-1])) for row in rows]
            with self.subTest(image=name, where="edge"):
                self.assertEqual(max(max(e) for e in edge), 0, f"drawn up to the edge of its {width} x {height} canvas")
            for side in ("l", "r"):
                for dx in (-24, 24):
                    with self.subTest(image=name, side=side, dx=dx):
                        self.assertEqual(image.pixel(image.rig["wrist_" + side], dx)[3], 255)


if __name__ == "__main__":
    unittest.main()
