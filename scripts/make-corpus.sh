#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds the full corpus of real pages (about 12 MB) that the corpus-wide tests and the
# benchmarks read, from the Debian 12 packages the pages come from. The packages are fetched
# with `apt-get download` and unpacked into a scratch folder; nothing is installed.
#   r-exts.html    "Writing R Extensions" (r-doc-html): one real 1 MB page
#   py10m.html     Python library reference pages (python3.11-doc), whole files in C-locale
#                  order until the total reaches 10,000,000 bytes
#   bootstrap.css  bootstrap 5's bootstrap.css followed by bootstrap 4's (libjs-bootstrap5,
#                  libjs-bootstrap4)
#   rtd-theme.css  the minified theme.css of sphinx-rtd-theme-common
# MANIFEST beside them records the package versions, sizes and checksums, and whether the
# files match the reference corpus byte for byte (a newer Debian point release of a package
# may change a file; the tests and benchmarks still work on it).
#
# Usage: scripts/make-corpus.sh [OUTDIR]       (default: build/corpus under the source tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/corpus}
packages=(r-doc-html python3.11-doc libjs-bootstrap5 libjs-bootstrap4 sphinx-rtd-theme-common)
files=(r-exts.html py10m.html bootstrap.css rtd-theme.css)
# Checksums of the reference corpus.
declare -A reference=(
    [r-exts.html]=e6fb7d68fc7a60ca6c842b52d8252749eee67c63ce97f151a57b64b0d8915776
    [py10m.html]=a5ebc2e449f7a59517f20ac865037a2d9fac819215b1d43f247098a5fd2d0d68
    [bootstrap.css]=5aa08d738e73bb26d52e8c2f3dd126c4106b9ecf4c5b17b1b8292d73cc72ea3e
    [rtd-theme.css]=88dba9f880ebb4435bbe65cfff181952f4d891d8ceabf20aeb98bd861b35d930
)

# The corpus is made beside OUTDIR and replaces it only when finished, so that a failed
# run leaves no corpus half made.
mkdir -p "$(dirname "$out")"
work=$(mktemp -d)
dest=$(mktemp -d "$(dirname "$out")/.corpus.XXXXXX")
trap 'rm -rf "$work" "$dest"' EXIT
mkdir -p "$work/debs" "$work/root"

# apt-get download writes into the current folder; as root it warns that the download is
# not sandboxed, which is harmless here.
if ! (cd "$work/debs" && apt-get download "${packages[@]}" 2>"$work/apt.err"); then
    cat "$work/apt.err" >&2
    echo "make-corpus: apt-get download failed; 'apt-get update' (as root) may help" >&2
    exit 1
fi
for deb in "$work"/debs/*.deb; do
    dpkg-deb -x "$deb" "$work/root"
done
share=$work/root/usr/share

cp "$share/R/doc/manual/R-exts.html" "$dest/r-exts.html"

: >"$dest/py10m.html"
: >"$dest/py10m.files"
lib=$share/doc/python3.11/html/library
while IFS= read -r f; do
    cat "$lib/$f" >>"$dest/py10m.html"
    echo "$f" >>"$dest/py10m.files"
    [ "$(stat -c %s "$dest/py10m.html")" -ge 10000000 ] && break
done < <(cd "$lib" && printf '%s\n' *.html | LC_ALL=C sort)

cat "$share/bootstrap-html/css/bootstrap.css" \
    "$share/nodejs/bootstrap/dist/css/bootstrap.css" >"$dest/bootstrap.css"
cp "$share/sphinx_rtd_theme/static/css/theme.css" "$dest/rtd-theme.css"

{
    for deb in "$work"/debs/*.deb; do
        # shellcheck disable=SC2016 # dpkg-deb fills in the fields
        dpkg-deb --show --showformat='${Package} ${Version}\n' "$deb"
    done
    echo
    for f in "${files[@]}"; do
        sum=$(sha256sum <"$dest/$f" | cut -d' ' -f1)
        if [ "$sum" = "${reference[$f]}" ]; then
            same="same as the reference corpus"
        else
            same="differs from the reference corpus"
        fi
        printf '%s  %s  %s bytes, %s lines, %s\n' "$sum" "$f" "$(stat -c %s "$dest/$f")" \
            "$(wc -l <"$dest/$f")" "$same"
    done
    echo
    echo "py10m.html: $(wc -l <"$dest/py10m.files") pages, $(head -1 "$dest/py10m.files") to" \
        "$(tail -1 "$dest/py10m.files")"
} >"$dest/MANIFEST"

chmod 755 "$dest"
rm -rf "$out"
mv "$dest" "$out"
cat "$out/MANIFEST"
echo "corpus made in $out"
