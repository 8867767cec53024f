#!/bin/sh
# Starts the built program in a copy of its program folder on a virtual X
# display, adds a contact with the keyboard alone (F8, the name, F12), ends the
# program with Esc, and checks the database file with qhtable.
# usage: new_contact_e2e.sh PROGRAM_FOLDER
# Exits 77 (skipped) when Xvfb, xdotool or setxkbmap is missing.
set -u

program_folder=$1
for tool in Xvfb xdotool setxkbmap; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
qht_pid=
finish() {
  [ -n "$qht_pid" ] && kill "$qht_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# The server picks a free display itself and tells its number.
# -noreset: the keyboard layout set below must outlive the short-lived clients.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
tries=0
until [ -s "$work/display" ] && xdotool getmouselocation >/dev/null 2>&1; do
  [ -s "$work/display" ] && export DISPLAY=":$(cat "$work/display")"
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "the virtual display did not start"
  sleep 0.1
done

# A Hungarian keyboard holds the accented letters on keys of their own. Without
# it xdotool would map each one onto a spare key for a moment, and a busy
# program could read that key after the mapping has gone, losing the letter.
setxkbmap hu || fail "cannot set the Hungarian keyboard layout"

cp -r "$program_folder" "$work/program"
rm -f "$work/program/QHT.ini"
(cd "$work" && exec ./program/qht >"$work/qht.log" 2>&1) &
qht_pid=$!

# Waits (generously) for a visible window of that exact title and gives it the keyboard.
focus_window() {
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
  [ -n "$window" ] || fail "no window \"$1\""
  xdotool windowfocus --sync "$window" || fail "cannot focus \"$1\""
}

# The delivered database holds only the sample contact, so the import is offered: OK, then No.
focus_window "Információ"
xdotool key Return
focus_window "Megerősítés"
xdotool key Escape
main_title="Quibo's Hívótár Z.E.T."
focus_window "$main_title"
# The offer's boxes are gone once the window has the keyboard again.
while xdotool search --onlyvisible --name "^Megerősítés\$" >/dev/null 2>&1; do sleep 0.1; done
focus_window "$main_title"

# Each key's work ends before the next key: a busy machine must not reorder them.
settle() { sleep 0.5; }
xdotool key F8
settle
xdotool type --delay 20 "Próba Dénes"
settle
xdotool key F12
settle
xdotool key Escape
tries=0
while kill -0 "$qht_pid" 2>/dev/null; do
  tries=$((tries + 1))
  [ $tries -gt 300 ] && fail "the program did not end on Esc"
  sleep 0.1
done
qht_pid=

dump=$(LC_ALL=C.UTF-8 "$work/program/qhtable" dump "$work/program/Qht_zox.qh" --order Azon) || fail "cannot read the database"
echo "$dump"
printf '%s\n' "$dump" | grep -q "^Minta Elek	.*	1\$" || fail "the sample contact is missing"
printf '%s\n' "$dump" | grep -q "^Próba Dénes	.*	2\$" || fail "the new contact is not in the file with Azon 2"
[ "$(printf '%s\n' "$dump" | wc -l)" -eq 3 ] || fail "expected the header and two contacts"
[ -f "$work/program/QHT.ini" ] || fail "the settings were not written at the end"
echo "PASS"
