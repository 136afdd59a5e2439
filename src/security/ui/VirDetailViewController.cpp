#include "security/ui/VirDetailViewController.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/Workspace.h"
#include "public/DataSource.h"
#include "public/ItemSort.h"
#include "public/SettingModel.h"
#include "public/SoundPlayer.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"
#include "security/VirtualScan.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/FileListParts.h"
#include "toolscreen/SecurityStyle.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

VirtualScan &engine()
{
    return VirtualScan::shareVirtualScan();
}

// A finding's row: reports the pointer's entry and exit.
class FindingRow : public QWidget
{
public:
    FindingRow(QWidget *parent, VirDetailViewController *owner, int row)
        : QWidget(parent)
        , m_owner(owner)
        , m_row(row)
    { }

protected:
    void enterEvent(QEnterEvent *) override { m_owner->enterCell(m_row); }
    void leaveEvent(QEvent *) override { m_owner->exitCell(m_row); }

private:
    VirDetailViewController *m_owner;
    int m_row;
};

ImageButton *textButton(QWidget *parent, const QString &title)
{
    auto *button = new ImageButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    StyleTable::apply(button, title, StyleTable::button(ButtonStyle::TitleWithColorTextColor).withColor(ToolScreenStyle::shareColor()));
    button->setFixedSize(button->sizeHint());
    return button;
}

} // namespace

VirDetailViewController::VirDetailViewController(QWidget *parent)
    : QWidget(parent)
    , m_ascData(std::make_shared<DataSource>())
{
    setObjectName(QStringLiteral("VirDetailViewController"));
    ToolScreenStyle::fillBackground(this, Qt::white);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setWidgetResizable(false);
    m_tableView = new QWidget;
    ToolScreenStyle::fillBackground(m_tableView, Qt::white);
    m_scrollView->setWidget(m_tableView);
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, &VirDetailViewController::tableClipBoundsChanged);
    m_contextMenu = new QMenu(this);
    FileListParts::routeContextMenu(this, m_tableView, m_scrollView, rowHeight, [this](int row) { return contextMenuForRow(row); });

    m_allCheckButton = textButton(this, SecurityStyle::localized("Select All"));
    m_allDecheckButton = textButton(this, SecurityStyle::localized("Deselect All"));
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &VirDetailViewController::onAllCheck);
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &VirDetailViewController::onAllDecheck);

    m_okImage = new QWidget(this);
    auto *okLayout = new QVBoxLayout(m_okImage);
    okLayout->addStretch(1);
    auto *okIcon = new ImageView(m_okImage);
    okIcon->setImageNamed(QStringLiteral("complete-icon"));
    okIcon->setFixedSize(64, 64);
    okLayout->addWidget(okIcon, 0, Qt::AlignHCenter);
    m_okTitleView = SecurityStyle::label(m_okImage, QString(), 18, ToolScreenStyle::listTextColor(), true);
    m_okDetailView = SecurityStyle::label(m_okImage, QString(), 12, ToolScreenStyle::listSecondaryColor(), true);
    m_okDetailView->setWordWrap(true);
    okLayout->addWidget(m_okTitleView);
    okLayout->addWidget(m_okDetailView);
    okLayout->addStretch(1);
    m_okImage->hide();

    // Covers the pane while the sort control is unfolded; a click folds it.
    m_dropButton = new ImageButton(this);
    m_dropButton->hide();
    connect(m_dropButton, &QAbstractButton::clicked, this, [this] { m_dropList->setNoDrop(true); });
    m_dropList = new DropListViewController(this);
    m_dropList->setDataSource(m_ascData.get());
    m_dropList->setIsDate(false);
    m_dropList->setIsVir(true);
    m_dropList->setHasSize(true);
    m_dropList->setDelegate(this);
    m_dropList->resize(140, DropListViewController::foldedHeight);
    m_dropList->raise();
    setSortRowsShown(false);
}

VirDetailViewController::~VirDetailViewController() = default;

void VirDetailViewController::reload()
{
    m_flag = false;
    m_currentRow = -1;
    rebuildRows();
    enter();
}

void VirDetailViewController::update()
{
    rebuildRows();
    enter();
}

void VirDetailViewController::enter()
{
    m_currentRow = -1;
    const bool any = !engine().virs().isEmpty();
    m_scrollView->setVisible(any);
    m_dropList->setVisible(any);
    m_okImage->setVisible(!any);
    if (any) {
        setAllButtons();
        m_dropList->setNoDrop(false);
    } else {
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
        m_okTitleView->setText(SecurityStyle::localized("Security"));
        m_okDetailView->setText(SecurityStyle::localized("There are no viruses to found"));
    }
    layoutParts();
}

void VirDetailViewController::setAllButtons()
{
    const bool anyChecked = engine().selectCount() > 0;
    m_allDecheckButton->setVisible(anyChecked);
    m_allCheckButton->setVisible(!anyChecked);
}

void VirDetailViewController::rebuildRows()
{
    for (const Row &row : std::as_const(m_rows))
        delete row.view;
    m_rows.clear();
    const ScaneOuputObjectList virs = engine().virs();
    for (int index = 0; index < virs.size(); ++index) {
        const ScaneOuputObjectPtr &finding = virs.at(index);
        Row row;
        row.view = new FindingRow(m_tableView, this, index);
        ToolScreenStyle::fillBackground(row.view, index % 2 ? QColor(248, 248, 250) : Qt::white);
        auto *layout = new QHBoxLayout(row.view);
        layout->setContentsMargins(16, 0, 16, 0);
        layout->setSpacing(10);
        row.check = ToolScreenStyle::makeImageButton(row.view, QString(), QStringLiteral("select-click"));
        row.check->setFixedSize(16, 16);
        row.check->setImage(NamedImage::pixmap(finding->isCheck() ? QStringLiteral("select") : QStringLiteral("unselect")));
        connect(row.check, &QAbstractButton::clicked, this, [this, index] { onCheck(index); });
        layout->addWidget(row.check);
        row.icon = new ImageView(row.view);
        row.icon->setImage(Workspace::iconForPath(finding->path()).pixmap(32, 32));
        row.icon->setFixedSize(32, 32);
        layout->addWidget(row.icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        row.name = SecurityStyle::label(row.view, QString(), 13, ToolScreenStyle::listTextColor());
        row.name->setMinimumWidth(0);
        ToolScreenStyle::elideOnResize(row.name, finding->path().section(QLatin1Char('/'), -1));
        row.folder = SecurityStyle::label(row.view, QString(), 11, ToolScreenStyle::listSecondaryColor());
        row.folder->setMinimumWidth(0);
        ToolScreenStyle::elideOnResize(row.folder, finding->path().section(QLatin1Char('/'), 0, -2));
        row.folder->hide();
        texts->addWidget(row.name);
        texts->addWidget(row.folder);
        layout->addLayout(texts, 1);
        row.cannot = new ImageView(row.view);
        static_cast<ImageView *>(row.cannot)->setImageNamed(QStringLiteral("check-problem"));
        row.cannot->setFixedSize(16, 16);
        row.cannot->setToolTip(SecurityStyle::localized("Cannot be removed"));
        row.cannot->setVisible(finding->canotRemove());
        layout->addWidget(row.cannot);
        row.finder = ToolScreenStyle::makeImageButton(row.view, QStringLiteral("list-finder"), QStringLiteral("list-finder-click"));
        row.finder->setFixedSize(20, 20);
        row.finder->setToolTip(SecurityStyle::localized("Show in Finder"));
        connect(row.finder, &QAbstractButton::clicked, this, [this, index] { onFinder(index); });
        row.info = ToolScreenStyle::makeImageButton(row.view, QStringLiteral("list-info"), QStringLiteral("list-info-click"));
        row.info->setFixedSize(20, 20);
        row.info->setToolTip(SecurityStyle::localized("Viewer"));
        connect(row.info, &QAbstractButton::clicked, this, [this, index] { onViewer(index); });
        row.finder->hide();
        row.info->hide();
        layout->addWidget(row.finder);
        layout->addWidget(row.info);
        row.category = SecurityStyle::label(
            row.view, SecurityStyle::localized(qPrintable(VirtualScan::typeNameWithName(finding->name()))), 12, QColor(226, 82, 72));
        row.category->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.category->setMinimumWidth(row.category->sizeHint().width());
        row.category->setToolTip(finding->name());
        layout->addWidget(row.category);
        row.view->show();
        m_rows.append(row);
    }
    layoutParts();
}

void VirDetailViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void VirDetailViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Rows made while the page was hidden get the list's real width now.
    layoutParts();
}

void VirDetailViewController::layoutParts()
{
    const int w = width();
    const int h = height();
    m_allCheckButton->move(16, 24);
    m_allDecheckButton->move(16, 24);
    m_dropList->move(w - 150, 24);
    m_dropButton->setGeometry(rect());
    m_scrollView->setGeometry(0, headerHeight, w, qMax(0, h - headerHeight));
    const int rowWidth = m_scrollView->viewport()->width();
    m_tableView->resize(rowWidth, rowHeight * int(m_rows.size()));
    for (int row = 0; row < m_rows.size(); ++row)
        m_rows.at(row).view->setGeometry(0, row * rowHeight, rowWidth, rowHeight);
    m_okImage->setGeometry(0, 0, w, h);
    m_dropList->raise();
}

void VirDetailViewController::setHoverShown(int row, bool shown)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const Row &r = m_rows.at(row);
    r.folder->setVisible(shown);
    r.finder->setVisible(shown);
    r.info->setVisible(shown);
}

void VirDetailViewController::enterCell(int row)
{
    if (m_currentRow >= 0 && m_currentRow != row)
        setHoverShown(int(m_currentRow), false);
    setHoverShown(row, true);
    m_currentRow = row;
}

void VirDetailViewController::exitCell(int row)
{
    setHoverShown(row, false);
    m_currentRow = -1;
}

void VirDetailViewController::tableClipBoundsChanged()
{
    setHoverShown(int(m_currentRow), false);
    m_currentRow = -1;
}

void VirDetailViewController::changed()
{
    m_flag = true;
    if (m_updateModue)
        m_updateModue();
}

void VirDetailViewController::onCheck(int row)
{
    const ScaneOuputObjectList virs = engine().virs();
    if (row < 0 || row >= virs.size() || row >= m_rows.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    const ScaneOuputObjectPtr &finding = virs.at(row);
    finding->setIsCheck(!finding->isCheck());
    m_rows.at(row).check->setImage(NamedImage::pixmap(finding->isCheck() ? QStringLiteral("select") : QStringLiteral("unselect")));
    setAllButtons();
    changed();
}

void VirDetailViewController::onAllCheck()
{
    SoundPlayer::player().playLittleButtonSound();
    for (const ScaneOuputObjectPtr &finding : engine().virs())
        finding->setIsCheck(true);
    rebuildRows();
    m_allCheckButton->hide();
    m_allDecheckButton->show();
    changed();
}

void VirDetailViewController::onAllDecheck()
{
    SoundPlayer::player().playLittleButtonSound();
    for (const ScaneOuputObjectPtr &finding : engine().virs())
        finding->setIsCheck(false);
    rebuildRows();
    m_allDecheckButton->hide();
    m_allCheckButton->show();
    changed();
}

void VirDetailViewController::onFinder(int row)
{
    const ScaneOuputObjectList virs = engine().virs();
    if (row < 0 || row >= virs.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    Workspace::revealPath(virs.at(row)->path());
    setHoverShown(row, false);
}

void VirDetailViewController::onViewer(int row)
{
    const ScaneOuputObjectList virs = engine().virs();
    if (row < 0 || row >= virs.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    FileInfoWindow::showInfo(virs.at(row)->path(), window());
    setHoverShown(row, false);
}

QMenu *VirDetailViewController::contextMenuForRow(int row)
{
    m_contextMenu->clear();
    m_rightRow = row >= 0 && row < engine().virs().size() ? row : -1;
    if (m_rightRow < 0)
        return m_contextMenu;
    m_contextMenu->addAction(SecurityStyle::localized("Show in Finder"), this, &VirDetailViewController::onFinderOnRight);
    m_contextMenu->addAction(SecurityStyle::localized("Viewer"), this, &VirDetailViewController::onViewerOnRight);
    return m_contextMenu;
}

void VirDetailViewController::onFinderOnRight()
{
    onFinder(m_rightRow);
}

void VirDetailViewController::onViewerOnRight()
{
    onViewer(m_rightRow);
}

void VirDetailViewController::ascDataUpdate()
{
    SettingModel::shareSettingModel().setSource(m_ascData);
    // Kept in the engine's list: the next removal and report walk this order.
    ScaneOuputObjectList virs = engine().virs();
    const DataSource source = *m_ascData;
    ItemSort::sort(
        virs, [&source](const ScaneOuputObjectPtr &a, const ScaneOuputObjectPtr &b) { return a->compareWithVirSort(*b, source) < 0; });
    engine().setVirs(virs);
    m_currentRow = -1;
    rebuildRows();
}

void VirDetailViewController::setSortRowsShown(bool shown)
{
    for (DropListViewController::Table table : {DropListViewController::TypeTable, DropListViewController::AscTable}) {
        for (int row = 0; row < m_dropList->numberOfRows(table); ++row) {
            if (QWidget *widget = m_dropList->rowWidget(table, row))
                widget->setVisible(shown);
        }
    }
}

void VirDetailViewController::dropUp()
{
    setSortRowsShown(true);
    m_dropButton->show();
    m_dropButton->raise();
    m_dropList->raise();
}

void VirDetailViewController::noDropDown()
{
    m_dropButton->hide();
    QPointer<VirDetailViewController> guard(this);
    QTimer::singleShot(DropListViewController::foldDuration, this, [guard] {
        if (guard && !guard->m_dropList->drop())
            guard->setSortRowsShown(false);
    });
}

ImageButton *VirDetailViewController::checkButton(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).check : nullptr;
}
QLabel *VirDetailViewController::fileNameLabel(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).name : nullptr;
}
QLabel *VirDetailViewController::categoryLabel(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).category : nullptr;
}
QLabel *VirDetailViewController::folderLabel(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).folder : nullptr;
}
ImageButton *VirDetailViewController::finderButton(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).finder : nullptr;
}
ImageButton *VirDetailViewController::infoButton(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).info : nullptr;
}
QWidget *VirDetailViewController::cannotMark(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).cannot : nullptr;
}
