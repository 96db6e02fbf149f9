#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Other programs read the coloured RTF as the same characters: for every page, template and
# style sheet (*.htm, *.html, *.tpl, *.css) in the folders given, brindle-rtf's document is
# read by each independent RTF reader installed (pandoc; LibreOffice headless) and
# same-characters compares what it read with the file's own characters.
# Usage: rtf-readers_test.sh TOOL SAME-CHARACTERS FOLDER...   (a missing folder is passed over)
# Exit status 0 when every reader read every file alike, 1 otherwise, 77 (skipped) when no
# reader is installed.
set -u
tool=$1
compare=$2
shift 2

readers=""
command -v pandoc >/dev/null 2>&1 && readers="$readers pandoc"
command -v soffice >/dev/null 2>&1 && readers="$readers libreoffice"
if [ -z "$readers" ]; then
    echo "SKIP: no independent RTF reader installed (pandoc or LibreOffice's soffice)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/rtf" "$work/lo"

# The documents, numbered; list holds "number file" lines.
n=0
for dir in "$@"; do
    [ -d "$dir" ] || { echo "note: $dir is missing, its files are not compared"; continue; }
    for f in "$dir"/*.htm "$dir"/*.html "$dir"/*.tpl "$dir"/*.css; do
        [ -f "$f" ] || continue
        n=$((n + 1))
        if ! "$tool" "$f" >"$work/rtf/$n.rtf"; then
            echo "FAIL $f: brindle-rtf failed"
            exit 1
        fi
        echo "$n $f" >>"$work/list"
    done
done
[ "$n" -gt 0 ] || { echo "FAIL: no files to compare"; exit 1; }

failures=0
for reader in $readers; do
    case $reader in
    libreoffice)
        # A profile of its own, so that a running office is neither used nor disturbed.
        timeout 900 soffice -env:UserInstallation="file://$work/profile" --headless \
            --convert-to 'txt:Text (encoded):UTF8' --outdir "$work/lo" "$work"/rtf/*.rtf \
            >"$work/lo.log" 2>&1
        ;;
    esac
    differ=0
    while read -r i f; do
        out=$work/$reader-$i.txt
        case $reader in
        pandoc) timeout 300 pandoc -f rtf -t plain --wrap=none "$work/rtf/$i.rtf" >"$out" 2>/dev/null ;;
        libreoffice) cp "$work/lo/$i.txt" "$out" 2>/dev/null ;;
        esac
        if [ ! -f "$out" ]; then
            echo "FAIL $reader: read nothing from the document of $f"
            differ=$((differ + 1))
            continue
        fi
        # pandoc (2.17 at least) reads each half of a surrogate pair as U+FFFD, whatever
        # the RTF: a limit of that reader, which the comparison notes but allows.
        option=""
        [ "$reader" = pandoc ] && option=--astral-as-replacements
        if ! result=$("$compare" $option "$f" "$out" 2>&1); then
            echo "FAIL $reader: $f: $result"
            differ=$((differ + 1))
        elif [ -n "$result" ]; then
            echo "$reader: $f: $result"
        fi
    done <"$work/list"
    echo "$reader: $n files compared, $differ with different characters"
    failures=$((failures + differ))
done
[ "$failures" -eq 0 ] && echo "all read alike"
[ "$failures" -eq 0 ]
