#!/bin/bash
# The built program in a copy of its program folder, under an X server of its
# own: it starts, offers the import for the delivered sample database (OK, then
# No), closes on Esc, and leaves a settings file with the database it had open,
# its window size and its grid columns.
# Usage: end_to_end_test.sh PROGRAM_FOLDER   (exit 77: skipped)
set -u

readonly program_dir=${1:?program folder}

skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  [[ -s ${work:-}/qht.log ]] && { echo "--- program output:"; cat "$work/qht.log"; }
  exit 1
}
[[ -x $program_dir/qht ]] || fail "no program in $program_dir"

source "$(dirname "$0")/../../scripts/x_session.sh"
copy_program_folder "$program_dir"
readonly folder=$work/program

start_x_session
"$folder/qht" >"$work/qht.log" 2>&1 &
qht_pid=$!

main_window=$(wait_for_window "^Quibo's Hívótár")
# The delivered database holds only the sample contact: the import is offered.
press "$(wait_for_window '^Információ$')" Return
press "$(wait_for_window '^Megerősítés$')" Escape
wait_until_gone '^Megerősítés$'
press "$main_window" Escape
wait_for_exit "$qht_pid"
qht_pid=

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
