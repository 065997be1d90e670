#!/usr/bin/env bash
# Plays scripts/stunt_ramp.input with the real program in a fresh data folder:
# in the desert the car takes the ramp beside the highway at speed and a swipe
# down in the air flips it. The log must show the flip and its trick labels,
# the landing must pay the flip (its points in coins) and the flight bonus,
# nothing may be lost to a crash, and the saved "coins" of the state dump must
# have grown by both. The keys are timed for the generated city as it is laid
# out now (the spawn point and the ramp); a new layout needs new timings.
set -euo pipefail
game="$1"
work="$2"
here="$(cd "$(dirname "$0")" && pwd)/scripts"
rm -rf "$work" && mkdir -p "$work"
"$game" --headless --seed 1 --scene 2 --district 4 --frames 1100 --data-dir "$work/data" \
    --prefs-set coins=int:100 --input "$here/stunt_ramp.input" --state-out "$work/state.json" \
    >"$work/out" 2>"$work/log" || { echo "FAILED: the run ended with $?"; exit 1; }
python3 - "$work/state.json" "$work/log" <<'PY'
import json, re, sys
coins = json.load(open(sys.argv[1]))["settings"].get("coins")
log = open(sys.argv[2]).read()
assert "BACKWARD FLIP" in log or "FORWARD FLIP" in log, "no flip in the air"
labels = re.findall(r"^Trick label: (.+) (\d+)$", log, re.M)
assert any("FLIP" in name for name, _ in labels), f"no flip label: {labels}"
assert "CRASH" not in log, "the flip ended in a crash"
paid = re.findall(r"^SPAWN SCORE (\d+)$", log, re.M)
assert paid and int(paid[0]) >= 100, f"the landing paid no flip: {paid}"
bonus = re.findall(r"^Flight bonus: (\d+) coins", log, re.M)
assert bonus, "no flight bonus at the landing"
expected = 100 + int(paid[0]) // 10 + int(bonus[0])
assert coins == expected, f"coins are {coins}, not {expected} (100 + the flip's and the flight's)"
print(f"  {', '.join(n for n, _ in labels)}; coins 100 -> {coins}")
PY
echo "stunt ramp ok"
