/*
 * Builds the rows once and refills them from the stored photo, or shows a notice in their place
 * when there is none. updateImage() stores a photo and runs setImageInfo(), which takes pixel size
 * and camera values from the photo's property map and size and modification date from the file on
 * disk. Return in the name field runs onChangeName(), which renames through the photo and then
 * tells m_delegate; closing tells m_customeDelegate.
 */
#include "photos/ui/InfoWC.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "photos/SweepCommonFunction.h"
#include "photos/ui/InfoWCDelegate.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"

// Stands in for a pixel size or camera value that the properties lack.
const QString InfoWC::kMissing = QStringLiteral("-- --");

namespace {

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

QLabel *valueLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    label->setMinimumWidth(180);
    return label;
}

} // namespace

InfoWC::InfoWC(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("InfoWC"));
    setWindowTitle(localized("Photo Information"));
    // Closing deletes the window, so it must be created with new, and a pointer to it has to be
    // dropped when closeWindow() arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(this);
    m_infoView = new QWidget(this);
    m_infoView->setObjectName(QStringLiteral("infoView"));
    auto *grid = new QGridLayout(m_infoView);
    grid->setColumnStretch(1, 1);
    m_nameText = new QLineEdit(m_infoView);
    m_nameText->setObjectName(QStringLiteral("nameText"));
    auto *nameCaption = new QLabel(localized("Name:"), m_infoView);
    grid->addWidget(nameCaption, 0, 0, Qt::AlignRight);
    grid->addWidget(m_nameText, 0, 1);
    // Only Return renames; text left in the field without it is overwritten by the next refill.
    connect(m_nameText, &QLineEdit::returnPressed, this, &InfoWC::onChangeName);
    m_typeText = addRow("Kind:", 1);
    m_sizeText = addRow("Size:", 2);
    m_pathText = addRow("Where:", 3);
    m_createText = addRow("Created:", 4);
    m_modifyText = addRow("Modified:", 5);
    m_dimensionText = addRow("Dimensions:", 6);
    m_makerText = addRow("Maker:", 7);
    m_modelText = addRow("Model:", 8);
    m_lenText = addRow("Focal length:", 9);
    m_exposureText = addRow("Exposure time:", 10);
    m_isoText = addRow("ISO speed:", 11);
    outer->addWidget(m_infoView);
    m_noImageView = new QLabel(localized("No photo selected"), this);
    m_noImageView->setObjectName(QStringLiteral("noImageView"));
    static_cast<QLabel *>(m_noImageView)->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_noImageView);
    resize(340, 380);
    // Comes last because it touches both views made above; m_image is still null, so the window
    // opens on the notice.
    setImageInfo();
}

// Relies on the constructor having given m_infoView a QGridLayout, as the cast is unchecked. Row 0
// holds the name field, so values start at row 1.
QLabel *InfoWC::addRow(const char *caption, int row)
{
    auto *grid = static_cast<QGridLayout *>(m_infoView->layout());
    auto *label = new QLabel(localized(caption), m_infoView);
    grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
    QLabel *value = valueLabel(m_infoView);
    grid->addWidget(value, row, 1);
    return value;
}

void InfoWC::updateImage(const CustomerImagePtr &photo)
{
    m_image = photo;
    setImageInfo();
}

// One size key is enough; the missing one reads as 0. A size of 4000 by 3000 with orientation 6
// gives "3000 x 4000", while a missing orientation reads as 0 and swaps nothing.
QString InfoWC::dimensionString(const QVariantMap &exif)
{
    if (!exif.contains(QStringLiteral("PixelWidth")) && !exif.contains(QStringLiteral("PixelHeight")))
        return QString();
    double width = exif.value(QStringLiteral("PixelWidth")).toDouble();
    double height = exif.value(QStringLiteral("PixelHeight")).toDouble();
    const int orientation = exif.value(QStringLiteral("Orientation")).toInt();
    if (orientation == 6 || orientation == 7 || orientation == 8)
        std::swap(width, height);
    return QString::asprintf("%.0f x %.0f", width, height);
}

void InfoWC::setImageInfo()
{
    m_infoView->setVisible(bool(m_image));
    m_noImageView->setVisible(!m_image);
    if (!m_image)
        return;
    const QVariantMap exif = m_image->exif();
    // Each value keeps the placeholder unless its key is found below, so one absent key does not
    // affect the others.
    QString maker = kMissing, model = kMissing, len = kMissing, exposure = kMissing, iso = kMissing;
    QString dimension = dimensionString(exif);
    if (dimension.isEmpty())
        dimension = kMissing;
    const QVariantMap tiff = exif.value(QStringLiteral("{TIFF}")).toMap();
    if (tiff.contains(QStringLiteral("Make")))
        maker = tiff.value(QStringLiteral("Make")).toString();
    if (tiff.contains(QStringLiteral("Model")))
        model = tiff.value(QStringLiteral("Model")).toString();
    const QVariantMap camera = exif.value(QStringLiteral("{Exif}")).toMap();
    if (camera.contains(QStringLiteral("FocalLength")))
        len = camera.value(QStringLiteral("FocalLength")).toString();
    if (camera.contains(QStringLiteral("ExposureTime")))
        exposure = QString::asprintf("%.2f", camera.value(QStringLiteral("ExposureTime")).toFloat());
    const QVariant speeds = camera.value(QStringLiteral("ISOSpeedRatings"));
    // A list counts by its first entry, and an empty one leaves the placeholder. Text such as "100
    // 200" gives 100, and text that is no number gives 0.
    if (speeds.metaType().id() == QMetaType::QVariantList || speeds.metaType().id() == QMetaType::QStringList) {
        const QVariantList list = speeds.toList();
        if (!list.isEmpty())
            iso = QString::number(list.first().toLongLong());
    } else if (speeds.isValid() && !speeds.toString().isEmpty()) {
        // Kept as one number, or as numbers separated by blanks.
        iso = QString::number(speeds.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0).toLongLong());
    }
    m_dimensionText->setText(dimension);

    const QString path = m_image->path();
    const QFileInfo info(path);
    // onChangeName() compares the field with the name cut in this same way, so both places have to
    // agree.
    m_nameText->setText(StringAddition::lastComponentWithoutExtension(m_image->name()));
    m_typeText->setText(StringAddition::pathExtension(path).toUpper());
    // A missing file is no error here: it shows a size of 0 bytes and blank dates.
    m_sizeText->setText(SweepCommonFunction::sizeToString(info.exists() ? info.size() : 0));
    m_pathText->setText(info.path());
    m_modifyText->setText(info.exists() ? SweepCommonFunction::dateToString(info.lastModified()) : QString());
    m_createText->setText(info.exists() ? SweepCommonFunction::dateToString(m_image->fileCreateDate()) : QString());
    m_makerText->setText(maker);
    m_modelText->setText(model);
    m_lenText->setText(len);
    m_exposureText->setText(exposure);
    m_isoText->setText(iso);
}

void InfoWC::onChangeName()
{
    if (!m_image)
        return;
    const QString typed = m_nameText->text().trimmed();
    const QString current = StringAddition::lastComponentWithoutExtension(m_image->name());
    // A rename stays in the photo's folder; anything else renames nothing, and
    // the name it has already is no rename (it would only gain a number).
    const bool unchanged = typed == current || typed == m_image->name();
    // rename() stands last in the chain, so it runs only for a new, non-empty name without a
    // slash. For IMG_1.jpg both "IMG_1" and "IMG_1.jpg" count as unchanged. Any refusal puts the
    // current name back.
    if (unchanged || typed.isEmpty() || typed.contains(QLatin1Char('/')) || !m_image->rename(typed)) {
        m_nameText->setText(current);
        return;
    }
    // Reached only after a successful rename; the labels are not refilled here.
    if (m_delegate)
        m_delegate->changeName();
}

void InfoWC::closeEvent(QCloseEvent *event)
{
    // Told before the base class handles the event, while the window still exists.
    if (m_customeDelegate)
        m_customeDelegate->closeWindow();
    QWidget::closeEvent(event);
}
