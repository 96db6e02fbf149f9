// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/TempFileNames.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace brindle;
namespace fs = std::filesystem;

namespace {

// Each test gets its own fresh directory, and TearDown removes it with everything inside.
class TempNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brindle-tmp-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so pattern then names the created directory.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // An ASSERT inside a void helper returns only from Touch, not from the test.
    void Touch(const std::string& name) {
        const int fd = open(name.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << name;
        close(fd);
    }
    std::string dir;
};

} // namespace

TEST_F(TempNameTest, ComposesAndSkipsTakenNames) {
    // The name is the first three characters of the prefix, then the low 16 bits in upper-case hex
    // without padding, then ".tmp". For example, 0x12A3F gives "2A3F", and 1 gives "1".
    EXPECT_EQ(UniqueTempFileName(dir, "~brx", 0x12A3F), dir + "/~br2A3F.tmp");
    EXPECT_EQ(UniqueTempFileName(dir + "/", "~br", 0x12A3F), dir + "/~br2A3F.tmp");
    EXPECT_EQ(UniqueTempFileName(dir, "p", 1), dir + "/p1.tmp");

    // A file, a directory and a dangling symlink all count as taken. The search steps by one from
    // 2A3F through 2A41 to 2A42.
    Touch(dir + "/~br2A3F.tmp");
    fs::create_directory(dir + "/~br2A40.tmp");
    fs::create_symlink(dir + "/nowhere", dir + "/~br2A41.tmp");
    EXPECT_EQ(UniqueTempFileName(dir, "~br", 0x12A3F), dir + "/~br2A42.tmp");
    // Nothing was made: the same arguments give the same name again.
    EXPECT_EQ(UniqueTempFileName(dir, "~br", 0x12A3F), dir + "/~br2A42.tmp");
    EXPECT_FALSE(fs::exists(dir + "/~br2A42.tmp"));
    // Only names actually taken are skipped.
    EXPECT_EQ(UniqueTempFileName(dir, "~br", 0x2A3E), dir + "/~br2A3E.tmp");

    // The low 16 bits wrap round.
    Touch(dir + "/~brFFFF.tmp");
    // After FFFF the count wraps to 0, written "0".
    EXPECT_EQ(UniqueTempFileName(dir, "~br", 0xFFFF), dir + "/~br0.tmp");
}

TEST_F(TempNameTest, EmptyWhenEveryNameIsTaken) {
    // All 65536 names are taken, so no candidate is left.
    for (unsigned n = 0; n < 0x10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/a%X.tmp", n);
        Touch(dir + name);
    }
    EXPECT_EQ(UniqueTempFileName(dir, "a", 77), "");
}
