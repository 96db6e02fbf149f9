// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SpellScan.h"

namespace brindle {

namespace {

// A no-break space (0xA0) also ends a word.
bool IsBlank(char16_t ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == 0xA0;
}

bool IsAsciiLetter(char16_t ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool IsDigit(char16_t ch) {
    return ch >= '0' && ch <= '9';
}

// Letters of words: the ASCII letters and, above Latin-1's symbols, everything but the
// blocks of punctuation and symbols (a close reading, not the whole Unicode table).
bool IsLetter(char16_t ch) {
    if (ch < 0x80)
        return IsAsciiLetter(ch);
    // 0x80 to 0xBF are Latin-1 controls and symbols; 0xD7 and 0xF7 are the times and divide signs.
    if (ch < 0xC0 || ch == 0xD7 || ch == 0xF7)
        return false;
    // Punctuation and symbol blocks are no letters, nor is either half of a surrogate pair, so no
    // character beyond the BMP joins a word.
    if ((ch >= 0x2000 && ch <= 0x2BFF) || (ch >= 0x3000 && ch <= 0x303F) ||
        (ch >= 0xD800 && ch <= 0xDFFF) || (ch >= 0xFE30 && ch <= 0xFE4F) ||
        (ch >= 0xFF00 && ch <= 0xFF20))
        return false;
    return true;
}

bool IsApostrophe(char16_t ch) {
    return ch == '\'' || ch == 0x2019;
}

char16_t Lower(char16_t ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char16_t>(ch - 'A' + 'a') : ch;
}

void Append(std::u16string& name, char16_t ch) {
    // At most 8 units are kept; every name compared against is shorter, so a cut name never
    // matches one.
    if (name.size() < 8)
        name += Lower(ch);
}

bool Contains(std::u16string_view s, std::u16string_view part) {
    return s.find(part) != std::u16string_view::npos;
}

// The words of a run of text between blanks and tags, at base.
void TokenWords(std::u16string_view token, int32_t base, std::vector<TWordRange>* words) {
    // Addresses, paths, e-mail addresses, code: nothing in them is checked.
    for (char16_t ch : token)
        if (ch == '/' || ch == '\\' || ch == '@' || ch == '_' || ch == '=' || ch == '{' ||
            ch == '}' || ch == '<' || ch == '>')
            return;
    if (Contains(token, u"www.") || Contains(token, u"://"))
        return;
    const size_t n = token.size();
    size_t i = 0;
    // A word joined to a character reference or a digit ("caf&eacute;", "h2o") is passed
    // over whole, with what it is joined to.
    auto skipJoined = [&](size_t k) {
        // Letters, digits and reference characters all belong to the joined piece, so
        // "caf&eacute;s" is passed over to its end.
        while (k < n && (IsLetter(token[k]) || IsDigit(token[k]) || token[k] == '&' ||
                         token[k] == '#' || token[k] == ';'))
            ++k;
        return k;
    };
    while (i < n) {
        if (token[i] == '&') {
            i = skipJoined(i + 1);
            continue;
        }
        if (!IsLetter(token[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        // An apostrophe stays only between two letters: "don't" is one word, while the quotes of
        // "'tis" and "dogs'" are left out.
        while (i < n && (IsLetter(token[i]) || (IsApostrophe(token[i]) && i + 1 < n &&
                                                IsLetter(token[i + 1]) && i > start)))
            ++i;
        // A digit on either side, or a "&" after, passes the whole joined run over: "h2o" and
        // "2nd" give no word.
        if ((start > 0 && IsDigit(token[start - 1])) ||
            (i < n && (IsDigit(token[i]) || token[i] == '&'))) {
            i = skipJoined(i);
            continue;
        }
        // Single letters such as "a" and "I" are not checked.
        if (i - start >= 2)
            words->push_back({base + static_cast<int32_t>(start), static_cast<int32_t>(i - start)});
    }
}

} // namespace

void TSpellScan::FeedLine(std::u16string_view line, int32_t base, std::vector<TWordRange>* words) {
    int32_t token = -1; // where the run of checked text being read starts
    auto flush = [&](size_t end) {
        // With words null the line only moves the state on.
        if (token >= 0 && words && static_cast<int32_t>(end) > token)
            TokenWords(line.substr(static_cast<size_t>(token), end - static_cast<size_t>(token)),
                       base + token, words);
        token = -1;
    };
    auto endOfTag = [&] {
        // Only a start tag named script or style makes its content raw; FRaw tells which end tag
        // ends it.
        if (!FEndTag && FTag == u"script") {
            FState = State::Raw;
            FRaw = 1;
        } else if (!FEndTag && FTag == u"style") {
            FState = State::Raw;
            FRaw = 2;
        } else {
            FState = State::Text;
        }
        FRawMatched = 0;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t ch = line[i];
        switch (FState) {
        case State::Text:
            // A "<" ends the run before it even inside a word, so "word<b>" gives "word".
            if (ch == '<') {
                flush(i);
                FState = State::TagOpen;
            } else if (IsBlank(ch)) {
                flush(i);
            } else if (token < 0) {
                token = static_cast<int32_t>(i);
            }
            break;
        case State::TagOpen:
            if (IsAsciiLetter(ch)) {
                FState = State::Name;
                FEndTag = false;
                FTag.clear();
                Append(FTag, ch);
            } else if (ch == '/') {
                FState = State::Name;
                FEndTag = true;
                FTag.clear();
            } else if (ch == '!') {
                FState = State::Bogus;
                // The "!" is kept so Bogus can tell "<!--"; after "<?" it stays empty and no
                // comment can open.
                FBangStart.assign(1, u'!');
            } else if (ch == '?') {
                FState = State::Bogus;
                FBangStart.clear();
            } else {
                // A "<" that opens no tag is text; the word after it starts afresh.
                FState = State::Text;
                // The character is read again in Text state.
                --i;
            }
            break;
        case State::Name:
            if (ch == '>')
                endOfTag();
            else if (IsBlank(ch) || ch == '/')
                FState = State::BeforeAttr;
            else
                Append(FTag, ch);
            break;
        case State::BeforeAttr:
        case State::AfterName:
            // Only after a name does "=" lead to a value; any other non-blank starts the next
            // attribute, so names without values need nothing more.
            if (ch == '>') {
                endOfTag();
            } else if (ch == '=' && FState == State::AfterName) {
                FState = State::BeforeValue;
            } else if (!IsBlank(ch) && ch != '/') {
                FState = State::AttrName;
                FAttr.clear();
                Append(FAttr, ch);
            }
            break;
        case State::AttrName:
            if (ch == '>')
                endOfTag();
            else if (ch == '=')
                FState = State::BeforeValue;
            else if (IsBlank(ch))
                FState = State::AfterName;
            else if (ch == '/')
                FState = State::BeforeAttr;
            else
                Append(FAttr, ch);
            break;
        case State::BeforeValue:
            if (IsBlank(ch))
                break;
            if (ch == '>') {
                endOfTag();
                break;
            }
            // Set anew for each value, so it never carries over; end tags check none.
            FCheckValue = !FEndTag && (FAttr == u"alt" || FAttr == u"title");
            if (ch == '"' || ch == '\'') {
                FState = ch == '"' ? State::ValueDouble : State::ValueSingle;
            } else {
                FState = State::ValueBare;
                if (FCheckValue)
                    token = static_cast<int32_t>(i);
            }
            break;
        case State::ValueDouble:
        case State::ValueSingle:
            // A quoted value may go on over lines; each line still ends its words.
            if (ch == (FState == State::ValueDouble ? u'"' : u'\'')) {
                flush(i);
                FState = State::BeforeAttr;
            } else if (FCheckValue) {
                if (IsBlank(ch))
                    flush(i);
                else if (token < 0)
                    token = static_cast<int32_t>(i);
            }
            break;
        case State::ValueBare:
            // A run is open here only when the value is checked.
            if (ch == '>') {
                flush(i);
                endOfTag();
            } else if (IsBlank(ch)) {
                flush(i);
                FState = State::BeforeAttr;
            }
            break;
        case State::Comment:
            // The test precedes the count, which stops at 2: "-->" and "--->" end a comment, "->"
            // does not.
            if (ch == '>' && FDashes >= 2)
                FState = State::Text;
            FDashes = ch == '-' ? static_cast<uint8_t>(FDashes + (FDashes < 2)) : 0;
            break;
        case State::Bogus:
            // At most three units are gathered, the third only after "!-", so "<!DOCTYPE" stops at
            // "!D" and is skipped to ">".
            if (FBangStart.size() == 1 || (FBangStart.size() == 2 && FBangStart[1] == '-')) {
                FBangStart += ch;
                if (FBangStart == u"!--") {
                    FState = State::Comment;
                    FDashes = 0;
                    break;
                }
            }
            if (ch == '>')
                FState = State::Text;
            break;
        // Matched against ASCII-lowered units, so "</SCRIPT" ends too; the rest of the end tag is
        // then skipped as Bogus.
        case State::Raw: {
            const std::u16string_view end = FRaw == 1 ? u"</script" : u"</style";
            if (Lower(ch) == end[FRawMatched]) {
                if (++FRawMatched == end.size()) {
                    FState = State::Bogus;
                    FBangStart.clear();
                    FRawMatched = 0;
                }
            } else {
                // A mismatching "<" is the first unit of a new match, so "<</style" is still
                // found.
                FRawMatched = ch == '<' ? 1 : 0;
            }
            break;
        }
        }
    }
    // A line ends its last word; the state is kept for the next call.
    flush(line.size());
}

std::vector<TWordRange> CheckableWords(std::u16string_view text) {
    std::vector<TWordRange> words;
    TSpellScan scan;
    size_t start = 0;
    // With "<=", an empty text or the empty line after a final LF is still fed.
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = text.size();
        scan.FeedLine(text.substr(start, end - start), static_cast<int32_t>(start), &words);
        start = end + 1;
    }
    return words;
}

std::string PageLanguage(std::u16string_view text) {
    // The first html start tag, outside comments.
    size_t i = 0;
    while (i < text.size()) {
        const size_t lt = text.find(u'<', i);
        if (lt == std::u16string_view::npos)
            return {};
        // A comment left open means no language.
        if (text.substr(lt, 4) == u"<!--") {
            const size_t end = text.find(u"-->", lt + 4);
            if (end == std::u16string_view::npos)
                return {};
            i = end + 3;
            continue;
        }
        // Everything up to the next ">" is taken as the tag, ASCII-lowered for the name checks.
        const size_t gt = text.find(u'>', lt);
        if (gt == std::u16string_view::npos)
            return {};
        std::u16string tag;
        for (char16_t ch : text.substr(lt + 1, gt - lt - 1))
            tag += Lower(ch);
        i = gt + 1;
        // Only a tag named exactly html counts, not "</html>", "<htmlx>" or "<!doctype html>".
        if (tag.compare(0, 4, u"html") != 0 || (tag.size() > 4 && !IsBlank(tag[4])))
            continue;
        const size_t at = tag.find(u"lang");
        // "lang" as a name of its own (not xml:lang's tail alone, which is the same).
        for (size_t p = at; p != std::u16string::npos; p = tag.find(u"lang", p + 1)) {
            // "lang" counts at the start, after a blank or after ":", so "xml:lang" is read but
            // "data-lang" and "language" are not.
            if (p > 0 && !IsBlank(tag[p - 1]) && tag[p - 1] != ':')
                continue;
            size_t k = p + 4;
            while (k < tag.size() && IsBlank(tag[k]))
                ++k;
            if (k == tag.size() || tag[k] != '=')
                continue;
            ++k;
            while (k < tag.size() && IsBlank(tag[k]))
                ++k;
            // The value comes from the original text, so its case stays; the tag's indices map
            // one-to-one onto text from lt + 1.
            const std::u16string_view raw(text.substr(lt + 1 + k, tag.size() - k));
            char16_t quote = 0;
            if (!raw.empty() && (raw[0] == '"' || raw[0] == '\''))
                quote = raw[0];
            std::string lang;
            for (size_t q = quote ? 1 : 0; q < raw.size(); ++q) {
                const char16_t ch = raw[q];
                if (quote ? ch == quote : IsBlank(ch))
                    break;
                // Any other character, as in "en.US", gives an empty answer.
                if (!(IsAsciiLetter(ch) || IsDigit(ch) || ch == '-' || ch == '_'))
                    return {};
                lang += ch == '-' ? '_' : static_cast<char>(ch);
            }
            return lang;
        }
        // The first html tag decides; later ones are not read.
        return {};
    }
    return {};
}

} // namespace brindle
