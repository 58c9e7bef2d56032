"""Reading the asset manifest: one row per file the game loads (name, kind, width, height, source)."""

import os
from dataclasses import dataclass

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSET_SRC = os.path.join(ROOT, "assets")
MANIFEST = os.path.join(ASSET_SRC, "manifest.tsv")


@dataclass(frozen=True)
class Entry:
    name: str
    kind: str
    width: int | None
    height: int | None
    source: str


def _size(text):
    return None if text == "-" else int(text)


def load(path=MANIFEST):
    """All rows in file order. Names keep every space and odd character exactly as written."""
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 5:
                raise ValueError(f"{path}:{number}: expected 5 tab-separated fields, got {len(fields)}")
            name, kind, width, height, source = fields
            entries.append(Entry(name, kind, _size(width), _size(height), source))
    names = [e.name for e in entries]
    if len(set(names)) != len(names):
        raise ValueError(f"{path}: duplicate names")
    return entries


def by_kind(entries):
    kinds = {}
    for e in entries:
        kinds.setdefault(e.kind, []).append(e)
    return kinds
