"""What a player must see of the queen whatever is put on her: her eyes and mouth under every makeup and
dress-up layer, lashes that grow from the lid, necklaces that hang on her rather than in the air, a neck
that meets the body, and the spa's cream masks over every pimple and mark. Points are canvas points
(rig.json and the screens' own numbers)."""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art_probe import ArtProbeTest  # noqa: E402

# Each activity's layers (pattern, numbers) and what of the face each may cover by design.
MAKEUP_LAYERS = [("Lence %d_Use.png", 10, {"eye_l", "eye_r"}), ("makeupHair %d_Use.png", 10, set()),
                 ("Eye Lash %d_Use.png", 10, set()), ("Eye Shadow %d_Use.png", 10, set()),
                 ("Lips %d_Use.png", 10, {"lips"}), ("Blusher %d_Use.png", 8, set()),
                 ("Earing %d_Use.png", 10, set()), ("Neckless-%d_Use.png", 10, set())]
DRESSUP_LAYERS = [("Hair-%d_Use.png", 10, set()), ("Dress %d_Use.png", 10, set()), ("Earing-%d_Use.png", 10, set()),
                  ("dressNeckless-%d_Use.png", 10, set()), ("Braclate %d_Use.png", 10, set()),
                  ("Shoe %d_use.png", 10, set())]
FACE = ("eye_l", "eye_r", "lips")

# The lashes of parts/lash.svg in eye-local units (the right eye; the left one is its mirror): where each
# grows from the lid, and a point 10 units up the lash, beyond the lid's own stroke.
LASH_ROOTS = [((18, -48), (22.5, -57)), ((34, -40), (41.6, -46.5)), ((45, -26), (54.3, -29.7)),
              ((0, -52), (2.7, -61.6))]

# The spa's pimples (and the marks under them), canvas points of the spa screen, and their drawn radius.
PIMPLES = [(366.029, 749.61), (449.891, 751.606), (280.17, 548.939), (482.837, 573.898), (386.995, 590.87),
           (465.865, 486.043)]
PIMPLE_RADIUS = 15


def ring(centre, radius, count=8):
    return [centre] + [(centre[0] + radius * math.cos(2 * math.pi * k / count),
                        centre[1] + radius * math.sin(2 * math.pi * k / count)) for k in range(count)]


class QueenArtTest(ArtProbeTest):
    def points(self, activity):
        return {name: tuple(p) for name, p in self.composer.rig[activity]["points"].items()}

    def test_no_layer_hides_her_eyes_or_her_mouth(self):
        for activity, layers in (("makeup", MAKEUP_LAYERS), ("dressup", DRESSUP_LAYERS)):
            canvas = self.points(activity)
            for pattern, count, covers in layers:
                for n in range(1, count + 1):
                    image = self.render(pattern % n)
                    for part in FACE:
                        if part in covers:
                            continue
                        with self.subTest(image=pattern % n, part=part):
                            self.assertEqual(image.at_canvas(canvas[part])[3], 0)

    def test_every_lash_grows_from_the_lid(self):
        for n in range(1, 11):
            image = self.render("Eye Lash %d_Use.png" % n)
            k = float(self.composer.rig["makeup"]["sizes"]["face_k"])
            for eye, mirror in (("eye_l", -1), ("eye_r", 1)):
                ex, ey = image.rig[eye]
                for root, up_the_lash in LASH_ROOTS:
                    with self.subTest(image=image.entry.name, eye=eye, lash=root):
                        point = (ex + mirror * k * up_the_lash[0], ey + k * up_the_lash[1])
                        self.assertEqual(image.pixel(point)[3], 255, "the lash does not start at the lid")

    def test_every_necklace_hangs_on_the_queen(self):
        """Each opaque pixel of a necklace lies on the queen or within 5 units of her."""
        near = [(0, 0)] + [(5 * math.cos(a * math.pi / 4), 5 * math.sin(a * math.pi / 4)) for a in range(8)]
        for queen, pattern in (("makeup_character_main.png", "Neckless-%d_Use.png"),
                               ("dress_Character1.png", "dressNeckless-%d_Use.png")):
            body = self.render(queen)
            for n in range(1, 11):
                image = self.render(pattern % n)
                width = len(image.rows[0]) // 4
                in_the_air = []
                for y, row in enumerate(image.rows):
                    for x in range(width):
                        if row[x * 4 + 3] < 128:
                            continue
                        cx, cy = image.to_canvas(x, y)
                        if not any(body.at_canvas((cx + dx, cy + dy))[3] for dx, dy in near):
                            in_the_air.append((round(cx), round(cy)))
                with self.subTest(image=pattern % n, on=queen):
                    self.assertEqual(in_the_air[:5], [], f"{len(in_the_air)} pixels away from the queen")

    def test_the_dressup_neck_meets_the_body(self):
        image = self.render("dress_Character1.png")
        (nx, ny), (_, sy) = image.rig["neck"], image.rig["shoulder_l"]
        for dx in (-20, 0, 20):
            for y in range(int(ny), int(sy) + 3, 2):
                with self.subTest(x=dx, y=y):
                    self.assertEqual(image.pixel((nx + dx, y))[3], 255, "the background shows below the neck")

    def test_both_cream_masks_cover_every_pimple_and_mark_whole(self):
        for mask in ("Face Mask.png", "Cream 2 Face mask.png"):
            image = self.render(mask)
            for number, pimple in enumerate(PIMPLES, 1):
                for point in ring(pimple, PIMPLE_RADIUS):
                    with self.subTest(mask=mask, pimple=number, point=point):
                        self.assertEqual(image.at_canvas(point)[3], 255)


if __name__ == "__main__":
    unittest.main()
