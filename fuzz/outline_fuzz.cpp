// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the outline scan (as a page, a style sheet and a script) and the style-sheet checks
// (of a sheet and of a page's style elements): every entry lies inside the text, in order;
// reading in small steps gives the same outline as one scan; every message has a place inside
// the text.
#include "tools/PageCheck.h"
#include "tools/PageOutline.h"
#include "tools/TextLines.h"

#include <cstdlib>
#include <string_view>

using namespace brindle;

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void Outline(std::string_view text, TOutlineLanguage language) {
    const std::vector<TOutlineEntry> whole = ScanOutline(text, language);
    int64_t previous = 0;
    for (const TOutlineEntry& e : whole) {
        Check(e.offset >= previous && e.offset <= static_cast<int64_t>(text.size()));
        Check(e.depth >= 0 && e.text.size() <= 130);
        previous = e.offset;
    }
    TOutlineScan scan(text, language);
    while (!scan.Step(3)) {
    }
    Check(scan.Entries() == whole);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Outline(text, TOutlineLanguage::Html);
    Outline(text, TOutlineLanguage::Css);
    Outline(text, TOutlineLanguage::Js);
    const TTextLines lines(text, TColumnUnit::CodePoint);
    for (const auto& messages : {CheckStyleSheet(text), CheckPageStyles(text)})
        for (const TCheckMessage& m : messages) {
            Check(m.line >= 1 && m.line <= lines.LineCount());
            Check(m.column >= 1 && m.level == TCheckLevel::Error && !m.text.empty());
        }
    return 0;
}
