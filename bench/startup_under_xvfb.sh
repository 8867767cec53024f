#!/bin/bash
# Start-up figures of the real program under an X server of its own: from
# exec to the main window mapped, to the splash mapped, and to the first
# contact shown, with the time from closing the splash (right click) to the
# first contact apart; and the resident memory once started. One database
# holds one contact, as the delivered one does (a generated contact, so that
# no import offer stops the start), the other 100 000. The first contact is
# seen by the note of a reminder of no contact, due long ago, which the start
# brings up once the first contact is current.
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
# Polls for a visible window of the program other than the ones given; prints its id.
poll_other_window() {
  local deadline=$(($(now_ms) + timeout_s * 1000)) id
  while (($(now_ms) < deadline)); do
    for id in $(xdotool search --onlyvisible --classname '^qht$' 2>/dev/null); do
      [[ " $* " != *" $id "* ]] && { echo "$id"; return 0; }
    done
    sleep 0.01
  done
  echo "timed out waiting for another window" >&2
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
  cp "$build/program/qht" "$folder/"
  echo "$folder"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs one case `runs` times; the exec → first contact times go to the file $work/<name>.ms.
run_case() {
  local name=$1 folder=$2 label=$3
  for ((run = 1; run <= runs; ++run)); do
    rm -f "$folder/QHT.ini"
    local t0 t_main t_splash t_click t_shown main splash kib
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
    poll_other_window "$main" "$splash" >/dev/null || give_up
    t_shown=$(now_ms)
    kib=$(settled_resident_kib "$qht_pid")
    press "$main" Escape
    wait "$qht_pid"
    qht_pid=
    echo $((t_shown - t0)) >>"$work/$name.ms"
    printf '%-22s run %d: main window mapped %5d ms, splash mapped %5d ms, first contact shown %5d ms after exec (%5d ms after the splash closed); resident %6.1f MiB\n' \
      "$label" "$run" $((t_main - t0)) $((t_splash - t0)) $((t_shown - t0)) $((t_shown - t_click)) \
      "$(echo "$kib / 1024" | bc -l)"
  done
}

one=$(make_folder one 1)
large=$(make_folder large 100000)
run_case one "$one" "1 contact"
run_case large "$large" "100 000 contacts"
one_ms=$(median <"$work/one.ms")
large_ms=$(median <"$work/large.ms")
printf 'exec to first contact shown (median of %d): 1 contact %d ms, 100 000 contacts %d ms, ratio %.2fx (target 1.5x)\n' \
  "$runs" "$one_ms" "$large_ms" "$(echo "$large_ms / $one_ms" | bc -l)"
