// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/CodeEditing.h"

#include <algorithm>
#include <array>

namespace brindle {

namespace {

// Only space and tab count here, so indentation measured with it stops at any other character,
// including a line break.
bool IsSpace(char16_t ch) {
    return ch == u' ' || ch == u'\t';
}

// Adds line breaks and form feed to IsSpace; the trimming helpers use this wider set.
bool IsBlank(char16_t ch) {
    return IsSpace(ch) || ch == u'\r' || ch == u'\n' || ch == u'\f';
}

bool IsLetter(char16_t ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

// ASCII letters, digits and "-", ":", "_", "." make up a tag name, so any other character ends the
// name ReadTag collects.
bool IsNameChar(char16_t ch) {
    return IsLetter(ch) || (ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u':' || ch == u'_' ||
           ch == u'.';
}

// Folds only ASCII capitals; every other character passes through unchanged.
char16_t Lower(char16_t ch) {
    return ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch;
}

// Narrows the view without copying, so the result points into the caller's text.
std::u16string_view TrimRight(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::u16string_view TrimLeft(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

bool StartsWith(std::u16string_view s, std::u16string_view with) {
    return s.size() >= with.size() && s.substr(0, with.size()) == with;
}

bool EndsWith(std::u16string_view s, std::u16string_view with) {
    return s.size() >= with.size() && s.substr(s.size() - with.size()) == with;
}

// Elements whose content a writer puts on lines of their own, indented.
bool IsBlockElement(std::string_view name) {
    // Compared exactly, so a name must already be lower case, as ReadTag produces it.
    static constexpr std::array<std::string_view, 58> kBlocks{
        "address", "article",  "aside",    "audio",    "blockquote", "body",       "canvas",
        "caption", "center",   "colgroup", "datalist", "dd",         "details",    "dialog",
        "dir",     "div",      "dl",       "dt",       "fieldset",   "figcaption", "figure",
        "footer",  "form",     "frameset", "head",     "header",     "hgroup",     "html",
        "iframe",  "li",       "main",     "map",      "menu",       "nav",        "noscript",
        "object",  "ol",       "optgroup", "p",        "picture",    "script",     "search",
        "section", "select",   "style",    "summary",  "svg",        "table",      "tbody",
        "td",      "template", "tfoot",    "th",       "thead",      "tr",         "ul",
        "video",   "noframes"};
    return std::find(kBlocks.begin(), kBlocks.end(), name) != kBlocks.end();
}

// A tag read from its "<".
struct TTagRead {
    // Set only when a closing ">" was found within reach; the other fields are unreliable when it
    // stays false.
    bool ok = false;
    bool end = false;
    bool selfClosing = false;
    // Holds only name characters, so "</div >" and "<div class=x>" both read as "div".
    std::string name; // lower case, ASCII
    // One past the ">", so tag text spans [start, close).
    size_t close = 0; // after its ">"
};

// Bounds how far ReadTag scans from "<" and how far MatchTag looks back for one; a longer tag
// reads as never closed.
constexpr size_t kLongestTag = 4096;

// For "<Div title='a>b'>" at 0 this gives name "div", skips the ">" inside the quotes and sets
// close to 18; "<!--", "<?" or "< " give ok false because no letter follows.
TTagRead ReadTag(std::u16string_view s, size_t at) {
    TTagRead tag;
    size_t i = at + 1;
    if (i < s.size() && s[i] == u'/') {
        tag.end = true;
        ++i;
    }
    if (i >= s.size() || !IsLetter(s[i]))
        return tag;
    while (i < s.size() && IsNameChar(s[i])) {
        const char16_t ch = Lower(s[i]);
        tag.name += ch < 128 ? char(ch) : '?';
        ++i;
    }
    char16_t quote = 0;
    // The scan is measured from the "<", not from the name's end.
    const size_t last = std::min(s.size(), at + kLongestTag);
    for (; i < last; ++i) {
        const char16_t ch = s[i];
        if (quote) {
            if (ch == quote)
                quote = 0;
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (ch == u'<') {
            return tag; // another tag starts: this one was never closed
        } else if (ch == u'>') {
            // i is always past the name here, so s[i - 1] is in range; "<br/>" and also "<a
            // href=x/>" count as self-closing.
            tag.selfClosing = s[i - 1] == u'/';
            tag.close = i + 1;
            tag.ok = true;
            return tag;
        }
    }
    return tag;
}

// b must be lower case already; only a is folded.
bool EqualsNoCase(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != char16_t(b[i]))
            return false;
    return true;
}

// Where "</name" next starts at or after from, or npos.
size_t FindEndTag(std::u16string_view s, size_t from, std::string_view name) {
    // The name must be followed by a non-name character or the text's end, so "</scripts>" is not
    // taken for "</script".
    for (size_t i = s.find(u"</", from); i != s.npos; i = s.find(u"</", i + 1))
        if (i + 2 + name.size() <= s.size() && EqualsNoCase(s.substr(i + 2, name.size()), name) &&
            (i + 2 + name.size() == s.size() || !IsNameChar(s[i + 2 + name.size()])))
            return i;
    return s.npos;
}

// Where "<name" last starts before from, or npos.
size_t FindStartTagBack(std::u16string_view s, size_t from, std::string_view name) {
    // Scans leftward from from - 1; the same boundary rule as FindEndTag keeps "<scripts" from
    // matching "script".
    for (size_t i = from; i-- > 0;)
        if (s[i] == u'<' && i + 1 + name.size() <= s.size() &&
            EqualsNoCase(s.substr(i + 1, name.size()), name) &&
            (i + 1 + name.size() == s.size() || !IsNameChar(s[i + 1 + name.size()])))
            return i;
    return s.npos;
}

bool IsRaw(const std::string& name) {
    // The content of these elements is not read as tags, so a "<" inside a script cannot open or
    // close anything.
    return name == "script" || name == "style";
}

// Drops the nearest element of that name and every element opened after it, so inner elements left
// open (a "<li>" without its end) vanish when their holder closes; returns false and leaves the
// stack alone when the name is absent.
bool PopTo(std::vector<std::string>& stack, const std::string& name) {
    for (size_t k = stack.size(); k-- > 0;)
        if (stack[k] == name) {
            stack.resize(k);
            return true;
        }
    return false;
}

// Walks forward from the start tag's ">", stacking names of elements opened inside. For
// "<div><p>a<div></div></div>" and the first div: p and the inner div are pushed, the first
// "</div>" pops the inner div along with nothing else, the second finds no div on the stack and is
// the partner.
std::optional<TMatchSpan> TagPartnerForward(std::u16string_view s, const TTagRead& tag,
                                            TVoidElementTest isVoid) {
    if (IsRaw(tag.name)) {
        // In raw content the first end tag of the same name is the partner; nothing between is
        // parsed.
        const size_t at = FindEndTag(s, tag.close, tag.name);
        if (at == s.npos)
            return std::nullopt;
        const TTagRead end = ReadTag(s, at);
        if (!end.ok)
            return std::nullopt;
        return TMatchSpan{int32_t(at), int32_t(end.close)};
    }
    std::vector<std::string> open;
    size_t i = tag.close;
    while ((i = s.find(u'<', i)) != s.npos) {
        // A comment is skipped whole; one without "-->" ends the search with no match.
        if (StartsWith(s.substr(i), u"<!--")) {
            const size_t end = s.find(u"-->", i + 4);
            if (end == s.npos)
                return std::nullopt;
            i = end + 3;
            continue;
        }
        const TTagRead next = ReadTag(s, i);
        if (!next.ok) {
            // A "<" that starts no readable tag is plain text; stepping by one retries from the
            // next character.
            ++i;
            continue;
        }
        if (!next.end) {
            if (next.selfClosing || isVoid(next.name)) {
                i = next.close;
            } else if (IsRaw(next.name)) {
                i = FindEndTag(s, next.close, next.name);
                if (i == s.npos)
                    return std::nullopt;
                // Moves past "</" so the raw element's end tag is passed over as text instead of
                // being popped from the stack.
                i += 2;
            } else {
                open.push_back(next.name);
                i = next.close;
            }
            continue;
        }
        if (!PopTo(open, next.name)) {
            if (next.name == tag.name)
                return TMatchSpan{int32_t(i), int32_t(next.close)};
            // It closes an element that holds this one, whose own end tag is missing.
            return std::nullopt;
        }
        i = next.close;
    }
    return std::nullopt;
}

// Mirrors TagPartnerForward leftward from the end tag's "<" at at, stacking end tags met until a
// start tag of the same name is left unmatched.
std::optional<TMatchSpan> TagPartnerBackward(std::u16string_view s, size_t at, const TTagRead& tag,
                                             TVoidElementTest isVoid) {
    if (IsRaw(tag.name)) {
        const size_t start = FindStartTagBack(s, at, tag.name);
        if (start == s.npos)
            return std::nullopt;
        const TTagRead open = ReadTag(s, start);
        if (!open.ok || open.close > at)
            return std::nullopt;
        return TMatchSpan{int32_t(start), int32_t(open.close)};
    }
    std::vector<std::string> closed;
    size_t i = at;
    while (i > 0) {
        --i;
        // A "-->" sends the scan to its "<!--", so tags inside comments are ignored; a "-->" with
        // no opener ends the search.
        if (s[i] == u'>' && i >= 2 && s[i - 1] == u'-' && s[i - 2] == u'-') {
            const size_t open = s.rfind(u"<!--", i - 2);
            if (open == s.npos)
                return std::nullopt;
            i = open;
            continue;
        }
        if (s[i] != u'<')
            continue;
        const TTagRead prev = ReadTag(s, i);
        // Skips any "<" whose tag does not close before at, including text like "a < b".
        if (!prev.ok || prev.close > at)
            continue;
        if (prev.end) {
            if (IsRaw(prev.name)) {
                // A raw element's end tag sends the scan straight to its start tag, passing over
                // its content.
                const size_t start = FindStartTagBack(s, i, prev.name);
                if (start == s.npos)
                    return std::nullopt;
                i = start;
            } else if (!isVoid(prev.name)) {
                closed.push_back(prev.name);
            }
            continue;
        }
        if (prev.selfClosing || isVoid(prev.name))
            continue;
        // A start tag whose end tag was seen on the way back is balanced and passed.
        if (PopTo(closed, prev.name))
            continue;
        if (prev.name == tag.name)
            return TMatchSpan{int32_t(i), int32_t(prev.close)};
        // An element left open (a "<p>" without its end tag) or one that holds this one.
    }
    return std::nullopt;
}

// Returns the tag at the caret and its partner; the caret may stand inside the tag, just after its
// ">" or just before its "<".
std::optional<TMatch> MatchTag(std::u16string_view s, size_t caret, TVoidElementTest isVoid) {
    // The tag holding the caret: its "<" lies before it with no ">" between, unless the caret
    // stands right after the tag's ">"; or the caret stands right before a "<".
    std::optional<size_t> start;
    // Looks back at most kLongestTag characters.
    const size_t stop = caret > kLongestTag ? caret - kLongestTag : 0;
    for (size_t j = caret; j-- > stop;) {
        if (s[j] == u'<') {
            start = j;
            break;
        }
        // A ">" ends the look-back unless it sits just before the caret: with "<div>" and the
        // caret at 5, j = 4 is passed over and j = 0 gives start 0.
        if (s[j] == u'>' && j + 1 != caret)
            break;
    }
    TTagRead tag;
    if (start)
        tag = ReadTag(s, *start);
    // When the found tag ends before the caret, the caret is past it, so only a tag starting at
    // the caret can qualify.
    if (!tag.ok || tag.close < caret) {
        if (caret >= s.size() || s[caret] != u'<')
            return std::nullopt;
        start = caret;
        tag = ReadTag(s, caret);
        if (!tag.ok)
            return std::nullopt;
    }
    // Void and self-closing tags have no partner to show.
    if (tag.selfClosing || isVoid(tag.name))
        return std::nullopt;
    // A tag inside a comment is text.
    const size_t comment = s.rfind(u"<!--", *start);
    if (comment != s.npos) {
        const size_t end = s.find(u"-->", comment + 4);
        if (end == s.npos || end + 3 > *start)
            return std::nullopt;
    }
    const TMatchSpan at{int32_t(*start), int32_t(tag.close)};
    const std::optional<TMatchSpan> partner =
        tag.end ? TagPartnerBackward(s, *start, tag, isVoid) : TagPartnerForward(s, tag, isVoid);
    if (!partner)
        return std::nullopt;
    return TMatch{at, *partner};
}

// Returns 0 for any other character, so the result also serves as an is-bracket test.
char16_t PartnerBracket(char16_t ch) {
    switch (ch) {
    case u'{':
        return u'}';
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'}':
        return u'{';
    case u')':
        return u'(';
    case u']':
        return u'[';
    default:
        return 0;
    }
}

bool IsOpening(char16_t ch) {
    return ch == u'{' || ch == u'(' || ch == u'[';
}

// Counts nesting with a stack seeded with the bracket at at. For "(a[b])" from 0: "[" is pushed,
// "]" pops it, ")" pops "(" and returns 5; "(]" returns nothing since the kinds differ.
std::optional<size_t> BracketForward(std::u16string_view s, size_t at) {
    std::vector<char16_t> open{s[at]};
    for (size_t i = at + 1; i < s.size(); ++i) {
        const char16_t ch = s[i];
        if (ch == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            const size_t end = s.find(u"*/", i + 2);
            if (end == s.npos)
                return std::nullopt;
            i = end + 1;
        } else if (ch == u'"' || ch == u'\'') {
            // A string runs to its quote or the line's end.
            size_t k = i + 1;
            // A backslash skips the character after it, so an escaped quote does not end the
            // string; k can pass the end by one, hence the clamp.
            while (k < s.size() && s[k] != ch && s[k] != u'\n')
                k += s[k] == u'\\' ? 2 : 1;
            i = std::min(k, s.size());
        } else if (IsOpening(ch)) {
            open.push_back(ch);
        } else if (PartnerBracket(ch)) {
            if (PartnerBracket(ch) != open.back())
                return std::nullopt; // a bracket of another kind closes first
            open.pop_back();
            if (open.empty())
                return i;
        }
    }
    return std::nullopt;
}

// Mirrors BracketForward leftward from the closing bracket at at.
std::optional<size_t> BracketBackward(std::u16string_view s, size_t at) {
    std::vector<char16_t> closed{s[at]};
    for (size_t i = at; i-- > 0;) {
        const char16_t ch = s[i];
        if (ch == u'/' && i > 0 && s[i - 1] == u'*') {
            const size_t open = i >= 2 ? s.rfind(u"/*", i - 2) : s.npos;
            if (open == s.npos)
                return std::nullopt;
            i = open;
        } else if (ch == u'"' || ch == u'\'') {
            // Looks back on the same line for the matching quote; when there is none the quote is
            // treated as a lone character and scanning goes on.
            size_t k = i;
            while (k > 0 && s[k - 1] != ch && s[k - 1] != u'\n')
                --k;
            if (k > 0 && s[k - 1] == ch)
                i = k - 1;
        } else if (PartnerBracket(ch) && !IsOpening(ch)) {
            closed.push_back(ch);
        } else if (IsOpening(ch)) {
            if (PartnerBracket(ch) != closed.back())
                return std::nullopt;
            closed.pop_back();
            if (closed.empty())
                return i;
        }
    }
    return std::nullopt;
}

std::optional<TMatch> MatchBracket(std::u16string_view s, size_t caret) {
    // Tries the character after the caret first, then the one before; at caret 0, caret - 1 wraps
    // to the largest size_t and is rejected by the bounds test. A first bracket without a partner
    // returns nothing without trying the second.
    for (const size_t at : {caret, caret - 1}) {
        if (at >= s.size() || !PartnerBracket(s[at]))
            continue;
        const std::optional<size_t> other =
            IsOpening(s[at]) ? BracketForward(s, at) : BracketBackward(s, at);
        if (!other)
            return std::nullopt;
        return TMatch{{int32_t(at), int32_t(at + 1)}, {int32_t(*other), int32_t(*other + 1)}};
    }
    return std::nullopt;
}

} // namespace

std::u16string IndentUnit(const TIndentStyle& style) {
    // One level is a single tab or width spaces.
    return style.tabs ? std::u16string(u"\t") : std::u16string(size_t(style.width), u' ');
}

std::u16string_view LeadingSpace(std::u16string_view line) {
    size_t n = 0;
    while (n < line.size() && IsSpace(line[n]))
        ++n;
    return line.substr(0, n);
}

// Builds the text for a line break typed between before and after: the line's leading space is
// kept, one unit is added when the line ends in "{" or, in a page, an open block tag, and a closer
// right after the caret is put on its own line. With before "  if (x) {", after "}" and four
// spaces: text "\n      \n  ", caret 7.
TLineBreakInsert LineBreakAt(std::u16string_view before, std::u16string_view after,
                             TSourceKind kind, const TIndentStyle& style) {
    const std::u16string_view lead = LeadingSpace(before);
    const std::u16string_view line = TrimRight(before);
    bool opens = !line.empty() && line.back() == u'{';
    if (!opens && kind == TSourceKind::Page && !line.empty() && line.back() == u'>') {
        // The block tag must end exactly at the trimmed line's end, so "<div>text" does not open.
        const size_t less = line.rfind(u'<');
        if (less != line.npos) {
            const TTagRead tag = ReadTag(line, less);
            opens = tag.ok && !tag.end && !tag.selfClosing && tag.close == line.size() &&
                    IsBlockElement(tag.name);
        }
    }
    TLineBreakInsert result;
    result.text.assign(1, u'\n');
    result.text += lead;
    if (!opens) {
        result.caret = int32_t(result.text.size());
        return result;
    }
    result.text += IndentUnit(style);
    result.caret = int32_t(result.text.size());
    const std::u16string_view rest = TrimLeft(after);
    // opens is true only for a non-empty line, so back() is in range.
    if (StartsWith(rest, line.back() == u'{' ? u"}" : u"</")) {
        result.text += u"\n";
        result.text += lead;
    }
    return result;
}

// Returns how many characters to delete to go back one level. For width 4 and six spaces the
// column is 6, 6 % 4 = 2, so 2; for eight spaces it is 4; never more than the trailing run of
// spaces.
int32_t OneLevelBack(std::u16string_view leading, const TIndentStyle& style) {
    if (leading.empty())
        return 0;
    if (leading.back() == u'\t')
        return 1;
    // The column the spaces reach, tabs counted to their stops.
    int32_t column = 0;
    const int32_t width = std::max(1, style.width);
    for (const char16_t ch : leading)
        column = ch == u'\t' ? (column / width + 1) * width : column + 1;
    int32_t spaces = 0;
    while (spaces < int32_t(leading.size()) && leading[leading.size() - 1 - size_t(spaces)] == u' ')
        ++spaces;
    const int32_t back = column % width == 0 ? width : column % width;
    return std::min(back, spaces);
}

// Typing "}" or, in a page, "/" after "<" outdents only when nothing but spaces and tabs precede
// it on the line; for "/" the "<" itself is left out of the measure.
int32_t OutdentBeforeTyping(std::u16string_view before, char16_t ch, TSourceKind kind,
                            const TIndentStyle& style) {
    std::u16string_view leading = before;
    if (ch == u'/') {
        if (kind != TSourceKind::Page || leading.empty() || leading.back() != u'<')
            return 0;
        leading.remove_suffix(1);
    } else if (ch != u'}') {
        return 0;
    }
    if (LeadingSpace(leading).size() != leading.size())
        return 0;
    return OneLevelBack(leading, style);
}

// Offsets in the edits refer to the unchanged lines. Indenting skips blank lines; outdenting
// removes a leading tab or up to width spaces, so with width 4 the lead "  \t" loses 2 characters.
std::vector<TTextEdit> IndentLines(std::u16string_view lines, const TIndentStyle& style,
                                   bool outdent) {
    std::vector<TTextEdit> edits;
    const std::u16string unit = IndentUnit(style);
    size_t start = 0;
    // <= also visits the empty line after a final "\n"; it gets no edit, and the loop ends with
    // start one past the size.
    while (start <= lines.size()) {
        size_t end = lines.find(u'\n', start);
        if (end == lines.npos)
            end = lines.size();
        const std::u16string_view line = lines.substr(start, end - start);
        const std::u16string_view lead = LeadingSpace(line);
        if (!outdent) {
            if (!TrimRight(line).empty())
                edits.push_back({int32_t(start), 0, unit});
        } else if (!lead.empty()) {
            int32_t remove = 1;
            if (lead[0] == u' ') {
                remove = 0;
                while (remove < style.width && remove < int32_t(lead.size()) &&
                       lead[size_t(remove)] == u' ')
                    ++remove;
            }
            edits.push_back({int32_t(start), remove, {}});
        }
        start = end + 1;
    }
    return edits;
}

// Scans up to maxLines lines. Tabs win only with strictly more tab-led lines than space-led ones.
// The width is the most frequent rise in spaces from the previous indented line: lines with 0, 4,
// 8 and 4 spaces count two rises of 4, giving width 4.
std::optional<TIndentStyle> DetectIndentation(std::u16string_view text, int32_t maxLines) {
    int32_t tabbed = 0;
    int32_t spaced = 0;
    // Holds rises of 1 to 8; larger rises and falls are not counted.
    std::array<int32_t, 9> steps{};
    int32_t previous = 0; // the spaces of the last line with text indented by spaces or none
    size_t start = 0;
    for (int32_t n = 0; n < maxLines && start < text.size(); ++n) {
        size_t end = text.find(u'\n', start);
        if (end == text.npos)
            end = text.size();
        const std::u16string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines leave previous alone, so a gap does not reset the rise.
        if (TrimRight(line).empty())
            continue;
        const std::u16string_view lead = LeadingSpace(line);
        if (!lead.empty() && lead[0] == u'\t') {
            ++tabbed;
            continue;
        }
        // " * " continues a block comment: its space is no indentation.
        if (lead.size() < line.size() && line[lead.size()] == u'*')
            continue;
        // Lines mixing spaces with a later tab are left out of both counts.
        if (lead.find(u'\t') != lead.npos)
            continue;
        const int32_t spaces = int32_t(lead.size());
        if (spaces > 0)
            ++spaced;
        const int32_t step = spaces - previous;
        if (step > 0 && step < int32_t(steps.size()))
            ++steps[size_t(step)];
        previous = spaces;
    }
    if (tabbed == 0 && spaced == 0)
        return std::nullopt;
    TIndentStyle style;
    style.tabs = tabbed > spaced;
    int32_t best = 0;
    // The strict > keeps the smaller width on a tie; if no rise was counted, width is left as
    // TIndentStyle sets it.
    for (size_t w = 1; w < steps.size(); ++w)
        if (steps[w] > best) {
            best = steps[w];
            style.width = int32_t(w);
        }
    return style;
}

namespace {

// When every non-blank line begins with "//" after its indentation, removes the "//" and one space
// after it; otherwise inserts "// " at the least indentation of those lines, so the marks line up.
// For "  a\n    b" both inserts fall at column 2.
std::vector<TTextEdit> ToggleLineComments(std::u16string_view lines) {
    struct Line {
        size_t start = 0;
        size_t text = 0; // its first character that is not white space
    };
    std::vector<Line> filled;
    size_t least = std::u16string_view::npos;
    bool allCommented = true;
    for (size_t start = 0; start < lines.size();) {
        size_t end = lines.find(u'\n', start);
        // end includes the "\n", so each line's start is the previous end.
        end = end == std::u16string_view::npos ? lines.size() : end + 1;
        const std::u16string_view line = lines.substr(start, end - start);
        const size_t lead = LeadingSpace(line).size();
        if (!TrimRight(line.substr(lead)).empty()) {
            filled.push_back({start, start + lead});
            least = std::min(least, lead);
            allCommented = allCommented && StartsWith(line.substr(lead), u"//");
        }
        start = end;
    }
    std::vector<TTextEdit> edits;
    for (const Line& l : filled) {
        if (allCommented) {
            int32_t remove = 2;
            if (l.text + 2 < lines.size() && lines[l.text + 2] == u' ')
                remove = 3;
            edits.push_back({int32_t(l.text), remove, {}});
        } else {
            edits.push_back({int32_t(l.start + least), 0, u"// "});
        }
    }
    return edits;
}

} // namespace

// Script text uses line comments; the rest wraps the selection, without its outer blank space, in
// one block comment, or removes it when the selection is already exactly one.
std::vector<TTextEdit> ToggleComment(std::u16string_view lines, TCommentSyntax syntax) {
    if (syntax == TCommentSyntax::Script)
        return ToggleLineComments(lines);
    const std::u16string_view open = syntax == TCommentSyntax::Markup ? u"<!--" : u"/*";
    const std::u16string_view close = syntax == TCommentSyntax::Markup ? u"-->" : u"*/";
    size_t first = 0;
    while (first < lines.size() && IsBlank(lines[first]))
        ++first;
    if (first == lines.size())
        return {};
    const size_t last = TrimRight(lines).size(); // after the last character that is not blank
    const std::u16string_view body = lines.substr(first, last - first);
    if (StartsWith(body, open) && EndsWith(body, close) &&
        body.size() >= open.size() + close.size() &&
        body.find(close, open.size()) == body.size() - close.size()) {
        // One comment: its marks go, with the space each has on its inner side.
        size_t openEnd = first + open.size();
        size_t closeStart = last - close.size();
        if (openEnd < closeStart && lines[openEnd] == u' ')
            ++openEnd;
        if (openEnd < closeStart && lines[closeStart - 1] == u' ')
            --closeStart;
        return {{int32_t(first), int32_t(openEnd - first), {}},
                {int32_t(closeStart), int32_t(last - closeStart), {}}};
    }
    // Wrapping text that already holds a close mark would end the new comment early, so nothing is
    // done.
    if (body.find(close) != body.npos)
        return {};
    std::u16string before(open);
    before += u' ';
    std::u16string after(1, u' ');
    after += close;
    return {{int32_t(first), 0, before}, {int32_t(last), 0, after}};
}

TMatchSpan TMatch::Whole() const {
    // The smallest span that covers both the match and its partner.
    return {std::min(at.start, partner.start), std::max(at.end, partner.end)};
}

// Reads only up to limit characters on each side of the caret, so a partner farther off is not
// found. With caret 10000 and limit 5000 the window is 5000 to 15000, the caret sits at 5000
// inside it, and found spans are shifted back by 5000.
std::optional<TMatch> FindMatch(const TTextSource& T, int32_t caret, TSourceKind kind,
                                TVoidElementTest isVoid, int32_t limit) {
    const int32_t n = T.Length();
    caret = std::clamp(caret, 0, n);
    const int32_t from = std::max(0, caret - limit);
    const int32_t to = std::min(n, caret + limit);
    std::u16string window(size_t(to - from), u'\0');
    if (!window.empty())
        T.Read(from + 1, to - from, window.data());
    const size_t at = size_t(caret - from);
    std::optional<TMatch> match =
        kind == TSourceKind::Page ? MatchTag(window, at, isVoid) : MatchBracket(window, at);
    if (match) {
        for (TMatchSpan* span : {&match->at, &match->partner}) {
            span->start += from;
            span->end += from;
        }
    }
    return match;
}

// Marks every tab and, when the text ends its line, only the spaces in the final run of spaces and
// tabs. For "a \tb  ": a tab at 2 and trailing spaces at 4 and 5; the space at 1 is not marked.
std::vector<TBlankMark> BlankMarks(std::u16string_view text, bool endsLine) {
    size_t trailing = text.size();
    if (endsLine)
        while (trailing > 0 && (text[trailing - 1] == u' ' || text[trailing - 1] == u'\t'))
            --trailing;
    std::vector<TBlankMark> marks;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\t')
            marks.push_back({static_cast<int32_t>(i), TBlankKind::Tab});
        else if (text[i] == u' ' && i >= trailing)
            marks.push_back({static_cast<int32_t>(i), TBlankKind::TrailingSpace});
    }
    return marks;
}

} // namespace brindle
