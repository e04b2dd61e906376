#!/bin/sh
# The program updater started by Vestrel's "Обновить программу до версии ...": opens the
# maker's download page with the desktop, where the new version is fetched and installed.
# With $VESTREL_NO_OPEN set (tests, scripted runs) it only prints the page it would open.
url="https://www.vestrel.example/download"
if [ -n "${VESTREL_NO_OPEN}" ]; then
    echo "vestrel_uc: open ${url}"
    exit 0
fi
if command -v xdg-open >/dev/null 2>&1; then
    exec xdg-open "${url}"
fi
echo "vestrel_uc: no desktop opener (xdg-open) found; download the update from ${url}" >&2
exit 1
