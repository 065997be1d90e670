#!/usr/bin/env bash
# Plays the shop, music and hover-car scripts of scripts/ with the real program,
# each in a fresh data folder, and checks the state and log each run leaves:
#   shop_purchase   an item bought with exactly its price in stars is equipped after OK;
#   menu_music      the menu's first track plays to its end and the second one starts;
#   hover_ride      the hover car by the first district's spawn is taken, floats, flies
#                   along the road, jumps and is left, the car put down beside it;
#   bike_ride       the motorbike by the first district's spawn is taken and ridden into
#                   the buildings: the rider is thrown off, gets back on once it stands,
#                   and leaving it puts the driver back in the car.
# The third argument picks the group: menu (the first two), hover or bike.
set -euo pipefail
source "$(dirname "$0")/play_script.sh" "$1" "$2"
group="${3:-menu}"

if [[ $group == hover ]]; then
    play hover_ride 600 --scene 2 --district 0
    python3 - "$work/hover_ride.log" <<'PY'
import re, sys
log = open(sys.argv[1]).read()
assert "Hover car: in" in log, "the hover car was not taken"
m = re.search(r"Hover car: out, (\d+) m from where it was taken, at most ([\d.]+) m above", log)
assert m, "the hover car was not left"
far, high = int(m.group(1)), float(m.group(2))
assert far > 20, f"it flew only {far} m"
# At rest its middle floats about 1.9 m up; the jump takes it higher.
assert high > 2.5, f"it rose at most {high} m: no jump"
print(f"  {far} m, up to {high} m")
PY
    echo "hover ride ok"
    exit 0
fi

if [[ $group == bike ]]; then
    play bike_ride 1100 --scene 2 --district 0
    python3 - "$work/bike_ride.json" "$work/bike_ride.log" <<'PY'
import json, re, sys
state, log = json.load(open(sys.argv[1])), open(sys.argv[2]).read()
steps = ["Motorbike: on", "Crash: the rider falls off Motorbike",
         "Crash: the rider is back on Motorbike", "Motorbike: off"]
at = 0
for step in steps:
    found = log.find(step + "\n", at)
    assert found >= 0, f"not in the log after the step before: {step}"
    at = found
back = re.findall(r"^Crash: the rider is back on .*$", log[at:], re.M)
assert not back, f"a rider got back on a vehicle nobody rides: {back}"
assert "Quad: on" not in log and "rider is back on Quad" not in log, "the quad was never ridden"
assert state["car"] and state["car"]["driverInCar"], "the driver is not back in the car"
print("  on, thrown off, back on, off")
PY
    echo "bike ride ok"
    exit 0
fi

play shop_purchase 240 --prefs-set stars=int:150
python3 - "$work/shop_purchase.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["settings"]
for key, value in {"stars": 0, "w1buy1": 1, "w1": 1}.items():
    assert s.get(key) == value, f"{key} is {s.get(key)}, not {value}"
PY
echo "shop purchase ok"

play menu_music 1500
python3 - "$work/menu_music.json" <<'PY'
import json, sys
n = json.load(open(sys.argv[1]))["config"]["musicN"]
assert n == 2, f"the menu plays track {n}, not track 2, after 25 s"
PY
echo "menu music ok"
