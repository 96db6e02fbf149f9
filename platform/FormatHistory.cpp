// SPDX-License-Identifier: GPL-3.0-or-later
// The history of the control's formats beside the text's undo history.
#include "platform/FormatLayer.h"

namespace brindle::ui {

namespace {

// The lines a step's changes touch: [first, end) after the step; delta is how many lines the
// step added.
struct Region {
    int32_t first = 0;
    int32_t end = 0;
    int32_t delta = 0;
};

Region RegionOf(const std::vector<RunChange>& changes) {
    Region r;
    bool any = false;
    for (const RunChange& c : changes) {
        const int32_t k = static_cast<int32_t>(c.before.size());
        const int32_t m = static_cast<int32_t>(c.after.size());
        if (!any) {
            r = Region{c.line, c.line + m, m - k};
            any = true;
            continue;
        }
        // The union of the region and the change, in the lines as they stood before it.
        const int32_t first = std::min(r.first, c.line);
        const int32_t end = std::max(r.end, c.line + k) + (m - k);
        r.first = first;
        r.end = end;
        r.delta += m - k;
    }
    return r;
}

bool Splice(std::vector<BlockInfo>& lines, int32_t at, size_t count,
            const std::vector<BlockInfo>& with) {
    if (at < 0 || static_cast<size_t>(at) + count > lines.size())
        return false;
    auto it = lines.begin() + at;
    if (count == with.size()) {
        // As many lines as before (a restyle): nothing after them moves.
        std::copy(with.begin(), with.end(), it);
        return true;
    }
    it = lines.erase(it, it + static_cast<ptrdiff_t>(count));
    lines.insert(it, with.begin(), with.end());
    return true;
}

} // namespace

void FormatHistory::Record(int key, RunChange change) {
    if (key <= 0)
        return;
    if (key != FLast) {
        // A new step: the steps that could have been redone are gone.
        FSteps.erase(FSteps.upper_bound(FLast), FSteps.end());
        FLast = key;
    }
    FSteps[key].push_back(std::move(change));
}

FormatHistory::Replay FormatHistory::Undo(int key, const std::vector<BlockInfo>& blocks) const {
    Replay replay;
    const auto it = FSteps.find(key);
    if (it == FSteps.end() || it->second.empty())
        return replay;
    const Region r = RegionOf(it->second);
    if (r.first < 0 || r.end < r.first || static_cast<size_t>(r.end) > blocks.size())
        return replay;
    std::vector<BlockInfo> lines(blocks.begin() + r.first, blocks.begin() + r.end);
    for (auto c = it->second.rbegin(); c != it->second.rend(); ++c)
        if (!Splice(lines, c->line - r.first, c->after.size(), c->before))
            return replay;
    replay.found = true;
    replay.first = r.first;
    replay.count = r.end - r.first - r.delta;
    replay.blocks = std::move(lines);
    return replay;
}

FormatHistory::Replay FormatHistory::Redo(int current, const std::vector<BlockInfo>& blocks,
                                          int* key) const {
    Replay replay;
    const auto it = FSteps.upper_bound(current);
    if (it == FSteps.end() || it->second.empty())
        return replay;
    *key = it->first;
    const Region r = RegionOf(it->second);
    const int32_t count = r.end - r.first - r.delta;
    if (r.first < 0 || count < 0 || static_cast<size_t>(r.first + count) > blocks.size())
        return replay;
    std::vector<BlockInfo> lines(blocks.begin() + r.first, blocks.begin() + r.first + count);
    for (const RunChange& c : it->second)
        if (!Splice(lines, c.line - r.first, c.before.size(), c.after))
            return replay;
    replay.found = true;
    replay.first = r.first;
    replay.count = r.end - r.first;
    replay.blocks = std::move(lines);
    return replay;
}

void FormatHistory::Clear() {
    FSteps.clear();
    FLast = 0;
}

} // namespace brindle::ui
