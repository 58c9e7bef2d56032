#!/usr/bin/env python3
"""Checks a built asset package against the manifest, and the game's file names against the manifest.

Usage: check_assets.py --dir DIR [--game-src DIR]
  --dir       every manifest entry exists; images are PNGs that decode and whose size (as drawn, given by
              the trIM chunk of a cropped one) is the manifest's;
              no file is there that the manifest does not list (the builders' stamps, font licences and
              particle textures named by a built description excepted).
  --game-src  every file name in a string literal of the game's .cpp files is in the manifest; a "%d"
              pattern must give at least one listed name for a number from 1 to 11.
Exits non-zero and names every missing or wrong file.
"""

import argparse
import os
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assets import STAMP_PREFIX, manifest  # noqa: E402

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
LICENCE = re.compile(r"(?i)licen[cs]e|copying|readme")
TEXTURE = re.compile(r"<key>textureFileName</key>\s*<string>([^<]+)</string>")
LOADED_SUFFIXES = (".png", ".mp3", ".plist", ".ttf")
# String and character literals and comments, so that only real string literals are taken.
CPP_TOKENS = re.compile(r'"((?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/', re.S)


def png_problem(path, width, height):
    """None if the file is a decodable PNG of the given size, otherwise what is wrong with it."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(PNG_SIGNATURE):
        return "not a PNG"
    pos, idat, header, trim = len(PNG_SIGNATURE), [], None, None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        crc = data[pos + 8 + length : pos + 12 + length]
        if len(body) != length or len(crc) != 4 or zlib.crc32(kind + body) != struct.unpack(">I", crc)[0]:
            return f"damaged chunk {kind!r}"
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"trIM":
            if pos != len(PNG_SIGNATURE) + 25 or length != 16:
                return "its trIM chunk is not the 16 bytes right after the header"
            trim = struct.unpack(">IIII", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        return "no IHDR"
    w, h, depth, colour, _, _, interlace = header
    # A cropped image's size as drawn is its trIM chunk's; its stored pixels must lie inside it.
    full_w, full_h, x, y = trim if trim else (w, h, 0, 0)
    if (full_w, full_h) != (width, height):
        return f"size {full_w} x {full_h}, manifest says {width} x {height}"
    if x + w > full_w or y + h > full_h:
        return f"its stored {w} x {h} pixels at {x}, {y} run outside its {full_w} x {full_h}"
    try:
        pixels = zlib.decompress(b"".join(idat))
    except zlib.error as e:
        return f"image data does not decode: {e}"
    if interlace == 0 and colour in CHANNELS:
        row = (w * CHANNELS[colour] * depth + 7) // 8 + 1
        if len(pixels) != row * h:
            return f"image data holds {len(pixels)} bytes, expected {row * h}"
    return None


def check_package(entries, folder):
    problems = []
    listed = {e.name for e in entries}
    allowed = set()
    for entry in entries:
        path = os.path.join(folder, entry.name)
        if not os.path.isfile(path):
            problems.append(f"missing: {entry.name}")
            continue
        if entry.kind == "image":
            problem = png_problem(path, entry.width, entry.height)
            if problem:
                problems.append(f"wrong: {entry.name}: {problem}")
        elif entry.kind == "particle":
            with open(path, encoding="utf-8", errors="replace") as f:
                allowed.update(TEXTURE.findall(f.read()))
    for base, _, files in os.walk(folder):
        for file in files:
            name = os.path.relpath(os.path.join(base, file), folder).replace(os.sep, "/")
            if name in listed or name in allowed or file.startswith(STAMP_PREFIX) or LICENCE.search(file):
                continue
            problems.append(f"unlisted: {name}")
    return problems


def literal_names(text):
    """File names the source spells in string literals, with simple escapes undone."""
    for match in CPP_TOKENS.finditer(text):
        value = match.group(1)
        if value is not None and value.endswith(LOADED_SUFFIXES):
            yield value.replace('\\"', '"').replace("\\'", "'").replace("\\\\", "\\")


def check_game(entries, game_src):
    listed = {e.name for e in entries}
    problems = []
    for base, _, files in os.walk(game_src):
        for file in sorted(files):
            if not file.endswith(".cpp"):
                continue
            path = os.path.join(base, file)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for name in literal_names(text):
                if "%d" in name:
                    found = any(name.replace("%d", str(n)) in listed for n in range(1, 12))
                else:
                    found = name in listed
                if not found:
                    problems.append(f"not in the manifest: {name!r} ({os.path.relpath(path, game_src)})")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", help="built asset package")
    parser.add_argument("--game-src", help="folder of the game's C++ sources")
    args = parser.parse_args()
    if not args.dir and not args.game_src:
        parser.error("give --dir, --game-src or both")
    entries = manifest.load()
    problems = []
    if args.dir:
        problems += check_package(entries, args.dir)
    if args.game_src:
        problems += check_game(entries, args.game_src)
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(f"{len(problems)} asset problems")
    print(f"assets: {len(entries)} manifest entries checked")


if __name__ == "__main__":
    main()
