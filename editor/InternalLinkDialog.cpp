// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/InternalLinkDialog.h"

#include "editor/TargetDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindle {

TInternalDlg* InternalDlg = nullptr;

bool TargetNameOf(const std::string& tokenText, std::string& name) {
    std::string upper = tokenText;
    for (char& ch : upper) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    const size_t at = upper.find("A NAME=");
    if (at == std::string::npos)
        return false;
    const size_t open = tokenText.find('"');
    const size_t close = open == std::string::npos ? open : tokenText.find('"', open + 1);
    if (close != std::string::npos) {
        name = tokenText.substr(open + 1, close - open - 1);
        return true;
    }
    // An unquoted name, one in single quotes, or one whose closing quote is missing.
    size_t from = at + 7;
    size_t to;
    if (from < tokenText.size() && (tokenText[from] == '\'' || tokenText[from] == '"')) {
        to = tokenText.find(tokenText[from], from + 1);
        ++from;
    } else {
        to = tokenText.find_first_of(" \t\r\n>", from);
    }
    if (to == std::string::npos)
        to = tokenText.size();
    name = tokenText.substr(from, to - from);
    return !name.empty();
}

TInternalDlg::TInternalDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InternalDlg"));
    setWindowTitle(QCoreApplication::translate("InternalLinkDialog", "Select Target ID"));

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
    setMinimumSize(308, 214);
    resize(308, 214);

    yfsParser1.ParserType = ptHtml;
    yfsParser1.OnParse = [this](TCustomParser* sender, uint8_t token, bool& abort) {
        yfsParser1Parse(sender, token, abort);
    };
}

void TInternalDlg::LoadTargets(TMemoryStream& stream) {
    ListBox1->clear();
    yfsParser1.ParseStream(stream);
}

void TInternalDlg::LoadTargets(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    TMemoryStream stream(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    LoadTargets(stream);
}

void TInternalDlg::yfsParser1Parse(TCustomParser* Sender, uint8_t, bool&) {
    std::string name;
    if (TargetNameOf(Sender->TokenText(), name))
        ListBox1->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

int TInternalDlg::ItemIndex() const {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : ListBox1->row(selected.front());
}

void TInternalDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
    ListBox1->setFocus();
}

} // namespace brindle
