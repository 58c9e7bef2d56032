"""Puts the game's font in place: "fonts/Marker Felt.ttf" is Breip from Debian's fonts-breip (SIL Open
Font License 1.0), copied under the file name the game loads, with the package's copyright file (the
full licence text) beside it as "<name> LICENSE.txt"."""

import filecmp
import os
import shutil

PREFIX = "font:"
# source name -> (font file, its licence)
FONTS = {
    # A narrow, informal hand: the description page's longest line at size 45 still fits the canvas.
    "marker": ("/usr/share/fonts/truetype/breip/Breip.ttf", "/usr/share/doc/fonts-breip/copyright"),
}


def copy_if_changed(source, target):
    # By content, not time: a different source font must replace an older copy.
    if os.path.exists(target) and filecmp.cmp(source, target, shallow=False):
        return False
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(source, target)
    return True


def build(entries, out_dir, src_dir, jobs):
    del src_dir, jobs  # plain file copies: nothing to read from the sources, nothing to share out
    for entry in entries:
        if entry.kind != "font":
            continue
        font, licence = FONTS[entry.source[len(PREFIX):]]
        out_path = os.path.join(out_dir, entry.name)
        copied = copy_if_changed(font, out_path)
        copied |= copy_if_changed(licence, os.path.splitext(out_path)[0] + " LICENSE.txt")
        if copied:
            print(f"font {entry.name}", flush=True)
