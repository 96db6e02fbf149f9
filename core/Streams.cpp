// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brindle {

// The end is found by seeking there, then the saved position is restored, so the call leaves the
// position unchanged.
int64_t TStream::Size() {
    const int64_t pos = Seek(0, SeekOrigin::Current);
    const int64_t size = Seek(0, SeekOrigin::End);
    Seek(pos, SeekOrigin::Beginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int32_t count) {
    // A count of 0 never calls Read. A short read throws rather than returning part of the data. A
    // negative count throws with each stream here, since their Read returns 0 for it.
    if (count != 0 && Read(buffer, count) != count)
        throw EStreamError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
    if (count != 0 && Write(buffer, count) != count)
        throw EStreamError("Stream write error");
}

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
    // A position at or past the end, which Seek allows, reads nothing.
    if (count <= 0 || FPosition >= static_cast<int64_t>(FData.size()))
        return 0;
    // With 10 bytes, position 8 and count 5, only 2 bytes are copied.
    const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(FData.size()) - FPosition);
    std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return static_cast<int32_t>(n);
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
    if (count <= 0)
        return 0;
    // Writing past the end after a far seek zero-fills the gap. At position 12 of 10 bytes,
    // writing 3 makes 15 bytes, with bytes 10 and 11 zero.
    const size_t end = static_cast<size_t>(FPosition) + static_cast<size_t>(count);
    if (end > FData.size())
        FData.resize(end);
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition = static_cast<int64_t>(end);
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    int64_t base = 0;
    if (origin == SeekOrigin::Current)
        base = FPosition;
    else if (origin == SeekOrigin::End)
        base = static_cast<int64_t>(FData.size());
    // Negative targets clamp to 0; positions beyond the end are kept.
    FPosition = std::max<int64_t>(0, base + offset);
    return FPosition;
}

void TMemoryStream::Clear() {
    FData.clear();
    FPosition = 0;
}

int32_t TViewStream::Read(void* buffer, int32_t count) {
    const int64_t size = static_cast<int64_t>(FData.size());
    // Seek keeps the position within [0, size], so n lies between 0 and count. With size 10,
    // position 7 and count 5, n is 3.
    const int64_t n = std::clamp<int64_t>(size - FPosition, 0, std::max(count, 0));
    if (n > 0)
        std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return static_cast<int32_t>(n);
}

int64_t TViewStream::Seek(int64_t offset, SeekOrigin origin) {
    const int64_t size = static_cast<int64_t>(FData.size());
    const int64_t base = origin == SeekOrigin::Beginning ? 0
                         : origin == SeekOrigin::Current ? FPosition
                                                         : size;
    // Unlike TMemoryStream, the position is clamped to the end as well as to 0.
    FPosition = std::clamp<int64_t>(base + offset, 0, size);
    return FPosition;
}

TFileStream::TFileStream(const std::string& fileName, FileMode mode) {
    // Create truncates an existing file or makes a new one.
    FFile = std::fopen(fileName.c_str(), mode == FileMode::OpenRead ? "rb" : "wb");
    if (!FFile)
        throw EStreamError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream() {
    if (FFile)
        std::fclose(FFile);
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
    if (count <= 0)
        return 0;
    const size_t n = std::fread(buffer, 1, static_cast<size_t>(count), FFile);
    // A short read without an error is the end of the file and is returned as the count. Only a
    // read that fails with no bytes throws.
    if (n == 0 && std::ferror(FFile))
        throw EStreamError("Stream read error");
    return static_cast<int32_t>(n);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    if (count <= 0)
        return 0;
    // A short write is returned, not thrown; WriteBuffer turns it into an error.
    return static_cast<int32_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), FFile));
}

int64_t TFileStream::Seek(int64_t offset, SeekOrigin origin) {
    const int whence = origin == SeekOrigin::Beginning
                           ? SEEK_SET
                           : (origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END);
    // The offset is narrowed to long for fseek, and ftell reports the new position.
    if (std::fseek(FFile, static_cast<long>(offset), whence) != 0)
        throw EStreamError("Stream seek error");
    return std::ftell(FFile);
}

} // namespace brindle
