#include "security/ui/VirusProgressViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/NotificationCenter.h"
#include "public/ui/ImageView.h"
#include "public/ui/WaitImageAnimiView.h"
#include "security/VirtualScan.h"
#include "toolscreen/SecurityStyle.h"
#include "toolscreen/ToolScreenStyle.h"

VirusProgressViewController::VirusProgressViewController(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 40, 60, 0);
    layout->setSpacing(0);
    auto *row = new QWidget(this);
    row->setFixedHeight(52);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    m_image = new ImageView(row);
    m_image->setFixedSize(36, 36);
    rowLayout->addWidget(m_image);
    m_name = SecurityStyle::label(row, QString(), 15, ToolScreenStyle::textColor());
    rowLayout->addWidget(m_name, 1);
    m_spinner = new WaitImageAnimiView(row);
    m_spinner->setFixedSize(16, 16);
    rowLayout->addWidget(m_spinner);
    m_doneMark = new ImageView(row);
    m_doneMark->setImageNamed(QStringLiteral("check-ok"));
    m_doneMark->setFixedSize(16, 16);
    rowLayout->addWidget(m_doneMark);
    layout->addWidget(row);
    // Always shown: the rule under the row.
    QWidget *rule = ToolScreenStyle::makeLine(this, ToolScreenStyle::lineColor());
    rule->setFixedHeight(1);
    layout->addWidget(rule);
    m_lineView = ToolScreenStyle::makeLine(this, ToolScreenStyle::lineColor());
    m_lineView->setFixedHeight(1);
    m_lineView->hide();
    layout->addWidget(m_lineView);
    // The line's origin sits 100 points below the pane's top.
    layout->addSpacing(100 - 40 - 52 - 1);
    m_line = SecurityStyle::label(this, QString(), 13, ToolScreenStyle::secondaryColor());
    m_line->setMinimumWidth(0);
    layout->addWidget(m_line);
    layout->addStretch(1);
    reloadRow();
}

VirusProgressViewController::~VirusProgressViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void VirusProgressViewController::setType(qint64 type)
{
    m_type = type;
    reloadRow();
}

void VirusProgressViewController::setFinish(bool finish)
{
    m_finish = finish;
    reloadRow();
}

void VirusProgressViewController::updateData()
{
    m_lineView->hide();
    m_finish = false;
    reloadRow();
}

void VirusProgressViewController::reloadRow()
{
    m_image->setImageNamed(VirtualScan::typeImage(int(m_type)));
    m_name->setText(VirtualScan::typeName(int(m_type)));
    if (m_finish) {
        m_spinner->stopAnimi();
        m_spinner->hide();
        m_doneMark->show();
    } else {
        m_spinner->show();
        m_spinner->startAnimi(0);
        m_doneMark->hide();
    }
}
