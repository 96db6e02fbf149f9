// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/StringHelpers.h"

namespace brindle {

void ReplaceFirst(const std::string& newText, const std::string& oldText, std::string& s) {
    // An empty oldText would be found at 0 and newText inserted there, so it is turned away first.
    if (oldText.empty())
        return;
    const size_t at = s.find(oldText);
    if (at != std::string::npos)
        s.replace(at, oldText.size(), newText);
}

} // namespace brindle
