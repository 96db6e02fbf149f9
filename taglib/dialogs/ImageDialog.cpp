// SPDX-License-Identifier: GPL-3.0-or-later
#include "taglib/dialogs/ImageDialog.h"

#include "taglib/dialogs/Host.h"
#include "taglib/dialogs/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brindle::taglib {

namespace {

// Thumbnails fit a 160-pixel square, and the label showing them is 8 pixels larger each way.
constexpr int kThumbnailSide = 160;

// The settings kept between openings in this run; the source, size and texts are not kept. A
// border of -1 is the spin box's "none".
struct ImageSettings {
    bool keepRatio = true;
    int border = -1;
    QString align;
    bool lazy = false;
};
ImageSettings gLast;

// The size the browser shows a picture at, turned as its EXIF orientation says.
QSize ReadSize(QImageReader& reader) {
    // reader.size() needs no decoding when the format can report it. Otherwise the whole image is
    // read just to learn its size.
    QSize size = reader.size();
    if (!size.isValid()) {
        const QImage image = reader.read();
        size = image.size();
    }
    // For example, a picture stored as 4000 × 3000 with a 90-degree turn is shown as 3000 × 4000.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

} // namespace

ImageDialog::ImageDialog(const QString& documentFileName, QWidget* parent)
    : BuilderDialog(tr("Image Tag Builder"), parent) {
    auto* fields = new QWidget(this);
    auto* layout = new QHBoxLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;

    FSource =
        new UrlEdit(tr("Choose a Picture"),
                    tr("Pictures (*.png *.jpg *.jpeg *.gif *.svg *.webp);;All files (*)"), fields);
    FSource->setObjectName(QStringLiteral("source"));
    FSource->Edit()->setObjectName(QStringLiteral("sourceEdit"));
    FSource->SetDocumentFolder(DocumentFolder(documentFileName));
    FSource->Edit()->setPlaceholderText(tr("a file or an address"));

    FWidth = new QSpinBox(fields);
    FWidth->setObjectName(QStringLiteral("width"));
    FHeight = new QSpinBox(fields);
    FHeight->setObjectName(QStringLiteral("height"));
    for (QSpinBox* side : {FWidth, FHeight}) {
        // The lowest value, 0, shows as "not set".
        side->setRange(0, 99999);
        side->setSpecialValueText(tr("not set"));
        side->setSuffix(tr(" px"));
    }
    FKeepRatio = new QCheckBox(tr("&Keep proportions"), fields);
    FKeepRatio->setObjectName(QStringLiteral("keepRatio"));
    FOriginal = new QPushButton(tr("&Original Size"), fields);
    FOriginal->setObjectName(QStringLiteral("originalSize"));
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(FWidth);
    sizeRow->addWidget(new QLabel(QStringLiteral("×"), fields));
    sizeRow->addWidget(FHeight);
    sizeRow->addWidget(FOriginal);
    sizeRow->addStretch();

    FAlt = new QLineEdit(fields);
    FAlt->setObjectName(QStringLiteral("alt"));
    FAlt->setPlaceholderText(tr("what the picture shows"));
    FDecorative = new QCheckBox(tr("&Decorative: it needs no text"), fields);
    FDecorative->setObjectName(QStringLiteral("decorative"));
    FAltWarning = WarningLabel(
        tr("No alternative text: describe the picture, or mark it decorative."), fields);
    FAltWarning->setObjectName(QStringLiteral("altWarning"));

    FTitle = new QLineEdit(fields);
    FTitle->setObjectName(QStringLiteral("title"));
    FTitle->setPlaceholderText(tr("shown when the mouse rests on it"));
    FBorder = new QSpinBox(fields);
    FBorder->setObjectName(QStringLiteral("border"));
    // -1 shows as "none"; 0 to 99 show as numbers.
    FBorder->setRange(-1, 99);
    FBorder->setSpecialValueText(tr("none"));
    FAlign = new QComboBox(fields);
    FAlign->setObjectName(QStringLiteral("align"));
    // The empty first item means no alignment.
    FAlign->addItems({QString(), QStringLiteral("left"), QStringLiteral("right"),
                      QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")});
    FLazy = new QCheckBox(tr("Load when scrolled &near"), fields);
    FLazy->setObjectName(QStringLiteral("lazy"));

    form->addRow(tr("&Source:"), FSource);
    auto* sizeLabel = new QLabel(tr("Si&ze:"), fields);
    // A row of several widgets has no single buddy, so the Size shortcut goes to the width box.
    sizeLabel->setBuddy(FWidth);
    form->addRow(sizeLabel, sizeRow);
    form->addRow(QString(), FKeepRatio);
    form->addRow(tr("&Alternative text:"), FAlt);
    form->addRow(QString(), FDecorative);
    form->addRow(QString(), FAltWarning);
    form->addRow(tr("&Title:"), FTitle);
    form->addRow(tr("&Border:"), FBorder);
    form->addRow(tr("Ali&gn:"), FAlign);
    form->addRow(QString(), FLazy);

    auto* pictureColumn = new QVBoxLayout;
    FThumbnail = new QLabel(fields);
    FThumbnail->setObjectName(QStringLiteral("thumbnail"));
    FThumbnail->setFixedSize(kThumbnailSide + 8, kThumbnailSide + 8);
    FThumbnail->setAlignment(Qt::AlignCenter);
    FThumbnail->setFrameShape(QFrame::StyledPanel);
    FThumbnail->setAutoFillBackground(true);
    FThumbnail->setBackgroundRole(QPalette::Base);
    FInfo = HintLabel(QString(), fields);
    FInfo->setObjectName(QStringLiteral("info"));
    FInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FInfo->setFixedWidth(kThumbnailSide + 8);
    pictureColumn->addWidget(FThumbnail);
    pictureColumn->addWidget(FInfo);
    pictureColumn->addStretch();

    layout->addLayout(form, 1);
    layout->addLayout(pictureColumn);
    SetFields(fields);
    SetInitialSize(90);

    // The remembered settings are restored before the signals are connected, so restoring them
    // triggers nothing.
    FKeepRatio->setChecked(gLast.keepRatio);
    FBorder->setValue(gLast.border);
    FAlign->setCurrentText(gLast.align);
    FLazy->setChecked(gLast.lazy);

    connect(FSource, &UrlEdit::textChanged, this, &ImageDialog::SourceChanged);
    // Each side tells SideChanged which box the user changed.
    connect(FWidth, &QSpinBox::valueChanged, this, [this] { SideChanged(true); });
    connect(FHeight, &QSpinBox::valueChanged, this, [this] { SideChanged(false); });
    // With no readable picture, turning Keep proportions on takes the ratio from the sizes entered
    // so far. With a picture loaded, its natural size stays the ratio base.
    connect(FKeepRatio, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !FNatural.isValid())
            FRatioBase = QSize(FWidth->value(), FHeight->value());
    });
    connect(FOriginal, &QPushButton::clicked, this, &ImageDialog::ShowOriginalSize);
    connect(FAlt, &QLineEdit::textChanged, this, &ImageDialog::ShowAltWarning);
    // Marking the picture decorative disables the alternative text box; Fields then gives an empty
    // alt whatever the box holds.
    connect(FDecorative, &QCheckBox::toggled, this, [this](bool on) {
        FAlt->setEnabled(!on);
        ShowAltWarning();
    });
    // A first pass on the empty source shows the prompt and sets the warning before WatchFields
    // fills the preview.
    SourceChanged();
    ShowAltWarning();
    WatchFields();
}

void ImageDialog::SourceChanged() {
    const QString file = LocalFileOf(FSource->text(), FSource->DocumentFolder());
    // When the text still leads to the same file, the picture is not reloaded, so the sizes
    // entered are not reset. An empty file always falls through, so the info text keeps up with
    // the source.
    if (file == FLoadedFile && !file.isEmpty())
        return;
    FLoadedFile = file;
    // Everything from the last picture is cleared first, so an early return leaves no old size,
    // thumbnail or enabled Original Size button behind.
    FNatural = QSize();
    FThumbnail->clear();
    FOriginal->setEnabled(false);
    if (file.isEmpty()) {
        // The info text tells apart an empty source from an address whose size must be entered by
        // hand.
        FInfo->setText(FSource->text().isEmpty()
                           ? tr("Choose a picture to see it here.")
                           : tr("The size of a picture that is not a local file cannot be "
                                "read: enter it."));
        return;
    }
    if (!QFileInfo(file).isFile()) {
        FInfo->setText(tr("There is no file %1.").arg(QFileInfo(file).fileName()));
        return;
    }
    QImageReader reader(file);
    const QSize natural = ReadSize(reader);
    if (!natural.isValid()) {
        FInfo->setText(tr("The picture cannot be read: %1").arg(reader.errorString()));
        return;
    }
    FNatural = natural;
    // A readable picture makes its natural size the ratio base, replacing any base taken from
    // typed sizes.
    FRatioBase = natural;
    FOriginal->setEnabled(true);

    QImageReader thumbnailReader(file);
    thumbnailReader.setAutoTransform(true);
    const QSize box(kThumbnailSide, kThumbnailSide);
    QSize shown = natural;
    // Pictures are only shrunk, never enlarged: 800 × 600 becomes 160 × 120, while 100 × 50 stays
    // as it is.
    if (shown.width() > box.width() || shown.height() > box.height())
        shown.scale(box, Qt::KeepAspectRatio);
    // The scaled size is given for the picture as stored, before the turn, so a turned picture
    // gets the transposed size. For example, 160 × 120 is asked for as 120 × 160, which the
    // automatic transform then turns back.
    if (thumbnailReader.transformation() & QImageIOHandler::TransformationRotate90)
        thumbnailReader.setScaledSize(shown.transposed());
    else
        thumbnailReader.setScaledSize(shown);
    const QImage thumbnail = thumbnailReader.read();
    // If the thumbnail cannot be read it stays blank, but the size information is still shown.
    if (!thumbnail.isNull())
        FThumbnail->setPixmap(QPixmap::fromImage(thumbnail));

    // When PixelRatioOfName gives more than 1, a second line shows the size DisplaySize gives for
    // that ratio.
    const int ratio = PixelRatioOfName(FSource->text());
    const QSize display = DisplaySize(natural, ratio);
    QString info = tr("%1 × %2 pixels").arg(natural.width()).arg(natural.height());
    if (ratio > 1)
        info += u'\n' + tr("written as %1 × %2 for its @%3x name")
                            .arg(display.width())
                            .arg(display.height())
                            .arg(ratio);
    FInfo->setText(info);
    // A newly loaded picture fills both size boxes, replacing what was in them.
    ShowOriginalSize();
}

void ImageDialog::ShowOriginalSize() {
    if (!FNatural.isValid())
        return;
    const QSize display = DisplaySize(FNatural, PixelRatioOfName(FSource->text()));
    // FAdjusting stops SideChanged from rescaling one side while both are being set; a single
    // UpdatePreview follows.
    FAdjusting = true;
    FWidth->setValue(display.width());
    FHeight->setValue(display.height());
    FAdjusting = false;
    UpdatePreview();
}

void ImageDialog::SideChanged(bool width) {
    // FRatioBase is empty when either side is 0, for example when both sizes were unset as Keep
    // proportions was turned on. Then there is no ratio to keep.
    if (FAdjusting || !FKeepRatio->isChecked() || FRatioBase.isEmpty())
        return;
    // The flag stops the setValue on the other box from calling back into SideChanged and changing
    // the first box again.
    FAdjusting = true;
    if (width)
        FHeight->setValue(
            ProportionalSide(FWidth->value(), FRatioBase.width(), FRatioBase.height()));
    else
        FWidth->setValue(
            ProportionalSide(FHeight->value(), FRatioBase.height(), FRatioBase.width()));
    FAdjusting = false;
}

void ImageDialog::ShowAltWarning() {
    // Shown only when the picture is not decorative and its text is empty or only spaces.
    FAltWarning->setVisible(!FDecorative->isChecked() && FAlt->text().trimmed().isEmpty());
}

ImageFields ImageDialog::Fields() const {
    ImageFields fields;
    fields.source = FSource->text();
    fields.width = FWidth->value();
    fields.height = FHeight->value();
    fields.alt = FDecorative->isChecked() ? QString() : FAlt->text();
    fields.title = FTitle->text();
    fields.border = FBorder->value();
    fields.align = FAlign->currentText();
    fields.lazy = FLazy->isChecked();
    return fields;
}

QString ImageDialog::Markup() const {
    // With no source there is no markup, and UpdatePreview then disables OK.
    if (FSource->text().isEmpty())
        return {};
    return BuildImage(Fields());
}

bool ImageDialog::Validate() {
    // The same test that hides the warning label.
    if (FDecorative->isChecked() || !FAlt->text().trimmed().isEmpty())
        return true;
    const int answer = Message(
        this,
        tr("The picture has no alternative text, which screen readers and search engines use "
           "in its place. Insert it without one?"),
        TagHelperHost::Question, TagHelperHost::Yes | TagHelperHost::No);
    if (answer == TagHelperHost::Yes)
        return true;
    // No keeps the dialog open and puts the cursor in the alternative text.
    FAlt->setFocus();
    return false;
}

void ImageDialog::Remember() const {
    // Keeps only the four ImageSettings values, in the order the struct declares them.
    gLast = {FKeepRatio->isChecked(), FBorder->value(), FAlign->currentText(), FLazy->isChecked()};
}

} // namespace brindle::taglib
