// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/BuilderDialog.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>

namespace brindle::taglib {

namespace {

class MarkupHighlighter : public QSyntaxHighlighter {
public:
    explicit MarkupHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
        FTag.setFontWeight(QFont::Bold);
        FEntity.setForeground(QColor(0x00, 0x80, 0x00));
        FComment.setForeground(QColor(0x00, 0x00, 0x80));
        FComment.setFontItalic(true);
    }

protected:
    // Block states: 0 plain, 1 inside a tag, 2 inside a comment.
    void highlightBlock(const QString& text) override {
        static const QRegularExpression entity(
            QStringLiteral("&(?:[A-Za-z][A-Za-z0-9]*|#[0-9]+|#[xX][0-9A-Fa-f]+);?"));
        int state = std::max(previousBlockState(), 0);
        qsizetype i = 0;
        while (i < text.size()) {
            if (state == 2) {
                const qsizetype end = text.indexOf(QStringLiteral("-->"), i);
                const qsizetype stop = end < 0 ? text.size() : end + 3;
                setFormat(int(i), int(stop - i), FComment);
                i = stop;
                if (end >= 0)
                    state = 0;
            } else if (state == 1) {
                const qsizetype end = text.indexOf(u'>', i);
                const qsizetype stop = end < 0 ? text.size() : end + 1;
                setFormat(int(i), int(stop - i), FTag);
                i = stop;
                if (end >= 0)
                    state = 0;
            } else if (text.mid(i, 4) == u"<!--") {
                state = 2;
            } else if (text[i] == u'<' && i + 1 < text.size() &&
                       (text[i + 1].isLetter() || text[i + 1] == u'/' || text[i + 1] == u'!')) {
                state = 1;
            } else if (text[i] == u'&') {
                const auto match = entity.match(text, i, QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchorAtOffsetMatchOption);
                const qsizetype length = match.hasMatch() ? match.capturedLength() : 1;
                if (match.hasMatch())
                    setFormat(int(i), int(length), FEntity);
                i += length;
            } else {
                ++i;
            }
        }
        setCurrentBlockState(state);
    }

private:
    QTextCharFormat FTag;
    QTextCharFormat FEntity;
    QTextCharFormat FComment;
};

} // namespace

void HighlightMarkup(QPlainTextEdit* edit) {
    new MarkupHighlighter(edit->document());
}

QLabel* HintLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* WarningLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xB0, 0x50, 0x00));
    label->setPalette(palette);
    return label;
}

BuilderDialog::BuilderDialog(const QString& title, QWidget* parent)
    : QDialog(parent), FLayout(new QVBoxLayout(this)), FPreview(new QPlainTextEdit(this)),
      FButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setWindowTitle(title);
    setSizeGripEnabled(true);

    auto* previewLabel = new QLabel(tr("Pre&view"), this);
    previewLabel->setBuddy(FPreview);
    FPreview->setObjectName(QStringLiteral("preview"));
    FPreview->setReadOnly(true);
    FPreview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FPreview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FPreview->setMinimumHeight(FPreview->fontMetrics().lineSpacing() * 5 + 12);
    FPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    HighlightMarkup(FPreview);

    FLayout->addWidget(previewLabel);
    FLayout->addWidget(FPreview, 1);
    FLayout->addWidget(FButtons);
    connect(FButtons, &QDialogButtonBox::accepted, this, &BuilderDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &BuilderDialog::reject);
}

BuilderDialog::~BuilderDialog() {
    // The fields are deleted after the dialog's own parts: none of them may still reach the
    // dialog through a signal on its way out.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void BuilderDialog::SetFields(QWidget* fields, int stretch) {
    FLayout->insertWidget(0, fields, stretch);
}

void BuilderDialog::SetInitialSize(int characters, int lines) {
    const QSize hint = sizeHint();
    resize(std::max(hint.width(), fontMetrics().averageCharWidth() * characters),
           std::max(hint.height(), fontMetrics().lineSpacing() * lines));
}

void BuilderDialog::WatchFields() {
    for (auto* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, &BuilderDialog::UpdatePreview);
    for (auto* edit : findChildren<QPlainTextEdit*>()) {
        if (edit != FPreview)
            connect(edit, &QPlainTextEdit::textChanged, this, &BuilderDialog::UpdatePreview);
    }
    for (auto* box : findChildren<QComboBox*>())
        connect(box, &QComboBox::currentTextChanged, this, &BuilderDialog::UpdatePreview);
    for (auto* spin : findChildren<QSpinBox*>())
        connect(spin, &QSpinBox::valueChanged, this, &BuilderDialog::UpdatePreview);
    for (auto* button : findChildren<QAbstractButton*>()) {
        if (button->isCheckable())
            connect(button, &QAbstractButton::toggled, this, &BuilderDialog::UpdatePreview);
    }
    UpdatePreview();
}

void BuilderDialog::UpdatePreview() {
    const QString markup = Markup();
    if (FPreview->toPlainText() != markup)
        FPreview->setPlainText(markup);
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(!markup.isEmpty());
}

void BuilderDialog::accept() {
    if (Validate())
        QDialog::accept();
}

} // namespace brindle::taglib
