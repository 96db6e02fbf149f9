// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace brindle {

ReadFailure ReadRegularFile(const std::string& name, std::string& data, size_t limit, int& error,
                            struct stat* seen) {
    error = 0;
    data.clear();
    // O_NONBLOCK makes opening a FIFO with no writer return at once. O_NOCTTY keeps a terminal
    // from becoming the controlling terminal.
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return ReadFailure::CannotOpen;
    }
    // Closes the descriptor on every return path.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st;
    if (fstat(fd, &st) != 0) {
        error = errno;
        return ReadFailure::CannotRead;
    }
    if (!S_ISREG(st.st_mode))
        return ReadFailure::NotRegular;
    const size_t size = static_cast<size_t>(st.st_size);
    if (size > limit)
        return ReadFailure::TooLarge;
    // Regular files ignore O_NONBLOCK; clear it all the same for file systems that do not.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const size_t bound = size + kReadGrowthMargin;
    // Filling all size + 1 bytes shows the file grew. The buffer then doubles plus 64 KiB, up to
    // bound + 1 bytes; filling that means more than size + margin was read, which is Grew. For
    // size 0 it grows from 1 to 65538 bytes.
    data.resize(size + 1); // one byte past the size tells a file that grew
    size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            if (data.size() >= bound + 1)
                return data.clear(), ReadFailure::Grew;
            data.resize(std::min(bound + 1, data.size() * 2 + 65536));
        }
        const ssize_t n = read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            data.clear();
            return ReadFailure::CannotRead;
        }
        // End of file. A file that shrank gives fewer bytes than size, which is accepted.
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    data.resize(got);
    // seen is written only on success.
    if (seen)
        *seen = st;
    return ReadFailure::None;
}

} // namespace brindle
