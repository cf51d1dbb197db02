#!/usr/bin/python3
"""Checks that every map under the art folder's levels/ opens in Tiled, the editor level makers
use, and exports with its layers.

Usage: tools/art/check_levels.py [--art DIR]

Only what needs Tiled itself is checked here. Whether the content loads as the game loads it
(the catalogue, profiles, sprite frames, sounds, and each level built as the game builds it) is
`ridgeplay-tool check DIR`, the one place for the game's content rules. Prints one line per map
that Tiled cannot open, naming the file, and exits with status 1 when there is any.
"""

import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile


def tiled_problem(art, rel):
    """Why Tiled cannot open and export the map, or None when it can."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "map.json")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        r = subprocess.run(["tiled", "--export-map", "json", os.path.join(art, rel), out], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        ok = r.returncode == 0 and os.path.isfile(out)
        if ok:
            try:
                with open(out) as f:
                    ok = bool(json.load(f).get("layers"))
            except ValueError:
                ok = False
        if ok:
            return None
        msg = " ".join(l for l in r.stdout.splitlines() if "XDG_RUNTIME_DIR" not in l).strip()
        return msg or "exit %d" % r.returncode


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Check that every map under levels/ opens in Tiled.")
    ap.add_argument("--art", default=os.path.join(here, "..", "..", "art"),
                    help="the data folder (default: the repository's art/)")
    args = ap.parse_args()
    art = os.path.abspath(args.art)
    if not shutil.which("tiled"):
        print("check_levels: the 'tiled' program is not installed (scripts/setup installs it)")
        return 1
    maps = sorted(str(p.relative_to(art)) for p in pathlib.Path(art, "levels").rglob("*.tmx"))
    if not maps:
        print("check_levels: %s has no maps under levels/" % art)
        return 1
    problems = []
    for rel in maps:
        why = tiled_problem(art, rel)
        if why:
            problems.append("%s: does not open in Tiled (%s)" % (rel, why))
    for p in problems:
        print(p)
    if problems:
        print("check_levels: %d of %d maps do not open in Tiled" % (len(problems), len(maps)))
        return 1
    print("check_levels: all %d maps open in Tiled" % len(maps))
    return 0


if __name__ == "__main__":
    sys.exit(main())
