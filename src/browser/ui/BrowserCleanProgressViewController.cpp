/*
 * Shows one row per privacy module and turns a row's waiting mark into a done mark when a
 * notification names that module's key. The row data is made once, in module order, and list row n
 * stands for data entry n, so both are reached with the same index. The scanning flag in the data
 * decides the marks when the cells are built; a finished module changes its flag and its two
 * labels in place. A new round sets the flags again and rebuilds the cells.
 */
#include "browser/ui/BrowserCleanProgressViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "browser/BroswerManager.h"
#include "platform/NotificationCenter.h"
#include "public/LanguageSetting.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

BrowserCleanProgressViewController::BrowserCleanProgressViewController(QWidget *parent)
    : QWidget(parent)
    , m_tableView(new QListWidget(this))
    , m_reportResult(ToolScreenStyle::makeLabel(this))
{
    setObjectName(QStringLiteral("browserCleanProgress"));
    for (int module = 0; module < BroswerManager::kModuleCount; ++module) {
        ScanModuleDataPtr row = ScanModuleData::create();
        row->setModule(module);
        row->setIsScaning(true);
        m_datas.append(row);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_tableView, 1);
    layout->addWidget(m_reportResult);
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("broswerCleanModuleFinish"), [this](const Notification &note) { moduleCleanFinish(note.object.toString()); });
    updateData();
}

BrowserCleanProgressViewController::~BrowserCleanProgressViewController()
{
    // The handler captures this, so it must be gone before the object is; a later notification
    // would call into freed memory.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void BrowserCleanProgressViewController::updateData()
{
    // The flags must be set before reloadData, which reads them to choose each row's mark.
    for (const ScanModuleDataPtr &row : std::as_const(m_datas))
        row->setIsScaning(true);
    m_reportResult->hide();
    reloadData();
    m_tableView->scrollToTop();
}

void BrowserCleanProgressViewController::moduleCleanFinish(const QString &key)
{
    for (int row = 0; row < m_datas.size(); ++row) {
        // The notification carries a data key, not a row number, so each row's module is turned
        // into its key for the comparison. A key that no row has changes nothing.
        if (BroswerManager::switchModule(int(m_datas.at(row)->module())) != key)
            continue;
        m_datas.at(row)->setIsScaning(false);
        // The flag is already cleared here, so rowWaiting is right even for a row without a cell.
        // The labels are found by the object names given in reloadData; the two places must keep
        // the same names.
        if (QWidget *cell = m_tableView->itemWidget(m_tableView->item(row))) {
            cell->findChild<QLabel *>(QStringLiteral("waiting"))->hide();
            cell->findChild<QLabel *>(QStringLiteral("done"))->show();
        }
        return;
    }
}

void BrowserCleanProgressViewController::reloadData()
{
    // Clearing drops the old cells too, so pointers to their labels must not be kept across a
    // reload.
    m_tableView->clear();
    for (int row = 0; row < m_datas.size(); ++row) {
        const int module = int(m_datas.at(row)->module());
        auto *item = new QListWidgetItem(m_tableView);
        item->setSizeHint(QSize(-1, 32));
        auto *cell = new QWidget(m_tableView);
        auto *column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QWidget *separator = ToolScreenStyle::makeLine(cell, ToolScreenStyle::lineColor());
        separator->setObjectName(QStringLiteral("separator"));
        // Only the first row shows its line; the others keep theirs hidden.
        separator->setVisible(row == 0);
        column->addWidget(separator);
        auto *line = new QHBoxLayout;
        line->setContentsMargins(10, 0, 10, 0);
        QLabel *icon = ToolScreenStyle::makeLabel(cell);
        icon->setPixmap(
            NamedImage::pixmap(BroswerManager::switchModuleImage(module)).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        line->addWidget(icon);
        QLabel *text = ToolScreenStyle::makeLabel(cell);
        text->setText(LanguageSetting::localizedString(BroswerManager::switchModule(module)));
        line->addWidget(text, 1);
        QLabel *waiting = ToolScreenStyle::makeLabel(cell);
        waiting->setObjectName(QStringLiteral("waiting"));
        waiting->setPixmap(NamedImage::pixmap(QStringLiteral("fileselect-scanning")));
        line->addWidget(waiting);
        QLabel *done = ToolScreenStyle::makeLabel(cell);
        done->setObjectName(QStringLiteral("done"));
        done->setPixmap(NamedImage::pixmap(QStringLiteral("check-ok")));
        line->addWidget(done);
        const bool scanning = m_datas.at(row)->isScaning();
        waiting->setVisible(scanning);
        done->setVisible(!scanning);
        column->addLayout(line, 1);
        m_tableView->setItemWidget(item, cell);
    }
}

bool BrowserCleanProgressViewController::rowWaiting(int row) const
{
    // A row outside the list counts as not waiting.
    return row >= 0 && row < m_datas.size() && m_datas.at(row)->isScaning();
}

bool BrowserCleanProgressViewController::rowHasSeparator(int row) const
{
    QWidget *cell = m_tableView->itemWidget(m_tableView->item(row));
    QWidget *separator = cell ? cell->findChild<QWidget *>(QStringLiteral("separator")) : nullptr;
    // isHidden looks at the separator's own flag, so the answer also holds while the whole list is
    // off screen, where isVisible would be false.
    return separator && !separator->isHidden();
}
