// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the live colouring's scan: the text read in chunks of 1 to 64 bytes, each call
// resuming where the one before stopped, colours every byte as one read of the whole text
// does. The first input byte chooses the chunk size and the language (with its top bit, one
// of the editor's layer: a page with its style sheets and scripts, a script, a style sheet);
// the rest is the text, its bytes as the control hands them over (for the layer, a 0 byte is
// the cut between two pieces of a long line). For the layer, a reading started at any line or
// piece start in the state the whole reading gave it colours the rest alike.
#include "colouring/LiveColouring.h"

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

// The token kind of every byte of text: tokens lie in order inside [at, resume).
void Paint(const LiveScanResult& r, int64_t at, std::vector<uint8_t>& kinds) {
    int64_t p = at;
    for (const LiveToken& t : r.tokens) {
        Check(t.start >= at && t.start <= t.end && t.kind != 0);
        const int64_t s = std::max(t.start, p);
        const int64_t e = std::min(t.end, r.resume);
        for (int64_t i = s; i < e; ++i)
            kinds[static_cast<size_t>(i)] = t.kind;
        p = std::max(p, e);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t chunk = 1 + (data[0] & 63);
    LiveLanguage language = data[0] & 64 ? LiveLanguage::Css : LiveLanguage::Html;
    if (data[0] & 128) {
        constexpr LiveLanguage layered[] = {LiveLanguage::Page, LiveLanguage::Script,
                                            LiveLanguage::Sheet};
        language = layered[(data[0] & 63) % 3];
    }
    std::string text;
    for (size_t i = 1; i < size; ++i)
        text.push_back(data[i] == 0 && IsLayered(language) ? kLiveCut : LiveByte(data[i]));
    const int64_t n = static_cast<int64_t>(text.size());

    std::vector<uint8_t> whole(text.size(), 0);
    const LiveScanResult all = LiveScan(language, 0, 0, text, true);
    Check(all.resume == n);
    Paint(all, 0, whole);

    std::vector<uint8_t> pieces(text.size(), 0);
    int64_t at = 0;
    LiveScanState open = 0;
    size_t want = chunk;
    for (;;) {
        const size_t take = static_cast<size_t>(std::min<int64_t>(int64_t(want), n - at));
        const bool last = at + static_cast<int64_t>(take) == n;
        const LiveScanResult r =
            LiveScan(language, at, open, std::string_view(text).substr(size_t(at), take), last);
        Check(r.resume >= at && r.resume <= at + static_cast<int64_t>(take));
        if (!last && r.resume == at) {
            want *= 2; // one token does not fit: read more at once
            continue;
        }
        want = chunk;
        Paint(r, at, pieces);
        at = r.resume;
        open = r.open;
        if (last)
            break;
    }
    Check(at == n);
    Check(pieces == whole);

    if (IsLayered(language)) {
        // Line starts rise, and each one's state is all a reading from there needs.
        int64_t prev = 0;
        for (const LiveLineState& start : all.starts) {
            Check(start.at > prev && start.at <= n &&
                  (text[size_t(start.at - 1)] == '\n' || text[size_t(start.at - 1)] == kLiveCut));
            prev = start.at;
        }
        for (size_t k = 0; k < all.starts.size(); k += 1 + all.starts.size() / 8) {
            if (all.starts[k].state & kInexactScan)
                continue; // no reading starts there
            const int64_t from = all.starts[k].at;
            const LiveScanResult rest = LiveScan(language, from, all.starts[k].state,
                                                 std::string_view(text).substr(size_t(from)), true);
            std::vector<uint8_t> again = whole;
            std::fill(again.begin() + from, again.end(), 0);
            Paint(rest, from, again);
            Check(again == whole);
        }
    }
    return 0;
}
