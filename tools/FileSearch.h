// SPDX-License-Identifier: GPL-3.0-or-later
// Searching and replacing over the files of a folder, apart from the widgets and from the
// way a match is found: walking the folder, reading each file's text as the editor reads
// it, placing the matches in lines and columns, and the bytes a file gets after a
// replacement.
#pragma once

#include "core/TextEncoding.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// "*.html;*.htm;*.css" as its patterns; semicolons, commas and blanks separate them.
std::vector<std::string> SplitFilePatterns(std::string_view patterns);
// Whether a file name (without its folder) matches one of the shell patterns, letters in
// either case. No patterns match every name.
bool MatchesFilePatterns(std::string_view name, const std::vector<std::string>& patterns);

struct TFolderListing {
    std::vector<std::string> files; // regular files whose names match, sorted by path
    int notRegular = 0;             // matching names that are no regular file (FIFO, device, ...)
    int unreadable = 0;             // folders that could not be read
};

// The files under folder, in its sub-folders too, whose names match the patterns. Symbolic
// links to files are listed; those to folders are not followed, so that no loop can form.
// Stops early when cancel becomes true.
TFolderListing ListFiles(const std::string& folder, const std::vector<std::string>& patterns,
                         const std::atomic<bool>* cancel = nullptr);

// A file's text as the editor shows it: decoded from its encoding, every line break (LF,
// CR LF, CR or U+2029) one "\n", with the break the file had kept aside.
struct TFileText {
    enum Status { Ok, Binary, NotRegular, Unreadable };
    Status status = Ok;
    TextEncoding encoding = TextEncoding::Utf8;
    std::u16string text;
    std::vector<LineBreak> breaks;   // one for each "\n" of text
    LineBreak style = LineBreak::Lf; // the first break: the one new lines take
    uint64_t digest = 0;             // of the file's bytes (or of the text, for an open document)
};

// Reads the file as the editor would open it. A file with a zero byte is Binary; one that is
// no regular file, or too large, NotRegular; one that cannot be opened or read, Unreadable.
TFileText ReadFileText(const std::string& name);
// The same for bytes already read.
TFileText FileTextOf(std::string_view bytes);
// Turns the line breaks of text into "\n", appending each one's kind to breaks.
void SplitLineBreaks(std::u16string& text, std::vector<LineBreak>& breaks);
uint64_t TextDigest(std::u16string_view text);

// A match found by a matcher: where it lies in the text, and what replaces it.
struct TTextMatch {
    int32_t start = 0;
    int32_t length = 0;
    std::u16string replacement;
};

// How matches are found (a plain text or a regular expression, with its options).
class TTextMatcher {
public:
    virtual ~TTextMatcher() = default;
    // Appends the matches in text, rising and none overlapping another; with replacements,
    // each with the text that replaces it.
    virtual void FindAll(std::u16string_view text, bool replacements,
                         std::vector<TTextMatch>& out) const = 0;
};

// A match as the results list shows it.
struct TFoundMatch {
    int32_t line = 1;        // 1-based
    int32_t column = 1;      // 1-based, in characters (code points)
    int32_t utf16Column = 1; // 1-based, in UTF-16 units, as the editor's positions count
    int32_t start = 0;       // in the file's text ("\n" breaks)
    int32_t length = 0;
    int32_t breaks = 0; // line breaks within the match
    std::u16string replacement;
    std::u16string context;   // the match's line, or the part of a long line around it
    int32_t contextStart = 0; // where the match starts in context
};

struct TFileMatches {
    std::string path;
    bool open = false; // searched in the unsaved text of a document open in the editor
    uint64_t digest = 0;
    std::vector<TFoundMatch> matches;
};

struct TSearchSummary {
    int searched = 0;
    int matchedFiles = 0;
    int matches = 0;
    int binary = 0;
    int notRegular = 0;
    int unreadable = 0;
    bool cancelled = false;
};

struct TFolderSearch {
    std::vector<TFileMatches> files; // those with matches, in the order searched
    TSearchSummary summary;
};

// How many matches of a file get their context: a list shows no more of one file.
constexpr size_t kMatchesWithContext = 200;

// The matches of file's text, placed in lines and columns; those past the first
// withContext have an empty context.
std::vector<TFoundMatch> PlaceMatches(std::u16string_view text,
                                      const std::vector<TTextMatch>& matches,
                                      size_t withContext = kMatchesWithContext);

// Searches the files in turn. openText gives the text of a file open in the editor (by the
// name the listing gave), or null: such a file is searched in that text instead of its
// bytes. progress is called after each file with the number done; cancel stops the search
// between files.
TFolderSearch SearchFiles(const std::vector<std::string>& files, const TTextMatcher& matcher,
                          bool replacements,
                          const std::function<const TFileText*(const std::string&)>& openText,
                          const std::function<void(int done)>& progress,
                          const std::atomic<bool>* cancel = nullptr);

// The file's text with the chosen matches (rising, none overlapping) replaced, each line
// break back as the file had it and those in a replacement as the file's first.
std::u16string ReplacedFileText(const TFileText& file, const std::vector<TFoundMatch>& chosen);
// The bytes of that text in the file's encoding, with its byte-order mark. False when the
// encoding cannot hold some character of it (a Windows-1252 file).
bool EncodeFileText(std::u16string_view text, TextEncoding encoding, std::string& bytes);

} // namespace brindle
