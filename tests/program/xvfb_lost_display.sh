#!/usr/bin/env bash
# The shipped program in a real window under Xvfb, its display taken away: the window killed by
# another client (xdotool windowkill) in a battle and at the closing prompt, the X server
# killed, the window destroyed under it (a protocol error), and the hang-up signal. Each ends
# the program within seconds: a lost display or a protocol error with status 255 and one line
# saying so, the hang-up with status 0 like SIGTERM; never a crash, a hang or a sanitizer
# report. Every case runs several times, with the audio thread mixing (the dummy driver's).
# So do TERM and HUP while the X server is stopped (the program waits on it, in a present), an
# error stream that nobody reads (at the menu, and on a lost display), and no display at all.
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
#   xvfb_lost_display.sh <program> <output folder> [<x_destroy_window helper>]
set -u
program=$1
output=$2
destroyer=${3:-}
runs=${LOST_DISPLAY_RUNS:-3}
skip=77

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit $skip; }
done
mkdir -p "$output"
. "$(dirname "$0")/xvfb_common.sh"

xvfb=
game=
displayfile=$(mktemp)
stop_all() {
  [ -n "$game" ] && kill -KILL "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill -CONT "$xvfb" 2>/dev/null && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  game=
  xvfb=
}
trap 'stop_all; rm -f "$displayfile"' EXIT

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The program's window as it is now: SDL may have replaced the first one it made.
current_window() { xdotool search --name "Tavrenn 5 Orlemar" 2>/dev/null | tail -n1; }

# Starts the program and Xvfb; sets window. The splash screens are skipped. The program's
# error stream goes to the log, or to the file descriptor given.
start_game() {
  local log=$1 errors=${2:-1}
  start_xvfb || { echo "Xvfb did not start"; return 1; }
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${audio_driver:-${SMOKE_AUDIODRIVER:-dummy}} "$program" >"$log" 2>&"$errors" &
  game=$!
  wait_for_window || { echo "no window titled Tavrenn 5 Orlemar"; return 1; }
  sleep 1
  xdotool windowfocus "$(current_window)" 2>/dev/null
  for key in a b c d e f; do press "$key" 0.3; done
  sleep 0.5
}

# Waits up to 15 s for the program to end; sets status to its status, or to "hang".
wait_for_end() {
  status=hang
  for _ in $(seq 150); do
    if ! kill -0 "$game" 2>/dev/null; then
      wait "$game"
      status=$?
      game=
      return
    fi
    sleep 0.1
  done
}

# Checks how a run ended: the status, the line the program wrote, and no sanitizer report.
check_ending() {
  local name=$1 status=$2 wanted=$3 line=$4 log=$5
  if [ "$status" != "$wanted" ]; then
    fail "$name: status $status, wanted $wanted: $(head -c 2000 "$log")"
  elif grep -qE "AddressSanitizer|LeakSanitizer|runtime error:|ThreadSanitizer" "$log"; then
    fail "$name: a sanitizer report: $(head -c 4000 "$log")"
  elif [ -n "$line" ] && ! grep -q "$line" "$log"; then
    fail "$name: no line \"$line\": $(head -c 2000 "$log")"
  elif [ -n "$line" ] && [ "$(grep -cv '^no audio device' "$log")" -ne 1 ]; then
    fail "$name: more than one line: $(head -c 2000 "$log")"
  else
    echo "$name: status $status"
  fi
}

lost='the display was lost'
for run in $(seq "$runs"); do
  # In a battle, the window killed.
  log=$output/battle_kill_$run.out
  if start_game "$log"; then
    press Return 2; xdotool windowkill "$(current_window)" 2>/dev/null
    wait_for_end; check_ending "window killed in a battle ($run)" "$status" 255 "$lost" "$log"
  else fail "battle kill ($run): the program did not start: $(cat "$log")"; fi
  stop_all

  # At the closing prompt, the window killed.
  log=$output/prompt_kill_$run.out
  if start_game "$log"; then
    press Return 2; press Escape 1.5; xdotool windowkill "$(current_window)" 2>/dev/null
    wait_for_end; check_ending "window killed at the closing prompt ($run)" "$status" 255 "$lost" "$log"
  else fail "prompt kill ($run): the program did not start: $(cat "$log")"; fi
  stop_all
done

# In a battle, the X server killed.
log=$output/server_kill.out
if start_game "$log"; then
  press Return 2; kill "$xvfb"; wait "$xvfb" 2>/dev/null; xvfb=
  wait_for_end; check_ending "X server killed in a battle" "$status" 255 "$lost" "$log"
else fail "server kill: the program did not start: $(cat "$log")"; fi
stop_all

# In a battle, the window destroyed by another client: the program's next request on it is a
# protocol error.
if [ -n "$destroyer" ]; then
  log=$output/window_destroyed.out
  if start_game "$log"; then
    press Return 2; "$destroyer" "$(current_window)"
    wait_for_end; check_ending "window destroyed in a battle" "$status" 255 "the display failed: X protocol error" "$log"
  else fail "window destroyed: the program did not start: $(cat "$log")"; fi
  stop_all
fi

# The hang-up, in a battle and on the menu: a clean end like SIGTERM's.
for place in battle menu; do
  log=$output/hangup_$place.out
  if start_game "$log"; then
    [ "$place" = battle ] && press Return 2
    kill -HUP "$game"
    wait_for_end; check_ending "SIGHUP on the $place" "$status" 0 "" "$log"
  else fail "hang-up: the program did not start: $(cat "$log")"; fi
  stop_all
done

# In a battle, the X server stopped: the program waits on it. A close signal still ends it, with
# the status of a close, within a few seconds.
for signal in TERM HUP; do
  log=$output/stopped_server_$signal.out
  if start_game "$log"; then
    press Return 2; kill -STOP "$xvfb"; sleep 1
    started=$SECONDS; kill -"$signal" "$game"
    wait_for_end; check_ending "SIG$signal with the X server stopped" "$status" 0 "" "$log"
    [ "$status" = hang ] || [ $((SECONDS - started)) -le 8 ] ||
      fail "SIG$signal with the X server stopped: ended only after $((SECONDS - started)) s"
  else fail "stopped server ($signal): the program did not start: $(cat "$log")"; fi
  stop_all
done

# The error stream a pipe whose reader has gone: the line on the missing audio device (at the
# menu) and the one on a lost display are lost, and neither ends the program otherwise.
fifo=$output/closed_pipe
rm -f "$fifo"; mkfifo "$fifo"
(exec <"$fifo") &
exec {closed_pipe}>"$fifo"
wait $!
for place in menu battle; do
  log=$output/closed_stream_$place.out
  if audio_driver=none start_game "$log" "$closed_pipe"; then
    if [ "$place" = menu ]; then
      sleep 1
      if kill -0 "$game" 2>/dev/null; then
        kill -TERM "$game"; wait_for_end; check_ending "closed error stream on the menu" "$status" 0 "" "$log"
      else
        wait_for_end; fail "closed error stream on the menu: ended with status $status"
      fi
    else
      press Return 2; xdotool windowkill "$(current_window)" 2>/dev/null
      wait_for_end; check_ending "closed error stream, window killed in a battle" "$status" 255 "" "$log"
    fi
  else fail "closed error stream ($place): the program did not start: $(cat "$log")"; fi
  stop_all
done
exec {closed_pipe}>&-
rm -f "$fifo"

# No display at all: SDL would fall back to a driver that shows nothing. (XDG_RUNTIME_DIR keeps
# the Wayland library from adding a line of its own.)
log=$output/no_display.out
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$output" SDL_AUDIODRIVER=dummy \
  "$program" >"$log" 2>&1 &
game=$!
wait_for_end; check_ending "no display" "$status" 255 "no display was found" "$log"
stop_all

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "passed"
