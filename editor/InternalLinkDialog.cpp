// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/InternalLinkDialog.h"

#include "editor/TargetDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brindle {

// The one dialog that the document windows share. It starts null, and it must point at a dialog
// before anything calls through it, as the Internal Link command in the document window does.
TInternalDlg* InternalDlg = nullptr;

TInternalDlg::TInternalDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InternalDlg"));
    setWindowTitle(QCoreApplication::translate("InternalLinkDialog", "Select Target ID"));
    // Only the title bar and the close button are kept, with no minimise or maximise buttons,
    // which suits the fixed size set below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 =
        new QLabel(QCoreApplication::translate("InternalLinkDialog", "Hypertext Target ID"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setSortingEnabled(false);
    ListBox1->setUniformItemSizes(true);
    Label1->setBuddy(ListBox1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QCoreApplication::translate("InternalLinkDialog", "Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The tab order runs from OK to Cancel and then to the list. showEvent still gives the list
    // the first focus.
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, ListBox1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 12, 9, 8);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    // A fixed border: the size the controls need, at least the designed one.
    setFixedSize(QSize(308, 214).expandedTo(minimumSizeHint()));

    // The parser reads HTML tokens. Each token reaches yfsParser1Parse through OnParse, and that
    // is where LoadTargets gets its list.
    yfsParser1.ParserType = ptHtml;
    yfsParser1.OnParse = [this](TCustomParser* sender, uint8_t token, bool& abort) {
        yfsParser1Parse(sender, token, abort);
    };
}

void TInternalDlg::LoadTargets(TMemoryStream& stream) {
    ListBox1->clear();
    FListed.clear();
    // SelectFirst's destructor runs whenever LoadTargets leaves, including when ParseStream
    // throws. So when the tokenizer fails, the first target found before the error is still
    // selected.
    struct SelectFirst {
        QListWidget* list;
        ~SelectFirst() {
            if (list->count() > 0)
                list->setCurrentRow(0);
        }
    } selectFirst{ListBox1};
    yfsParser1.ParseStream(stream);
}

void TInternalDlg::LoadTargets(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The stream holds its own std::string copy of the UTF-8 bytes, and the stream lives only for
    // this call.
    TMemoryStream stream(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    LoadTargets(stream);
}

void TInternalDlg::yfsParser1Parse(TCustomParser* Sender, uint8_t Token, bool&) {
    if (Token != tkTag)
        return;
    // FListed lists a name only the first time insert succeeds. A NAME="x" followed by a later
    // id="x" gives one "x" row.
    for (const std::string& name : TargetNamesOf(Sender->TokenText())) {
        if (FListed.insert(name).second)
            ListBox1->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
}

int TInternalDlg::ItemIndex() const {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // This reads the selected items rather than the current row, because a row can be current
    // without being selected, and then the result is -1.
    return selected.isEmpty() ? -1 : ListBox1->row(selected.front());
}

void TInternalDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred each time it is shown, after the base class has handled the event. The
    // list takes focus, so the arrow keys pick a target at once.
    CentreOnScreen(this);
    ListBox1->setFocus();
}

} // namespace brindle
