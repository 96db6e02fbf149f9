// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the text encodings: any bytes read in the encoding detected for them and written back
// in it give the same bytes; the text the conversions read is UTF-8 where the file is UTF-16;
// the frame marks and their stand-ins map one to one.
#include "core/TextEncoding.h"

#include <cstdlib>
#include <string>

using namespace brindle;

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const TextEncoding encoding = DetectEncoding(bytes);
    const size_t prefix = EncodingPrefixLength(encoding);
    Check(bytes.compare(0, prefix, EncodingPrefix(encoding)) == 0);
    const std::string_view body = std::string_view(bytes).substr(prefix);
    const std::u16string text = DecodeText(body, encoding);
    Check(text.size() <= body.size());
    Check(CanEncode(text, encoding));

    std::string back(EncodingPrefix(encoding));
    Check(EncodeText(text, encoding, back));
    Check(back == bytes);
    std::string utf8;
    Check(EncodeText(text, TextEncoding::Utf8, utf8) && IsValidUtf8(utf8));
    Check(DecodeText(utf8, TextEncoding::Utf8) == text);

    const std::string converted = TextAsConverted(bytes);
    Check(IsUtf16(encoding) ? converted == utf8 : converted == bytes);

    // What the control holds for the text, with the places of its marks, and back.
    std::u16string shown = text;
    std::u16string marked(text.size(), u'\0');
    for (size_t i = 0; i < shown.size(); ++i)
        if (IsFrameMark(shown[i])) {
            shown[i] = FrameMarkStandIn(shown[i]);
            marked[i] = 1;
        }
    Check(!HasFrameMarks(shown));
    Check(HasFrameMarkStandIns(shown) == (HasFrameMarks(text) || HasFrameMarkStandIns(text)));
    for (size_t i = 0; i < shown.size(); ++i) {
        const char16_t ch = marked[i] ? FrameMarkOf(shown[i]) : shown[i];
        Check(ch == text[i]);
    }
    return 0;
}
