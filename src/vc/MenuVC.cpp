/*
 * Lays out a fixed 135 by 22 readout that is meant to be turned into a picture. The setters change
 * only the child widgets, so a picture taken earlier stays as it was. After new rates, memory or
 * highlighting, paintedImage() has to be called again.
 */
#include "vc/MenuVC.h"

#include <QLabel>

#include "memory/ui/RingView.h"
#include "public/ui/FontMapping.h"
#include "public/ui/ImageView.h"

namespace {

QLabel *readoutLabel(QWidget *parent, const char *name, qreal size, const QRect &frame)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(FontMapping::font(QStringLiteral("Helvetica Neue"), size));
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

MenuVC::MenuVC(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("menuVC"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    // Two rate lines on the left, the free memory and its ring on the right.
    m_downloadImage = new ImageView(this);
    m_downloadImage->setObjectName(QStringLiteral("downloadImage"));
    m_downloadImage->setGeometry(1, 2, 8, 8);
    m_uploadImage = new ImageView(this);
    m_uploadImage->setObjectName(QStringLiteral("uploadImage"));
    m_uploadImage->setGeometry(1, 12, 8, 8);
    m_downloadLabel = readoutLabel(this, "downloadLabel", 8, QRect(11, 0, 58, 11));
    m_uploadLabel = readoutLabel(this, "uploadLabel", 8, QRect(11, 11, 58, 11));
    // Ends at 70 + 44 = 114, two points before the ring, which starts at 135 - 19 = 116. A wider
    // text area would run under the ring.
    m_memoryLabel = readoutLabel(this, "memoryLabel", 10, QRect(70, 0, 44, kHeight));
    m_memoryLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ringView = new RingView(this);
    m_ringView->setObjectName(QStringLiteral("ringView"));
    m_ringView->setGeometry(kWidth - 19, 2, 18, 18);
    // Gives the arrows their first images and the texts their ink; until this call neither arrow
    // has an image.
    setTextSelected(false);
}

void MenuVC::setTextSelected(bool selected)
{
    m_selected = selected;
    const QColor ink = selected ? QColor(Qt::white) : QColor(Qt::black);
    for (QLabel *label : {m_downloadLabel, m_uploadLabel, m_memoryLabel}) {
        // Works on a copy of the label's own palette, so only the text colour changes and the
        // other roles stay.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ink);
        label->setPalette(palette);
    }
    m_downloadImage->setImageNamed(selected ? QStringLiteral("menu-download-click") : QStringLiteral("menu-download-normal"));
    m_uploadImage->setImageNamed(selected ? QStringLiteral("menu-upload-click") : QStringLiteral("menu-upload-normal"));
    m_ringView->setSelect(selected);
}

void MenuVC::setString(const QString &download, const QString &upload)
{
    m_downloadLabel->setText(download);
    m_uploadLabel->setText(upload);
}

// The two arguments tell opposite things: the text is the free memory, while the ring is given the
// used share.
void MenuVC::setMemoey(const QString &memory, float usedFraction)
{
    m_memoryLabel->setText(memory);
    m_ringView->setDegree(usedFraction);
}

QPixmap MenuVC::paintedImage()
{
    // Twice the points, so the texts stay sharp where the tray scales the icon.
    QPixmap image(size() * 2);
    // Set before painting, so the 135 by 22 layout fills the 270 by 44 pixels. Without it the
    // readout would cover only the top left quarter.
    image.setDevicePixelRatio(2);
    // Highlighted, the item is filled like a selected menu item.
    image.fill(m_selected ? QColor(45, 140, 236) : QColor(Qt::transparent));
    // Draws the children alone. The default flags would also draw the widget's background over the
    // fill made above.
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
