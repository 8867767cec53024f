#!/bin/bash
# The Debian package as a person meets it on a fresh Debian 12: a bookworm
# system made anew, the package installed there with apt, which must bring in
# everything it needs. Inside that system every library of the installed
# executables and of Qt's plugins resolves, the tools answer, and the installed
# program starts and keeps a contact under an X server of its own
# (packaging/installed_program_test.sh, run as a user who may not write /usr).
# Needs root, mmdebstrap and a reachable Debian mirror; downloads about 150 MB
# and takes some minutes, so it is run by hand, not by scripts/test.sh.
# Usage: scripts/fresh_install_test.sh [BUILD_FOLDER]   (exit 77: skipped)
set -u

readonly project=$(cd "$(dirname "$0")/.." && pwd)
readonly build=$(realpath "${1:-$project/build}")
readonly mirror=${QHT_DEBIAN_MIRROR:-http://deb.debian.org/debian}
readonly security_mirror=${QHT_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[[ $(id -u) == 0 ]] || skip "making a Debian system needs root"
command -v mmdebstrap >/dev/null || skip "mmdebstrap is not installed (Debian package mmdebstrap)"
[[ -f $build/CPackConfig.cmake ]] || fail "no configured build in $build"
host=${mirror#*://}
host=${host%%/*}
timeout 10 bash -c "exec 3<>/dev/tcp/$host/80" 2>/dev/null || skip "the Debian mirror $host cannot be reached"

work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
readonly inside=$work/inside
mkdir -p "$inside/packaging" "$inside/scripts"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
cp "$work"/out/qht_*.deb "$inside/" || fail "cpack made no qht_*.deb"
cp "$project/packaging/installed_program_test.sh" "$inside/packaging/"
cp "$project/scripts/x_session.sh" "$inside/scripts/"

cat >"$inside/check.sh" <<'INSIDE'
set -eu
export DEBIAN_FRONTEND=noninteractive
cd /root/inside
fail() { echo "FAIL: $*"; exit 1; }
echo "--- apt install ./qht_*.deb"
apt-get install -y --no-install-recommends ./qht_*.deb
echo "--- every library resolves"
plugins=$(find /usr/lib/x86_64-linux-gnu/qt6/plugins -name '*.so')
for file in /usr/bin/qht /usr/bin/qhtable /usr/bin/qhtlabels $plugins; do
  missing=$(ldd "$file" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$file: $missing"
done
echo "--- the tools answer"
qhtable --help >/dev/null
qhtlabels --help >/dev/null
qhtable check /usr/share/qht/Qht_zox.qh
qhtlabels /usr/share/qht/Qht_zox.qh /tmp/labels.pdf
fc-list | grep -q . || fail "no font: the program's windows would show no text"
echo "--- the installed program, as a user"
apt-get install -y --no-install-recommends xvfb xauth xdotool >/dev/null
bash packaging/installed_program_test.sh /
INSIDE

echo "Making a fresh Debian 12 in $work/system ..."
mmdebstrap --variant=apt --include=ca-certificates \
  --customize-hook="copy-in $inside /root" \
  --customize-hook='chroot "$1" bash /root/inside/check.sh' \
  bookworm "$work/system" \
  "deb $mirror bookworm main" "deb $mirror bookworm-updates main" \
  "deb $security_mirror bookworm-security main" || fail "the package does not install or run on a fresh Debian 12"
echo "PASS"
