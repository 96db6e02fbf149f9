// SPDX-License-Identifier: GPL-3.0-or-later
// Reading RTF into text plus character formats, and writing text with formats as RTF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextEncoding.h"

namespace brindle {

struct TextFormat {
    std::string fontName;        // UTF-8, from the font table (\deff's when the text names no
                                 // font); empty when the table does not hold the font
    int32_t sizeHalfPoints = 20; // \fs; the reader starts at RTF's own default, 24
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint32_t color = 0; // 0xRRGGBB from the colour table; black by default
    bool operator==(const TextFormat&) const = default;
};

// A run of characters of one format: [start, start + length) in RtfContent::text.
struct FormatRun {
    int32_t start = 0;
    int32_t length = 0;
    TextFormat format;
};

// How bytes above 0x7F that stand in the RTF unescaped are read: in the document's code page
// (its \ansicpg, Windows-1252 when it names none or one the system cannot convert), or as
// UTF-8. \'hh escapes are always read in the code page, two of them for a character of a
// two-byte code page; \uN gives the UTF-16 unit N (negative N counts from 65536) and skips
// the \ucN fallback bytes after it (one when no \uc is given).
enum class RawByteEncoding { Windows1252, Utf8 };

struct RtfContent {
    std::u16string text;         // UTF-16; "\n" for each \par, "\t" for \tab
    std::vector<FormatRun> runs; // adjacent, in order, covering text; equal neighbours merged
};

// Never throws on malformed input; linear in the input's length.
RtfContent ReadRtf(std::string_view rtf, RawByteEncoding raw = RawByteEncoding::Windows1252);

// The same content with each distinct format stored once. A run reaches to the next run's
// start (the last to the end of text); neighbours have different formats. Much smaller than
// RtfContent for large documents.
struct RtfIndexedRun {
    int32_t start = 0;
    int32_t format = 0; // index into formats
};
struct RtfIndexedContent {
    std::u16string text;
    std::vector<TextFormat> formats;
    std::vector<RtfIndexedRun> runs;
};
RtfIndexedContent ReadRtfIndexed(std::string_view rtf,
                                 RawByteEncoding raw = RawByteEncoding::Windows1252);

// Reads rtf as ReadRtfIndexed does but, instead of keeping its text, checks it against expected:
// matches tells whether the text is expected exactly, where a U+2029 of the text may stand for a
// "\n" of expected and, when skipMark, a U+FEFF first in the text is passed over. The result's
// text stays empty; its runs count the characters of expected.
RtfIndexedContent CheckRtfText(std::string_view rtf, RawByteEncoding raw,
                               std::u16string_view expected, bool skipMark, bool& matches);

// A complete RTF document of the text with its runs ("\n" becomes \par); every character
// above ASCII is written as a \uN escape ("\uN ?", the space ending the word before its
// fallback "?") so any reader gets the same characters.
std::string WriteRtf(const std::u16string& text, const std::vector<FormatRun>& runs);

} // namespace brindle
