#!/usr/bin/env bash
# Plays stand_in_traffic.input in the open world and checks the state it ends in:
# a traffic car stopped by the standing player, and horns.
set -euo pipefail
game="$1"
work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work" && mkdir -p "$work"
"$game" --headless --scene 2 --seed 5 --frames 1500 --quiet --data-dir "$work/data" \
    --input "$here/stand_in_traffic.input" --state-out "$work/state.json" >"$work/out.txt" 2>&1
python3 - "$work/state.json" <<'PY'
import json, math, sys
s = json.load(open(sys.argv[1]))
car, traffic = s["car"], s["traffic"]
assert car and car["speedKmh"] < 1, f"the player's car is not standing: {car}"
stopped = [v for v in traffic["vehicles"] if v["blocked"] == "Player" and v["mode"] <= 1]
near = [v for v in stopped
        if math.dist([v["position"][0], v["position"][2]], [car["position"][0], car["position"][2]]) < 15]
print(f"traffic {traffic['count']} vehicles, {len(stopped)} stopped by the player, "
      f"horns {traffic['hornsPlayed']}")
assert near, "no traffic car stopped just behind the standing player"
assert traffic["hornsPlayed"] > 0, "nobody honked"
PY
