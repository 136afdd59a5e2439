/*
 * Builds the strip's arrow, title and description inside one content view, whose layout callback
 * places them from left to right. The description label starts empty, for the user of the strip to
 * fill.
 */
#include "ScanCode/ui/JunkTopStrip.h"

#include <QLabel>

#include "public/ui/ImageButton.h"
#include "public/ui/StyleTable.h"
#include "toolscreen/LayoutView.h"
#include "toolscreen/ToolScreenStyle.h"

JunkTopStrip::JunkTopStrip()
    : StripView(48, QColor(45, 45, 51), false)
{
    auto *content = new LayoutView(this, [this] { layoutParts(); });
    backButton = ToolScreenStyle::makeImageButton(content, QStringLiteral("back-arrow"), QStringLiteral("back-arrow-click"));
    backButton->setFixedSize(28, 28);
    titleText = ToolScreenStyle::makeLabel(content);
    ToolScreenStyle::label(titleText, ToolScreenStyle::localized("SYSTEM JUNKS"), LabelStyle::ShadowsTitle,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 15), ToolScreenStyle::titleColor());
    descriptionText = ToolScreenStyle::makeLabel(content);
    QPalette palette = descriptionText->palette();
    palette.setColor(QPalette::WindowText, ToolScreenStyle::secondaryColor());
    descriptionText->setPalette(palette);
}

void JunkTopStrip::layoutParts()
{
    // The content view is not kept as a member; the arrow's parent leads back to it.
    QWidget *content = backButton->parentWidget();
    const int w = content->width();
    const int h = content->height();
    backButton->move(16, (h - backButton->height()) / 2);
    titleText->setGeometry(54, 0, 220, h);
    // Takes what is left after 280, less 20 at the right: 700 at a width of 1000, and nothing
    // below 300.
    descriptionText->setGeometry(280, 0, qMax(0, w - 300), h);
}
