// SPDX-License-Identifier: GPL-3.0-or-later
// The links of a site: every href, src and srcset of its pages, every url() and @import of
// its style sheets (and of the style elements and attributes of its pages), each checked
// against the files of the site folder and the targets its pages name. Nothing is fetched:
// links to other hosts are only listed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle {

// The link targets a start tag's text (what stands between "<" and ">") names, in order:
// the NAME of an A element and the id of any element; empty values name none. A value
// stands in double or single quotes, or runs up to a blank; one left open runs to the end.
std::vector<std::string> TargetNamesOf(const std::string& tagText);

// A link as written in a text: its value (entities not decoded) and the byte offset of its
// first character.
struct TWrittenLink {
    std::string value;
    int64_t offset = 0;
    bool operator==(const TWrittenLink&) const = default;
};

// The links of a page: href, src and each URL of a srcset in its tags, and the url() and
// @import of its style elements and style attributes. Comments and scripts hold none.
std::vector<TWrittenLink> LinksOfPage(std::string_view text);
// The url() and @import links of a style sheet; comments hold none.
std::vector<TWrittenLink> LinksOfSheet(std::string_view text);
// The link targets a page names (TargetNamesOf over each of its start tags), in order.
std::vector<std::string> TargetsOfPage(std::string_view text);

enum class TLinkProblem : uint8_t {
    MissingFile,   // no file of that name; candidates: files of the same name elsewhere
    MissingAnchor, // the file is there, but names no such target
    CaseMismatch,  // only a file whose name differs in case; candidates: its right name
    LocalPath,     // "file:" or an absolute path of this computer
    OutsideSite,   // leads out of the site folder
    External,      // to another host: listed, never fetched
    Orphan,        // a page no other page links to
};

struct TLinkFinding {
    TLinkProblem problem = TLinkProblem::MissingFile;
    std::string file; // the page or sheet that holds the link (for Orphan: the page)
    int32_t line = 1; // 1-based place of the link's value, the column in UTF-16 units
    int32_t column = 1;
    int64_t offset = 0; // byte offset of the value in the file's text
    std::string link;   // the value as written (empty for Orphan)
    // Links that would mend the link, written relative to the file, with the link's query
    // and fragment kept.
    std::vector<std::string> candidates;
};

struct TSiteReport {
    std::vector<TLinkFinding> findings; // by file, then by place
    int64_t files = 0;                  // pages and sheets read
    int64_t links = 0;                  // links checked
    bool cancelled = false;
};

// The text of a file as the editor holds it (unsaved changes included), or nothing when it
// is not open: then the file on disk is read.
using TOpenText = std::function<std::optional<std::string>(const std::string& path)>;

// Checks every page (.htm, .html) and style sheet (.css) below root, an absolute folder.
// Hidden folders and the editor's preview copies are left out; symbolic links to folders
// are not followed. A page named index.htm or index.html in root is the site's entry, never
// an orphan. Setting cancel stops the run early (the report says so).
TSiteReport CheckSiteLinks(const std::string& root, const TOpenText& openText = {},
                           const std::atomic<bool>* cancel = nullptr);

// A short English name of the problem ("Missing file").
const char* LinkProblemName(TLinkProblem problem);

} // namespace brindle
