"""Puts the game's font in place: "fonts/Marker Felt.ttf" is Leckerli One from Debian's
fonts-leckerli-one (SIL Open Font License 1.1), copied under the file name the game loads, with the
package's copyright file (the full licence text) beside it as "<name> LICENSE.txt"."""

import os
import shutil

PREFIX = "font:"
# source name -> (font file, its licence)
FONTS = {
    "marker": ("/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf",
               "/usr/share/doc/fonts-leckerli-one/copyright"),
}


def copy_if_newer(source, target):
    if os.path.exists(target) and os.path.getmtime(target) > os.path.getmtime(source):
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
        copied = copy_if_newer(font, out_path)
        copied |= copy_if_newer(licence, os.path.splitext(out_path)[0] + " LICENSE.txt")
        if copied:
            print(f"font {entry.name}", flush=True)
