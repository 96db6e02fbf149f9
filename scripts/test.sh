#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything from nothing and runs every test: the full build (gcc) and the core
# again under AddressSanitizer and UndefinedBehaviorSanitizer with the fuzz targets (clang),
# its tests named asan.*, in one ctest run. BRINDLE_SANITIZE_ALL=1 puts the whole program
# with its GUI tests in the sanitizer tree.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh

core_only=ON
[ "${BRINDLE_SANITIZE_ALL:-0}" = 1 ] && core_only=OFF
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DBRINDLE_CORE_ONLY=$core_only -DBRINDLE_SANITIZE=ON -DBRINDLE_FUZZ=ON
cmake --build build-asan

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRINDLE_EXTRA_TEST_DIRS="$root/build-asan"
cmake --build build

cd build
ctest --output-on-failure -j2
