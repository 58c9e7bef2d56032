"""Nothing drawn is cut by its image's edge: every image, as the asset build renders it from its source
(before anything later trims transparent margins), leaves its border rows and columns clear. The
exceptions are the images that meet the canvas's edge where the game places them, each with the sides
it may fill. The page arrows, which a finger hits by their images' boxes, are drawn to one pixel of them."""

import os
import subprocess
import sys
import unittest
from concurrent.futures import ThreadPoolExecutor

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)

from assets import images  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art_probe import ArtProbeTest, decode_rgba, png_rows  # noqa: E402

ALL = frozenset(("top", "left", "bottom", "right"))
ACROSS = frozenset(("left", "right"))
# Image name: the sides that meet the canvas's edge where the game shows it.
MEETS_THE_CANVAS_EDGE = {
    "Loading_Background.png": ALL,
    "main_bg.png": ALL,
    "level_Background.png": ALL,
    "black_bg.png": ALL,  # the language popup's dimming, over the whole canvas
    "spa_I Pad Size.png": ALL,
    "makeup_I-Pad-Size.png": ALL,
    "Dress_I Pad Size.png": ALL,
    "Penal.png": ACROSS,  # a page of the spa's tool panel, one canvas wide
    "Bottom-Penall.png": ACROSS,  # the makeup tool bar, one canvas wide
    # The spa's queen stands on the canvas's bottom edge; the makeup queen's body ends behind the bar.
    "makeup_Character.png": frozenset(("bottom",)),
    "character1.png": frozenset(("bottom",)),
    "makeup_character_main.png": frozenset(("bottom",)),
}


def top_row_and_left_column(data):
    """The alpha of the top row and of the left column, unfiltered from those pixels alone: the first
    row's pixels depend only on their left neighbours, the first column's only on the pixel above."""
    width, height, colour, raw = png_rows(data)
    if colour != 6:  # no alpha channel: every pixel is opaque
        return [255] * width, [255] * height
    stride = width * 4 + 1
    top, left = [], 0
    for x in range(width):
        # With nothing above, Up adds 0, Average adds half the left and Paeth picks the left.
        left = (raw[1 + x * 4 + 3] + (0, left, 0, left // 2, left)[raw[0]]) & 0xFF
        top.append(left)
    column, up = [], 0
    for y in range(height):
        # With nothing to the left, Sub adds 0, Average adds half the above and Paeth picks the above.
        kind = raw[y * stride]
        up = (raw[y * stride + 4] + (0, 0, up, up // 2, up)[kind]) & 0xFF
        column.append(up)
    return top, column


def turned(svg, width, height):
    """The same image turned half round, so its bottom row and right column come first."""
    root = images.ROOT_TAG.search(svg)
    end = svg.rindex("</svg>")
    return (svg[:root.end()] + f'<g transform="rotate(180 {width / 2} {height / 2})">' + svg[root.end():end]
            + "</g>" + svg[end:])


def render(svg):
    return subprocess.run(["rsvg-convert", "-f", "png"], input=svg.encode("utf-8"), capture_output=True,
                          check=True).stdout


class ArtEdgeTest(ArtProbeTest):

    def filled_sides(self, entry):
        svg = self.composer.compose(entry)
        top, left = top_row_and_left_column(render(svg))
        bottom, right = top_row_and_left_column(render(turned(svg, entry.width, entry.height)))
        sides = {"top": top, "left": left, "bottom": bottom, "right": right}
        return entry, {side: max(alpha) for side, alpha in sides.items() if max(alpha) > 0}

    def test_nothing_drawn_reaches_an_images_edge_unless_it_meets_the_canvas_edge(self):
        with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
            results = list(pool.map(self.filled_sides, self.entries.values()))
        for entry, filled in results:
            allowed = MEETS_THE_CANVAS_EDGE.get(entry.name, frozenset())
            with self.subTest(image=entry.name):
                cut = {side: alpha for side, alpha in filled.items() if side not in allowed}
                self.assertEqual(cut, {}, f"drawn up to the edge of its {entry.width} x {entry.height} image "
                                 f"(highest alpha on each such border) from {entry.source}")
                self.assertEqual(allowed - filled.keys(), set(), "listed as meeting the canvas edge but clear")

    def test_the_arrows_fill_their_images_so_what_shows_is_what_a_finger_hits(self):
        for name in ("down_panal_next_button.png", "down_panal_back_button.png", "dress_up_next_button.png",
                     "dress_up_back_button.png"):
            entry = self.entries[name]
            rows = decode_rgba(render(self.composer.compose(entry)), (3,))
            drawn = [(x, y) for y, row in enumerate(rows) for x in range(entry.width) if row[x * 4 + 3] > 0]
            xs, ys = [x for x, _ in drawn], [y for _, y in drawn]
            with self.subTest(image=name):
                # The border itself stays clear (the test above); the next pixel in is drawn on every side.
                self.assertEqual((min(xs), min(ys), max(xs), max(ys)), (1, 1, entry.width - 2, entry.height - 2))

    def test_the_border_reading_sees_each_side(self):
        # A 6 x 4 image with one opaque pixel on one of its borders (not in a corner).
        for at, sides in (((1, 0), {"top"}), ((0, 2), {"left"}), ((5, 2), {"right"}), ((3, 3), {"bottom"})):
            x, y = at
            svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="6" height="4"><rect x="{x}" y="{y}" ' \
                  f'width="1" height="1" fill="#000"/></svg>'
            top, left = top_row_and_left_column(render(svg))
            bottom, right = top_row_and_left_column(render(turned(svg, 6, 4)))
            found = {side for side, alpha in (("top", top), ("left", left), ("bottom", bottom), ("right", right))
                     if max(alpha) > 0}
            with self.subTest(pixel=at):
                self.assertEqual(found, sides)


if __name__ == "__main__":
    unittest.main()
