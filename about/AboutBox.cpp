// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/AboutBox.h"

#include "platform/Shell.h"

#include "about/SpriteBox.h"
#include "about/Sprites.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

// The logo pictures are compiled into the library; a static library needs them registered.
static void InitLogoResource() {
    Q_INIT_RESOURCE(logo);
}

namespace brindle {

// Set by TAboutDlg::Execute to the box it creates, and cleared when that box is deleted; nothing
// in this file assigns it.
TyfAboutBox* yfAboutBox = nullptr;

namespace {

// Sizes are in pixels, not points, to match the fixed pixel widths and heights the form's controls
// are given below.
QFont ArialFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Labels are parented to the panel directly. The grid layout added later only places them; their
// parent stays the panel.
QLabel* NewLabel(QWidget* parent, const QString& text, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setFont(ArialFont(11, bold));
    return label;
}

} // namespace

// Builds the form in a set order: the panel with the picture box and text grid, the OK button, the
// layouts, and the mouse tracking. The Loaded calls come last because they read the sprite's
// bounds and the box's size set earlier.
TyfAboutBox::TyfAboutBox(QWidget* AOwner) : QDialog(AOwner) {
    InitLogoResource();
    setWindowTitle(tr("About"));
    setFont(ArialFont(12));

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);

    SpriteBox1 = new TSpriteBox(Panel1);
    SpriteBox1->setFixedHeight(143);
    SpriteBox1->setMinimumWidth(317);
    // The box's fill takes the dialog's window colour, so the area around the logo matches the
    // form. The gradient stays off, so this colour is a flat fill.
    SpriteBox1->SetColor(palette().color(QPalette::Window));

    Sprite1 = new TSprite(SpriteBox1);
    Sprite1->SetAndImage(QImage(QStringLiteral(":/about/logo-and.png")));
    Sprite1->SetOrImage(QImage(QStringLiteral(":/about/logo-or.png")));
    // The width and height given here are replaced by the mask picture's size. Only the position
    // 11, 4 is kept, and Sprite1->Loaded below makes it the drawing position.
    Sprite1->SetBounds(11, 4, 294, 134);

    Label1 = NewLabel(Panel1, QStringLiteral("Name:"), true);
    Label3 = NewLabel(Panel1, QStringLiteral("Copyright:"), true);
    Label2 = NewLabel(Panel1, QStringLiteral("Build:"), true);
    ProductName = NewLabel(Panel1, QString(), false);
    Copyright = NewLabel(Panel1, QString(), false);
    TimeStamp = NewLabel(Panel1, QString(), false);
    WebPage = NewLabel(Panel1, QString(), false);
    // Captions get a fixed 57-pixel column, right-aligned, so their colons line up next to the
    // values.
    for (QLabel* caption : {Label1, Label3, Label2}) {
        caption->setFixedWidth(57);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The 4-pixel left margin, the 57-pixel caption column, the 7-pixel spacing and this 247 add
    // up to 315, just under the picture box's 317-pixel minimum width.
    for (QLabel* value : {ProductName, Copyright, TimeStamp})
        value->setMinimumWidth(247);
    // The address is only styled as a link, with underline and the palette's link colour. It is a
    // plain label, so clicks reach it only through the event filter below.
    QFont linkFont = WebPage->font();
    linkFont.setUnderline(true);
    WebPage->setFont(linkFont);
    WebPage->setForegroundRole(QPalette::Link);
    // A fixed size keeps the label as wide as its text. The hand pointer and clicks therefore
    // apply over the text, not over the rest of the grid cell.
    WebPage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    OKButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                               QStringLiteral("OK"), this);
    OKButton->setFont(ArialFont(11, true));
    OKButton->setFixedSize(77, 27);
    OKButton->setDefault(true);
    // OK accepts the dialog; TAboutDlg::Execute reports true only for that result.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QGridLayout;
    texts->setContentsMargins(4, 0, 0, 2);
    texts->setHorizontalSpacing(7);
    texts->setVerticalSpacing(0);
    texts->addWidget(Label1, 0, 0);
    texts->addWidget(ProductName, 0, 1);
    texts->addWidget(Label3, 1, 0);
    texts->addWidget(Copyright, 1, 1);
    texts->addWidget(Label2, 2, 0);
    texts->addWidget(TimeStamp, 2, 1);
    texts->addWidget(WebPage, 3, 1, Qt::AlignLeft);

    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 2);
    panel->setSpacing(0);
    panel->addWidget(SpriteBox1);
    panel->addLayout(texts);

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(8, 4, 7, 4);
    form->setSpacing(4);
    form->addWidget(Panel1);
    form->addWidget(OKButton, 0, Qt::AlignHCenter);
    // With a fixed size constraint the dialog takes its layout's size hint, and the user cannot
    // resize it.
    form->setSizeConstraint(QLayout::SetFixedSize);

    // Pointer moves reach the handlers without a button held; the picture swallows its own
    // so that the form's handler does not see them.
    for (QWidget* w :
         std::initializer_list<QWidget*>{this, Panel1, SpriteBox1, Label1, Label3, Label2,
                                         ProductName, Copyright, TimeStamp, WebPage, OKButton}) {
        // Each listed widget is both tracked and filtered because a move event goes to the child
        // under the pointer, not to the dialog.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    // The sprite first takes its drawing position from its bounds. The box then rebuilds its
    // background and repaints with the sprite at that position.
    Sprite1->Loaded();
    SpriteBox1->Loaded();
    OKButton->setFocus();

    // The size is settled before centring because the position is worked out from rect(). For
    // example, a 340x260 box on an available area of 0, 0, 1920x1040 centres at 959, 519 minus
    // 169, 129, which puts its top left at 790, 390.
    adjustSize();
    if (QScreen* screen = AOwner ? AOwner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Deleting the box while the hand pointer is set would otherwise leave the application-wide
// override in place.
TyfAboutBox::~TyfAboutBox() {
    RestoreCursor();
}

void TyfAboutBox::WebPageClick() {
    // StrictMode rejects malformed text rather than guessing at it. The address must also have a
    // host and an http or https scheme, so a bare name or a file address opens nothing.
    const QUrl url(WebPage->text(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty())
        return;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    ui::OpenUrl(url);
}

// FHandCursor keeps the override pushed at most once, because every setOverrideCursor call needs
// exactly one matching restoreOverrideCursor.
void TyfAboutBox::WebPageMouseMove() {
    if (FHandCursor)
        return;
    QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    FHandCursor = true;
}

void TyfAboutBox::FormMouseMove() {
    RestoreCursor();
}

// Pops the override only when this box pushed it, so repeated calls from moves, hiding and the
// destructor pop it once.
void TyfAboutBox::RestoreCursor() {
    if (!FHandCursor)
        return;
    QGuiApplication::restoreOverrideCursor();
    FHandCursor = false;
}

bool TyfAboutBox::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // A move over the link or the picture box is consumed here. A move over any other listed
    // widget restores the ordinary pointer and then goes on to normal handling.
    case QEvent::MouseMove:
        if (watched == WebPage) {
            WebPageMouseMove();
            return true;
        }
        if (watched == SpriteBox1)
            return true;
        FormMouseMove();
        break;
    // The press is only noted; the link opens on release, as a button would.
    case QEvent::MouseButtonPress:
        if (watched == WebPage && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            FLinkPressed = true;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == WebPage && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // A click needs a left press on the link and then a release inside it. Releasing
            // outside the label opens nothing, and the flag is cleared either way.
            const bool click =
                FLinkPressed &&
                WebPage->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            FLinkPressed = false;
            if (click)
                WebPageClick();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TyfAboutBox::hideEvent(QHideEvent* event) {
    // Closing the box puts back the pointer that was in force before it opened.
    RestoreCursor();
    QDialog::hideEvent(event);
}

} // namespace brindle
