#!/usr/bin/env bash
# Installs the Debian package on this machine, uses it as a new user would and
# removes it again:
#  - `delvan-cheque --version`, `cheque-cli --version` and `cheque-cli words`;
#  - the program on a display of its own through its login as a user who never
#    ran it: his data folder is made, the delivered cheque.db copied there and
#    worked on, and nothing under the program's installed folder changes;
#  - the package removed: none of its files is left, the user's data stays.
# Needs root (it runs apt-get and makes a user): CI runs as root. Elsewhere it
# skips (exit 77) unless CI is set.
#
# Usage: install-package.sh PACKAGE.deb VERSION
set -euo pipefail

deb="$(realpath "$1")"
version="$2"
skip() {
  echo "[  SKIPPED ] $*"
  if [ -n "${CI:-}" ]; then exit 1; fi
  exit 77
}
fail() { echo "FAILED: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "installing the package needs root"
[ -f "$deb" ] || fail "no package at $deb (scripts/setup.sh package makes it)"
for tool in apt-get useradd runuser xvfb-run xdotool sqlite3; do
  command -v "$tool" > /dev/null || skip "$tool is not installed"
done
if dpkg-query -W -f='${Status}' delvan-cheque 2>/dev/null | grep -q 'install ok installed'; then
  skip "delvan-cheque is already installed on this machine; this test installs and removes it"
fi

user="chqtest$$"
cleanup() {
  if dpkg-query -W -f='${Status}' delvan-cheque 2>/dev/null | grep -q 'installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq delvan-cheque > /dev/null 2>&1 || true
  fi
  if id "$user" > /dev/null 2>&1; then userdel -r "$user" > /dev/null 2>&1 || true; fi
}
trap cleanup EXIT

echo "== install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" > /dev/null
mapfile -t installed < <(dpkg -L delvan-cheque)
prefix=/usr/lib/delvan-cheque
[ -f "$prefix/packaged" ] || fail "$prefix/packaged is not installed"
[ "$(readlink -f /usr/bin/delvan-cheque)" = "$prefix/Delvan_Tarsim_Cheque" ] || fail "/usr/bin/delvan-cheque does not lead to the program"
[ "$(readlink -f /usr/bin/cheque-cli)" = "$prefix/cheque-cli" ] || fail "/usr/bin/cheque-cli does not lead to cheque-cli"

echo "== versions and words"
[ "$(delvan-cheque --version)" = "delvan-cheque $version" ] || fail "delvan-cheque --version says '$(delvan-cheque --version)'"
[ "$(cheque-cli --version)" = "cheque-cli $version" ] || fail "cheque-cli --version says '$(cheque-cli --version)'"
words="$(cheque-cli words 1500000)"
[ "$words" = "يک ميليون وپانصدهزار" ] || fail "cheque-cli words 1500000 says '$words'"

echo "== first start of a new user"
useradd -m -s /bin/bash "$user"
home="$(getent passwd "$user" | cut -d: -f6)"
data="$home/.local/share/delvan-cheque"
[ ! -e "$data" ] || fail "$data is there before the first start"
# The user's session: a display with a window manager, the program started,
# the first-run notice answered, the login typed (admin and the delivered
# password), and the main window waited for.
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  CHEQUE_CREDENTIAL_BACKEND=sealed \
  xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
    set -u
    mkdir -p -m 700 "$HOME/.run"
    export XDG_RUNTIME_DIR="$HOME/.run"
    openbox > /dev/null 2>&1 &
    delvan-cheque > "$HOME/program.log" 2>&1 &
    program=$!
    login=$(timeout 60 xdotool search --sync --onlyvisible --name "ورود به نرم افزار" | head -1)
    [ -n "$login" ] || { echo "no login window"; cat "$HOME/program.log"; exit 1; }
    xdotool windowactivate --sync "$login" > /dev/null 2>&1 || true
    sleep 1
    # The first-run notice comes first: the delivered password is still in
    # use. Then the login, where Enter in a field moves on and the focused OK
    # button takes it as a press.
    xdotool key Return
    sleep 2
    xdotool type --delay 60 admin
    xdotool key Tab
    xdotool type --delay 60 1234
    xdotool key Tab Return
    # The main window, maximised, is on the screen.
    found=""
    for _ in $(seq 1 90); do
      for window in $(xdotool search --onlyvisible --name "^نرم افزار صدور چک$" 2> /dev/null); do
        width=$(xdotool getwindowgeometry --shell "$window" | sed -n "s/^WIDTH=//p")
        if [ "${width:-0}" -ge 1000 ]; then found=1; fi
      done
      [ -n "$found" ] && break
      sleep 0.5
    done
    sleep 2
    kill -TERM "$program" 2> /dev/null
    wait "$program" 2> /dev/null
    [ -n "$found" ] || { echo "the main window did not appear"; cat "$HOME/program.log"; exit 1; }
  ' || fail "the program did not come through its login"

[ -d "$data" ] || fail "the data folder $data was not made"
[ "$(stat -c %U "$data/cheque.db")" = "$user" ] || fail "the user's cheque.db is not his"
[ "$(stat -c %a "$data")" = "700" ] || fail "the data folder is open to others: $(stat -c %a "$data")"
runs="$(sqlite3 "$data/cheque.db" "select var_value from parameter where var_name = 'run_num'")"
[ "$runs" = "1" ] || fail "the start was not counted in the user's database (run_num '$runs')"
[ -f "$data/ChequePic/خالي.jpg" ] || fail "the delivered cheque pictures were not copied"

echo "== the installed files are as delivered"
dpkg --verify delvan-cheque || fail "an installed file changed"
extra="$(comm -13 <(printf '%s\n' "${installed[@]}" | sort) <(find "$prefix" | sort))"
[ -z "$extra" ] || fail "the program wrote into its installed folder: $extra"

echo "== remove"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq delvan-cheque > /dev/null
for path in "${installed[@]}"; do
  # Folders the package shares with others (/usr/bin, /usr/share/...) stay.
  if [ -e "$path" ] && [ ! -d "$path" ]; then fail "$path is left after the removal"; fi
done
[ ! -e "$prefix" ] || fail "$prefix is left after the removal"
[ -f "$data/cheque.db" ] || fail "the removal took the user's data"
echo "ok"
