#!/usr/bin/python3
"""Checks the game's data: every level opens in Tiled, and every file the content names
exists and reads.

Usage: tools/art/check_levels.py [--art DIR] [--no-tiled]

It walks what the game walks: the app profile, its level catalogue (maps, backgrounds,
animated background frames, terrain textures), the player list, every profile with its
sprite sheets, frame names and sounds, the HUD images, fonts, the fixed file names the
code uses, and inside every map the tilesets, the layer data in all its encodings, the
objects and the profiles they will ask for. Prints one line per problem, naming the file,
and exits with status 1 when there is any.
"""

import argparse
import base64
import gzip
import json
import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

SPORTS = ["Run", "Cycle", "Fly", "Shoot", "Jump", "Pilot", "Warrior", "Racer", "Ski"]
PLAYER_CLASS = {"Run": "Runner", "Cycle": "Cycler", "Fly": "Flier", "Shoot": "Shooter", "Jump": "Runner",
                "Pilot": "Flier", "Warrior": "Warrior", "Racer": "Racer", "Ski": "Player"}
FIXED_FILES = ["daytime.mp3", "checkpoint.wav", "thump.mp3", "fonts/Haet48.fnt", "fonts/Haet96.fnt",
               "sprites/iceBlock.png", "sprites/hoop/1front.png", "sprites/hoop/1back.png"]
GRENADE_SPORTS = ["Pilot", "Warrior", "Racer"]


class Checker:
    def __init__(self, art):
        self.art = art
        self.problems = []
        self.frames = {}
        self.loaded_sheets = set()

    def fail(self, path, msg):
        self.problems.append("%s: %s" % (path, msg))

    def path(self, rel):
        return os.path.join(self.art, rel)

    def exists(self, rel, who):
        if not os.path.isfile(self.path(rel)):
            self.fail(who, "names a missing file '%s'" % rel)
            return False
        return True

    def plist(self, rel):
        try:
            with open(self.path(rel), "rb") as f:
                doc = plistlib.load(f)
        except Exception as e:  # any parse error is a content problem to report
            self.fail(rel, "cannot be read as a property list (%s)" % e)
            return None
        if not isinstance(doc, dict) or not doc:
            self.fail(rel, "is not a non-empty dictionary")
            return None
        return doc

    def image(self, rel, who):
        if not self.exists(rel, who):
            return
        with open(self.path(rel), "rb") as f:
            head = f.read(8)
        if not (head.startswith(b"\x89PNG") or head.startswith(b"\xff\xd8")):
            self.fail(rel, "is not a PNG or JPEG image")

    # ---- profiles -------------------------------------------------------------------------
    def sheet(self, rel, who):
        if rel in self.loaded_sheets:
            return
        self.loaded_sheets.add(rel)
        if not self.exists(rel, who):
            return
        doc = self.plist(rel)
        if not doc:
            return
        frames = doc.get("frames")
        meta = doc.get("metadata", {})
        if not isinstance(frames, dict):
            self.fail(rel, "has no 'frames' dictionary")
            return
        tex = meta.get("textureFileName") or meta.get("realTextureFileName")
        if not tex:
            self.fail(rel, "names no texture")
        else:
            tex_rel = os.path.join(os.path.dirname(rel), tex)
            self.image(tex_rel, rel)
            if os.path.isfile(self.path(tex_rel)):
                with open(self.path(tex_rel), "rb") as f:
                    head = f.read(24)
                if head.startswith(b"\x89PNG"):
                    w, h = struct.unpack(">II", head[16:24])
                    if w > 2048 or h > 2048:
                        self.fail(tex_rel, "is %d x %d; sheets must fit in 2048 x 2048" % (w, h))
        for name, fr in frames.items():
            if not isinstance(fr, dict) or not re.match(r"\{\{\d+,\d+\},\{\d+,\d+\}\}", str(fr.get("frame", ""))):
                self.fail(rel, "frame '%s' has no valid 'frame' rectangle" % name)
            self.frames[name] = rel

    def frame_names(self, fmt, count, direction=None):
        def name(i):
            try:
                return fmt % ((direction, i) if direction is not None else (i,))
            except TypeError:
                return fmt
        first = 0 if name(0) in self.frames else 1
        return [name(i) for i in range(first, first + count)]

    def need_frames(self, names, who):
        for n in names:
            if n not in self.frames:
                self.fail(who, "needs sprite frame '%s', which no loaded sheet has" % n)

    def profile(self, name, who):
        rel = "profiles/%s profile.plist" % name
        if not os.path.isfile(self.path(rel)):
            self.fail(who, "needs the profile '%s' (%s), which is missing" % (name, rel))
            return None
        doc = self.plist(rel)
        if doc is None:
            return None
        for sheet in doc.get("spritesheets", []):
            if isinstance(sheet, str):
                self.sheet(sheet, rel)
        for key, v in doc.get("sprites", {}).items():
            if isinstance(v, str):
                self.need_frames(self.frame_names(v, 1), rel)
            elif isinstance(v, dict):
                n = int(str(v.get("frameCount", 0)) or 0)
                if n <= 0 or not v.get("format"):
                    self.fail(rel, "sprite '%s' needs 'format' and a positive 'frameCount'" % key)
                else:
                    self.need_frames(self.frame_names(v["format"], n), rel)
        for key, v in doc.get("animations", {}).items():
            for desc in (v if isinstance(v, list) else [v]):
                if not isinstance(desc, dict):
                    continue
                if isinstance(desc.get("list"), list):
                    self.need_frames(desc["list"], rel)
                    continue
                n = int(str(desc.get("frameCount", 0)) or 0)
                if n <= 0 or not desc.get("format"):
                    self.fail(rel, "animation '%s' needs 'format' and a positive 'frameCount'" % key)
                    continue
                dirs = desc.get("directions")
                if isinstance(dirs, dict):
                    for d in dirs.values():
                        self.need_frames(self.frame_names(desc["format"], n, d), rel)
                else:
                    self.need_frames(self.frame_names(desc["format"], n), rel)
        for key, v in doc.get("sounds", {}).items():
            files = v if isinstance(v, list) else [v]
            if not all(isinstance(f, str) for f in files):
                self.fail(rel, "sound '%s' is neither a file name nor a list of them" % key)
                continue
            for f in files:
                self.exists(f, rel)
        return doc

    # ---- fonts ----------------------------------------------------------------------------
    def font(self, rel):
        if not self.exists(rel, "code"):
            return
        with open(self.path(rel), encoding="utf-8") as f:
            text = f.read()
        pages = re.findall(r'^page id=\d+ file="([^"]+)"', text, re.M)
        if not pages or "common lineHeight=" not in text or not re.search(r"^char id=65 ", text, re.M):
            self.fail(rel, "is not a complete BMFont text file")
        for p in pages:
            self.image(os.path.join(os.path.dirname(rel), p), rel)

    # ---- maps -----------------------------------------------------------------------------
    def layer_data(self, rel, layer, w, h):
        data = layer.find("data")
        if data is None:
            self.fail(rel, "layer '%s' has no data" % layer.get("name"))
            return None
        enc, comp = data.get("encoding"), data.get("compression")
        try:
            if enc == "csv":
                gids = [int(v) for v in data.text.replace("\n", "").split(",") if v.strip()]
            elif enc == "base64":
                raw = base64.b64decode(data.text.strip())
                if comp == "zlib":
                    raw = zlib.decompress(raw)
                elif comp == "gzip":
                    raw = gzip.decompress(raw)
                elif comp == "zstd":
                    raw = zstd_decompress(raw)
                elif comp:
                    raise ValueError("unknown compression '%s'" % comp)
                gids = list(struct.unpack("<%dI" % (len(raw) // 4), raw))
            else:
                gids = [int(t.get("gid", 0)) for t in data.findall("tile")]
        except Exception as e:
            self.fail(rel, "layer '%s' data cannot be decoded (%s)" % (layer.get("name"), e))
            return None
        if len(gids) != w * h:
            self.fail(rel, "layer '%s' has %d tiles, expected %d" % (layer.get("name"), len(gids), w * h))
            return None
        return [g & 0x0FFFFFFF for g in gids]

    def map(self, rel, app):
        if not self.exists(rel, "profiles/App profile.plist"):
            return None
        try:
            root = ET.parse(self.path(rel)).getroot()
        except ET.ParseError as e:
            self.fail(rel, "is not well-formed XML (%s)" % e)
            return None
        w, h = int(root.get("width")), int(root.get("height"))
        tw = int(root.get("tilewidth"))
        props = {p.get("name"): p.get("value") for p in root.findall("./properties/property")}
        sport = props.get("sport")
        if sport not in SPORTS:
            self.fail(rel, "has no valid 'sport' map property (got %r)" % sport)
        if "music" in props:
            self.exists(props["music"], rel)
        tile_props = {}
        for ts in root.findall("tileset"):
            first = int(ts.get("firstgid"))
            node = ts
            base = os.path.dirname(rel)
            if ts.get("source"):
                tsx = os.path.normpath(os.path.join(os.path.dirname(rel), ts.get("source")))
                if not self.exists(tsx, rel):
                    continue
                node = ET.parse(self.path(tsx)).getroot()
                base = os.path.dirname(tsx)
            img = node.find("image")
            if img is None:
                self.fail(rel, "tileset without an image")
            else:
                self.image(os.path.normpath(os.path.join(base, img.get("source"))), rel)
            for t in node.findall("tile"):
                tile_props[first + int(t.get("id"))] = {p.get("name"): p.get("value") for p in t.findall("./properties/property")}
        terrain_points = 0
        for layer in root.findall("layer"):
            gids = self.layer_data(rel, layer, w, h)
            lprops = {p.get("name") for p in layer.findall("./properties/property")}
            if gids and "terrain" in lprops:
                terrain_points += sum(1 for g in gids if tile_props.get(g, {}).get("terrain"))
        if terrain_points > 64:
            self.fail(rel, "has %d terrain points, at most 64 are allowed" % terrain_points)
        players = 0
        for obj in root.iter("object"):
            otype = obj.get("type") or obj.get("class") or ""
            oprops = {p.get("name"): p.get("value") for p in obj.findall("./properties/property")}
            if otype == "Player":
                players += 1
            elif otype == "Hoop":
                m = float(obj.get("height", 0)) / 32.0
                if int(m + 0.5) not in (1, 3, 6):
                    self.fail(rel, "hoop %s has a post of %.1f m; it must be 1, 3 or 6 m" % (obj.get("id"), m))
            elif otype.startswith("Enemy"):
                kind = otype.split(".", 1)[1] if "." in otype else ""
                kind = next((k for k in ("Bird", "Dragon", "Cannon") if kind.startswith(k)), None)
                if not kind:
                    self.fail(rel, "object %s of type '%s' names no enemy kind" % (obj.get("id"), otype))
                else:
                    names = app.get(kind + "Profile", kind)
                    for n in (names if isinstance(names, list) else [names]):
                        self.profile(n, rel)
            elif otype == "Trigger" and oprops.get("trigger") not in ("message",):
                self.fail(rel, "trigger %s is not a message trigger" % obj.get("id"))
        if players != 1:
            self.fail(rel, "has %d objects of type 'Player', expected 1" % players)
        return sport, terrain_points

    def tiled(self, rel):
        if not shutil.which("tiled"):
            self.fail(rel, "cannot be opened: the 'tiled' program is not installed")
            return
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "map.json")
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            r = subprocess.run(["tiled", "--export-map", "json", self.path(rel), out], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            ok = r.returncode == 0 and os.path.isfile(out)
            if ok:
                try:
                    with open(out) as f:
                        ok = bool(json.load(f).get("layers"))
                except ValueError:
                    ok = False
            if not ok:
                msg = " ".join(l for l in r.stdout.splitlines() if "XDG_RUNTIME_DIR" not in l).strip()
                self.fail(rel, "does not open in Tiled (%s)" % (msg or "exit %d" % r.returncode))

    # ---- the whole content ----------------------------------------------------------------
    def run(self, use_tiled):
        app_doc = self.profile("App", "code")
        if not app_doc:
            return
        app = app_doc.get("attributes", {})
        for rel in FIXED_FILES:
            if rel.endswith(".fnt"):
                self.font(rel)
            else:
                self.exists(rel, "code")
        for key, rel in app.get("hud", {}).items():
            self.image(rel, "profiles/App profile.plist (hud %s)" % key)
        if "music" in app:
            for f in (app["music"] if isinstance(app["music"], list) else [app["music"]]):
                self.exists(f, "profiles/App profile.plist")
        levels = app.get("levels")
        if not isinstance(levels, list) or len(levels) < 2:
            self.fail("profiles/App profile.plist", "has no 'levels' catalogue")
            return
        names = set()
        sports = {}
        for n in range(1, len(levels)):
            e = levels[n]
            who = "profiles/App profile.plist (level %d)" % n
            map_name = e if isinstance(e, str) else (e[0] if isinstance(e, list) and e and isinstance(e[0], str) else None)
            if not map_name:
                self.fail(who, "has no map name")
                continue
            level_name = os.path.splitext(os.path.basename(map_name))[0]
            if level_name in names:
                self.fail(who, "repeats the level name '%s'" % level_name)
            names.add(level_name)

            def asset(kind, index):
                if isinstance(e, str):
                    return e
                if len(e) <= kind:
                    return None
                s = e[kind]
                if isinstance(s, str):
                    return s if index == 0 else None
                if isinstance(s, list) and index < len(s) and isinstance(s[index], str):
                    return s[index]
                return None
            rel = "levels/%s.tmx" % map_name
            result = self.map(rel, app)
            if use_tiled:
                self.tiled(rel)
            if result:
                sports[n] = result[0]
            for index in (0, 1):
                bg = asset(1, index)
                if bg is None:
                    if index == 0:
                        self.fail(who, "has no first background")
                    continue
                self.background("backgrounds/%s.jpg" % bg, app, who, first=index == 0)
            if result and result[1] > 0:
                t = asset(2, 0)
                if t is None:
                    self.fail(who, "has terrain points but no terrain texture")
                else:
                    self.image("terrain/%s.jpg" % t, who)
        players = app.get("player")
        if isinstance(players, list):
            for n, sport in sports.items():
                entry = players[min(n, len(players) - 1)]
                for p in (entry if isinstance(entry, list) else [entry]):
                    if isinstance(p, str):
                        self.profile(p, "profiles/App profile.plist (player %d)" % n)
        for sport in sorted(s for s in set(sports.values()) if s in SPORTS):
            if sport in PLAYER_CLASS:
                self.profile(PLAYER_CLASS[sport], "the %s player when no profile is selected" % sport)
            self.profile("Chest" + sport, "the goal chest of %s levels" % sport)
        self.profile("Chest", "the goal chest when a level is played without the player list")
        for name in ("Projectile", "CannonBall", "Destructible", "Hoop"):
            self.profile(name, "code")
        for sport in GRENADE_SPORTS:
            if not os.path.isfile(self.path("profiles/Grenade profile.plist")):
                self.profile("Grenade" + sport, "grenades thrown in %s levels" % sport)

    def background(self, rel, app, who, first):
        entry = app.get(rel)
        pattern = rel
        if isinstance(entry, dict) and isinstance(entry.get("filename"), str):
            pattern = entry["filename"]
        if "*" in pattern:
            if not os.path.isfile(self.path(pattern.replace("*", "0", 1))):
                self.fail(who, "animated background '%s' has no frame 0 ('%s')" % (rel, pattern.replace("*", "0", 1)))
            return
        if os.path.isfile(self.path(rel)):
            self.image(rel, who)
        elif first and rel.endswith(".jpg") and os.path.isfile(self.path(rel[:-4] + ".png")):
            self.image(rel[:-4] + ".png", who)
        else:
            self.fail(who, "names a missing background '%s'" % rel)


def zstd_decompress(raw):
    """Reads zstd frames made of raw and RLE blocks; other frames go to the zstd program."""
    out = bytearray()
    pos = 0
    try:
        while pos < len(raw):
            if struct.unpack_from("<I", raw, pos)[0] != 0xFD2FB528:
                raise ValueError("bad magic")
            fhd = raw[pos + 4]
            pos += 5
            single = (fhd >> 5) & 1
            fcs_flag = fhd >> 6
            did = [0, 1, 2, 4][fhd & 3]
            if not single:
                pos += 1
            pos += did
            fcs = [1 if single else 0, 2, 4, 8][fcs_flag]
            pos += fcs
            while True:
                bh = int.from_bytes(raw[pos:pos + 3], "little")
                pos += 3
                last, btype, size = bh & 1, (bh >> 1) & 3, bh >> 3
                if btype == 0:
                    out += raw[pos:pos + size]
                    pos += size
                elif btype == 1:
                    out += raw[pos:pos + 1] * size
                    pos += 1
                else:
                    raise NotImplementedError
                if last:
                    break
            if fhd & 4:
                pos += 4
        return bytes(out)
    except NotImplementedError:
        r = subprocess.run(["zstd", "-d", "-c"], input=raw, stdout=subprocess.PIPE, check=True)
        return r.stdout


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Check that every level opens in Tiled and every file the content names exists.")
    ap.add_argument("--art", default=os.path.join(here, "..", "..", "art"), help="the data folder (default: the repository's art/)")
    ap.add_argument("--no-tiled", action="store_true", help="skip opening the maps in Tiled")
    args = ap.parse_args()
    c = Checker(os.path.abspath(args.art))
    c.run(not args.no_tiled)
    for p in c.problems:
        print(p)
    if c.problems:
        print("check_levels: %d problem(s)" % len(c.problems))
        return 1
    print("check_levels: all content present and readable")
    return 0


if __name__ == "__main__":
    sys.exit(main())
