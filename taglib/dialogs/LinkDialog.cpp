// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/LinkDialog.h"

#include "taglib/dialogs/Host.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace brindle::taglib {

namespace {

// The target and rel start empty for each link unless the writer keeps them.
struct LinkSettings {
    // Whether target and rel carry over to the next link dialog; Remember sets it from the check
    // box.
    bool keep = false;
    // Applied by the constructor only when keep is set; Remember empties it when keep is off.
    QString target;
    QString rel;
    // Set by BrowseFile to the folder of the last chosen file, whatever keep says, and used as the
    // start folder when the address names no local file.
    QString folder; // where the file button last looked
};
// One copy for the whole program, shared by every link dialog and kept between them.
LinkSettings gLast;

// What a selection that is itself an address stands for.
std::optional<LinkKind> AddressKind(const QString& text) {
    static const QRegularExpression email(QStringLiteral("^(?:mailto:)?[^@\\s<>\"]+@[^@\\s<>\"]+"
                                                         "\\.[^@\\s<>\"]+$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression web(QStringLiteral("^(?:https?://|ftp://|www\\.)\\S+$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression phone(QStringLiteral("^(?:tel:\\s*)?\\+?[0-9][0-9 ()./-]{5,}$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (email.match(text).hasMatch())
        return LinkKind::Email;
    if (web.match(text).hasMatch())
        return LinkKind::Address;
    if (phone.match(text).hasMatch())
        return LinkKind::Phone;
    return std::nullopt;
}

// With NoInsert, typed text stays in currentText but is never added to the list, so the field can
// hold any value beside the offered ones.
QComboBox* EditableChoices(const char* name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // Without this, pressing Enter would add each typed address to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

} // namespace

// Builds the form, picks the kind from the selection, restores the remembered target and rel, and
// only then connects signals. The initial state is therefore set by an explicit KindChanged call
// rather than by the signals.
LinkDialog::LinkDialog(const QString& selection, const QString& documentFileName,
                       const QString& document, QWidget* parent)
    : BuilderDialog(tr("Link Builder"), parent), FFolder(DocumentFolder(documentFileName)) {
    auto* fields = new QWidget(this);
    FForm = new QFormLayout(fields);
    FForm->setContentsMargins(0, 0, 0, 0);

    FKind = new QButtonGroup(this);
    auto* kindRow = new QHBoxLayout;
    const struct {
        LinkKind kind;
        const char* name;
        QString text;
    } kinds[] = {
        {LinkKind::Address, "webAddress", tr("&Page, file or anchor")},
        {LinkKind::Email, "email", tr("&E-mail")},
        {LinkKind::Phone, "phone", tr("Telep&hone")},
    };
    for (const auto& kind : kinds) {
        auto* button = new QRadioButton(kind.text, fields);
        button->setObjectName(QLatin1String(kind.name));
        // The button id is the LinkKind value, so KindChanged and Fields turn checkedId straight
        // back into a LinkKind.
        FKind->addButton(button, int(kind.kind));
        kindRow->addWidget(button);
    }
    kindRow->addStretch();

    FAddress = EditableChoices("address", {}, fields);
    // The document's anchors are offered as choices; an index of -1 then leaves the field empty
    // instead of showing the first anchor.
    FAddress->addItems(DocumentAnchors(document));
    FAddress->setCurrentIndex(-1);
    FAddress->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FAddress->setMinimumContentsLength(36);
    FFile = new QPushButton(tr("&File..."), fields);
    FFile->setObjectName(QStringLiteral("file"));
    FFile->setToolTip(FFolder.isEmpty()
                          ? tr("Link to a file")
                          : tr("Link to a file, written relative to the document's folder"));
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(FAddress, 1);
    addressRow->addWidget(FFile);
    FAddressLabel = new QLabel(fields);
    FAddressLabel->setBuddy(FAddress);

    FSubject = new QLineEdit(fields);
    FSubject->setObjectName(QStringLiteral("subject"));
    FBody = new QPlainTextEdit(fields);
    FBody->setObjectName(QStringLiteral("body"));
    FBody->setTabChangesFocus(true);
    // Three text lines plus 12 pixels for the frame; the text field below uses two.
    FBody->setFixedHeight(FBody->fontMetrics().lineSpacing() * 3 + 12);

    FText = new QPlainTextEdit(fields);
    FText->setObjectName(QStringLiteral("text"));
    FText->setTabChangesFocus(true);
    FText->setFixedHeight(FText->fontMetrics().lineSpacing() * 2 + 12);
    FText->setPlaceholderText(tr("the address, when left empty"));
    FTitle = new QLineEdit(fields);
    FTitle->setObjectName(QStringLiteral("title"));
    FTitle->setPlaceholderText(tr("shown when the mouse rests on the link"));
    FTarget = EditableChoices("target",
                              {QString(), QStringLiteral("_blank"), QStringLiteral("_self"),
                               QStringLiteral("_parent"), QStringLiteral("_top")},
                              fields);
    FTarget->lineEdit()->setPlaceholderText(tr("the same window"));
    FRel = EditableChoices("rel",
                           {QString(), QStringLiteral("noopener"), QStringLiteral("noreferrer"),
                            QStringLiteral("noopener noreferrer"), QStringLiteral("nofollow"),
                            QStringLiteral("external")},
                           fields);
    FKeep = new QCheckBox(tr("&Keep target and rel for the next links"), fields);
    FKeep->setObjectName(QStringLiteral("keep"));

    FForm->addRow(tr("Link to:"), kindRow);
    FForm->addRow(FAddressLabel, addressRow);
    FForm->addRow(tr("&Subject:"), FSubject);
    FForm->addRow(tr("&Message:"), FBody);
    FForm->addRow(tr("Te&xt:"), FText);
    FForm->addRow(tr("&Title:"), FTitle);
    FForm->addRow(tr("Tar&get:"), FTarget);
    FForm->addRow(tr("&Rel:"), FRel);
    FForm->addRow(QString(), FKeep);
    SetFields(fields);

    LinkKind kind = LinkKind::Address;
    const QString trimmed = selection.trimmed();
    // A selection that is itself an address picks the kind and fills the address. Otherwise the
    // kind is Address and the field stays empty. Either way the untrimmed selection becomes the
    // link text.
    if (const auto given = AddressKind(trimmed)) {
        kind = *given;
        FAddress->setCurrentText(trimmed);
    }
    FKind->button(int(kind))->setChecked(true);
    FText->setPlainText(selection);
    FKeep->setChecked(gLast.keep);
    if (gLast.keep) {
        FTarget->setCurrentText(gLast.target);
        FRel->setCurrentText(gLast.rel);
    }
    KindChanged();
    SetInitialSize(80);

    // idToggled fires for the button turned off as well as the one turned on; handling only "on"
    // runs KindChanged once per switch.
    connect(FKind, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            KindChanged();
    });
    connect(FFile, &QPushButton::clicked, this, &LinkDialog::BrowseFile);
    WatchFields();
}

// Subject and message rows show only for e-mail, and the file button only for page addresses. The
// hidden widgets keep their text.
void LinkDialog::KindChanged() {
    const auto kind = LinkKind(FKind->checkedId());
    FForm->setRowVisible(FSubject, kind == LinkKind::Email);
    FForm->setRowVisible(FBody, kind == LinkKind::Email);
    FFile->setVisible(kind == LinkKind::Address);
    switch (kind) {
    case LinkKind::Address:
        FAddressLabel->setText(tr("&Address:"));
        FAddress->lineEdit()->setPlaceholderText(tr("https://..., a file, or #anchor"));
        break;
    case LinkKind::Email:
        FAddressLabel->setText(tr("&Address:"));
        FAddress->lineEdit()->setPlaceholderText(tr("name@example.com"));
        break;
    case LinkKind::Phone:
        FAddressLabel->setText(tr("&Number:"));
        FAddress->lineEdit()->setPlaceholderText(tr("+44 20 7946 0018"));
        break;
    }
}

// The start folder is the local file the address already names, else the last folder browsed, else
// the document's folder. A cancelled dialog changes neither the address nor the remembered folder.
void LinkDialog::BrowseFile() {
    QString start = LocalFileOf(FAddress->currentText(), FFolder);
    if (start.isEmpty())
        start = !gLast.folder.isEmpty() ? gLast.folder : FFolder;
    const QString file = OpenFileName(this, tr("Link to a File"), start,
                                      tr("Web pages (*.htm *.html *.php *.asp);;All files (*)"));
    if (file.isEmpty())
        return;
    gLast.folder = QFileInfo(file).absolutePath();
    // FileUrl writes the path relative to FFolder; for an untitled document FFolder is empty.
    FAddress->setCurrentText(FileUrl(file, FFolder));
}

LinkFields LinkDialog::Fields() const {
    LinkFields fields;
    fields.kind = LinkKind(FKind->checkedId());
    fields.address = FAddress->currentText();
    // Subject and body are read only for e-mail, so text left in the hidden rows after switching
    // kind never reaches the link.
    if (fields.kind == LinkKind::Email) {
        fields.subject = FSubject->text();
        fields.body = FBody->toPlainText();
    }
    fields.text = FText->toPlainText();
    fields.title = FTitle->text();
    fields.target = FTarget->currentText();
    fields.rel = FRel->currentText();
    return fields;
}

QString LinkDialog::Markup() const {
    // An address of only spaces gives no markup at all, and BuildLink is not called.
    if (FAddress->currentText().trimmed().isEmpty())
        return {};
    return BuildLink(Fields());
}

void LinkDialog::Remember() const {
    // Only target and rel are affected; the browse folder is kept either way.
    gLast.keep = FKeep->isChecked();
    gLast.target = gLast.keep ? FTarget->currentText() : QString();
    gLast.rel = gLast.keep ? FRel->currentText() : QString();
}

} // namespace brindle::taglib
