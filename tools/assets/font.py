"""Puts the game's font in place: "fonts/Marker Felt.ttf" is Leckerli One from Debian's
fonts-leckerli-one (SIL Open Font License 1.1; the licence text travels inside the font's own name
table), copied under the file name the game loads."""

import os
import shutil

PREFIX = "font:"
FONTS = {"marker": "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf"}


def build(entries, out_dir, src_dir, jobs):
    del src_dir, jobs  # one file copy: nothing to read from the sources, nothing to share out
    for entry in entries:
        if entry.kind != "font":
            continue
        source = FONTS[entry.source[len(PREFIX):]]
        out_path = os.path.join(out_dir, entry.name)
        if os.path.exists(out_path) and os.path.getmtime(out_path) > os.path.getmtime(source):
            continue
        os.makedirs(os.path.dirname(out_path), exist_ok=True)
        shutil.copyfile(source, out_path)
        print(f"font {entry.name}", flush=True)
