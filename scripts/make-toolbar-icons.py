#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the tool-bar pictures as SVG files, one per button, into data/toolbar/.

The letters of the tag buttons are drawn with strokes from the small stroke alphabet
below, so the pictures look the same whatever fonts the system has. The large pictures
(the first tool bar) are drawn on a 30 x 30 grid, the small ones on a 16 x 16 grid; both
scale to any size.

    python3 scripts/make-toolbar-icons.py [output-folder]
"""

import os
import sys

# Stroke letters in a box 5 wide and 10 high, y growing downwards from the cap line.
GLYPHS = {
    "A": ("M0 10 L2.5 0 L5 10 M0.9 6.6 H4.1", 5),
    "B": ("M0 10 V0 H2.9 C5.1 0 5.1 4.9 2.9 4.9 H0 M2.9 4.9 H3.1 C5.6 4.9 5.6 10 3.1 10 H0", 5),
    "E": ("M4.6 0 H0 V10 H4.6 M0 4.9 H3.8", 4.6),
    "H": ("M0 0 V10 M5 0 V10 M0 5 H5", 5),
    "I": ("M0.3 0 H3.7 M2 0 V10 M0.3 10 H3.7", 4),
    "M": ("M0 10 V0 L3 6.4 L6 0 V10", 6),
    "P": ("M0 10 V0 H2.8 C5.4 0 5.4 5.6 2.8 5.6 H0", 5),
    "R": ("M0 10 V0 H2.8 C5.4 0 5.4 5.4 2.8 5.4 H0 M2.6 5.4 L5 10", 5),
    "T": ("M0 0 H5 M2.5 0 V10", 5),
    "U": ("M0 0 V6.6 C0 10.7 5 10.7 5 6.6 V0", 5),
    "1": ("M0.4 2.2 L2.6 0 V10", 3),
    "2": ("M0.2 2.3 C0.6 -0.6 5 -0.6 5 2.4 C5 5.3 0 6.6 0 10 H5", 5),
    "3": ("M0.2 0 H4.8 L2.2 4 C5.8 3.7 6 10 2.5 10 C1.3 10 0.5 9.6 0 9", 5),
    "4": ("M3.8 10 V0 L0 6.8 H5.2", 5.2),
    "5": ("M4.8 0 H0.7 L0.3 4.4 C2.8 3 5.3 4.1 5.3 6.9 C5.3 10.6 1.2 10.8 0 9", 5.3),
    "6": ("M4.4 0.4 C1.4 0 0 3.2 0 6.6 C0 10.9 5 10.9 5 7 C5 3.6 0.4 3.8 0 6.6", 5),
}

NAVY = "#1b3a78"
INK = "#222222"
OUTLINE = "#4d5b70"


def svg(size, body):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
        f'viewBox="0 0 {size} {size}">\n{body}</svg>\n'
    )


def word(text, cx, cy, height, colour, stroke, slant=0.0, gap=1.4):
    """The letters of text centred on (cx, cy), height high, as stroked paths."""
    scale = height / 10.0
    widths = [GLYPHS[ch][1] for ch in text]
    total = (sum(widths) + gap * (len(text) - 1)) * scale
    x = cx - total / 2
    top = cy - height / 2
    parts = []
    for ch, w in zip(text, widths):
        # Slant about the middle of the line: x' = x + slant * (5 - y).
        skew = f" matrix(1 0 {-slant:.3f} 1 {slant * 5 * scale:.3f} 0)" if slant else ""
        parts.append(
            f'<path transform="translate({x:.3f} {top:.3f}){skew} scale({scale:.3f})" '
            f'd="{GLYPHS[ch][0]}" stroke-width="{stroke / scale:.3f}"/>'
        )
        x += (w + gap) * scale
    return (
        f'<g fill="none" stroke="{colour}" stroke-linecap="round" stroke-linejoin="round">'
        + "".join(parts)
        + "</g>\n"
    )


def chip(size):
    """The rounded tag-shaped plate behind the letters of a small tag button."""
    return (
        f'<rect x="0.5" y="1.5" width="{size - 1}" height="{size - 3}" rx="2.5" '
        f'fill="#eef3fb" stroke="#8ea3c4"/>\n'
    )


def small_tag(text, colour=NAVY, stroke=1.45, slant=0.0, extra=""):
    height = 8.2 if len(text) > 1 else 9
    gap = 2.1 if len(text) > 1 else 0
    return svg(16, chip(16) + word(text, 8, 8, height, colour, stroke, slant, gap) + extra)


def small_icons():
    icons = {}
    icons["bold"] = small_tag("B", INK, 2.1)
    icons["italic"] = small_tag("I", INK, 1.5, slant=0.22)
    icons["underline"] = svg(
        16,
        chip(16)
        + word("U", 8, 7.2, 7.6, INK, 1.5)
        + f'<path d="M4.5 12.6 H11.5" stroke="{INK}" stroke-width="1.2" stroke-linecap="round"/>\n',
    )
    for n in range(1, 7):
        icons[f"h{n}"] = small_tag(f"H{n}")
    icons["paragraph"] = small_tag("P")
    icons["linebreak"] = small_tag("BR")
    icons["rule"] = small_tag("HR")
    icons["center"] = svg(
        16,
        chip(16)
        + f'<g stroke="{NAVY}" stroke-width="1.4" stroke-linecap="round">'
        + '<path d="M3.5 5 H12.5 M5.5 7.5 H10.5 M3.5 10 H12.5 M5.5 12.5 H10.5"/></g>\n',
    )

    page = (
        '<path d="M3.5 1.5 H9.5 L12.5 4.5 V14.5 H3.5 Z" fill="#ffffff" stroke="#5f6b7a"/>\n'
        '<path d="M9.5 1.5 V4.5 H12.5" fill="#dde3ea" stroke="#5f6b7a" stroke-linejoin="round"/>\n'
    )
    icons["new"] = svg(
        16,
        page
        + '<path d="M12.5 9.5 l0.9 1.8 2 0.3 -1.45 1.4 0.35 2 -1.8 -0.95 -1.8 0.95 0.35 -2 '
        "-1.45 -1.4 2 -0.3 z\" fill=\"#f5c211\" stroke=\"#b38600\" stroke-width=\"0.7\" "
        'stroke-linejoin="round"/>\n',
    )
    icons["open"] = svg(
        16,
        '<path d="M1.5 3.5 H6 L7.5 5 H12.5 V7" fill="#e2b340" stroke="#8a6412" '
        'stroke-linejoin="round"/>\n'
        '<path d="M1.5 3.5 V13.5 H12.5 L14.5 7 H4 L1.5 13.5" fill="#f6d365" stroke="#8a6412" '
        'stroke-linejoin="round"/>\n',
    )
    icons["save"] = svg(
        16,
        '<path d="M1.5 1.5 H12 L14.5 4 V14.5 H1.5 Z" fill="#3d6fb6" stroke="#1f3f6e" '
        'stroke-linejoin="round"/>\n'
        '<rect x="4" y="1.5" width="7" height="4.5" fill="#e9eef5" stroke="#1f3f6e"/>\n'
        '<rect x="8.5" y="2.5" width="1.5" height="2.5" fill="#1f3f6e"/>\n'
        '<rect x="3.5" y="8.5" width="9" height="6" fill="#ffffff" stroke="#1f3f6e"/>\n'
        '<path d="M5 10.5 H11 M5 12.5 H11" stroke="#9aa7b8"/>\n',
    )
    icons["print"] = svg(
        16,
        '<rect x="4.5" y="1.5" width="7" height="5" fill="#ffffff" stroke="#5f6b7a"/>\n'
        '<rect x="1.5" y="6.5" width="13" height="6" rx="1.5" fill="#b8c0ca" stroke="#4b5563"/>\n'
        '<rect x="4.5" y="10.5" width="7" height="4" fill="#ffffff" stroke="#5f6b7a"/>\n'
        '<circle cx="12.2" cy="8.6" r="0.8" fill="#2fa84f"/>\n',
    )
    icons["cut"] = svg(
        16,
        '<g fill="none" stroke="#4b5563" stroke-width="1.3" stroke-linecap="round">'
        '<path d="M5.2 1.5 L10.2 10.2 M10.8 1.5 L5.8 10.2"/></g>\n'
        '<g fill="#ffffff" stroke="#c0392b" stroke-width="1.4">'
        '<circle cx="4.7" cy="12.3" r="2.2"/><circle cx="11.3" cy="12.3" r="2.2"/></g>\n',
    )
    icons["copy"] = svg(
        16,
        '<path d="M1.5 1.5 H7.5 L9.5 3.5 V10.5 H1.5 Z" fill="#ffffff" stroke="#5f6b7a" '
        'stroke-linejoin="round"/>\n'
        '<path d="M6.5 5.5 H12.5 L14.5 7.5 V14.5 H6.5 Z" fill="#ffffff" stroke="#5f6b7a" '
        'stroke-linejoin="round"/>\n'
        '<path d="M8.5 9.5 H12.5 M8.5 11.5 H12.5 M3.5 5.5 H5 M3.5 7.5 H5" stroke="#9aa7b8"/>\n',
    )
    icons["paste"] = svg(
        16,
        '<rect x="1.5" y="2.5" width="10" height="12" rx="1" fill="#c8955a" stroke="#7a5226"/>\n'
        '<rect x="4" y="1" width="5" height="3" rx="0.8" fill="#d9dde3" stroke="#5f6b7a" '
        'stroke-width="0.9"/>\n'
        '<path d="M7.5 6.5 H12.5 L14.5 8.5 V15 H7.5 Z" fill="#ffffff" stroke="#5f6b7a" '
        'stroke-linejoin="round"/>\n'
        '<path d="M9 10.5 H13 M9 12.5 H13" stroke="#9aa7b8"/>\n',
    )
    icons["delete"] = svg(
        16,
        '<path d="M3.5 3.5 L12.5 12.5 M12.5 3.5 L3.5 12.5" stroke="#c62828" stroke-width="2.6" '
        'stroke-linecap="round"/>\n',
    )
    return icons


def large_icons():
    icons = {}
    brackets = (
        '<g fill="none" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round" '
        'stroke-linejoin="round">'
    )
    icons["taghelper"] = svg(
        30,
        '<rect x="2" y="6" width="22" height="18" rx="4" fill="#2f6fd0" stroke="#1b4a94"/>\n'
        + brackets
        + '<path d="M10 10 L6 15 L10 20 M16 10 L20 15 L16 20"/></g>\n'
        '<path d="M24 2 l1.4 3 3.2 0.5 -2.3 2.2 0.55 3.2 -2.85 -1.5 -2.85 1.5 0.55 -3.2 '
        '-2.3 -2.2 3.2 -0.5 z" fill="#f5c211" stroke="#a87f00" stroke-linejoin="round"/>\n',
    )
    icons["taghelper2"] = svg(
        30,
        '<path d="M5 2.5 H19 L25 8.5 V27.5 H5 Z" fill="#ffffff" stroke="#5f6b7a" '
        'stroke-linejoin="round"/>\n'
        '<path d="M19 2.5 V8.5 H25" fill="#dde3ea" stroke="#5f6b7a" stroke-linejoin="round"/>\n'
        '<g fill="none" stroke="#2f6fd0" stroke-width="1.8" stroke-linecap="round" '
        'stroke-linejoin="round">'
        '<path d="M10.5 11 L7.5 14.5 L10.5 18 M19.5 11 L22.5 14.5 L19.5 18 M16.5 10.5 L13.5 18.5"/>'
        "</g>\n"
        '<path d="M9 21.5 H21 M9 24.5 H17" stroke="#9aa7b8" stroke-width="1.4" '
        'stroke-linecap="round"/>\n'
    )
    icons["filemanager"] = svg(
        30,
        '<path d="M2.5 6.5 H11 L13.5 9 H25.5 V13" fill="#e2b340" stroke="#8a6412" '
        'stroke-linejoin="round"/>\n'
        '<path d="M2.5 6.5 V25.5 H24 L28 13 H7.5 L2.5 25.5" fill="#f6d365" stroke="#8a6412" '
        'stroke-linejoin="round"/>\n'
        '<path d="M12 19 H21" stroke="#8a6412" stroke-width="1.6" stroke-linecap="round"/>\n',
    )
    icons["linkhelper"] = svg(
        30,
        '<g fill="none" stroke-width="3" stroke-linecap="round">'
        '<rect x="3" y="10" width="14" height="10" rx="5" stroke="#1f5fbf"/>'
        '<rect x="13" y="10" width="14" height="10" rx="5" stroke="#2e9e5b"/>'
        "</g>\n",
    )
    icons["internallink"] = svg(
        30,
        '<path d="M4.5 2.5 H18 L24 8.5 V27.5 H4.5 Z" fill="#ffffff" stroke="#5f6b7a" '
        'stroke-linejoin="round"/>\n'
        '<path d="M18 2.5 V8.5 H24" fill="#dde3ea" stroke="#5f6b7a" stroke-linejoin="round"/>\n'
        '<g stroke="#1f5fbf" stroke-width="1.8" stroke-linecap="round">'
        '<path d="M10 8 L9 17 M14 8 L13 17 M7.5 10.7 H16 M7 14.3 H15.5"/></g>\n'
        '<path d="M12 24 C16 24 21 22 23.5 17.5" fill="none" stroke="#2e9e5b" stroke-width="2" '
        'stroke-linecap="round"/>\n'
        '<path d="M20.5 16.5 L24.2 16.2 L25 20" fill="none" stroke="#2e9e5b" stroke-width="2" '
        'stroke-linecap="round" stroke-linejoin="round"/>\n',
    )
    icons["target"] = svg(
        30,
        '<circle cx="15" cy="15" r="12.5" fill="#ffffff" stroke="#b3261e" stroke-width="1"/>\n'
        '<circle cx="15" cy="15" r="10.5" fill="#d93a2f"/>\n'
        '<circle cx="15" cy="15" r="7.5" fill="#ffffff"/>\n'
        '<circle cx="15" cy="15" r="4.5" fill="#d93a2f"/>\n'
        '<circle cx="15" cy="15" r="1.8" fill="#ffffff"/>\n',
    )
    icons["imagehelper"] = svg(
        30,
        '<rect x="2.5" y="4.5" width="25" height="21" rx="1.5" fill="#bfe3ff" stroke="#4b5563"/>\n'
        '<circle cx="21" cy="10.5" r="2.8" fill="#f5c211"/>\n'
        '<path d="M3 25 L11 14 L16 20 L19.5 16 L27 25 Z" fill="#3f9a4a" stroke="#2c6e34" '
        'stroke-linejoin="round"/>\n',
    )
    icons["tablehelper"] = svg(
        30,
        '<rect x="3.5" y="5.5" width="23" height="19" fill="#ffffff" stroke="#3f4b5b"/>\n'
        '<rect x="3.5" y="5.5" width="23" height="5" fill="#6e95d6" stroke="#3f4b5b"/>\n'
        '<path d="M3.5 15.5 H26.5 M3.5 20 H26.5 M11.5 5.5 V24.5 M19 5.5 V24.5" '
        'stroke="#3f4b5b"/>\n',
    )
    icons["fonthelper"] = svg(
        30,
        word("A", 11.5, 13, 17, INK, 2.6)
        + word("A", 22, 17.5, 8, "#1f5fbf", 1.7)
        + '<rect x="4" y="24.5" width="22" height="3" rx="1" fill="#d93a2f"/>\n',
    )
    icons["listhelper"] = svg(
        30,
        '<g fill="#1f5fbf"><circle cx="6" cy="8" r="2.2"/><circle cx="6" cy="15" r="2.2"/>'
        '<circle cx="6" cy="22" r="2.2"/></g>\n'
        '<path d="M11 8 H26 M11 15 H26 M11 22 H22" stroke="#3f4b5b" stroke-width="2.2" '
        'stroke-linecap="round"/>\n',
    )
    icons["metahelper"] = svg(
        30,
        '<path d="M4.5 2.5 H19 L25.5 9 V27.5 H4.5 Z" fill="#ffffff" stroke="#5f6b7a" '
        'stroke-linejoin="round"/>\n'
        '<path d="M19 2.5 V9 H25.5" fill="#dde3ea" stroke="#5f6b7a" stroke-linejoin="round"/>\n'
        '<rect x="2" y="11" width="22" height="10" rx="2" fill="#7a3fb0"/>\n'
        + word("META", 13, 16, 6, "#ffffff", 1.2, gap=1.2)
        + '<path d="M8 24.5 H21" stroke="#9aa7b8" stroke-width="1.4" stroke-linecap="round"/>\n',
    )
    icons["browser"] = svg(
        30,
        '<circle cx="15" cy="15" r="12.5" fill="#3d8be0" stroke="#1b4a94"/>\n'
        '<g fill="none" stroke="#e8f2ff" stroke-width="1.3">'
        '<ellipse cx="15" cy="15" rx="5.5" ry="12.5"/>'
        '<path d="M15 2.5 V27.5 M2.5 15 H27.5 M4.5 8.5 H25.5 M4.5 21.5 H25.5"/></g>\n',
    )
    return icons


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "toolbar")
    os.makedirs(out, exist_ok=True)
    icons = {**large_icons(), **small_icons()}
    for name, text in sorted(icons.items()):
        with open(os.path.join(out, name + ".svg"), "w", encoding="ascii") as f:
            f.write(text)
    with open(os.path.join(out, "toolbar.qrc"), "w", encoding="ascii") as f:
        f.write('<RCC>\n    <qresource prefix="/toolbar">\n')
        for name in sorted(icons):
            f.write(f"        <file>{name}.svg</file>\n")
        f.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
