/*
 * Creates titled pill buttons and widens them when a title needs more room, stretching the pill
 * pictures to match.
 */
#include "uninstaller/ui/UninstallPageParts.h"

#include <QPixmap>

#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// A pill as wide as its title needs: the pill images stretch to the width.
void fitPill(ImageButton *button, const QString &image)
{
    // Adds 24 points around the title and never shrinks the button. From a width of 120, a hint of
    // 130 gives 154, while a hint of 90 gives 114 and leaves the button as it was.
    const int width = qMax(button->width(), button->sizeHint().width() + 24);
    if (width == button->width())
        return;
    const auto stretched = [width, button](const QString &name) {
        const QPixmap pill = NamedImage::pixmap(name);
        // Scaling works in device pixels: at a ratio of 2, a width of 154 becomes 308 pixels, and
        // setting the ratio again makes it draw 154 wide.
        const qreal ratio = pill.devicePixelRatio();
        QPixmap wide
            = pill.scaled(qRound(width * ratio), qRound(button->height() * ratio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        wide.setDevicePixelRatio(ratio);
        return wide;
    };
    // Both pictures are stretched, or the pill would change width while pressed.
    button->setImage(stretched(image));
    button->setAlternateImage(stretched(image + QStringLiteral("-click")));
    button->setFixedSize(width, button->height());
}

} // namespace

ImageButton *UninstallPageParts::primaryButton(QWidget *parent, const QString &title, const char *name)
{
    ImageButton *button = ToolScreenStyle::makePrimaryButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    ToolScreenStyle::button(button, title, ButtonStyle::ShadowsTitleWithCentre, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 14),
        ToolScreenStyle::titleColor());
    // Fitted after the title is set, since the width comes from the size hint.
    fitPill(button, QStringLiteral("bottom-button-primary"));
    return button;
}

ImageButton *UninstallPageParts::secondaryButton(QWidget *parent, const QString &title, const char *name)
{
    ImageButton *button = ToolScreenStyle::makeSecondaryButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    ToolScreenStyle::secondaryTitle(
        button, title, ButtonStyle::ShadowsTitleWithCentre, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12));
    fitPill(button, QStringLiteral("bottom-button-secondary"));
    return button;
}
