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
for step in launch menu "free ride" drive stop "leave the car" "walk to a parked car" "take the parked car" \
            "leave the parked car" "back into the own car" respawn pause "garage button"; do
    expect "autoplay: $step ok"
done
expect "autoplay: done"
[[ $status -eq 0 ]] || { echo "exit status $status"; exit 1; }
if [[ -f "$work/state.json" ]]; then
    python3 - "$work/state.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
def get(*names):
    for n in names:
        for k in (n, n.lower()):
            if k in s: return s[k]
    return None
scene = s.get("scene", {})
index = scene.get("index") if isinstance(scene, dict) else get("sceneIndex")
assert index == 4, f"scene {index}"
config = s.get("config", s.get("Config", {}))
assert config.get("isGarage") is True, "isGarage not set"
assert config.get("freeRide") is True, "freeRide not set"
assert config.get("SelectedMap") == 2
store = s.get("store", s.get("settings", {}))
assert "coins" in store, "coins key missing"
print("state ok")
PY
fi
