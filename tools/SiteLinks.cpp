// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SiteLinks.h"

#include "tools/PathConversion.h"
#include "tools/TextLines.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace brindle {

namespace fs = std::filesystem;

namespace {

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f';
}

char Lower(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        ch = Lower(ch);
    return out;
}

// Only word is folded to lower case, so lower must already be lower case.
bool SameLetters(std::string_view word, std::string_view lower) {
    if (word.size() != lower.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(word[i]) != lower[i])
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view lower) {
    // The min stops an at past the end from wrapping the subtraction; such a call simply returns
    // false.
    return text.size() - std::min(at, text.size()) >= lower.size() &&
           SameLetters(text.substr(at, lower.size()), lower);
}

bool IsLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

// Calls each(name, value, valueOffset) for the attributes of a tag's text, read as the
// internal-link dialog reads them: a name runs to a blank, "=" or "/"; a value stands in
// quotes (one left open runs to the end) or runs to a blank. valueOffset is the value's
// place in tagText (for an attribute without a value, where its name ends).
template <typename Each> void ForEachAttribute(std::string_view tagText, Each each) {
    const size_t n = tagText.size();
    size_t i = 0;
    // Skips the tag name before reading attributes.
    while (i < n && !IsBlank(tagText[i]) && tagText[i] != '/')
        ++i;
    while (i < n) {
        // A '/' is passed over like a blank, so "<img/src=x>" and a closing "/" are both read.
        while (i < n && (IsBlank(tagText[i]) || tagText[i] == '/'))
            ++i;
        const size_t nameStart = i;
        while (i < n && !IsBlank(tagText[i]) && tagText[i] != '=' && tagText[i] != '/')
            ++i;
        const std::string_view attribute = tagText.substr(nameStart, i - nameStart);
        size_t j = i;
        while (j < n && IsBlank(tagText[j]))
            ++j;
        std::string_view value;
        size_t valueAt = i;
        if (j < n && tagText[j] == '=') {
            ++j;
            while (j < n && IsBlank(tagText[j]))
                ++j;
            size_t from = j;
            size_t to;
            if (j < n && (tagText[j] == '"' || tagText[j] == '\'')) {
                ++from;
                // When find returns npos, the min turns it into n, so an open quote runs to the
                // end.
                to = std::min(tagText.find(tagText[j], from), n);
                j = to < n ? to + 1 : n;
            } else {
                // An unquoted value runs to the next blank and may contain '/' or '='.
                to = from;
                while (to < n && !IsBlank(tagText[to]))
                    ++to;
                j = to;
            }
            value = tagText.substr(from, to - from);
            valueAt = from;
            i = j;
        } else if (attribute.empty()) {
            ++i; // a stray "=" or quote
            continue;
        }
        // A value found after a bare "=" has an empty name; it is still parsed, but it is not
        // reported.
        if (!attribute.empty())
            each(attribute, value, valueAt);
    }
}

// The url() and @import links of style-sheet text, their offsets counted from base.
void ScanCss(std::string_view css, int64_t base, std::vector<TWrittenLink>& links) {
    const size_t n = css.size();
    // Trims blanks from both ends. The offset recorded is that of the first character kept,
    // counted from base.
    auto add = [&](size_t from, size_t to) {
        while (from < to && IsBlank(css[from]))
            ++from;
        while (to > from && IsBlank(css[to - 1]))
            --to;
        if (to > from)
            links.push_back(
                {std::string(css.substr(from, to - from)), base + static_cast<int64_t>(from)});
    };
    // The end of a string that opens at i (its quote), past its closing quote.
    auto stringEnd = [&](size_t i) {
        const char quote = css[i];
        size_t k = i + 1;
        // A backslash skips the next character, so an escaped quote does not close the string. A
        // newline also ends the string, and the result then lies just past that newline.
        while (k < n && css[k] != quote && css[k] != '\n') {
            if (css[k] == '\\')
                ++k;
            ++k;
        }
        return std::min(k + 1, n);
    };
    size_t i = 0;
    while (i < n) {
        const char ch = css[i];
        // Comments and strings are stepped over whole, so "url(" written inside them is not taken
        // as a link.
        if (ch == '/' && i + 1 < n && css[i + 1] == '*') {
            const size_t end = css.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
        } else if (ch == '"' || ch == '\'') {
            i = stringEnd(i);
        } else if ((ch == 'u' || ch == 'U') && StartsWithNoCase(css, i, "url(") &&
                   (i == 0 || !(IsLetter(css[i - 1]) || css[i - 1] == '-'))) {
            size_t k = i + 4;
            while (k < n && IsBlank(css[k]))
                ++k;
            if (k < n && (css[k] == '"' || css[k] == '\'')) {
                const size_t end = stringEnd(k);
                // end - 1 is dropped only when it is the matching quote. An unterminated string
                // keeps everything up to end, and add then trims any newline.
                add(k + 1, end > k + 1 && css[end - 1] == css[k] ? end - 1 : end);
                i = end;
            } else {
                // An unquoted url runs to the first ')', or to the end when there is none. The ')'
                // itself is passed by the final ++i.
                const size_t close = std::min(css.find(')', k), n);
                add(k, close);
                i = close;
            }
        } else if (ch == '@' && StartsWithNoCase(css, i, "@import")) {
            size_t k = i + 7;
            while (k < n && IsBlank(css[k]))
                ++k;
            if (k < n && (css[k] == '"' || css[k] == '\'')) {
                const size_t end = stringEnd(k);
                add(k + 1, end > k + 1 && css[end - 1] == css[k] ? end - 1 : end);
                i = end;
            } else {
                // For "@import url(x)", scanning resumes at "url(", and the url branch records it.
                i = k; // url(...) is read on its own
            }
        } else {
            ++i;
        }
    }
}

// Reads a page's tags in order: each(tagText, tagTextOffset) for every start tag, and
// css(content, offset) for the content of each style element. Comments, declarations and
// script content are passed over.
template <typename Tag, typename Css> void ScanPage(std::string_view text, Tag tag, Css css) {
    const size_t n = text.size();
    size_t i = 0;
    auto rawEnd = [&](size_t from, std::string_view endTag) {
        // Returns the offset of the first '<' that begins endTag case-blind, or n when there is
        // none.
        for (size_t k = text.find('<', from); k != std::string_view::npos;
             k = text.find('<', k + 1))
            if (StartsWithNoCase(text, k, endTag))
                return k;
        return n;
    };
    while (i < n) {
        const size_t lt = text.find('<', i);
        if (lt == std::string_view::npos)
            break;
        // A comment is skipped whole; one left open runs to the end.
        if (text.compare(lt, 4, "<!--") == 0) {
            const size_t end = text.find("-->", lt + 4);
            i = end == std::string_view::npos ? n : end + 3;
            continue;
        }
        // Declarations, processing instructions and end tags are skipped up to their '>'.
        if (lt + 1 < n && (text[lt + 1] == '!' || text[lt + 1] == '?' || text[lt + 1] == '/')) {
            const size_t end = text.find('>', lt + 1);
            i = end == std::string_view::npos ? n : end + 1;
            continue;
        }
        // A '<' not followed by a letter is plain text.
        if (lt + 1 >= n || !IsLetter(text[lt + 1])) {
            i = lt + 1;
            continue;
        }
        // The tag runs to the first ">" outside quoted values.
        size_t k = lt + 1;
        char quote = 0;
        bool afterEquals = false;
        while (k < n) {
            const char ch = text[k];
            if (quote) {
                if (ch == quote)
                    quote = 0;
            } else if (ch == '>') {
                break;
            } else if ((ch == '"' || ch == '\'') && afterEquals) {
                quote = ch;
            }
            if (!quote && !IsBlank(ch))
                afterEquals = ch == '=';
            ++k;
        }
        const std::string_view tagText = text.substr(lt + 1, k - lt - 1);
        // lt + 1 is where tagText starts, so a value offset inside tagText plus this gives the
        // offset in text.
        tag(tagText, static_cast<int64_t>(lt + 1));
        i = std::min(k + 1, n);
        size_t nameEnd = 0;
        while (nameEnd < tagText.size() && !IsBlank(tagText[nameEnd]) && tagText[nameEnd] != '/')
            ++nameEnd;
        const std::string_view name = tagText.substr(0, nameEnd);
        // Script content is skipped up to its end tag. Style content is handed to css with its own
        // offset.
        if (SameLetters(name, "script")) {
            i = rawEnd(i, "</script");
        } else if (SameLetters(name, "style")) {
            const size_t end = rawEnd(i, "</style");
            css(text.substr(i, end - i), static_cast<int64_t>(i));
            i = end;
        }
    }
}

} // namespace

std::vector<std::string> TargetNamesOf(const std::string& tagText) {
    std::vector<std::string> names;
    size_t nameEnd = 0;
    while (nameEnd < tagText.size() && !IsBlank(tagText[nameEnd]) && tagText[nameEnd] != '/')
        ++nameEnd;
    // The tag name is compared with "a" case-blind.
    const bool anchor = SameLetters(std::string_view(tagText).substr(0, nameEnd), "a");
    ForEachAttribute(tagText, [&](std::string_view attribute, std::string_view value, size_t) {
        if (!value.empty() &&
            (SameLetters(attribute, "id") || (anchor && SameLetters(attribute, "name"))))
            names.emplace_back(value);
    });
    return names;
}

std::vector<TWrittenLink> LinksOfPage(std::string_view text) {
    std::vector<TWrittenLink> links;
    ScanPage(
        text,
        [&](std::string_view tagText, int64_t tagAt) {
            ForEachAttribute(
                tagText, [&](std::string_view attribute, std::string_view value, size_t valueAt) {
                    // Example: in "<a href=' x.htm'>", tagAt is 1 and valueAt is 8. Trimming moves
                    // from to 1, so x.htm is recorded at offset 10.
                    const int64_t at = tagAt + static_cast<int64_t>(valueAt);
                    if (SameLetters(attribute, "href") || SameLetters(attribute, "src")) {
                        size_t from = 0, to = value.size();
                        while (from < to && IsBlank(value[from]))
                            ++from;
                        while (to > from && IsBlank(value[to - 1]))
                            --to;
                        if (to > from)
                            links.push_back({std::string(value.substr(from, to - from)),
                                             at + static_cast<int64_t>(from)});
                    } else if (SameLetters(attribute, "srcset")) {
                        // "url [descriptor], url [descriptor], ..."
                        size_t p = 0;
                        // Example: "a.png 1x, b.png 2x" yields a.png and b.png. Each url runs to a
                        // blank, and a comma stuck to its end is cut off.
                        while (p < value.size()) {
                            while (p < value.size() && (IsBlank(value[p]) || value[p] == ','))
                                ++p;
                            const size_t from = p;
                            while (p < value.size() && !IsBlank(value[p]))
                                ++p;
                            size_t to = p;
                            if (to > from && value[to - 1] == ',')
                                --to;
                            if (to > from)
                                links.push_back({std::string(value.substr(from, to - from)),
                                                 at + static_cast<int64_t>(from)});
                            // A url that ended in a comma has already reached the next candidate.
                            // Otherwise its descriptor is skipped up to the next comma.
                            if (p > 0 && value[p - 1] == ',')
                                continue;
                            while (p < value.size() && value[p] != ',')
                                ++p;
                        }
                    } else if (SameLetters(attribute, "style")) {
                        // An inline style attribute is scanned as style-sheet text at the value's
                        // offset.
                        ScanCss(value, at, links);
                    }
                });
        },
        [&](std::string_view css, int64_t at) { ScanCss(css, at, links); });
    return links;
}

std::vector<TWrittenLink> LinksOfSheet(std::string_view text) {
    std::vector<TWrittenLink> links;
    ScanCss(text, 0, links);
    return links;
}

std::vector<std::string> TargetsOfPage(std::string_view text) {
    std::vector<std::string> targets;
    ScanPage(
        text,
        [&](std::string_view tagText, int64_t) {
            // Only start tags are read, so names inside comments, script or style are not targets.
            for (std::string& name : TargetNamesOf(std::string(tagText)))
                targets.push_back(std::move(name));
        },
        [](std::string_view, int64_t) {});
    return targets;
}

const char* LinkProblemName(TLinkProblem problem) {
    switch (problem) {
    case TLinkProblem::MissingFile:
        return "Missing file";
    case TLinkProblem::MissingAnchor:
        return "Missing target";
    case TLinkProblem::CaseMismatch:
        return "Case differs";
    case TLinkProblem::LocalPath:
        return "Local path";
    case TLinkProblem::OutsideSite:
        return "Outside the site";
    case TLinkProblem::External:
        return "External";
    case TLinkProblem::Orphan:
        return "Not linked";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

namespace {

bool IsPageName(std::string_view name) {
    const std::string lower = LowerCase(name);
    auto endsWith = [&](std::string_view suffix) {
        return lower.size() >= suffix.size() &&
               lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    // Matches ".htm" or ".html" in any case.
    return endsWith(".htm") || endsWith(".html");
}

bool IsSheetName(std::string_view name) {
    const std::string lower = LowerCase(name);
    return lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".css") == 0;
}

// The editor's preview copies: "~br", digits, ".htm".
bool IsPreviewCopy(std::string_view name) {
    // Only the "~br" prefix is checked, and the name must be longer than it.
    return name.size() > 3 && name.substr(0, 3) == "~br";
}

int HexValue(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // "%" followed by two hex digits becomes one byte; "a%20b" gives "a b". A '%' without two
        // hex digits after it is kept as written.
        if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string ReadWholeFile(const fs::path& path) {
    // Opening at the end lets tellg give the size. A file that cannot be opened yields empty.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    const std::streamoff size = in.tellg();
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Shrinks the text to the bytes actually read, in case fewer arrived than tellg reported.
    text.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

// "a/b/../c" made "a/c" by name; false when ".." climbs above the start.
bool Normalise(std::string_view relative, std::string& out) {
    std::vector<std::string_view> kept;
    size_t start = 0;
    for (size_t i = 0; i <= relative.size(); ++i) {
        if (i == relative.size() || relative[i] == '/') {
            const std::string_view name = relative.substr(start, i - start);
            start = i + 1;
            if (name.empty() || name == ".")
                continue;
            if (name == "..") {
                if (kept.empty())
                    return false;
                kept.pop_back();
            } else {
                kept.push_back(name);
            }
        }
    }
    out.clear();
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            out += '/';
        out += kept[i];
    }
    return true;
}

std::string FolderOf(const std::string& relative) {
    const size_t slash = relative.rfind('/');
    // "a/b/c.htm" gives "a/b"; a top-level name gives empty.
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::string NameOf(const std::string& relative) {
    const size_t slash = relative.rfind('/');
    // "a/b/c.htm" gives "c.htm".
    return slash == std::string::npos ? relative : relative.substr(slash + 1);
}

struct TSite {
    std::string root;                                         // without a trailing slash
    std::vector<std::string> documents;                       // pages and sheets, relative, sorted
    std::unordered_set<std::string> entries;                  // every file and folder, relative
    std::unordered_map<std::string, std::string> byLowerCase; // lower case -> as named
    std::unordered_map<std::string, std::vector<std::string>> byName; // file name -> files
    // Consulted by Text before the disk: called with an absolute path, it returns the text when it
    // has one.
    const TOpenText* openText = nullptr;
    // Each page's target names, filled on first request by TargetsOf; a null pointer means not yet
    // read.
    std::unordered_map<std::string, std::unique_ptr<std::set<std::string>>> targets;

    std::string Absolute(const std::string& relative) const {
        // An empty relative path stands for the root itself.
        return relative.empty() ? root : root + '/' + relative;
    }
    std::string Text(const std::string& relative) const {
        const std::string path = Absolute(relative);
        // The open-text source is used when it is set and returns a value. Otherwise the file is
        // read from disk, giving empty when it cannot be read.
        if (openText && *openText)
            if (std::optional<std::string> text = (*openText)(path))
                return std::move(*text);
        return ReadWholeFile(path);
    }
    // The targets the page relative names; text: its text when the caller holds it.
    const std::set<std::string>& TargetsOf(const std::string& relative,
                                           const std::string* text = nullptr) {
        // operator[] makes a null entry on first use. Later calls reuse the set built here.
        std::unique_ptr<std::set<std::string>>& known = targets[relative];
        if (!known) {
            known = std::make_unique<std::set<std::string>>();
            // The caller passes text for the page being checked, so that page is not read again.
            for (std::string& name : TargetsOfPage(text ? *text : Text(relative)))
                known->insert(std::move(name));
        }
        return *known;
    }
    // A link to the site's file relative, written from the folder of the file from.
    std::string LinkFrom(const std::string& from, const std::string& relative) const {
        // AbsoluteToRelative uses only the folder part of its first argument, so from's file name
        // drops out.
        return AbsoluteToRelative(Absolute(from), Absolute(relative));
    }
};

void IndexSite(TSite& site, const std::atomic<bool>* cancel) {
    std::error_code error;
    fs::recursive_directory_iterator it(site.root, fs::directory_options::skip_permission_denied,
                                        error);
    // The error code is tested on every step, so any walk error silently ends the index early.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // On cancel the index is left partial; the caller reads the flag itself.
        if (cancel && cancel->load())
            return;
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        std::error_code statError;
        const bool folder = entry.is_directory(statError);
        // Names starting with '.' are left out, and their folders are not entered.
        if (name.empty() || name[0] == '.') {
            if (folder)
                it.disable_recursion_pending();
            continue;
        }
        // A symbolic link to a folder is listed but not entered, so the walk does not follow it
        // back into the tree.
        if (folder && entry.is_symlink(statError))
            it.disable_recursion_pending();
        // generic_string gives '/' separators, the form that links are resolved into.
        const std::string relative = entry.path().lexically_relative(site.root).generic_string();
        site.entries.insert(relative);
        // emplace keeps the first path seen for a lower-case key, so of two names that differ only
        // in case, the first one listed wins.
        site.byLowerCase.emplace(LowerCase(relative), relative);
        if (folder)
            continue;
        site.byName[name].push_back(relative);
        // Preview copies are indexed as files but are not checked as pages.
        if ((IsPageName(name) && !IsPreviewCopy(name)) || IsSheetName(name))
            site.documents.push_back(relative);
    }
    // Sorting fixes the order of findings and of suggested candidates.
    std::sort(site.documents.begin(), site.documents.end());
    for (auto& [name, files] : site.byName)
        std::sort(files.begin(), files.end());
}

// The case-blind match of a path relative to the root, name by name: the names as they are
// on disk, or empty when some name has no match.
std::string CaseBlindMatch(const TSite& site, const std::string& relative) {
    // The lookup is by the whole lower-cased relative path.
    const auto found = site.byLowerCase.find(LowerCase(relative));
    return found == site.byLowerCase.end() ? std::string() : found->second;
}

bool HasScheme(std::string_view link, std::string& scheme) {
    size_t i = 0;
    if (link.empty() || !IsLetter(link[0]))
        return false;
    while (i < link.size() && (IsLetter(link[i]) || (link[i] >= '0' && link[i] <= '9') ||
                               link[i] == '+' || link[i] == '-' || link[i] == '.'))
        ++i;
    if (i == link.size() || link[i] != ':')
        return false;
    scheme = LowerCase(link.substr(0, i));
    return true;
}

} // namespace

TSiteReport CheckSiteLinks(const std::string& rootFolder, const TOpenText& openText,
                           const std::atomic<bool>* cancel) {
    TSiteReport report;
    TSite site;
    site.root = fs::path(rootFolder).lexically_normal().generic_string();
    // Trailing slashes are removed, but a root of "/" stays.
    while (site.root.size() > 1 && site.root.back() == '/')
        site.root.pop_back();
    site.openText = &openText;
    IndexSite(site, cancel);
    // When indexing was cancelled, the loop below does nothing and no orphans are reported.
    report.cancelled = cancel && cancel->load();

    std::unordered_set<std::string> linkedPages;
    std::vector<TLinkFinding> orphans;
    for (const std::string& document : site.documents) {
        if (report.cancelled || (cancel && cancel->load())) {
            report.cancelled = true;
            break;
        }
        const std::string text = site.Text(document);
        const bool page = IsPageName(document);
        const std::vector<TWrittenLink> links = page ? LinksOfPage(text) : LinksOfSheet(text);
        ++report.files;
        // Built only when a finding needs a line and column.
        std::unique_ptr<TTextLines> lines;
        const std::string folder = FolderOf(document);
        for (const TWrittenLink& link : links) {
            const std::string& value = link.value;
            auto report1 = [&](TLinkProblem problem, std::vector<std::string> candidates = {}) {
                if (!lines)
                    lines = std::make_unique<TTextLines>(text);
                const TTextPlace place = lines->PlaceOf(link.offset);
                report.findings.push_back({problem, site.Absolute(document), place.line,
                                           place.column, link.offset, value,
                                           std::move(candidates)});
            };
            std::string scheme;
            // Tested before HasScheme, which would read the "C" of "C:\x" as a scheme.
            if (value.size() >= 3 && IsLetter(value[0]) && value[1] == ':' &&
                (value[2] == '\\' || value[2] == '/')) {
                ++report.links;
                report1(TLinkProblem::LocalPath);
                continue;
            }
            if (HasScheme(value, scheme)) {
                // These schemes are neither counted nor reported.
                if (scheme == "mailto" || scheme == "javascript" || scheme == "data" ||
                    scheme == "tel" || scheme == "about" || scheme == "sms")
                    continue;
                ++report.links;
                report1(scheme == "file" ? TLinkProblem::LocalPath : TLinkProblem::External);
                continue;
            }
            // Protocol-relative "//host" and network "\\host" links point off the site.
            if (value.compare(0, 2, "//") == 0 || value.compare(0, 2, "\\\\") == 0) {
                ++report.links;
                report1(TLinkProblem::External);
                continue;
            }
            // Every link from here on is counted. A value is never empty, because the scanners
            // skip empty links.
            ++report.links;
            // A root-relative link is reported rather than resolved.
            if (value[0] == '/' || value[0] == '\\') {
                report1(TLinkProblem::LocalPath);
                continue;
            }
            // Example: "a.htm?x=1#top" gives written "a.htm", suffix "?x=1#top" and fragment
            // "top". The suffix is appended to suggested links.
            const size_t suffixAt = value.find_first_of("?#");
            const std::string suffix = suffixAt == std::string::npos ? "" : value.substr(suffixAt);
            const std::string written = value.substr(0, suffixAt);
            const size_t hash = value.find('#');
            const std::string fragment =
                hash == std::string::npos ? "" : PercentDecoded(value.substr(hash + 1));
            std::string target;
            if (written.empty()) {
                target = document; // "#name" or "?query": this file
            } else {
                const std::string decoded = PercentDecoded(written);
                // Resolved against the document's folder. Climbing above the root is reported as
                // outside the site.
                if (!Normalise(folder.empty() ? decoded : folder + '/' + decoded, target)) {
                    report1(TLinkProblem::OutsideSite);
                    continue;
                }
            }
            // The index is checked first. The disk check also finds files the index leaves out,
            // such as names starting with '.'. An empty target skips the disk check.
            const bool exists = site.entries.count(target) != 0 ||
                                (!target.empty() && fs::exists(site.Absolute(target)));
            if (!exists) {
                const std::string match = CaseBlindMatch(site, target);
                if (!match.empty()) {
                    // The suggestion is the matching file written from this document, with the
                    // suffix kept.
                    report1(TLinkProblem::CaseMismatch, {site.LinkFrom(document, match) + suffix});
                    continue;
                }
                std::vector<std::string> candidates;
                // The candidates are every indexed file with the same name, each written as a link
                // from this document.
                const auto same = site.byName.find(NameOf(target));
                if (same != site.byName.end())
                    for (const std::string& file : same->second)
                        candidates.push_back(site.LinkFrom(document, file) + suffix);
                report1(TLinkProblem::MissingFile, std::move(candidates));
                continue;
            }
            // Only links from other pages mark a page as linked; sheets and self-links do not
            // count.
            if (page && IsPageName(target) && target != document)
                linkedPages.insert(target);
            // Anchors are checked only for indexed pages, and target names must match exactly.
            if (!fragment.empty() && IsPageName(target) && site.entries.count(target) &&
                !site.TargetsOf(target, target == document ? &text : nullptr).count(fragment))
                report1(TLinkProblem::MissingAnchor);
        }
    }
    if (!report.cancelled) {
        for (const std::string& document : site.documents) {
            // SameLetters compares the whole relative path, so only index pages at the root are
            // exempt.
            if (!IsPageName(document) || linkedPages.count(document) ||
                SameLetters(document, "index.html") || SameLetters(document, "index.htm"))
                continue;
            orphans.push_back({TLinkProblem::Orphan, site.Absolute(document), 1, 1, 0, {}, {}});
        }
        report.findings.insert(report.findings.end(), orphans.begin(), orphans.end());
    }
    return report;
}

} // namespace brindle
