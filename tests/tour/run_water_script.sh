#!/usr/bin/env bash
# Plays scripts/water_drowned.input with the real program: the own car driven
# into the sea drowns once (the drowned screen), and the state dump has it
# standing at the exit point nearest to where it went under.
set -euo pipefail
game="$1"
work="$2"
here="$(cd "$(dirname "$0")" && pwd)/scripts"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAILED: $*"; exit 1; }

"$game" --headless --seed 1 --scene 2 --district 2 --frames 600 --data-dir "$work/data" \
    --input "$here/water_drowned.input" --state-out "$work/state.json" \
    >"$work/out.txt" 2>"$work/log.txt" || fail "the run ended with $?"
[[ -f "$work/state.json" ]] || fail "no state dump"
if grep -E "input: line [0-9]+: no active widget" "$work/log.txt"; then
    fail "a step of the script found nothing to press"
fi
python3 - "$work/state.json" "$work/log.txt" <<'PY'
import json, re, sys
state = json.load(open(sys.argv[1]))
log = open(sys.argv[2]).read()
drowned = re.findall(r"^in water (\S+)$", log, re.M)
assert drowned == ["car0"], f"the own car did not drown once: {drowned}"
assert re.search(r"^Underwater: the drowned screen shows$", log, re.M), "no drowned screen"
lines = re.findall(r"^Water respawn: (\S+) out at (WaterPoint\d+) \(from (\S+), (\S+)\)$", log, re.M)
assert len(lines) == 1 and lines[0][0] == "car0", f"not one respawn of the own car: {lines}"
# The sea's and the canal's exit points, as the city lays them out.
exits = {f"WaterPoint{i}": p for i, p in enumerate(
    [(2479.75, 1320), (2479.75, 1620), (2479.75, 1950), (2479.75, 2250),
     (2000, 1151.75), (2180, 1151.75), (2380, 1151.75),
     (1950, 1258.25), (2150, 1258.25), (2380, 1258.25)])}
_, point, fx, fz = lines[0]
nearest = min(exits, key=lambda n: (exits[n][0] - float(fx)) ** 2 + (exits[n][1] - float(fz)) ** 2)
assert point == nearest, f"out at {point} from {fx}, {fz}; the nearest exit is {nearest}"
car = state["car"]
assert car and car["driverInCar"], "the driver is not in the car"
x, _, z = car["position"]
ex, ez = exits[point]
assert abs(x - ex) < 0.5 and abs(z - ez) < 0.5, f"the car is at {x}, {z}, not at {point}"
assert state["config"]["volume"] == state["config"]["saveVolume"], "the sound did not come back"
print("drowned once, out at", point, "the nearest exit")
PY
