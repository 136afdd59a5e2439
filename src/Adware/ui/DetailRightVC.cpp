/*
 * Shows the findings of one group of scan results as a flat tree and turns clicks on it into
 * changes to check flags and the ignore list. loadView builds the widgets, and reloadData copies
 * the current group's findings into m_shown and makes one row for each, so a row number indexes
 * both. Clicks arrive through the tree's signals or the painted buttons and end in handlers that
 * edit the finding, refresh the rows and inform the delegate. While the code itself writes check
 * marks, m_filling keeps the tree's change signal from being taken for a click.
 */
#include "Adware/ui/DetailRightVC.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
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

// A row's three buttons (reveal, info, ignore), painted in the last column.
constexpr int buttonSize = 20;
constexpr int buttonGap = 6;
constexpr int buttonsEdge = 4;

// Painting, hit testing and tooltips share this geometry, so a click lands on what is drawn. With
// a cell at left 100, top 0 and height 40, button 1 starts at x = 100 + 4 + 26 = 130 and y = 10.
QRect buttonIn(const QRect &cell, int which)
{
    return QRect(cell.left() + buttonsEdge + which * (buttonSize + buttonGap), cell.top() + (cell.height() - buttonSize) / 2, buttonSize,
        buttonSize);
}

class ButtonsDelegate : public QStyledItemDelegate
{
public:
    ButtonsDelegate(QObject *parent, std::function<void(int row, int which)> clicked)
        : QStyledItemDelegate(parent)
        , m_clicked(std::move(clicked))
    { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Two edges, three buttons and two gaps: 8 + 60 + 12 = 80 pixels wide. The column is sized
        // to its contents, so this is the width it gets.
        return QSize(2 * buttonsEdge + 3 * buttonSize + 2 * buttonGap, 40);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class draws the background and selection first; the icons go on top of that.
        QStyledItemDelegate::paint(painter, option, index);
        static const char *const images[] = {"list-finder", "list-info", "list-ignore"};
        for (int which = 0; which < 3; ++which)
            painter->drawPixmap(buttonIn(option.rect, which), NamedImage::pixmap(QString::fromLatin1(images[which])));
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        // Acting on the release alone gives one call per click. Other events keep the default
        // handling, and a release outside the buttons reports false, as not consumed.
        if (event->type() != QEvent::MouseButtonRelease)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        for (int which = 0; which < 3; ++which) {
            if (mouse->button() == Qt::LeftButton && buttonIn(option.rect, which).contains(mouse->position().toPoint())) {
                m_clicked(index.row(), which);
                return true;
            }
        }
        return false;
    }
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index) override
    {
        static const char *const tips[] = {"Show in Finder", "Viewer", "Ignore"};
        for (int which = 0; which < 3; ++which) {
            if (event->type() == QEvent::ToolTip && buttonIn(option.rect, which).contains(event->pos())) {
                QToolTip::showText(event->globalPos(), localized(tips[which]), view);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    std::function<void(int row, int which)> m_clicked;
};

} // namespace

DetailRightVC::DetailRightVC(QObject *parent)
    : RightBaseVC(parent)
{ }

DetailRightVC::~DetailRightVC()
{
    // m_root is a QPointer: if a parent widget has already deleted the view, it reads as null and
    // this does nothing.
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
    // The image shows the current state, not the action: the button that checks everything looks
    // unselected. All three sit side by side in the header, and setCheckButton shows at most one
    // of them.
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
    // The name takes the spare width; size and buttons take just what they need.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setUniformRowHeights(true);
    // A view does not own its delegate, so m_tree is also given as the parent, which deletes it
    // along with the tree.
    m_tree->setItemDelegateForColumn(2, new ButtonsDelegate(m_tree, [this](int row, int which) {
        if (which == 0)
            onFinder(row);
        else if (which == 1)
            onViewer(row);
        else
            onIgnore(row);
    }));
    // itemChanged also fires when code changes an item. Without the m_filling test, the marks
    // written by updateWithCheck would come back here as clicks and flip the flags again.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (m_filling || column != 0)
            return;
        onCheck(m_tree->indexOfTopLevelItem(item));
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // A click on empty space gives no item and so row -1, which opens no menu.
        const int row = m_tree->indexOfTopLevelItem(m_tree->itemAt(at));
        if (row < 0)
            return;
        RevealMenu::exec(
            m_tree, m_tree->viewport()->mapToGlobal(at), [this, row] { onFinder(row); }, [this, row] { onViewer(row); });
    });
    layout->addWidget(m_tree, 1);
    setView(m_root);
    // An index set before the view existed was only stored, so the rows for it are filled in now.
    reloadData();
    return m_root;
}

AdwarePtr DetailRightVC::group() const
{
    // Looked up afresh on each call, so a new scan is seen at once. An index of -1 or past the end
    // gives a null group, which the callers treat as empty.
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
    // Rows and m_shown are out of step from here until the new items are in.
    m_filling = true;
    m_tree->clear();
    m_shown = findings();
    // Made apart and added in one go: the tree lays out once.
    QList<QTreeWidgetItem *> items;
    items.reserve(m_shown.size());
    for (const AdwarePtr &finding : std::as_const(m_shown)) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, finding->name());
        item->setToolTip(0, finding->path());
        // A finding's own icon path wins; without one, the icon comes from the finding's path.
        item->setIcon(0, Workspace::iconForPath(finding->icon().isEmpty() ? finding->path() : finding->icon()));
        item->setText(1, CommonFunction::getSizeString(finding->size()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, finding->isCheck() ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(0, QSize(-1, 40));
        items.append(item);
    }
    m_tree->addTopLevelItems(items);
    m_filling = false;
    setCheckButton();
}

// Rewrites the marks of the existing rows only, so selection and scroll position survive, which
// reloadData's clear would lose. The loop ends at the shorter of the list and the tree.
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

// Status 0 shows the check-all button, 1 the half-selected one and 2 the uncheck-all one. With no
// group or no rows, all three are hidden.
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
    // The cast gives null for no delegate or one of another type, and then nobody is told.
    if (auto *list = qobject_cast<AdwareShowVC *>(delegate()))
        list->updateCheck();
}

void DetailRightVC::onCheck(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    const AdwarePtr &finding = m_shown.at(row);
    // The finding's flag decides, not the box: clicking an unchecked row turns false into true,
    // and updateWithCheck then writes that flag back to the boxes.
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
    // The answer may come after the rows have changed, so the finding is kept rather than its
    // number. If it moved from row 3 to row 2, indexOf gives 2; if it is gone, -1, and nothing is
    // ignored.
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
    // A copy, because reloadData replaces m_shown while the finding is still in use here. The
    // engine must drop the finding before that reload, or the row would come back.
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

QRect DetailRightVC::buttonRect(int row, int which) const
{
    // A missing row or a number outside 0 to 2 gives an empty rectangle.
    if (!rowItem(row) || which < 0 || which > 2)
        return QRect();
    return buttonIn(m_tree->visualRect(m_tree->model()->index(row, 2)), which);
}
