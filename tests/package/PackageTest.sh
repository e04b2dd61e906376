#!/usr/bin/env bash
# The Debian package as a user gets it: CPack makes it from the build, its file list and
# control fields are checked, lintian finds no errors, the menu entry and the AppStream data
# validate, and it is unpacked (dpkg -x) into a prefix where a new user of the machine starts
# the installed vestrel under the e2e harness, sends the demo mailing and finds the session in
# their own XDG data folder (scenario installed_demo_mailing).
#   PackageTest.sh BUILD_DIR SOURCE_DIR
# Exit 77 (skipped) when a tool is missing; as another user than root, the new user is a
# fresh home folder of the same user.
set -euo pipefail
build=$(cd "$1" && pwd); source=$(cd "$2" && pwd)

for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: missing $tool"; exit 77; }
done

work=$(mktemp -d /tmp/vestrel-package-XXXXXX)
chmod 755 "$work"
user=""
cleanup() {
  if [ -n "$user" ]; then
    pkill -KILL -u "$user" 2>/dev/null || true
    userdel "$user" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

echo "== cpack"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/vestrel_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no package in $work/out"
echo "$(basename "$deb"): $(du -h "$deb" | cut -f1)"

echo "== files"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | sort >"$work/files"
for f in /usr/bin/vestrel /usr/bin/vestrel-cli /usr/bin/vestrel-sandbox \
         /usr/lib/vestrel/vestrel /usr/lib/vestrel/vestrel-cli /usr/lib/vestrel/vestrel-sandbox \
         /usr/lib/vestrel/vestrel_uc.exe /usr/lib/vestrel/translations/qtbase_ru.qm \
         /usr/lib/vestrel/Dll/textseal.dll /usr/lib/vestrel/Dll/sumwords.dll \
         /usr/lib/vestrel/Dll/wordfill.dll /usr/lib/vestrel/Dll/webcall.dll \
         /usr/lib/vestrel/Dll/webcallx.dll /usr/lib/vestrel/Dll/invdoc.dll \
         /usr/lib/vestrel/Dll/invhtml.dll /usr/lib/vestrel/Dll/actdoc.dll \
         /usr/lib/vestrel/Dll/acthtml.dll /usr/lib/vestrel/Dll/auxfive.dll \
         /usr/share/applications/org.vestrel.Vestrel.desktop \
         /usr/share/metainfo/org.vestrel.Vestrel.metainfo.xml \
         /usr/share/icons/hicolor/48x48/apps/org.vestrel.Vestrel.png \
         /usr/share/icons/hicolor/256x256/apps/org.vestrel.Vestrel.png \
         /usr/share/icons/hicolor/scalable/apps/org.vestrel.Vestrel.svg \
         /usr/share/man/man1/vestrel.1.gz /usr/share/doc/vestrel/copyright \
         /usr/share/doc/vestrel/changelog.gz; do
  grep -qx "$f" "$work/files" || fail "the package lacks $f"
done
# Nothing of a user's data, of the tests or of the build tree.
if grep -E '/(Data|Reports|tests|bench|fuzz)(/|$)|\.vsx$|\.sqlite$|\.log$|^/usr/local|^/tmp|^/work' \
     "$work/files"; then
  fail "the package holds the files above, which are not the program's"
fi
grep -v '^/usr' "$work/files" | grep -qv '^/\?$' && fail "files outside /usr: $(grep -v '^/usr' "$work/files")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for d in libqt6widgets6 libcurl4 qt6-qpa-plugins xdg-utils; do
  [[ $depends == *"$d"* ]] || fail "Depends lacks $d"
done

echo "== lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

echo "== unpacked into a prefix"
prefix="$work/root"
dpkg -x "$deb" "$prefix"
desktop-file-validate "$prefix/usr/share/applications/org.vestrel.Vestrel.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/usr/share/metainfo/org.vestrel.Vestrel.metainfo.xml" ||
  fail "appstreamcli validate"

echo "== a new user starts the installed program"
cp -r "$source/tests/e2e" "$work/e2e"
chmod -R a+rX "$work/e2e" "$prefix"
home="$work/home"
run=(/usr/bin/python3 "$work/e2e/run.py" --installed --bin "$prefix/usr/bin"
     installed_demo_mailing)
environment=(env -i "HOME=$home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 LANG=C.UTF-8
             PYTHONDONTWRITEBYTECODE=1)
if [ "$(id -u)" -eq 0 ]; then
  user="vestrel-t$$"
  useradd --no-create-home --home-dir "$home" --shell /bin/sh "$user"
  mkdir -m 700 "$home"
  chown "$user:" "$home"
  set +e; runuser -u "$user" -- "${environment[@]}" USER="$user" "${run[@]}"; code=$?; set -e
  owner=$(stat -c %U "$home/.local/share/vestrel/Data/Sessions/last.vsx" 2>/dev/null || true)
  [ "$code" -ne 0 ] || [ "$owner" = "$user" ] || fail "the session belongs to '$owner'"
else
  mkdir -m 700 "$home"
  set +e; "${environment[@]}" "${run[@]}"; code=$?; set -e
fi
[ "$code" -eq 0 ] || exit "$code"
[ -f "$home/.local/share/vestrel/Data/Sessions/last.vsx" ] ||
  fail "no session in the new user's XDG data folder"
echo "PASSED: package installed, validated and used by a new user"
