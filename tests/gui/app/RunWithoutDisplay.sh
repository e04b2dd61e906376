#!/usr/bin/env bash
# scripts/run in a shell without a display says that Vestrel needs a graphical session and
# offers scripts/run --vnc, before it installs or builds anything, and fails.
set -u
root=$1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/scripts/run" 2>&1)
status=$?
fail() { echo "FAIL: $1"; echo "--- output:"; echo "$out"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
grep -q "Vestrel is a desktop program" <<<"$out" || fail "no plain statement"
grep -q "needs a graphical session" <<<"$out" || fail "does not name the need"
grep -q "scripts/run --vnc" <<<"$out" || fail "does not offer --vnc"
grep -q "127.0.0.1:5900" <<<"$out" || fail "does not name the address"
grep -qi "reinstall\|Installing\|cmake" <<<"$out" && fail "went on to install or build"
echo "ok"
