// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the scans behind closing tags and completion at every caret of a text: they stay
// inside the text (the text a completion replaces holds its prefix), an end tag they offer is
// one, and the reading of the page with what an earlier reading kept answers as a fresh one.
#include "editor/Completion.h"
#include "editor/TagClosing.h"
#include "tools/MarkupScan.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace brindle;

namespace {

// Ends the run with what failed and at which caret.
void Check(bool ok, const char* what, int32_t c) {
    if (!ok) {
        std::fprintf(stderr, "%s fails at caret %d\n", what, c);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024)
        return 0; // every caret is tried: keep the runs short
    const TByteTextSource T(std::string_view(reinterpret_cast<const char*>(data), size));
    const int32_t n = T.Length();
    TMarkupScanCache known;
    for (int32_t c = 0; c <= n; ++c) {
        const TMarkupScan fresh = ScanMarkup(T, c);
        const TMarkupScan kept = ScanMarkup(T, c, &known);
        Check(kept.Place() == fresh.Place() && kept.Less() == fresh.Less() &&
                  kept.TagOpen() == fresh.TagOpen() && kept.TagName() == fresh.TagName(),
              "the reading with what it kept", c);
        const std::u16string afterGreater = EndTagAfterGreater(T, c);
        Check(afterGreater.empty() || (afterGreater.size() > 3 && afterGreater.starts_with(u"</") &&
                                       afterGreater.back() == u'>'),
              "the end tag after >", c);
        const std::u16string afterSlash = EndTagAfterSlash(T, c);
        Check(afterSlash.empty() || (afterSlash.size() > 1 && afterSlash.back() == u'>'),
              "the end tag after </", c);
        InnermostOpenElement(T, c);
        const TCompletionContext context = CompletionContextAt(T, c);
        Check(context.kind == TCompletionKind::None || (context.from >= 0 && context.from <= c &&
                                                        context.prefix.size() <= c - context.from),
              "the completion's prefix", c);
    }
    return 0;
}
