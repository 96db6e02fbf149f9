// SPDX-License-Identifier: GPL-3.0-or-later
// The about dialog component: holds the product's texts and shows the about box.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>

class QWidget;

namespace brindle {

class TAboutDlg : public QObject {
    Q_OBJECT
public:
    // The web page address the component starts with.
    static const char* const DefaultWebPage;
    // The credit that follows the Copyright text in the about box.
    static const char* const Credit;

    explicit TAboutDlg(QObject* AOwner = nullptr);

    // The product name, first part of the name line.
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    // The copyright text, shown before the credit.
    QString Copyright() const { return FCopyright; }
    void SetCopyright(const QString& Value) { FCopyright = Value; }
    // The link shown under the build time; only http and https addresses open when clicked.
    QString WebPage() const { return FWebPage; }
    void SetWebPage(const QString& Value) { FWebPage = Value; }

    // Builds the about box, fills it in, shows it modally and destroys it. True when it was
    // closed with OK. The box is centred over the owner when that is a widget.
    virtual bool Execute();

    // The program's version, four numbers joined with dots.
    static QString VersionText();
    // A date and time as the user reads them: the short date, a space and the time with
    // seconds; the time is left out at exactly midnight.
    static QString DateTimeText(const QDateTime& Value, const QLocale& Locale = QLocale());
    // The modification time of the program's file, or empty when it cannot be read.
    static QString TimeStampText();

private:
    QString FTitle;
    QString FCopyright;
    QString FWebPage;
};

// The about component as the frame window holds it, with the program's texts set.
TAboutDlg* NewAboutDlg1(QObject* AOwner);
// Shows the program's about box over parent.
void ShowAboutBox(QWidget* parent);

} // namespace brindle
