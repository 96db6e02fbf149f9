// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Preferences.h"

#include <QFontDatabase>
#include <QStandardPaths>

namespace brindle {

namespace {
const QString kFontFamily = QStringLiteral("Editor/FontFamily");
const QString kFontSize = QStringLiteral("Editor/FontSize");
const QString kClassicSizes = QStringLiteral("Editor/ClassicFontSizes");
const QString kTagCase = QStringLiteral("Editor/TagCase");
const QString kTabbed = QStringLiteral("Frame/Tabbed");
const QString kGeometry = QStringLiteral("Frame/Geometry");
const QString kState = QStringLiteral("Frame/State");
const QString kSession = QStringLiteral("Session");
const QString kSessionActive = QStringLiteral("SessionActive/Index");
} // namespace

TPreferences::TPreferences() : FSettings(FileName(), QSettings::IniFormat) {}

QString TPreferences::FileName() {
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) +
           QStringLiteral("/brindle-preferences.ini");
}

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
    FSettings.setValue(kFontSize, font.pointSizeF());
    FSettings.sync();
}

bool TPreferences::ClassicFontSizes() const {
    return FSettings.value(kClassicSizes, false).toBool();
}

void TPreferences::SetClassicFontSizes(bool on) {
    FSettings.setValue(kClassicSizes, on);
    FSettings.sync();
}

QString TPreferences::TagCase() const {
    const QString choice = FSettings.value(kTagCase).toString();
    return choice == QLatin1String("lower") || choice == QLatin1String("upper")
               ? choice
               : QStringLiteral("document");
}

void TPreferences::SetTagCase(const QString& choice) {
    FSettings.setValue(kTagCase, choice);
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

QList<TSessionDocument> TPreferences::Session(int* active) const {
    QList<TSessionDocument> documents;
    const int count = FSettings.beginReadArray(kSession);
    for (int i = 0; i < count; ++i) {
        FSettings.setArrayIndex(i);
        documents.append({FSettings.value(QStringLiteral("File")).toString(),
                          FSettings.value(QStringLiteral("Caret")).toInt()});
    }
    FSettings.endArray();
    *active = FSettings.value(kSessionActive, -1).toInt();
    return documents;
}

void TPreferences::SetSession(const QList<TSessionDocument>& documents, int active) {
    FSettings.remove(kSession);
    FSettings.beginWriteArray(kSession, int(documents.size()));
    for (int i = 0; i < documents.size(); ++i) {
        FSettings.setArrayIndex(i);
        FSettings.setValue(QStringLiteral("File"), documents[i].FileName);
        FSettings.setValue(QStringLiteral("Caret"), documents[i].Caret);
    }
    FSettings.endArray();
    FSettings.setValue(kSessionActive, active);
    FSettings.sync();
}

} // namespace brindle
