#!/usr/bin/env bash
# `citydrive --race-test 1` played by the real program: the first carousel
# level with the computer at the player's wheel. The line it prints must have
# its shape, every opponent must have finished on its own, and the saved
# progress must be what the printed result says: the reward added to "coins",
# "levelN1" (the next card) only for a win.
set -uo pipefail
game="$1"
work="$2"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAILED: $*"; exit 1; }

"$game" --headless --race-test 1 --data-dir "$work/data" --state-out "$work/state.json" \
    >"$work/out" 2>"$work/log"
status=$?
line=$(grep '^race-test level 1:' "$work/out") || fail "no race-test line: $(head -3 "$work/out")"
echo "$line"
python3 - "$line" "$status" "$work/state.json" <<'PY' || exit 1
import json, re, sys
line, status, state = sys.argv[1], int(sys.argv[2]), json.load(open(sys.argv[3]))
m = re.fullmatch(r"race-test level 1: place (\d)/5, time (\d\d):(\d\d\.\d), laps (\d), "
                 r"reward (-?\d+), opponents finished (\d)", line)
assert m, f"the line has not the expected shape: {line}"
place, minutes, seconds, laps, reward, finished = (
    int(m[1]), int(m[2]), float(m[3]), int(m[4]), int(m[5]), int(m[6]))
assert 1 <= place <= 5, line
assert finished == 4, f"only {finished} opponents finished on their own"
assert 30 < minutes * 60 + seconds < 600, f"an implausible race time: {line}"
assert reward == {1: 500, 2: 350, 3: 175, 4: 100, 5: 50}[place], f"the reward of place {place}: {line}"
settings = state["settings"]
assert settings.get("coins") == reward, f"coins {settings.get('coins')} after a reward of {reward}"
won = place == 1
assert ("levelN1" in settings) == won, f"levelN1 {'missing after a win' if won else 'written after a loss'}"
assert status == 0, f"exit status {status} after a race that ended"
PY
echo "race test ok"
