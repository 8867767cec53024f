# Sourced by the scripts that drive the real program: a work folder, an X
# server of its own and the xdotool steps they share. The caller defines `skip`
# and `fail` and keeps the program's process id in `qht_pid` while it runs;
# at the end both are stopped and the work folder removed.
wait_seconds=${wait_seconds:-60}
xvfb_pid=
qht_pid=
work=$(realpath "$(mktemp -d)")

end_x_session() {
  [[ -n $qht_pid ]] && kill "$qht_pid" 2>/dev/null
  stop_x_session
  rm -rf "$work"
}
trap end_x_session EXIT

# A copy of the program folder $1 in the work folder, without a settings file;
# the program folder is where the executable lies, so the copy is one of its own.
copy_program_folder() {
  cp -r "$1" "$work/program"
  rm -f "$work/program/QHT.ini"
}

# Starts Xvfb on a free display and exports DISPLAY; skips where it cannot start.
start_x_session() {
  command -v Xvfb >/dev/null || skip "Xvfb is not installed"
  command -v xdotool >/dev/null || skip "xdotool is not installed"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for ((i = 0; i < wait_seconds * 10; ++i)); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || skip "Xvfb does not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [[ -s $work/display ]] || skip "Xvfb gave no display"
  export DISPLAY=:$(head -n1 "$work/display")
}

stop_x_session() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}

# Waits for a window whose name matches $1 and prints its id.
wait_for_window() {
  local id
  id=$(timeout "$wait_seconds" xdotool search --sync --name "$1" | head -n1)
  [[ -n $id ]] || fail "no window \"$1\" within $wait_seconds s"
  echo "$id"
}

# Waits until no window's name matches $1.
wait_until_gone() {
  for ((i = 0; i < wait_seconds * 10; ++i)); do
    xdotool search --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window \"$1\" still open after $wait_seconds s"
}

# Waits until process $1 has ended and fails unless it ended well.
wait_for_exit() {
  for ((i = 0; i < wait_seconds * 10; ++i)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "the program did not end"
  wait "$1"
  local status=$?
  ((status == 0)) || fail "the program ended with status $status"
}

# Without a window manager nobody hands out the focus: give it, then press.
press() { xdotool windowfocus "$1" key "$2"; }
