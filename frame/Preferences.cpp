// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Preferences.h"

#include "core/RegularFile.h"

#include <QFile>
#include <QFontDatabase>
#include <QStandardPaths>

#include <algorithm>

namespace brindle {

namespace {
// The part of each key before the slash becomes the INI section; Session holds an array of groups
// and SessionActive/Index sits beside it.
const QString kFontFamily = QStringLiteral("Editor/FontFamily");
const QString kFontSize = QStringLiteral("Editor/FontSize");
const QString kClassicSizes = QStringLiteral("Editor/ClassicFontSizes");
const QString kLiveColouring = QStringLiteral("Editor/LiveColouring");
const QString kTagCase = QStringLiteral("Editor/TagCase");
const QString kColours = QStringLiteral("Editor/Colours");
const QString kTabbed = QStringLiteral("Frame/Tabbed");
const QString kOutline = QStringLiteral("View/Outline");
const QString kCheckSpelling = QStringLiteral("View/CheckSpelling");
const QString kSpellingLanguage = QStringLiteral("View/SpellingLanguage");
const QString kWordWrap = QStringLiteral("View/WordWrap");
const QString kWhiteSpace = QStringLiteral("View/WhiteSpace");
const QString kLineNumbers = QStringLiteral("View/LineNumbers");
const QString kCurrentLine = QStringLiteral("View/CurrentLine");
const QString kChangeMarks = QStringLiteral("View/ChangeMarks");
const QString kFolding = QStringLiteral("View/Folding");
const QString kPreviewRemote = QStringLiteral("Preview/RemoteFolders");
const QString kCheckAccessibility = QStringLiteral("Check/Accessibility");
const QString kGeometry = QStringLiteral("Frame/Geometry");
const QString kState = QStringLiteral("Frame/State");
const QString kCloseTags = QStringLiteral("Typing/CloseTags");
const QString kIndentTabs = QStringLiteral("Indentation/Tabs");
const QString kIndentWidth = QStringLiteral("Indentation/Width");
const QString kCompleteAfterLess = QStringLiteral("Typing/CompleteElements");
const QString kCompleteInTags = QStringLiteral("Typing/CompleteAttributes");
const QString kCompleteAfterAmpersand = QStringLiteral("Typing/CompleteReferences");
const QString kCompleteCss = QStringLiteral("Typing/CompleteStyleSheets");
const QString kSession = QStringLiteral("Session");
const QString kSessionActive = QStringLiteral("SessionActive/Index");
} // namespace

namespace {

// Larger than any preferences file the program writes by far.
constexpr size_t kLargestFile = size_t(4) << 20;

// The file QSettings is to read: the preferences file when it is a regular file no larger
// than kLargestFile or is missing, else a private one in spare (made here). The check opens
// the file without blocking and looks at what was opened.
QString UsableFile(std::unique_ptr<QTemporaryDir>& spare) {
    const QString name = TPreferences::FileName();
    std::string bytes;
    int error = 0;
    // At most kLargestFile bytes are read; the outcome alone decides which path QSettings gets.
    switch (ReadRegularFile(QFile::encodeName(name).toStdString(), bytes, kLargestFile, error)) {
    case ReadFailure::None:
    // A missing or unreadable file keeps the real path, and QSettings deals with it as it would
    // any absent file.
    case ReadFailure::CannotOpen: // missing (made on the first write) or not allowed
    case ReadFailure::CannotRead:
        return name;
    // A FIFO or device, a file over the limit, or one that grew while it was read sends the
    // settings to the spare file.
    case ReadFailure::NotRegular:
    case ReadFailure::TooLarge:
    case ReadFailure::Grew:
        break;
    }
    // The temporary folder lives as long as FSpare and is removed with it, taking the private file
    // along.
    spare = std::make_unique<QTemporaryDir>();
    return spare->filePath(QStringLiteral("brindle-preferences.ini"));
}

} // namespace

// FSpare is declared before FSettings, so it already exists when UsableFile fills it here; with
// the order reversed, its default construction would run afterwards and wipe the pointer.
TPreferences::TPreferences() : FSettings(UsableFile(FSpare), QSettings::IniFormat) {}

TPreferences::~TPreferences() = default;

// The name does not change when the file is refused, so FileName always names the user's real
// file.
QString TPreferences::FileName() {
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) +
           QStringLiteral("/brindle-preferences.ini");
}

// A missing family reads as an empty string and a missing size as 0, so each part overrides the
// system font only when it was actually stored.
QFont TPreferences::EditorFont() const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QString family = FSettings.value(kFontFamily).toString();
    const double size = FSettings.value(kFontSize).toDouble();
    if (!family.isEmpty())
        font.setFamilies({family});
    if (size > 0)
        font.setPointSizeF(size);
    return font;
}

void TPreferences::SetEditorFont(const QFont& font) {
    FSettings.setValue(kFontFamily, font.family());
    // pointSizeF is -1 for a font sized in pixels; EditorFont ignores sizes that are not positive,
    // so such a font keeps the system size.
    FSettings.setValue(kFontSize, font.pointSizeF());
    // Each setter syncs at once, so the change reaches the file now rather than when the QSettings
    // object is destroyed.
    FSettings.sync();
}

bool TPreferences::ClassicFontSizes() const {
    return FSettings.value(kClassicSizes, false).toBool();
}

void TPreferences::SetClassicFontSizes(bool on) {
    FSettings.setValue(kClassicSizes, on);
    FSettings.sync();
}

bool TPreferences::LiveColouring() const {
    return FSettings.value(kLiveColouring, true).toBool();
}

void TPreferences::SetLiveColouring(bool on) {
    FSettings.setValue(kLiveColouring, on);
    FSettings.sync();
}

QString TPreferences::Colours() const {
    const QString choice = FSettings.value(kColours).toString();
    // Any stored string is accepted on write; on read, a value that is not classic or dark becomes
    // automatic, so a typo in the file falls back to the default.
    return choice == QLatin1String("classic") || choice == QLatin1String("dark")
               ? choice
               : QStringLiteral("automatic");
}

void TPreferences::SetColours(const QString& choice) {
    FSettings.setValue(kColours, choice);
    FSettings.sync();
}

QString TPreferences::TagCase() const {
    const QString choice = FSettings.value(kTagCase).toString();
    // As with Colours, anything other than lower or upper reads back as document.
    return choice == QLatin1String("lower") || choice == QLatin1String("upper")
               ? choice
               : QStringLiteral("document");
}

void TPreferences::SetTagCase(const QString& choice) {
    FSettings.setValue(kTagCase, choice);
    FSettings.sync();
}

ui::TViewOptions TPreferences::ViewOptions() const {
    ui::TViewOptions o;
    // Each default here must agree with the header's comment on ViewOptions, because these are
    // what a new user sees.
    o.wordWrap = FSettings.value(kWordWrap, true).toBool();
    o.whiteSpace = FSettings.value(kWhiteSpace, false).toBool();
    o.lineNumbers = FSettings.value(kLineNumbers, true).toBool();
    o.currentLine = FSettings.value(kCurrentLine, true).toBool();
    o.changeMarks = FSettings.value(kChangeMarks, true).toBool();
    o.folding = FSettings.value(kFolding, true).toBool();
    return o;
}

void TPreferences::SetViewOptions(const ui::TViewOptions& o) {
    FSettings.setValue(kWordWrap, o.wordWrap);
    FSettings.setValue(kWhiteSpace, o.whiteSpace);
    FSettings.setValue(kLineNumbers, o.lineNumbers);
    FSettings.setValue(kCurrentLine, o.currentLine);
    FSettings.setValue(kChangeMarks, o.changeMarks);
    FSettings.setValue(kFolding, o.folding);
    FSettings.sync();
}

bool TPreferences::Outline() const {
    return FSettings.value(kOutline, true).toBool();
}

void TPreferences::SetOutline(bool on) {
    FSettings.setValue(kOutline, on);
    FSettings.sync();
}

bool TPreferences::CheckSpelling() const {
    return FSettings.value(kCheckSpelling, false).toBool();
}

void TPreferences::SetCheckSpelling(bool on) {
    FSettings.setValue(kCheckSpelling, on);
    FSettings.sync();
}

QString TPreferences::SpellingLanguage() const {
    return FSettings.value(kSpellingLanguage).toString();
}

void TPreferences::SetSpellingLanguage(const QString& language) {
    FSettings.setValue(kSpellingLanguage, language);
    FSettings.sync();
}

bool TPreferences::PreviewRemote(const QString& folder) const {
    // The match is on the exact string, so callers must pass the same canonical form each time; a
    // spelling that differs counts as a different folder.
    return FSettings.value(kPreviewRemote).toStringList().contains(folder);
}

void TPreferences::SetPreviewRemote(const QString& folder, bool on) {
    QStringList folders = FSettings.value(kPreviewRemote).toStringList();
    // Removing every copy before appending keeps at most one entry per folder. For example,
    // ["a","b"] with on for "a" becomes ["b","a"], and with off it becomes ["b"].
    folders.removeAll(folder);
    if (on)
        folders << folder;
    FSettings.setValue(kPreviewRemote, folders);
    FSettings.sync();
}

int TPreferences::CheckAccessibility() const {
    // The clamp keeps hand-edited values in range: 7 reads as 3, -2 as 0, and text that is not a
    // number reads as 0.
    return std::clamp(FSettings.value(kCheckAccessibility, 0).toInt(), 0, 3);
}

void TPreferences::SetCheckAccessibility(int level) {
    FSettings.setValue(kCheckAccessibility, level);
    FSettings.sync();
}

bool TPreferences::Tabbed() const {
    return FSettings.value(kTabbed, false).toBool();
}

void TPreferences::SetTabbed(bool on) {
    FSettings.setValue(kTabbed, on);
    FSettings.sync();
}

QByteArray TPreferences::FrameGeometry() const {
    return FSettings.value(kGeometry).toByteArray();
}

QByteArray TPreferences::FrameState() const {
    return FSettings.value(kState).toByteArray();
}

void TPreferences::SetFrame(const QByteArray& geometry, const QByteArray& state) {
    FSettings.setValue(kGeometry, geometry);
    FSettings.setValue(kState, state);
    FSettings.sync();
}

TIndentStyle TPreferences::IndentStyle() const {
    TIndentStyle style;
    // The defaults come from a fresh TIndentStyle, so its member initialisers decide the first-run
    // values.
    style.tabs = FSettings.value(kIndentTabs, style.tabs).toBool();
    const int width = FSettings.value(kIndentWidth, style.width).toInt();
    // A width outside 1 to 16, including the 0 that text which is not a number gives, keeps the
    // default.
    if (width >= 1 && width <= 16)
        style.width = width;
    return style;
}

void TPreferences::SetIndentStyle(const TIndentStyle& style) {
    FSettings.setValue(kIndentTabs, style.tabs);
    FSettings.setValue(kIndentWidth, style.width);
    FSettings.sync();
}

TTypingOptions TPreferences::TypingOptions() const {
    TTypingOptions o;
    // Each value falls back to the member's own initial value when its key is absent.
    o.CloseTags = FSettings.value(kCloseTags, o.CloseTags).toBool();
    o.CompleteAfterLess = FSettings.value(kCompleteAfterLess, o.CompleteAfterLess).toBool();
    o.CompleteInTags = FSettings.value(kCompleteInTags, o.CompleteInTags).toBool();
    o.CompleteAfterAmpersand =
        FSettings.value(kCompleteAfterAmpersand, o.CompleteAfterAmpersand).toBool();
    o.CompleteCss = FSettings.value(kCompleteCss, o.CompleteCss).toBool();
    return o;
}

void TPreferences::SetTypingOptions(const TTypingOptions& options) {
    FSettings.setValue(kCloseTags, options.CloseTags);
    FSettings.setValue(kCompleteAfterLess, options.CompleteAfterLess);
    FSettings.setValue(kCompleteInTags, options.CompleteInTags);
    FSettings.setValue(kCompleteAfterAmpersand, options.CompleteAfterAmpersand);
    FSettings.setValue(kCompleteCss, options.CompleteCss);
    FSettings.sync();
}

QList<TSessionDocument> TPreferences::Session(int* active) const {
    QList<TSessionDocument> documents;
    // The count the file states is bounded by the entries it holds.
    FSettings.beginGroup(kSession);
    // Each array entry is stored as a numbered child group, so their count is how many entries
    // really exist.
    const qsizetype held = FSettings.childGroups().size();
    FSettings.endGroup();
    // beginReadArray returns the stated size; for example, a size of 1000000 with 3 entries yields
    // 3, which stops the loop from reading entries that are not there.
    const int count = int(std::min<qsizetype>(FSettings.beginReadArray(kSession), held));
    for (int i = 0; i < count; ++i) {
        FSettings.setArrayIndex(i);
        documents.append({FSettings.value(QStringLiteral("File")).toString(),
                          FSettings.value(QStringLiteral("Caret")).toInt()});
    }
    FSettings.endArray();
    *active = FSettings.value(kSessionActive, -1).toInt();
    return documents;
}

void TPreferences::ForgetSession() {
    // When neither key exists it returns early, which avoids writing the file when there is
    // nothing to forget.
    if (!FSettings.contains(kSessionActive) && !FSettings.childGroups().contains(kSession))
        return;
    FSettings.remove(kSession);
    FSettings.remove(kSessionActive);
    FSettings.sync();
}

} // namespace brindle
