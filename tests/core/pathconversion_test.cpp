// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PathConversion.h"
#include "tools/StringHelpers.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace brindle;
namespace fs = std::filesystem;

namespace {

// One row of a path table: the base the path is taken against, the path to convert, and the exact
// string the conversion must return.
struct Case {
    std::string base, path, expected;
};

// A folder tree site/docs, site/img and a link to site/docs under a fresh temporary folder;
// the current directory is put back afterwards.
class PathTest : public ::testing::Test {
protected:
    // mkdtemp writes the created name into the trailing XXXXXX of pattern, so the buffer must be
    // writable and afterwards names the new folder.
    void SetUp() override {
        previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "brindle-path-XXXXXX").string();
        // A fatal failure here skips the test body.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The canonical form resolves any link in the temporary folder's own path, so root
        // compares equal to what fs::current_path() reports inside it.
        root = fs::canonical(pattern).string();
        fs::create_directories(root + "/site/docs/sub");
        fs::create_directories(root + "/site/img");
        // The link sits beside site and points into it, so root/link/.. is root by name but
        // root/site by target; the last POSIX case relies on this difference.
        fs::create_directory_symlink(root + "/site/docs", root + "/link");
        // A regular file, used later as a base that names something other than a folder.
        std::ofstream(root + "/site/file.htm") << "x";
    }
    void TearDown() override {
        // The C: mapping set by some tests is cleared so it cannot carry into the next test, and
        // the process leaves root before root is removed.
        MapDriveLetter('C', "");
        fs::current_path(previous);
        fs::remove_all(root);
    }
    // The working directory at the start, restored in TearDown and before each table row.
    fs::path previous;
    // Canonical path of the temporary folder, without a trailing separator.
    std::string root;
};

} // namespace

// ReplaceChar swaps every occurrence of one byte for another and compares bytes exactly, so bytes
// above 0x7F work as the byte searched for and 'A' is not matched by 'a'.
TEST(PathConversion, ReplaceCharAndSlashes) {
    struct {
        std::string text;
        char find, repl;
        std::string expected;
    } cases[] = {
        {"", 'a', 'b', ""},         {"xyz", 'a', 'b', "xyz"},
        {"abca", 'a', 'A', "AbcA"}, {"a\xE9\xE9", '\xE9', 'e', "aee"},
        {"Aa", 'a', 'b', "Ab"}, // by byte value, case-sensitive
    };
    // The text is streamed into the message so a failing row can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceChar(c.text, c.find, c.repl), c.expected) << c.text;

    // A path that holds only backslashes comes back unchanged from the round trip.
    EXPECT_EQ(SlashToBackslash(BackslashToSlash("C:\\site\\a.htm")), "C:\\site\\a.htm");
    // Each function turns every separator of the other kind, a trailing one included, and leaves
    // its own kind as it is.
    EXPECT_EQ(BackslashToSlash("a\\b/c\\"), "a/b/c/");
    EXPECT_EQ(SlashToBackslash("a\\b/c\\"), "a\\b\\c\\");
}

// ReplaceFirst takes the new text first and the old text second, and edits s in place; it replaces
// only the first match, an empty old text changes nothing and an empty new text deletes the match.
TEST(PathConversion, ReplaceFirst) {
    struct {
        std::string newText, oldText, s, expected;
    } cases[] = {
        {"X", "ab", "abab", "Xab"},
        {"X", "zz", "abab", "abab"},
        {"X", "", "abab", "abab"},
        {"<ab>", "ab", "cabab", "c<ab>ab"}, // one occurrence even when new text holds old text
        {"\\par ", "\r\n", "a\r\nb\r\n", "a\\par b\r\n"},
        {"", "a", "a", ""},
    };
    // The loop variable is not const because ReplaceFirst writes into c.s.
    for (auto& c : cases) {
        ReplaceFirst(c.newText, c.oldText, c.s);
        EXPECT_EQ(c.s, c.expected);
    }
}

TEST(PathConversion, AbsoluteToRelative) {
    const Case cases[] = {
        {"C:\\site\\docs\\", "C:\\site\\img\\logo.gif", "..\\img\\logo.gif"},
        {"C:\\site\\docs\\", "C:\\site\\docs\\sub\\a.htm", "sub\\a.htm"},
        {"C:\\site\\docs\\", "c:\\SITE\\DOCS\\a.htm", "a.htm"},
        {"C:\\site\\docs\\", "D:\\x\\a.htm", "D:\\x\\a.htm"},
        {"C:\\site\\docs\\", "C:\\site\\img\\", "..\\img\\"},
        {"C:\\site\\docs\\", "C:\\a.htm", "..\\..\\a.htm"},
        {"C:\\site\\docs\\index.htm", "C:\\site\\a.htm", "..\\a.htm"},
        {"", "C:\\site\\a.htm", "C:\\site\\a.htm"},
        {"C:\\site\\", "img\\a.gif", "img\\a.gif"},
        {"\\\\srv\\share\\docs\\", "\\\\SRV\\Share\\img\\a.gif", "..\\img\\a.gif"},
        {"\\\\srv\\share\\docs\\", "\\\\srv\\other\\docs\\a.gif", "\\\\srv\\other\\docs\\a.gif"},
        // POSIX paths: names compare exactly; a backslash separates as a slash does.
        {"/site/docs/", "/site/img/logo.gif", "../img/logo.gif"},
        {"/site/docs/", "/site/docs/sub/a.htm", "sub/a.htm"},
        {"/site/docs/", "/SITE/docs/a.htm", "../../SITE/docs/a.htm"},
        {"/site/docs/", "\\site\\img\\logo.gif", "../img/logo.gif"},
        {"/site/docs/", "/site/img/", "../img/"},
        {"/site/docs/", "img/a.gif", "img/a.gif"},
        {"", "/site/a.htm", "/site/a.htm"},
        {"/site/docs/", "C:\\site\\a.htm", "C:\\site\\a.htm"},
    };
    // Both inputs go into the message because the same path appears with several bases.
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteToRelative(c.base, c.path), c.expected) << c.base << " | " << c.path;
}

TEST_F(PathTest, RelativeToAbsoluteOnDrivePaths) {
    MapDriveLetter('C', root);
    const Case cases[] = {
        {"C:\\site\\docs\\", "..\\img\\logo.gif", "C:\\site\\img\\logo.gif"},
        {"C:\\site\\docs", "..\\img\\logo.gif", "C:\\site\\img\\logo.gif"},
        {"C:\\site\\docs\\", "../img/logo.gif", "C:\\site\\img\\logo.gif"},
        {"c:\\site\\docs\\", "a.htm", "c:\\site\\docs\\a.htm"},
        {"C:\\site\\docs\\", "\\other\\a.htm", "C:\\other\\a.htm"},
        {"C:\\site\\docs\\", "D:\\x\\.\\y\\..\\a.htm", "D:\\x\\a.htm"},
        {"C:\\site\\docs\\", "..\\..\\..\\..\\a.htm", "C:\\a.htm"},
        {"C:\\site\\docs\\", "sub\\", "C:\\site\\docs\\sub\\"},
        {"C:\\site\\docs\\", ".", "C:\\site\\docs"},
        {"C:\\site\\docs\\", "C:x.htm", "C:\\site\\docs\\x.htm"},
        {"C:\\site\\docs\\", "", ""},
    };
    for (const auto& c : cases) {
        // Resetting the directory before each call makes the check after it show what this call
        // did, not what an earlier row did.
        fs::current_path(previous);
        EXPECT_EQ(RelativeToAbsolute(c.base, c.path), c.expected) << c.base << " | " << c.path;
        // A successful call leaves the working directory in the base folder, even when the result
        // lies on another drive.
        EXPECT_EQ(fs::current_path(), root + "/site/docs");
    }
}

// On POSIX bases, backslashes in the path separate as slashes do, and results use slashes. An
// absolute path or a drive path is only normalised. The result ends in a separator only when the
// path does.
TEST_F(PathTest, RelativeToAbsoluteOnPosixPaths) {
    const std::string docs = root + "/site/docs/";
    const Case cases[] = {
        {docs, "../img/logo.gif", root + "/site/img/logo.gif"},
        {docs, "..\\img\\logo.gif", root + "/site/img/logo.gif"},
        {docs, "./sub/../a.htm", docs + "a.htm"},
        {root + "/site/docs", "sub/", docs + "sub/"},
        {docs, "/a/./b/../c.htm", "/a/c.htm"},
        {docs, "C:\\x\\..\\a.htm", "C:\\a.htm"},
        // ".." goes up by name: the link's parent, not its target's.
        {root + "/link/", "../img/a.gif", root + "/img/a.gif"},
    };
    for (const auto& c : cases) {
        fs::current_path(previous);
        EXPECT_EQ(RelativeToAbsolute(c.base, c.path), c.expected) << c.base << " | " << c.path;
        // The working directory is compared with the canonical base, because for the link base the
        // process ends up in the link's target while the result keeps the link's name.
        EXPECT_EQ(fs::current_path(), fs::canonical(c.base));
    }
    // A relative base is taken against the current directory.
    fs::current_path(root);
    // With root as the working directory, "site/docs/" is taken as root/site/docs/.
    EXPECT_EQ(RelativeToAbsolute("site/docs/", "a.htm"), docs + "a.htm");
    // Absolute and back again.
    EXPECT_EQ(AbsoluteToRelative(docs, RelativeToAbsolute(docs, "../img/logo.gif")),
              "../img/logo.gif");
}

// When the base cannot be entered (it is empty, on an unmapped drive, missing, a file, or a
// share), the path comes back as written, with its backslashes kept, and the working directory is
// not touched.
TEST_F(PathTest, RelativeToAbsoluteKeepsPathWhenBaseCannotBeEntered) {
    const std::string bases[] = {
        "",
        "C:\\site\\docs\\", // drive not mapped
        root + "/missing/",
        root + "/site/file.htm",
        "\\\\srv\\share\\",
    };
    for (const auto& base : bases) {
        // The directory is set to something other than any base, so the check below can tell
        // whether the call moved it.
        fs::current_path(root + "/site/img");
        EXPECT_EQ(RelativeToAbsolute(base, "..\\img\\logo.gif"), "..\\img\\logo.gif") << base;
        EXPECT_EQ(fs::current_path(), root + "/site/img") << base;
    }
    MapDriveLetter('C', root);
    // A mapped drive does not help when the folder under it is missing.
    EXPECT_EQ(RelativeToAbsolute("C:\\nothere\\", "a.htm"), "a.htm");
}
