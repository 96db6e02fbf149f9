#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the project needs to build, test and run.
# Skips what is installed; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-l10n-tools libqt6svg6 qt6-image-formats-plugins
    qt6-qpa-plugins libgl-dev
    fonts-liberation2 xvfb xauth poppler-utils
    desktop-file-utils appstream dpkg-dev file fakeroot lintian
    valgrind highlight
    libtidy-dev tidy
    libenchant-2-dev hunspell-en-us
    libjs-jquery libjs-bootstrap
    qt6-webengine-dev libqt6webenginecore6-bin
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        SUDO=sudo
    else
        SUDO=
    fi
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
