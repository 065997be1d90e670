#!/usr/bin/env bash
# The first carousel level as a player starts it from the menu (race_level1.input:
# the race window, PLAY, F7 for the computer driver during the countdown, past
# the fly-over and the tutorial), played by the real program under
# `--race-test 1`, which reports the race when the finish panel is up. Checked:
#   - the HUD as the log follows it: the countdown 3, 2, 1, "go", the places;
#   - every opponent finishes on its own, in a plausible time, and the finish
#     panel says the place the line gives, with that place's reward;
#   - the computer at the player's wheel wins: first place, 500 coins in "coins",
#     and the next card open ("levelN1").
set -uo pipefail
game="$1"
work="$2"
script="$(cd "$(dirname "$0")" && pwd)/race_level1.input"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAILED: $*"; exit 1; }

"$game" --headless --race-test 1 --input "$script" --data-dir "$work/data" \
    --state-out "$work/state.json" >"$work/out" 2>"$work/log"
status=$?
grep -E "input: line [0-9]+: no active widget" "$work/log" && fail "a step of the script found nothing to press"
line=$(grep '^race-test level 1:' "$work/out") || fail "no race-test line: $(head -3 "$work/out")"
echo "$line"
python3 - "$line" "$status" "$work/state.json" "$work/log" <<'PY' || exit 1
import json, re, sys
line, status, state, log = sys.argv[1], int(sys.argv[2]), json.load(open(sys.argv[3])), open(sys.argv[4]).read()
m = re.fullmatch(r"race-test level 1: place (\d)/5, time (\d\d):(\d\d\.\d), laps (\d), "
                 r"reward (-?\d+), opponents finished (\d)", line)
assert m, f"the line has not the expected shape: {line}"
place, minutes, seconds, laps, reward, finished = (
    int(m[1]), int(m[2]), float(m[3]), int(m[4]), int(m[5]), int(m[6]))
assert finished == 4, f"only {finished} opponents finished on their own"
assert 30 < minutes * 60 + seconds < 600, f"an implausible race time: {line}"
label, coins = {1: ("1st", 500), 2: ("2nd", 350), 3: ("3rd", 175), 4: ("4th", 100),
                5: ("5th", 50)}[place]
assert reward == coins, f"the reward of place {place}: {line}"
assert place == 1, f"the computer at the player's wheel did not win: {line}"

def after(pattern, start=0):
    found = re.compile(pattern, re.M).search(log, start)
    assert found, f"not in the log: {pattern}"
    return found
after(r"^race-test: level 1 started from the menu$")
driver = after(r"^RaceLevel: the computer drives the player's car$")
count = after(r"^Level 1: race on \S+, 1 lap\(s\)")
for n in (3, 2, 1):
    count = after(rf"^Race countdown {n}$", count.end())
go = after(r"^Race go$", count.end())
assert driver.start() < go.start(), "the computer took the wheel after go"
places = re.findall(r"^Race place (\d)/5$", log[go.end():], re.M)
assert places, "no place on the HUD after go"
done = after(rf"^Race complete: {label}$", go.end())
after(rf"^Race reward {coins} coins$", done.end())
after(r"^Level 1 passed$")

settings = state["settings"]
assert settings.get("coins") == coins, f"coins {settings.get('coins')} after a reward of {coins}"
assert settings.get("levelN1") == 1, f"levelN1 {settings.get('levelN1')} after a win"
assert status == 0, f"exit status {status} after a race that ended"
print(f"places on the HUD after go: {' '.join(places)}")
PY
echo "race test ok"
