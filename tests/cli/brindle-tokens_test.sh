#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that brindle-tokens reads files as the editor does: a UTF-16 file gives the tokens of
# the same text in UTF-8, and a FIFO or a device is refused at once. Argument: the program.
set -u
tokens=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
    printf 'FAIL %s\n' "$*"
    failures=$((failures + 1))
}

printf '<B>\303\251</B>' >"$dir/utf8.html"
printf '\377\376<\000B\000>\000\351\000<\000/\000B\000>\000' >"$dir/le.html"
printf '\376\377\000<\000B\000>\000\351\000<\000/\000B\000>' >"$dir/be.html"
mkfifo "$dir/fifo.html"
ln -s /dev/zero "$dir/zero.html"

timeout 20 "$tokens" --parser html "$dir/utf8.html" >"$dir/want" || fail "utf8: status $?"
for f in le be; do
    timeout 20 "$tokens" --parser html "$dir/$f.html" >"$dir/got" 2>"$dir/err"
    status=$?
    [ "$status" = 0 ] && cmp -s "$dir/want" "$dir/got" ||
        fail "$f: status $status, stdout [$(cat "$dir/got")], stderr [$(cat "$dir/err")]"
done
for f in fifo zero; do
    timeout 20 "$tokens" --parser html "$dir/$f.html" >"$dir/got" 2>"$dir/err"
    status=$?
    [ "$status" = 1 ] && grep -q 'not a regular file' "$dir/err" ||
        fail "$f: status $status, stderr [$(cat "$dir/err")]"
done

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"
