#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each folder includes only its own headers and those of the folders below it:
# core -> colouring -> tools -> platform -> about, editor, preview -> frame -> app. The tag-builder
# library stands beside them and uses none of the program's folders; below both lies markup,
# the HTML tables they share.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

declare -A allowed=(
    [core]="core"
    [colouring]="core colouring"
    [tools]="core colouring tools"
    [platform]="core colouring tools platform"
    [about]="core colouring tools platform about"
    [editor]="core colouring tools platform editor taglib markup"
    [preview]="core colouring tools platform preview"
    [frame]="core colouring tools platform about editor preview frame"
    [app]="core colouring tools platform about editor preview frame app"
    [taglib]="taglib markup"
    [markup]="markup"
)

status=0
for folder in "${!allowed[@]}"; do
    while IFS= read -r hit; do
        file=${hit%%:*}
        target=${hit#*#include \"}
        target=${target%%/*}
        if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
            echo "$file includes from $target/, which $folder/ must not use: $hit"
            status=1
        fi
    done < <(git ls-files "$folder" | grep -E '\.(h|cpp|inc)$' |
        xargs grep -H '^#include "[a-z]*/' || true)
done
# The Qt-free folders include no Qt header.
if git ls-files core colouring tools markup | grep -E '\.(h|cpp)$' | xargs grep -Hn '^#include <Q'; then
    echo "Qt headers in the Qt-free folders"
    status=1
fi
exit $status
