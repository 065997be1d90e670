#!/usr/bin/env bash
# Plays the autoplay tour headless in a fresh data folder and checks its report
# and the state it leaves (the menu scene, with the garage asked for).
set -euo pipefail
game="$1"
work="$2"
rm -rf "$work" && mkdir -p "$work"
status=0
"$game" --headless --autoplay --quiet --data-dir "$work/data" --state-out "$work/state.json" \
    >"$work/out.txt" 2>"$work/err.txt" || status=$?
cat "$work/out.txt"
expect() {
    grep -qxF "$1" "$work/out.txt" || { echo "missing line: $1"; exit 1; }
}
for step in launch menu "district selection" "free ride" "skip the intro" tutorial drive stop "leave the car" \
            "walk to a parked car" "take the parked car" \
            "leave the parked car" "back into the own car" respawn pause "garage button"; do
    expect "autoplay: $step ok"
done
expect "autoplay: done"
[[ $status -eq 0 ]] || { echo "exit status $status"; exit 1; }
[[ -f "$work/state.json" ]] || { echo "no state dump at $work/state.json"; exit 1; }
python3 - "$work/state.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["scene"]["index"] == 4, f"scene {s['scene']['index']}"
config = s["config"]
assert config["isGarage"] is True, "isGarage not set"
assert config["freeRide"] is True, "freeRide not set"
assert config["SelectedMap"] == 2
assert "coins" in s["settings"], "coins key missing"
print("state ok")
PY
