// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the editing decisions on plain text: matches lie inside the text, and from every
// caret; indent, outdent and comment edits stay inside the lines, rise and do not overlap; a
// comment put around lines comes off again to give them back.
#include "tools/CodeEditing.h"

#include <cstdlib>
#include <string>

using namespace brindle;

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

bool IsVoid(std::string_view name) {
    return name == "br" || name == "img" || name == "hr";
}

std::u16string Apply(std::u16string text, const std::vector<TTextEdit>& edits) {
    int32_t end = 0;
    for (const TTextEdit& e : edits) {
        Check(e.at >= end && e.remove >= 0 && e.at + e.remove <= int32_t(text.size()));
        end = e.at + e.remove;
    }
    for (auto e = edits.rbegin(); e != edits.rend(); ++e)
        text.replace(size_t(e->at), size_t(e->remove), e->insert);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    const std::u16string text(data, data + size);
    const TUtf16TextSource source(text);
    const int32_t n = int32_t(text.size());
    for (const TSourceKind kind : {TSourceKind::Page, TSourceKind::StyleSheet}) {
        for (int32_t c = 0; c <= n; ++c) {
            const auto match = FindMatch(source, c, kind, IsVoid, 64);
            if (!match)
                continue;
            for (const TMatchSpan& s : {match->at, match->partner})
                Check(0 <= s.start && s.start < s.end && s.end <= n);
            Check(match->at.start <= c && c <= match->at.end);
        }
        const TIndentStyle style{size % 2 == 0, int(size % 8) + 1};
        const TLineBreakInsert br = LineBreakAt(text, text, kind, style);
        Check(br.caret >= 1 && br.caret <= int32_t(br.text.size()) && br.text[0] == u'\n');
        Check(OutdentBeforeTyping(text, u'}', kind, style) <= n);
        for (const bool outdent : {false, true})
            Apply(text, IndentLines(text, style, outdent));
    }
    for (const TCommentSyntax syntax : {TCommentSyntax::Markup, TCommentSyntax::Css}) {
        const std::vector<TTextEdit> edits = ToggleComment(text, syntax);
        const std::u16string once = Apply(text, edits);
        // Put on, then off again.
        if (edits.size() == 2 && edits[0].remove == 0)
            Check(Apply(once, ToggleComment(once, syntax)) == text);
    }
    return 0;
}
