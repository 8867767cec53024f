#!/bin/bash
# The installed program under an X server of its own, run by a user who may
# not write its folder: it starts from the data installed with it, a contact
# added with F8 and F12 lands in $XDG_DATA_HOME/qht/, the settings in
# $XDG_CONFIG_HOME/qht/, and nothing is written beside the program.
# Usage: installed_program_test.sh ROOT   (the program is ROOT/usr/bin/qht; exit 77: skipped)
set -u

readonly root=$(realpath "${1:?root of the installed files}")
readonly bin=$root/usr/bin

skip() { echo "SKIP: $*"; exit 77; }
fail() {
  [[ -n ${DISPLAY:-} && -n ${QHT_FAIL_PICTURE:-} ]] && import -window root "$QHT_FAIL_PICTURE"
  echo "FAIL: $*"
  [[ -s ${work:-}/qht.log ]] && { echo "--- program output:"; cat "$work/qht.log"; }
  exit 1
}
[[ -x $bin/qht && -x $bin/qhtable ]] || fail "no installed program in $bin"

source "$(dirname "$0")/../scripts/x_session.sh"
chmod 755 "$work"
trap '[[ $(id -u) != 0 ]] && chmod u+w "$bin"; end_x_session' EXIT

readonly home=$work/home
mkdir -p "$home"
# The user: root would write anywhere, so root runs the program as nobody.
if [[ $(id -u) == 0 ]]; then
  command -v setpriv >/dev/null || skip "setpriv is not installed"
  chown 65534:65534 "$home"
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
else
  chmod a-w "$bin"
  as_user() { "$@"; }
fi
as_user test -w "$bin" && fail "the user may write $bin"

export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
unset XDG_RUNTIME_DIR XDG_DATA_DIRS
readonly data=$XDG_DATA_HOME/qht config=$XDG_CONFIG_HOME/qht
touch "$work/before"

start_x_session
as_user "$bin/qht" >"$work/qht.log" 2>&1 &
qht_pid=$!

main_window=$(wait_for_window "^Quibo's Hívótár")
# The delivered database holds only the sample contact: the import is offered (OK, then No).
press "$(wait_for_window '^Információ$')" Return
press "$(wait_for_window '^Megerősítés$')" Escape
wait_until_gone '^Megerősítés$'
# The start opens the side tables after the question; nothing on screen tells when it is done.
sleep 1
press "$main_window" F8
xdotool windowfocus "$main_window" type --delay 30 "Teszt Aladar"
press "$main_window" F12
saved() { "$bin/qhtable" find "$data/Qht_zox.qh" Nev "Teszt Aladar" >/dev/null 2>&1; }
for ((i = 0; i < wait_seconds * 10; ++i)); do
  saved && break
  sleep 0.1
done
saved || fail "the new contact is not in $data/Qht_zox.qh"
press "$main_window" Escape
wait_for_exit "$qht_pid"
qht_pid=

[[ -z $(find "$root/usr" -newer "$work/before" -print -quit) ]] ||
  fail "files written under $root/usr: $(find "$root/usr" -newer "$work/before")"
for name in Qht_zox.qh Qht_zox_Foto.qh Qht_zox_Csat.qh Qht_zox_Pim.qh nn.qh NyTemp.qh Temp.qh qht.wav; do
  [[ -f $data/$name ]] || fail "$name was not copied into $data"
done
[[ $(stat -c %a "$data") == 700 ]] || fail "$data may be read by others: $(stat -c %a "$data")"
"$bin/qhtable" find "$root/usr/share/qht/Qht_zox.qh" Nev "Teszt Aladar" >/dev/null &&
  fail "the new contact went into the installed database"

readonly ini=$config/QHT.ini
[[ -f $ini ]] || fail "no settings file in $config"
grep -q "^Utolso=$data/Qht_zox.qh"$'\r'"\?$" "$ini" || fail "the settings do not remember $data/Qht_zox.qh: $(grep Utolso "$ini")"
echo "PASS"
