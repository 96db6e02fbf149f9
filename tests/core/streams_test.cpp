// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Streams.h"

#include <gtest/gtest.h>

using namespace brindle;

// Read returns a short count at the end and 0 after it. ReadBuffer instead throws when fewer bytes
// remain than asked: 5 from position 6.
TEST(Streams, MemoryStreamReadsWritesAndSeeks) {
    TMemoryStream s;
    s.WriteBuffer("hello world", 11);
    EXPECT_EQ(s.Size(), 11);
    s.SetPosition(6);
    char buf[16] = {};
    EXPECT_EQ(s.Read(buf, 16), 5);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(s.Read(buf, 16), 0);
    s.Seek(-5, SeekOrigin::Current);
    EXPECT_EQ(s.Position(), 6);
    EXPECT_THROW(s.ReadBuffer(buf, 6), EStreamError);
}

TEST(Streams, FileStreamFailsOnMissingFile) {
    EXPECT_THROW(TFileStream("/nonexistent/dir/file.txt", FileMode::OpenRead), EStreamError);
}

// The view borrows data, which must outlive s. Seeks clamp to [0, Size()], and Write stores
// nothing and returns 0.
TEST(Streams, ViewStreamReadsWithoutOwningAndClampsSeeks) {
    const std::string data = "abcdef";
    TViewStream s(data);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    EXPECT_EQ(s.Read(buf, 8), 2);
    EXPECT_EQ(s.Read(buf, 8), 0);
    EXPECT_EQ(s.Seek(-100, SeekOrigin::Current), 0);
    EXPECT_EQ(s.Seek(100, SeekOrigin::Beginning), 6);
    EXPECT_EQ(s.Size(), 6);
    EXPECT_EQ(s.Write("x", 1), 0);
}
