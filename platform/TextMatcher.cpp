// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextMatcher.h"

#include <QCoreApplication>

namespace brindle::ui {

TTextSearch::TTextSearch(const QString& find, const QString& replacement, TFindOptions options,
                         bool regularExpression)
    : FReplacement(replacement), FRegular(regularExpression), FEmpty(find.isEmpty()) {
    // A plain find text is escaped so that each of its characters matches literally; the
    // whole-word wrapping below then applies to either kind.
    QString pattern = regularExpression ? find : QRegularExpression::escape(find);
    // The lookbehind and lookahead test the neighbouring characters without taking them into the
    // match, and the non-capturing group keeps an alternation such as "a|b" inside both tests
    // while leaving the user's group numbers unchanged.
    if (options & foWholeWord)
        pattern = QStringLiteral("(?<![\\p{L}\\p{N}_])(?:") + pattern +
                  QStringLiteral(")(?![\\p{L}\\p{N}_])");
    QRegularExpression::PatternOptions flags =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (!(options & foMatchCase))
        flags |= QRegularExpression::CaseInsensitiveOption;
    // An invalid pattern leaves FExpression invalid rather than throwing; IsValid and ErrorText
    // report it.
    FExpression.setPattern(pattern);
    FExpression.setPatternOptions(flags);
    FExpression.optimize();
}

bool TTextSearch::IsValid() const {
    return !FEmpty && FExpression.isValid();
}

QString TTextSearch::ErrorText() const {
    if (FEmpty)
        return QCoreApplication::translate("brindle::ui::TTextSearch", "There is nothing to find.");
    if (FExpression.isValid())
        return QString();
    // patternErrorOffset counts from 0, so the +1 shows it counting from 1: a mistake at offset 3
    // is reported at 4.
    return QCoreApplication::translate("brindle::ui::TTextSearch",
                                       "The regular expression has a mistake at %1: %2.")
        .arg(FExpression.patternErrorOffset() + 1)
        .arg(FExpression.errorString());
}

QString TTextSearch::ReplacementFor(const QRegularExpressionMatch& match) const {
    if (!FRegular)
        return FReplacement;
    QString out;
    const QString& r = FReplacement;
    const qsizetype n = r.size();
    // Each escape consumes its extra characters by advancing i before the loop's own step. A lone
    // trailing backslash or dollar matches no escape branch and is copied as it stands.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = r[i];
        if (c == u'\\' && i + 1 < n) {
            const QChar next = r[i + 1];
            ++i;
            // Only one digit follows a backslash: "\12" gives group 1 followed by the character 2.
            if (next.isDigit())
                out += match.captured(next.digitValue());
            else if (next == u'n')
                out += u'\n';
            else if (next == u't')
                out += u'\t';
            else
                out += next;
        } else if (c == u'$' && i + 1 < n && r[i + 1] == u'$') {
            out += u'$';
            ++i;
        } else if (c == u'$' && i + 1 < n && r[i + 1].isDigit()) {
            int group = r[i + 1].digitValue();
            i += 1;
            // A second digit belongs to the number when there is such a group.
            if (i + 1 < n && r[i + 1].isDigit() &&
                group * 10 + r[i + 1].digitValue() <= FExpression.captureCount()) {
                group = group * 10 + r[i + 1].digitValue();
                ++i;
            }
            out += match.captured(group);
        } else if (c == u'$' && i + 2 < n && r[i + 1] == u'{') {
            const qsizetype close = r.indexOf(u'}', i + 2);
            // Without a closing brace only the "$" is copied here; the next pass reaches the "{"
            // and copies it as ordinary text.
            if (close < 0) {
                out += c;
                continue;
            }
            const QString name = r.mid(i + 2, close - i - 2);
            bool number = false;
            // "${3}" takes group 3 by number; a name that is not a number is looked up as a named
            // group.
            const int group = name.toInt(&number);
            out += number ? match.captured(group) : match.captured(name);
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

void TTextSearch::FindAll(std::u16string_view text, bool replacements,
                          std::vector<TTextMatch>& out) const {
    // Match positions are stored as int32_t, so a text longer than INT32_MAX code units yields no
    // matches rather than truncated offsets.
    if (!IsValid() || text.size() > static_cast<size_t>(INT32_MAX))
        return;
    // The text is read where it lies.
    const QString subject = QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                                 static_cast<qsizetype>(text.size()));
    QRegularExpressionMatchIterator it = FExpression.globalMatch(subject);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        TTextMatch found;
        found.start = static_cast<int32_t>(m.capturedStart());
        found.length = static_cast<int32_t>(m.capturedLength());
        if (replacements) {
            const QString r = ReplacementFor(m);
            // The replacement's UTF-16 code units are copied as they are, matching the char16_t
            // text that FindAll searched.
            found.replacement.assign(reinterpret_cast<const char16_t*>(r.constData()),
                                     static_cast<size_t>(r.size()));
        }
        out.push_back(std::move(found));
    }
}

} // namespace brindle::ui
