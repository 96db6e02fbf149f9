// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Completion.h"

#include "markup/HtmlElements.h"
#include "tools/MarkupChars.h"

#include <QStringList>

#include <algorithm>

namespace brindle {

namespace {

// Longest stretch read back from the caret to find the tag it is in.
constexpr int32_t kLookBack = 4096;

// One char per unit: A to Z are lowered, other ASCII is kept, anything past ASCII becomes '?', so
// the result has the view's length.
std::string LowerAscii(std::u16string_view s) {
    std::string out;
    for (char16_t ch : s)
        out.push_back(ch >= u'A' && ch <= u'Z' ? char(ch - u'A' + u'a')
                      : ch < 128               ? char(ch)
                                               : '?');
    return out;
}

// Copies exactly s.size() units; the view need not end in a null.
QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

QString Cased(const char* name, TagCase tagCase) {
    const QString s = QString::fromLatin1(name);
    // Upper turns the table's name to capitals; any other case keeps it as the table gives it.
    return tagCase == TagCase::Upper ? s.toUpper() : s;
}

QString CharactersOf(const markup::NamedReference& r) {
    // first is always taken; second adds a second code point only when it is nonzero.
    QString text = QString::fromUcs4(&r.first, 1);
    if (r.second)
        text += QString::fromUcs4(&r.second, 1);
    return text;
}

} // namespace

TCompletionContext CompletionContextAt(const TTextSource& T, int32_t c, TMarkupScanCache* known,
                                       TEmbeddedPlaces* places) {
    TCompletionContext context;
    // A caret outside the text is moved to its start or end.
    c = std::clamp(c, 0, T.Length());
    TEmbeddedPlaces page;
    // With no places given, a local reading serves this call only and is then dropped.
    TEmbeddedPlaces& reading = places ? *places : page;
    const EmbeddedWhere where = reading.At(T, c);
    if (where.place == EmbeddedPlace::Style || where.place == EmbeddedPlace::StyleAttribute) {
        // before holds up to kLookBack characters ending at the caret: c = 10 gives first = 1 and
        // 10 characters, c = 5000 gives first = 905 and 4096.
        const int32_t first = std::max(1, c - kLookBack + 1);
        std::u16string before(size_t(std::max(0, c - first + 1)), u'\0');
        // At c = 0 nothing is read.
        if (!before.empty())
            T.Read(first, int32_t(before.size()), before.data());
        const TCssCompletion css = CssCompletionAt(before, where);
        if (css.kind == TCssCompletionKind::None)
            return context;
        context.kind = css.kind == TCssCompletionKind::Property ? TCompletionKind::CssProperty
                                                                : TCompletionKind::CssValue;
        // The prefix is the last prefixLength characters before the caret, so from is where it
        // begins.
        context.from = c - css.prefixLength;
        context.prefix =
            Q(std::u16string_view(before).substr(before.size() - size_t(css.prefixLength)));
        context.attribute = css.property;
        return context;
    }
    // A script region, or a file whose language is not a page, offers nothing here.
    if (where.place == EmbeddedPlace::Script || reading.Language() != LiveLanguage::Page)
        return context;
    const TMarkupScan scan = ScanMarkup(T, c, known);
    const TMarkupPlace place = scan.Place();
    // Any other place the scan reports gives an empty context.
    if (place != TMarkupPlace::Text && place != TMarkupPlace::TagName &&
        place != TMarkupPlace::Tag && place != TMarkupPlace::Value)
        return context;
    const int32_t first = std::max(1, c - kLookBack + 1);
    std::u16string before(size_t(c - first + 1 > 0 ? c - first + 1 : 0), u'\0');
    if (!before.empty())
        T.Read(first, int32_t(before.size()), before.data());
    const auto size = int32_t(before.size());

    if (place == TMarkupPlace::Text) {
        // A reference: "&" and letters or digits.
        int32_t k = size;
        // Walks back over letters and digits to k; only when the character before them is '&' is
        // this a reference.
        while (k > 0 && (IsMarkupLetter(before[size_t(k - 1)]) ||
                         (before[size_t(k - 1)] >= u'0' && before[size_t(k - 1)] <= u'9')))
            --k;
        if (k > 0 && before[size_t(k - 1)] == u'&') {
            context.kind = TCompletionKind::Entity;
            // from points at the '&' itself while prefix leaves it out: in "a &am" with c = 5 and
            // first = 1, k is 3, from is 2 and prefix is "am".
            context.from = first - 1 + k - 1;
            context.prefix = Q(std::u16string_view(before).substr(size_t(k)));
        }
        return context;
    }

    // The tag the caret is in, from its "<" (which may lie before the stretch read).
    const int32_t open = scan.Less() - first;
    if (open < 0)
        return context;
    const std::u16string_view tag = std::u16string_view(before).substr(size_t(open + 1));
    size_t p = 0;
    // After "</" the name starts one later; end tags get element names but never attributes.
    if (!tag.empty() && tag[0] == u'/')
        p = 1;
    size_t nameEnd = p;
    while (nameEnd < tag.size() && IsMarkupNameChar(tag[nameEnd]))
        ++nameEnd;
    if (nameEnd == tag.size()) {
        // Only a name (or nothing) so far.
        if (nameEnd > p && !IsMarkupLetter(tag[p]))
            return context;
        context.kind = TCompletionKind::Element;
        // from is the text position of the name's first character.
        context.from = first - 1 + open + 1 + int32_t(p);
        context.prefix = Q(tag.substr(p));
        return context;
    }
    // Attributes are offered only in a start tag whose name begins with a letter and is followed
    // by white space: "</a " and "<1a " give nothing.
    if (p == 1 || nameEnd == p || !IsMarkupLetter(tag[p]) || !IsMarkupSpace(tag[nameEnd]))
        return context;
    context.element = LowerAscii(tag.substr(p, nameEnd - p));

    // Walk the attributes to the caret.
    size_t i = nameEnd;
    while (true) {
        while (i < tag.size() && IsMarkupSpace(tag[i]))
            ++i;
        // Nothing but white space up to the caret: an attribute with an empty prefix.
        if (i == tag.size()) {
            context.kind = TCompletionKind::Attribute;
            context.from = c;
            return context;
        }
        const size_t nameStart = i;
        while (i < tag.size() && IsMarkupNameChar(tag[i]))
            ++i;
        if (i == nameStart) {
            // A '/' right before the caret ends an empty element and gives nothing; any other
            // stray character is stepped over.
            if (tag[i] == u'/' && i + 1 == tag.size())
                return context;
            ++i; // a stray character
            continue;
        }
        // The caret ends an attribute name, which becomes the prefix.
        if (i == tag.size()) {
            context.kind = TCompletionKind::Attribute;
            context.from = c - int32_t(i - nameStart);
            context.prefix = Q(tag.substr(nameStart, i - nameStart));
            return context;
        }
        const std::string attribute = LowerAscii(tag.substr(nameStart, i - nameStart));
        size_t j = i;
        while (j < tag.size() && IsMarkupSpace(tag[j]))
            ++j;
        // An attribute without '=' is done; the walk goes on from the next non-space.
        if (j == tag.size() || tag[j] != u'=') {
            i = j;
            continue;
        }
        ++j;
        while (j < tag.size() && IsMarkupSpace(tag[j]))
            ++j;
        if (j == tag.size()) {
            // Right after "=": a value to be quoted.
            context.kind = TCompletionKind::Value;
            context.attribute = attribute;
            context.from = c;
            return context;
        }
        if (tag[j] == u'"' || tag[j] == u'\'') {
            const size_t close = tag.find(tag[j], j + 1);
            // No closing quote before the caret means the caret is inside the value; from is the
            // first character after the quote, e.g. two back from c for "ab.
            if (close == std::u16string_view::npos) {
                context.kind = TCompletionKind::Value;
                context.attribute = attribute;
                context.quoted = true;
                context.from = c - int32_t(tag.size() - j - 1);
                context.prefix = Q(tag.substr(j + 1));
                return context;
            }
            i = close + 1;
        } else {
            // An unquoted value runs to the next white space; a caret inside it gets nothing.
            while (j < tag.size() && !IsMarkupSpace(tag[j]))
                ++j;
            if (j == tag.size())
                return context; // inside an unquoted value
            i = j;
        }
    }
}

std::vector<TCompletionItem> CompletionItems(const TCompletionContext& context, TagCase tagCase) {
    std::vector<TCompletionItem> items;
    switch (context.kind) {
    case TCompletionKind::None:
        break;
    case TCompletionKind::Element:
        for (const markup::ElementSpec& e : markup::Elements()) {
            const QString name = Cased(e.name, tagCase);
            items.push_back(
                {name, name + QStringLiteral("  \u2013 ") + QString::fromLatin1(e.description),
                 name, 0});
        }
        break;
    case TCompletionKind::Attribute: {
        const markup::ElementSpec* element = markup::FindElement(context.element);
        auto add = [&](const markup::AttributeSpec& a) {
            const QString name = Cased(a.name, tagCase);
            // Boolean attributes go in bare; the others go in as name="" with caretBack 1, leaving
            // the caret between the quotes.
            if (a.kind == markup::AttributeKind::Boolean)
                items.push_back({name, name, name, 0});
            else
                items.push_back({name, name, name + QStringLiteral("=\"\""), 1});
        };
        if (element)
            for (const markup::AttributeSpec& a : element->attributes)
                add(a);
        // Global attributes follow the element's own, less any the element names itself (compared
        // exactly with qstrcmp); an element not in the tables gets only the global ones.
        for (const markup::AttributeSpec& a : markup::GlobalAttributes())
            if (!element || std::none_of(element->attributes.begin(), element->attributes.end(),
                                         [&](const markup::AttributeSpec& own) {
                                             return qstrcmp(own.name, a.name) == 0;
                                         }))
                add(a);
        break;
    }
    case TCompletionKind::Value: {
        const markup::AttributeSpec* a =
            markup::FindAttribute(markup::FindElement(context.element), context.attribute);
        if (!a || a->kind != markup::AttributeKind::Choice)
            break;
        // The choices are one string split at '|'; outside quotes each value is inserted with its
        // quotes around it.
        for (const QString& value : QString::fromLatin1(a->choices).split(u'|')) {
            if (context.quoted)
                items.push_back({value, value, value, 0});
            else
                items.push_back({value, value, u'"' + value + u'"', 0});
        }
        break;
    }
    case TCompletionKind::CssProperty:
        for (std::string_view name : CssPropertyNames()) {
            const QString q = QString::fromLatin1(name.data(), qsizetype(name.size()));
            // A property goes in followed by ": ".
            items.push_back({q, q, q + QStringLiteral(": "), 0});
        }
        break;
    case TCompletionKind::CssValue:
        for (std::string_view value : CssValuesOf(context.attribute)) {
            const QString q = QString::fromLatin1(value.data(), qsizetype(value.size()));
            // A function's name goes in with its parentheses, the caret between them.
            items.push_back({q, q, q, q.endsWith(QStringLiteral("()")) ? 1 : 0});
        }
        break;
    case TCompletionKind::Entity:
        for (const markup::NamedReference& r : markup::NamedReferences()) {
            // The legacy forms without their semicolon are left out.
            const QString name = QString::fromLatin1(r.name);
            if (!name.endsWith(u';'))
                continue;
            // The list shows '&', the name and the characters it stands for; '&' and the name
            // replace the prefix, which starts at the '&'.
            items.push_back(
                {name, u'&' + name + QStringLiteral("   ") + CharactersOf(r), u'&' + name, 0});
        }
        break;
    }
    return items;
}

} // namespace brindle
