// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/TempFileNames.h"

#include <cstdio>
#include <sys/stat.h>

namespace brindle {

std::string UniqueTempFileName(const std::string& folder, const std::string& prefix,
                               uint32_t number) {
    std::string stem = folder;
    if (!stem.empty() && stem.back() != '/' && stem.back() != '\\')
        stem += '/';
    stem += prefix.substr(0, 3);
    for (uint32_t tried = 0; tried < 0x10000; ++tried, ++number) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%X.tmp", static_cast<unsigned>(number & 0xFFFF));
        std::string name = stem + suffix;
        struct stat info;
        // Anything of that name, a folder or a dangling link too, keeps a file from being made
        // there.
        if (lstat(name.c_str(), &info) != 0)
            return name;
    }
    return {};
}

} // namespace brindle
