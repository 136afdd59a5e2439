/*
 * Shows an alias clean as two category rows above a strip of text. startClean puts the waiting
 * line in the strip, and endClean replaces it with the size removed and the size still listed. The
 * rows are switched apart from the text: updateData starts them, and moduleScanFinish, also called
 * by the engine's notification, stops them.
 */
#include "alias-shredder/ui/AliasCleanProgressViewController.h"

#include <QLabel>

#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/ui/AliasProgressRow.h"
#include "platform/NotificationCenter.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "toolscreen/ToolScreenStyle.h"

AliasCleanProgressViewController::AliasCleanProgressViewController(QWidget *parent)
    : QWidget(parent)
    , m_cleanSizeText(ToolScreenStyle::makeLabel(this))
    , m_manuSIzeText(ToolScreenStyle::makeLabel(this))
    , m_waitText(ToolScreenStyle::makeLabel(this))
{
    setObjectName(QStringLiteral("AliasCleanProgressViewController"));
    // Appended in category order, since resizeEvent places each row by its index.
    for (int category = 0; category < 2; ++category)
        m_rows.append(new AliasProgressRow(category, this));
    m_cleanSizeText->setObjectName(QStringLiteral("cleanSizeText"));
    m_manuSIzeText->setObjectName(QStringLiteral("manuSIzeText"));
    m_manuSIzeText->setWordWrap(true);
    m_waitText->setObjectName(QStringLiteral("waitText"));
    for (QLabel *label : {m_manuSIzeText, m_waitText}) {
        label->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 12));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ToolScreenStyle::secondaryColor());
        label->setPalette(palette);
    }
    // The callback captures this, so the destructor has to remove the observer before the object
    // is gone.
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("aliasCleanModuleFinsh"), [this](const Notification &) { moduleScanFinish(); });
}

AliasCleanProgressViewController::~AliasCleanProgressViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void AliasCleanProgressViewController::startClean()
{
    // Clears the figures of an earlier clean, which would otherwise show together with the waiting
    // line.
    m_cleanSizeText->clear();
    m_manuSIzeText->clear();
    m_waitText->setText(ToolScreenStyle::localized("Cleaning, please waiting..."));
}

void AliasCleanProgressViewController::endClean(qint64 bytes)
{
    // The waiting line and the size label start at the same y, so one must be empty while the
    // other shows.
    m_waitText->clear();
    AttributedText::Attributes sizeStyle;
    sizeStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 30, 200};
    sizeStyle.color = AttributedText::Color{0, 156 / 255.0, 1, 1};
    sizeStyle.alignment = AttributedText::Alignment::Left;
    AttributedText text(CommonFunction::getSizeString(bytes), sizeStyle);
    AttributedText::Attributes savedStyle;
    savedStyle.font = AttributedText::Font{QStringLiteral("Helvetica Neue Light"), 14, 300};
    savedStyle.color = AttributedText::Color{159 / 255.0, 159 / 255.0, 159 / 255.0, 1};
    text.append(ToolScreenStyle::localized(" Saved"), savedStyle);
    ToolScreenStyle::setAttributedText(m_cleanSizeText, text);
    // allAliasSize is asked at this moment, so the engine's lists must already be up to date when
    // endClean is called.
    m_manuSIzeText->setText(
        StringAddition::stringWithFormat(ToolScreenStyle::localized("There are %@ junk files needs to deeply clean by manual"),
            {CommonFunction::getSizeString(AliasHelper::shareAliasHelper()->allAliasSize())}));
}

void AliasCleanProgressViewController::updateData()
{
    for (AliasProgressRow *row : std::as_const(m_rows))
        row->setWorking(true);
}

void AliasCleanProgressViewController::moduleScanFinish()
{
    // One notice stops both rows; the notification's content is not looked at.
    for (AliasProgressRow *row : std::as_const(m_rows))
        row->setWorking(false);
}

void AliasCleanProgressViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setGeometry(0, i * AliasProgressRow::rowHeight, w, AliasProgressRow::rowHeight);
    // The 2 stands for the rows made in the constructor. With a rowHeight of 30, y is 76 and the
    // lower text starts at 124.
    const int y = 2 * AliasProgressRow::rowHeight + 16;
    m_waitText->setGeometry(0, y, w, 22);
    m_cleanSizeText->setGeometry(0, y, w, 44);
    m_manuSIzeText->setGeometry(0, y + 48, w, 40);
}
