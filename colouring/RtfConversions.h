// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions that load HTML pages, templates and style sheets into the rich-text control
// as coloured RTF, and the RTF document frame of the syntax filters' bodies.
#pragma once

#include "core/Conversion.h"

#include <memory>
#include <string>
#include <string_view>

namespace brindle {

// The RTF document around a body: one "%s" where the body goes. Font 0 is "MS Sans Serif";
// the colour table is black, navy, purple, green.
inline constexpr std::string_view RtfDocumentHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red128\\green0\\blue128;"
    "\\red0\\green128\\blue0;}\\deflang1033\\pard\\plain\\f0\\fs20 %s}";

// RtfDocumentHeader with body in place of its "%s", whatever characters body holds.
std::string RtfDocument(const std::string& body);

// Reads the whole file on the first call of a load, runs the syntax filter over its bytes up to
// the first zero byte and hands out the complete RTF document in pieces of the size asked for.
// Writing passes the control's text through unchanged.
class TSyntaxToRtf : public TConversion {
public:
    int32_t ConvertReadStream(TStream& stream, char* buffer, int32_t count) override;

protected:
    virtual std::string Body(std::string text) = 0;
    // Copies up to count bytes of FConverted from FReadPos on into buffer; returns how many.
    int32_t ReadChunk(char* buffer, int32_t count);

    std::string FConverted;
    int32_t FReadPos = 1; // 1-based position in FConverted of the next byte to hand out
    const TStream* FLoading = nullptr; // the stream whose document is being handed out
};

class THtmlTagToRtf : public TSyntaxToRtf {
protected:
    std::string Body(std::string text) override;
};

class TCSSToRtf : public TSyntaxToRtf {
protected:
    std::string Body(std::string text) override;
};

// Registers THtmlTagToRtf for "tpl", "htm" and "html" and TCSSToRtf for "css"; called once at
// start-up.
void RegisterConversions();

} // namespace brindle
