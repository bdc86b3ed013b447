#!/bin/bash
# Compares what cheque-cli says it takes (its --help) with its manual page and
# its bash completion, so that a command or an option added to the tool, or
# taken out of it, cannot go unnoticed by either:
#  - the manual page has an entry for each command, whose heading shows the
#    command's options, mentions every option of the usage text, and lists
#    every exit status the usage text gives;
#  - the completion offers exactly the tool's commands, the options taken
#    instead of a command, each command's options (also from a partial word), folders for a DIR, files for a FILE, and
#    files for a command's FILE operand; with the bash-completion package's
#    helpers and without them, and without a word on standard error.
#
# usage: check-cli-documented.sh CHEQUE-CLI MANPAGE COMPLETION-FILE
set -u

cli=$1
page=$2
completion=$3
# The helpers' library, when the bash-completion package is installed.
library=${BASH_COMPLETION_LIBRARY:-/usr/share/bash-completion/bash_completion}

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT

if ! usage=$("$cli" --help); then
    echo "FAIL: '$cli --help' failed" >&2
    exit 1
fi

# The commands: the lines of the usage text that begin with two blanks and a
# name. The synopsis of each: that line up to its description (two blanks),
# and the lines under it that hold only bracketed or parenthesised options
# before any description ("[--program-dir DIR]").
# Printed as "COMMAND OPTION VALUE" (VALUE "-" for a flag) and, for an operand,
# "COMMAND operand NAME".
synopses=$(awk '
    function take(text,    n, w, i, value) {
        sub(/^ +/, "", text)
        sub(/  .*/, "", text)
        n = split(text, w, /[][()| ]+/)
        for (i = 1; i <= n; i++) {
            if (w[i] ~ /^--[a-z]/) {
                value = (i < n && w[i + 1] ~ /^[A-Z][A-Z,]*$/) ? w[i + 1] : "-"
                print command, w[i], value
                if (value != "-") i++
            } else if (i > 1 && w[i] ~ /^[A-Z]+(\.\.\.)?$/) {
                print command, "operand", w[i]
            }
        }
    }
    /^  [a-z]/ { command = $1; take(substr($0, 3)); next }
    command != "" && /^ +[[(]/ {
        match($0, /^ +/)
        rest = substr($0, RLENGTH + 1)
        sub(/  .*/, "", rest)
        if (RLENGTH < 40 && rest ~ /[])]$/) take(rest)
    }
' <<<"$usage")
mapfile -t commands < <(sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p' <<<"$usage")
# The options taken in place of a command ("cheque-cli --help").
mapfile -t lone_options < <(sed -n 's/^\(Usage:\)\{0,1\} *cheque-cli \(--[a-z-]*\)$/\2/p' <<<"$usage")
# Every --option anywhere in the usage text, descriptions included.
mapfile -t all_options < <(grep -oE -- '--[a-z][a-z-]*[a-z]' <<<"$usage" | sort -u)

# A usage text this test cannot read would make every check below pass.
if ((${#commands[@]} < 10 || ${#all_options[@]} < 10 || ${#lone_options[@]} < 1)) || ! grep -q ' operand ' <<<"$synopses"; then
    echo "FAIL: the usage text was not understood; it gave ${#commands[@]} commands:" >&2
    printf '%s\n' "$usage" >&2
    exit 1
fi
echo "usage text: ${#commands[@]} commands, ${#all_options[@]} options"

# --- The manual page --------------------------------------------------------
# Rendered as a reader sees it, wide enough that no entry heading wraps.
manual=$(LC_ALL=C MANWIDTH=400 man -l "$page" 2>/dev/null | col -b)
[[ -n $manual ]] || fail "$page renders nothing"

for command in "${commands[@]}"; do
    heading=$(grep -E -m1 "^       $command( |$)" <<<"$manual")
    if [[ -z $heading ]]; then
        fail "the manual page has no entry for the command '$command'"
        continue
    fi
    while read -r _ option _; do
        [[ " $heading " =~ [^a-z-]${option}[^a-z-] ]] ||
            fail "the manual page's entry for '$command' does not show $option"
    done < <(awk -v c="$command" '$1 == c && $2 ~ /^--/' <<<"$synopses")
done
for option in "${all_options[@]}"; do
    [[ $manual =~ (^|[^a-z-])$option([^a-z-]|$) ]] || fail "the manual page never mentions $option"
done

# The exit statuses the usage text lists ("Exit status: 0 ..., 1 ..., 2 ...")
# each have an entry under EXIT STATUS.
statuses=$(sed -n '/^Exit status:/,$p' <<<"$usage" | tr '\n' ' ' | grep -oE '(status:|,) [0-9]+ ' | grep -oE '[0-9]+')
[[ -n $statuses ]] || fail "the usage text lists no exit status"
exit_section=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$manual")
for status in $statuses; do
    grep -Eq "^       $status( |$)" <<<"$exit_section" ||
        fail "the manual page's EXIT STATUS does not describe $status"
done

# --- The completion ---------------------------------------------------------
# Answers each line of standard input as bash would when Tab is pressed at its
# end: "LINE<TAB>COMPLETIONS". $1: "plain" (the file alone) or "library" (the
# bash-completion package's helpers loaded first).
complete_lines() {
    (
        if [[ $1 == library ]]; then
            # shellcheck disable=SC1090
            source "$library" || exit 1
        fi
        # shellcheck disable=SC1090
        source "$completion" || exit 1
        cd "$scratch/files" || exit 1
        local line words
        while IFS= read -r line; do
            # Words as bash splits them: at blanks and around the '=' of
            # "--name=VALUE" ('=' is one of its word breaks).
            read -ra words <<<"${line//=/ = }"
            [[ $line == *' ' ]] && words+=("")
            COMP_WORDS=("${words[@]}")
            COMP_CWORD=$((${#words[@]} - 1))
            COMP_LINE=$line
            COMP_POINT=${#line}
            COMPREPLY=()
            _cheque_cli
            printf '%s\t%s\n' "$line" "${COMPREPLY[*]}"
        done
    )
}

mkdir -p "$scratch/files/folder"
for name in x.pdf x.csv x.json x.db x.key; do
    : >"$scratch/files/$name"
done

# What to ask, and what each answer must hold.
queries=("cheque-cli " "cheque-cli -")
for command in "${commands[@]}"; do
    queries+=("cheque-cli ${command:0:3}")
done
while read -r command option value; do
    if [[ $option == operand ]]; then
        [[ $value == FILE || $value == PACKAGE ]] && queries+=("cheque-cli $command x")
    else
        queries+=("cheque-cli $command ${option:0:5}" "cheque-cli $command --")
        [[ $value == DIR ]] && queries+=("cheque-cli $command $option " "cheque-cli $command $option=")
        [[ $value == FILE ]] && queries+=("cheque-cli $command $option x")
    fi
done <<<"$synopses"

modes=(plain)
[[ -r $library ]] && modes+=(library)
for mode in "${modes[@]}"; do
    declare -A answer=()
    if ! output=$(printf '%s\n' "${queries[@]}" | sort -u | complete_lines "$mode" 2>"$scratch/err"); then
        fail "[$mode] the completion could not be loaded"
    fi
    if [[ -s $scratch/err ]]; then
        fail "[$mode] the completion wrote on standard error:"
        head -n 20 "$scratch/err" >&2
    fi
    while IFS=$'\t' read -r line replies; do
        answer[$line]=" $replies "
    done <<<"$output"

    # Exactly the tool's commands (and "help", which the tool also takes).
    offered=$(tr ' ' '\n' <<<"${answer["cheque-cli "]}" | grep -v '^$' | grep -vx help | sort)
    expected=$(printf '%s\n' "${commands[@]}" | sort)
    [[ $offered == "$expected" ]] ||
        fail "[$mode] the commands completed differ from the tool's:" $'\n' \
            "$(diff <(echo "$expected") <(echo "$offered") | grep '^[<>]')"
    for option in "${lone_options[@]}"; do
        [[ ${answer["cheque-cli -"]} == *" $option "* ]] ||
            fail "[$mode] 'cheque-cli -' does not offer $option"
    done
    for command in "${commands[@]}"; do
        [[ ${answer["cheque-cli ${command:0:3}"]} == *" $command "* ]] ||
            fail "[$mode] 'cheque-cli ${command:0:3}' does not complete to $command"
    done

    while read -r command option value; do
        if [[ $option == operand ]]; then
            if [[ $value == FILE || $value == PACKAGE ]]; then
                [[ ${answer["cheque-cli $command x"]} =~ \ x\.[a-z]+\  ]] ||
                    fail "[$mode] '$command' does not complete a file for its $value operand"
            fi
            continue
        fi
        [[ ${answer["cheque-cli $command ${option:0:5}"]} == *" $option "* ]] ||
            fail "[$mode] 'cheque-cli $command ${option:0:5}' does not complete to $option"
        [[ ${answer["cheque-cli $command --"]} == *" $option "* ]] ||
            fail "[$mode] 'cheque-cli $command --' does not offer $option"
        if [[ $value == DIR ]]; then
            for query in "cheque-cli $command $option " "cheque-cli $command $option="; do
                [[ ${answer[$query]} == " folder " ]] ||
                    fail "[$mode] '$query' gives '${answer[$query]}', not the folder alone"
            done
        fi
        if [[ $value == FILE ]]; then
            [[ ${answer["cheque-cli $command $option x"]} =~ \ x\.[a-z]+\  ]] ||
                fail "[$mode] '$command $option' does not complete a file"
        fi
    done <<<"$synopses"
    unset answer
done

# Each option of the usage text is in the completion file, even one that is
# only named in a description.
for option in "${all_options[@]}"; do
    grep -q -- "$option\b" "$completion" || fail "the completion never offers $option"
done

((failed == 0)) && echo "manual page and completion agree with the tool (completion: ${modes[*]})"
exit "$failed"
