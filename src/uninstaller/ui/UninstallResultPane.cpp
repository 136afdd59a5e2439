/*
 * Lays out the final screen, with a heading, a summary line, a holder for the list and a bar with
 * the log and continue buttons. The constructor gives the heading and summary neutral texts;
 * showComplete() later overwrites both with the outcome. Filling the list holder and connecting
 * the buttons is left to the owner.
 */
#include "uninstaller/ui/UninstallResultPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "public/ui/ImageButton.h"
#include "public/ui/StyleTable.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/ui/UninstallPageParts.h"

UninstallResultPane::UninstallResultPane(QWidget *parent)
    : QWidget(parent)
{
    ToolScreenStyle::fillBackground(this, QColor(53, 53, 59));
    auto *result = new QVBoxLayout(this);
    result->setContentsMargins(0, 16, 0, 0);
    result->setSpacing(6);
    unintsallText = ToolScreenStyle::makeLabel(this);
    ToolScreenStyle::label(unintsallText, ToolScreenStyle::localized("UNINSTALLER"), LabelStyle::ShadowsTitleWithCentre,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 20), ToolScreenStyle::titleColor());
    unintsallText->setAlignment(Qt::AlignCenter);
    result->addWidget(unintsallText);
    cleanDetail4 = ToolScreenStyle::makeLabel(this);
    cleanDetail4->setObjectName(QStringLiteral("cleanDetail4"));
    cleanDetail4->setWordWrap(true);
    cleanDetail4->setAlignment(Qt::AlignCenter);
    ToolScreenStyle::label(cleanDetail4, ToolScreenStyle::localized("Uninstall unwanted applications correctly."),
        LabelStyle::ShadowsTitleCentre2, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), ToolScreenStyle::textColor());
    result->addWidget(cleanDetail4);
    cleanListParentView = new QWidget(this);
    auto *list = new QVBoxLayout(cleanListParentView);
    list->setContentsMargins(0, 0, 0, 0);
    // Only the list holder stretches, so heading, summary and bar keep their natural heights.
    result->addWidget(cleanListParentView, 1);
    showLogView = new QWidget(this);
    showLogView->setFixedHeight(UninstallPageParts::bottomBarHeight);
    ToolScreenStyle::fillBackground(showLogView, QColor(45, 45, 51));
    auto *logBar = new QHBoxLayout(showLogView);
    logBar->setContentsMargins(16, 0, 16, 0);
    showLogButton = UninstallPageParts::secondaryButton(showLogView, ToolScreenStyle::localized("Show Log"), "showLogButton");
    logBar->addWidget(showLogButton);
    // Pushes Show Log to the left edge and Continue to the right.
    logBar->addStretch();
    doneButton = UninstallPageParts::primaryButton(showLogView, ToolScreenStyle::localized("Continue"), "doneButton");
    logBar->addWidget(doneButton);
    result->addWidget(showLogView);
}

// Can be called again for a later removal, because it sets heading and summary afresh each time. A
// stopped run differs only in its heading; the counts are reported the same way.
void UninstallResultPane::showComplete(qsizetype removed, qint64 bytes, qsizetype left, bool stopped)
{
    ToolScreenStyle::label(unintsallText, ToolScreenStyle::localized(stopped ? "Clean Stopped" : "Uninstallation Complete"),
        LabelStyle::ShadowsTitleWithCentre, ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 20),
        ToolScreenStyle::titleColor());
    const QString size = CommonFunction::getSizeString(bytes);
    // The placeholders are filled one by one, so a translation has to keep the removed count ahead
    // of the remaining count.
    QString summary = ToolScreenStyle::localized(
        "%ld of unneeded items were removed from your system. Total saved %@.\n%ld items can not be removed. There require your manual "
        "removal.");
    // Filled in order: removed, size, left.
    summary.replace(summary.indexOf(QStringLiteral("%ld")), 3, QString::number(removed));
    summary.replace(summary.indexOf(QStringLiteral("%@")), 2, size);
    // The first %ld has been replaced by now, so this finds the second. With 5 removed and 2 left,
    // the text starts with 5 and its second sentence with 2. A translation without a second
    // placeholder gives -1 and is left as it is.
    const qsizetype last = summary.indexOf(QStringLiteral("%ld"));
    if (last >= 0)
        summary.replace(last, 3, QString::number(left));
    // The formatted size is passed along with the sentence so that this part can be styled in blue
    // and larger type.
    const AttributedText styled
        = StringAddition::getAttrStrWithCentre(summary, size, QString(), AttributedText::Color{84 / 255.0, 193 / 255.0, 255 / 255.0, 1},
            AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 15, 200});
    // Has to come before the line break is put in, because that step reads the label's text back
    // and edits it.
    ToolScreenStyle::setAttributedText(cleanDetail4, styled);
    // The second sentence goes on a line of its own.
    cleanDetail4->setText(cleanDetail4->text().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    // Set again last, so that the summary stays centred whatever the styled text brought with it.
    cleanDetail4->setAlignment(Qt::AlignCenter);
}
