// SPDX-License-Identifier: GPL-3.0-or-later
// Names for temporary files.
#pragma once

#include <cstdint>
#include <string>

namespace brindle {

// A name in folder that no file system entry has yet: folder (a separator added when it ends
// with none), the first three characters of prefix, the low 16 bits of number in upper-case
// hexadecimal and ".tmp". Taken names are skipped by adding 1 to number. Nothing is created,
// so two calls give the same name until something of that name appears. Empty when all
// 65,536 names are taken.
std::string UniqueTempFileName(const std::string& folder, const std::string& prefix,
                               uint32_t number);

} // namespace brindle
