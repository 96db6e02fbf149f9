// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/builders/Builders.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace brindle::taglib {

QString BuildImage(const ImageFields& fields) {
    Attributes attributes;
    // src and alt are always written, even when empty, unlike title and the other optional
    // attributes.
    attributes.AddAlways(QStringLiteral("src"), fields.source.trimmed())
        .AddAlways(QStringLiteral("alt"), fields.alt.trimmed())
        .Add(QStringLiteral("title"), fields.title);
    // Width and height are written only when positive.
    if (fields.width > 0)
        attributes.AddNumber(QStringLiteral("width"), fields.width);
    if (fields.height > 0)
        attributes.AddNumber(QStringLiteral("height"), fields.height);
    attributes.AddNumber(QStringLiteral("border"), fields.border)
        .Add(QStringLiteral("align"), fields.align);
    if (fields.lazy)
        attributes.AddAlways(QStringLiteral("loading"), QStringLiteral("lazy"));
    return StartTag(QStringLiteral("img"), attributes);
}

int PixelRatioOfName(const QString& fileName) {
    static const QRegularExpression suffix(QStringLiteral("@([23])x$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString name = fileName;
    const qsizetype query = name.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (query >= 0)
        name.truncate(query);
    const auto match = suffix.match(QFileInfo(name).completeBaseName());
    return match.hasMatch() ? match.captured(1).toInt() : 1;
}

QSize DisplaySize(QSize natural, int ratio) {
    // Invalid sizes and ratios of 1 or less pass unchanged. Otherwise each side is rounded half
    // away from zero, so 301x201 at 2 gives 151x101.
    if (!natural.isValid() || ratio <= 1)
        return natural;
    return {static_cast<int>(std::lround(double(natural.width()) / ratio)),
            static_cast<int>(std::lround(double(natural.height()) / ratio))};
}

int ProportionalSide(int value, int naturalSide, int naturalOtherSide) {
    if (value <= 0 || naturalSide <= 0 || naturalOtherSide <= 0)
        return 0;
    // The result is at least 1: a side of 300 for a 1200x800 image gives 200, and 1 for a 1000x1
    // image rounds to 0 and becomes 1.
    return std::max(1,
                    static_cast<int>(std::lround(double(value) * naturalOtherSide / naturalSide)));
}

} // namespace brindle::taglib
