"""Plays one input script headless, without drawing, and checks what the summary says the level came to.

With --expect, the whole summary, less what depends on the machine (timings, drawing figures, the
renderer's name, the input's path), must equal the committed one, so the release and sanitizer builds
are held to the same game. After a deliberate change to the game, RIDGEPLAY_UPDATE_SUMMARIES=1 makes
the run write the file instead of comparing it."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="the ridgeplay program")
    parser.add_argument("--level", required=True, type=int)
    parser.add_argument("--input", required=True, help="the input script")
    parser.add_argument("--frames", required=True, type=int)
    parser.add_argument("--result", required=True, choices=["success", "fail"])
    parser.add_argument("--score", required=True, type=int)
    parser.add_argument("--cause", help="the cause the death event must name")
    parser.add_argument("--event", action="append", default=[],
                        help="an event kind the level's events must hold at least once (repeatable)")
    parser.add_argument("--expect", help="the summary this run must give (JSON)")
    parser.add_argument("--obstacles", action="store_true",
                        help="the level is endless: obstacles must have been generated, passed and removed")
    parser.add_argument("--host-arg", action="append", default=[], help="one more argument for the host")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        summary_path = Path(scratch) / "summary.json"
        command = [args.program, "--no-draw", "--level", str(args.level), "--frames", str(args.frames),
                   "--input", args.input, "--summary", str(summary_path), "--data-dir", scratch,
                   "--size", "480x320"] + args.host_arg
        run = subprocess.run(command, capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit("the host failed (%d): %s" % (run.returncode, run.stderr))
        summary = json.loads(summary_path.read_text())

    problems = []
    if summary["result"] != args.result:
        problems.append("result %r, expected %r" % (summary["result"], args.result))
    if summary["score"] != args.score:
        problems.append("score %r, expected %r" % (summary["score"], args.score))
    events = summary["events"]
    completions = [e for e in events if e["event"] == "complete"]
    if [e["result"] for e in completions] != [args.result]:
        problems.append("completion events %r" % completions)
    deaths = [e for e in events if e["event"] == "death"]
    expected_deaths = [args.cause] if args.cause else []
    if [e["cause"] for e in deaths] != expected_deaths:
        problems.append("death events %r, expected causes %r" % (deaths, expected_deaths))
    for kind in args.event:
        if not any(e["event"] == kind for e in events):
            problems.append("no %r event" % kind)
    if args.obstacles:
        counts = summary.get("obstacles")
        if not counts:
            problems.append("no obstacle counts")
        elif not counts["generated"] >= counts["passed"] >= counts["removed"] > 0:
            problems.append("obstacles %r: none passed and removed, or more of a later stage" % counts)
    if summary["player"]["alive"] != (args.result == "success"):
        problems.append("player %r" % summary["player"])
    if args.expect:
        problems += check_expected(Path(args.expect), comparable(summary))
    if problems:
        sys.exit("%s: %s" % (args.input, "; ".join(problems)))
    print("%s: %s, score %d, complete at frame %d" % (args.input, args.result, args.score, completions[0]["frame"]))


MACHINE_DEPENDENT = ("timings", "drawing", "renderer", "input")


def comparable(summary):
    return {key: value for key, value in summary.items() if key not in MACHINE_DEPENDENT}


def differences(expected, actual, path="", found=None):
    """The paths where two JSON values differ, at most ten."""
    found = [] if found is None else found
    if len(found) >= 10:
        return found
    if isinstance(expected, dict) and isinstance(actual, dict):
        for key in sorted(set(expected) | set(actual)):
            if key not in actual:
                found.append("%s/%s missing" % (path, key))
            elif key not in expected:
                found.append("%s/%s unexpected: %s" % (path, key, json.dumps(actual[key])[:120]))
            else:
                differences(expected[key], actual[key], "%s/%s" % (path, key), found)
    elif isinstance(expected, list) and isinstance(actual, list):
        for index, (a, b) in enumerate(zip(expected, actual)):
            differences(a, b, "%s[%d]" % (path, index), found)
        if len(expected) != len(actual):
            found.append("%s has %d items, expected %d" % (path, len(actual), len(expected)))
    elif expected != actual or type(expected) is not type(actual):
        found.append("%s is %s, expected %s" % (path, json.dumps(actual), json.dumps(expected)))
    return found[:10]


def write_summary(path, summary):
    """Sorted keys, one event a line, so a change to the game reads as a short diff."""
    events = summary.get("events", [])
    rest = dict(summary, events=[])
    text = json.dumps(rest, indent=1, sort_keys=True)
    lines = ",\n".join("  " + json.dumps(event, sort_keys=True) for event in events)
    text = text.replace('"events": []', '"events": [\n%s\n ]' % lines if events else '"events": []')
    path.write_text(text + "\n")


def check_expected(path, summary):
    if os.environ.get("RIDGEPLAY_UPDATE_SUMMARIES") == "1":
        write_summary(path, summary)
        return []
    if not path.exists():
        return ["no expected summary %s (RIDGEPLAY_UPDATE_SUMMARIES=1 writes it)" % path]
    found = differences(json.loads(path.read_text()), summary)
    return ["summary differs from %s: %s" % (path.name, "; ".join(found))] if found else []


if __name__ == "__main__":
    main()
