// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/FileSearch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;

namespace {

// A plain, case-sensitive find of one text, replaced by another.
class Literal : public TTextMatcher {
public:
    Literal(std::u16string find, std::u16string replacement)
        : FFind(std::move(find)), FReplacement(std::move(replacement)) {}
    // Matches never overlap: each search resumes at the end of the last match, so "aa" in "aaa" is
    // found once, at 0; without replacements each match carries an empty replacement.
    void FindAll(std::u16string_view text, bool replacements,
                 std::vector<TTextMatch>& out) const override {
        for (size_t at = text.find(FFind); at != std::u16string_view::npos;
             at = text.find(FFind, at + FFind.size()))
            out.push_back(TTextMatch{static_cast<int32_t>(at), static_cast<int32_t>(FFind.size()),
                                     replacements ? FReplacement : std::u16string()});
    }

private:
    std::u16string FFind, FReplacement;
};

class TempFolder {
public:
    TempFolder() {
        // mkdtemp fills in the X's in place and creates the folder; the destructor removes it with
        // everything in it.
        char name[] = "/tmp/filesearch-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string full = path + "/" + name;
        // Binary mode writes the bytes unchanged; subfolders must exist beforehand, which is why
        // the listing test makes "sub" first.
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    std::string path;
};

// Every file's matches of a search, replaced, as the bytes the file would get.
std::string Replaced(const std::string& bytes, const std::u16string& find,
                     const std::u16string& replacement, bool* encoded = nullptr) {
    // Runs the path a real replacement takes: decode the bytes, find, place the matches, rebuild
    // the text with replacements and encode it in the file's own encoding; *encoded reports
    // whether that encoding could hold the result.
    const TFileText file = FileTextOf(bytes);
    std::vector<TTextMatch> found;
    Literal(find, replacement).FindAll(file.text, true, found);
    std::string out;
    const bool ok =
        EncodeFileText(ReplacedFileText(file, PlaceMatches(file.text, found)), file.encoding, out);
    if (encoded)
        *encoded = ok;
    return out;
}

} // namespace

TEST(FileSearch, PatternsSplitAndMatchNamesInEitherCase) {
    // Patterns are split at ';' and ',' with the blanks around each trimmed; matching ignores case
    // and must cover the whole name, so "page.html~" fails while ".html" fits "*.html"; an empty
    // list matches any name.
    const auto patterns = SplitFilePatterns(" *.html; *.htm,*.css ");
    EXPECT_EQ(patterns, (std::vector<std::string>{"*.html", "*.htm", "*.css"}));
    const struct {
        const char* name;
        bool matches;
    } cases[] = {{"index.html", true}, {"INDEX.HTM", true},   {"site.css", true},
                 {"notes.txt", false}, {"page.html~", false}, {".html", true}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFilePatterns(c.name, patterns), c.matches) << c.name;
    EXPECT_TRUE(MatchesFilePatterns("anything", {}));
}

TEST(FileSearch, ListingSkipsLinkedFoldersAndCountsWhatIsNoRegularFile) {
    TempFolder dir;
    ::mkdir((dir.path + "/sub").c_str(), 0755);
    const std::string a = dir.Write("a.html", "x");
    const std::string b = dir.Write("sub/b.htm", "x");
    dir.Write("c.txt", "x");
    // The FIFO named like a page matches the patterns but is no regular file; the two links to the
    // folder lead back into it and are not listed, while the link to a.html is.
    ASSERT_EQ(::mkfifo((dir.path + "/pipe.html").c_str(), 0644), 0);
    ASSERT_EQ(::symlink(dir.path.c_str(), (dir.path + "/sub/loop.html").c_str()), 0);
    ASSERT_EQ(::symlink(dir.path.c_str(), (dir.path + "/sub/loop").c_str()), 0);
    ASSERT_EQ(::symlink(a.c_str(), (dir.path + "/link.html").c_str()), 0);
    const TFolderListing listing = ListFiles(dir.path, SplitFilePatterns("*.html;*.htm"));
    // The folder's own files come before those of "sub"; c.txt fails the patterns.
    EXPECT_EQ(listing.files, (std::vector<std::string>{a, dir.path + "/link.html", b}));
    EXPECT_EQ(listing.notRegular, 1); // the FIFO, which would block a reader
}

TEST(FileSearch, MatchesArePlacedInLinesAndCharacterColumns) {
    // Every break the editor knows ends a line; a character beyond the BMP is one column.
    const TFileText file = FileTextOf("one\r\ntwo\rthree\n\xF0\x9F\x98\x80 x\xE2\x80\xA9"
                                      "x");
    // "\r\n", a lone "\r", "\n" and the three-byte break before the last x all become "\n".
    ASSERT_EQ(file.text, u"one\ntwo\nthree\n\U0001F600 x\nx");
    std::vector<TTextMatch> found;
    Literal(u"x", u"").FindAll(file.text, false, found);
    const std::vector<TFoundMatch> placed = PlaceMatches(file.text, found);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].line, 4);
    EXPECT_EQ(placed[0].column, 3);
    EXPECT_EQ(placed[0].utf16Column, 4);
    EXPECT_EQ(placed[0].context, u"\U0001F600 x");
    EXPECT_EQ(placed[1].line, 5);
    EXPECT_EQ(placed[1].column, 1);

    // A match in a long line shows the part around it.
    const std::u16string longLine = std::u16string(5000, u'a') + u"x" + std::u16string(5000, u'b');
    found.clear();
    Literal(u"x", u"").FindAll(longLine, false, found);
    // The context is cut from around the match; contextStart is the match's index within that cut.
    const TFoundMatch m = PlaceMatches(longLine, found).at(0);
    EXPECT_EQ(m.column, 5001);
    EXPECT_LT(m.context.size(), 400u);
    EXPECT_EQ(m.context[static_cast<size_t>(m.contextStart)], u'x');
}

TEST(FileSearch, ReplacementKeepsEncodingAndEveryLineBreak) {
    const struct {
        const char* what;
        std::string before;
        std::u16string find, replacement;
        std::string after;
    } cases[] = {
        {"UTF-8, mixed breaks", "a\r\nb\nold\rc", u"old", u"new", "a\r\nb\nnew\rc"},
        {"UTF-8 with its mark", "\xEF\xBB\xBFold\r\n", u"old", u"n\u00E9w",
         "\xEF\xBB\xBFn\xC3\xA9w\r\n"},
        {"Windows-1252 stays one byte a character", "caf\xE9 old\r\n", u"old", u"\u00E9t\u00E9",
         "caf\xE9 \xE9t\xE9\r\n"},
        {"UTF-16 LE", std::string("\xFF\xFEo\0l\0d\0\r\0\n\0", 12), u"old", u"ab",
         std::string("\xFF\xFE"
                     "a\0b\0\r\0\n\0",
                     10)},
        {"UTF-16 BE", std::string("\xFE\xFF\0o\0l\0d\0\n", 10), u"old", u"x",
         std::string("\xFE\xFF\0x\0\n", 6)},
        {"a match over a break takes it away", "a.\r\nb", u".\n", u";", "a;b"},
        {"a break in the replacement is the file's", "x\r\ny", u"x", u"1\n2", "1\r\n2\r\ny"},
    };
    // Text is decoded with every break as "\n", so in "a.\r\nb" the find ".\n" covers the whole
    // "\r\n" pair; on writing, a "\n" in the replacement takes the file's "\r\n" form, and the
    // byte order mark, UTF-16 byte order and one-byte Windows-1252 characters stay as they were.
    for (const auto& c : cases) {
        bool encoded = false;
        EXPECT_EQ(Replaced(c.before, c.find, c.replacement, &encoded), c.after) << c.what;
        EXPECT_TRUE(encoded) << c.what;
    }
    // Windows-1252 cannot hold every character: the file is left to the caller to refuse.
    bool encoded = true;
    // This character has no Windows-1252 byte, so EncodeFileText fails.
    Replaced("caf\xE9 old", u"old", u"\u4E2D", &encoded);
    EXPECT_FALSE(encoded);
}

TEST(FileSearch, SearchUsesOpenTextsAndCountsWhatItSkips) {
    TempFolder dir;
    const std::string page = dir.Write("page.html", "find me\nand me");
    const std::string open = dir.Write("open.html", "nothing on disk");
    // The zero byte gets image.html counted as binary, and it is not searched.
    const std::string binary = dir.Write("image.html", std::string("me\0me", 5));
    const std::string utf16 = dir.Write("wide.html", std::string("\xFF\xFEm\0e\0", 6));
    TFileText unsaved = FileTextOf("me, unsaved");
    const std::vector<std::string> files{binary, open, page, utf16};
    int progress = 0;
    // The lookup hands back the unsaved text for open.html, so its bytes on disk are never
    // searched; nullptr means the file is read.
    const TFolderSearch result = SearchFiles(
        files, Literal(u"me", u"you"), true,
        [&](const std::string& name) { return name == open ? &unsaved : nullptr; },
        [&](int done) { progress = done; });
    EXPECT_EQ(progress, 4);
    EXPECT_EQ(result.summary.searched, 3);
    EXPECT_EQ(result.summary.binary, 1);
    EXPECT_EQ(result.summary.matchedFiles, 3);
    // Four matches: one in the unsaved text, two in page.html and one in the UTF-16 file; the
    // results keep the order of the list without the binary file, so files[1] is page.html.
    EXPECT_EQ(result.summary.matches, 4);
    ASSERT_EQ(result.files.size(), 3u);
    EXPECT_TRUE(result.files[0].open);
    EXPECT_EQ(result.files[0].digest, unsaved.digest);
    EXPECT_EQ(result.files[1].matches[1].line, 2);
    EXPECT_EQ(result.files[1].matches[1].replacement, u"you");

    // The flag is already set when the search starts, so the summary reports it as cancelled.
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(SearchFiles(files, Literal(u"me", u""), false, nullptr, nullptr, &cancel)
                    .summary.cancelled);
}
