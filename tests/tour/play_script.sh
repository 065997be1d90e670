# Sourced by the script tests: `source play_script.sh GAME WORK` sets $game,
# $work (emptied) and $here (the scripts folder) and gives them fail and play.
game="$1"
work="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/scripts"
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAILED: $*"; exit 1; }

# Plays scripts/NAME.input for FRAMES frames in a fresh data folder; the run must
# end well, leave its state dump and find a widget for every step of the script.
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
