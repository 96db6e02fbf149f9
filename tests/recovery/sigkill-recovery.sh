#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills the program with SIGKILL at random moments while it types into a large page, and
# checks after each kill that the recovery file holds every keystroke older than the
# recovery interval and that no recovery file is torn. A kill in the middle of a write leaves
# only a temporary file beside the whole old recovery file; those are counted apart.
#
#   tests/recovery/sigkill-recovery.sh [RUNS] [BUILD_DIR] [PAGE]
#
# RUNS defaults to 50, BUILD_DIR to build, PAGE to the 10 MB page of the corpus
# (../shared/corpus/py10m.html, or build/corpus/py10m.html made by scripts/make-corpus.sh).
# Each run starts typing once the page is open and is killed 0.5 to 12 seconds later.
# Prints one line per run and the totals; exits 1 when a keystroke was lost or a file torn.
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-50}
build=${2:-$here/build}
page=${3:-}
interval=2000
if [ -z "$page" ]; then
    for p in "$here/../shared/corpus/py10m.html" "$build/corpus/py10m.html"; do
        [ -f "$p" ] && page=$p && break
    done
fi
[ -n "$page" ] && [ -f "$page" ] || { echo "no 10 MB page: give one as the third argument" >&2; exit 2; }
driver=$build/tests/recovery_typing_driver
cmake --build "$build" --target recovery_typing_driver >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$page" "$work/page.html"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
failed=0 lost_total=0 corrupt_total=0 typed_total=0 due_total=0 temps_total=0 pause_max=0
i=1
while [ "$i" -le "$runs" ]; do
    state=$work/state-$i
    mkdir -p "$state" "$work/config-$i"
    cp "$page" "$work/page.html"
    BRINDLE_TEST_STATE_HOME=$state XDG_CONFIG_HOME=$work/config-$i \
        "$driver" type "$work/page.html" "$work/log-$i" >/dev/null 2>&1 &
    pid=$!
    # Wait until the page is open and typing has begun.
    n=0
    until grep -q '^key ' "$work/log-$i" 2>/dev/null; do
        sleep 0.1
        n=$((n + 1))
        [ $n -lt 1200 ] || { echo "run $i: the page did not open" >&2; kill -9 $pid; exit 2; }
    done
    delay=$(awk -v s="$(od -An -N2 -tu2 /dev/urandom)" 'BEGIN { printf "%.3f", 0.5 + (s % 11500) / 1000 }')
    sleep "$delay"
    kill -9 $pid
    killed=$(date +%s%3N)
    wait $pid 2>/dev/null || true
    if result=$("$driver" check "$state" "$work/page.html" "$work/log-$i" "$killed" "$interval"); then
        :
    else
        failed=$((failed + 1))
    fi
    echo "run $i after ${delay}s: $result"
    lost_total=$((lost_total + $(echo "$result" | sed 's/.*lost=\([0-9]*\).*/\1/')))
    corrupt_total=$((corrupt_total + $(echo "$result" | sed 's/.*corrupt=\([0-9]*\).*/\1/')))
    typed_total=$((typed_total + $(echo "$result" | sed 's/.*typed=\([0-9]*\).*/\1/')))
    due_total=$((due_total + $(echo "$result" | sed 's/.*due=\([0-9]*\).*/\1/')))
    temps=$(echo "$result" | sed 's/.*temps=\([0-9]*\).*/\1/')
    temps_total=$((temps_total + temps))
    pause=$(echo "$result" | sed 's/.*pause=\([0-9]*\)ms.*/\1/')
    [ "$pause" -le "$pause_max" ] || pause_max=$pause
    rm -rf "$state" "$work/config-$i" "$work/log-$i"
    i=$((i + 1))
done
echo "runs=$runs keystrokes=$typed_total older-than-${interval}ms=$due_total lost=$lost_total corrupt=$corrupt_total killed-mid-write=$temps_total longest-pause=${pause_max}ms failed-runs=$failed"
[ "$failed" -eq 0 ]
