// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a plain text or a regular expression in a text, with the find dialogs' options, for
// the searches over files.
#pragma once

#include "tools/FileSearch.h"
#include "tools/FindReplace.h"

#include <QRegularExpression>
#include <QString>

namespace brindle::ui {

// A matcher over QRegularExpression. A plain find text matches as it is; a regular
// expression's replacement may name its groups: \1 to \9 and $0 to $99 (${name} by name),
// with \n a line break, \t a tab, \\ and $$ the characters themselves. Whole word: a match
// has no letter, digit or underscore right before or after it, as in the single-document
// search. "^" and "$" match at the start and end of every line.
class TTextSearch : public TTextMatcher {
public:
    TTextSearch(const QString& find, const QString& replacement, TFindOptions options,
                bool regularExpression);

    // False for an empty find text or a regular expression with a mistake; ErrorText says
    // what the mistake is.
    bool IsValid() const;
    QString ErrorText() const;

    void FindAll(std::u16string_view text, bool replacements,
                 std::vector<TTextMatch>& out) const override;

    // The replacement for one match of the expression.
    QString ReplacementFor(const QRegularExpressionMatch& match) const;

private:
    QRegularExpression FExpression;
    QString FReplacement;
    bool FRegular;
    bool FEmpty;
};

} // namespace brindle::ui
