#!/usr/bin/env bash
# Runs the shipped program in a real window under Xvfb: the splash screens are skipped, the menu
# is checked on a screenshot, a battle is started, declared over and left, and "EXIT GAME" ends
# the program with status 0. Exits 77 (skipped) when Xvfb or the X tools are not installed.
#   xvfb_smoke.sh <program> <output folder>
set -u
program=$1
output=$2
skip=77

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit $skip; }
done
mkdir -p "$output"

. "$(dirname "$0")/xvfb_common.sh"

displayfile=$(mktemp)
xvfb=
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -f "$displayfile"
}
trap cleanup EXIT

start_xvfb || { echo "Xvfb did not start"; exit 1; }
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=${SMOKE_AUDIODRIVER:-dummy}

fail() { echo "FAILED: $*"; exit 1; }

# The fraction of the screenshot's pixels inside WxH+X+Y that have the colour (within 8%).
colour_share() {
  convert "$1" -crop "$2" +repage -fuzz 8% -fill black +opaque "$3" -fill white -opaque "$3" \
    -colorspace Gray -format '%[fx:mean]' info:
}

at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

"$program" >"$output/program.out" 2>&1 &
game=$!

wait_for_window || fail "no window titled Tavrenn 5 Orlemar"
xdotool windowfocus "$window" 2>/dev/null
xdotool mousemove 400 300

# Takes screenshots until the check passes (the machine may be slow); fails after ~15 s.
shoot_until() {
  local name=$1 check=$2
  for _ in $(seq 30); do
    import -window root "$output/$name.png" 2>/dev/null && $check "$output/$name.png" && return 0
    kill -0 "$game" 2>/dev/null || fail "the program ended early: $(cat "$output/program.out")"
    sleep 0.5
  done
  fail "$name: $(cat "$output/$name.why" 2>/dev/null)"
}

# "SKIRMISH" stands selected (255, 255, 128) at (50, 260) in 20 x 40 characters; the help line
# "Fight a battle." is drawn white at (435, 520); the title image covers the screen.
menu_shown() {
  local share mean
  share=$(colour_share "$1" 160x40+50+260 '#FFFF80')
  at_least "$share" 0.05 || { echo "the selected item is not shown (share $share)" >"$output/smoke_menu.why"; return 1; }
  share=$(colour_share "$1" 120x16+435+520 '#FFFFFF')
  at_least "$share" 0.05 || { echo "the help line is not shown (share $share)" >"$output/smoke_menu.why"; return 1; }
  mean=$(convert "$1" -colorspace Gray -format '%[fx:mean]' info:)
  at_least "$mean" 0.02 || { echo "the menu screen is black (mean $mean)" >"$output/smoke_menu.why"; return 1; }
}

# "PRESS ENTER KEY" in white at (340, 300).
prompt_shown() {
  local share
  share=$(colour_share "$1" 120x16+340+300 '#FFFFFF')
  at_least "$share" 0.05 || { echo "no closing prompt (share $share)" >"$output/smoke_battle_over.why"; return 1; }
}

sleep 1
for key in a b c d e f; do press "$key" 0.3; done
shoot_until smoke_menu menu_shown

press Return 2          # SKIRMISH
kill -0 "$game" 2>/dev/null || fail "the program ended in the battle"
press Escape 0.5        # the battle is over
shoot_until smoke_battle_over prompt_shown
press Return 1.5        # leave the battle
press Up 0.5            # EXIT GAME
press Return 0.5

status=
for _ in $(seq 100); do
  if ! kill -0 "$game" 2>/dev/null; then
    wait "$game"
    status=$?
    break
  fi
  sleep 0.1
done
game_pid=$game
game=
[ -n "$status" ] || { kill "$game_pid"; fail "the program did not end after EXIT GAME"; }
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$output/program.out")"
echo "passed"
