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

# The comment that starts the identifier line in this file; nothing for files that are not
# sources.
comment_of() {
    case $1 in
    tests/data/* | fuzz/corpus/*) ;;
    *.h | *.cpp | *.inc) echo '//' ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py) echo '#' ;;
    man/*.[1-8]) echo '.\"' ;;
    esac
}

# Number of bytes that stay in front of the identifier: a byte-order mark and a "#!" line.
prefix_length() {
    local file=$1 first n=0
    IFS= read -r first <"$file" || true
    if [[ $first == $'\xef\xbb\xbf'* ]]; then
        n=3
        first=${first:3}
    fi
    if [[ $first == '#!'* ]]; then
        n=$((n + ${#first} + 1))
    fi
    echo "$n"
}

# Whether the line after the prefix is the identifier line (with either line ending).
has_identifier() {
    local file=$1 comment=$2 skip line
    skip=$(prefix_length "$file")
    { IFS= read -r line || true; } < <(tail -c +"$((skip + 1))" "$file")
    line=${line%$'\r'}
    [ "$line" = "$comment $identifier" ]
}

add_identifier() {
    local file=$1 comment=$2 skip size first eol=$'\n' tmp
    skip=$(prefix_length "$file")
    size=$(stat -c %s "$file")
    IFS= read -r first <"$file" || true
    [[ $first == *$'\r' ]] && eol=$'\r\n'
    tmp=$(mktemp)
    {
        head -c "$skip" "$file"
        # A file that is only a "#!" line without a line break gets one.
        if [ "$skip" -gt "$size" ]; then printf '%s' "$eol"; fi
        printf '%s %s%s' "$comment" "$identifier" "$eol"
        tail -c +"$((skip + 1))" "$file"
    } >"$tmp"
    # Written back in place, so the file keeps its mode.
    cat "$tmp" >"$file"
    rm -f "$tmp"
}

missing=0
other=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    comment=$(comment_of "$file")
    [ -n "$comment" ] || continue
    has_identifier "$file" "$comment" && continue
    # An identifier elsewhere near the top, or another licence's, is a decision for a person,
    # not for this script.
    if grep -q 'SPDX-License-Identifier:' < <(head -n 3 "$file"); then
        echo "misplaced or other licence identifier: $file"
        other=$((other + 1))
        continue
    fi
    if $check; then
        echo "no licence identifier: $file"
        missing=$((missing + 1))
    else
        add_identifier "$file" "$comment"
        echo "added: $file"
    fi
done < <(list_files | sort -z)

if $check && [ "$missing" -gt 0 ]; then
    echo "$missing source files lack the line \"$identifier\"; run scripts/add-spdx.sh" >&2
fi
[ "$missing" -eq 0 ] && [ "$other" -eq 0 ]
