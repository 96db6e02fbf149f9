// SPDX-License-Identifier: GPL-3.0-or-later
// The argument the tag-builder library's image and body builders take.
#pragma once

#include <QString>

#include <array>

namespace brindle {

// name in a 256-byte length-prefixed buffer: one byte with the length, then the name in the
// local 8-bit encoding of file names, cut to its first 255 bytes.
std::array<unsigned char, 256> LengthPrefixedName(const QString& name);

} // namespace brindle
