// SPDX-License-Identifier: GPL-3.0-or-later
// String helpers.
#pragma once

#include <string>

namespace brindle {

// Replaces the first occurrence of oldText in s by newText; s stays unchanged when oldText is
// empty or absent.
void ReplaceFirst(const std::string& newText, const std::string& oldText, std::string& s);

} // namespace brindle
