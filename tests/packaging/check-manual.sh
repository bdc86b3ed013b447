#!/bin/sh
# Renders each manual page as man(1) shows it to a user, in a plain and in a
# UTF-8 locale, and fails on any warning: a misspelt macro or a line groff
# cannot set is silently mangled on the reader's screen (and Lintian refuses
# the package for it).
#
# usage: check-manual.sh PAGE... (as installed: compressed or not)
set -u

command -v man >/dev/null 2>&1 || {
    echo "FAIL: man is not installed" >&2
    exit 1
}

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
failed=0

for page in "$@"; do
    if [ ! -s "$page" ]; then
        echo "FAIL: $page is missing or empty" >&2
        failed=1
        continue
    fi
    name=$(basename "$page")
    name=${name%.gz}
    name=${name%.*}
    for locale in C C.UTF-8; do
        LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" >"$scratch/out" 2>"$scratch/err"
        status=$?
        if [ "$status" -ne 0 ] || [ -s "$scratch/err" ]; then
            echo "FAIL: $page in $locale: man says (exit $status):" >&2
            head -n 20 "$scratch/err" >&2
            failed=1
        fi
        # A page that renders nothing, or lost its heading, was not read as
        # a manual page at all.
        if ! grep -q '^NAME' "$scratch/out" || ! grep -Eq "^ +$name - " "$scratch/out"; then
            echo "FAIL: $page in $locale: no NAME section naming $name" >&2
            failed=1
        fi
    done
    # groff with every warning on, the stricter reading.
    if command -v groff >/dev/null 2>&1; then
        case $page in
        *.gz) gzip -dc "$page" >"$scratch/page" ;;
        *) cp "$page" "$scratch/page" ;;
        esac
        if ! groff -ww -man -z "$scratch/page" 2>"$scratch/err" || [ -s "$scratch/err" ]; then
            echo "FAIL: $page: groff warns:" >&2
            head -n 20 "$scratch/err" >&2
            failed=1
        fi
    fi
done

[ "$failed" -eq 0 ] && echo "manual pages: ok"
exit "$failed"
