// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/FontDialog.h"

#include "taglib/dialogs/Widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace brindle::taglib {

namespace {

// The fields remembered from the last use in this run. Remember clears the text, so only face,
// size, colour and markup form carry over.
FontFields gLast;

// Font lists that name a fallback for readers without the first font.
const char* const kFaceLists[] = {
    "Arial, Helvetica, sans-serif",
    "Verdana, Geneva, sans-serif",
    "Tahoma, Verdana, sans-serif",
    "'Trebuchet MS', Helvetica, sans-serif",
    "Georgia, 'Times New Roman', serif",
    "'Times New Roman', Times, serif",
    "'Courier New', Courier, monospace",
    "system-ui, sans-serif",
    "sans-serif",
    "serif",
    "monospace",
};

} // namespace

FontDialog::FontDialog(const QString& selection, QWidget* parent)
    : BuilderDialog(tr("Font Builder"), parent) {
    auto* fields = new QWidget(this);
    auto* layout = new QVBoxLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;

    FFace = new QComboBox(fields);
    FFace->setObjectName(QStringLiteral("face"));
    FFace->setEditable(true);
    // NoInsert keeps a typed face out of the list. The empty first item means no face, and the
    // system's font families follow the separator after the fallback lists.
    FFace->setInsertPolicy(QComboBox::NoInsert);
    FFace->addItem(QString());
    for (const char* faces : kFaceLists)
        FFace->addItem(QLatin1String(faces));
    FFace->insertSeparator(FFace->count());
    FFace->addItems(QFontDatabase::families());
    FFace->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FFace->setMinimumContentsLength(28);
    FFace->lineEdit()->setPlaceholderText(tr("a font, or a list of them"));

    FSize = new QComboBox(fields);
    FSize->setObjectName(QStringLiteral("size"));
    FSize->setEditable(true);
    FSize->setInsertPolicy(QComboBox::NoInsert);
    // The empty first item leaves the size unset.
    FSize->addItems({QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                     QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                     QStringLiteral("7"), QStringLiteral("+1"), QStringLiteral("+2"),
                     QStringLiteral("-1"), QStringLiteral("-2")});
    FSize->lineEdit()->setPlaceholderText(tr("1 to 7, +1, or a CSS size: 14px, 1.2em"));
    FSize->setToolTip(tr("FONT sizes 1 to 7 (3 is normal), or relative ones such as +1; "
                         "CSS sizes are turned into the nearest FONT size."));

    FColour = new ColourEdit(fields);
    FColour->setObjectName(QStringLiteral("colour"));

    auto* markupRow = new QHBoxLayout;
    FMarkup = new QButtonGroup(this);
    auto* fontTag = new QRadioButton(tr("&FONT tag"), fields);
    fontTag->setObjectName(QStringLiteral("fontTag"));
    auto* span = new QRadioButton(tr("&SPAN with a style attribute"), fields);
    span->setObjectName(QStringLiteral("span"));
    // The button ids are the FontMarkup values, so Fields turns checkedId() straight back into the
    // choice.
    FMarkup->addButton(fontTag, int(FontMarkup::FontTag));
    FMarkup->addButton(span, int(FontMarkup::Span));
    markupRow->addWidget(fontTag);
    markupRow->addWidget(span);
    markupRow->addStretch();

    FText = new QPlainTextEdit(fields);
    FText->setObjectName(QStringLiteral("text"));
    // Tab moves on to the next field instead of typing a tab.
    FText->setTabChangesFocus(true);
    // Three lines of its font high, plus 12 pixels.
    FText->setFixedHeight(FText->fontMetrics().lineSpacing() * 3 + 12);

    form->addRow(tr("F&ace:"), FFace);
    form->addRow(tr("Si&ze:"), FSize);
    form->addRow(tr("&Colour:"), FColour);
    form->addRow(tr("Write as:"), markupRow);
    form->addRow(tr("&Text:"), FText);

    FSample = new QLabel(fields);
    FSample->setObjectName(QStringLiteral("sample"));
    // The sample shows BuildFont's own markup, rendered as rich text.
    FSample->setTextFormat(Qt::RichText);
    FSample->setFrameShape(QFrame::StyledPanel);
    FSample->setAutoFillBackground(true);
    FSample->setBackgroundRole(QPalette::Base);
    FSample->setAlignment(Qt::AlignCenter);
    FSample->setMinimumHeight(FSample->fontMetrics().height() * 4);
    FSample->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    form->addRow(tr("Sample:"), FSample);
    layout->addLayout(form);
    SetFields(fields);
    SetInitialSize(80);

    // Restores the remembered settings; the selection fills the text box.
    FFace->setCurrentText(gLast.face);
    FSize->setCurrentText(gLast.size);
    FColour->setText(gLast.colour);
    FMarkup->button(int(gLast.markup))->setChecked(true);
    FText->setPlainText(selection);

    // ColourEdit's own textChanged is connected here, because WatchFields connects only standard
    // Qt field types.
    connect(FColour, &ColourEdit::textChanged, this, &FontDialog::UpdatePreview);
    // The sample follows the preview, so it is rebuilt whenever UpdatePreview writes new markup.
    connect(Preview(), &QPlainTextEdit::textChanged, this, &FontDialog::ShowSample);
    WatchFields();
    // Called directly because empty markup leaves the preview unchanged, and then no textChanged
    // arrives.
    ShowSample();
}

void FontDialog::ShowSample() {
    // The text without its tags, which the sample does not show.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    FontFields fields = Fields();
    // fields is a copy, so removing tags leaves the dialog's text alone. For example,
    // "<b>Hello</b>\n  world" becomes "Hello world", cut to at most 200 characters.
    const QString text = fields.text.remove(tags).simplified().left(200);
    // The text is escaped because the label reads it as rich text. When no text is left, a stock
    // phrase is shown instead.
    fields.text = text.isEmpty() ? tr("The quick brown fox") : text.toHtmlEscaped();
    FSample->setText(BuildFont(fields));
}

FontFields FontDialog::Fields() const {
    FontFields fields;
    fields.markup = FontMarkup(FMarkup->checkedId());
    fields.face = FFace->currentText();
    fields.size = FSize->currentText();
    fields.colour = FColour->text();
    fields.text = FText->toPlainText();
    return fields;
}

QString FontDialog::Markup() const {
    return BuildFont(Fields());
}

void FontDialog::Remember() const {
    FontFields fields = Fields();
    // With the text cleared, the next opening shows its own selection.
    fields.text.clear();
    gLast = fields;
}

} // namespace brindle::taglib
