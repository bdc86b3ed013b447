#!/bin/sh
# Checks the package's desktop entry and software-centre metadata with the
# tools the desktops themselves trust, and that the two name the same program:
# a warning is as bad as an error, since a software centre may drop an entry
# for either.
#
# usage: check-metadata.sh METAINFO.xml DESKTOP-FILE
set -u

metainfo=$1
desktop=$2
failed=0

fail() {
    echo "FAIL: $*" >&2
    failed=1
}

for tool in appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "FAIL: $tool is not installed" >&2
        exit 1
    }
done

# appstreamcli marks each finding with its level: E errors, W warnings,
# I hints (kept) and P pedantic remarks (not asked for).
if ! report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1); then
    fail "appstreamcli refuses $metainfo"
fi
if printf '%s\n' "$report" | grep -Eq '^[EW]:'; then
    fail "appstreamcli has errors or warnings for $metainfo"
fi
printf '%s\n' "$report"

# desktop-file-validate prints nothing for a clean file.
report=$(desktop-file-validate "$desktop" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$report" ]; then
    printf '%s\n' "$report"
    fail "desktop-file-validate finds problems in $desktop"
fi

# The software centre finds the menu entry by its file name and both show the
# same icon; a renamed file or icon would leave the entry without one.
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$launchable" = "$(basename "$desktop")" ] ||
    fail "the metadata launches '$launchable', the desktop file is $(basename "$desktop")"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$id.desktop" = "$(basename "$desktop")" ] ||
    fail "the metadata's id '$id' does not match the desktop file $(basename "$desktop")"
icon=$(sed -n 's:.*<icon type="stock">\(.*\)</icon>.*:\1:p' "$metainfo")
desktop_icon=$(sed -n 's/^Icon=//p' "$desktop")
if [ -z "$icon" ] || [ "$icon" != "$desktop_icon" ]; then
    fail "the metadata's icon '$icon' differs from the desktop file's '$desktop_icon'"
fi

# The release must carry the version and the date the build filled in.
grep -q '<release version="[0-9][0-9.]*" date="[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]"' "$metainfo" ||
    fail "the metadata's release has no version or date filled in"

[ "$failed" -eq 0 ] && echo "metadata: ok"
exit "$failed"
