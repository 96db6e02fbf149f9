#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a finished build tree and checks it: its files, its
# dependencies (resolved by apt without installing), the desktop entry and AppStream
# metadata, lintian's verdict, and that the programs run from an unpacked copy.
set -euo pipefail
build=$1
work=$build/package-check
rm -rf "$work"
mkdir -p "$work"

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/brindle_*.deb)
echo "package: $deb"

contents=$(dpkg-deb --fsys-tarfile "$deb" | tar -t)
for f in ./usr/bin/brindle ./usr/bin/brindle-tokens ./usr/bin/brindle-rtf \
         ./usr/libexec/brindle/brindle-pagecheck \
         ./usr/share/applications/brindle.desktop \
         ./usr/share/icons/hicolor/scalable/apps/brindle.svg \
         ./usr/share/metainfo/org.example.brindle.metainfo.xml \
         ./usr/share/doc/brindle/copyright ./usr/share/doc/brindle/changelog.gz \
         ./usr/share/man/man1/brindle.1.gz ./usr/share/man/man1/brindle-rtf.1.gz \
         ./usr/share/man/man1/brindle-tokens.1.gz; do
    grep -qx "$f" <<<"$contents" || { echo "missing from package: $f"; exit 1; }
done
for pattern in '^\./usr/share/brindle/Templates/.*\.tpl$' '^\./usr/share/brindle/help/.*\.html$' \
               '^\./usr/lib/[^/]+-linux-gnu[^/]*/brindle/libbrindle_taghelper\.so$' \
               '^\./usr/lib/[^/]+-linux-gnu[^/]*/brindle/libbrindle_previewengine\.so$'; do
    grep -Eq "$pattern" <<<"$contents" || { echo "missing from package: $pattern"; exit 1; }
done
# The tag-builder library and the preview's engine are the program's own: nothing of them in
# the system's library folders.
if grep -E '^\./usr/lib/([^/]+/)?libbrindle' <<<"$contents"; then
    echo "a private library lies in a public library folder"
    exit 1
fi
# Translations that translate something, never the empty template's catalogue.
if grep -E '\.qm$' <<<"$contents" | grep -Ev '/brindle_[A-Za-z_]+\.qm$'; then
    echo "a catalogue that is no translation is shipped"
    exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for lib in libqt6widgets6 libqt6printsupport6 libqt6svg6 libc6 fonts-liberation2 libenchant-2-2; do
    grep -q "$lib" <<<"$depends" || { echo "dependency not declared: $lib"; exit 1; }
done

mkdir -p "$work/root"
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/brindle.desktop"
# The installed metadata names a desktop entry the package installs.
appstreamcli validate-tree --no-net --no-color "$work/root"

# Debian's package checker: no errors and no warnings. A warning the package has to live with
# goes in an overrides file the package installs (usr/share/lintian/overrides/brindle), with
# the reason beside it; today there is none.
command -v lintian >/dev/null || { echo "lintian is not installed (scripts/install-deps.sh)"; exit 1; }
set +e
lintian --fail-on error,warning --tag-display-limit 0 --display-info "$deb" >"$work/lintian.log" 2>&1
rc=$?
set -e
cat "$work/lintian.log"
[ "$rc" -eq 0 ] || { echo "lintian: errors, or warnings the overrides do not accept (status $rc)"; exit 1; }

# The program finds the private library through its RUNPATH, relative to its own place.
runpath=$(readelf -d "$work/root/usr/bin/brindle" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
echo "runpath: $runpath"
[[ "$runpath" == '$ORIGIN/../lib/'*'/brindle' ]] || { echo "brindle has no RUNPATH to its private library"; exit 1; }

# Every dependency resolves from the configured archives (a dry run changes nothing).
if [ "$(id -u)" -eq 0 ]; then
    apt-get install -s -q "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
fi

# The unpacked programs find their libraries and run.
printf '<b>x</b>' >"$work/t.html"
"$work/root/usr/bin/brindle-tokens" --parser html "$work/t.html" >/dev/null
# The page checker the editor runs, where the editor looks for it.
"$work/root/usr/libexec/brindle/brindle-pagecheck" <"$work/t.html" | tail -n 1 | grep -q '^end' ||
    { echo "the unpacked page checker did not check a page"; exit 1; }
ldd "$work/root/usr/bin/brindle" | grep -q 'not found' && { ldd "$work/root/usr/bin/brindle"; exit 1; }

# The unpacked editor starts and keeps running until it is stopped.
set +e
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen timeout 5 "$work/root/usr/bin/brindle" >"$work/run.log" 2>&1
rc=$?
set -e
[ "$rc" -eq 124 ] || { echo "the unpacked editor exited with status $rc"; cat "$work/run.log"; exit 1; }
echo "package ok"
