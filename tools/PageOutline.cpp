// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PageOutline.h"

#include "colouring/EmbeddedColouring.h"
#include "core/Streams.h"

#include <algorithm>

namespace brindle {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The element name at the start of a tag's body.
std::string_view TagName(std::string_view body) {
    // The name ends at white space, "/" or ">", or at the end of the body.
    size_t n = 0;
    while (n < body.size() && !IsSpace(body[n]) && body[n] != '/' && body[n] != '>')
        ++n;
    return body.substr(0, n);
}

// 1 to 6 for h1 to h6, else 0.
int HeadingLevel(std::string_view name) {
    // "H3" gives 3. "h7" and "h10" give 0.
    if (name.size() == 2 && Lower(name[0]) == 'h' && name[1] >= '1' && name[1] <= '6')
        return name[1] - '0';
    return 0;
}

// The character of a few common entities; the entity itself for the others.
std::string EntityText(std::string_view entity) {
    // Only the listed spellings are decoded: "&#39;" is matched, but "&#x27;" and "&copy;" come
    // back as written.
    static const struct {
        std::string_view name;
        std::string_view text;
    } known[] = {{"&amp;", "&"},   {"&lt;", "<"},          {"&gt;", ">"},
                 {"&quot;", "\""}, {"&nbsp;", "\xC2\xA0"}, {"&#39;", "'"}};
    for (const auto& k : known)
        if (entity == k.name)
            return std::string(k.text);
    return std::string(entity);
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The bytes "&name;" or "&#digits;" (the ";" may be missing) of a character reference at p, 0
// when none starts there.
size_t EntityLength(std::string_view t, size_t p) {
    // "&amp;" gives 5. "&#39" with no ";" gives 4. "& " and "&#;" give 0. The name or digits stop
    // 40 bytes after the "&".
    size_t q = p + 1;
    if (q < t.size() && t[q] == '#')
        ++q;
    const size_t first = q;
    while (q < t.size() && q - p < 40 && (IsLetter(t[q]) || (t[q] >= '0' && t[q] <= '9')))
        ++q;
    if (q == first)
        return 0;
    if (q < t.size() && t[q] == ';')
        ++q;
    return q - p;
}

// Where the content of a script or style element that begins at from ends, as browsers and
// the editor's colouring tell: at the first "</" and the element's name followed by white
// space, "/" or ">" (or the text's end), wherever it stands; else at the end of the text.
int64_t ContentEnd(std::string_view text, int64_t from, std::string_view element) {
    // After a "</" that does not match, the search goes on 2 bytes later. "</scripts>" does not
    // end a script, but "</SCRIPT " does, and so does a "</style" that runs exactly to the end of
    // the text.
    for (size_t q = static_cast<size_t>(from);; q += 2) {
        q = text.find("</", q);
        if (q == std::string_view::npos)
            return static_cast<int64_t>(text.size());
        const size_t after = q + 2 + element.size();
        if (after <= text.size() && SameName(text.substr(q + 2, element.size()), element) &&
            (after == text.size() || IsSpace(text[after]) || text[after] == '/' ||
             text[after] == '>'))
            return static_cast<int64_t>(q);
    }
}

} // namespace

// Leading and trailing white space is dropped, and each run of white space inside becomes one
// space. Output stops once it reaches limit bytes, finishing the UTF-8 character in progress.
std::string CollapseSpace(std::string_view text, size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit + 4));
    bool space = false;
    for (const char c : text) {
        if (IsSpace(c)) {
            // A space is noted only once something has been written, which drops leading space. It
            // is written only before the next character that is not a space, which drops trailing
            // space.
            space = !out.empty();
            continue;
        }
        if (space) {
            if (out.size() >= limit)
                break;
            out += ' ';
            space = false;
        }
        // Stop at a character boundary once past the limit (a character has at most four
        // bytes; a longer run of continuation bytes is not one).
        if (out.size() >= limit &&
            ((static_cast<unsigned char>(c) & 0xC0) != 0x80 || out.size() >= limit + 3))
            break;
        out += c;
    }
    return out;
}

// For CSS, level is the starting depth. For pages and scripts, it is a state packed as PageState
// packs it: the heading level in bits 0 to 2, the mode in bits 3 and 4, and the mode's own fields
// above them. Line states are then recorded at lineStarts.
TOutlineScan::TOutlineScan(std::string_view text, TOutlineLanguage language, int32_t level,
                           std::vector<int64_t> lineStarts)
    : FText(text), FLanguage(language), FLineStarts(std::move(lineStarts)) {
    FLineStates.reserve(FLineStarts.size());
    if (language == TOutlineLanguage::Css) {
        FDepth = level;
        FStream = std::make_unique<TViewStream>(text);
        FParser = std::make_unique<TLongLineParser<TCSSParser>>(FStream.get());
        return;
    }
    // The state as PageState packs it.
    const auto s = static_cast<uint32_t>(std::max(0, level));
    FLevel = static_cast<int32_t>(s & 7);
    // Plain JavaScript always reads as script, and it has no mode bits to unpack.
    FMode = language == TOutlineLanguage::Js ? kScript : static_cast<Mode>((s >> 3) & 3);
    switch (FMode) {
    case kMarkup:
        break;
    case kStyle:
        // Reading resumes inside a style element, so its end is searched for from the start of
        // this text.
        FContentEnd = ContentEnd(text, 0, "style");
        FDepth = static_cast<int32_t>((s >> 5) & 15);
        StartSheet(0);
        break;
    case kScript:
        FContentEnd = language == TOutlineLanguage::Js ? static_cast<int64_t>(text.size())
                                                       : ContentEnd(text, 0, "script");
        // These bit fields are the ones PageState writes for script: the JS state in bits 5 to 19,
        // braces in bits 20 to 23, the class body in bits 24 to 27, and whether a method may start
        // in bit 28.
        FJs = static_cast<JsState>((s >> 5) & 0x7FFF);
        FBraces = static_cast<int32_t>((s >> 20) & 15);
        FClassBody = static_cast<int32_t>((s >> 24) & 15);
        FMethodMayStart = (s >> 28) & 1;
        break;
    case kRawText:
        FContentEnd = ContentEnd(text, 0, "script");
        break;
    }
}

TOutlineScan::~TOutlineScan() {
    // The tokenizer hands its input back to its stream before the stream goes.
    FParser.reset();
}

// Step takes at most tokens steps and returns true once the text is finished. Calls made after
// that return true at once.
bool TOutlineScan::Step(int64_t tokens) {
    if (FDone)
        return true;
    const auto size = static_cast<int64_t>(FText.size());
    for (int64_t i = 0; i < tokens; ++i) {
        if (FLanguage != TOutlineLanguage::Css) {
            // In style mode, the text's end is not checked here: the style parser's tkEnd ends the
            // sheet and moves FPos to FContentEnd.
            if (FPos >= size && FMode != kStyle) {
                MarkLines(size);
                Finish();
                return true;
            }
            PageStep();
            continue;
        }
        const uint8_t kind = FParser->Token;
        if (kind == tkEnd) {
            MarkLines(size);
            Finish();
            return true;
        }
        if (FLineStates.size() < FLineStarts.size())
            MarkLines(TokenStart());
        CssToken(kind);
        // FLastEnd is the furthest end of any token read so far. MarkLines uses it to tell whether
        // a line start falls inside a token.
        FLastEnd = std::max(FLastEnd, TokenEnd());
        FParser->NextToken();
    }
    return false;
}

// When a heading is open, a CSS region is pending, a script declaration is half read, or a counter
// needs more than 4 bits, the state cannot be packed. It is then kOutlineBusy, and no reading may
// start at that line.
int32_t TOutlineScan::PageState() const {
    if (FHeading >= 0 || FRegionStart >= 0 || FPattern != kIdle)
        return kOutlineBusy;
    auto s = static_cast<uint32_t>(FLevel);
    if (FLanguage != TOutlineLanguage::Js)
        s |= static_cast<uint32_t>(FMode) << 3;
    switch (FMode) {
    case kStyle:
        if (FDepth > 15)
            return kOutlineBusy;
        s |= static_cast<uint32_t>(FDepth) << 5;
        break;
    case kScript:
        if ((FJs & kJsInexact) || FBraces > 15 || FClassBody > 15)
            return kOutlineBusy;
        s |= static_cast<uint32_t>(FJs) << 5 | static_cast<uint32_t>(FBraces) << 20 |
             static_cast<uint32_t>(FClassBody) << 24 |
             (FClassBody > 0 && FMethodMayStart ? 1u : 0u) << 28;
        break;
    default:
        break;
    }
    return static_cast<int32_t>(s);
}

void TOutlineScan::MarkLines(int64_t offset) {
    // Each line start at or before offset gets a state, in order. A start before FLastEnd lies
    // inside a token that was already read, such as a comment running over several lines, so it is
    // busy.
    while (FLineStates.size() < FLineStarts.size() && FLineStarts[FLineStates.size()] <= offset) {
        const int64_t start = FLineStarts[FLineStates.size()];
        int32_t state = kOutlineBusy;
        if (FLastEnd <= start) {
            if (FLanguage == TOutlineLanguage::Css)
                state = FRegionStart < 0 ? FDepth : kOutlineBusy;
            else
                state = PageState();
        }
        FLineStates.push_back(state);
    }
}

void TOutlineScan::Finish() {
    if (FLanguage == TOutlineLanguage::Css)
        CssRegion(static_cast<int64_t>(FText.size()), false, FDepth);
    else
        CloseHeading();
    FDone = true;
}

// --- Pages -----------------------------------------------------------------------------------

void TOutlineScan::PageStep() {
    switch (FMode) {
    case kMarkup:
        MarkupToken();
        return;
    case kStyle: {
        const uint8_t kind = FParser->Token;
        if (kind == tkEnd) {
            // The style element's end tag: its last at-rules, and the page goes on.
            CssRegion(FContentEnd, false, FDepth);
            FParser.reset();
            FStream.reset();
            FBase = 0;
            FDepth = 0;
            FMode = kMarkup;
            FPos = FContentEnd;
            return;
        }
        MarkLines(TokenStart());
        CssToken(kind);
        FLastEnd = std::max(FLastEnd, TokenEnd());
        FParser->NextToken();
        return;
    }
    case kScript:
    case kRawText:
        // The JS counters are cleared so that the next script starts fresh. The end tag is then
        // read as markup.
        if (FPos >= FContentEnd) {
            FMode = kMarkup;
            FJs = 0;
            FBraces = FClassBody = 0;
            FMethodMayStart = false;
            FPattern = kIdle;
            return;
        }
        MarkLines(FPos);
        if (FMode == kScript) {
            ScriptLine();
        } else {
            // A script that is not JavaScript is skipped one line at a time, so that each of its
            // line starts is marked.
            const size_t nl = FText.find('\n', static_cast<size_t>(FPos));
            FPos = std::min(FContentEnd, nl == std::string_view::npos
                                             ? static_cast<int64_t>(FText.size())
                                             : static_cast<int64_t>(nl) + 1);
            FLastEnd = std::max(FLastEnd, FPos);
        }
        return;
    }
}

// MarkupToken reads one token per call: a comment, a declaration or instruction, an end tag, a
// start tag (passed to StartTag), a character reference, or a run of text.
void TOutlineScan::MarkupToken() {
    const std::string_view t = FText;
    const size_t n = t.size();
    const auto p = static_cast<size_t>(FPos);
    // Line starts up to the start of this token get the state from before it.
    MarkLines(FPos);
    // The end of a markup token that runs to a closer, or to the end of the text.
    auto to = [&](std::string_view closer, size_t from) {
        const size_t found = t.find(closer, from);
        return found == std::string_view::npos ? n : found + closer.size();
    };
    size_t end = p + 1;
    bool text = false;
    const char c1 = p + 1 < n ? t[p + 1] : '\0';
    if (t[p] == '<') {
        if (t.substr(p, 4) == "<!--") {
            // "<!-->" and "<!--->" are empty comments.
            end = t.substr(p + 4, 1) == ">"    ? p + 5
                  : t.substr(p + 4, 2) == "->" ? p + 6
                                               : to("-->", p + 4);
        } else if (c1 == '!' || c1 == '?' || c1 == '#') {
            // "<!", "<?" and "<#" run to the next ">".
            end = to(">", p + 1);
        } else if (c1 == '/' && p + 2 < n && IsLetter(t[p + 2])) {
            end = to(">", p + 2);
            // For example, "</H2 >" gives the name "H2", level 2, which closes the open heading.
            if (HeadingLevel(TagName(t.substr(p + 2, end - p - 2))))
                CloseHeading();
        } else if (IsLetter(c1)) {
            StartTag(static_cast<int64_t>(p));
            return;
        } else {
            // A "<" followed by anything else, such as "< 3", is one byte of text.
            text = true;
        }
    } else if (t[p] == '&') {
        const size_t length = EntityLength(t, p);
        if (length > 0) {
            end = p + length;
            if (FHeading >= 0)
                FEntries[static_cast<size_t>(FHeading)].text += EntityText(t.substr(p, length));
        } else {
            text = true;
        }
    } else {
        // Text up to the next markup or line start, so that no line start falls inside it.
        const size_t next = FLineStates.size() < FLineStarts.size()
                                ? static_cast<size_t>(FLineStarts[FLineStates.size()])
                                : n;
        end = std::min(t.find_first_of("<&", p), std::max(next, p + 1));
        end = std::min(end, n);
        text = true;
    }
    if (text && FHeading >= 0) {
        // Enough of a heading's text for its entry.
        std::string& heading = FEntries[static_cast<size_t>(FHeading)].text;
        // The raw text of a heading is capped at 400 bytes before CloseHeading collapses it.
        if (heading.size() < 400)
            heading.append(t.substr(p, std::min(end - p, 400 - heading.size())));
    }
    FPos = static_cast<int64_t>(end);
    FLastEnd = std::max(FLastEnd, FPos);
}

void TOutlineScan::StartTag(int64_t start) {
    const std::string_view t = FText;
    const size_t n = t.size();
    const auto p = static_cast<size_t>(start);
    size_t q = p + 1;
    while (q < n && !IsSpace(t[q]) && t[q] != '/' && t[q] != '>')
        ++q;
    const std::string_view name = t.substr(p + 1, q - p - 1);
    const int level = HeadingLevel(name);
    if (level) {
        // A heading with no end tag is closed by the next heading, as in "<h1>A<h2>B".
        CloseHeading();
        FLevel = level;
        FHeading = static_cast<int64_t>(FEntries.size());
        // The entry's level is one less than the heading's, so h1 entries are at level 0.
        FEntries.push_back({TOutlineKind::Heading, level - 1, std::string(), start});
    }
    const bool script = SameName(name, "script");
    const bool style = SameName(name, "style");
    const size_t element = FEntries.size();
    if (script || style)
        FEntries.push_back({TOutlineKind::Element, FLevel, std::string(), start});
    const bool anchor = SameName(name, "a");
    bool javaScript = true;
    // The attributes: a quoted value runs to its quote, ">" and all.
    for (;;) {
        while (q < n && (IsSpace(t[q]) || t[q] == '/'))
            ++q;
        if (q >= n || t[q] == '>')
            break;
        const size_t nameStart = q++;
        while (q < n && !IsSpace(t[q]) && t[q] != '/' && t[q] != '>' && t[q] != '=')
            ++q;
        const std::string_view attr = t.substr(nameStart, q - nameStart);
        size_t v = q;
        while (v < n && IsSpace(t[v]))
            ++v;
        // An attribute with no "=" after it, such as "async", has no value, and q is already past
        // its name.
        if (v >= n || t[v] != '=')
            continue;
        ++v;
        while (v < n && IsSpace(t[v]))
            ++v;
        size_t valueStart = v;
        size_t valueEnd;
        if (v < n && (t[v] == '"' || t[v] == '\'')) {
            valueStart = v + 1;
            // An unclosed quote makes the value run to the end of the text. q then reaches n, so
            // the tag counts as unclosed.
            valueEnd = std::min(t.find(t[v], valueStart), n);
            q = std::min(n, valueEnd + 1);
        } else {
            valueEnd = v;
            // A bare value ends at white space or ">"; a "/" stays in it.
            while (valueEnd < n && !IsSpace(t[valueEnd]) && t[valueEnd] != '>')
                ++valueEnd;
            q = valueEnd;
        }
        const std::string_view value = t.substr(valueStart, valueEnd - valueStart);
        if (SameName(attr, "id") || (anchor && SameName(attr, "name")))
            AddTarget(value, static_cast<int64_t>(valueStart));
        else if (script && SameName(attr, "type"))
            javaScript = IsJavaScriptType(value);
    }
    // The tag is closed only when the attribute loop stopped at a ">". An unclosed tag enters no
    // content mode.
    const bool closed = q < n;
    const size_t end = closed ? q + 1 : n;
    if (script || style)
        FEntries[element].text = CollapseSpace(t.substr(p, end - p));
    FPos = static_cast<int64_t>(end);
    FLastEnd = std::max(FLastEnd, FPos);
    // The content of a script or style element is no markup, up to the element's end tag.
    if (closed && style) {
        FContentEnd = ContentEnd(t, FPos, "style");
        // FStyles keeps each style content's byte range, from after the ">" to the end tag.
        FStyles.emplace_back(FPos, FContentEnd);
        FDepth = 0;
        StartSheet(FPos);
        FMode = kStyle;
    } else if (closed && script) {
        FContentEnd = ContentEnd(t, FPos, "script");
        FMode = javaScript ? kScript : kRawText;
    }
}

// The stream covers only FText[from, FContentEnd), and FBase records where it begins. Sheet
// entries nest one level below the last heading through FCssDepth.
void TOutlineScan::StartSheet(int64_t from) {
    FParser.reset();
    FBase = from;
    FCssDepth = FLevel + 1;
    FRegionStart = -1;
    FStream = std::make_unique<TViewStream>(
        FText.substr(static_cast<size_t>(from), static_cast<size_t>(FContentEnd - from)));
    FParser = std::make_unique<TLongLineParser<TCSSParser>>(FStream.get());
    FMode = kStyle;
}

void TOutlineScan::CloseHeading() {
    if (FHeading < 0)
        return;
    std::string& text = FEntries[static_cast<size_t>(FHeading)].text;
    text = CollapseSpace(text);
    FHeading = -1;
}

void TOutlineScan::AddTarget(std::string_view value, int64_t offset) {
    // An id or name that is empty or only white space adds no entry. The entry's offset is where
    // the value starts.
    const std::string name = CollapseSpace(value);
    if (name.empty())
        return;
    FEntries.push_back({TOutlineKind::Target, FLevel, name, offset});
}

// --- Scripts ---------------------------------------------------------------------------------

void TOutlineScan::ScriptLine() {
    // A script is read a line at a time, each line on its own from the state the one before
    // left: so a reading that starts at a line's start reads on exactly as one from the top.
    const size_t nl = FText.find('\n', static_cast<size_t>(FPos));
    // The line's end includes its "\n" but stops at FContentEnd, so an end tag on the same line is
    // not scanned as script.
    const int64_t end =
        std::min(FContentEnd, nl == std::string_view::npos ? static_cast<int64_t>(FText.size())
                                                           : static_cast<int64_t>(nl) + 1);
    // FJsTokens is cleared so that it holds only this line's tokens, which then go to ScriptToken
    // in order.
    FJsTokens.clear();
    JsScan(FText, static_cast<size_t>(FPos), static_cast<size_t>(end), FJs, true, FJsTokens);
    for (const JsToken& token : FJsTokens)
        ScriptToken(token);
    FPos = end;
    FLastEnd = std::max(FLastEnd, FPos);
}

void TOutlineScan::AddScriptEntry(TOutlineKind kind, std::string text, int64_t offset,
                                  int32_t deeper) {
    // In a page, script entries nest one level below the last heading. In plain JavaScript they
    // start at 0. deeper is 1 for a method.
    const int32_t base = FLanguage == TOutlineLanguage::Js ? 0 : FLevel + 1;
    FEntries.push_back({kind, base + deeper, CollapseSpace(text), offset});
}

// ScriptToken recognises "function name(", "class Name", "const|let|var name =" followed by a
// function, a class or an arrow function, and methods at the top of a class body. Comments are
// dropped so that they do not break a pattern.
void TOutlineScan::ScriptToken(const JsToken& token) {
    if (token.kind == JsKind::Comment)
        return;
    const std::string_view text = FText.substr(token.start, token.end - token.start);
    const bool punctuation = token.kind == JsKind::Punctuation;
    const bool keyword = token.kind == JsKind::Keyword;
    const bool name = token.kind == JsKind::Identifier;
    auto is = [&](std::string_view p) { return punctuation && text == p; };
    auto pend = [&](Pattern next) {
        FPendingName = text;
        FPendingOffset = static_cast<int64_t>(token.start);
        FPattern = next;
    };
    // The declaration under way takes the token, or ends.
    bool taken = true;
    switch (FPattern) {
    case kIdle:
        taken = false;
        break;
    // In "function* name(", the "*" is taken while waiting for the name. "function(" with no name
    // ends the pattern without an entry.
    case kFunction:
        if (name)
            pend(kFunctionName);
        else if (!is("*"))
            taken = false;
        break;
    case kFunctionName:
        if (is("("))
            AddScriptEntry(TOutlineKind::Function, FPendingName + "()", FPendingOffset, 0);
        taken = is("(");
        FPattern = kIdle;
        break;
    case kClass:
        if (name) {
            AddScriptEntry(TOutlineKind::Class, "class " + std::string(text),
                           static_cast<int64_t>(token.start), 0);
            FPattern = kClassHead;
        } else {
            taken = false;
        }
        break;
    case kClassHead:
        // "extends ..." up to the body's "{".
        if (is("{")) {
            // Only the outermost class body is tracked. FClassBody is the brace count inside its
            // "{". For example, with FBraces 0, the body is 1.
            if (FClassBody == 0) {
                FClassBody = FBraces + 1;
                FMethodMayStart = true;
            }
            FPattern = kIdle;
            taken = false; // counted below
        } else if (is(";") || is("}")) {
            FPattern = kIdle;
            taken = false;
        }
        break;
    case kDeclaration:
        if (name)
            pend(kDeclaredName);
        else
            taken = false;
        break;
    case kDeclaredName:
        if (is("="))
            FPattern = kAssigned;
        else
            taken = false;
        break;
    case kAssigned:
        // In "const f = async () =>", the "async" is passed over and the pattern stays.
        if (keyword && text == "async") {
        } else if (keyword && text == "function") {
            AddScriptEntry(TOutlineKind::Function, FPendingName + "()", FPendingOffset, 0);
            FPattern = kIdle;
        } else if (keyword && text == "class") {
            AddScriptEntry(TOutlineKind::Class, "class " + FPendingName, FPendingOffset, 0);
            FPattern = kClassHead;
        } else if (is("(")) {
            FParens = 1;
            FPattern = kParameters;
        } else if (name) {
            FPattern = kArrowHead;
        } else {
            taken = false;
        }
        break;
    case kParameters:
        if (is("("))
            ++FParens;
        else if (is(")") && --FParens == 0)
            FPattern = kArrowHead;
        taken = !is("{") && !is("}"); // braces of destructured parameters are counted
        break;
    case kArrowHead:
        if (is("=>"))
            AddScriptEntry(TOutlineKind::Function, FPendingName + "()", FPendingOffset, 0);
        taken = is("=>");
        FPattern = kIdle;
        break;
    case kMethodName:
        if (is("(")) {
            // A name at the top of a class body followed by "(" is a method one level deeper. The
            // next method needs a new starting token.
            AddScriptEntry(TOutlineKind::Function, FPendingName + "()", FPendingOffset, 1);
            FPattern = kIdle;
            FMethodMayStart = false;
        } else if (name) {
            pend(kMethodName); // "get name", "set name"
        } else {
            taken = false;
        }
        break;
    }
    // A token that breaks a pattern makes it idle, and that token may then start a new one below.
    // kParameters and kClassHead run over many tokens and stay.
    if (!taken && FPattern != kIdle && FPattern != kParameters && FPattern != kClassHead)
        FPattern = kIdle;
    if (is("{")) {
        ++FBraces;
    } else if (is("}")) {
        // The class body ends at the "}" met while FBraces still equals FClassBody, before the
        // decrement. For example, FBraces 1 with FClassBody 1 gives 0 and 0. A stray "}" cannot
        // push the count below 0.
        if (FClassBody > 0 && FBraces == FClassBody)
            FClassBody = 0;
        FBraces = std::max(0, FBraces - 1);
    }
    // A token taken by a pattern, or one that left a pattern running, starts nothing new.
    if (taken || FPattern != kIdle)
        return;
    if (keyword && text == "function") {
        FPattern = kFunction;
    } else if (keyword && text == "class") {
        FPattern = kClass;
    } else if (keyword && (text == "const" || text == "let" || text == "var")) {
        FPattern = kDeclaration;
    } else if (FClassBody > 0 && FBraces == FClassBody) {
        // The top of a class body: a name after "{", "}" or ";" (and "static", "async" or
        // "*") and before "(" is a method's.
        if (name && FMethodMayStart)
            pend(kMethodName);
        else
            FMethodMayStart = is("{") || is("}") || is(";") || is("*") ||
                              (keyword && (text == "static" || text == "async"));
    }
}

// --- Style sheets ----------------------------------------------------------------------------

void TOutlineScan::CssToken(uint8_t kind) {
    const int64_t start = TokenStart();
    const int64_t end = TokenEnd();
    switch (kind) {
    case tkComment:
        // A comment ends the region before it, so text split by a comment is not joined into one
        // entry.
        CssRegion(start, false, FDepth);
        FRegionStart = -1;
        break;
    case tkBlock: {
        CssRegion(start, true, FDepth);
        // A "{" inside the block opens a rule inside an at-rule: the text before it is that
        // rule's selector, and the block's "}" closes the innermost of them.
        const int64_t bodyEnd = FParser->TokenClosed() ? end - 1 : end;
        int64_t from = start + 1;
        int32_t depth = FDepth;
        for (int64_t p = from; p < bodyEnd; ++p) {
            if (FText[static_cast<size_t>(p)] != '{')
                continue;
            FRegionStart = from;
            CssRegion(p, true, ++depth);
            from = p + 1;
        }
        FDepth = depth;
        FRegionStart = -1;
        break;
    }
    case '}':
        // The depth goes down after the region is flushed, and never below 0.
        CssRegion(start, false, FDepth);
        FRegionStart = -1;
        FDepth = std::max(0, FDepth - 1);
        break;
    default:
        // A region starts at its first token and runs until a comment, block or "}".
        if (FRegionStart < 0)
            FRegionStart = start;
        break;
    }
}

// The region is split at ";". A part that starts with "@" is an at-rule. The last part is a
// selector only when the region ends at a block's "{", so declarations give no entry. For example,
// "@import a; h1 " before "{" gives an at-rule and "h1". Each entry's offset is at the first
// character that is not a space.
void TOutlineScan::CssRegion(int64_t end, bool opensBlock, int32_t depth) {
    if (FRegionStart < 0 || end <= FRegionStart)
        return;
    const std::string_view region = FText.substr(FRegionStart, end - FRegionStart);
    size_t from = 0;
    for (;;) {
        const size_t semicolon = region.find(';', from);
        const bool last = semicolon == std::string_view::npos;
        const std::string_view part =
            region.substr(from, last ? region.size() - from : semicolon - from);
        size_t lead = 0;
        while (lead < part.size() && IsSpace(part[lead]))
            ++lead;
        const std::string text = CollapseSpace(part);
        const int64_t offset = FRegionStart + static_cast<int64_t>(from + lead);
        if (!text.empty()) {
            if (text[0] == '@')
                FEntries.push_back({TOutlineKind::AtRule, FCssDepth + depth, text, offset});
            else if (last && opensBlock)
                FEntries.push_back({TOutlineKind::Selector, FCssDepth + depth, text, offset});
        }
        if (last)
            break;
        from = semicolon + 1;
    }
    FRegionStart = -1;
}

std::vector<std::pair<int64_t, int64_t>> StyleElementContents(std::string_view page) {
    TOutlineScan scan(page, TOutlineLanguage::Html);
    // Steps are taken in batches until the scan reports that the whole page has been read.
    while (!scan.Step(1 << 20)) {
    }
    return scan.StyleContents();
}

std::vector<TOutlineEntry> ScanOutline(std::string_view text, TOutlineLanguage language) {
    TOutlineScan scan(text, language);
    while (!scan.Step(1 << 20)) {
    }
    return scan.TakeEntries();
}

// --- Kept block by block ----------------------------------------------------------------------

std::vector<TOutlinePlace> PlaceEntries(std::string_view text,
                                        const std::vector<int64_t>& blockStarts, size_t block0,
                                        std::vector<TOutlineEntry> entries) {
    // Each entry gets the block holding its offset (block0 plus b), its offset within that block,
    // and a count of UTF-16 units from the block's start. A UTF-8 lead byte counts 1, and a 4-byte
    // lead counts 2. For example, "é😀x" puts x at 3 units.
    std::vector<TOutlinePlace> places;
    places.reserve(entries.size());
    // Units are counted on from the last entry while the entries rise within a block.
    size_t block = 0;
    int64_t counted = 0;
    int64_t units = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (TOutlineEntry& e : entries) {
        const int64_t offset = std::clamp<int64_t>(e.offset, 0, static_cast<int64_t>(text.size()));
        // The block is the last start at or before the offset. Read builds blockStarts in
        // ascending order, starting at 0.
        const size_t b =
            static_cast<size_t>(std::upper_bound(blockStarts.begin(), blockStarts.end(), offset) -
                                blockStarts.begin() - 1);
        // The count carries on from the previous entry when it is in the same block and not behind
        // it. Otherwise it restarts at the block's start.
        if (b != block || offset < counted) {
            block = b;
            counted = blockStarts[b];
            units = 0;
        }
        for (; counted < offset; ++counted) {
            const unsigned char c = bytes[counted];
            units += ((c & 0xC0) != 0x80) + (c >= 0xF0);
        }
        e.offset = offset - blockStarts[b];
        places.push_back({std::move(e), static_cast<int64_t>(block0 + b), units});
    }
    return places;
}

void TOutlineLines::Adopt(TOutlineLanguage language, std::string_view text,
                          const std::vector<int64_t>& blockStarts, const TOutlineScan& scan) {
    FLanguage = language;
    FStates = scan.LineStates();
    // There is one state per block. Blocks the scan did not mark are busy, and block 0 is always
    // 0, a reading from the top.
    FStates.resize(std::max<size_t>(1, blockStarts.size()), kOutlineBusy);
    FStates[0] = 0;
    FPlaces = PlaceEntries(text, blockStarts, 0, scan.Entries());
    FDirtyFirst = FDirtyEnd = 0;
}

// Blocks [first, first + removed) are replaced by added blocks whose states are busy. Entries in
// the removed blocks move to block first, so that Read's row range covers them and Apply replaces
// them.
void TOutlineLines::Replace(size_t first, size_t removed, size_t added) {
    first = std::min(first, FStates.size());
    removed = std::min(removed, FStates.size() - first);
    const int64_t shift = static_cast<int64_t>(added) - static_cast<int64_t>(removed);
    // The old reading's state at the blocks after the change stays, to be met again.
    FStates.erase(FStates.begin() + static_cast<ptrdiff_t>(first),
                  FStates.begin() + static_cast<ptrdiff_t>(first + removed));
    FStates.insert(FStates.begin() + static_cast<ptrdiff_t>(first), added, kOutlineBusy);
    if (FStates.empty())
        FStates.push_back(0);
    FStates[0] = 0;
    const auto at = static_cast<int64_t>(first);
    const auto removedEnd = static_cast<int64_t>(first + removed);
    for (TOutlinePlace& p : FPlaces) {
        if (p.block >= removedEnd)
            p.block += shift;
        else if (p.block >= at)
            p.block = at; // read again with its block
    }
    // map carries a block index across the change, for merging with an earlier dirty range. For
    // example, take a dirty range [5, 7) and then first 2, removed 1, added 3, a shift of +2. The
    // range becomes [min(7, 2), max(9, 5)) = [2, 9).
    auto map = [&](size_t x) {
        if (x <= first)
            return x;
        if (x >= first + removed)
            return static_cast<size_t>(static_cast<int64_t>(x) + shift);
        return first + added;
    };
    if (Dirty()) {
        FDirtyFirst = std::min(map(FDirtyFirst), first);
        FDirtyEnd = std::max(map(FDirtyEnd), first + added);
    } else {
        FDirtyFirst = first;
        FDirtyEnd = first + added;
    }
    // At least one block stays dirty, and the range never passes the last block.
    FDirtyEnd = std::min(std::max(FDirtyEnd, FDirtyFirst + 1), FStates.size());
}

// Read rereads from a block before the change where a reading can start. It widens the window
// until the new states agree with the old ones at a block past the dirty range, or until the text
// runs out. It leaves this object as it is; Apply installs the result.
TOutlineLines::TUpdate TOutlineLines::Read(const BlockText& blockText) const {
    TUpdate u;
    const size_t count = FStates.size();
    // Start a block before the change, in case a token there looked ahead into it, at a block
    // start where a scan can begin afresh.
    size_t from = FDirtyFirst > 0 ? FDirtyFirst - 1 : 0;
    // Block 0 always stops the walk back, since its state is 0.
    while (from > 0 && FStates[from] == kOutlineBusy)
        --from;
    const int32_t level = from == 0 ? 0 : FStates[from];
    std::string text;
    std::vector<int64_t> starts;
    size_t end = from;
    // The window reaches 8 blocks past the dirty end, then 32, then 128, and so on, and each pass
    // reads again from from.
    size_t more = 8;
    for (;;) {
        const size_t to = std::min(count, std::max(FDirtyEnd, end) + more);
        for (; end < to; ++end) {
            starts.push_back(static_cast<int64_t>(text.size()));
            text += blockText(end);
        }
        // The block starts are the scan's line starts, so states[i] is the state at block from +
        // i.
        TOutlineScan scan(text, FLanguage, level, starts);
        while (!scan.Step(1 << 16)) {
        }
        const std::vector<int32_t>& states = scan.LineStates();
        // The first block after the change whose start the new reading reaches as the old
        // reading did: from there on the old entries stand.
        size_t meet = end;
        // Only blocks from FDirtyEnd on still hold states from the old reading. A busy state
        // cannot prove that the two readings agree.
        for (size_t b = std::max(FDirtyEnd, from + 1); b < end; ++b) {
            const int32_t s = states[b - from];
            if (s != kOutlineBusy && s == FStates[b]) {
                meet = b;
                break;
            }
        }
        if (meet < end || end == count) {
            u.first = from;
            u.end = meet;
            u.states.assign(states.begin(), states.begin() + static_cast<ptrdiff_t>(meet - from));
            // The first block keeps the state the reading began from.
            u.states[0] = level;
            std::vector<TOutlineEntry> entries = scan.TakeEntries();
            // Entries at or after the meeting block's start are already in FPlaces, so they are
            // dropped. When there is no meeting block, the limit keeps every entry.
            const int64_t limit =
                meet < end ? starts[meet - from] : static_cast<int64_t>(text.size()) + 1;
            std::erase_if(entries, [&](const TOutlineEntry& e) { return e.offset >= limit; });
            u.places = PlaceEntries(text, starts, from, std::move(entries));
            break;
        }
        more *= 4;
    }
    // FPlaces is ordered by block. rowOf gives the first row at or after block, so the rows from
    // u.row to u.rowEnd are the old entries for the blocks being reread.
    auto rowOf = [&](size_t block) {
        return static_cast<size_t>(
            std::lower_bound(FPlaces.begin(), FPlaces.end(), static_cast<int64_t>(block),
                             [](const TOutlinePlace& p, int64_t b) { return p.block < b; }) -
            FPlaces.begin());
    };
    u.row = rowOf(u.first);
    u.rowEnd = rowOf(u.end);
    return u;
}

void TOutlineLines::Apply(TUpdate u) {
    // u must come from Read with no Replace since, because its block and row indices refer to
    // FStates and FPlaces as they were then.
    std::copy(u.states.begin(), u.states.end(), FStates.begin() + static_cast<ptrdiff_t>(u.first));
    FPlaces.erase(FPlaces.begin() + static_cast<ptrdiff_t>(u.row),
                  FPlaces.begin() + static_cast<ptrdiff_t>(u.rowEnd));
    FPlaces.insert(FPlaces.begin() + static_cast<ptrdiff_t>(u.row),
                   std::make_move_iterator(u.places.begin()),
                   std::make_move_iterator(u.places.end()));
    FDirtyFirst = FDirtyEnd = 0;
}

} // namespace brindle
