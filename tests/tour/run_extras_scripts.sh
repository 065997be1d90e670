#!/usr/bin/env bash
# Plays the shop, music and lobby scripts of scripts/ with the real program, each
# in a fresh data folder, and checks the state each run leaves:
#   shop_purchase   an item bought with exactly its price in stars is equipped after OK;
#   menu_music      the menu's first track plays to its end and the second one starts.
set -euo pipefail
game="$1"
work="$2"
here="$(cd "$(dirname "$0")" && pwd)/scripts"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAILED: $*"; exit 1; }

play() {  # name frames [options...]
    local name="$1" frames="$2"
    shift 2
    "$game" --headless --seed 1 --frames "$frames" --data-dir "$work/$name" \
        --input "$here/$name.input" --state-out "$work/$name.json" "$@" \
        >"$work/$name.out" 2>"$work/$name.log" || fail "$name: the run ended with $?"
    [[ -f "$work/$name.json" ]] || fail "$name: no state dump"
    if grep -E "input: line [0-9]+: no active widget" "$work/$name.log"; then
        fail "$name: a step of the script found nothing to press"
    fi
}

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
