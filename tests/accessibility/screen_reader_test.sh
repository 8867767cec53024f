#!/bin/bash
# What a screen reader finds of the program, under an X server and a session
# bus of its own with the accessibility bus: every focusable control of the
# main window, a note, the settings dialog and the label window has a name,
# and a contact's landline is found and read through the tree alone.
# Usage: screen_reader_test.sh PROGRAM_FOLDER   (exit 77: skipped)
set -u

readonly program_dir=$(realpath "${1:?program folder}")
readonly here=$(realpath "$(dirname "$0")")
readonly python=/usr/bin/python3

skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  [[ -s ${work:-}/qht.log ]] && { echo "--- program output:"; cat "$work/qht.log"; }
  exit 1
}

command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || skip "at-spi2-core is not installed"
$python -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
[[ -x $program_dir/qht && -x $program_dir/qhtable ]] || fail "no program in $program_dir"
# A session bus of its own, which starts the accessibility bus when asked.
[[ -n ${QHT_OWN_SESSION_BUS:-} ]] || QHT_OWN_SESSION_BUS=1 exec dbus-run-session -- "$0" "$@"

source "$here/../../scripts/x_session.sh"
copy_program_folder "$program_dir"
readonly folder=$work/program
"$folder/qhtable" vcard-import "$folder/Qht_zox.qh" "$here/../../docs/minta_nevjegyek.vcf" >/dev/null ||
  fail "the sample contacts could not be imported"
# A reminder of no contact, due long ago: its note comes up at the start.
printf 'CETLI_1\t1\t0\t\t40\t40\t200\t\t2000-01-01\t120\t\t255\t\t\t\n' | "$folder/qhtable" append "$folder/Qht_zox_Pim.qh" ||
  fail "the reminder could not be added"

start_x_session
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$folder/qht" >"$work/qht.log" 2>&1 &
qht_pid=$!
main_window=$(wait_for_window "^Quibo's Hívótár")
reader() { $python "$here/screen_reader.py" "$@" || fail "screen reader: $*"; }

reader check "Quibo's Hívótár Z.E.T."
reader check "Emlékeztető"
xdotool windowfocus "$main_window" key alt+b
wait_for_window '^Beállítások$' >/dev/null
reader check "Beállítások"
press "$(wait_for_window '^Beállítások$')" Escape
wait_until_gone '^Beállítások$'
xdotool windowfocus "$main_window" key alt+n e
wait_for_window '^Etikett nyomtatás$' >/dev/null
reader check "Etikett nyomtatás"
press "$(wait_for_window '^Etikett nyomtatás$')" Escape
wait_until_gone '^Etikett nyomtatás$'

landline=$(reader phone "Szabó Csilla")
[[ $landline == "+36 62 555 010" ]] || fail "the landline of Szabó Csilla read as \"$landline\""

press "$main_window" Escape
wait_for_exit "$qht_pid"
qht_pid=
echo "PASS"
