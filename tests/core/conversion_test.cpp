// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Conversion.h"

#include <gtest/gtest.h>

using namespace brindle;

namespace {

// Remembers which registered factory built it, so a lookup can be told apart by the number it
// carries.
struct Marked : TConversion {
    explicit Marked(int id) : id(id) {}
    int id;
};

// Gives the number of the object built by the class found for the file name, or 0 when none is
// found; the cast holds because every factory these tests register builds a Marked.
int IdFor(const std::string& fileName) {
    const TConversionClass cls = FindConversionFormat(fileName);
    if (!cls)
        return 0;
    return static_cast<Marked&>(*cls()).id;
}

} // namespace

// The first two registrations differ only in case, and each must still be found whatever case the
// file name uses.
TEST(Conversion, FindsTheClassByLowerCaseExtension) {
    RegisterConversionFormat("TstA", [] { return std::make_unique<Marked>(1); });
    RegisterConversionFormat("tstb", [] { return std::make_unique<Marked>(2); });
    struct {
        std::string fileName;
        int id;
    } cases[] = {
        {"/site/page.tsta", 1},
        {"PAGE.TSTA", 1},
        {"a.b.TstB", 2},
        {"C:\\x\\y.tstb", 2},
        {"page.txt", 0},
        {"tsta", 0},
        {"/dir.tsta/page", 0},
        {"d.tsta\\page", 0},
        {"page.", 0},
        {"page.tsta.bak", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdFor(c.fileName), c.id) << c.fileName;
    // Registering an extension a second time, in another case, takes over from the first: "x.tsta"
    // now builds 3, not 1.
    RegisterConversionFormat("tsta", [] { return std::make_unique<Marked>(3); });
    EXPECT_EQ(IdFor("x.tsta"), 3);
}

// A 4-byte buffer against 5 bytes of input makes the read loop run more than once; the embedded
// zero and the CR LF must come back byte for byte, and the write must report all 3 bytes taken.
TEST(Conversion, PlainTextPassesBytesThrough) {
    TConversion plain;
    TStringStream in(std::string("a\0b\r\n", 5));
    char buffer[4];
    std::string read;
    for (int32_t n; (n = plain.ConvertReadStream(in, buffer, sizeof buffer)) > 0;)
        read.append(buffer, static_cast<size_t>(n));
    EXPECT_EQ(read, std::string("a\0b\r\n", 5));

    TMemoryStream out;
    EXPECT_EQ(plain.ConvertWriteStream(out, "x\0y", 3), 3);
    EXPECT_EQ(out.Data(), std::string("x\0y", 3));
}
