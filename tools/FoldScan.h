// SPDX-License-Identifier: GPL-3.0-or-later
// The stretches of a page or style sheet that can be folded away: elements, comments and
// style or script blocks of a page that span lines, and a style sheet's rule blocks and
// at-rules (also inside a page's style elements).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace brindle {

enum class FoldLanguage : uint8_t { None, Html, Css };

// Lines first and last (0-based, first < last) open and close the stretch; folding it hides
// the lines between them.
struct FoldRegion {
    int32_t first = 0;
    int32_t last = 0;
    bool operator==(const FoldRegion&) const = default;
};

// The fold regions of text, whose lines are separated by "\n": ordered by first line, at
// most one per first line (the one reaching furthest), each spanning at least three lines so
// that there is something to hide. Unclosed elements, void elements and stray end tags make
// no region.
std::vector<FoldRegion> ScanFolds(FoldLanguage language, std::u16string_view text);

} // namespace brindle
