# Sourced by scripts/run and scripts/test: installs the Debian 12 packages the build needs, when missing.
VESTREL_PACKAGES="cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libpugixml-dev libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxml2-utils xvfb xauth faketime
  at-spi2-core python3-pyatspi xdotool dbus x11-utils
  libreoffice-writer-nogui libreoffice-calc-nogui libxlsxwriter-dev python3-openpyxl
  libzip-dev libfreexl-dev python3-xlwt
  tinyproxy python3-aiosmtpd mdbtools mdbtools-dev python3-vobject
  dpkg-dev file lintian desktop-file-utils appstream"

vestrel_install_deps() {
  local missing=()
  for p in $VESTREL_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

vestrel_configure_build() {
  # $1 build folder, further arguments go to cmake
  local dir=$1; shift
  # Paths relative to the checkout, so a second clone (CI's) reuses the compiler cache.
  export CCACHE_BASEDIR="$VESTREL_ROOT" CCACHE_NOHASHDIR=true
  cmake -S "$VESTREL_ROOT" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
  cmake --build "$dir" -j "$(nproc)"
}
