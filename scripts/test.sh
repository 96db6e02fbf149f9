#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything from nothing and runs every test: the full build (gcc) and the whole
# program again under AddressSanitizer and UndefinedBehaviorSanitizer with the fuzz targets
# (clang), its tests named asan.*, in one ctest run. BRINDLE_SANITIZE_CORE_ONLY=1 keeps the
# sanitizer tree to the Qt-free core, for a quicker run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh

core_only=OFF
[ "${BRINDLE_SANITIZE_CORE_ONLY:-0}" = 1 ] && core_only=ON
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DBRINDLE_CORE_ONLY=$core_only -DBRINDLE_SANITIZE=ON -DBRINDLE_FUZZ=ON
cmake --build build-asan

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRINDLE_EXTRA_TEST_DIRS="$root/build-asan"
cmake --build build

cd build
ctest --output-on-failure -j2
