#!/bin/bash
# Makes the README's picture again: the built program's main window with the
# sample contacts of docs/minta_nevjegyek.vcf, under an X server of its own.
# Usage: scripts/screenshot.sh [BUILD_FOLDER] [OUT.png]
set -u
cd "$(dirname "$0")/.."
readonly build=$(realpath "${1:-build}")
readonly out=$(realpath "${2:-docs/screenshot.png}")

skip() { echo "cannot make the picture: $*"; exit 1; }
fail() { echo "FAIL: $*"; [[ -s $work/qht.log ]] && cat "$work/qht.log"; exit 1; }
command -v import >/dev/null || skip "ImageMagick's import is not installed"
[[ -x $build/program/qht && -x $build/program/qhtable ]] || skip "build qht and qhtable in $build first"

source scripts/x_session.sh
copy_program_folder "$build/program"
readonly folder=$work/program
"$folder/qhtable" vcard-import "$folder/Qht_zox.qh" docs/minta_nevjegyek.vcf >/dev/null || fail "the import failed"

start_x_session 1024x800x24
LANG=hu_HU.UTF-8 LC_ALL=hu_HU.UTF-8 "$folder/qht" >"$work/qht.log" 2>&1 &
qht_pid=$!
main_window=$(wait_for_window "^Quibo's Hívótár")
# The splash closes by itself after six seconds; the first contact is shown then.
sleep 7
xdotool windowfocus "$main_window" key F3 type --delay 50 "Szab"
sleep 1
import -window "$main_window" "$out" || fail "import could not take the picture"
press "$main_window" Escape
press "$main_window" Escape
wait_for_exit "$qht_pid"
qht_pid=
echo "written: $out"
