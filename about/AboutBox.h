// SPDX-License-Identifier: GPL-3.0-or-later
// The about box form: the logo, the name line, copyright, build time and the web page link.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace brindle {

class TSprite;
class TSpriteBox;

class TyfAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TyfAboutBox(QWidget* AOwner = nullptr);
    ~TyfAboutBox() override;

    QFrame* Panel1;
    TSpriteBox* SpriteBox1;
    TSprite* Sprite1;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    QLabel* ProductName;
    QLabel* Copyright;
    QLabel* TimeStamp;
    QLabel* WebPage;
    QPushButton* OKButton;

    // Opens the web page label's address when it is an http or https address.
    void WebPageClick();
    // The hand pointer over the link, the ordinary one over the rest of the form. The
    // picture keeps whichever was set last.
    void WebPageMouseMove();
    void FormMouseMove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RestoreCursor();

    bool FHandCursor = false;
    bool FLinkPressed = false;
};

// The about box while it is shown, otherwise nullptr.
extern TyfAboutBox* yfAboutBox;

} // namespace brindle
