// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/MetaDialog.h"

#include "taglib/dialogs/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brindle::taglib {

namespace {

// Starts with UTF-8 and the device-width viewport, so the first dialog offers them; after that,
// Remember replaces the whole set.
MetaFields gLast = [] {
    MetaFields fields;
    fields.charset = QStringLiteral("UTF-8");
    fields.viewport = QStringLiteral("width=device-width, initial-scale=1");
    return fields;
}();

// For the two fixed choices, index and follow, index 0 stands for true in both Show and Fields.
QComboBox* Choices(const char* name, const QStringList& items, bool editable, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

// The clear button lets a field be emptied, which leaves its tag out.
QLineEdit* TextField(const char* name, const QString& placeholder, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    edit->setClearButtonEnabled(true);
    return edit;
}

} // namespace

// Shows the meta tags read from the selection, or the remembered ones when none are read. LeaveOut
// then empties and marks every field whose tag is already on the rest of the page. Show must come
// before LeaveOut, or the remembered values would refill fields the page already has.
MetaDialog::MetaDialog(const QString& selection, const QString& document, QWidget* parent)
    : BuilderDialog(tr("Meta Tag Builder"), parent) {
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("tabs"));

    auto* page = new QWidget(FTabs);
    auto* form = new QFormLayout(page);
    FCharset = Choices("charset",
                       {QString(), QStringLiteral("UTF-8"), QStringLiteral("ISO-8859-1"),
                        QStringLiteral("windows-1252")},
                       true, page);
    FViewport = Choices("viewport",
                        {QString(), QStringLiteral("width=device-width, initial-scale=1"),
                         QStringLiteral("width=device-width")},
                        true, page);
    FDescription =
        TextField("description", tr("a sentence or two shown under the page's link"), page);
    FKeywords = TextField("keywords", tr("words separated by commas"), page);
    FAuthor = TextField("author", QString(), page);

    FRobots = new QCheckBox(tr("Ro&bots:"), page);
    FRobots->setObjectName(QStringLiteral("robots"));
    FIndex = Choices("index", {QStringLiteral("index"), QStringLiteral("noindex")}, false, page);
    FFollow =
        Choices("follow", {QStringLiteral("follow"), QStringLiteral("nofollow")}, false, page);
    auto* robotsRow = new QHBoxLayout;
    robotsRow->addWidget(FIndex);
    robotsRow->addWidget(FFollow);
    robotsRow->addStretch();

    FThemeColour = new ColourEdit(page);
    FThemeColour->setObjectName(QStringLiteral("themeColour"));
    FReferrer = Choices(
        "referrer",
        {QString(), QStringLiteral("no-referrer"), QStringLiteral("no-referrer-when-downgrade"),
         QStringLiteral("origin"), QStringLiteral("origin-when-cross-origin"),
         QStringLiteral("same-origin"), QStringLiteral("strict-origin"),
         QStringLiteral("strict-origin-when-cross-origin"), QStringLiteral("unsafe-url")},
        true, page);

    FRefresh = new QCheckBox(tr("Re&fresh:"), page);
    FRefresh->setObjectName(QStringLiteral("refresh"));
    FRefreshSeconds = new QSpinBox(page);
    FRefreshSeconds->setObjectName(QStringLiteral("refreshSeconds"));
    // Zero to 86400 seconds, which is one day.
    FRefreshSeconds->setRange(0, 86400);
    FRefreshSeconds->setSuffix(tr(" s"));
    FRefreshUrl = TextField("refreshUrl", tr("this page, or go to this address"), page);
    auto* refreshRow = new QHBoxLayout;
    refreshRow->addWidget(FRefreshSeconds);
    refreshRow->addWidget(FRefreshUrl, 1);

    FGenerator = TextField("generator", QString(), page);

    // Each field with a note beside it, shown when the page has the field's tag.
    auto noted = [this](QWidget* field, QLayout* row = nullptr) {
        auto* note = new QLabel(tr("(already in the page)"), field->parentWidget());
        note->setObjectName(field->objectName() + QStringLiteral("Note"));
        note->setVisible(false);
        FNotes.insert(field, note);
        auto* line = new QHBoxLayout;
        if (row)
            line->addLayout(row, 1);
        else
            line->addWidget(field, 1);
        line->addWidget(note);
        return line;
    };
    // A label whose Alt key reaches its field, which sits in a row of its own.
    auto label = [](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, field->parentWidget());
        label->setBuddy(field);
        return label;
    };
    form->addRow(label(tr("C&haracter set:"), FCharset), noted(FCharset));
    form->addRow(label(tr("V&iewport:"), FViewport), noted(FViewport));
    form->addRow(label(tr("&Description:"), FDescription), noted(FDescription));
    form->addRow(label(tr("&Keywords:"), FKeywords), noted(FKeywords));
    form->addRow(label(tr("&Author:"), FAuthor), noted(FAuthor));
    // The check box is its own label, and the whole options row is passed so the note sits after
    // it.
    form->addRow(FRobots, noted(FRobots, robotsRow));
    form->addRow(label(tr("&Theme colour:"), FThemeColour), noted(FThemeColour));
    form->addRow(label(tr("&Referrer:"), FReferrer), noted(FReferrer));
    form->addRow(FRefresh, noted(FRefresh, refreshRow));
    form->addRow(label(tr("&Generator:"), FGenerator), noted(FGenerator));
    FTabs->addTab(page, tr("&Page"));

    auto* social = new QWidget(FTabs);
    auto* socialForm = new QFormLayout(social);
    FOgTitle = TextField("ogTitle", tr("the title shown when the page is shared"), social);
    FOgType = Choices("ogType",
                      {QString(), QStringLiteral("website"), QStringLiteral("article"),
                       QStringLiteral("profile"), QStringLiteral("book"),
                       QStringLiteral("video.movie"), QStringLiteral("music.song")},
                      true, social);
    FOgUrl = TextField("ogUrl", tr("the page's canonical address"), social);
    FOgImage = TextField("ogImage", tr("the full address of a picture"), social);
    FOgDescription = TextField("ogDescription", QString(), social);
    FTwitterCard =
        Choices("twitterCard",
                {QString(), QStringLiteral("summary"), QStringLiteral("summary_large_image"),
                 QStringLiteral("app"), QStringLiteral("player")},
                true, social);
    socialForm->addRow(label(QStringLiteral("og:tit&le:"), FOgTitle), noted(FOgTitle));
    socialForm->addRow(label(QStringLiteral("og:t&ype:"), FOgType), noted(FOgType));
    socialForm->addRow(label(QStringLiteral("og:&url:"), FOgUrl), noted(FOgUrl));
    socialForm->addRow(label(QStringLiteral("og:i&mage:"), FOgImage), noted(FOgImage));
    socialForm->addRow(label(QStringLiteral("og:descriptio&n:"), FOgDescription),
                       noted(FOgDescription));
    socialForm->addRow(label(QStringLiteral("twitter:&card:"), FTwitterCard), noted(FTwitterCard));
    socialForm->addRow(HintLabel(tr("Shared links show the title, description and picture "
                                    "given here. Addresses should be absolute."),
                                 social));
    FTabs->addTab(social, tr("&Open Graph / Twitter"));

    SetFields(FTabs);
    SetInitialSize(84);

    MetaFields read;
    // ReadMeta returns true when it reads tags from the selection.
    Show(ReadMeta(selection, read) ? read : gLast);
    // The rest of the page: what it has already is not offered again.
    QString rest = document;
    // Only the first place where the selection occurs is cut out, so tags inside the selection do
    // not count as already on the page.
    if (!selection.isEmpty()) {
        const qsizetype at = rest.indexOf(selection);
        if (at >= 0)
            rest.remove(at, selection.size());
    }
    MetaFields onPage;
    if (ReadMeta(rest, onPage))
        LeaveOut(onPage);
    // Connected only after Show and LeaveOut, which call EnableOptions themselves.
    connect(FRobots, &QCheckBox::toggled, this, &MetaDialog::EnableOptions);
    connect(FRefresh, &QCheckBox::toggled, this, &MetaDialog::EnableOptions);
    connect(FThemeColour, &ColourEdit::textChanged, this, &MetaDialog::UpdatePreview);
    WatchFields();
}

// Fills every widget from one set of fields. It ends with EnableOptions because the check boxes
// may be set before their signals are connected.
void MetaDialog::Show(const MetaFields& f) {
    FCharset->setCurrentText(f.charset);
    FViewport->setCurrentText(f.viewport);
    FDescription->setText(f.description);
    FKeywords->setText(f.keywords);
    FAuthor->setText(f.author);
    FRobots->setChecked(f.robots);
    FIndex->setCurrentIndex(f.index ? 0 : 1);
    FFollow->setCurrentIndex(f.follow ? 0 : 1);
    FThemeColour->setText(f.themeColour);
    FReferrer->setCurrentText(f.referrer);
    FRefresh->setChecked(f.refresh);
    FRefreshSeconds->setValue(f.refreshSeconds);
    FRefreshUrl->setText(f.refreshUrl);
    FGenerator->setText(f.generator);
    FOgTitle->setText(f.ogTitle);
    FOgType->setCurrentText(f.ogType);
    FOgUrl->setText(f.ogUrl);
    FOgImage->setText(f.ogImage);
    FOgDescription->setText(f.ogDescription);
    FTwitterCard->setCurrentText(f.twitterCard);
    EnableOptions();
}

// Clears each field whose tag the page already has, by widget type, and shows its note; fields the
// page lacks are left as they are. The two flags recorded here are read again by Markup and
// Remember.
void MetaDialog::LeaveOut(const MetaFields& page) {
    auto leave = [this](QWidget* field, bool present) {
        if (!present)
            return;
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->clear();
        else if (auto* box = qobject_cast<QComboBox*>(field))
            box->setCurrentText(QString());
        else if (auto* check = qobject_cast<QCheckBox*>(field))
            check->setChecked(false);
        else if (auto* colour = qobject_cast<ColourEdit*>(field))
            colour->setText(QString());
        FNotes.value(field)->setVisible(true);
    };
    // A value of only spaces counts as absent, so it neither clears a field nor shows a note.
    auto has = [](const QString& value) { return !value.trimmed().isEmpty(); };
    FPageHasCharset = has(page.charset);
    FPageHasViewport = has(page.viewport);
    leave(FCharset, FPageHasCharset);
    leave(FViewport, FPageHasViewport);
    // A page has one character set and one viewport: these cannot be added.
    FCharset->setEnabled(!FPageHasCharset);
    FViewport->setEnabled(!FPageHasViewport);
    leave(FDescription, has(page.description));
    leave(FKeywords, has(page.keywords));
    leave(FAuthor, has(page.author));
    leave(FRobots, page.robots);
    leave(FThemeColour, has(page.themeColour));
    leave(FReferrer, has(page.referrer));
    leave(FRefresh, page.refresh);
    leave(FGenerator, has(page.generator));
    leave(FOgTitle, has(page.ogTitle));
    leave(FOgType, has(page.ogType));
    leave(FOgUrl, has(page.ogUrl));
    leave(FOgImage, has(page.ogImage));
    leave(FOgDescription, has(page.ogDescription));
    leave(FTwitterCard, has(page.twitterCard));
    EnableOptions();
}

// The robots and refresh options follow their check boxes; disabled widgets keep their values.
void MetaDialog::EnableOptions() {
    FIndex->setEnabled(FRobots->isChecked());
    FFollow->setEnabled(FRobots->isChecked());
    FRefreshSeconds->setEnabled(FRefresh->isChecked());
    FRefreshUrl->setEnabled(FRefresh->isChecked());
}

// Reads every widget, disabled ones included, so index and follow are filled even when robots is
// off. Leaving them out is up to BuildMeta.
MetaFields MetaDialog::Fields() const {
    MetaFields f;
    f.charset = FCharset->currentText();
    f.viewport = FViewport->currentText();
    f.description = FDescription->text();
    f.keywords = FKeywords->text();
    f.author = FAuthor->text();
    f.robots = FRobots->isChecked();
    f.index = FIndex->currentIndex() == 0;
    f.follow = FFollow->currentIndex() == 0;
    f.themeColour = FThemeColour->text();
    f.referrer = FReferrer->currentText();
    f.refresh = FRefresh->isChecked();
    f.refreshSeconds = FRefreshSeconds->value();
    f.refreshUrl = FRefreshUrl->text();
    f.generator = FGenerator->text();
    f.ogTitle = FOgTitle->text();
    f.ogType = FOgType->currentText();
    f.ogUrl = FOgUrl->text();
    f.ogImage = FOgImage->text();
    f.ogDescription = FOgDescription->text();
    f.twitterCard = FTwitterCard->currentText();
    return f;
}

QString MetaDialog::Markup() const {
    MetaFields fields = Fields();
    // The disabled combo is already empty after LeaveOut; clearing again ensures no second
    // character set or viewport is written whatever it holds.
    if (FPageHasCharset)
        fields.charset.clear();
    if (FPageHasViewport)
        fields.viewport.clear();
    return BuildMeta(fields);
}

void MetaDialog::Remember() const {
    MetaFields fields = Fields();
    // Left out for this page only.
    if (FPageHasCharset)
        fields.charset = gLast.charset;
    if (FPageHasViewport)
        fields.viewport = gLast.viewport;
    gLast = fields;
}

} // namespace brindle::taglib
