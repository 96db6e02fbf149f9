#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats each manual page as man does for a terminal 80 columns wide and fails on any
# warning from the formatter. Arguments: man, then the pages.
set -eu
man=$1
shift
status=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 "$man" --warnings -E UTF-8 -l -Tutf8 -Z \
        "$page" 2>&1 >/dev/null) || { echo "$page: man failed"; status=1; }
    if [ -n "$warnings" ]; then
        echo "$page:"
        echo "$warnings"
        status=1
    fi
done
exit $status
