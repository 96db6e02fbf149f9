// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/FindReplace.h"

#include <algorithm>

namespace brindle {

namespace {

int32_t SearchFrom(const TSearchTarget& target, const std::u16string& find, int32_t start,
                   TFindOptions options) {
    const int32_t length = target.TextLength() - start;
    if (find.empty() || length <= 0)
        return -1;
    return target.FindText(find, start, length, options);
}

// Start of a search: after the selection, or the start of the text when nothing is
// selected.
int32_t SearchStart(const TSearchTarget& target) {
    return target.SelLength() > 0 ? target.SelStart() + target.SelLength() : 0;
}

bool SelectionIsMatch(const TSearchTarget& target, const std::u16string& find,
                      TFindOptions options) {
    const int32_t start = target.SelStart();
    const int32_t length = target.SelLength();
    return !find.empty() && length == static_cast<int32_t>(find.size()) &&
           target.FindText(find, start, length, options) == start;
}

class EditBlock {
public:
    explicit EditBlock(TSearchTarget& target) : FTarget(target) { FTarget.BeginEdit(); }
    ~EditBlock() { FTarget.EndEdit(); }
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

private:
    TSearchTarget& FTarget;
};

} // namespace

std::vector<int32_t> TSearchTarget::FindAll(const std::u16string& text,
                                            TFindOptions options) const {
    std::vector<int32_t> found;
    const int64_t size = static_cast<int64_t>(text.size());
    const int64_t n = TextLength();
    if (size == 0)
        return found;
    // Searches a window at a time, so that an editor whose search copies the range it looks
    // in does not copy the rest of the text once per match. Windows overlap by the find
    // text's length less one: a match across the end of one lies wholly in the next.
    const int64_t firstWindow = std::max<int64_t>(4096, 2 * size);
    int64_t window = firstWindow;
    int64_t start = 0;
    while (start + size <= n) {
        const int64_t length = std::min(window, n - start);
        const int32_t pos =
            FindText(text, static_cast<int32_t>(start), static_cast<int32_t>(length), options);
        if (pos >= 0) {
            found.push_back(pos);
            start = pos + size;
            window = firstWindow;
        } else {
            if (start + length >= n)
                break;
            start += length - (size - 1);
            window = std::min<int64_t>(window * 2, int64_t{1} << 22);
        }
    }
    return found;
}

void TSearchTarget::ReplaceMatches(const std::vector<int32_t>& matches, int32_t findLength,
                                   const std::u16string& replacement) {
    EditBlock block(*this);
    // From the last match back, so the positions before each replacement still hold.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        Select(*it, findLength);
        ReplaceSelection(replacement);
    }
}

bool FindNext(TSearchTarget& target, const std::u16string& find, TFindOptions options) {
    const int32_t pos = SearchFrom(target, find, SearchStart(target), options);
    if (pos < 0)
        return false;
    target.Focus();
    target.Select(pos, static_cast<int32_t>(find.size()));
    return true;
}

bool FindNextWrapping(TSearchTarget& target, const std::u16string& find, TFindOptions options,
                      bool& wrapped) {
    wrapped = false;
    const int32_t start = target.SelStart() + target.SelLength();
    int32_t pos = SearchFrom(target, find, start, options);
    if (pos < 0 && start > 0) {
        pos = SearchFrom(target, find, 0, options);
        wrapped = pos >= 0;
    }
    if (pos < 0)
        return false;
    target.Focus();
    target.Select(pos, static_cast<int32_t>(find.size()));
    return true;
}

TReplaceResult ReplaceNext(TSearchTarget& target, const std::u16string& find,
                           const std::u16string& replacement, TFindOptions options) {
    TReplaceResult result;
    int32_t start = SearchStart(target);
    if (SelectionIsMatch(target, find, options)) {
        const int32_t at = target.SelStart();
        target.ReplaceSelection(replacement);
        result.Replaced = true;
        start = at + static_cast<int32_t>(replacement.size());
    }
    const int32_t pos = SearchFrom(target, find, start, options);
    if (pos >= 0) {
        target.Select(pos, static_cast<int32_t>(find.size()));
        result.Found = true;
    }
    return result;
}

int32_t ReplaceAll(TSearchTarget& target, const std::u16string& find,
                   const std::u16string& replacement, TFindOptions options) {
    if (find.empty())
        return 0;
    const std::vector<int32_t> matches = target.FindAll(find, options);
    if (matches.empty())
        return 0;
    const int64_t findSize = static_cast<int64_t>(find.size());
    const int64_t growth = static_cast<int64_t>(replacement.size()) - findSize;
    const int64_t selStart = target.SelStart();
    const int64_t selEnd = selStart + target.SelLength();
    // Where a place in the text before the replacements is after them: moved by the matches
    // that end at or before it; inside a match, at the start of that match's replacement.
    auto moved = [&](int64_t place) {
        int64_t shift = 0;
        for (const int32_t match : matches) {
            if (match + findSize <= place)
                shift += growth;
            else if (match < place)
                return match + shift;
            else
                break;
        }
        return place + shift;
    };
    const int64_t start = moved(selStart);
    const int64_t end = moved(selEnd);
    target.ReplaceMatches(matches, static_cast<int32_t>(findSize), replacement);
    target.Select(static_cast<int32_t>(start), static_cast<int32_t>(end - start));
    return static_cast<int32_t>(matches.size());
}

} // namespace brindle
