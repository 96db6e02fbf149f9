// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Conversion.h"

#include <map>

namespace brindle {

namespace {

// The registry sits in a function-local static, so it is built on first use. Registrations made
// while other files are still being initialised therefore find it ready.
std::map<std::string, TConversionClass>& Registry() {
    static std::map<std::string, TConversionClass> registry;
    return registry;
}

// Lower-cases ASCII only; every other byte, UTF-8 ones included, passes unchanged.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

TConversion::~TConversion() = default;

int32_t TConversion::ConvertReadStream(TStream& stream, char* buffer, int32_t count) {
    return stream.Read(buffer, count);
}

int32_t TConversion::ConvertWriteStream(TStream& stream, const char* buffer, int32_t count) {
    return stream.Write(buffer, count);
}

void RegisterConversionFormat(const std::string& extension, TConversionClass cls) {
    Registry()[Lower(extension)] = std::move(cls);
}

TConversionClass FindConversionFormat(const std::string& fileName) {
    // Slashes are searched for too, so a dot in a folder name is not taken for an extension. For
    // "docs.v2/readme" the last match is "/", and no class is returned. A name ending in a dot
    // looks up the empty extension.
    const size_t dot = fileName.find_last_of("./\\");
    if (dot == std::string::npos || fileName[dot] != '.')
        return {};
    const auto found = Registry().find(Lower(fileName.substr(dot + 1)));
    return found == Registry().end() ? TConversionClass{} : found->second;
}

} // namespace brindle
