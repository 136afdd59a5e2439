/*
 * Shows the engine's groups as a list with three-state check boxes beside a detail pane, or a
 * notice when there is nothing to list. Groups and check marks live in the shared engine; the rows
 * here hold only widgets and find their group by position. A change of the group list therefore
 * needs reloadData, which rebuilds the rows, while a change of check marks needs only updateCheck,
 * which repaints them. A refresh scans on a worker and comes back to the main thread before
 * touching any widget.
 */
#include "Adware/ui/AdwareShowVC.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "Adware/AdwareScanner.h"
#include "Adware/ui/AdwareShowDelegate.h"
#include "Adware/ui/DetailRightVC.h"
#include "platform/Dispatch.h"
#include "public/CommonFunction.h"
#include "public/SoundPlayer.h"
#include "public/ui/ClickRowView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

AdwareScanner &engine()
{
    return *AdwareScanner::shareInstance();
}

QString boxImage(int status)
{
    return status == 2 ? QStringLiteral("select") : status == 1 ? QStringLiteral("select-unselect") : QStringLiteral("unselect");
}

} // namespace

AdwareShowVC::AdwareShowVC(QObject *parent)
    : QObject(parent)
{ }

// The view is created without a parent, so it is deleted by hand. The detail controller goes
// first, while the widget tree its own view was added to still stands.
AdwareShowVC::~AdwareShowVC()
{
    delete m_rightVC;
    delete m_view;
}

// Keeps the list between its minimum width and half of the splitter. In a splitter 800 wide a drag
// to 500 is held at 400, provided the minimum is no larger than that. The qMax keeps the upper
// bound from falling below the lower one in a narrow window, where the divider then simply stays
// at the minimum.
int AdwareShowVC::clampDivider(int position, int width)
{
    const int most = qMax(minimumListWidth, width / 2);
    return qBound(minimumListWidth, position, most);
}

// Builds the widgets on the first call and returns the same view afterwards. m_view is set before
// the closing reloadData, which does nothing without it.
QWidget *AdwareShowVC::view()
{
    if (m_view)
        return m_view;
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("AdwareShowVC"));
    ToolScreenStyle::fillBackground(m_view, Qt::white);
    auto *root = new QVBoxLayout(m_view);
    root->setContentsMargins(0, 0, 0, 0);

    m_contentView = new QWidget(m_view);
    auto *contentLayout = new QVBoxLayout(m_contentView);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_split = new QSplitter(Qt::Horizontal, m_contentView);
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(1);
    contentLayout->addWidget(m_split);

    auto *left = new QWidget(m_split);
    left->setMinimumWidth(minimumListWidth);
    ToolScreenStyle::fillBackground(left, QColor(244, 244, 246));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 6, 0, 6);
    leftLayout->setSpacing(0);
    auto *scroll = new QScrollArea(left);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView = new QWidget;
    ToolScreenStyle::fillBackground(m_listView, QColor(244, 244, 246));
    auto *listLayout = new QVBoxLayout(m_listView);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    // The stretch stays the last item, since rebuildRows inserts each row at its own index in
    // front of it; it pushes the rows to the top when they don't fill the height.
    listLayout->addStretch(1);
    scroll->setWidget(m_listView);
    leftLayout->addWidget(scroll, 1);

    auto *bottom = new QWidget(left);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(10, 0, 10, 0);
    // These three act as one three-state box: each picture shows the present state and
    // setCheckButton leaves just the fitting one visible.
    m_allCheckButton = ToolScreenStyle::makeImageButton(bottom, QStringLiteral("unselect"), QStringLiteral("select-click"));
    m_allDecheckButton = ToolScreenStyle::makeImageButton(bottom, QStringLiteral("select"), QStringLiteral("select-click"));
    m_halfSelectButton = ToolScreenStyle::makeImageButton(bottom, QStringLiteral("select-unselect"), QStringLiteral("select-click"));
    for (ImageButton *button : {m_allCheckButton, m_allDecheckButton, m_halfSelectButton}) {
        button->setFixedSize(16, 16);
        bottomLayout->addWidget(button);
    }
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &AdwareShowVC::onCheckAll);
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &AdwareShowVC::onDecheckAll);
    // Partly checked goes to fully checked, the same step a row's own box takes in onCheck.
    connect(m_halfSelectButton, &QAbstractButton::clicked, this, &AdwareShowVC::onCheckAll);
    m_cleanText = ToolScreenStyle::makeLabel(bottom);
    m_cleanText->setMinimumWidth(120);
    bottomLayout->addWidget(m_cleanText, 1);
    leftLayout->addWidget(bottom);

    m_rightParentView = new QWidget(m_split);
    auto *rightLayout = new QVBoxLayout(m_rightParentView);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_split->addWidget(left);
    m_split->addWidget(m_rightParentView);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({300, 500});
    // The splitter itself knows only the list's minimum, so the upper limit is applied after each
    // move. The handle has to be counted in the sizes: at width 800 with a handle of 1, a list
    // held at 400 leaves 399 for the detail pane.
    connect(m_split, &QSplitter::splitterMoved, this, [this](int position, int) {
        const int kept = clampDivider(position, m_split->width());
        if (kept != position)
            m_split->setSizes({kept, m_split->width() - kept - m_split->handleWidth()});
    });
    root->addWidget(m_contentView, 1);

    // Shares the root layout with the content view; setCheckButton shows one and hides the other.
    m_noItemView = new QWidget(m_view);
    auto *noItemLayout = new QVBoxLayout(m_noItemView);
    noItemLayout->addStretch(1);
    auto *noItemIcon = new ImageView(m_noItemView);
    noItemIcon->setImageNamed(QStringLiteral("complete-icon"));
    noItemIcon->setFixedSize(64, 64);
    noItemLayout->addWidget(noItemIcon, 0, Qt::AlignHCenter);
    QLabel *noItemText = ToolScreenStyle::makeLabel(m_noItemView);
    ToolScreenStyle::label(noItemText, localized("No unneeded item to be removed"), LabelStyle::ShadowsTitleCentre,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 14), ToolScreenStyle::listSecondaryColor());
    noItemText->setAlignment(Qt::AlignCenter);
    noItemLayout->addWidget(noItemText);
    noItemLayout->addStretch(1);
    root->addWidget(m_noItemView, 1);

    setSelectCountText();
    reloadData();
    return m_view;
}

// Needs the widgets from view(), and the cast relies on the list's layout being the vertical box
// created there.
void AdwareShowVC::rebuildRows()
{
    auto *listLayout = static_cast<QVBoxLayout *>(m_listView->layout());
    // Deleting the row widget takes its box, icon and labels along and ends the box's connection,
    // so no handler with an old index survives.
    for (const Row &row : std::as_const(m_rows))
        delete row.view;
    m_rows.clear();
    const AdwareList groups = engine().adwares();
    for (int index = 0; index < groups.size(); ++index) {
        Row row;
        // The index is captured by value and is valid only for the group list this rebuild has
        // read.
        row.view = new ClickRowView(m_listView, [this, index] { selectRow(index); });
        row.view->setFixedHeight(56);
        auto *rowLayout = new QHBoxLayout(row.view);
        rowLayout->setContentsMargins(10, 0, 10, 0);
        row.box = ToolScreenStyle::makeImageButton(row.view, QStringLiteral("unselect"), QStringLiteral("select-click"));
        row.box->setFixedSize(16, 16);
        connect(row.box, &QAbstractButton::clicked, this, [this, index] { onCheck(index); });
        rowLayout->addWidget(row.box);
        row.icon = new ImageView(row.view);
        row.icon->setImageNamed(QStringLiteral("malware_icon"));
        row.icon->setFixedSize(32, 32);
        rowLayout->addWidget(row.icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        row.name = ToolScreenStyle::makeLabel(row.view);
        row.name->setMinimumWidth(0);
        row.size = ToolScreenStyle::makeLabel(row.view);
        texts->addWidget(row.name);
        texts->addWidget(row.size);
        rowLayout->addLayout(texts, 1);
        listLayout->insertWidget(index, row.view);
        m_rows.append(row);
        // The row must already be in m_rows, because setCell checks the index against that list.
        setCell(index);
    }
}

// Repaints one row from a new snapshot of the groups. Both lengths are checked because a finished
// scan can replace the groups before reloadData has rebuilt the rows; an index outside either
// list, such as an unset previous selection, is ignored.
void AdwareShowVC::setCell(int index)
{
    const AdwareList groups = engine().adwares();
    if (index < 0 || index >= m_rows.size() || index >= groups.size())
        return;
    const Row &row = m_rows.at(index);
    const AdwarePtr &group = groups.at(index);
    ToolScreenStyle::label(row.name, QString(), LabelStyle::ShadowsTitle, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13),
        ToolScreenStyle::listSecondaryColor());
    ToolScreenStyle::elideOnResize(row.name, group->name());
    ToolScreenStyle::label(row.size, CommonFunction::getSizeString(group->allSize()), LabelStyle::ShadowsTitle2,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), QColor(91, 92, 99));
    const int status = group->checkStatus();
    row.box->setImage(NamedImage::pixmap(boxImage(status)));
    // The box carries the number behind its picture: 2 for fully checked, 1 for partly checked.
    row.box->setProperty("checkStatus", status);
    // m_selected is tested as well, since the current index alone doesn't tell whether a row was
    // ever chosen.
    ToolScreenStyle::fillBackground(row.view, m_selected && index == m_currentIndex ? QColor(226, 230, 238) : QColor(244, 244, 246));
}

// Before view() has run there is nothing to update; the first view() reads whatever the engine
// holds by then.
void AdwareShowVC::reloadData()
{
    if (!m_view)
        return;
    rebuildRows();
    setSelectCountText();
    setCheckButton();
    if (m_rightVC)
        m_rightVC->reloadData();
}

// Picks the bottom box from the engine's item counts: of 5 items, 0 checked shows the empty box, 5
// the full one and 2 the half one. Zero items must be handled first, as k == 0 and k == n would
// then both hold and two boxes would show.
void AdwareShowVC::setCheckButton()
{
    const qint64 n = engine().count();
    const qint64 k = engine().selectCount();
    if (n == 0) {
        // Nothing found: the notice, and nothing told to the screen.
        m_contentView->hide();
        m_noItemView->show();
        return;
    }
    m_contentView->show();
    m_noItemView->hide();
    m_allCheckButton->setVisible(k == 0);
    m_allDecheckButton->setVisible(k == n);
    m_halfSelectButton->setVisible(k > 0 && k < n);
    if (m_delegate)
        m_delegate->allHasCheck(k > 0);
}

void AdwareShowVC::setSelectCountText()
{
    const qint64 k = selectImagesCount();
    if (k <= 0) {
        m_cleanText->clear();
        return;
    }
    // The translated text keeps "%ld" as a placeholder, which is replaced as plain text: three
    // checked items give "3 files", while exactly one takes the singular string.
    const QString format = localized(k == 1 ? "%ld file" : "%ld files");
    ToolScreenStyle::label(m_cleanText, QString(format).replace(QStringLiteral("%ld"), QString::number(k)), LabelStyle::KernString,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 15), ToolScreenStyle::linkColor());
}

qint64 AdwareShowVC::selectImagesCount() const
{
    return engine().selectCount();
}

// Brings every check display in line without rebuilding rows, so it suits changes that leave the
// number and order of groups alone.
void AdwareShowVC::updateCheck()
{
    setSelectCountText();
    setCheckButton();
    for (int row = 0; row < m_rows.size(); ++row)
        setCell(row);
}

// Repainting is enough here because ignoring a finding leaves its group in the engine's list, so
// the row positions still match.
void AdwareShowVC::updateWithIgnore()
{
    updateCheck();
    if (m_delegate)
        m_delegate->updateWithIgnore();
}

void AdwareShowVC::selectRow(int row)
{
    if (row < 0 || row >= engine().adwares().size())
        return;
    // A row may be selected before the screen was ever shown; the detail pane's parent widget has
    // to exist first.
    view();
    const int previous = m_currentIndex;
    m_currentIndex = row;
    m_selected = true;
    // The new index is already stored, so this repaint drops the old row's highlight and the next
    // one sets the new row's.
    setCell(previous);
    setCell(row);
    // The detail controller is created on the first selection and reused; later selections only
    // pass it another index.
    if (!m_rightVC) {
        m_rightVC = new DetailRightVC;
        m_rightVC->setDelegate(this);
        m_rightParentView->layout()->addWidget(m_rightVC->loadView());
    }
    m_rightVC->updateIndex(row);
}

// The snapshot shares its group objects with the engine, so checking a group here changes the
// engine's result directly.
void AdwareShowVC::onCheck(int row)
{
    const AdwareList groups = engine().adwares();
    if (row < 0 || row >= groups.size())
        return;
    // Off or partly checked: all on; fully checked: all off.
    groups.at(row)->setCheck(groups.at(row)->checkStatus() != 2);
    setSelectCountText();
    setCheckButton();
    setCell(row);
    if (m_rightVC)
        m_rightVC->updateWithCheck();
}

void AdwareShowVC::onCheckAll()
{
    SoundPlayer::player().playLittleButtonSound();
    engine().setDataCheck(true);
    updateCheck();
    if (m_rightVC)
        m_rightVC->updateWithCheck();
}

void AdwareShowVC::onDecheckAll()
{
    SoundPlayer::player().playLittleButtonSound();
    engine().setDataCheck(false);
    updateCheck();
    if (m_rightVC)
        m_rightVC->updateWithCheck();
}

// A second request while a scan started here is running is dropped. The flag is set before the
// work is handed over and cleared back on the main thread, so the worker never touches it.
void AdwareShowVC::onRefresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    QPointer<AdwareShowVC> guard(this);
    // Has to come before the worker is started: askScan forgets earlier stops, so calling it
    // inside the worker would also wipe out a stop pressed while the job was still queued.
    engine().askScan();
    // The scan may wait for the application inventory, which needs the main
    // thread: it never runs there.
    Dispatch::async([guard] {
        engine().startScan();
        // The guard is tested on the main thread, just before use. If the controller is gone by
        // then, the scan's groups stay in the engine and only the repaint is skipped.
        Dispatch::mainAsync([guard] {
            if (!guard)
                return;
            guard->m_refreshing = false;
            guard->reloadData();
        });
    });
}

// Null for an index without a row, which includes every index before view() has run. The pointer
// lasts only until the next rebuildRows deletes the row, and the same holds for the lookups below.
ImageButton *AdwareShowVC::checkBox(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).box : nullptr;
}
QLabel *AdwareShowVC::nameLabel(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).name : nullptr;
}
QLabel *AdwareShowVC::sizeLabel(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).size : nullptr;
}
QWidget *AdwareShowVC::rowView(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).view : nullptr;
}
