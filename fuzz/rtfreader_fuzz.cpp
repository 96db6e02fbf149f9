// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the RTF reader in both raw-byte modes, and checks that what it
// gives is consistent and that writing it out and reading it back keeps it.
#include "colouring/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    for (auto raw : {brindle::RawByteEncoding::Windows1252, brindle::RawByteEncoding::Utf8}) {
        const brindle::RtfContent c = brindle::ReadRtf(rtf, raw);
        int32_t pos = 0;
        for (const brindle::FormatRun& r : c.runs) {
            if (r.start != pos || r.length <= 0)
                std::abort();
            pos += r.length;
        }
        if (static_cast<size_t>(pos) != c.text.size())
            std::abort();
        // Checking the text against itself agrees with reading it.
        bool matches = false;
        const brindle::RtfIndexedContent checked =
            brindle::CheckRtfText(rtf, raw, c.text, false, matches);
        if (!matches || checked.runs.size() != c.runs.size())
            std::abort();
        const brindle::RtfContent back = brindle::ReadRtf(brindle::WriteRtf(c.text, c.runs));
        if (back.text != c.text || back.runs.size() != c.runs.size())
            std::abort();
        for (size_t i = 0; i < c.runs.size(); ++i)
            if (!(back.runs[i].format == c.runs[i].format) || back.runs[i].start != c.runs[i].start)
                std::abort();
    }
    return 0;
}
