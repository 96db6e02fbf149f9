#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renews the golden files of the colouring: runs brindle-rtf over every input in
# tests/golden/colouring (and brindle-rtf --embedded over those in tests/golden/embedded) and, wherever its output differs from the expected <input>.rtf (or
# that is missing), writes the output beside it as <input>.rtf.new and shows the change with
# the RTF cut into lines at each "\par ". Review the .new files, then accept them all with
# `scripts/update-golden.sh --accept`, which moves each over its expected file (or delete
# them to keep the expected files as they are).
# Usage: scripts/update-golden.sh [BUILD-DIR]   (default build; brindle-rtf is built there)
#        scripts/update-golden.sh --accept
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dirs=("$root/tests/golden/colouring" "$root/tests/golden/embedded")

if [ "${1:-}" = --accept ]; then
    shopt -s nullglob
    accepted=0
    for new in "${dirs[0]}"/*.rtf.new "${dirs[1]}"/*.rtf.new; do
        mv "$new" "${new%.new}"
        echo "accepted ${new%.new}"
        accepted=$((accepted + 1))
    done
    echo "$accepted file(s) accepted"
    exit 0
fi

build=${1:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "update-golden: $build is not a configured build folder; configure it first:" >&2
    echo "  cmake -S $root -B $build -G Ninja" >&2
    exit 1
fi
cmake --build "$build" --target brindle-rtf >/dev/null
tool=$build/bin/brindle-rtf

# The RTF with a line break after the document header and after each "\par ", so that diff
# shows the lines that changed.
lines() { sed -e '1s/\\plain\\f0\\fs20 /&\n/' -e 's/\\par /&\n/g' "$1"; }

shopt -s nullglob
changed=0
for input in "${dirs[0]}"/*.html "${dirs[0]}"/*.htm "${dirs[0]}"/*.css "${dirs[0]}"/*.tpl \
    "${dirs[1]}"/*.html "${dirs[1]}"/*.css "${dirs[1]}"/*.js; do
    expected=$input.rtf
    rm -f "$expected.new"
    out=$(mktemp)
    option=()
    case $input in "${dirs[1]}"/*) option=(--embedded) ;; esac
    if ! "$tool" "${option[@]}" "$input" >"$out"; then
        rm -f "$out"
        echo "update-golden: brindle-rtf failed on $input" >&2
        exit 1
    fi
    if [ -f "$expected" ] && cmp -s "$expected" "$out"; then
        rm -f "$out"
        continue
    fi
    mv "$out" "$expected.new"
    changed=$((changed + 1))
    if [ -f "$expected" ]; then
        echo "== ${input#"$root"/}: output changed"
        diff -u --label expected --label new <(lines "$expected") <(lines "$expected.new") || true
    else
        echo "== ${input#"$root"/}: no expected file yet"
        lines "$expected.new"
        echo
    fi
done
if [ "$changed" = 0 ]; then
    echo "every output is as expected"
else
    echo "$changed new output(s) written as .rtf.new beside their inputs;" \
        "review them, then run scripts/update-golden.sh --accept"
fi
