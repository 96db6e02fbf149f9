// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/HelpWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

namespace brindle {

// Qt::Window makes this a top-level window with its own frame even though the parent owns it and
// deletes it along with itself.
THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QCoreApplication::translate("HelpWindow", "Brindle Html Editor Help"));

    FBrowser = new QTextBrowser(this);
    FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links to other schemes are handed to the desktop instead of being loaded into the browser's
    // history.
    FBrowser->setOpenExternalLinks(true);

    auto makeButton = [this](const QString& text) {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        return button;
    };
    FContents = makeButton(QCoreApplication::translate("HelpWindow", "&Contents"));
    FBack = makeButton(QCoreApplication::translate("HelpWindow", "&Back"));
    FForward = makeButton(QCoreApplication::translate("HelpWindow", "&Forward"));
    // Both buttons start disabled because the history is empty; the two connections below keep
    // them in step with the browser after that.
    FBack->setEnabled(false);
    FForward->setEnabled(false);
    connect(FBack, &QToolButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(FForward, &QToolButton::clicked, FBrowser, &QTextBrowser::forward);
    connect(FBrowser, &QTextBrowser::backwardAvailable, FBack, &QToolButton::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, FForward, &QToolButton::setEnabled);
    // Contents reopens the file remembered by the last ShowTopic, at the anchor named Contents.
    connect(FContents, &QToolButton::clicked, this,
            [this] { ShowTopic(FHelpFile, QStringLiteral("Contents")); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(FContents);
    bar->addWidget(FBack);
    bar->addWidget(FForward);
    bar->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(FBrowser);
    resize(640, 600);
}

void THelpWindow::ShowTopic(const QString& helpFile, const QString& topic) {
    // The check comes before any state changes, so a missing file leaves FHelpFile and the page
    // shown as they were.
    if (helpFile.isEmpty() || !QFileInfo(helpFile).isFile())
        throw std::runtime_error(tr("Cannot find the help file %1").arg(helpFile).toStdString());
    FHelpFile = helpFile;
    QUrl url = QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
    url.setFragment(topic);
    FBrowser->setSource(url);
    FBrowser->scrollToAnchor(topic);
    // Showing, raising and activating together bring a window that is hidden or behind others to
    // the front.
    show();
    raise();
    activateWindow();
}

THelpWindow* HelpWindow(QWidget* parent) {
    // QPointer clears itself when the window is destroyed, for example with its parent, so the
    // next call makes a new one; parent is only used at creation.
    static QPointer<THelpWindow> window;
    if (!window)
        window = new THelpWindow(parent);
    return window;
}

} // namespace brindle
