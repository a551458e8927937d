# Shell helpers of the Xvfb tests, sourced by them once $output and $displayfile are set.

# Starts Xvfb on a free display (its process in xvfb) and exports DISPLAY once it answers.
start_xvfb() {
  : >"$displayfile"
  # -noreset: the check below is a client too, and the server must not reset as it leaves.
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$displayfile" 2>>"$output/xvfb.log" &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
  [ -s "$displayfile" ] || return 1
  export DISPLAY=:$(head -n1 "$displayfile")
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# Waits up to 10 s for the program's first window; sets window.
wait_for_window() {
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --name "Tavrenn 5 Orlemar" 2>/dev/null | head -n1)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  return 1
}

# Holds a key long enough for the game's polling to see it.
press() {
  xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep "${2:-0.4}"
}
