#!/usr/bin/env bash
# Plays the advert scripts with the real program, headless, in fresh data folders:
#  1. F8 in a development build switches test mode on for the next run;
#  2. restarting a level twice shows the test interstitial once, with the manager's
#     detail lines in the log, and the event store holds the advert events;
#  3. with floors 0 and 1 not filling, floors 0, 1 and 2 are asked 10 s apart in real
#     time and the interstitial shown is floor 2's.
set -euo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$2"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAILED: $*"; exit 1; }

data="$work/restart"
"$game" --headless --data-dir "$data" --input "$here/ad_inspector.input" --frames 200 \
    >"$work/inspector.log" 2>&1 || fail "the inspector run ended with $?"
grep -qF "Toast (long): Test mode enabled, restart app to test ads and use ad inspector!" \
    "$work/inspector.log" || fail "F8 did not switch test mode on"

"$game" --headless --data-dir "$data" --input "$here/restart_twice.input" --frames 900 \
    --state-out "$work/restart.json" >"$work/restart.log" 2>&1 || fail "the restart run ended with $?"
log="$work/restart.log"
grep -q "^AdMob Debug - " "$log" || fail "no AdMob Debug lines with test mode on"
grep -qxF "ADMOB RETRY SHOW" "$log" || fail "the first restart did not ask for an interstitial"
grep -qxF "ADMOB RETRY NOT SHOW" "$log" || fail "the second restart asked for one too"
[[ $(grep -c "^Ads SDK: showing interstitial" "$log") -eq 1 ]] || fail "not exactly one interstitial shown"
"$game" --events --data-dir "$data" >"$work/events.txt"
for p in init_partial init_full first_int_load; do
    grep -q "admob_ttl.*\"$p\"" "$work/events.txt" || fail "no admob_ttl $p event"
done

data="$work/waterfall"
mkdir -p "$data"
cat >"$data/ad_network.json" <<'JSON'
{"units": {
  "ca-app-pub-4729165930481172/2210584637": {"fill": false},
  "ca-app-pub-4729165930481172/6958211043": {"fill": false}
}}
JSON
"$game" --headless --data-dir "$data" --input "$here/waterfall.input" --frames 1800 \
    --state-out "$work/waterfall.json" >"$work/waterfall.log" 2>&1 || fail "the waterfall run ended with $?"

python3 - "$work/restart.json" "$work/waterfall.log" "$work/waterfall.json" <<'PY'
import json, re, sys
restart = json.load(open(sys.argv[1]))["ads"]
assert restart == {"interstitialShown": 1, "rewardedShown": 0, "rewardedInterstitialShown": 0,
                   "bannerVisible": False}, restart
floors = ["ca-app-pub-4729165930481172/2210584637", "ca-app-pub-4729165930481172/6958211043",
          "ca-app-pub-4729165930481172/1384630275"]
log = open(sys.argv[2]).read()
asked = [(m.group(1), float(m.group(2))) for m in re.finditer(
    r"^Ads SDK: interstitial request for (\S+) at ([0-9.]+) s real time$", log, re.M)]
assert [u for u, _ in asked[:3]] == floors, asked
gaps = [b[1] - a[1] for a, b in zip(asked, asked[1:3])]
# 10 s after each failure, which comes the network's 0.3 s after its request.
assert all(abs(g - 10.3) < 0.1 for g in gaps), gaps
shown = re.findall(r"^Ads SDK: showing interstitial (\S+)$", log, re.M)
assert shown == [floors[2]], shown
assert json.load(open(sys.argv[3]))["ads"]["interstitialShown"] == 1
print("floors asked at", ", ".join(f"{t:.2f} s" for _, t in asked[:3]), "- shown from floor 2")
PY
echo "adverts ok"
