/*
 * Shows one right-aligned line of text on a thin dark strip. showSummary builds that line anew on
 * each call and keeps neither number, so it has to be called again whenever the checked size or
 * the application count changes.
 */
#include "uninstaller/ui/UninstallSummaryStrip.h"

#include <QHBoxLayout>
#include <QLabel>

#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "toolscreen/ToolScreenStyle.h"

UninstallSummaryStrip::UninstallSummaryStrip(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(26);
    ToolScreenStyle::fillBackground(this, QColor(45, 45, 51));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    text = ToolScreenStyle::makeLabel(this);
    text->setObjectName(QStringLiteral("titleDesText"));
    // Light on the dark strip; the count or size stands out lighter still.
    QPalette colours = text->palette();
    colours.setColor(QPalette::WindowText, ToolScreenStyle::textColor());
    text->setPalette(colours);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(text, 1);
}

void UninstallSummaryStrip::showSummary(qint64 checkedBytes, qint64 applications)
{
    text->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 13));
    QString line;
    QString highlight;
    // A checked size wins over the count: with 5 applications found and some bytes checked, only
    // the size shows. The count appears at zero bytes.
    if (checkedBytes > 0) {
        highlight = CommonFunction::getSizeString(checkedBytes);
        line = StringAddition::stringWithFormat(ToolScreenStyle::localized("%@   unneeded files can be removed safe"), {highlight});
    } else {
        highlight = QString::number(applications);
        // Zero takes the singular as well: 0 gives "0   application was found", 2 gives "2
        // applications were found". The number is kept in highlight so that the same string can be
        // styled within the line below.
        line = ToolScreenStyle::localized(applications < 2 ? "%ld   application was found" : "%ld   applications were found");
        line.replace(QStringLiteral("%ld"), highlight);
    }
    const AttributedText styled
        = StringAddition::getAttrStr2(line, highlight, QString(), AttributedText::Color{239 / 255.0, 239 / 255.0, 239 / 255.0, 1},
            AttributedText::Font{QStringLiteral("Helvetica Neue Light"), 12, 300});
    ToolScreenStyle::setAttributedText(text, styled);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
