"""Images: SVG sources and parametric templates in assets/art, rasterised to PNG by rsvg-convert.

A manifest source reads "path.svg key=value ...". The file is composed before rendering:
  - "<!--include:parts/x.svg-->" pulls in a fragment (recursively);
  - ${...} placeholders come from the palette (art/palette.json), the arguments of the source
    (a value "@parts/x.svg" is a fragment), the numbered family item "family=F n=N"
    (art/families.json), the canvas size ${W} ${H}, and the character rig (assets/rig.json);
  - a root attribute data-rig="ACTIVITY" with data-at="X Y" (the canvas point where the game centres
    the image) and optionally data-scale="S" turns every rig point of that activity into image pixels:
    ${eye_l_x} ${eye_l_y}, and every rig size into ${face_k} and the like.
The composed text decides rebuilding: an image is rendered again only when it changed.

Each image is rendered whole into the renders folder beside the package (renders_dir), then its
transparent margin is cropped into the package by the crop tool (tools/png_crop), which keeps a one-pixel
transparent border and records the whole size and the offset in the file, so the game draws, places and
hits it as rendered. Without a crop tool the package gets the renders as they are.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from string import Template

from . import Stamps, digest, file_digest

INCLUDE = re.compile(r"<!--include:([^>]+?)-->")
ROOT_TAG = re.compile(r"<svg\b([^>]*)>")
ATTR = re.compile(r'data-(rig|at|scale)="([^"]*)"')
FONT = re.compile(r'font-family="([^",]+)')
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# What the output depends on besides the art: this builder and the crop tool's sources.
BUILDER_FILES = [os.path.abspath(__file__)] + [
    os.path.join(ROOT, p) for p in ("tools/png_crop/png_crop.cpp", "engine/gfx/png_check.cpp", "engine/gfx/png_pixels.cpp")]


class ArtError(Exception):
    pass


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class Composer:
    def __init__(self, src_dir):
        self.art = os.path.join(src_dir, "art")
        self.palette = json.loads(read_text(os.path.join(self.art, "palette.json")))
        self.families = json.loads(read_text(os.path.join(self.art, "families.json")))
        self.rig = json.loads(read_text(os.path.join(src_dir, "rig.json")))

    def expand(self, text, depth=0):
        if depth > 8:
            raise ArtError("includes nested too deeply")
        return INCLUDE.sub(lambda m: self.expand(read_text(os.path.join(self.art, m.group(1).strip())), depth + 1), text)

    def rig_values(self, root_attrs, width, height):
        attrs = dict(ATTR.findall(root_attrs))
        if "rig" not in attrs:
            return {}
        rig = self.rig[attrs["rig"]]
        at_x, at_y = (float(v) for v in attrs["at"].split())
        scale = float(attrs.get("scale", "1"))
        values = {}
        for point, (x, y) in rig["points"].items():
            values[point + "_x"] = f"{(x - at_x) / scale + width / 2:.2f}"
            values[point + "_y"] = f"{height / 2 - (y - at_y) / scale:.2f}"
        for size, v in rig["sizes"].items():
            values[size] = f"{v / scale:.4f}"
        return values

    def compose(self, entry):
        path, *args = entry.source.split(" ")
        params = dict(self.palette)
        params.update(W=str(entry.width), H=str(entry.height))
        named = dict(a.split("=", 1) for a in args)
        if "family" in named:
            items = self.families[named["family"]]
            params.update(items[int(named["n"]) - 1])
            params["n"] = named["n"]
        params.update({k: v for k, v in named.items() if k not in ("family", "n")})
        for key, value in list(params.items()):
            if isinstance(value, str) and value.startswith("@"):
                params[key] = self.expand(read_text(os.path.join(self.art, value[1:])))
        text = self.expand(read_text(os.path.join(self.art, path)))
        root = ROOT_TAG.search(text)
        if not root:
            raise ArtError(f"{path}: no <svg> root")
        params.update(self.rig_values(root.group(1), entry.width, entry.height))
        size = f'<svg width="{entry.width}" height="{entry.height}" viewBox="0 0 {entry.width} {entry.height}"'
        text = text[: root.start()] + size + text[root.start() + 4 :]
        for _ in range(4):
            if "$" not in text:
                break
            try:
                text = Template(text).substitute(params)
            except (KeyError, ValueError) as e:
                raise ArtError(f"{entry.name}: {path}: unknown or bad placeholder {e}") from None
        return text


def missing_fonts(svgs):
    """Font families the art asks for that fontconfig does not have; rsvg would quietly substitute them."""
    wanted = {f.strip() for svg in svgs for f in FONT.findall(svg)}
    if not wanted:
        return []
    listed = subprocess.run(["fc-list", ":", "family"], capture_output=True, text=True, check=True).stdout
    installed = {name.strip() for line in listed.splitlines() for name in line.split(",")}
    return sorted(wanted - installed)


def renders_dir(out_dir):
    """Where each image is kept as rendered, before cropping: beside the package, never in it."""
    return os.path.join(os.path.dirname(os.path.abspath(out_dir)), "asset-renders")


def render(svg_text, render_path, out_path, crop_tool):
    tmp = render_path + ".part.png"
    subprocess.run(["rsvg-convert", "-f", "png", "-o", tmp], input=svg_text.encode("utf-8"),
                   check=True, stderr=subprocess.PIPE)
    os.replace(tmp, render_path)
    if crop_tool:
        subprocess.run([crop_tool, render_path, out_path], check=True, stderr=subprocess.PIPE)
    else:
        shutil.copyfile(render_path, out_path)


def build(entries, out_dir, src_dir, jobs, crop_tool=None):
    if shutil.which("rsvg-convert") is None:
        raise ArtError("rsvg-convert not found (Debian package librsvg2-bin)")
    os.makedirs(out_dir, exist_ok=True)
    renders = renders_dir(out_dir)
    os.makedirs(renders, exist_ok=True)
    composer = Composer(src_dir)
    stamps = Stamps(out_dir, "image")
    builder = digest(file_digest(*BUILDER_FILES), "cropped" if crop_tool else "as rendered")
    work, failures = [], []
    for entry in entries:
        try:
            svg = composer.compose(entry)
        except (ArtError, OSError, KeyError, IndexError) as e:
            failures.append(f"{entry.name}: {e}")
            continue
        stamp = digest(builder, svg)
        if not stamps.fresh(out_dir, entry.name, stamp) or not os.path.exists(os.path.join(renders, entry.name)):
            work.append((entry, svg, stamp))
    fonts = missing_fonts(svg for _, svg, _ in work)
    if fonts:
        raise ArtError(f"fonts not installed: {', '.join(fonts)} (see assets/README.md)")
    print(f"images: {len(entries) - len(work)} up to date, {len(work)} to render", flush=True)
    started = time.monotonic()
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        futures = [(e, s, pool.submit(render, svg, os.path.join(renders, e.name), os.path.join(out_dir, e.name),
                                      crop_tool)) for e, svg, s in work]
        step = max(1, len(futures) // 10)
        for done, (entry, stamp, future) in enumerate(futures, 1):
            try:
                future.result()
                stamps.record(entry.name, stamp)
            except subprocess.CalledProcessError as e:
                failures.append(f"{entry.name}: {e.stderr.decode(errors='replace').strip()}")
            if done % step == 0 or done == len(futures):
                print(f"images: {done}/{len(futures)} rendered ({time.monotonic() - started:.1f} s)", flush=True)
    stamps.save()
    if failures:
        print("\n".join(failures), file=sys.stderr)
        raise ArtError(f"{len(failures)} images failed")
