// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/RtfConversions.h"

#include "colouring/SyntaxFilters.h"

#include <climits>
#include <cstring>

namespace brindle {

// Compilation fails if the header text changes length.
static_assert(RtfDocumentHeader.size() == 205);

std::string RtfDocument(const std::string& body) {
    // Only the first "%s" is replaced, so any "%" in the body is copied as it stands.
    const size_t at = RtfDocumentHeader.find("%s");
    std::string document;
    document.reserve(RtfDocumentHeader.size() - 2 + body.size());
    document.append(RtfDocumentHeader.substr(0, at));
    document.append(body);
    document.append(RtfDocumentHeader.substr(at + 2));
    return document;
}

int32_t TSyntaxToRtf::ConvertReadStream(TStream& stream, char* buffer, int32_t count) {
    // A load starts at position 0; an empty file stays there while its document is handed out.
    if (stream.Position() == 0 && FLoading != &stream) {
        FLoading = nullptr;
        std::string().swap(FConverted);
        FReadPos = 1;
        const int64_t size = stream.Size();
        // The size must fit the int32_t count that ReadBuffer takes.
        if (size >= INT32_MAX)
            throw EStreamError("File too large");
        std::string data(static_cast<size_t>(size), '\0');
        stream.ReadBuffer(data.data(), static_cast<int32_t>(size));
        // Bytes from the first zero byte on are dropped before filtering.
        if (const void* zero = std::memchr(data.data(), 0, data.size()))
            data.resize(static_cast<size_t>(static_cast<const char*>(zero) - data.data()));
        FConverted = RtfDocument(Body(std::move(data)));
        FLoading = &stream;
    }
    const int32_t n = ReadChunk(buffer, count);
    // Once the whole document has been handed out, the state is reset, so the next load of the
    // same stream converts again.
    if (n == 0) {
        FLoading = nullptr;
        std::string().swap(FConverted);
        FReadPos = 1;
    }
    return n;
}

int32_t TSyntaxToRtf::ReadChunk(char* buffer, int32_t count) {
    // For a 300-byte document read with count 256: the first call copies 256 bytes and sets
    // FReadPos to 257, the next call copies the remaining 300 − 257 + 1 = 44 bytes, and a third
    // call returns 0.
    const int64_t remaining = static_cast<int64_t>(FConverted.size()) - FReadPos + 1;
    const int32_t n = static_cast<int32_t>(count < remaining ? count : remaining);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, FConverted.data() + FReadPos - 1, static_cast<size_t>(n));
    FReadPos += n;
    return n;
}

std::string THtmlTagToRtf::Body(std::string text) {
    return THtmlSyntaxFilter(std::move(text)).RtfBody();
}

std::string TCSSToRtf::Body(std::string text) {
    return TCSSSyntaxFilter(std::move(text)).RtfBody();
}

void RegisterConversions() {
    // One factory is shared by the three HTML extensions.
    const TConversionClass html = [] { return std::make_unique<THtmlTagToRtf>(); };
    for (const char* extension : {"tpl", "htm", "html"})
        RegisterConversionFormat(extension, html);
    RegisterConversionFormat("css", [] { return std::make_unique<TCSSToRtf>(); });
}

} // namespace brindle
