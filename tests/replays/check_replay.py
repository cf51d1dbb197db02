"""Plays one input script headless, without drawing, and checks what the summary says the level came to."""

import argparse
import json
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
    if summary["player"]["alive"] != (args.result == "success"):
        problems.append("player %r" % summary["player"])
    if problems:
        sys.exit("%s: %s" % (args.input, "; ".join(problems)))
    print("%s: %s, score %d, complete at frame %d" % (args.input, args.result, args.score, completions[0]["frame"]))


if __name__ == "__main__":
    main()
