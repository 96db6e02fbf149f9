// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/PreviewMarkup.h"

#include "tools/MarkupScan.h"

#include <algorithm>
#include <array>
#include <initializer_list>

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

bool OneOf(std::u16string_view name, std::initializer_list<std::u16string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements read inside a paragraph without closing it: the only ones a paragraph, a heading or
// one of these may hold for its markup to be read the same wherever it stands.
bool IsPhrasing(std::u16string_view name) {
    return OneOf(name, {u"a",     u"abbr", u"b",    u"bdi", u"bdo",  u"br",    u"cite", u"code",
                        u"data",  u"del",  u"dfn",  u"em",  u"i",    u"img",   u"ins",  u"kbd",
                        u"label", u"mark", u"q",    u"s",   u"samp", u"small", u"span", u"strong",
                        u"sub",   u"sup",  u"time", u"u",   u"var",  u"wbr"});
}

bool HoldsPhrasingOnly(std::u16string_view name) {
    return IsPhrasing(name) ||
           OneOf(name, {u"p", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"pre"});
}

// Elements that hold flow content and close only at their end tag (or, for list items, where
// a list of them is read the same in any place).
bool IsBlock(std::u16string_view name) {
    return OneOf(name, {u"p",          u"h1",      u"h2",         u"h3",  u"h4",      u"h5",
                        u"h6",         u"div",     u"ul",         u"ol",  u"li",      u"dl",
                        u"dt",         u"dd",      u"blockquote", u"pre", u"section", u"article",
                        u"aside",      u"header",  u"footer",     u"nav", u"main",    u"figure",
                        u"figcaption", u"address", u"hr"});
}

// Formatting elements: one left open is carried by browsers into the elements that follow.
bool IsFormatting(std::u16string_view name) {
    return OneOf(name, {u"a", u"b", u"big", u"code", u"em", u"font", u"i", u"nobr", u"s", u"small",
                        u"strike", u"strong", u"tt", u"u"});
}

// Elements that may hold a replaced element, as browsers build the page.
bool IsPlainAncestor(std::u16string_view name) {
    return IsPhrasing(name) || IsBlock(name) ||
           OneOf(name,
                 {u"html", u"body", u"table", u"tbody", u"thead", u"tfoot", u"tr", u"td", u"th",
                  u"caption", u"form", u"fieldset", u"legend", u"details", u"summary"});
}

bool IsTablePart(std::u16string_view name) {
    return OneOf(name, {u"table", u"tbody", u"thead", u"tfoot", u"tr"});
}

// What the elements around a place allow inside: phrasing only (in a paragraph or a phrase),
// links or not (a link inside a link closes the outer one).
struct TContext {
    bool PhrasingOnly = false;
    bool InLink = false;

    TContext Inside(std::u16string_view name) const {
        TContext inner = *this;
        inner.PhrasingOnly = inner.PhrasingOnly || HoldsPhrasingOnly(name);
        inner.InLink = inner.InLink || name == u"a";
        return inner;
    }
    // Whether an element of this name in this context is read as written.
    bool Allows(std::u16string_view name, std::u16string_view parent) const {
        if (name == u"a" && InLink)
            return false;
        if (name == u"li")
            return parent == u"ul" || parent == u"ol";
        if (name == u"dt" || name == u"dd")
            return parent == u"dl";
        return PhrasingOnly ? IsPhrasing(name) : IsPhrasing(name) || IsBlock(name);
    }
};

// The index of the end tag of the element whose start tag is tags[start], if everything
// inside it is written as browsers read it in context: every element closed by its own end
// tag in order, void elements only where they are void; -1 if not, or if it ends past limit.
int MatchedEnd(const std::vector<TPreviewTag>& tags, size_t start, TContext context,
               int32_t limit) {
    struct TOpen {
        const std::u16string* Name;
        TContext Inside;
    };
    std::vector<TOpen> open = {{&tags[start].Name, context.Inside(tags[start].Name)}};
    for (size_t k = start + 1; k < tags.size(); ++k) {
        const TPreviewTag& tag = tags[k];
        if (tag.Open > limit)
            return -1;
        if (tag.End) {
            if (tag.Name != *open.back().Name)
                return -1;
            open.pop_back();
            if (open.empty())
                return int(k);
            continue;
        }
        if (!open.back().Inside.Allows(tag.Name, *open.back().Name))
            return -1;
        if (tag.Empty) {
            if (!IsVoid(tag.Name)) // "<div/>" opens a div
                return -1;
            continue;
        }
        open.push_back({&tag.Name, open.back().Inside.Inside(tag.Name)});
    }
    return -1;
}

bool SameTag(const TPreviewTag& a, const TPreviewTag& b, int32_t shift) {
    return a.Open + shift == b.Open && a.Close + shift == b.Close && a.End == b.End &&
           a.Empty == b.Empty && a.Name == b.Name;
}

// The replaced markup is kept small: a change in a larger element loads the page whole.
constexpr int32_t kLargestPatch = 256 * 1024;

std::u16string Lower(std::u16string name) {
    for (char16_t& ch : name)
        if (ch >= u'A' && ch <= u'Z')
            ch = char16_t(ch - u'A' + u'a');
    return name;
}

} // namespace

TPreviewCopy MakePreviewCopy(std::u16string_view page, int32_t base) {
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
        tag.Open = base + scan.TagOpen() - 1;
        tag.Close = base + scan.TagClose() - 1;
        tag.End = scan.EndTag();
        tag.Name = Lower(name);
        tag.Empty = !tag.End && (scan.SelfClosing() || IsVoid(tag.Name));
        if (!tag.End && name.size() <= kLongestName) {
            // Right after the name: "<p" + attribute + the rest of the tag.
            const size_t at = size_t(tag.Open - base) + 1 + name.size();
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

std::optional<TPreviewPatch> FindPreviewPatch(std::u16string_view before,
                                              const std::vector<TPreviewTag>& beforeTags,
                                              std::u16string_view after,
                                              const std::vector<TPreviewTag>& afterTags) {
    // The change: the text between the longest common start and the longest common end.
    const size_t shortest = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < shortest && before[head] == after[head])
        ++head;
    if (head == before.size() && head == after.size())
        return TPreviewPatch{};
    size_t tail = 0;
    while (tail < shortest - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const auto from = int32_t(head);
    const auto oldEnd = int32_t(before.size() - tail);
    const auto newEnd = int32_t(after.size() - tail);
    const int32_t shift = newEnd - oldEnd;

    // The tags after the change are the same, moved.
    const auto firstAfter = [](const std::vector<TPreviewTag>& tags, int32_t at) {
        return size_t(std::lower_bound(
                          tags.begin(), tags.end(), at,
                          [](const TPreviewTag& tag, int32_t place) { return tag.Open < place; }) -
                      tags.begin());
    };
    const size_t oldRest = firstAfter(beforeTags, oldEnd);
    const size_t newRest = firstAfter(afterTags, newEnd);
    if (beforeTags.size() - oldRest != afterTags.size() - newRest)
        return std::nullopt;
    for (size_t i = oldRest, j = newRest; i < beforeTags.size(); ++i, ++j)
        if (!SameTag(beforeTags[i], afterTags[j], shift))
            return std::nullopt;

    // The elements open at the change, as browsers build them from the tags before it. A
    // formatting element closed by another's end tag, or a stray end tag that makes an
    // element, makes the page's build differ from its tags: no patch then.
    std::vector<size_t> open;
    size_t lastBefore = 0; // tags that start before the change
    for (; lastBefore < beforeTags.size() && beforeTags[lastBefore].Open < from; ++lastBefore) {
        const TPreviewTag& tag = beforeTags[lastBefore];
        if (tag.End) {
            size_t i = open.size();
            while (i > 0 && beforeTags[open[i - 1]].Name != tag.Name)
                --i;
            if (i == 0) {
                if (tag.Name == u"p" || tag.Name == u"br")
                    return std::nullopt;
                continue;
            }
            for (size_t k = i; k < open.size(); ++k)
                if (IsFormatting(beforeTags[open[k]].Name))
                    return std::nullopt;
            open.resize(i - 1);
            continue;
        }
        if (tag.Empty) {
            if (!IsVoid(tag.Name))
                return std::nullopt;
            continue;
        }
        if (!open.empty()) {
            const std::u16string& top = beforeTags[open.back()].Name;
            if ((ClosesItself(tag.Name) && top == tag.Name) || (top == u"p" && IsBlock(tag.Name)))
                open.pop_back();
        }
        open.push_back(lastBefore);
    }

    // The elements around the change are built as written, and what each allows inside.
    TContext outer;
    std::vector<TContext> contexts;
    contexts.reserve(open.size());
    for (size_t e : open) {
        const std::u16string& name = beforeTags[e].Name;
        if (!IsPlainAncestor(name))
            return std::nullopt;
        contexts.push_back(outer);
        outer = outer.Inside(name);
    }

    // A void element whose start tag holds the change: it alone is replaced.
    if (lastBefore > 0) {
        const size_t k = lastBefore - 1;
        const TPreviewTag& tag = beforeTags[k];
        if (!tag.End && tag.Empty && from > tag.Open + int32_t(tag.Name.size()) &&
            oldEnd <= tag.Close) {
            const bool replaceable =
                IsPhrasing(tag.Name) || (tag.Name == u"hr" && !outer.PhrasingOnly);
            if (!replaceable || k + 1 != newRest || afterTags[k].Open != tag.Open ||
                afterTags[k].End || !afterTags[k].Empty || afterTags[k].Name != tag.Name)
                return std::nullopt;
            TPreviewPatch patch;
            patch.Element = tag.Open;
            patch.Name = tag.Name;
            patch.From = oldEnd;
            patch.Shift = shift;
            patch.Markup = MakePreviewCopy(after.substr(size_t(tag.Open),
                                                        size_t(afterTags[k].Close - tag.Open + 1)),
                                           tag.Open)
                               .Text;
            return patch;
        }
    }

    // The innermost element open at the change that holds it whole and reads the same alone.
    for (size_t i = open.size(); i-- > 0;) {
        const size_t e = open[i];
        const TPreviewTag& start = beforeTags[e];
        const std::u16string& name = start.Name;
        const std::u16string_view parent =
            i > 0 ? std::u16string_view(beforeTags[open[i - 1]].Name) : std::u16string_view();
        const bool cell = name == u"td" || name == u"th";
        if (!cell && !contexts[i].Allows(name, parent))
            continue;
        if (cell && parent != u"tr")
            continue;
        // A table's rows and sections hold nothing that may be replaced alone.
        if (!cell && !parent.empty() && IsTablePart(parent))
            return std::nullopt;
        if (from <= start.Open + int32_t(name.size()))
            continue; // the name itself changes
        const int32_t limit = start.Open + kLargestPatch;
        const int oldClose = MatchedEnd(beforeTags, e, contexts[i], limit);
        if (oldClose < 0 || beforeTags[size_t(oldClose)].Open < oldEnd)
            continue;
        if (e >= afterTags.size() || !SameTag(start, afterTags[e], 0)) {
            // Only the start tag's attributes changed: same place, same name.
            if (e >= afterTags.size() || afterTags[e].Open != start.Open || afterTags[e].End ||
                afterTags[e].Empty || afterTags[e].Name != name)
                continue;
        }
        const int newClose = MatchedEnd(afterTags, e, contexts[i], limit + std::max(shift, 0));
        if (newClose < 0 ||
            afterTags[size_t(newClose)].Open != beforeTags[size_t(oldClose)].Open + shift)
            continue;
        const int32_t endClose = afterTags[size_t(newClose)].Close;
        TPreviewPatch patch;
        patch.Element = start.Open;
        patch.Name = name;
        patch.From = oldEnd;
        patch.Shift = shift;
        patch.Markup =
            MakePreviewCopy(after.substr(size_t(start.Open), size_t(endClose - start.Open + 1)),
                            start.Open)
                .Text;
        return patch;
    }
    return std::nullopt;
}

} // namespace brindle
