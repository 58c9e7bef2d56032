"""Asset builders, one module per manifest kind, plus the shared stamp store.

Every kind module offers build(entries, out_dir, src_dir, jobs) -> None.
"""

import hashlib
import json
import os

STAMP_PREFIX = ".stamp-"


def digest(*parts):
    """A short content hash of strings or bytes, used to decide what to rebuild."""
    h = hashlib.sha256()
    for part in parts:
        h.update(part if isinstance(part, bytes) else part.encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()[:32]


def file_digest(*paths):
    h = hashlib.sha256()
    for path in paths:
        with open(path, "rb") as f:
            h.update(f.read())
    return h.hexdigest()[:32]


class Stamps:
    """The hashes each output was last built from, kept in one small file per kind in the output folder."""

    def __init__(self, out_dir, kind):
        self.path = os.path.join(out_dir, STAMP_PREFIX + kind + ".json")
        try:
            with open(self.path, encoding="utf-8") as f:
                self.known = json.load(f)
        except (OSError, ValueError):
            self.known = {}

    def fresh(self, out_dir, name, stamp):
        return self.known.get(name) == stamp and os.path.exists(os.path.join(out_dir, name))

    def record(self, name, stamp):
        self.known[name] = stamp

    def save(self):
        tmp = self.path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(self.known, f, indent=0, sort_keys=True)
        os.replace(tmp, self.path)
