#include "Adware/ui/DetailRightVC.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Adware/AdwareScanner.h"
#include "Adware/ui/AdwareShowVC.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/SoundPlayer.h"
#include "public/ui/IgnoreQuestion.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "shell/IgnoreListStore.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/RevealMenu.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

AdwareScanner &engine()
{
    return *AdwareScanner::shareInstance();
}

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

} // namespace

DetailRightVC::DetailRightVC(QObject *parent)
    : RightBaseVC(parent)
{ }

DetailRightVC::~DetailRightVC()
{
    delete m_root;
}

QWidget *DetailRightVC::loadView()
{
    if (m_root)
        return m_root;
    m_root = new QWidget;
    m_root->setObjectName(QStringLiteral("DetailRightVC"));
    ToolScreenStyle::fillBackground(m_root, Qt::white);
    auto *layout = new QVBoxLayout(m_root);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(4);

    auto *header = new QWidget(m_root);
    header->setFixedHeight(29);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_allCheckButton = ToolScreenStyle::makeImageButton(header, QStringLiteral("unselect"), QStringLiteral("select-click"));
    m_allDecheckButton = ToolScreenStyle::makeImageButton(header, QStringLiteral("select"), QStringLiteral("select-click"));
    m_halfSelectButton = ToolScreenStyle::makeImageButton(header, QStringLiteral("select-unselect"), QStringLiteral("select-click"));
    for (ImageButton *button : {m_allCheckButton, m_allDecheckButton, m_halfSelectButton}) {
        button->setFixedSize(16, 16);
        headerLayout->addWidget(button);
    }
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &DetailRightVC::onAllCheck);
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &DetailRightVC::onAllDecheck);
    // The partial state checks everything, as the check-all button does.
    connect(m_halfSelectButton, &QAbstractButton::clicked, this, &DetailRightVC::onAllCheck);
    headerLayout->addStretch(1);
    layout->addWidget(header);

    m_tree = new QTreeWidget(m_root);
    m_tree->setColumnCount(3);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setIconSize(QSize(28, 28));
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (m_filling || column != 0)
            return;
        onCheck(m_tree->indexOfTopLevelItem(item));
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const int row = m_tree->indexOfTopLevelItem(m_tree->itemAt(at));
        if (row < 0)
            return;
        RevealMenu::exec(
            m_tree, m_tree->viewport()->mapToGlobal(at), [this, row] { onFinder(row); }, [this, row] { onViewer(row); });
    });
    layout->addWidget(m_tree, 1);
    setView(m_root);
    reloadData();
    return m_root;
}

AdwarePtr DetailRightVC::group() const
{
    const AdwareList groups = engine().adwares();
    return index() >= 0 && index() < groups.size() ? groups.at(index()) : AdwarePtr();
}

AdwareList DetailRightVC::findings() const
{
    const AdwarePtr shown = group();
    return shown ? shown->subObjects() : AdwareList();
}

void DetailRightVC::updateIndex(qint64 index)
{
    setIndex(index);
    reloadData();
}

void DetailRightVC::reloadData()
{
    if (!m_tree)
        return;
    m_filling = true;
    m_tree->clear();
    m_shown = findings();
    for (int row = 0; row < m_shown.size(); ++row) {
        const AdwarePtr &finding = m_shown.at(row);
        auto *item = new QTreeWidgetItem(m_tree);
        item->setText(0, finding->name());
        item->setToolTip(0, finding->path());
        item->setIcon(0, Workspace::iconForPath(finding->icon().isEmpty() ? finding->path() : finding->icon()));
        item->setText(1, CommonFunction::getSizeString(finding->size()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, finding->isCheck() ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(0, QSize(-1, 40));
        auto *buttons = new QWidget(m_tree);
        auto *buttonsLayout = new QHBoxLayout(buttons);
        buttonsLayout->setContentsMargins(4, 0, 4, 0);
        ImageButton *finder = ToolScreenStyle::makeImageButton(buttons, QStringLiteral("list-finder"), QStringLiteral("list-finder-click"));
        finder->setToolTip(localized("Show in Finder"));
        ImageButton *info = ToolScreenStyle::makeImageButton(buttons, QStringLiteral("list-info"), QStringLiteral("list-info-click"));
        info->setToolTip(localized("Viewer"));
        ImageButton *ignore = ToolScreenStyle::makeImageButton(buttons, QStringLiteral("list-ignore"), QStringLiteral("list-ignore-click"));
        ignore->setToolTip(localized("Ignore"));
        ignore->setObjectName(QStringLiteral("ignoreButton"));
        for (ImageButton *button : {finder, info, ignore}) {
            button->setFixedSize(20, 20);
            buttonsLayout->addWidget(button);
        }
        connect(finder, &QAbstractButton::clicked, this, [this, row] { onFinder(row); });
        connect(info, &QAbstractButton::clicked, this, [this, row] { onViewer(row); });
        connect(ignore, &QAbstractButton::clicked, this, [this, row] { onIgnore(row); });
        m_tree->setItemWidget(item, 2, buttons);
    }
    m_filling = false;
    setCheckButton();
}

void DetailRightVC::updateWithCheck()
{
    if (!m_tree)
        return;
    m_filling = true;
    for (int row = 0; row < m_shown.size() && row < m_tree->topLevelItemCount(); ++row)
        m_tree->topLevelItem(row)->setCheckState(0, m_shown.at(row)->isCheck() ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    setCheckButton();
}

void DetailRightVC::setCheckButton()
{
    const AdwarePtr shown = group();
    const int status = shown ? shown->checkStatus() : 0;
    const bool any = shown && !m_shown.isEmpty();
    m_allCheckButton->setVisible(any && status == 0);
    m_allDecheckButton->setVisible(any && status == 2);
    m_halfSelectButton->setVisible(any && status == 1);
}

void DetailRightVC::notifyCheck()
{
    if (auto *list = qobject_cast<AdwareShowVC *>(delegate()))
        list->updateCheck();
}

void DetailRightVC::onCheck(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    const AdwarePtr &finding = m_shown.at(row);
    finding->setIsCheck(!finding->isCheck());
    updateWithCheck();
    notifyCheck();
}

void DetailRightVC::onAllCheck()
{
    SoundPlayer::player().playLittleButtonSound();
    if (const AdwarePtr shown = group())
        shown->setCheck(true);
    reloadData();
    notifyCheck();
}

void DetailRightVC::onAllDecheck()
{
    SoundPlayer::player().playLittleButtonSound();
    if (const AdwarePtr shown = group())
        shown->setCheck(false);
    reloadData();
    notifyCheck();
}

void DetailRightVC::onFinder(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    Workspace::revealPath(m_shown.at(row)->path());
}

void DetailRightVC::onViewer(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    FileInfoWindow::showInfo(m_shown.at(row)->path(), m_root ? m_root->window() : nullptr);
}

void DetailRightVC::onIgnore(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    const AdwarePtr finding = m_shown.at(row);
    IgnoreQuestion::ask(m_root ? m_root->window() : nullptr, this, [this, finding] {
        const int now = int(m_shown.indexOf(finding));
        if (now >= 0)
            addIgnore(now);
    });
}

void DetailRightVC::addIgnore(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    const AdwarePtr finding = m_shown.at(row);
    IgnoreListStore().addFromResultPane(AdwareScanner::ignoreListKey(), finding->path());
    // The group stays in the list, also when this was its last finding.
    engine().ignoreData(finding, int(index()));
    reloadData();
    if (auto *list = qobject_cast<AdwareShowVC *>(delegate()))
        list->updateWithIgnore();
}

QTreeWidgetItem *DetailRightVC::rowItem(int row) const
{
    return m_tree && row >= 0 && row < m_tree->topLevelItemCount() ? m_tree->topLevelItem(row) : nullptr;
}

ImageButton *DetailRightVC::ignoreButton(int row) const
{
    QTreeWidgetItem *item = rowItem(row);
    QWidget *buttons = item ? m_tree->itemWidget(item, 2) : nullptr;
    return buttons ? buttons->findChild<ImageButton *>(QStringLiteral("ignoreButton")) : nullptr;
}
