// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/IniFile.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace brindle;
namespace fs = std::filesystem;

namespace {

// Other sections, a comment, a line without "=", blanks around names and a last line without a
// line break: all of it must survive writes byte for byte.
const std::string Fixture = "; settings\n"
                            "[Other]\n"
                            "0=keep me\n"
                            "  Key With Blanks  =  spaced value  \n"
                            "[recent files]\n"
                            "0=/old/a.htm\n"
                            "odd line without equals\n"
                            "; 3=commented\n"
                            "2=/old/c.htm\n"
                            "\n"
                            "[Tail]\n"
                            "x=y";

// Rewrites every '\n' as eol, so each test can run once with Unix and once with Windows line
// breaks.
std::string WithBreaks(std::string text, const std::string& eol) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? eol : std::string(1, c);
    return out;
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brindle-ini-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        name = dir + "/BRINDLE.INI";
    }
    // Write permission is given back first, since FailsWithTheFileName takes it away, so that
    // remove_all can delete the folder.
    void TearDown() override {
        chmod(dir.c_str(), 0755);
        fs::remove_all(dir);
    }
    // Binary mode lets "\r\n" reach the file unchanged, and Get reads the bytes back the same way.
    void Put(const std::string& text) { std::ofstream(name, std::ios::binary) << text; }
    std::string Get(const std::string& file = "") {
        std::ifstream in(file.empty() ? name : file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir, name;
};

} // namespace

TEST_F(IniFileTest, ReadsKeysOfEitherLineBreak) {
    struct {
        std::string section, key, expected;
    } cases[] = {
        {"Recent Files", "0", "/old/a.htm"},
        {"RECENT FILES", "2", "/old/c.htm"},
        {"Other", "key with blanks", "spaced value"},
        {"other", "0", "keep me"},
        {"Tail", "x", "y"},
        {"Recent Files", "1", "def"},
        {"Recent Files", "3", "def"},
        {"Recent Files", "odd line without equals", "def"},
        {"Missing", "0", "def"},
    };
    for (const char* eol : {"\n", "\r\n"}) {
        Put(WithBreaks(Fixture, eol));
        const TIniFile ini(name);
        // Section and key names match in any case with their surrounding blanks ignored, and
        // values lose theirs; a commented key, a line without "=", a missing key or section and a
        // missing file all give the default.
        for (const auto& c : cases)
            EXPECT_EQ(ini.ReadString(c.section, c.key, "def"), c.expected) << c.section << c.key;
    }
    EXPECT_EQ(TIniFile(dir + "/none.ini").ReadString("Recent Files", "0", ""), "");
}

TEST_F(IniFileTest, ValuesAreCutTo2047Characters) {
    const std::string longValue(3000, 'v');
    Put("[S]\nk=" + longValue + "\n");
    const TIniFile ini(name);
    // The cut applies even to the default passed back for a missing key.
    EXPECT_EQ(ini.ReadString("S", "k", ""), longValue.substr(0, 2047));
    EXPECT_EQ(ini.ReadString("S", "missing", longValue), longValue.substr(0, 2047));
}

TEST_F(IniFileTest, WritesChangeOnlyTheirLine) {
    // The changed key keeps its place; the new key 1 goes after the section's last key line and
    // before the blank line; the header keeps its spelling "[recent files]"; a break is added
    // after the last line "x=y" before "z=1"; and a missing section is appended at the end.
    const std::string expected = "; settings\n"
                                 "[Other]\n"
                                 "0=keep me\n"
                                 "  Key With Blanks  =  spaced value  \n"
                                 "[recent files]\n"
                                 "0=/new/a.htm\n"
                                 "odd line without equals\n"
                                 "; 3=commented\n"
                                 "2=/old/c.htm\n"
                                 "1=/new/b.htm\n"
                                 "\n"
                                 "[Tail]\n"
                                 "x=y\n"
                                 "z=1\n"
                                 "[New Section]\n"
                                 "k=v\n";
    for (const char* eol : {"\n", "\r\n"}) {
        Put(WithBreaks(Fixture, eol));
        TIniFile ini(name);
        ini.WriteString("Recent Files", "0", "/new/a.htm");
        ini.WriteString("Recent Files", "1", "/new/b.htm");
        ini.WriteString("Tail", "z", "1");
        ini.WriteString("New Section", "k", "v");
        EXPECT_EQ(Get(), WithBreaks(expected, eol));
        // ReadString after the writes returns the new value, with the section named in lower case.
        EXPECT_EQ(ini.ReadString("recent files", "1", ""), "/new/b.htm");
    }
}

TEST_F(IniFileTest, NewFileHoldsTheSectionAndKeysInOrder) {
    TIniFile ini(name);
    for (int n = 0; n < 5; ++n)
        ini.WriteString("Recent Files", std::to_string(n), n == 0 ? "/a b/c.htm" : "");
    // A missing file is created with the section, keys are appended in the order written, and an
    // empty value is written as "key=".
    EXPECT_EQ(Get(), "[Recent Files]\n0=/a b/c.htm\n1=\n2=\n3=\n4=\n");
    ini.WriteString("Recent Files", "0", "");
    EXPECT_EQ(Get(), "[Recent Files]\n0=\n1=\n2=\n3=\n4=\n");
}

TEST_F(IniFileTest, KeepsPermissionsAndFollowsLinks) {
    const std::string real = dir + "/real.ini";
    std::ofstream(real) << "[S]\r\nk=1\r\n";
    chmod(real.c_str(), 0640);
    fs::create_symlink(real, name);
    // Written through the link: the link stays, and the target gets the new value with its "\r\n"
    // breaks and its 0640 mode.
    TIniFile(name).WriteString("S", "k", "2");
    EXPECT_TRUE(fs::is_symlink(name));
    EXPECT_EQ(Get(real), "[S]\r\nk=2\r\n");
    struct stat info;
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(IniFileTest, FailsWithTheFileName) {
    auto expectFailure = [](const std::string& file) {
        try {
            TIniFile(file).WriteString("Recent Files", "0", "x");
            ADD_FAILURE() << "no error for " << file;
        } catch (const EIniFileError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + file);
        }
    };
    // A missing folder, a folder standing where the file should be, and a read-only folder each
    // fail with the same message; the last case leaves the old contents as they were.
    expectFailure(dir + "/missing/BRINDLE.INI");
    fs::create_directory(name);
    expectFailure(name);
    if (geteuid() != 0) { // root writes anywhere
        fs::remove(name);
        Put("[Recent Files]\n0=old\n");
        chmod(dir.c_str(), 0555);
        expectFailure(name);
        chmod(dir.c_str(), 0755);
        EXPECT_EQ(Get(), "[Recent Files]\n0=old\n");
    }
    // A value with a line break is refused with std::invalid_argument, and no file is created.
    EXPECT_THROW(TIniFile(dir + "/x.ini").WriteString("S", "k", "a\nb"), std::invalid_argument);
    EXPECT_FALSE(fs::exists(dir + "/x.ini"));
}

// A FIFO or a device as the settings file reads as a missing file at once: it neither waits
// for a writer nor reads without end. Should a read block all the same, a writer that comes
// after 1.5 seconds ends it, and the time taken shows the fault.
TEST_F(IniFileTest, FifoOrDeviceAsSettingsFileReadsAsMissing) {
    ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    std::thread unblock([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // With O_NONBLOCK, opening a FIFO for writing without a reader fails at once instead of
        // waiting, so this thread does not hang once the read is over.
        const int fd = open(name.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TIniFile(name).ReadString("Recent Files", "0", "none"), "none");
    // 700 ms is well below the 1.5 s after which the writer would end a blocked read.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(700));
    unblock.join();
    // /dev/zero reads zeros without end, so it must also give the default.
    EXPECT_EQ(TIniFile("/dev/zero").ReadString("Recent Files", "0", "none"), "none");
}
