#!/bin/bash
# The built program in a copy of its program folder, under an X server of its
# own: it starts, offers the import for the delivered sample database (OK, then
# No), closes on Esc, and leaves a settings file with the database it had open,
# its window size and its grid columns.
# Usage: end_to_end_test.sh PROGRAM_FOLDER   (exit 77: skipped)
set -u

readonly program_dir=${1:?program folder}
readonly wait_seconds=60

skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  [[ -s ${work:-}/qht.log ]] && { echo "--- program output:"; cat "$work/qht.log"; }
  exit 1
}

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[[ -x $program_dir/qht ]] || fail "no program in $program_dir"

work=$(realpath "$(mktemp -d)")
xvfb_pid=
qht_pid=
cleanup() {
  [[ -n $qht_pid ]] && kill "$qht_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The program folder is where the executable lies, so the copy is a program folder of its own.
readonly folder=$work/program
cp -r "$program_dir" "$folder"
rm -f "$folder/QHT.ini"

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < wait_seconds * 10; ++i)); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || skip "Xvfb does not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[[ -s $work/display ]] || skip "Xvfb gave no display"
export DISPLAY=:$(head -n1 "$work/display")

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

# Without a window manager nobody hands out the focus: give it, then type.
press() { xdotool windowfocus "$1" key "$2"; }

"$folder/qht" >"$work/qht.log" 2>&1 &
qht_pid=$!

main_window=$(wait_for_window "^Quibo's Hívótár")
# The delivered database holds only the sample contact: the import is offered.
press "$(wait_for_window '^Információ$')" Return
press "$(wait_for_window '^Megerősítés$')" Escape
wait_until_gone '^Megerősítés$'
press "$main_window" Escape

for ((i = 0; i < wait_seconds * 10; ++i)); do
  kill -0 "$qht_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$qht_pid" 2>/dev/null && fail "the program did not end on Esc"
wait "$qht_pid"
status=$?
qht_pid=
((status == 0)) || fail "the program ended with status $status"

readonly ini=$folder/QHT.ini
[[ -f $ini ]] || fail "no QHT.ini written"
# The value of key $2 in section $1 of the settings file (CRLF lines).
ini_value() {
  tr -d '\r' <"$ini" | awk -v section="[$1]" -v key="$2" '
    /^\[/ { in_section = ($0 == section); next }
    in_section && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }'
}
expect_value() {
  local actual
  actual=$(ini_value "$1" "$2")
  [[ $actual == "$3" ]] || fail "[$1] $2 is \"$actual\", expected \"$3\""
}
expect_value Adatbazis Utolso "$folder/Qht_zox.qh"
expect_value Ablak Szelesseg 635
expect_value Ablak Magassag 700
expect_value Racs Poz12 Megjegyzes
echo "PASS"
