"""Builds the particle descriptions (.plist, the particle-designer XML property list).

Each description comes from assets/particles/<stem>.json: the texture (an SVG in
assets/particles/textures/, rasterised by rsvg-convert at textureSize pixels and embedded as base64 of
gzip'd PNG, so the description needs no other file) and the emitter settings. Settings name the file's
keys, with a few short forms: "gravity" and "sourcePositionVariance" as [x, y], colours as
[r, g, b, a], "blend" as "normal" or "additive". Keys left out take the neutral value below, so every
file carries the full key set.
"""

import base64
import concurrent.futures
import gzip
import json
import os
import plistlib
import subprocess

MODULE = os.path.abspath(__file__)
PREFIX = "particle:"

# GL blend factors: source alpha with one minus source alpha (normal) or with one (additive).
BLEND = {"normal": (770, 771), "additive": (770, 1)}
INTEGER_KEYS = {"emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination"}
PAIRS = {"gravity": ("gravityx", "gravityy"),
         "sourcePositionVariance": ("sourcePositionVariancex", "sourcePositionVariancey")}
COLOURS = ("startColor", "startColorVariance", "finishColor", "finishColorVariance")
CHANNELS = ("Red", "Green", "Blue", "Alpha")

DEFAULTS = {
    "emitterType": 0, "duration": -1.0, "maxParticles": 100,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "angle": 90.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "gravity": [0, 0], "sourcePositionVariance": [0, 0], "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "startParticleSize": 32.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "startColor": [1, 1, 1, 1], "startColorVariance": [0, 0, 0, 0],
    "finishColor": [1, 1, 1, 0], "finishColorVariance": [0, 0, 0, 0],
    "blend": "normal",
}


def plist_keys(settings):
    keys = {}
    for key, value in {**DEFAULTS, **settings}.items():
        if key in PAIRS:
            keys.update(zip(PAIRS[key], map(float, value)))
        elif key in COLOURS:
            keys.update((key + channel, float(v)) for channel, v in zip(CHANNELS, value))
        elif key == "blend":
            keys["blendFuncSource"], keys["blendFuncDestination"] = BLEND[value]
        elif key in INTEGER_KEYS:
            keys[key] = int(value)
        elif key in DEFAULTS:
            keys[key] = float(value)
        else:
            raise ValueError(f"unknown particle setting {key!r}")
    return keys


def texture_png(svg, size):
    return subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), svg], check=True,
                          capture_output=True).stdout


def build_one(recipe_file, texture_dir, out_path):
    with open(recipe_file, encoding="utf-8") as f:
        recipe = json.load(f)
    keys = plist_keys(recipe["settings"])
    png = texture_png(os.path.join(texture_dir, recipe["texture"]), recipe["textureSize"])
    keys["textureFileName"] = os.path.splitext(recipe["texture"])[0] + ".png"
    # mtime 0 keeps the output identical from build to build.
    keys["textureImageData"] = base64.b64encode(gzip.compress(png, mtime=0)).decode("ascii")
    os.makedirs(os.path.dirname(out_path) or ".", exist_ok=True)
    partial = out_path + ".part"
    with open(partial, "wb") as f:
        plistlib.dump(keys, f, fmt=plistlib.FMT_XML)
    os.replace(partial, out_path)
    return out_path


def texture_of(recipe_file, texture_dir):
    with open(recipe_file, encoding="utf-8") as f:
        return os.path.join(texture_dir, json.load(f)["texture"])


def build(entries, out_dir, src_dir, jobs):
    texture_dir = os.path.join(src_dir, "particles", "textures")
    todo = []
    for entry in entries:
        if entry.kind != "particle":
            continue
        recipe = os.path.join(src_dir, "particles", entry.source[len(PREFIX):] + ".json")
        out_path = os.path.join(out_dir, entry.name)
        sources = [recipe, MODULE, texture_of(recipe, texture_dir)]
        if not os.path.exists(out_path) or any(os.path.getmtime(s) >= os.path.getmtime(out_path) for s in sources):
            todo.append((recipe, texture_dir, out_path))
    if not todo:
        return
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, jobs)) as pool:
        for done in pool.map(build_one, *zip(*todo)):
            print(f"particle {os.path.basename(done)}", flush=True)
