"""The program's icon for the desktop's menus: the main menu's queen, her head on an ice-blue tile
(art/icon/tile.svg), rendered in the sizes of the hicolor icon theme as
DIR/hicolor/NxN/apps/NAME.png."""

import os
import re
import subprocess
from string import Template

from . import Stamps, digest, file_digest, manifest
from .images import Composer, read_text

NAME = "org.quillora.Quillora"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
QUEEN = "Character-1.png"
# Her head and tiara in that image's pixels, placed on the tile's 512 units.
HEAD = 'x="40" y="40" width="432" height="472" viewBox="140 -30 420 459"'
ROOT_SIZE = re.compile(r'<svg width="\d+" height="\d+" viewBox="[^"]*"')
BUILDER_FILES = [os.path.abspath(__file__)]


def compose(src_dir):
    composer = Composer(src_dir)
    queen = composer.compose(next(e for e in manifest.load() if e.name == QUEEN))
    queen = ROOT_SIZE.sub(f"<svg {HEAD}", queen, count=1)
    tile = read_text(os.path.join(src_dir, "art", "icon", "tile.svg"))
    return Template(tile).substitute(composer.palette, queen=queen)


def build(out_dir, src_dir):
    svg = compose(src_dir)
    stamps = Stamps(out_dir, "icon")
    builder = file_digest(*BUILDER_FILES)
    rendered = 0
    for size in SIZES:
        name = os.path.join("hicolor", f"{size}x{size}", "apps", NAME + ".png")
        stamp = digest(builder, svg, str(size))
        if stamps.fresh(out_dir, name, stamp):
            continue
        path = os.path.join(out_dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["rsvg-convert", "-f", "png", "-w", str(size), "-h", str(size), "-o", path + ".part"],
                       input=svg.encode("utf-8"), check=True, stderr=subprocess.PIPE)
        os.replace(path + ".part", path)
        stamps.record(name, stamp)
        rendered += 1
    stamps.save()
    if rendered:
        print(f"icons: {rendered} of {len(SIZES)} sizes rendered into {out_dir}", flush=True)
