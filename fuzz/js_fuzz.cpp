// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the JavaScript tokenizer: tokens lie inside the input, rise and do not overlap, only
// white space lies between them, and a reading in pieces (the first input byte chooses their
// size), each taking up where the last one stopped, gives every byte the kind one reading of
// the whole text gives it.
#include "colouring/JsTokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace brindle;

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void Paint(const std::vector<JsToken>& tokens, size_t from, std::vector<uint8_t>& kinds) {
    size_t p = from;
    for (const JsToken& t : tokens) {
        Check(t.start >= p && t.start < t.end && t.end <= kinds.size());
        for (size_t i = t.start; i < t.end; ++i)
            kinds[i] = static_cast<uint8_t>(t.kind);
        p = t.end;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t step = 1 + (data[0] & 127);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<JsToken> tokens;
    JsState state = 0;
    Check(JsScan(text, 0, text.size(), state, true, tokens) == text.size());
    std::vector<uint8_t> whole(text.size(), 0);
    Paint(tokens, 0, whole);
    for (size_t i = 0; i < text.size(); ++i)
        Check(whole[i] != 0 ||
              std::string_view(" \t\r\n\f\v\0", 7).find(text[i]) != std::string::npos);

    std::vector<uint8_t> pieces(text.size(), 0);
    state = 0;
    size_t at = 0;
    size_t to = std::min(text.size(), step);
    for (;;) {
        const bool last = to == text.size();
        std::vector<JsToken> got;
        const size_t stop = JsScan(text, at, to, state, last, got);
        Check(stop >= at && stop <= to);
        for (const JsToken& t : got)
            Check(t.end <= stop);
        Paint(got, at, pieces);
        if (last) {
            Check(stop == text.size());
            break;
        }
        at = stop;
        to = std::min(text.size(), std::max(to, at) + step);
    }
    Check(pieces == whole);
    return 0;
}
