// SPDX-License-Identifier: GPL-3.0-or-later
#include "colouring/JsTokenizer.h"

#include <algorithm>
#include <array>

namespace brindle {

namespace {

// kRegex and kRegexClass: inside a regular expression that a kJsCut divides (in a class).
enum Mode : uint8_t {
    kCode,
    kBlockComment,
    kLineComment,
    kSingle,
    kDouble,
    kTemplate,
    kRegex,
    kRegexClass
};

// The unpacked state: the mode, whether an operand was just read (a "/" then divides), and for
// each "${" open inside a template literal the braces open inside it.
struct State {
    uint8_t mode = kCode;
    bool afterOperand = false;
    bool afterDot = false;           // a word after "." names a property, never a keyword
    bool midLine = false;            // a token stands between the line's start and here
    bool afterCondWord = false;      // "if", "while", "for" or "with" was the last token
    uint8_t condParens = 0;          // parentheses open in such a word's condition, up to 7
    uint8_t depth = 0;               // "${" open, up to kLevels counted
    std::array<uint8_t, 8> braces{}; // per level, up to 7 each
};

constexpr uint8_t kLevels = 3;
// A regular expression this long without its closing "/" is taken for a division.
constexpr size_t kLongestRegex = 4096;
// Bytes after a token that may still change it (the "<!--" opener is the longest look).
constexpr size_t kLook = 4;

// Whether the state fits its packing whole: no more "${" open than kLevels, no more braces
// open in each than 3.
bool Exact(const State& s) {
    if (s.mode == kRegex || s.mode == kRegexClass)
        return false; // told from the bytes after a cut, which may change
    if (s.depth > kLevels)
        return false;
    for (uint8_t i = 0; i < s.depth; ++i)
        if (s.braces[i] > 3)
            return false;
    return true;
}

// Bits: 0-2 mode, 3 afterOperand, 4-5 depth, 6-11 braces of each level (up to 3 counted),
// 12 afterDot, 13 midLine, 14 afterCondWord, 15-17 condParens, and kJsInexact.
static_assert(kJsStateBits >= 18);
JsState Pack(const State& s) {
    JsState v = s.mode | (s.afterOperand ? 8u : 0u) |
                static_cast<unsigned>(std::min<uint8_t>(s.depth, kLevels)) << 4 |
                (s.afterDot ? 1u : 0u) << 12 | (s.midLine ? 1u : 0u) << 13 |
                (s.afterCondWord ? 1u : 0u) << 14 | static_cast<unsigned>(s.condParens) << 15 |
                (Exact(s) ? 0u : kJsInexact);
    for (uint8_t i = 0; i < kLevels && i < s.depth; ++i)
        v |= static_cast<unsigned>(std::min<uint8_t>(s.braces[i], 3)) << (6 + 2 * i);
    return v;
}

State Unpack(JsState v) {
    State s;
    s.mode = v & 7;
    s.afterOperand = (v & 8) != 0;
    s.depth = (v >> 4) & 3;
    for (uint8_t i = 0; i < s.depth; ++i)
        s.braces[i] = (v >> (6 + 2 * i)) & 3;
    s.afterDot = (v >> 12) & 1;
    s.midLine = (v >> 13) & 1;
    s.afterCondWord = (v >> 14) & 1;
    s.condParens = (v >> 15) & 7;
    return s;
}

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' ||
           c == static_cast<unsigned char>(kJsCut);
}
bool IsIdentStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsIdentPart(unsigned char c) {
    return IsIdentStart(c) || IsDigit(c) || c == '\\';
}
bool IsOperator(unsigned char c) {
    switch (c) {
    case '+':
    case '-':
    case '*':
    case '%':
    case '=':
    case '&':
    case '|':
    case '^':
    case '!':
    case '~':
    case '<':
    case '>':
    case '?':
    case ':':
        return true;
    default:
        return false;
    }
}

// Keywords after which an expression starts, so that a "/" begins a regular expression.
bool StartsExpression(std::string_view w) {
    static constexpr std::string_view words[] = {"return", "typeof", "instanceof", "in",    "of",
                                                 "new",    "delete", "void",       "throw", "case",
                                                 "do",     "else",   "yield",      "await"};
    return std::find(std::begin(words), std::end(words), w) != std::end(words);
}

// One token read by Next: [start, end), whether its end was seen before the bytes ran out,
// and for a comment, string or template text cut short, the last place it may be cut at.
struct Read {
    size_t end = 0;
    JsKind kind = JsKind::Punctuation;
    bool closed = true;
    bool splittable = false;
    size_t cut = 0;
    bool undecided = false; // a "/" that the bytes after the look's end tell
};

// How far past the reading's end the line may be read to tell a "/" (see JsScan's lookTo).
struct Look {
    size_t to = 0;
    bool last = false;
};

// Reads the text of a string, comment or template from p (inside it, in mode s.mode) to its
// end, leaving s in the mode after it.
Read Continue(std::string_view t, size_t p, size_t to, State& s) {
    Read r;
    r.splittable = true;
    r.closed = false;
    r.cut = p;
    const size_t cutLimit = to >= 3 ? to - 3 : 0;
    switch (s.mode) {
    case kBlockComment: {
        r.kind = JsKind::Comment;
        const size_t found = t.substr(0, to).find("*/", p);
        if (found != std::string_view::npos) {
            r.end = found + 2;
            r.closed = true;
            s.mode = kCode;
        } else {
            r.end = to;
            r.cut = std::max(p, to >= 1 ? to - 1 : 0);
        }
        return r;
    }
    case kLineComment: {
        r.kind = JsKind::Comment;
        size_t q = p;
        while (q < to && t[q] != '\n' && t[q] != '\r')
            ++q;
        r.end = q;
        r.cut = q;
        if (q < to) {
            r.closed = true;
            s.mode = kCode;
        }
        return r;
    }
    case kSingle:
    case kDouble: {
        r.kind = JsKind::String;
        const char quote = s.mode == kSingle ? '\'' : '"';
        size_t q = p;
        while (q < to) {
            if (q <= cutLimit)
                r.cut = q;
            if (t[q] == '\\') {
                q += 2;
            } else if (t[q] == quote) {
                ++q;
                r.closed = true;
                s.mode = kCode;
                s.afterOperand = true;
                break;
            } else {
                ++q;
            }
        }
        r.end = std::min(q, to);
        return r;
    }
    case kTemplate: {
        r.kind = JsKind::Template;
        size_t q = p;
        while (q < to) {
            if (q <= cutLimit)
                r.cut = q;
            if (t[q] == '\\') {
                q += 2;
            } else if (t[q] == '`') {
                ++q;
                r.closed = true;
                s.mode = kCode;
                s.afterOperand = true;
                break;
            } else if (t[q] == '$' && q + 1 < to && t[q + 1] == '{') {
                q += 2;
                r.closed = true;
                s.mode = kCode;
                s.afterOperand = false;
                if (s.depth < s.braces.size())
                    s.braces[s.depth] = 0;
                if (s.depth < 255)
                    ++s.depth;
                break;
            } else {
                ++q;
            }
        }
        r.end = std::min(q, to);
        return r;
    }
    case kRegex:
    case kRegexClass: {
        // The rest of an expression told from the bytes after a cut.
        r.kind = JsKind::Regex;
        r.splittable = false;
        bool inClass = s.mode == kRegexClass;
        size_t q = p;
        while (q < to) {
            const char d = t[q];
            if (d == '\n' || d == '\r') {
                r.closed = true;
                break;
            }
            if (d == '\\') {
                q += 2;
                continue;
            }
            if (d == '[') {
                inClass = true;
            } else if (d == ']') {
                inClass = false;
            } else if (d == '/' && !inClass) {
                ++q;
                while (q < to && IsIdentPart(static_cast<unsigned char>(t[q])))
                    ++q;
                r.closed = true;
                break;
            }
            ++q;
        }
        if (r.closed) {
            s.mode = kCode;
            s.afterOperand = true;
        } else {
            s.mode = inClass ? kRegexClass : kRegex;
        }
        r.end = std::min(q, to);
        return r;
    }
    default:
        break;
    }
    return r;
}

// Reads the token starting at p (not white space) in code.
Read Next(std::string_view t, size_t p, size_t to, State& s, const Look& look) {
    const unsigned char c = static_cast<unsigned char>(t[p]);
    const unsigned char c1 = p + 1 < to ? static_cast<unsigned char>(t[p + 1]) : 0;
    // A condition's word counts for the token after it; comments leave it standing.
    const bool afterCondWord = s.afterCondWord;
    s.afterCondWord = false;
    const bool comment = (c == '/' && (c1 == '/' || c1 == '*')) ||
                         (c == '<' && t.substr(p, 4) == "<!--" && p + 4 <= to) ||
                         (c == '-' && t.substr(p, 3) == "-->" && p + 3 <= to && !s.midLine);
    if (comment)
        s.afterCondWord = afterCondWord;
    Read r;
    auto single = [&](JsKind kind) {
        r.end = p + 1;
        r.kind = kind;
        return r;
    };
    if (c == '/' && c1 == '/') {
        s.mode = kLineComment;
        return Continue(t, p + 2, to, s);
    }
    if (c == '/' && c1 == '*') {
        s.mode = kBlockComment;
        Read in = Continue(t, p + 2, to, s);
        in.cut = std::max(in.cut, p + 2);
        return in;
    }
    if (c == '<' && t.substr(p, 4) == "<!--" && p + 4 <= to) {
        s.mode = kLineComment;
        return Continue(t, p + 4, to, s);
    }
    if (c == '-' && t.substr(p, 3) == "-->" && p + 3 <= to && !s.midLine) {
        s.mode = kLineComment;
        return Continue(t, p + 3, to, s);
    }
    if (c == '\'' || c == '"') {
        s.mode = c == '\'' ? kSingle : kDouble;
        return Continue(t, p + 1, to, s);
    }
    if (c == '`') {
        s.mode = kTemplate;
        return Continue(t, p + 1, to, s);
    }
    if (IsDigit(c) || (c == '.' && IsDigit(c1))) {
        size_t q = p + 1;
        const bool hex = c == '0' && (c1 == 'x' || c1 == 'X');
        while (q < to) {
            const unsigned char d = static_cast<unsigned char>(t[q]);
            if (IsIdentPart(d) || d == '.')
                ++q;
            else if ((d == '+' || d == '-') && !hex && (t[q - 1] == 'e' || t[q - 1] == 'E'))
                ++q;
            else
                break;
        }
        r.end = q;
        r.kind = JsKind::Number;
        s.afterOperand = true;
        return r;
    }
    if (IsIdentStart(c) || c == '\\') {
        size_t q = p + 1;
        while (q < to && IsIdentPart(static_cast<unsigned char>(t[q])))
            ++q;
        r.end = q;
        const std::string_view word = t.substr(p, q - p);
        const bool property = s.afterDot;
        if (!property && IsJsKeyword(word)) {
            r.kind = JsKind::Keyword;
            const bool condWord =
                word == "if" || word == "while" || word == "for" || word == "with";
            s.afterOperand = !StartsExpression(word) && !condWord;
            // "for await (" has its condition after "await".
            s.afterCondWord = condWord || (word == "await" && afterCondWord);
            if (word == "this" || word == "super" || word == "true" || word == "false" ||
                word == "null")
                s.afterOperand = true;
        } else {
            r.kind = JsKind::Identifier;
            s.afterOperand = true;
        }
        return r;
    }
    if (c == '/' && !s.afterOperand) {
        // A regular expression: to the "/" outside a class, on this line.
        const size_t end = std::max(to, look.to);
        bool inClass = false;
        size_t q = p + 1;
        for (; q < end && q - p < kLongestRegex; ++q) {
            const char d = t[q];
            if (d == '\n' || d == '\r')
                break;
            if (d == '\\') {
                ++q;
                continue;
            }
            if (d == '[')
                inClass = true;
            else if (d == ']')
                inClass = false;
            else if (d == '/' && !inClass)
                break;
        }
        q = std::min(q, end); // an escape may have stepped past it
        if (q < to && q - p < kLongestRegex && t[q] == '/') {
            ++q;
            while (q < to && IsIdentPart(static_cast<unsigned char>(t[q])))
                ++q;
            r.end = q;
            r.kind = JsKind::Regex;
            s.afterOperand = true;
            return r;
        }
        if (q < end && q - p < kLongestRegex && t[q] == '/') {
            // It ends past a cut: read to the cut, the rest goes on from there.
            bool cls = false;
            for (size_t i = p + 1; i < to; ++i) {
                if (t[i] == '\\')
                    ++i;
                else if (t[i] == '[')
                    cls = true;
                else if (t[i] == ']')
                    cls = false;
            }
            s.mode = cls ? kRegexClass : kRegex;
            r.end = to;
            r.kind = JsKind::Regex;
            r.closed = false;
            return r;
        }
        if (q == end && q - p < kLongestRegex && !look.last) {
            r.undecided = true;
            return r;
        }
        s.afterOperand = false;
        r.closed = q < to; // else the bytes after to tell
        return single(JsKind::Punctuation);
    }
    if (c == '}' && s.depth > 0) {
        const size_t level = std::min<size_t>(s.depth, s.braces.size()) - 1;
        if (s.braces[level] == 0) {
            // The end of a "${": the template's text goes on.
            --s.depth;
            s.mode = kTemplate;
            Read in = Continue(t, p + 1, to, s);
            in.cut = std::max(in.cut, p + 1);
            return in;
        }
        --s.braces[level];
        s.afterOperand = false;
        return single(JsKind::Punctuation);
    }
    if (c == '{' && s.depth > 0) {
        const size_t level = std::min<size_t>(s.depth, s.braces.size()) - 1;
        if (s.braces[level] < 255)
            ++s.braces[level];
    }
    if (IsOperator(c)) {
        size_t q = p + 1;
        while (q < to && IsOperator(static_cast<unsigned char>(t[q])) &&
               !(t[q] == '<' && t.substr(q, 4) == "<!--"))
            ++q;
        r.end = q;
        r.kind = JsKind::Punctuation;
        s.afterOperand = false;
        return r;
    }
    bool closesCondition = false;
    if (c == '(') {
        if (s.condParens > 0)
            s.condParens = s.condParens < 7 ? s.condParens + 1 : 0; // too deep: let it go
        else if (afterCondWord)
            s.condParens = 1;
    } else if (c == ')' && s.condParens > 0) {
        closesCondition = --s.condParens == 0;
    }
    // After a condition's ")" a statement starts, so a "/" begins a regular expression.
    s.afterOperand = (c == ')' && !closesCondition) || c == ']';
    return single(JsKind::Punctuation);
}

} // namespace

bool IsJsKeyword(std::string_view w) {
    static constexpr std::string_view words[] = {
        "async",    "await",      "break",   "case",   "catch",    "class", "const",
        "continue", "debugger",   "default", "delete", "do",       "else",  "export",
        "extends",  "false",      "finally", "for",    "function", "if",    "import",
        "in",       "instanceof", "let",     "new",    "null",     "of",    "return",
        "static",   "super",      "switch",  "this",   "throw",    "true",  "try",
        "typeof",   "undefined",  "var",     "void",   "while",    "with",  "yield"};
    return w.size() >= 2 && w.size() <= 10 &&
           std::find(std::begin(words), std::end(words), w) != std::end(words);
}

size_t JsScan(std::string_view text, size_t from, size_t to, JsState& state, bool last,
              std::vector<JsToken>& out, size_t lookTo, bool lookLast) {
    to = std::min(to, text.size());
    Look look{to, last};
    if (last && lookTo >= to && lookTo > 0)
        look = Look{std::min(lookTo, text.size()), lookLast};
    bool undecided = false;
    State s = Unpack(state);
    size_t p = from;
    size_t resume = from;
    JsState resumeState = state;
    size_t kept = out.size(); // the tokens up to resume
    while (p < to) {
        if (s.mode == kCode) {
            while (p < to && IsSpace(static_cast<unsigned char>(text[p]))) {
                if (text[p] == '\n' || text[p] == '\r')
                    s.midLine = false;
                ++p;
            }
            if (p == to) {
                if (Exact(s)) {
                    resume = p;
                    resumeState = Pack(s);
                    kept = out.size();
                }
                break;
            }
        }
        const State before = s;
        const bool inCode = s.mode == kCode;
        const bool dot = inCode && text[p] == '.';
        const Read r = inCode ? Next(text, p, to, s, look) : Continue(text, p, to, s);
        if (r.undecided) {
            s = before;
            undecided = true;
            break;
        }
        s.midLine = true;
        s.afterDot = dot && r.kind == JsKind::Punctuation && r.end == p + 1;
        const bool mayChange = !r.closed || (r.end + kLook > to && !r.splittable);
        if (!last && mayChange) {
            if (r.splittable && !r.closed && r.cut > p && Exact(s)) {
                // Read what cannot change; the rest of the token is read with what follows.
                out.push_back(JsToken{p, r.cut, r.kind});
                resume = r.cut;
                resumeState = Pack(s);
                kept = out.size();
            } else {
                s = before;
            }
            break;
        }
        if (r.end > p)
            out.push_back(JsToken{p, r.end, r.kind});
        // A continued token may end where it was taken up (a line comment at its line break);
        // the code after it is read next.
        p = std::min(r.end > p || s.mode != kCode ? std::max(r.end, p + 1) : p, to);
        if (Exact(s)) {
            resume = p;
            resumeState = Pack(s);
            kept = out.size();
        }
    }
    if (last && !undecided) {
        resume = p;
        resumeState = Pack(s);
        kept = out.size();
    }
    out.resize(kept); // those after where the reading stops are read again
    state = resumeState;
    return resume;
}

} // namespace brindle
