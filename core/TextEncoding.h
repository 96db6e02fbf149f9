// SPDX-License-Identifier: GPL-3.0-or-later
// Telling how a text file's bytes are encoded, and decoding and encoding them without loss.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brindle {

// How a document's characters are stored in its file.
enum class TextEncoding {
    Utf8,        // UTF-8 without a byte-order mark
    Utf8Bom,     // UTF-8 starting with the mark EF BB BF
    Windows1252, // one byte per character, code page 1252
    Utf16Le,     // UTF-16 little-endian starting with the mark FF FE
    Utf16Be,     // UTF-16 big-endian starting with the mark FE FF
};

// The bytes that end a line in a file.
enum class LineBreak : uint8_t {
    None,    // the last line of a file
    Lf,      // 0A
    CrLf,    // 0D 0A
    Cr,      // 0D alone
    ParaSep, // U+2029 PARAGRAPH SEPARATOR, which an editor cannot keep as a character
};

// The characters a line break stands for in the file (empty for None).
std::u16string_view LineBreakText(LineBreak lb);

// True when bytes is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// Offset of the first byte that does not begin a well-formed UTF-8 sequence; npos when the
// bytes are well-formed UTF-8.
size_t FirstInvalidUtf8(std::string_view bytes);

// UTF-16 when the bytes start with the mark FF FE (little-endian) or FE FF (big-endian),
// their length is even and every surrogate is paired; UTF-8 with a mark when they start
// with EF BB BF and are valid UTF-8 after it, UTF-8 when they are valid UTF-8,
// Windows-1252 otherwise (every byte string is).
TextEncoding DetectEncoding(std::string_view bytes);

// True for the two UTF-16 encodings.
inline bool IsUtf16(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
}

// Length of the byte-order mark that encoding skips at the start of a file (3, 2 or 0).
size_t EncodingPrefixLength(TextEncoding encoding);
// The byte-order mark a file in encoding starts with (empty for none).
std::string_view EncodingPrefix(TextEncoding encoding);

// Decodes bytes (without any byte-order mark) into out, which must have room for bytes.size()
// UTF-16 units; returns the number written. Invalid UTF-8 gives U+FFFD per bad byte; an odd
// last byte of UTF-16 is dropped.
size_t DecodeText(std::string_view bytes, TextEncoding encoding, char16_t* out);
std::u16string DecodeText(std::string_view bytes, TextEncoding encoding);

// Windows-1252 byte to Unicode; the five bytes the code page leaves undefined (81, 8D, 8F, 90,
// 9D) map to the control characters of the same value so every byte comes back unchanged.
char16_t Cp1252ToUnicode(unsigned char byte);
// Unicode to a Windows-1252 byte; returns false when the code page has no such character.
bool UnicodeToCp1252(char16_t ch, unsigned char& byte);

// Appends text to out in encoding (no byte-order mark is written here). For Windows-1252
// returns false and leaves out unchanged past its old size when some character has no byte;
// for UTF-8 a lone surrogate is written as U+FFFD; UTF-16 writes every unit as it is.
// Returns true otherwise.
bool EncodeText(std::u16string_view text, TextEncoding encoding, std::string& out);

// The editor's text document takes U+FDD0 and U+FDD1 for its own frame marks and splits lines
// at them. It holds the private-use stand-ins U+F8D0 and U+F8D1 in their place, each marked as
// a stand-in, so that only those go back: a U+F8D0 or U+F8D1 of the text's own stays itself.
inline bool IsFrameMark(char16_t ch) {
    return (ch | 1) == 0xFDD1;
}
inline bool IsFrameMarkStandIn(char16_t ch) {
    return (ch | 1) == 0xF8D1;
}
// The stand-in of a frame mark, and the frame mark a stand-in stands for.
inline char16_t FrameMarkStandIn(char16_t mark) {
    return static_cast<char16_t>(mark - 0xFDD0 + 0xF8D0);
}
inline char16_t FrameMarkOf(char16_t standIn) {
    return static_cast<char16_t>(standIn - 0xF8D0 + 0xFDD0);
}
// True when text holds U+FDD0 or U+FDD1.
bool HasFrameMarks(std::u16string_view text);
// True when text holds U+F8D0 or U+F8D1.
bool HasFrameMarkStandIns(std::u16string_view text);

// The text of a file's bytes as the editor's conversions read it: UTF-16 is decoded into UTF-8
// (without its byte-order mark); any other bytes are the text as they are.
std::string TextAsConverted(std::string bytes);

// True when every character of text can be written in encoding.
bool CanEncode(std::u16string_view text, TextEncoding encoding);

} // namespace brindle
