#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks brindle-rtf's output, exit status and messages. Argument: the program.
set -u
rtf=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
header='{\rtf1\ansi\ansicpg1252\deff0\deftab720{\fonttbl{\f0\fswiss MS Sans Serif}}{\colortbl\red0\green0\blue0;\red0\green0\blue128;\red128\green0\blue128;\red0\green128\blue0;}\deflang1033\pard\plain\f0\fs20 '

# expect NAME STATUS STDOUT STDERR-PATTERN -- ARGS... (an empty pattern: nothing on stderr)
expect() {
    name=$1 status=$2 out=$3 err=$4
    shift 5
    timeout 20 "$rtf" "$@" >"$dir/out" 2>"$dir/err"
    got=$?
    if [ -z "$err" ]; then
        errOk=$([ -s "$dir/err" ] && echo no || echo yes)
    else
        errOk=$(grep -q -e "$err" "$dir/err" && echo yes || echo no)
    fi
    if [ "$got" != "$status" ] || [ "$(cat "$dir/out"; echo x)" != "${out}x" ] || [ "$errOk" = no ]; then
        printf 'FAIL %s: status %s, stdout [%s], stderr [%s]\n' "$name" "$got" "$(cat "$dir/out")" \
            "$(cat "$dir/err")"
        failures=$((failures + 1))
    fi
}

printf '<B>x</B>\r\n' >"$dir/a.HTM"
printf 'p { }' >"$dir/s.css"
printf 'p { }' >"$dir/s.txt"
printf '<i>a\000<b>' >"$dir/nul.html"
head -c 5000 /dev/zero | tr '\0' a >"$dir/long.css"
mkfifo "$dir/fifo.html"
ln -s /dev/zero "$dir/zero.html"
# The same page in UTF-16 little- and big-endian, with an e acute and a character outside the
# basic plane.
printf '\377\376<\000B\000>\000\351\000=\330\000\336<\000/\000B\000>\000' >"$dir/le.html"
printf '\376\377\000<\000B\000>\000\351\330=\336\000\000<\000/\000B\000>' >"$dir/be.html"

expect body 0 '{\fs18\b <B>}x{\fs18\b </B>}\par ' '' -- --body "$dir/a.HTM"
expect document 0 "$header"'{\fs18\b <B>}x{\fs18\b </B>}\par }' '' -- "$dir/a.HTM"
expect css 0 '{\fs18\cf0\b p} {\fs18\cf2 \{ \}}' '' -- --body "$dir/s.css"
expect forced-css 0 '{\fs18\cf0\b p} {\fs18\cf2 \{ \}}' '' -- --css --body "$dir/s.txt"
expect forced-html 0 'p \{ \}' '' -- --body --html "$dir/s.css"
expect zero-byte 0 '{\fs18\b <i>}a' '' -- --body "$dir/nul.html"
expect long-line 0 "{\\fs18\\cf0\\b $(head -c 5000 /dev/zero | tr '\0' a)}" '' -- --body "$dir/long.css"
# UTF-16 is read as UTF-8 text, as the editor reads it; FIFOs and devices are refused at once.
utf16='{\fs18\b <B>}\u233 ?\u-10179 ?\u-8704 ?{\fs18\b </B>}'
expect utf16-le 0 "$utf16" '' -- --body "$dir/le.html"
expect utf16-be 0 "$utf16" '' -- --body "$dir/be.html"
expect fifo 1 '' 'not a regular file' -- --body "$dir/fifo.html"
expect device 1 '' 'not a regular file' -- --body "$dir/zero.html"
expect plain-extension 2 '' 'no colouring' -- "$dir/s.txt"
expect missing-file 1 '' 'No such file' -- --body "$dir/none.htm"
expect no-file 2 '' 'usage' --
expect two-syntaxes 2 '' 'usage' -- --html --css "$dir/s.css"
expect unknown-option 2 '' 'usage' -- --rtf "$dir/s.css"

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
