#!/bin/bash
# Makes the Debian package from the build, unpacks it into a root of its own and
# checks it as Debian would: the files in their places, the declared
# dependencies, the menu entry, the AppStream metadata, lintian; then runs the
# installed tool and the installed program from there.
# Usage: package_test.sh BUILD_FOLDER   (exit 77: skipped)
set -u

readonly build=$(realpath "${1:?build folder}")

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
# The installed program runs as another user where this is root.
chmod 755 "$work"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/qht_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no single qht_*.deb made"
readonly deb=${debs[0]}

# What apt on a fresh machine brings in: the Qt libraries the executables link,
# and what they find only at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in libqt6widgets6 libqt6svg6 libicu libasound2 qt6-translations-l10n xdg-utils; do
  [[ $depends == *"$wanted"* ]] || fail "Depends lacks $wanted: $depends"
done

readonly root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
readonly app_id=hu.qht.Hivotar
for file in \
    bin/qht bin/qhtable bin/qhtlabels \
    share/qht/Qht_zox.qh share/qht/Qht_zox_Foto.qh share/qht/Qht_zox_Csat.qh share/qht/Qht_zox_Pim.qh \
    share/qht/nn.qh share/qht/NyTemp.qh share/qht/Temp.qh share/qht/qht.wav \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg share/icons/hicolor/48x48/apps/$app_id.png \
    share/icons/hicolor/256x256/apps/$app_id.png \
    share/man/man1/qht.1.gz share/man/man1/qhtable.1.gz share/man/man1/qhtlabels.1.gz \
    share/doc/qht/copyright share/doc/qht/changelog.gz; do
  [[ -f $root/usr/$file ]] || fail "the package lacks /usr/$file"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
  if command -v identify >/dev/null; then
    [[ $(identify -format '%wx%h' "$png") == "${size}x$size" ]] || fail "$png is not $size x $size"
  fi
done

desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate"

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian"
else
  echo "lintian is not installed: not run"
fi

# The installed tool reads the installed data.
"$root/usr/bin/qhtable" check "$root/usr/share/qht/Qht_zox.qh" || fail "the installed qhtable cannot read the delivered database"
"$(dirname "$0")/installed_program_test.sh" "$root"
