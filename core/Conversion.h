// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between a file's bytes and what the rich-text control loads and saves,
// registered by file extension.
#pragma once

#include "core/Streams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace brindle {

// The plain-text conversion; descendants turn a file into a complete RTF document on reading.
// One instance may serve several loads and saves: a load starts when ConvertReadStream is
// called with a stream at position 0 and no document of that stream is being handed out.
class TConversion {
public:
    virtual ~TConversion();
    // Puts up to count bytes of the converted document into buffer; returns how many, 0 when
    // the document has been handed out completely. Base: copies the stream's bytes.
    virtual int32_t ConvertReadStream(TStream& stream, char* buffer, int32_t count);
    // Writes count bytes of buffer to the stream unchanged; returns the count written.
    virtual int32_t ConvertWriteStream(TStream& stream, const char* buffer, int32_t count);
};

using TConversionClass = std::function<std::unique_ptr<TConversion>()>;

// Records cls for extension (given without the dot; stored lower-case). A later registration
// for the same extension replaces the earlier one.
void RegisterConversionFormat(const std::string& extension, TConversionClass cls);

// The class registered for the file name's extension (the part after its last dot, compared
// lower-case), or an empty function when none is: the file is then plain text.
TConversionClass FindConversionFormat(const std::string& fileName);

} // namespace brindle
