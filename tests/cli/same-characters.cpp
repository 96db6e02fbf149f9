// SPDX-License-Identifier: GPL-3.0-or-later
// same-characters [--astral-as-replacements] SOURCE READ
// Whether READ, the UTF-8 text another program read from the coloured RTF of SOURCE, holds
// SOURCE's characters. SOURCE is decoded as the editor decodes a file (UTF-16 or UTF-8 by
// their marks, UTF-8 when it is, Windows-1252 otherwise, up to its first zero character).
// White space and control characters are left out of both sides, since the colouring rebuilds
// the spacing and readers collapse it, and so is a byte-order mark. With
// --astral-as-replacements, a character beyond the basic plane may also be read as two U+FFFD
// (a reader that does not join the surrogate pair of an RTF \u escape). Exit status 0 when the
// characters are the same, 1 with the first difference on standard output, 2 when a file
// cannot be read.
#include "core/TextEncoding.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace brindle;

namespace {

bool ReadFile(const char* name, std::string& bytes) {
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Control characters, white space (readers may write spaces as U+00A0 or U+2006 to keep
// them) and the byte-order mark.
bool Skipped(char32_t ch) {
    return ch <= 0x20 || (ch >= 0x7F && ch <= 0xA0) || ch == 0x1680 ||
           (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F ||
           ch == 0x205F || ch == 0x3000 || ch == 0xFEFF;
}

// The code points of units, surrogate pairs joined, without those Skipped leaves out.
std::u32string Characters(std::u16string_view units) {
    std::u32string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t ch = units[i];
        if (ch >= 0xD800 && ch < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        if (!Skipped(ch))
            out.push_back(ch);
    }
    return out;
}

std::string Shown(const std::u32string& text, size_t at) {
    const size_t from = at > 20 ? at - 20 : 0;
    std::u16string units;
    for (size_t i = from; i < text.size() && i < at + 20; ++i) {
        const char32_t ch = text[i];
        if (ch >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(ch));
        }
    }
    std::string out;
    EncodeText(units, TextEncoding::Utf8, out);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    bool astralAsReplacements = false;
    if (argc == 4 && std::string(argv[1]) == "--astral-as-replacements") {
        astralAsReplacements = true;
        ++argv;
        --argc;
    }
    if (argc != 3) {
        std::fputs("usage: same-characters [--astral-as-replacements] SOURCE READ\n", stderr);
        return 2;
    }
    std::string source, read;
    if (!ReadFile(argv[1], source) || !ReadFile(argv[2], read)) {
        std::fprintf(stderr, "same-characters: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    const TextEncoding encoding = DetectEncoding(source);
    std::u16string sourceUnits =
        DecodeText(std::string_view(source).substr(EncodingPrefixLength(encoding)), encoding);
    sourceUnits = sourceUnits.substr(0, sourceUnits.find(u'\0'));
    const std::u32string want = Characters(sourceUnits);
    const std::u32string got = Characters(DecodeText(read, TextEncoding::Utf8));
    size_t at = 0, gotAt = 0, replaced = 0;
    while (at < want.size() && gotAt < got.size()) {
        if (want[at] == got[gotAt]) {
            ++at, ++gotAt;
        } else if (astralAsReplacements && want[at] >= 0x10000 && gotAt + 1 < got.size() &&
                   got[gotAt] == 0xFFFD && got[gotAt + 1] == 0xFFFD) {
            ++at, gotAt += 2, ++replaced;
        } else {
            break;
        }
    }
    if (at == want.size() && gotAt == got.size()) {
        if (replaced > 0)
            std::printf("note: %zu characters beyond the basic plane read as two U+FFFD each\n",
                        replaced);
        return 0;
    }
    std::printf("character %zu of %zu (read %zu) differs\n  source: %s\n  read:   %s\n", at,
                want.size(), got.size(), Shown(want, at).c_str(), Shown(got, gotAt).c_str());
    return 1;
}
