#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs brindle-rtf (TOOL) on INPUT and compares its standard output byte for byte with the
# expected file INPUT.rtf. On a difference it shows where the two part and how to renew the
# expected file. OPTION (such as --embedded) is handed to brindle-rtf.
# Usage: check.sh TOOL INPUT [OPTION]
set -u
tool=$1
input=$2
option=${3:-}
expected=$input.rtf
out=$(mktemp)
trap 'rm -f "$out"' EXIT

"$tool" $option "$input" >"$out"
status=$?
if [ "$status" != 0 ]; then
    echo "FAIL $input: brindle-rtf ended with status $status"
    exit 1
fi
if [ ! -f "$expected" ]; then
    echo "FAIL $input: there is no expected file $expected"
    echo "  scripts/update-golden.sh writes one to review as $expected.new"
    exit 1
fi
cmp -s "$expected" "$out" && exit 0

# The first byte that differs, or the length of the shorter when one ends early.
at=$(cmp "$expected" "$out" 2>/dev/null | sed -n 's/.* differ: byte \([0-9]*\),.*/\1/p')
if [ -z "$at" ]; then
    want=$(wc -c <"$expected")
    got=$(wc -c <"$out")
    echo "FAIL $input: the output has $got bytes where $expected has $want, the same up to there"
    at=$((want < got ? want + 1 : got + 1))
else
    echo "FAIL $input: the output differs from $expected at byte $at"
fi
from=$((at > 60 ? at - 60 : 1))
printf '  expected: %s\n' "$(tail -c +"$from" "$expected" | head -c 120 | cat -v)"
printf '  output:   %s\n' "$(tail -c +"$from" "$out" | head -c 120 | cat -v)"
echo "  (from byte $from) scripts/update-golden.sh writes the output beside it as $expected.new"
exit 1
