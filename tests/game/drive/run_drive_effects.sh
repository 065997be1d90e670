#!/usr/bin/env bash
# Plays the drive-effect scripts with the real program, headless, in fresh data folders:
#  1. a long handbrake slide in free ride climbs to "2X" and, let go, banks a coin
#     for every ten points into "coins" (the state dump) with the bank in the log;
#  2. Q held for two seconds brings the time scale to 0.3;
#  3. Backspace held for two seconds moves the car back along the path it came.
set -euo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$2"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAILED: $*"; exit 1; }
# run NAME SCRIPT FRAMES: plays SCRIPT for FRAMES frames (60 a second) into $work/NAME.*
run() {
    "$game" --headless --data-dir "$work/$1.data" --input "$here/$2" --frames "$3" \
        --state-out "$work/$1.json" >"$work/$1.log" 2>&1 || fail "the $1 run ended with $?"
}

run drift drift_bank.input 840
run slow slow_motion.input 540
run before_rewind rewind.input 360     # 6 s: a second before the press
run at_rewind rewind.input 420         # the press
run after_rewind rewind.input 540      # held for two seconds

python3 - "$work" <<'PY'
import json, math, re, sys
work = sys.argv[1]
state = lambda name: json.load(open(f"{work}/{name}.json"))

log = open(f"{work}/drift.log").read()
banks = re.findall(r"^Drift banked: (\d+) points at (\d)X, (\d+) coins, balance (\d+)$", log, re.M)
assert banks, "no bank in the log"
points, level, coins, balance = map(int, banks[0])
assert level >= 2, f"the slide only reached {level}X"
assert coins == points // 10, (points, coins)
saved = state("drift")["settings"]["coins"]
assert saved == balance == sum(int(b[2]) for b in banks), (saved, balance)
print(f"drift: {points} points at {level}X banked {coins} coins; \"coins\" is {saved}")

scale = state("slow")["timeScale"]
assert abs(scale - 0.3) < 1e-6, f"time scale {scale} after two seconds of slow motion"
print(f"slow motion: time scale {scale}")

p = {name: state(name)["car"]["position"] for name in ("before_rewind", "at_rewind", "after_rewind")}
assert state("after_rewind")["timeScale"] == 0.5
d = lambda a, b: math.dist(p[a], p[b])
came = d("before_rewind", "at_rewind")
assert came > 10, f"the car hardly moved before the rewind ({came:.1f} m)"
back = d("after_rewind", "at_rewind")
# Two seconds at half speed give back a second of the drive: the car is between
# where it was a second before the press and where it was at the press.
assert back > 0.5 * came, f"only {back:.1f} m back of {came:.1f} m"
off = d("after_rewind", "before_rewind") + back - came
assert off < 1.0, f"{off:.2f} m off the path it came"
print(f"rewind: {back:.1f} m back along the {came:.1f} m of the second before")
PY
echo "drive effects ok"
