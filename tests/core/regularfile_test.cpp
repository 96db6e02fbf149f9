// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RegularFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace brindle;

// Only regular files are read; everything else is refused without blocking, and a file's
// whole content comes back with its status.
TEST(RegularFile, ReadsRegularFilesAndRefusesTheRest) {
    // A char array and not a string literal, because mkdtemp overwrites the XXXXXX in place.
    char pattern[] = "/tmp/brindle-regular-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string file = dir + "/a.htm";
    // The explicit length 10 keeps the embedded zero byte, so the later equality check shows the
    // read is not cut short at it.
    std::ofstream(file, std::ios::binary) << std::string("<p>x\0y</p>", 10);
    // A link to a device that never ends and a FIFO with no writer: reading either would not
    // finish, so both must be refused by their type.
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero.htm").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo.htm").c_str(), 0600), 0);

    std::string data;
    int error = -1;
    struct stat seen {};
    // The optional last argument receives the status of the file that was read.
    EXPECT_EQ(ReadRegularFile(file, data, 1000, error, &seen), ReadFailure::None);
    EXPECT_EQ(data, std::string("<p>x\0y</p>", 10));
    EXPECT_EQ(seen.st_size, 10);
    // A limit of 9 against the 10-byte file is enough to give TooLarge.
    EXPECT_EQ(ReadRegularFile(file, data, 9, error), ReadFailure::TooLarge);
    // An empty suffix names the temporary folder itself, a directory.
    for (const char* other : {"/zero.htm", "/fifo.htm", ""})
        EXPECT_EQ(ReadRegularFile(dir + other, data, 1000, error), ReadFailure::NotRegular)
            << other;
    // error receives the errno of the failed open.
    EXPECT_EQ(ReadRegularFile(dir + "/missing.htm", data, 1000, error), ReadFailure::CannotOpen);
    EXPECT_EQ(error, ENOENT);
    std::filesystem::remove_all(dir);
}
