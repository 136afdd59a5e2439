/*
 * Assembles widgets and texts for tool pages from the pieces in ToolScreenStyle and StyleTable.
 * Widgets belong to the parent passed in, and no state is kept. The text helpers replace a
 * placeholder in a format, and the confirmation uses them to fill a request that the caller still
 * has to run.
 */
#include "toolscreen/ToolPageParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "public/CommonFunction.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"
#include "toolscreen/ToolScreenStyle.h"

ImageButton *ToolPageParts::titledButton(QWidget *parent, const QString &title, bool primary)
{
    ImageButton *button = primary ? ToolScreenStyle::makePrimaryButton(parent) : ToolScreenStyle::makeSecondaryButton(parent);
    StyleTable::apply(button, title,
        StyleTable::label(LabelStyle::ButtonTitle).withFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), primary ? 14 : 12)));
    // Measures the button's current text and font, so it has to follow the titling. A primary
    // button starts 150 pixels wide; a title of 130 needs 130 + 36 = 166 and widens it.
    ToolScreenStyle::widenToTitle(button);
    return button;
}

QLabel *ToolPageParts::titleLabel(QWidget *parent, const QString &text, qreal size, const QColor &color)
{
    QLabel *label = ToolScreenStyle::makeLabel(parent);
    ToolScreenStyle::label(
        label, text, LabelStyle::ShadowsTitle, ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), size), color);
    return label;
}

QWidget *ToolPageParts::removalHeading(QWidget *parent, const QString &title, const QString &detail, const QString &image)
{
    auto *band = new QWidget(parent);
    band->setObjectName(QStringLiteral("removalHeading"));
    // Leaves exactly the picture's height between the margins: 84 - 6 - 6 = 72.
    band->setFixedHeight(84);
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(24, 6, 24, 6);
    layout->setSpacing(16);
    auto *picture = new ImageView(band);
    picture->setObjectName(QStringLiteral("largeImage"));
    picture->setImageNamed(image);
    picture->setFixedSize(112, 72);
    layout->addWidget(picture);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Together with the stretch after the second label, this keeps the two texts vertically
    // centred as a pair.
    texts->addStretch(1);
    QLabel *name = titleLabel(band, title, 18, ToolScreenStyle::titleColor());
    name->setObjectName(QStringLiteral("cleanTitle"));
    texts->addWidget(name);
    QLabel *what = titleLabel(band, detail, 12, ToolScreenStyle::textColor());
    what->setObjectName(QStringLiteral("cleanDetail"));
    texts->addWidget(what);
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    return band;
}

// The format is the English key and is translated before the size goes in; a key with the size
// already filled in would not match its translation.
QString ToolPageParts::sizeFormat(const char *format, qint64 size)
{
    QString text = ToolScreenStyle::localized(format);
    text.replace(QLatin1String("%@"), CommonFunction::getSizeString(size));
    return text;
}

// Expects a format that is already localised. A count of 3 turns "these %ld items" into "these 3
// items", wherever the translation puts the marker.
QString ToolPageParts::countFormat(const QString &format, qint64 n)
{
    QString text = format;
    text.replace(QLatin1String("%ld"), QString::number(n));
    return text;
}

AlertRequest ToolPageParts::removeConfirmation(qint64 count, bool immediately)
{
    AlertRequest request;
    // A count of 0 also takes the singular wording.
    request.messageText = count < 2 ? countFormat(ToolScreenStyle::localized("Are you sure to delete this %ld item permanently?"), count)
                                    : countFormat(ToolScreenStyle::localized("Are you sure to delete these %ld items permanently?"), count);
    request.informativeText = immediately ? ToolScreenStyle::localized("The operation cannot be undone") : QString();
    request.buttons = {ToolScreenStyle::localized("YES"), ToolScreenStyle::localized("NO")};
    request.showsSuppressionButton = true;
    request.suppressionText = ToolScreenStyle::localized("Do not show this warning again");
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    request.windowSize = AlertPanel::sheetSize();
    return request;
}
