#!/usr/bin/env python3
"""Builds the game's asset package from assets/ into an output folder, incrementally and in parallel.

Usage: build_assets.py --out DIR [--jobs N] [--crop-tool PNG_CROP] [--icons ICON_DIR] [--contact-sheet]
The contact sheet (every image with its name, for review) and the images as rendered before their
transparent margins are cropped (asset-renders) go beside DIR, never into it; the program's icon for
the desktop's menus goes into ICON_DIR (a hicolor theme tree), not DIR.
"""

import argparse
import base64
import html
import importlib
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assets import images as image_builder  # noqa: E402
from assets import manifest  # noqa: E402

# Manifest kind -> builder module in tools/assets.
MODULES = {"image": "images", "sound": "sounds", "particle": "particles", "font": "font"}

TILE, LABEL, COLUMNS = 180, 34, 12


def contact_sheet(images, out_dir, path):
    """One SVG that embeds every built image on a tile with its name under it, rendered by rsvg."""
    rows = (len(images) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * TILE, rows * (TILE + LABEL)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{width}" height="{height}">',
             '<defs><pattern id="check" width="20" height="20" patternUnits="userSpaceOnUse">'
             '<rect width="20" height="20" fill="#e4e4ea"/><rect width="10" height="10" fill="#f7f7fa"/>'
             '<rect x="10" y="10" width="10" height="10" fill="#f7f7fa"/></pattern></defs>',
             f'<rect width="{width}" height="{height}" fill="#ffffff"/>']
    for i, entry in enumerate(images):
        x, y = (i % COLUMNS) * TILE, (i // COLUMNS) * (TILE + LABEL)
        with open(os.path.join(image_builder.renders_dir(out_dir), entry.name), "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        label = html.escape(entry.name)
        parts.append(f'<rect x="{x + 4}" y="{y + 4}" width="{TILE - 8}" height="{TILE - 8}" fill="url(#check)"/>'
                     f'<image x="{x + 6}" y="{y + 6}" width="{TILE - 12}" height="{TILE - 12}" '
                     f'preserveAspectRatio="xMidYMid meet" xlink:href="data:image/png;base64,{data}"/>'
                     f'<text x="{x + TILE / 2}" y="{y + TILE + 12}" font-family="DejaVu Sans" font-size="11" '
                     f'text-anchor="middle">{label}</text>'
                     f'<text x="{x + TILE / 2}" y="{y + TILE + 26}" font-family="DejaVu Sans" font-size="10" '
                     f'fill="#777" text-anchor="middle">{entry.width} x {entry.height}</text>')
    parts.append("</svg>")
    subprocess.run(["rsvg-convert", "-f", "png", "-o", path], input="".join(parts).encode("utf-8"), check=True)
    print(f"contact sheet: {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="output folder of the asset package")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--crop-tool", help="tools/png_crop built, to crop the images' transparent margins")
    parser.add_argument("--icons", help="also render the desktop icon into this folder")
    parser.add_argument("--contact-sheet", action="store_true", help="also write ../contact-sheet.png")
    args = parser.parse_args()

    out_dir = os.path.abspath(args.out)
    entries = manifest.load()
    started = time.monotonic()
    for kind, rows in manifest.by_kind(entries).items():
        name = MODULES.get(kind)
        if name is None:
            sys.exit(f"manifest kind {kind!r} has no builder")
        try:
            module = importlib.import_module(f"assets.{name}")
        except ModuleNotFoundError as e:
            if e.name != f"assets.{name}":
                raise
            print(f"{kind}: no builder tools/assets/{name}.py yet, {len(rows)} entries skipped")
            continue
        print(f"{kind}: {len(rows)} entries", flush=True)
        extra = {"crop_tool": args.crop_tool} if kind == "image" else {}
        module.build(rows, out_dir, manifest.ASSET_SRC, args.jobs, **extra)
    if args.icons:
        from assets import icons

        icons.build(os.path.abspath(args.icons), manifest.ASSET_SRC)
    print(f"assets: done in {time.monotonic() - started:.1f} s")
    if args.contact_sheet:
        images = [e for e in entries if e.kind == "image"]
        contact_sheet(images, out_dir, os.path.join(os.path.dirname(out_dir), "contact-sheet.png"))


if __name__ == "__main__":
    main()
