#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Validates the AppStream metadata, pedantic notes included (any note fails), and checks that
# its newest release is the project's version.
# Arguments: appstreamcli, the metainfo file, the project version.
set -eu
appstreamcli=$1
file=$2
version=$3
if ! report=$("$appstreamcli" validate --no-net --pedantic --no-color "$file" 2>&1); then
    echo "$report"
    exit 1
fi
echo "$report"
if echo "$report" | grep -q '^[EWIP]: '; then
    echo "$file: the validator has notes" >&2
    exit 1
fi
newest=$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' "$file" | head -n 1)
if [ "$newest" != "$version" ]; then
    echo "newest release in $file is \"$newest\", the project's version is $version" >&2
    exit 1
fi
