#!/usr/bin/env bash
# Plays the input scripts of scripts/ with the real program, each in a fresh data
# folder, and checks the log and the state each run leaves:
#   menu_paths      every menu path leads back to the main menu (FREE RIDE then drives);
#   reload_volumes  RELOAD from the pause panel, then pause and resume: the saved
#                   volumes are unchanged and the sound is back;
#   water_basin1/2  a parked car driven into each of the two basins comes out at the
#                   exit point nearest to where it was in the water, twice in a row;
#   refuel          a drive on 3 litres: the refuel screen opens, its go button
#                   refills the tank to 120 and the car drives on;
#   unlock_car      backing into the discovery pickup behind the downtown start: car 16
#                   is unlocked ("unlockcar16") and the show lasts 4 s.
# The water scripts are timed keys for the generated city as it is laid out now
# (spawn points, parked cars and basins); a new layout needs new timings.
set -euo pipefail
source "$(dirname "$0")/play_script.sh" "$1" "$2"

play menu_paths 1000
python3 - "$work/menu_paths.json" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["scene"]["index"] == 2, f"FREE RIDE did not start the drive: scene {s['scene']}"
PY
echo "menu paths ok"

play reload_volumes 400 --scene 2
python3 - "$work/reload_volumes.json" <<'PY'
import json, sys
c = json.load(open(sys.argv[1]))["config"]
for key, value in {"saveVolume": 1, "saveMusic": 0.5, "volume": 1, "musicVolume": 0.5}.items():
    assert c[key] == value, f"{key} is {c[key]}, not {value}"
PY
echo "reload volumes ok"

for basin in 1 2; do
    district=$([[ $basin == 1 ]] && echo 2 || echo 1)
    play "water_basin$basin" 1260 --scene 2 --district "$district"
    python3 - "$work/water_basin$basin.json" "$work/water_basin$basin.log" <<'PY'
import json, re, sys
state = json.load(open(sys.argv[1]))
lines = re.findall(r"^Water respawn: (\S+) out at (WaterPoint\d+) \(from (\S+), (\S+)\)$",
                   open(sys.argv[2]).read(), re.M)
assert len(lines) == 2, f"not two water respawns: {lines}"
assert all(car.startswith("parked") for car, *_ in lines), f"not the parked car: {lines}"
car = state["car"]
assert car and car["driverInCar"], "the driver is not in the car"
# The exit points of the sea and the canal, as the city lays them out.
exits = {f"WaterPoint{i}": p for i, p in enumerate(
    [(2479.75, 1320), (2479.75, 1620), (2479.75, 1950), (2479.75, 2250),
     (2000, 1151.75), (2180, 1151.75), (2380, 1151.75),
     (1950, 1258.25), (2150, 1258.25), (2380, 1258.25)])}
for _, point, fx, fz in lines:
    nearest = min(exits, key=lambda n: (exits[n][0] - float(fx)) ** 2 + (exits[n][1] - float(fz)) ** 2)
    assert point == nearest, f"out at {point} from {fx}, {fz}; the nearest exit is {nearest}"
x, _, z = car["position"]
ex, ez = exits[lines[-1][1]]
assert abs(x - ex) < 0.5 and abs(z - ez) < 0.5, f"the car is at {x}, {z}, not at {lines[-1][1]}"
print("  out at", ", ".join(point for _, point, *_ in lines), "the nearest exits")
PY
    echo "water basin $basin ok"
done

play refuel 600 --scene 2 --prefs-set fuel=float:3
python3 - "$work/refuel.json" <<'PY'
import json, math, sys
s = json.load(open(sys.argv[1]))
fuel, car = s["config"]["fuelNow"], s["car"]
# Refilled to 120 at GO, then about 3 s of driving at 1.5 a second of play.
assert 110 < fuel <= 120, f"the tank holds {fuel} after the refuel"
assert car and all(v is not None and math.isfinite(v) for v in car["position"]), f"car: {car}"
assert car["speedKmh"] > 20, f"the car does not drive on after the refuel: {car}"
PY
echo "refuel ok"

play unlock_car 1000 --scene 2
python3 - "$work/unlock_car.json" "$work/unlock_car.log" <<'PY'
import json, re, sys
s = json.load(open(sys.argv[1]))
log = open(sys.argv[2]).read()
assert s["settings"].get("unlockcar16") == 1, "car 16 is not unlocked"
assert re.search(r"^Discovery: Discovery0 shows for 4\.0 s, car 16 unlocked$", log, re.M), "no show"
over = re.findall(r"^Discovery: Discovery0 show over after (\S+) s$", log, re.M)
assert len(over) == 1 and abs(float(over[0]) - 4) < 0.05, f"the show lasted {over} s, not 4"
car = s["car"]
assert car and car["position"][1] > -1, f"the car is not back on the road: {car}"
PY
echo "unlock car ok"
