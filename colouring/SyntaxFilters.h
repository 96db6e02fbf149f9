// SPDX-License-Identifier: GPL-3.0-or-later
// Syntax filters: turn HTML or CSS source text into an RTF body in which every kind of token
// has its own font size, weight, slant and colour (colour indices of RtfDocumentHeader).
//
// The body holds every character of the text up to its first zero byte: token bytes with "\",
// "{" and "}" escaped, and between tokens (and before the first and after the last) the text's
// own white space: a space as itself, a tab as "\tab ", each line break (CR LF, lone LF, lone
// CR) as "\par ", any other control byte as "\'hh". A line break inside a token is "\par "
// too. The body is ASCII: a character above it is "\uN ?" (its UTF-16 units as signed 16-bit
// numbers), read from UTF-8 when the whole text is UTF-8 and from Windows-1252 otherwise; a
// UTF-8 byte-order mark is left out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brindle {

class TFilter {
public:
    explicit TFilter(std::string text) : FText(std::move(text)) {}
    virtual ~TFilter() = default;
    TFilter(const TFilter&) = delete;
    TFilter& operator=(const TFilter&) = delete;

    // Runs the filter and returns the body; a filter serves one call. Lines of any length are
    // coloured: the tokenizer's window grows to the longest line.
    std::string RtfBody();

protected:
    virtual void Run() = 0;

    std::string FText;
    std::string FRtf;
    int32_t FLine = 1; // lines written to FRtf so far
    int32_t FPos = 0;  // input bytes accounted for by FRtf
};

// Tags and end tags bold at 9 points, comments navy italic, "<#" tags purple bold at 9 points,
// entities green; other text plain.
class THtmlSyntaxFilter : public TFilter {
public:
    using TFilter::TFilter;

protected:
    void Run() override;
};

// Comments navy italic, declaration blocks purple at 9 points, everything else black bold at
// 9 points.
class TCSSSyntaxFilter : public TFilter {
public:
    using TFilter::TFilter;

protected:
    void Run() override;
};

// Receives a body in pieces, in order.
using RtfSink = std::function<void(std::string_view piece)>;

// The body THtmlSyntaxFilter or TCSSSyntaxFilter gives for text, handed to sink in pieces of
// about 64 KB as it is made, so that a large body is never held whole.
void WriteHtmlRtfBody(std::string_view text, const RtfSink& sink);
void WriteCssRtfBody(std::string_view text, const RtfSink& sink);

// The opening of the RTF group the filter writes a token of kind in (closed by "}"); empty
// for kinds written without a group, in the document's plain format like the text between
// tokens.
std::string_view HtmlTokenGroup(uint8_t kind);
std::string_view CssTokenGroup(uint8_t kind);

} // namespace brindle
