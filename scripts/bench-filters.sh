#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the syntax filters on the 10 MB HTML page of the corpus:
#  - machine instructions per input byte of a whole `brindle-rtf --body` run (callgrind),
#  - wall time of brindle-rtf and of highlight's RTF output on the same file, side by side,
#    and the ratio of the two,
#  - the filter benchmark (MB/s of HTML and CSS bodies).
# Usage: scripts/bench-filters.sh [ROUNDS]   (default 5 timed rounds of each program)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=${1:-5}
build=$root/build-bench
# The 10 MB page: BRINDLE_BENCH_FILE, else the corpus beside the source tree, else the one
# scripts/make-corpus.sh makes in build/corpus.
file=${BRINDLE_BENCH_FILE:-}
if [ -z "$file" ]; then
    for dir in "$root/../shared/corpus" "$root/build/corpus"; do
        if [ -f "$dir/py10m.html" ]; then
            file=$dir/py10m.html
            break
        fi
    done
fi
if [ -z "$file" ]; then
    echo "bench-filters: skipped: no corpus in $root/../shared/corpus or $root/build/corpus;" \
        "scripts/make-corpus.sh makes it in build/corpus" >&2
    exit 0
fi

bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLE_CORE_ONLY=ON >/dev/null
cmake --build "$build" -j2 --target brindle-rtf filters_bench >/dev/null
rtf=$build/bin/brindle-rtf

bytes=$(stat -c %s "$file")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "file: $file ($bytes bytes)"

# Instructions per byte: the figure that does not move with the machine's load.
valgrind --tool=callgrind --callgrind-out-file="$tmp/callgrind.out" \
    "$rtf" --body "$file" >/dev/null 2>"$tmp/callgrind.log"
instructions=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$tmp/callgrind.log")
awk -v i="$instructions" -v b="$bytes" 'BEGIN {
    r = i / b
    printf "callgrind: %d instructions, %.1f per input byte (target <= 60): %s\n", i, r, (r <= 60) ? "ok" : "MISSED"
}'

# Side by side: the rounds alternate between the two programs.
run() { # program... ; prints seconds
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f\n", b - a }'
}
for ((n = 1; n <= rounds; n++)); do
    run highlight --syntax=html --out-format=rtf -i "$file" >>"$tmp/highlight.times"
    run "$rtf" --body "$file" >>"$tmp/brindle.times"
done
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
h=$(median "$tmp/highlight.times")
r=$(median "$tmp/brindle.times")
awk -v h="$h" -v r="$r" -v b="$bytes" -v n="$rounds" 'BEGIN {
    mb = b / 1e6
    printf "highlight --syntax=html --out-format=rtf: %.3f s, %.1f MB/s (median of %d)\n", h, mb / h, n
    printf "brindle-rtf --body:                      %.3f s, %.1f MB/s (median of %d)\n", r, mb / r, n
    printf "speed ratio: %.1f times highlight (target >= 25): %s\n", h / r, (h / r >= 25) ? "ok" : "MISSED"
}'

"$build/bench/filters_bench" --benchmark_filter='Body' 2>/dev/null |
    awk '/Body/ { for (i = 1; i <= NF; i++) if ($i ~ /bytes_per_second=/) { split($i, a, "="); print $1 ": " a[2] " (CPU time)" } }'
