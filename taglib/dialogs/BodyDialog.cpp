// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/BodyDialog.h"

#include "taglib/dialogs/Widgets.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brindle::taglib {

namespace {

// The settings of the last tag built, for documents whose tag sets nothing.
BodyFields gLast = [] {
    // The starting default, used until a tag is remembered, is the style markup.
    BodyFields fields;
    fields.markup = BodyMarkup::Style;
    return fields;
}();

} // namespace

BodyDialog::BodyDialog(const QString& document, const QString& documentFileName, QWidget* parent)
    : BuilderDialog(tr("Body Tag Builder"), parent) {
    // Only the tag's own text is passed to ReadBody, cut out by the span's start and length.
    const auto span = FindBodyTag(document);
    if (span) {
        FStart = ReadBody(document.mid(span->start, span->length));
        const bool setsNothing = FStart.background.isEmpty() && FStart.text.isEmpty() &&
                                 FStart.link.isEmpty() && FStart.visited.isEmpty() &&
                                 FStart.active.isEmpty() && FStart.image.isEmpty();
        // A tag that sets none of the six values takes only the last markup choice; everything
        // else read from the tag is kept.
        if (setsNothing)
            FStart.markup = gLast.markup;
    } else {
        // With no body tag, every remembered setting is used.
        FStart = gLast;
    }

    auto* fields = new QWidget(this);
    auto* layout = new QVBoxLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;

    auto* coloursBox = new QGroupBox(tr("Colours"), fields);
    auto* form = new QFormLayout(coloursBox);
    // Each colour edit is named and connected so that editing it refreshes the preview.
    auto colour = [&](const char* name) {
        auto* edit = new ColourEdit(coloursBox);
        edit->setObjectName(QLatin1String(name));
        connect(edit, &ColourEdit::textChanged, this, &BodyDialog::UpdatePreview);
        return edit;
    };
    FBackground = colour("background");
    FText = colour("text");
    FLink = colour("link");
    FVisited = colour("visited");
    FActive = colour("active");
    form->addRow(tr("&Background:"), FBackground);
    form->addRow(tr("&Text:"), FText);
    form->addRow(tr("&Links:"), FLink);
    form->addRow(tr("&Visited links:"), FVisited);
    form->addRow(tr("A&ctive links:"), FActive);

    auto* sampleColumn = new QVBoxLayout;
    FSample = new QLabel(fields);
    FSample->setObjectName(QStringLiteral("sample"));
    FSample->setTextFormat(Qt::RichText);
    FSample->setFrameShape(QFrame::StyledPanel);
    FSample->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FSample->setMargin(8);
    // The sample is about 24 average characters wide.
    FSample->setMinimumWidth(FSample->fontMetrics().averageCharWidth() * 24);
    FSample->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    sampleColumn->addWidget(new QLabel(tr("Sample:"), fields));
    sampleColumn->addWidget(FSample, 1);
    top->addWidget(coloursBox, 1);
    top->addLayout(sampleColumn);

    auto* pageForm = new QFormLayout;
    FImage =
        new UrlEdit(tr("Choose a Background Picture"),
                    tr("Pictures (*.png *.jpg *.jpeg *.gif *.svg *.webp);;All files (*)"), fields);
    FImage->setObjectName(QStringLiteral("image"));
    FImage->SetDocumentFolder(DocumentFolder(documentFileName));
    FImage->Edit()->setPlaceholderText(tr("a picture behind the page"));
    pageForm->addRow(tr("Background &picture:"), FImage);

    FMarkup = new QButtonGroup(this);
    auto* attributes = new QRadioButton(tr("&Attributes (bgcolor, text...)"), fields);
    attributes->setObjectName(QStringLiteral("attributes"));
    auto* style = new QRadioButton(tr("&Style attribute"), fields);
    style->setObjectName(QStringLiteral("style"));
    // The button ids are the BodyMarkup values, so checkedId in Fields converts straight back, and
    // FStart.markup selects its button below.
    FMarkup->addButton(attributes, int(BodyMarkup::Attributes));
    FMarkup->addButton(style, int(BodyMarkup::Style));
    auto* markupRow = new QHBoxLayout;
    markupRow->addWidget(attributes);
    markupRow->addWidget(style);
    markupRow->addStretch();
    pageForm->addRow(tr("Write as:"), markupRow);
    pageForm->addRow(QString(), HintLabel(tr("A style attribute cannot set link colours: "
                                             "they stay attributes."),
                                          fields));

    layout->addLayout(top);
    layout->addLayout(pageForm);
    // The warning appears only when FindBodyTag found no tag.
    if (!span) {
        auto* missing = WarningLabel(tr("The document has no BODY start tag to replace."), fields);
        missing->setObjectName(QStringLiteral("noBody"));
        layout->addWidget(missing);
    }
    SetFields(fields);
    SetInitialSize(86);

    FBackground->setText(FStart.background);
    FText->setText(FStart.text);
    FLink->setText(FStart.link);
    FVisited->setText(FStart.visited);
    FActive->setText(FStart.active);
    FImage->setText(FStart.image);
    FMarkup->button(int(FStart.markup))->setChecked(true);

    connect(FImage, &UrlEdit::textChanged, this, &BodyDialog::UpdatePreview);
    // The sample is redrawn each time the preview text changes, so it follows every update.
    connect(Preview(), &QPlainTextEdit::textChanged, this, &BodyDialog::ShowSample);
    WatchFields();
    // The first sample is drawn here, once the fields hold FStart's values.
    ShowSample();
}

void BodyDialog::ShowSample() {
    const BodyFields f = Fields();
    auto colour = [](const QString& text, const char* fallback) {
        // Empty or unreadable colours show fixed fallbacks, e.g. an empty text colour shows
        // #000000; valid ones are shown as #rrggbb.
        const QColor c = QColor::fromString(text);
        return c.isValid() ? c.name() : QString::fromLatin1(fallback);
    };
    FSample->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; }").arg(colour(f.background, "#ffffff")));
    FSample->setText(QStringLiteral("<span style=\"color: %1\">%2</span><br><br>"
                                    "<span style=\"color: %3; text-decoration: underline\">"
                                    "%4</span><br>"
                                    "<span style=\"color: %5; text-decoration: underline\">"
                                    "%6</span><br>"
                                    "<span style=\"color: %7; text-decoration: underline\">"
                                    "%8</span>")
                         .arg(colour(f.text, "#000000"), tr("Text of the page"),
                              colour(f.link, "#0000ee"), tr("A link"), colour(f.visited, "#551a8b"),
                              tr("A visited link"), colour(f.active, "#ee0000"),
                              tr("An active link")));
}

BodyFields BodyDialog::Fields() const {
    // Starting from FStart carries over what the dialog does not edit, such as the other
    // attributes and declarations read from the tag.
    BodyFields fields = FStart;
    fields.markup = BodyMarkup(FMarkup->checkedId());
    fields.background = FBackground->text();
    fields.text = FText->text();
    fields.link = FLink->text();
    fields.visited = FVisited->text();
    fields.active = FActive->text();
    fields.image = FImage->text();
    return fields;
}

QString BodyDialog::Markup() const {
    return BuildBody(Fields());
}

void BodyDialog::Remember() const {
    BodyFields fields = Fields();
    // Other attributes and declarations come from one document's tag. They are cleared so that a
    // later document without its own values does not receive them.
    fields.otherAttributes.clear();
    fields.otherDeclarations.clear();
    gLast = fields;
}

} // namespace brindle::taglib
