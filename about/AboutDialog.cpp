// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/AboutDialog.h"

#include "about/AboutBox.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>
#include <memory>

namespace brindle {

const char* const TAboutDlg::DefaultWebPage = "https://brindle.example.org/";
const char* const TAboutDlg::Credit = "the Brindle developers";

namespace {

// The locale's long time format without its time-zone part.
QString TimeFormat(const QLocale& locale) {
    // In Qt format strings the time-zone fields are 't' letters, and text inside single quotes is
    // literal and kept. For example, "HH:mm:ss t" becomes "HH:mm:ss ", which simplified() trims to
    // "HH:mm:ss".
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        // The quote character itself is copied, so quoted text stays quoted in the result.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    return result.simplified();
}

} // namespace

TAboutDlg::TAboutDlg(QObject* AOwner)
    : QObject(AOwner), FWebPage(QString::fromLatin1(DefaultWebPage)) {}

bool TAboutDlg::Execute() {
    // An owner that is not a widget falls back to the active window. Either may be null, which
    // gives a box with no parent, centred on the primary screen.
    QWidget* owner = qobject_cast<QWidget*>(parent());
    if (!owner)
        owner = QApplication::activeWindow();
    // QPointer becomes null if the box is deleted while Exec runs, and deleting a null pointer in
    // the guard then does nothing.
    QPointer<TyfAboutBox> box = new TyfAboutBox(owner);
    yfAboutBox = box;
    // The guard runs on every way out of this function, including an exception from Exec.
    // yfAboutBox is therefore reset when the box goes.
    const auto destroy = qScopeGuard([&box] {
        delete box.data();
        yfAboutBox = nullptr;
    });

    box->ProductName->setText(tr("%1 version %2").arg(FTitle, VersionText()));
    const QString credit = QString::fromLatin1(Credit);
    box->Copyright->setText(FCopyright.isEmpty() ? credit : FCopyright + QLatin1Char(' ') + credit);
    box->TimeStamp->setText(TimeStampText());
    box->WebPage->setText(FWebPage);
    // The new texts change the labels' size hints, so the fixed-size dialog is sized again.
    box->adjustSize();

    return ui::Dialogs().Exec(box) == QDialog::Accepted;
}

QString TAboutDlg::VersionText() {
    return QStringLiteral(BRINDLE_VERSION);
}

QString TAboutDlg::DateTimeText(const QDateTime& Value, const QLocale& Locale) {
    QString text = Locale.toString(Value.date(), QLocale::ShortFormat);
    const QTime time = Value.time();
    // Only hours, minutes and seconds are compared, so a time of 00:00:00 with milliseconds still
    // prints the date alone.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += QLatin1Char(' ') + Locale.toString(time, TimeFormat(Locale));
    return text;
}

QString TAboutDlg::TimeStampText() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QDateTime modified = program.lastModified();
    // An unreadable program file gives an invalid time and an empty Build line.
    return modified.isValid() ? DateTimeText(modified) : QString();
}

TAboutDlg* NewAboutDlg1(QObject* AOwner) {
    auto* dlg = new TAboutDlg(AOwner);
    dlg->SetTitle(QCoreApplication::translate("AboutDialog", "Brindle Html Editor"));
    dlg->SetCopyright(QStringLiteral("\u00a9 2025"));
    return dlg;
}

void ShowAboutBox(QWidget* parent) {
    // parent also owns the component, but unique_ptr deletes it once the box closes. Qt's QObject
    // destructor first removes it from parent's children.
    const std::unique_ptr<TAboutDlg> dlg(NewAboutDlg1(parent));
    dlg->Execute();
}

} // namespace brindle
