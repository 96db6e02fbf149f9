#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence identifier line at the top of every source file of the tree:
#   C++ (.h, .cpp, .inc)                          // SPDX-License-Identifier: GPL-3.0-or-later
#   CMake (CMakeLists.txt, .cmake), .sh, .py      # SPDX-License-Identifier: GPL-3.0-or-later
#   manual pages (man/*.1 to man/*.8)             .\" SPDX-License-Identifier: GPL-3.0-or-later
# A "#!" line stays first, the identifier goes right under it. Files that already have the
# line are left as they are, so the script can run any number of times.
#
#   scripts/add-spdx.sh [DIR]           adds the line where it is missing
#   scripts/add-spdx.sh --check [DIR]   changes nothing; lists the files without it, and
#                                       fails if there are any
#
# DIR defaults to the repository this script is in. In a git work tree the files are the
# tracked ones and the untracked ones git does not ignore; elsewhere every file below DIR
# except the build trees at its top (build*/). Test inputs (tests/data/, fuzz/corpus/) are
# data and stay untouched.
set -euo pipefail
export LC_ALL=C

readonly identifier='SPDX-License-Identifier: GPL-3.0-or-later'

check=false
if [ "${1-}" = --check ]; then
    check=true
    shift
fi
if [ $# -gt 1 ] || [ "${1-}" = -h ] || [ "${1-}" = --help ]; then
    echo "usage: $0 [--check] [DIR]" >&2
    exit 2
fi
root=${1:-"$(dirname "$0")/.."}
cd "$root"

list_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . \( -name .git -o -path ./.cache -o -path './build*' \) -prune -o -type f -print0 |
            sed -z 's|^\./||'
    fi
}

# Sets comment to what starts the identifier line in this file; empty for files that are not
# sources.
comment_of() {
    comment=
    case $1 in
    tests/data/* | fuzz/corpus/*) ;;
    *.h | *.cpp | *.inc) comment='//' ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py) comment='#' ;;
    man/*.[1-8]) comment='.\"' ;;
    esac
}

# Reads the top of a file (with the shell's own commands only, as this runs for every file)
# into: prefix, the number of bytes that stay in front of the identifier (a byte-order mark
# and a "#!" line); line, the line after them without its line ending; top, the first three
# lines; eol, the file's line ending.
read_top() {
    local l1= l2= l3= first
    { IFS= read -r l1 && IFS= read -r l2 && IFS= read -r l3; } <"$1" || true
    top=$l1$'\n'$l2$'\n'$l3
    eol=$'\n'
    [[ $l1 == *$'\r' ]] && eol=$'\r\n'
    prefix=0
    first=$l1
    if [[ $first == $'\xef\xbb\xbf'* ]]; then
        prefix=3
        first=${first:3}
    fi
    if [[ $first == '#!'* ]]; then
        prefix=$((prefix + ${#first} + 1))
        line=$l2
    else
        line=$first
    fi
    line=${line%$'\r'}
}

# Inserts the identifier line after the prefix read_top found.
add_identifier() {
    local file=$1 size tmp
    size=$(stat -c %s "$file")
    tmp=$(mktemp)
    {
        head -c "$prefix" "$file"
        # A file that is only a "#!" line without a line break gets one.
        if [ "$prefix" -gt "$size" ]; then printf '%s' "$eol"; fi
        printf '%s %s%s' "$comment" "$identifier" "$eol"
        tail -c +"$((prefix + 1))" "$file"
    } >"$tmp"
    # Written back in place, so the file keeps its mode.
    cat "$tmp" >"$file"
    rm -f "$tmp"
}

missing=0
other=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    comment_of "$file"
    [ -n "$comment" ] || continue
    read_top "$file"
    [ "$line" = "$comment $identifier" ] && continue
    # An identifier elsewhere near the top, or another licence's, is a decision for a person,
    # not for this script.
    if [[ $top == *SPDX-License-Identifier:* ]]; then
        echo "misplaced or other licence identifier: $file"
        other=$((other + 1))
        continue
    fi
    if $check; then
        echo "no licence identifier: $file"
        missing=$((missing + 1))
    else
        add_identifier "$file"
        echo "added: $file"
    fi
done < <(list_files | sort -z)

if $check && [ "$missing" -gt 0 ]; then
    echo "$missing source files lack the line \"$identifier\"; run scripts/add-spdx.sh" >&2
fi
[ "$missing" -eq 0 ] && [ "$other" -eq 0 ]
