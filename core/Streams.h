// SPDX-License-Identifier: GPL-3.0-or-later
// Byte streams: the small stream model the tokenizers, filters and conversions read and write.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brindle {

// Raised by a stream whose read, write or seek fails.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SeekOrigin { Beginning, Current, End };

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to count bytes into buffer; returns the number read (0 at the end).
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Writes count bytes; returns the number written.
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // Moves the position; returns the new position.
    virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(int64_t pos) { Seek(pos, SeekOrigin::Beginning); }
    int64_t Size();
    // Reads exactly count bytes or raises EStreamError.
    void ReadBuffer(void* buffer, int32_t count);
    // Writes exactly count bytes or raises EStreamError.
    void WriteBuffer(const void* buffer, int32_t count);
};

// A stream over a block of memory it owns; grows on write.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string data) : FData(std::move(data)) {}
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    const std::string& Data() const { return FData; }
    void Clear();

protected:
    std::string FData;
    int64_t FPosition = 0;
};

// A stream over a string, as the tokenizers make when given a text.
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(std::string text) : TMemoryStream(std::move(text)) {}
    const std::string& DataString() const { return FData; }
};

// A read-only stream over bytes it does not own (the caller keeps them alive); spares a
// tokenizer or a conversion a copy of a large text.
class TViewStream : public TStream {
public:
    explicit TViewStream(std::string_view data) : FData(data) {}
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, SeekOrigin origin) override;

private:
    std::string_view FData;
    int64_t FPosition = 0;
};

enum class FileMode { OpenRead, Create };

// A stream over a file on disk. Raises EStreamError when the file cannot be opened.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& fileName, FileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;

private:
    std::FILE* FFile = nullptr;
};

} // namespace brindle
