// SPDX-License-Identifier: GPL-3.0-or-later
// Differences between two texts line by line: the shortest edit script of Myers' algorithm,
// found in linear space by splitting at the middle of the script. Inputs far apart are cut
// short by a cost limit, as other diff programs do: the result is then still a correct edit
// script, only not always the shortest, and the time stays near (lines x limit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brindle {

// A run of lines that differ: older's lines [olderStart, olderStart + olderCount) stand where
// newer has [newerStart, newerStart + newerCount). One of the counts may be 0: lines added
// (olderCount 0) or removed (newerCount 0); both not 0: lines changed.
struct TLineChange {
    size_t olderStart = 0;
    size_t olderCount = 0;
    size_t newerStart = 0;
    size_t newerCount = 0;
    bool operator==(const TLineChange&) const = default;
};

// The changes between two sequences of line numbers (equal numbers are equal lines), in
// order, each separated from the next by at least one equal line.
std::vector<TLineChange> DiffLineIds(const std::vector<uint32_t>& older,
                                     const std::vector<uint32_t>& newer);

// The changes between two sequences of lines (string views of any character type).
template <class Line>
std::vector<TLineChange> DiffLines(const std::vector<Line>& older, const std::vector<Line>& newer) {
    std::unordered_map<Line, uint32_t> ids;
    ids.reserve(older.size() + newer.size());
    auto number = [&ids](const std::vector<Line>& lines) {
        std::vector<uint32_t> numbers;
        numbers.reserve(lines.size());
        for (const Line& line : lines)
            numbers.push_back(ids.emplace(line, static_cast<uint32_t>(ids.size())).first->second);
        return numbers;
    };
    const std::vector<uint32_t> a = number(older);
    const std::vector<uint32_t> b = number(newer);
    return DiffLineIds(a, b);
}

// The lines of a text as a text view shows them: a line ends at CR LF, LF or CR, so n line
// breaks make n + 1 lines (the last one empty when the text ends with a break).
std::vector<std::string_view> SplitLines(std::string_view text);
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

} // namespace brindle
