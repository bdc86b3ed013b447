#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs (only the missing ones,
# without questions), then configures and builds into build/.
# Used by both commands of the README: `scripts/setup.sh run` and
# `scripts/setup.sh test`; `scripts/setup.sh package` makes the Debian
# package build/delvan-cheque_<version>_<arch>.deb.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CHEQUE_BUILD_DIR:-$here/build}"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
  # Qt Charts; its CMake files need Qt OpenGL's, which Debian 12 packs apart
  qt6-charts-dev libqt6opengl6-dev
  # the office's shared database: libpq, and the server the tests start and end
  libpq-dev postgresql-15 postgresql-client-15
  libsqlite3-dev sqlite3 libgcrypt20-dev libxlsxwriter-dev libzip-dev libsodium-dev libqrencode-dev
  qtkeychain-qt6-dev libsecret-1-dev libicu-dev libx11-dev
  fp-utils libchm-dev
  fonts-noto-core fonts-farsiweb
  libgtest-dev libgmock-dev libbenchmark-dev poppler-utils zbar-tools
  xvfb xauth openbox xdotool
  # the Debian package: its platform plugin for Wayland, the icon's pictures,
  # and the checks of the package, its metadata and its desktop entry
  qt6-wayland librsvg2-bin lintian appstream desktop-file-utils man-db groff-base
  # the private session bus of the desktop notifications' test
  dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CHEQUE_BUILD_TYPE:-RelWithDebInfo}"
cmake --build "$build" --parallel "$(nproc)"

program_dir="$build/program"
case "${1:-build}" in
  build) ;;
  run)
    shift
    exec "$program_dir/Delvan_Tarsim_Cheque" "$@"
    ;;
  package)
    cmake --build "$build" --target package
    ls "$build"/delvan-cheque_*.deb
    ;;
  test)
    # The package's own tests (lintian, install and removal) need it made.
    cmake --build "$build" --target package
    cd "$build"
    # A throwaway PostgreSQL cluster for the run, ended with it: the server
    # tests make their databases on it through libpq's PG* variables.
    exec pg_virtualenv -t ctest --output-on-failure --parallel "$(nproc)"
    ;;
  bench)
    # Only the programs: the build also leaves bench_*_autogen folders there.
    for b in "$build"/bench/bench_*; do
      if [ -f "$b" ] && [ -x "$b" ]; then
        # The server's benchmark on a throwaway cluster of its own.
        if [ "$(basename "$b")" = bench_server ]; then pg_virtualenv -t "$b"; else "$b"; fi
      fi
    done
    ;;
  *) echo "usage: $0 [build|run|test|bench|package]" >&2; exit 2 ;;
esac
