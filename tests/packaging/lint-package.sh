#!/usr/bin/env bash
# lintian on the Debian package: no error. The package is made by
# `scripts/setup.sh package` (and before the tests by `scripts/setup.sh test`);
# without it the test skips (exit 77), and fails under CI.
set -euo pipefail
deb="$1"
if [ ! -f "$deb" ]; then
  echo "[  SKIPPED ] no package at $deb: scripts/setup.sh package makes it"
  if [ -n "${CI:-}" ]; then exit 1; fi
  exit 77
fi
command -v lintian > /dev/null || { echo "lintian is not installed" >&2; exit 1; }
# Everything is shown, so that a warning is seen; only an error fails.
lintian --fail-on error --display-info --tag-display-limit 0 "$deb"
