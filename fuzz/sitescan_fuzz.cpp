// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the link reading of pages and style sheets and the spelling scan: every link stands
// at its offset in the text, in order; every word lies inside the text, in order, and is
// made of what a word holds; the language read from the page is made of tag characters.
#include "tools/SiteLinks.h"
#include "tools/SpellScan.h"

#include <cstdlib>
#include <string>
#include <string_view>

using namespace brindle;

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void Links(std::string_view text, const std::vector<TWrittenLink>& links) {
    for (const TWrittenLink& link : links) {
        Check(link.offset >= 0 && !link.value.empty());
        Check(text.substr(static_cast<size_t>(link.offset), link.value.size()) == link.value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Links(text, LinksOfPage(text));
    Links(text, LinksOfSheet(text));
    TargetsOfPage(text);
    // The bytes as UTF-16 units, one per byte.
    const std::u16string units(text.begin(), text.end());
    int32_t previous = 0;
    for (const TWordRange& w : CheckableWords(units)) {
        Check(w.start >= previous && w.length >= 2);
        Check(static_cast<size_t>(w.start + w.length) <= units.size());
        for (int32_t i = w.start; i < w.start + w.length; ++i)
            Check(units[static_cast<size_t>(i)] != u'<' && units[static_cast<size_t>(i)] != u' ');
        previous = w.start + w.length;
    }
    for (char ch : PageLanguage(units))
        Check((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              ch == '_');
    return 0;
}
