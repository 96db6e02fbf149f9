// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/PreviewMarkup.h"

#include "tools/MarkupScan.h"

#include <algorithm>
#include <array>

namespace brindle {

namespace {

// The scan keeps at most this many characters of a name: a longer one is left unmarked.
constexpr size_t kLongestName = 63;

bool IsVoid(std::u16string_view name) {
    static constexpr std::array<std::u16string_view, 14> names = {
        u"area",  u"base", u"br",   u"col",   u"embed",  u"hr",    u"img",
        u"input", u"link", u"meta", u"param", u"source", u"track", u"wbr"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements a start tag of the same name closes, as browsers read them.
bool ClosesItself(std::u16string_view name) {
    static constexpr std::array<std::u16string_view, 9> names = {
        u"p", u"li", u"dt", u"dd", u"option", u"tr", u"td", u"th", u"tbody"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::u16string Lower(std::u16string name) {
    for (char16_t& ch : name)
        if (ch >= u'A' && ch <= u'Z')
            ch = char16_t(ch - u'A' + u'a');
    return name;
}

} // namespace

TPreviewCopy MakePreviewCopy(std::u16string_view page) {
    TPreviewCopy copy;
    copy.Text.reserve(page.size() + page.size() / 8);
    TMarkupScan scan;
    int32_t lastClose = 0;
    size_t copied = 0; // characters of page already in the copy
    for (size_t i = 0; i < page.size(); ++i) {
        scan.Feed(page[i]);
        if (scan.TagClose() == 0 || scan.TagClose() == lastClose)
            continue;
        lastClose = scan.TagClose();
        const std::u16string& name = scan.TagName();
        if (name.empty())
            continue;
        TPreviewTag tag;
        tag.Open = scan.TagOpen() - 1;
        tag.Close = scan.TagClose() - 1;
        tag.End = scan.EndTag();
        tag.Name = Lower(name);
        tag.Empty = !tag.End && (scan.SelfClosing() || IsVoid(tag.Name));
        if (!tag.End && name.size() <= kLongestName) {
            // Right after the name: "<p" + attribute + the rest of the tag.
            const size_t at = size_t(tag.Open) + 1 + name.size();
            copy.Text.append(page.substr(copied, at - copied));
            copy.Text.append(u" ");
            copy.Text.append(kPreviewPosAttribute);
            copy.Text.append(u"=\"");
            const std::string number = std::to_string(tag.Open);
            copy.Text.append(number.begin(), number.end());
            copy.Text.append(u"\"");
            copied = at;
        }
        copy.Tags.push_back(std::move(tag));
    }
    copy.Text.append(page.substr(copied));
    return copy;
}

int32_t ElementAt(const std::vector<TPreviewTag>& tags, int32_t pos) {
    std::vector<const TPreviewTag*> open;
    for (const TPreviewTag& tag : tags) {
        if (tag.Open > pos)
            break;
        if (tag.End) {
            if (pos <= tag.Close) // inside the end tag: still the element's
                break;
            for (size_t i = open.size(); i-- > 0;) {
                if (open[i]->Name == tag.Name) {
                    open.resize(i);
                    break;
                }
            }
            continue;
        }
        if (tag.Empty) {
            if (pos <= tag.Close)
                return tag.Open;
            continue;
        }
        if (ClosesItself(tag.Name) && !open.empty() && open.back()->Name == tag.Name)
            open.pop_back();
        open.push_back(&tag);
    }
    return open.empty() ? -1 : open.back()->Open;
}

} // namespace brindle
