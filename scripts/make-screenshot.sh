#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's picture of the editor: starts the built program under Xvfb on the sample
# site in docs/sample/ (a coloured page and its style sheet, tiled, with the outline and a
# page check), then photographs the main window.
#
#   scripts/make-screenshot.sh [OUTPUT]     OUTPUT defaults to docs/screenshot.png
#
# Build the program first (scripts/run.sh, or cmake --build build --target brindle);
# BRINDLE_PROGRAM names another one. The program runs with settings, session and recovery
# folders of its own in a temporary folder, so your own are neither read nor changed.
# Missing tools (Xvfb, xdotool, ImageMagick) are installed with apt-get, as root or through
# sudo. Not part of the tests: run it again when the look of the editor changes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$(realpath -m "${1:-docs/screenshot.png}")
program=$(realpath -m "${BRINDLE_PROGRAM:-build/bin/brindle}")
width=1280
height=800

if [ ! -x "$program" ]; then
    echo "No program at $program: build it first (cmake --build build --target brindle)." >&2
    exit 1
fi

packages=()
command -v xvfb-run >/dev/null || packages+=(xvfb xauth)
command -v xdotool >/dev/null || packages+=(xdotool)
[ -x /usr/bin/import ] || packages+=(imagemagick)
if [ ${#packages[@]} -gt 0 ]; then
    sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${packages[@]}"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# Runs inside the X server: start, arrange, check, photograph, end.
cat >"$home/shoot.sh" <<'EOF'
set -euo pipefail
program=$1 site=$2 out=$3 width=$4 height=$5
cd "$site"
"$program" index.html css/style.css &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null || true' EXIT
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Brindle Html Editor$' | head -1)
# No window manager: the window takes the whole screen and the keys by itself.
xdotool windowmove "$win" 0 0 windowsize "$win" "$width" "$height"
sleep 1
xdotool windowfocus --sync "$win"
keys() { xdotool key --delay 150 "$@"; sleep 1; }
keys alt+w 1   # Window > 1: the page in front, its outline beside it
keys F7        # Tools > Check Page, whose panel opens below the documents
# The panel needs only a few lines: its top edge dragged down, from where it first opens.
xdotool mousemove 640 544 mousedown 1 sleep 0.3 mousemove 640 600 sleep 0.3 \
    mousemove 640 660 sleep 0.3 mouseup 1 mousemove 1200 300
sleep 1
keys alt+w t   # Window > Tile: the page above, the style sheet below
sleep 2
/usr/bin/import -window "$win" "$out.tmp.png"
/usr/bin/convert "$out.tmp.png" -strip -define png:compression-level=9 "$out"
rm -f "$out.tmp.png"
EOF

XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_STATE_HOME=$home/state \
    xvfb-run -a -s "-screen 0 ${width}x${height}x24" \
    bash "$home/shoot.sh" "$program" "$root/docs/sample" "$out" "$width" "$height"
echo "$out: $(du -k "$out" | cut -f1) KB"
