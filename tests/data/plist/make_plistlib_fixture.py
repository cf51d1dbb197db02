#!/usr/bin/python3
"""Writes plistlib.plist with Python's plistlib, and plistlib.json: the same values read back by
plistlib and written the way `ridgeplay-tool plist` prints the value tree (every scalar as the text
the file holds). Keys are not sorted, so the fixture shows that file order is kept."""
import base64
import datetime
import json
import pathlib
import plistlib

here = pathlib.Path(__file__).resolve().parent

value = {
    "name": "  Grüße, 世界 ⛷  ",
    "escaped": "a < b && c > d",
    "lines": "first\n\tsecond\n",
    "empty": "",
    "count": 42,
    "negative": -17,
    "biggest": 2**64 - 1,
    "smallest": -(2**63),
    "ratio": 0.5,
    "pi": 3.141592653589793,
    "tiny": 1e-07,
    "huge": 1e100,
    "yes": True,
    "no": False,
    "when": datetime.datetime(2026, 1, 2, 3, 4, 5),
    "bytes": bytes(range(0, 256, 3)),
    "nested": {
        "zeta": "last letter first",
        "alpha": [1, "two", 3.25, {"deep": [[], {}]}],
        "empties": {"dict": {}, "array": []},
    },
    "list": ["x", True, -0.0],
}


def as_tree(item):
    """The value tree's text form of what plistlib reads back."""
    if isinstance(item, dict):
        return {key: as_tree(inner) for key, inner in item.items()}
    if isinstance(item, list):
        return [as_tree(inner) for inner in item]
    if isinstance(item, bool):
        return "true" if item else "false"
    if isinstance(item, (int, float)):
        return repr(item)
    if isinstance(item, datetime.datetime):
        return item.strftime("%Y-%m-%dT%H:%M:%SZ")
    if isinstance(item, bytes):
        return base64.b64encode(item).decode("ascii")
    return item


data = plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=False)
(here / "plistlib.plist").write_bytes(data)
tree = as_tree(plistlib.loads(data))
(here / "plistlib.json").write_text(json.dumps(tree, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
