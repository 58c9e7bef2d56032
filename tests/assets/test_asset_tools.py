"""The asset builder, checker and manifest, exercised on small packages and on the real sources."""

import json
import os
import re
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)

import check_assets  # noqa: E402
from assets import images, manifest  # noqa: E402


def png(width, height):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    rows = b"".join(b"\0" + b"\0" * (width * 4) for _ in range(height))
    return (check_assets.PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def write(folder, name, data):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class CheckerTest(unittest.TestCase):
    ENTRIES = [manifest.Entry("a b.png", "image", 4, 3, "x.svg"),
               manifest.Entry("ring.plist", "particle", None, None, "particle:ring"),
               manifest.Entry("fonts/Marker Felt.ttf", "font", None, None, "font:marker")]

    def package(self, folder):
        write(folder, "a b.png", png(4, 3))
        write(folder, "ring.plist", b"<dict><key>textureFileName</key><string>spark.png</string></dict>")
        write(folder, "spark.png", png(2, 2))
        write(folder, "fonts/Marker Felt.ttf", b"font")
        write(folder, "fonts/LICENSE.txt", b"licence")
        write(folder, ".stamp-image.json", b"{}")

    def test_a_complete_package_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            self.package(folder)
            self.assertEqual(check_assets.check_package(self.ENTRIES, folder), [])

    def test_each_fault_is_named(self):
        good = png(4, 3)
        cases = [
            ("missing", lambda f: os.remove(os.path.join(f, "a b.png")), "missing: a b.png"),
            ("wrong size", lambda f: write(f, "a b.png", png(3, 4)), "size 3 x 4, manifest says 4 x 3"),
            ("not a png", lambda f: write(f, "a b.png", b"GIF89a" + good), "not a PNG"),
            ("damaged", lambda f: write(f, "a b.png", good[:40] + b"X" + good[41:]), "damaged chunk"),
            ("short data", lambda f: write(f, "a b.png", png(4, 3)[:33] + png(4, 2)[33:]), "image data holds"),
            ("unlisted", lambda f: write(f, "extra.png", good), "unlisted: extra.png"),
            ("unlisted in a folder", lambda f: write(f, "fonts/other.ttf", b"x"), "unlisted: fonts/other.ttf"),
        ]
        for label, spoil, expected in cases:
            with self.subTest(label), tempfile.TemporaryDirectory() as folder:
                self.package(folder)
                spoil(folder)
                problems = check_assets.check_package(self.ENTRIES, folder)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])

    def test_game_file_names_are_looked_up_with_patterns(self):
        entries = [manifest.Entry(n, "image", 1, 1, "x.svg") for n in ("Hair 1_Penal.png", "Hair 2_Penal.png", "it's.png")]
        entries.append(manifest.Entry("click.mp3", "sound", None, None, "sound:click"))
        cases = [
            ('load("Hair %d_Penal.png");', []),
            ('play("click.mp3"); load("it\'s.png");', []),
            ('// "gone.png" in a comment\n/* "old.png" */ load("x.txt");', []),
            ('load("Shoe %d_use.png");', ["Shoe %d_use.png"]),
            ('load("Tree-9.png"); log("not a file");', ["Tree-9.png"]),
        ]
        for source, unknown in cases:
            with self.subTest(source), tempfile.TemporaryDirectory() as folder:
                write(folder, "screens/screen.cpp", source.encode())
                problems = check_assets.check_game(entries, folder)
                self.assertEqual(len(problems), len(unknown), problems)
                for name, problem in zip(unknown, problems):
                    self.assertIn(repr(name), problem)


class ManifestTest(unittest.TestCase):
    entries = manifest.load()
    images = [e for e in manifest.load() if e.kind == "image"]

    # Layers and animations whose images the game swaps while keeping the node's rectangle.
    SAME_SIZE = [r"Lence \d+_Use", r"Eye Shadow \d+_Use", r"Eye Lash \d+_Use", r"makeupHair \d+_Use", r"Lips \d+_Use",
                 r"Blusher \d+_Use", r"Earing \d+_Use", r"Neckless-\d+_Use", r"Hair-\d+_Use", r"Dress \d+_Use",
                 r"Earing-\d+_Use", r"dressNeckless-\d+_Use", r"Braclate \d+_Use", r"Shoe \d+_use", r"Bird-\d",
                 r"Loading-\d", r"boy\d+", r"girl\d+", r"Character-\d", r"dress_Character\d",
                 r"(makeup_Character|character1)", r"Sound-O(n|ff)", r"Language_\d+", r"Language_title_\d+"]

    def test_swapped_images_share_one_size(self):
        for pattern in self.SAME_SIZE:
            with self.subTest(pattern):
                group = [e for e in self.images if re.fullmatch(pattern + r"\.png", e.name)]
                self.assertGreater(len(group), 1)
                self.assertEqual({(e.width, e.height) for e in group}, {(group[0].width, group[0].height)})

    def test_rig_points_used_by_a_layer_lie_on_its_canvas(self):
        # The face centre is only the origin of face-local drawing; a hair or towel canvas may leave it out.
        composer = images.Composer(manifest.ASSET_SRC)
        for entry in self.images:
            path = os.path.join(composer.art, entry.source.split(" ")[0])
            text = composer.expand(images.read_text(path))
            root = images.ROOT_TAG.search(text).group(1)
            rig = composer.rig_values(root, entry.width, entry.height)
            for point in set(re.findall(r"\$\{(\w+)_x\}", text)):
                if point == "face" or point + "_x" not in rig:
                    continue
                x, y = float(rig[point + "_x"]), float(rig[point + "_y"])
                with self.subTest(image=entry.name, point=point):
                    self.assertTrue(0 <= x <= entry.width and 0 <= y <= entry.height, (x, y))


class BuilderTest(unittest.TestCase):
    def test_only_changed_sources_are_rendered_again(self):
        with tempfile.TemporaryDirectory() as work:
            src = os.path.join(work, "assets")
            shutil.copytree(manifest.ASSET_SRC, src, ignore=shutil.ignore_patterns("sounds", "particles", "*.tsv"))
            out = os.path.join(work, "out")
            entries = [manifest.Entry("Pimple.png", "image", 40, 40, "spa/pimple.svg"),
                       manifest.Entry("Drop a.png", "image", 36, 48, "spa/water_drop.svg"),
                       manifest.Entry("Lens 3.png", "image", 300, 100, "makeup/lens_use.svg family=lens n=3")]

            def build():
                """Builds, then marks every output so that a later build shows which files it wrote."""
                images.build(entries, out, src, 2)
                written = set()
                for e in entries:
                    with open(os.path.join(out, e.name), "r+b") as f:
                        if f.read(4) != b"mark":
                            written.add(e.name)
                        f.seek(0)
                        f.write(b"mark")
                return written

            self.assertEqual(build(), {e.name for e in entries})
            self.assertEqual(build(), set())
            with open(os.path.join(src, "art", "spa", "pimple.svg"), "a", encoding="utf-8") as f:
                f.write("\n")
            rig_path = os.path.join(src, "rig.json")
            with open(rig_path, encoding="utf-8") as f:
                rig = json.load(f)
            rig["makeup"]["points"]["eye_l"][0] += 2
            with open(rig_path, "w", encoding="utf-8") as f:
                json.dump(rig, f)
            self.assertEqual(build(), {"Pimple.png", "Lens 3.png"})

    def test_fonts_the_art_needs_but_the_system_lacks_are_named(self):
        svgs = ['<text font-family="DejaVu Sans">a</text>', '<text font-family="Quillora Missing Sans, DejaVu Sans">b</text>']
        self.assertEqual(images.missing_fonts(svgs), ["Quillora Missing Sans"])

    def test_a_clean_build_passes_the_checker(self):
        with tempfile.TemporaryDirectory() as out:
            entries = [manifest.Entry("Lens 3.png", "image", 300, 100, "makeup/lens_use.svg family=lens n=3")]
            images.build(entries, out, manifest.ASSET_SRC, 1)
            self.assertEqual(check_assets.check_package(entries, out), [])


if __name__ == "__main__":
    unittest.main()
