// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Preferences.h"

#include <QFontDatabase>
#include <QStandardPaths>

namespace brindle {

namespace {
const QString kFontFamily = QStringLiteral("Editor/FontFamily");
const QString kFontSize = QStringLiteral("Editor/FontSize");
const QString kClassicSizes = QStringLiteral("Editor/ClassicFontSizes");
const QString kLiveColouring = QStringLiteral("Editor/LiveColouring");
const QString kTabbed = QStringLiteral("Frame/Tabbed");
const QString kGeometry = QStringLiteral("Frame/Geometry");
const QString kState = QStringLiteral("Frame/State");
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

bool TPreferences::LiveColouring() const {
    return FSettings.value(kLiveColouring, true).toBool();
}

void TPreferences::SetLiveColouring(bool on) {
    FSettings.setValue(kLiveColouring, on);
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

} // namespace brindle
