#!/bin/bash
# Start-up figures of the real program under an X server of its own: from
# exec to the main window mapped, from exec to the splash mapped, from closing
# the splash (right click) to the contacts opened, and the resident memory once
# started; with the delivered database and with 100 000 generated contacts.
# "Contacts opened" is seen by the first message box that follows the opening:
# the import offer of the sample-only database, and for the large database the
# missing photo file, removed for this purpose.
#
#   bench/startup_under_xvfb.sh BUILD_DIR [RUNS]
set -u

readonly build=$(realpath "${1:?build directory}")
readonly runs=${2:-3}
readonly timeout_s=120

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
[[ -x $build/program/qht && -x $build/bench/startup_bench ]] || { echo "build qht and startup_bench first"; exit 1; }

work=$(realpath "$(mktemp -d)")
xvfb_pid=
qht_pid=
cleanup() {
  [[ -n $qht_pid ]] && kill "$qht_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
until [[ -s $work/display ]]; do sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Polls (10 ms) for a visible window matching the xdotool search arguments; prints its id.
poll_window() {
  local deadline=$(($(now_ms) + timeout_s * 1000)) id
  while (($(now_ms) < deadline)); do
    id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.01
  done
  echo "timed out waiting for: $*" >&2
  return 1
}
poll_other_window() {
  local deadline=$(($(now_ms) + timeout_s * 1000)) id
  while (($(now_ms) < deadline)); do
    for id in $(xdotool search --onlyvisible --classname '^qht$' 2>/dev/null); do
      [[ $id != "$1" ]] && { echo "$id"; return 0; }
    done
    sleep 0.01
  done
  echo "timed out waiting for a second window" >&2
  return 1
}
press() { xdotool windowfocus "$1" key "$2"; }

resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# The resident memory once it has stopped changing for half a second.
settled_resident_kib() {
  local last=-1 same=0 now
  while ((same < 5)); do
    now=$(resident_kib "$1")
    if [[ $now == "$last" ]]; then ((same++)); else same=0; fi
    last=$now
    sleep 0.1
  done
  echo "$last"
}

give_up() {
  echo "the program did not start as expected; its output:" >&2
  cat "$work/qht.log" >&2
  exit 1
}

make_folder() {
  local folder=$work/$1
  "$build/bench/startup_bench" --make-folder "$folder" "$2"
  cp "$build/program/qht" "$build/program/qht.wav" "$folder/"
  echo "$folder"
}

run_case() {
  local name=$1 folder=$2 first_message=$3
  for ((run = 1; run <= runs; ++run)); do
    rm -f "$folder/QHT.ini"
    local t0 t_main t_splash t_click t_open splash kib
    t0=$(now_ms)
    "$folder/qht" >"$work/qht.log" 2>&1 &
    qht_pid=$!
    main=$(poll_window --name "^Quibo's Hívótár") || give_up
    t_main=$(now_ms)
    # The splash has no title of its own: it is the program's other visible window.
    splash=$(poll_other_window "$main") || give_up
    t_splash=$(now_ms)
    t_click=$(now_ms)
    xdotool mousemove --window "$splash" 100 100 click 3
    poll_window --name "$first_message" >/dev/null || give_up
    t_open=$(now_ms)
    # Answer the boxes: the import offer (OK, then No) and the missing photo file.
    while id=$(xdotool search --onlyvisible --name '^(Információ|Megerősítés|Hiba)$' 2>/dev/null | head -n1); [[ -n $id ]]; do
      [[ $(xdotool getwindowname "$id") == Megerősítés ]] && press "$id" Escape || press "$id" Return
      sleep 0.2
    done
    kib=$(settled_resident_kib "$qht_pid")
    press "$main" Escape
    wait "$qht_pid"
    qht_pid=
    printf '%-26s run %d: main window mapped %5d ms, splash mapped %5d ms after exec; contacts opened %5d ms after the splash closed; resident %6.1f MiB\n' \
      "$name" "$run" $((t_main - t0)) $((t_splash - t0)) $((t_open - t_click)) "$(echo "$kib / 1024" | bc -l)"
  done
}

delivered=$(make_folder delivered 0)
large=$(make_folder large 100000)
rm "$large/Qht_zox_Foto.qh"
run_case "delivered (1 contact)" "$delivered" '^Információ$'
run_case "generated (100 000)" "$large" '^Hiba$'
