/*
 * Shows a running scan as two category rows and a line with the current path. updateData sets the
 * rows working before a scan; from then on the pane is driven by notifications, one that changes
 * the path and one that ends both rows and empties the line.
 */
#include "alias-shredder/ui/AliasScanProgressViewController.h"

#include <QLabel>

#include "alias-shredder/ui/AliasProgressRow.h"
#include "platform/NotificationCenter.h"
#include "toolscreen/ToolScreenStyle.h"

AliasScanProgressViewController::AliasScanProgressViewController(QWidget *parent)
    : QWidget(parent)
    , m_pathLabel(ToolScreenStyle::makeLabel(this))
{
    setObjectName(QStringLiteral("AliasScanProgressViewController"));
    for (int category = 0; category < 2; ++category)
        m_rows.append(new AliasProgressRow(category, this));
    m_pathLabel->setObjectName(QStringLiteral("pathLabel"));
    m_pathLabel->setFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 11));
    QPalette palette = m_pathLabel->palette();
    palette.setColor(QPalette::WindowText, ToolScreenStyle::secondaryColor());
    m_pathLabel->setPalette(palette);

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("aliasScanModuleFinsh"), [this](const Notification &) { moduleScanFinish(); });
    center.addObserver(
        this, QStringLiteral("aliasPathScanModuleFinsh"), [this](const Notification &note) { pathScanFinish(note.object.toString()); });
}

AliasScanProgressViewController::~AliasScanProgressViewController()
{
    // The observers capture this, so they must be gone before the object is, or a later
    // notification would call into freed memory.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void AliasScanProgressViewController::updateData()
{
    for (AliasProgressRow *row : std::as_const(m_rows))
        row->setWorking(true);
}

void AliasScanProgressViewController::moduleScanFinish()
{
    // The engine reports only the end of the whole job: both rows end together.
    for (AliasProgressRow *row : std::as_const(m_rows))
        row->setWorking(false);
    m_pathLabel->clear();
    m_pathLabel->setToolTip(QString());
}

void AliasScanProgressViewController::pathScanFinish(const QString &path)
{
    // An empty path leaves the last one on the label; clearing it is left to moduleScanFinish.
    if (path.isEmpty())
        return;
    ToolScreenStyle::elide(m_pathLabel, path);
}

void AliasScanProgressViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setGeometry(0, i * AliasProgressRow::rowHeight, w, AliasProgressRow::rowHeight);
    // The 2 stands for the two rows made in the constructor: the label sits 12 pixels under them
    // and must move down if a row is added.
    m_pathLabel->setGeometry(0, 2 * AliasProgressRow::rowHeight + 12, w, 20);
}
