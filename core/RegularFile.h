// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file whole, only when it is a regular file: a FIFO, a device or a socket is
// refused at once instead of blocking the program or feeding it without end.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>

namespace brindle {

enum class ReadFailure {
    None,
    CannotOpen, // open failed; the error number says why
    NotRegular, // a FIFO, device, socket or folder
    TooLarge,   // larger than the limit
    CannotRead, // read failed; the error number says why
    Grew,       // kept growing past the size seen at open and the margin
};

// Room a file may grow by while it is being read.
constexpr size_t kReadGrowthMargin = size_t(1) << 20;

// Reads the file name names into data. The file is opened without blocking and checked on
// the opened descriptor (so a name swapped after a check cannot slip a FIFO in); reading
// stops at the size fstat gave plus kReadGrowthMargin. limit bounds that size. On success
// *seen (when given) holds the descriptor's status. error gets errno for CannotOpen and
// CannotRead.
ReadFailure ReadRegularFile(const std::string& name, std::string& data, size_t limit, int& error,
                            struct stat* seen = nullptr);

} // namespace brindle
