/*
 * Builds a fixed-height bar with a home button, four kind buttons and a search field, and leaves
 * its parts public for the owner to connect. A button's place in typeButtons, its object name and
 * its kind number agree, running from 0 to 3. The home and clear buttons start hidden, and nothing
 * here shows them again.
 */
#include "uninstaller/ui/AppKindBar.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include "public/ui/ImageButton.h"
#include "public/ui/TrackingButton.h"
#include "toolscreen/ToolScreenStyle.h"

AppKindBar::AppKindBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(40);
    ToolScreenStyle::fillBackground(this, QColor(45, 45, 51));
    auto *types = new QHBoxLayout(this);
    types->setContentsMargins(12, 0, 12, 0);
    backHomeButton = ToolScreenStyle::makeImageButton(this, QStringLiteral("leftbutton-home-normal"), QString());
    backHomeButton->setFixedSize(22, 22);
    backHomeButton->hide();
    types->addWidget(backHomeButton);
    int kind = 0;
    for (const char *title : {"Application", "Widget", "Plugin", "Preference"}) {
        auto *button = new TrackingButton(this);
        button->setObjectName(QStringLiteral("typeButton%1").arg(kind));
        button->setTitleStr(ToolScreenStyle::localized(title));
        button->setUnselectedTitleColor(ToolScreenStyle::secondaryColor());
        // Kind 0 starts out selected, the same kind AppDetailViewController starts with.
        button->setSelected(kind == 0);
        button->setCursor(Qt::PointingHandCursor);
        // The width follows the translated title, with 28 pixels of room and a floor of 90. A
        // title 50 wide gives 78 and so gets 90; one 80 wide gets 108.
        button->setFixedSize(qMax(90, button->fontMetrics().horizontalAdvance(ToolScreenStyle::localized(title)) + 28), 28);
        typeButtons.append(button);
        types->addWidget(button);
        ++kind;
    }
    types->addStretch();
    searchTextFeild = new QLineEdit(this);
    searchTextFeild->setObjectName(QStringLiteral("searchTextFeild"));
    searchTextFeild->setPlaceholderText(ToolScreenStyle::localized("Search"));
    searchTextFeild->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Light"), 13));
    searchTextFeild->setFixedWidth(180);
    // The toolkit's own hint colour reads at 4:1 on the white field.
    QPalette hint = searchTextFeild->palette();
    hint.setColor(QPalette::PlaceholderText, ToolScreenStyle::listSecondaryColor());
    searchTextFeild->setPalette(hint);
    types->addWidget(searchTextFeild);
    searchCleanButton = ToolScreenStyle::makeImageButton(this, QStringLiteral("list-ignore"), QStringLiteral("list-ignore-click"));
    searchCleanButton->setObjectName(QStringLiteral("searchCleanButton"));
    searchCleanButton->setFixedSize(22, 22);
    searchCleanButton->hide();
    types->addWidget(searchCleanButton);
}
