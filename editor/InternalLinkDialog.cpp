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

TInternalDlg* InternalDlg = nullptr;

namespace {

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f';
}

bool SameLetters(const std::string& word, const char* lower) {
    size_t i = 0;
    for (; lower[i]; ++i) {
        if (i == word.size())
            return false;
        char ch = word[i];
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        if (ch != lower[i])
            return false;
    }
    return i == word.size();
}

} // namespace

std::vector<std::string> TargetNamesOf(const std::string& tagText) {
    std::vector<std::string> names;
    const size_t n = tagText.size();
    size_t i = 0;
    while (i < n && !IsBlank(tagText[i]) && tagText[i] != '/')
        ++i;
    const bool anchor = SameLetters(tagText.substr(0, i), "a");
    while (i < n) {
        while (i < n && (IsBlank(tagText[i]) || tagText[i] == '/'))
            ++i;
        const size_t nameStart = i;
        while (i < n && !IsBlank(tagText[i]) && tagText[i] != '=' && tagText[i] != '/')
            ++i;
        const std::string attribute = tagText.substr(nameStart, i - nameStart);
        size_t j = i;
        while (j < n && IsBlank(tagText[j]))
            ++j;
        std::string value;
        if (j < n && tagText[j] == '=') {
            ++j;
            while (j < n && IsBlank(tagText[j]))
                ++j;
            size_t from = j;
            size_t to;
            if (j < n && (tagText[j] == '"' || tagText[j] == '\'')) {
                // A value left open runs to the end of the tag.
                ++from;
                to = std::min(tagText.find(tagText[j], from), n);
                j = to < n ? to + 1 : n;
            } else {
                to = from;
                while (to < n && !IsBlank(tagText[to]))
                    ++to;
                j = to;
            }
            value = tagText.substr(from, to - from);
            i = j;
        } else if (attribute.empty()) {
            ++i; // a stray "=" or quote
            continue;
        }
        if (!value.empty() &&
            (SameLetters(attribute, "id") || (anchor && SameLetters(attribute, "name"))))
            names.push_back(value);
    }
    return names;
}

TInternalDlg::TInternalDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InternalDlg"));
    setWindowTitle(QCoreApplication::translate("InternalLinkDialog", "Select Target ID"));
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

    yfsParser1.ParserType = ptHtml;
    yfsParser1.OnParse = [this](TCustomParser* sender, uint8_t token, bool& abort) {
        yfsParser1Parse(sender, token, abort);
    };
}

void TInternalDlg::LoadTargets(TMemoryStream& stream) {
    ListBox1->clear();
    FListed.clear();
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
    TMemoryStream stream(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    LoadTargets(stream);
}

void TInternalDlg::yfsParser1Parse(TCustomParser* Sender, uint8_t Token, bool&) {
    if (Token != tkTag)
        return;
    for (const std::string& name : TargetNamesOf(Sender->TokenText())) {
        if (FListed.insert(name).second)
            ListBox1->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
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
