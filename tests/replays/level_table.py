"""Prints the README's table of the catalogue levels from the committed replay summaries: each level
with its sport, the replay that wins it, the frame of the win and the score. With --check README,
fails when that file does not hold the table as printed, so the README follows the replays."""

import argparse
import json
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def map_sport(art, name):
    """The sport the map names: the summary's own is the level's at exit, none once a tap has left it."""
    root = ElementTree.parse(art / "levels" / (name + ".tmx")).getroot()
    return next(p.get("value") for p in root.iter("property") if p.get("name") == "sport")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--check", metavar="README", help="the file that must hold the table")
    args = parser.parse_args()
    here = Path(__file__).resolve().parent
    art = here.parents[1] / "art"
    wins = {}
    for path in sorted(here.glob("*.summary.json")):
        summary = json.loads(path.read_text())
        if summary["result"] != "success":
            continue
        win = next(e["frame"] for e in summary["events"] if e["event"] == "complete")
        number = summary["level"]["number"]
        replay = path.name[:-len(".summary.json")]
        # The replay named after its level is the level's own; another one only stands in for it.
        if number not in wins or replay == summary["level"]["name"]:
            wins[number] = (summary, replay, win)
    lines = ["| # | level | sport | replay | won at frame | score |", "|---|---|---|---|---|---|"]
    for number in sorted(wins):
        summary, replay, win = wins[number]
        lines.append("| %d | %s | %s | `%s.input` | %d | %d |" % (
            number, summary["level"]["name"], map_sport(art, summary["level"]["name"]), replay, win,
            summary["score"]))
    table = "\n".join(lines) + "\n"
    missing = [n for n in range(1, 19) if n not in wins]
    if missing:
        sys.exit("no winning replay for catalogue levels %s" % missing)
    if not args.check:
        print(table, end="")
    elif table not in Path(args.check).read_text():
        sys.exit("%s does not hold the levels table of the replays; print it with %s" % (args.check, __file__))


if __name__ == "__main__":
    main()
