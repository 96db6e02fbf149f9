// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FindReplaceDialogs.h"

#include "editor/DocumentWindow.h"
#include "editor/TargetDialog.h"
#include "platform/Commands.h"
#include "platform/Dialogs.h"
#include "platform/RichEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindle {

static_assert(unsigned{foWholeWord} == unsigned{ui::stWholeWord});
static_assert(unsigned{foMatchCase} == unsigned{ui::stMatchCase});

// ----------------------------------------------------------------------------------------
// TSearchDialog

TSearchDialog::TSearchDialog(const QString& caption, QWidget* parent)
    : QDialog(parent), FCaption(caption) {
    setWindowTitle(caption);
    setModal(false);

    FFields = new QGridLayout;
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindText"));
    FindEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    auto* findLabel =
        new QLabel(QCoreApplication::translate("FindReplaceDialogs", "Fi&nd what:"), this);
    findLabel->setBuddy(FindEdit);
    FFields->addWidget(findLabel, 0, 0);
    FFields->addWidget(FindEdit, 0, 1);

    WholeWordBox = new QCheckBox(
        QCoreApplication::translate("FindReplaceDialogs", "Match &whole word only"), this);
    WholeWordBox->setObjectName(QStringLiteral("WholeWord"));
    MatchCaseBox =
        new QCheckBox(QCoreApplication::translate("FindReplaceDialogs", "Match &case"), this);
    MatchCaseBox->setObjectName(QStringLiteral("MatchCase"));

    auto* left = new QVBoxLayout;
    left->addLayout(FFields);
    left->addSpacing(8);
    left->addWidget(WholeWordBox);
    left->addWidget(MatchCaseBox);
    left->addStretch();

    FindNextBtn = AddButton(QCoreApplication::translate("FindReplaceDialogs", "&Find Next"),
                            "FindNext", true);
    FindNextBtn->setDefault(true);
    connect(FindNextBtn, &QPushButton::clicked, this, &TSearchDialog::OnFind);
    CancelBtn =
        AddButton(QCoreApplication::translate("FindReplaceDialogs", "Cancel"), "Cancel", false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FButtons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(FButtons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FindEdit, &QLineEdit::textChanged, this, &TSearchDialog::UpdateButtons);
    UpdateButtons();
}

QPushButton* TSearchDialog::AddButton(const QString& text, const char* name, bool search) {
    if (!FButtons)
        FButtons = new QVBoxLayout;
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    // Buttons added later go before Cancel.
    FButtons->insertWidget(CancelBtn ? FButtons->indexOf(CancelBtn) : FButtons->count(), button);
    if (search) {
        FSearchButtons << button;
        UpdateButtons();
    }
    return button;
}

QString TSearchDialog::FindText() const {
    return FindEdit->text();
}

void TSearchDialog::SetFindText(const QString& text) {
    FindEdit->setText(text);
}

TFindOptions TSearchDialog::Options() const {
    TFindOptions options = 0;
    if (WholeWordBox->isChecked())
        options |= foWholeWord;
    if (MatchCaseBox->isChecked())
        options |= foMatchCase;
    return options;
}

void TSearchDialog::SetOptions(TFindOptions options) {
    WholeWordBox->setChecked(options & foWholeWord);
    MatchCaseBox->setChecked(options & foMatchCase);
}

void TSearchDialog::Execute() {
    show();
    raise();
    activateWindow();
    FocusAndSelectAll(FindEdit);
}

void TSearchDialog::SetDocumentName(const QString& name) {
    FNoDocument = name.isNull();
    setWindowTitle(
        FNoDocument
            ? FCaption
            : QCoreApplication::translate("FindReplaceDialogs", "%1 in %2").arg(FCaption, name));
    UpdateButtons();
}

void TSearchDialog::UpdateButtons() {
    const bool any = !FNoDocument && !FindEdit->text().isEmpty();
    for (QPushButton* button : FSearchButtons)
        button->setEnabled(any);
}

TFindDialog::TFindDialog(QWidget* parent)
    : TSearchDialog(QCoreApplication::translate("FindReplaceDialogs", "Find"), parent) {
    setObjectName(QStringLiteral("FindDialog1"));
}

TReplaceDialog::TReplaceDialog(QWidget* parent)
    : TSearchDialog(QCoreApplication::translate("FindReplaceDialogs", "Replace"), parent) {
    setObjectName(QStringLiteral("ReplaceDialog1"));
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceText"));
    auto* replaceLabel =
        new QLabel(QCoreApplication::translate("FindReplaceDialogs", "Re&place with:"), this);
    replaceLabel->setBuddy(ReplaceEdit);
    FFields->addWidget(replaceLabel, 1, 0);
    FFields->addWidget(ReplaceEdit, 1, 1);
    setTabOrder(FindEdit, ReplaceEdit);
    setTabOrder(ReplaceEdit, WholeWordBox);

    ReplaceBtn =
        AddButton(QCoreApplication::translate("FindReplaceDialogs", "&Replace"), "Replace", true);
    ReplaceAllBtn = AddButton(QCoreApplication::translate("FindReplaceDialogs", "Replace &All"),
                              "ReplaceAll", true);
    setTabOrder(FindNextBtn, ReplaceBtn);
    setTabOrder(ReplaceBtn, ReplaceAllBtn);
    setTabOrder(ReplaceAllBtn, CancelBtn);
    connect(ReplaceBtn, &QPushButton::clicked, this, &TReplaceDialog::OnReplace);
    connect(ReplaceAllBtn, &QPushButton::clicked, this, &TReplaceDialog::OnReplaceAll);
}

QString TReplaceDialog::ReplaceText() const {
    return ReplaceEdit->text();
}

void TReplaceDialog::SetReplaceText(const QString& text) {
    ReplaceEdit->setText(text);
}

// ----------------------------------------------------------------------------------------
// TSearchDialogs

TSearchDialogs::TSearchDialogs(QWidget* parent)
    : QObject(parent), FindDialog1(new TFindDialog(parent)),
      ReplaceDialog1(new TReplaceDialog(parent)) {
    // Each button asks the document as it is at the press.
    auto act = [this](void (TEditForm::*handler)(QObject*), QObject* sender) {
        if (TEditForm* form = FDocument)
            Guarded([&] { (form->*handler)(sender); });
    };
    connect(FindDialog1, &TSearchDialog::OnFind, this,
            [this, act] { act(&TEditForm::FindDialog1Find, FindDialog1); });
    connect(ReplaceDialog1, &TSearchDialog::OnFind, this,
            [this, act] { act(&TEditForm::ReplaceDialog1Find, ReplaceDialog1); });
    connect(ReplaceDialog1, &TReplaceDialog::OnReplace, this,
            [this, act] { act(&TEditForm::ReplaceDialog1Replace, ReplaceDialog1); });
    connect(ReplaceDialog1, &TReplaceDialog::OnReplaceAll, this,
            [this, act] { act(&TEditForm::ReplaceDialog1ReplaceAll, ReplaceDialog1); });
    ShowDocumentName();
}

void TSearchDialogs::SetDocument(TEditForm* form) {
    if (form == FDocument)
        return;
    disconnect(FTitleWatch);
    disconnect(FEndWatch);
    FDocument = form;
    if (form) {
        FTitleWatch =
            connect(form, &QWidget::windowTitleChanged, this, [this] { ShowDocumentName(); });
        // Watched only while it is the document, so its end leaves the dialogs without one.
        FEndWatch = connect(form, &QObject::destroyed, this, [this] { SetDocument(nullptr); });
    }
    ShowDocumentName();
}

void TSearchDialogs::ShowDocumentName() {
    const QString name = FDocument ? FDocument->windowTitle() : QString();
    FindDialog1->SetDocumentName(name);
    ReplaceDialog1->SetDocumentName(name);
}

// ----------------------------------------------------------------------------------------
// Messages

QString NotFoundMessage(const QString& findText, const QString& document) {
    return QCoreApplication::translate("FindReplaceDialogs", "Could not find \"%1\" in %2.")
        .arg(findText, document);
}

void ShowNotFound(const QString& findText, const QString& document, QWidget* parent) {
    ui::ShowError(NotFoundMessage(findText, document), parent);
}

QString ReplacedMessage(int count) {
    return count == 1
               ? QCoreApplication::translate("FindReplaceDialogs", "Replaced 1 occurrence.")
               : QCoreApplication::translate("FindReplaceDialogs", "Replaced %1 occurrences.")
                     .arg(count);
}

void ShowReplaced(int count, QWidget* parent) {
    ui::ShowMessage(ReplacedMessage(count), parent);
}

// ----------------------------------------------------------------------------------------
// TEditorSearch

int32_t TEditorSearch::TextLength() const {
    return FEditor.TextLength();
}

int32_t TEditorSearch::SelStart() const {
    return FEditor.SelStart();
}

int32_t TEditorSearch::SelLength() const {
    return FEditor.SelLength();
}

int32_t TEditorSearch::FindText(const std::u16string& text, int32_t start, int32_t length,
                                TFindOptions options) const {
    return FEditor.FindText(QString::fromStdU16String(text), start, length, options);
}

void TEditorSearch::Select(int32_t start, int32_t length) {
    FEditor.SetSelection(start, length);
}

void TEditorSearch::ReplaceSelection(const std::u16string& text) {
    FEditor.SetSelText(QString::fromStdU16String(text));
}

void TEditorSearch::Focus() {
    FEditor.setFocus();
}

std::vector<int32_t> TEditorSearch::FindAll(const std::u16string& text,
                                            TFindOptions options) const {
    std::vector<int32_t> found;
    if (text.empty())
        return found;
    const QString find = QString::fromStdU16String(text);
    const QString hay = FEditor.Text();
    const Qt::CaseSensitivity cs =
        (options & foMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = hay.indexOf(find, 0, cs); i >= 0;) {
        const qsizetype end = i + find.size();
        if ((options & foWholeWord) &&
            ((i > 0 && isWordChar(hay[i - 1])) || (end < hay.size() && isWordChar(hay[end])))) {
            i = hay.indexOf(find, i + 1, cs);
            continue;
        }
        found.push_back(static_cast<int32_t>(i));
        i = hay.indexOf(find, end, cs);
    }
    return found;
}

void TEditorSearch::ReplaceMatches(const std::vector<int32_t>& matches, int32_t findLength,
                                   const std::u16string& replacement) {
    FEditor.ReplaceMatches(matches, findLength, QString::fromStdU16String(replacement));
}

} // namespace brindle
