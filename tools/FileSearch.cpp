// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/FileSearch.h"

#include "core/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace brindle {

// Any run of separators ends the current pattern and yields no empty one. "*.h; ,*.c" gives "*.h"
// and "*.c"; an empty or all-blank string gives no patterns.
std::vector<std::string> SplitFilePatterns(std::string_view patterns) {
    std::vector<std::string> out;
    std::string current;
    for (const char c : patterns) {
        if (c == ';' || c == ',' || c == ' ' || c == '\t') {
            if (!current.empty())
                out.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        out.push_back(std::move(current));
    return out;
}

bool MatchesFilePatterns(std::string_view name, const std::vector<std::string>& patterns) {
    if (patterns.empty())
        return true;
    // fnmatch needs zero-terminated strings, so the name is copied. FNM_CASEFOLD lets letters
    // match in either case.
    const std::string n(name);
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
        return ::fnmatch(p.c_str(), n.c_str(), FNM_CASEFOLD) == 0;
    });
}

namespace {

// Appends to out across the whole recursion. The entries of a folder are handled first, and its
// sub-folders are collected and walked afterwards, depth first. lstat reports a link to a folder
// as a link, not a folder, so such a link is never descended.
void Walk(const std::string& folder, const std::vector<std::string>& patterns, TFolderListing& out,
          const std::atomic<bool>* cancel) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        ++out.unreadable;
        return;
    }
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        std::string path = folder;
        // A slash is added only when missing, so a root of "/" yields "/etc" and not "//etc".
        if (path.empty() || path.back() != '/')
            path += '/';
        path += name;
        struct stat own {};
        // An entry that vanished or cannot be examined is skipped and counted nowhere.
        if (::lstat(path.c_str(), &own) != 0)
            continue;
        // Folders are kept before the pattern test, so sub-folders are walked whatever their
        // names.
        if (S_ISDIR(own.st_mode)) {
            folders.push_back(std::move(path));
            continue;
        }
        if (!MatchesFilePatterns(name, patterns))
            continue;
        struct stat target {};
        // A matching link to a folder is neither listed nor counted. A dangling link fails stat,
        // is not regular, and counts as notRegular.
        if (S_ISLNK(own.st_mode) && ::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
            continue; // a link to a folder
        const bool regular =
            S_ISREG(own.st_mode) ||
            (S_ISLNK(own.st_mode) && ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode));
        if (regular)
            out.files.push_back(std::move(path));
        else
            ++out.notRegular;
    }
    ::closedir(dir);
    std::sort(folders.begin(), folders.end());
    // Cancel is checked only between sub-folders, so the folder being read is always finished
    // first.
    for (const std::string& sub : folders) {
        if (cancel && cancel->load())
            return;
        Walk(sub, patterns, out, cancel);
    }
}

// Up to this many characters of a line are shown before a match, and after its start.
constexpr int32_t kContextBefore = 80;
constexpr int32_t kContextAfter = 200;

// The second unit of a surrogate pair. Skipping these units counts code points.
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

TFolderListing ListFiles(const std::string& folder, const std::vector<std::string>& patterns,
                         const std::atomic<bool>* cancel) {
    TFolderListing out;
    Walk(folder, patterns, out, cancel);
    // The final sort orders by full path across all folders, not within each folder.
    std::sort(out.files.begin(), out.files.end());
    return out;
}

// Rewrites in place: w never passes r, because each break writes one unit for the one or two it
// read. "a\r\nb\rc" becomes "a\nb\nc", and CrLf then Cr are appended to breaks, which is not
// cleared first.
void SplitLineBreaks(std::u16string& text, std::vector<LineBreak>& breaks) {
    size_t w = 0;
    const size_t n = text.size();
    for (size_t r = 0; r < n; ++r) {
        const char16_t c = text[r];
        if (c == u'\n') {
            breaks.push_back(LineBreak::Lf);
        } else if (c == u'\r') {
            if (r + 1 < n && text[r + 1] == u'\n') {
                ++r;
                breaks.push_back(LineBreak::CrLf);
            } else {
                breaks.push_back(LineBreak::Cr);
            }
        } else if (c == 0x2029) {
            breaks.push_back(LineBreak::ParaSep);
        } else {
            text[w++] = c;
            continue;
        }
        text[w++] = u'\n';
    }
    text.resize(w);
}

// Each unit is hashed low byte then high byte, and the length is folded in at the end.
uint64_t TextDigest(std::u16string_view text) {
    // FNV-1a over the units: enough to tell that a text changed since it was searched.
    uint64_t h = 1469598103934665603ull;
    for (const char16_t c : text) {
        h = (h ^ (c & 0xFF)) * 1099511628211ull;
        h = (h ^ (c >> 8)) * 1099511628211ull;
    }
    return h ^ text.size();
}

TFileText FileTextOf(std::string_view bytes) {
    TFileText file;
    file.encoding = DetectEncoding(bytes);
    file.text = DecodeText(bytes.substr(EncodingPrefixLength(file.encoding)), file.encoding);
    // A zero unit after decoding marks the file Binary: its text is cleared, and no breaks, style
    // or digest are set.
    if (file.text.find(u'\0') != std::u16string::npos) {
        file.status = TFileText::Binary;
        file.text.clear();
        return file;
    }
    SplitLineBreaks(file.text, file.breaks);
    // The style is the first break that is not a paragraph separator. When there is none, it keeps
    // its default of Lf.
    for (const LineBreak b : file.breaks)
        if (b != LineBreak::ParaSep) {
            file.style = b;
            break;
        }
    // The digest is taken over the raw bytes, prefix included, not over the decoded text as
    // TextDigest does.
    uint64_t h = 1469598103934665603ull;
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    file.digest = h ^ bytes.size();
    return file;
}

TFileText ReadFileText(const std::string& name) {
    std::string bytes;
    int error = 0;
    switch (ReadRegularFile(name, bytes, INT32_MAX / 2 - 1, error)) {
    case ReadFailure::None:
        return FileTextOf(bytes);
    case ReadFailure::NotRegular: {
        TFileText file;
        file.status = TFileText::NotRegular;
        return file;
    }
    // Every failure other than NotRegular is reported as Unreadable; the error number is dropped.
    default: {
        TFileText file;
        file.status = TFileText::Unreadable;
        return file;
    }
    }
}

// Works in one forward pass: at and columnFrom only grow, so rising matches cost one scan of the
// text. With "ab\n😀x" and a match at x (start 5), the line is 2 and lineStart is 3. The emoji
// counts once, so the column is 2, while utf16Column is 3.
std::vector<TFoundMatch> PlaceMatches(std::u16string_view text,
                                      const std::vector<TTextMatch>& matches, size_t withContext) {
    std::vector<TFoundMatch> out;
    out.reserve(matches.size());
    int32_t line = 1;
    size_t lineStart = 0;
    size_t at = 0;           // how far lines have been counted
    size_t columnFrom = 0;   // code points counted up to here on the current line
    int32_t columnSoFar = 0; // code points in [lineStart, columnFrom)
    for (const TTextMatch& m : matches) {
        const size_t start = std::min(static_cast<size_t>(m.start), text.size());
        for (; at < start; ++at)
            if (text[at] == u'\n') {
                ++line;
                lineStart = at + 1;
                columnFrom = lineStart;
                columnSoFar = 0;
            }
        for (; columnFrom < start; ++columnFrom)
            if (!IsLowSurrogate(text[columnFrom]))
                ++columnSoFar;
        TFoundMatch f;
        f.line = line;
        f.column = columnSoFar + 1;
        f.utf16Column = static_cast<int32_t>(start - lineStart) + 1;
        f.start = static_cast<int32_t>(start);
        f.length = m.length;
        // The end is clamped to the text, and breaks counts the "\n" units inside the match.
        const size_t end = std::min(text.size(), start + static_cast<size_t>(m.length));
        f.breaks =
            static_cast<int32_t>(std::count(text.begin() + static_cast<ptrdiff_t>(start),
                                            text.begin() + static_cast<ptrdiff_t>(end), u'\n'));
        f.replacement = m.replacement;
        // Once withContext matches have a context, the rest keep only their position.
        if (out.size() >= withContext) {
            out.push_back(std::move(f));
            continue;
        }
        size_t lineEnd = text.find(u'\n', start);
        if (lineEnd == std::u16string_view::npos)
            lineEnd = text.size();
        // from reaches back at most 80 units without crossing lineStart, and to reaches at most
        // 200 past start without crossing lineEnd. For a match 100 units into a 500-unit line, the
        // context is [start-80, start+200) and contextStart is 80.
        size_t from = start - std::min<size_t>(start - lineStart, kContextBefore);
        size_t to = std::min<size_t>(lineEnd, start + kContextAfter);
        // A surrogate pair is not cut in two.
        if (from > lineStart && IsLowSurrogate(text[from]))
            --from;
        // A low surrogate at the exclusive end means its high half is the last unit kept, so to
        // moves one unit further to take the pair whole.
        if (to < lineEnd && IsLowSurrogate(text[to]))
            ++to;
        f.context.assign(text.substr(from, to - from));
        f.contextStart = static_cast<int32_t>(start - from);
        out.push_back(std::move(f));
    }
    return out;
}

// Cancel is checked before each file. A file open in the editor is searched as given and counted
// only when its status is Ok; read files add to the counts of their status. progress also follows
// files that were skipped.
TFolderSearch SearchFiles(const std::vector<std::string>& files, const TTextMatcher& matcher,
                          bool replacements,
                          const std::function<const TFileText*(const std::string&)>& openText,
                          const std::function<void(int done)>& progress,
                          const std::atomic<bool>* cancel) {
    TFolderSearch result;
    // Reused for every file so its storage carries over between files.
    std::vector<TTextMatch> found;
    int done = 0;
    for (const std::string& name : files) {
        if (cancel && cancel->load()) {
            result.summary.cancelled = true;
            break;
        }
        const TFileText* open = openText ? openText(name) : nullptr;
        TFileText read;
        if (!open) {
            read = ReadFileText(name);
            switch (read.status) {
            case TFileText::Ok:
                break;
            case TFileText::Binary:
                ++result.summary.binary;
                break;
            case TFileText::NotRegular:
                ++result.summary.notRegular;
                break;
            case TFileText::Unreadable:
                ++result.summary.unreadable;
                break;
            }
        }
        const TFileText& file = open ? *open : read;
        if (file.status == TFileText::Ok) {
            ++result.summary.searched;
            found.clear();
            matcher.FindAll(file.text, replacements, found);
            if (!found.empty()) {
                TFileMatches matches;
                matches.path = name;
                matches.open = open != nullptr;
                // For a file that was read, this is the digest of its bytes. For an open one, it
                // is whatever digest the caller's text holds.
                matches.digest = file.digest;
                matches.matches = PlaceMatches(file.text, found);
                ++result.summary.matchedFiles;
                // Counts every match, including those placed without context.
                result.summary.matches += static_cast<int>(found.size());
                result.files.push_back(std::move(matches));
            }
        }
        ++done;
        if (progress)
            progress(done);
    }
    return result;
}

// brk walks file.breaks, one entry per "\n" of text. copy restores each "\n" as its own kind, or
// as style once the entries run out.
std::u16string ReplacedFileText(const TFileText& file, const std::vector<TFoundMatch>& chosen) {
    const std::u16string& text = file.text;
    std::u16string out;
    out.reserve(text.size() + text.size() / 16 + 16);
    size_t brk = 0;
    auto copy = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (text[i] == u'\n')
                out += LineBreakText(brk < file.breaks.size() ? file.breaks[brk++] : file.style);
            else
                out += text[i];
        }
    };
    size_t done = 0;
    for (const TFoundMatch& m : chosen) {
        // The start is clamped to done, so a match out of order or overlapping one already
        // replaced cannot re-emit copied text.
        const size_t a = std::clamp<size_t>(static_cast<size_t>(m.start), done, text.size());
        const size_t e = std::min(text.size(), a + static_cast<size_t>(m.length));
        copy(done, a);
        // The breaks the match covers go with it.
        brk += static_cast<size_t>(std::count(text.begin() + static_cast<ptrdiff_t>(a),
                                              text.begin() + static_cast<ptrdiff_t>(e), u'\n'));
        for (const char16_t c : m.replacement) {
            if (c == u'\n')
                out += LineBreakText(file.style);
            else
                out += c;
        }
        done = e;
    }
    copy(done, text.size());
    return out;
}

bool EncodeFileText(std::u16string_view text, TextEncoding encoding, std::string& bytes) {
    // The output starts with the encoding's prefix, and EncodeText appends to it. Its result,
    // false when some character cannot be encoded, is passed on.
    bytes.assign(EncodingPrefix(encoding));
    return EncodeText(text, encoding, bytes);
}

} // namespace brindle
