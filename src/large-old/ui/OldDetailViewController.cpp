/*
 * Builds a results page over the shared scan engine: groups with tick boxes on the left, the
 * chosen group's files on the right, and a bar that filters by kind and switches between age and
 * size. A change of kind or grouping goes to the engine through switchShowData, then rebuildRows
 * reads showData back and remakes the row widgets. Tick state is read from the groups, not from
 * the boxes, so a click alters the group and refreshChecks redraws from it. checksChanged carries
 * a change to the rows, the file pane and the outside listener, in that order. The kind buttons
 * come from reload.
 */
#include "large-old/ui/OldDetailViewController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "large-old/OldFileScan.h"
#include "large-old/ui/OldDetailFileViewController.h"
#include "public/CommonFunction.h"
#include "public/SoundPlayer.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "toolscreen/FileListParts.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return ToolScreenStyle::localized(key);
}

OldFileScan &engine()
{
    return *OldFileScan::shareOldFileScan();
}

// Both the list's minimum width and the floor of its maximum, so the two limits cannot cross in a
// narrow window.
constexpr int minimumListWidth = 222;

// A bucket row: a click anywhere but on its box selects it.
class BucketRow : public QWidget
{
public:
    BucketRow(QWidget *parent, std::function<void()> clicked)
        : QWidget(parent)
        , m_clicked(std::move(clicked))
    {
        // Lets the row paint its palette's Window colour, which selectRow changes to mark the
        // chosen row.
        setAutoFillBackground(true);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The callback must leave this row alive, because the base handler still runs on it
        // afterwards.
        if (event->button() == Qt::LeftButton)
            m_clicked();
        QWidget::mousePressEvent(event);
    }

private:
    std::function<void()> m_clicked;
};

// Keeps the bucket list between its least width and half the page.
class OldSplitter : public QSplitter
{
public:
    using QSplitter::QSplitter;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QSplitter::resizeEvent(event);
        // Relies on the bucket list being the splitter's first widget. A page 1000 wide caps it at
        // 500, while one 400 wide gives 222 rather than 200.
        if (count() > 0)
            widget(0)->setMaximumWidth(qMax(minimumListWidth, width() / 2));
    }
};

} // namespace

OldDetailViewController::OldDetailViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("oldDetailPage"));
    ToolScreenStyle::fillBackground(this, QColor(53, 53, 59));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    auto *barLine = new QHBoxLayout(bar);
    barLine->setContentsMargins(12, 6, 12, 6);
    auto *typeText = ToolScreenStyle::makeLabel(bar);
    typeText->setObjectName(QStringLiteral("oldTypeText"));
    // The placeholder is filled after translation, so a language can place the word where it
    // likes. Untranslated, the result is "Type :".
    ToolScreenStyle::label(typeText, localized("%@ :").replace(QStringLiteral("%@"), localized("Type")), LabelStyle::ShadowsTitle,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12), ToolScreenStyle::secondaryColor());
    barLine->addWidget(typeText);
    barLine->addSpacing(15);
    m_kindBar = new QWidget(bar);
    // The kinds read on the dark bar whatever the desktop's button colours.
    m_kindBar->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 2px 4px; }"
                                            "QPushButton:checked { color: %2; }")
                                 .arg(ToolScreenStyle::textColor().name(), ToolScreenStyle::accentColor().name()));
    auto *kinds = new QHBoxLayout(m_kindBar);
    kinds->setContentsMargins(0, 0, 0, 0);
    kinds->setSpacing(11);
    barLine->addWidget(m_kindBar);
    barLine->addStretch();
    m_groupingPopup = new QComboBox(bar);
    m_groupingPopup->setObjectName(QStringLiteral("oldGroupingPopup"));
    m_groupingPopup->addItem(localized("Sort by Age"));
    m_groupingPopup->addItem(localized("Sort by Size"));
    m_groupingPopup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated fires on a user's choice and not on setCurrentIndex, so reload and setGrouping can
    // set the popup without coming back in here. Item 0 is age and item 1 is size, so the order of
    // the two addItem calls matters.
    connect(m_groupingPopup, &QComboBox::activated, this, [this](int index) { setGrouping(index == 1); });
    barLine->addWidget(m_groupingPopup);
    layout->addWidget(bar);

    m_splitter = new OldSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    auto *left = new QWidget(m_splitter);
    left->setMinimumWidth(minimumListWidth);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(left);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listHost = new QWidget;
    ToolScreenStyle::fillBackground(m_listHost, QColor(45, 45, 51));
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // The trailing stretch keeps the rows packed at the top. rebuildRows inserts in front of it,
    // so it has to stay the last item.
    m_list->addStretch();
    // The scroll area takes ownership of the host here. The host's layout is already in place, as
    // QScrollArea requires before setWidget.
    scroll->setWidget(m_listHost);
    leftLayout->addWidget(scroll, 1);
    // Select all, none, or (shown while some are checked) all again.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 6, 10, 6);
    buttons->setSpacing(8);
    // The icon shows the present state and the click does the opposite: the "unselect" button
    // ticks the groups and the "select" button clears them.
    m_allCheck = FileListParts::checkButton(left, "unselect", "oldSelectAll", "Select All");
    m_allDecheck = FileListParts::checkButton(left, "select", "oldSelectNone", "Deselect All");
    m_halfSelect = FileListParts::checkButton(left, "select-unselect", "oldSelectHalf", "Select All");
    // Sets the ticks on the groups in m_rows and reports once after the loop, so the page is
    // redrawn and the listener told a single time. The connections copy this lambda because it is
    // local to the constructor.
    const auto checkAll = [this](bool on) {
        SoundPlayer::player().playLittleButtonSound();
        for (const OldTypePtr &row : std::as_const(m_rows))
            row->setCheck(on);
        checksChanged();
    };
    connect(m_allCheck, &QAbstractButton::clicked, this, [checkAll] { checkAll(true); });
    connect(m_halfSelect, &QAbstractButton::clicked, this, [checkAll] { checkAll(true); });
    connect(m_allDecheck, &QAbstractButton::clicked, this, [checkAll] { checkAll(false); });
    for (QAbstractButton *button : {m_allCheck, m_allDecheck, m_halfSelect})
        buttons->addWidget(button);
    m_selectText = ToolScreenStyle::makeLabel(left);
    m_selectText->setObjectName(QStringLiteral("oldSelectText"));
    FileListParts::colour(m_selectText, QColor(202, 202, 202), 12);
    m_selectText->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter picks up the mouse release.
    m_selectText->installEventFilter(this);
    buttons->addWidget(m_selectText, 1);
    leftLayout->addLayout(buttons);

    m_filePane = new OldDetailFileViewController(m_splitter);
    m_filePane->setCheckChanged([this] { checksChanged(); });
    // The pane reports an ignored file itself, so its own refreshChecks is not called from here.
    // The check listener runs before the ignore listener.
    m_filePane->setIgnored([this] {
        refreshChecks();
        if (m_checkChanged)
            m_checkChanged();
        if (m_ignored)
            m_ignored();
    });
    // The order fixes the splitter's indexes: the list is 0, which OldSplitter caps, and the pane
    // is 1, which gets the stretch and so takes the spare width.
    m_splitter->addWidget(left);
    m_splitter->addWidget(m_filePane);
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter, 1);

    m_noContentText = ToolScreenStyle::makeLabel(this);
    m_noContentText->setObjectName(QStringLiteral("oldNoContentText"));
    m_noContentText->setAlignment(Qt::AlignCenter);
    m_noContentText->setWordWrap(true);
    ToolScreenStyle::label(m_noContentText, localized("No unneeded item to be removed"), LabelStyle::KernStringWithCenter,
        ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 16), ToolScreenStyle::secondaryColor());
    // Shares the space under the bar with the splitter; rebuildRows shows one of the two and hides
    // the other.
    m_noContentText->hide();
    layout->addWidget(m_noContentText, 1);
}

QString OldDetailViewController::kindName(int kind)
{
    switch (kind) {
    case OldFileScan::kPicture:
        return localized("Picture");
    case OldFileScan::kDocument:
        return localized("Document");
    case OldFileScan::kArchive:
        return localized("Archive");
    case OldFileScan::kMovie:
        return localized("Movie");
    case OldFileScan::kMusic:
        return localized("Music");
    // 5 and 6 are plain numbers here and in barOrder, so the two places have to agree. A number
    // without a case reads as "All".
    case 5:
        return localized("Folder");
    case 6:
        return localized("Application");
    case OldFileScan::kOther:
        return localized("Other");
    default:
        return localized("All");
    }
}

// The fields are reset first because rebuildKindBar reads m_kind to tick its button. The engine
// must switch before rebuildRows, which takes whatever showData then holds.
void OldDetailViewController::reload()
{
    m_showWithSize = false;
    m_kind = OldFileScan::kAllKinds;
    m_currentIndex = 0;
    m_groupingPopup->setCurrentIndex(0);
    rebuildKindBar();
    engine().switchShowData(true, m_kind);
    rebuildRows();
}

// Leaves the rows and the current index alone; the next selectRow or rebuild fills the pane again.
void OldDetailViewController::back()
{
    m_filePane->setGroup(nullptr);
}

void OldDetailViewController::showScrollView()
{
    m_filePane->setScrollViewHidden(false);
}

void OldDetailViewController::resetUI()
{
    m_filePane->resetUI();
}

void OldDetailViewController::setGrouping(bool bySize)
{
    m_showWithSize = bySize;
    m_groupingPopup->setCurrentIndex(bySize ? 1 : 0);
    // The rows now stand for other groups, so an old index would point at an unrelated one. The
    // kind filter is kept.
    m_currentIndex = 0;
    engine().switchShowData(!bySize, m_kind);
    rebuildRows();
}

void OldDetailViewController::setKind(int kind)
{
    m_kind = kind;
    // A checkable button toggles itself when clicked, so clicking the active kind would switch it
    // off. Setting every button from the kind turns it back on and clears the others.
    for (QAbstractButton *button : std::as_const(m_kindButtons))
        button->setChecked(button->property("kind").toInt() == kind);
    m_currentIndex = 0;
    engine().switchShowData(!m_showWithSize, kind);
    rebuildRows();
}

void OldDetailViewController::rebuildKindBar()
{
    // The buttons are deleted at once, so this must not run from a kind button's own click.
    // setKind therefore changes only their checked state.
    qDeleteAll(m_kindButtons);
    m_kindButtons.clear();
    QList<bool> present(11, false);
    // Looks through data rather than showData, so the kinds found do not depend on the filter now
    // in use.
    for (const OldTypePtr &age : engine().data()) {
        for (const OldSizeFileInfoPtr &bucket : age->data()) {
            for (const CustomFileInfoPtr &file : bucket->files()) {
                // Keeps the index within the list; a file whose kind lies outside it adds no
                // button.
                if (file->kind() >= 0 && file->kind() < present.size())
                    present[file->kind()] = true;
            }
        }
    }
    m_showKind = {OldFileScan::kAllKinds};
    for (int kind = 0; kind < 10; ++kind) {
        if (present.at(kind))
            m_showKind.append(kind);
    }
    // Shown in the bar's own order, whatever the kind numbers.
    static const QList<int> barOrder{OldFileScan::kAllKinds, OldFileScan::kPicture, OldFileScan::kMusic, OldFileScan::kMovie,
        OldFileScan::kArchive, OldFileScan::kDocument, 5, 6, OldFileScan::kOther};
    // A kind that is found but has no entry in barOrder gets no button, so a new kind needs a
    // place here and a name in kindName.
    for (int kind : barOrder) {
        if (!m_showKind.contains(kind))
            continue;
        auto *button = new QPushButton(kindName(kind), m_kindBar);
        button->setObjectName(QStringLiteral("oldKind%1").arg(kind));
        button->setCheckable(true);
        button->setProperty("kind", kind);
        button->setFlat(true);
        button->setChecked(kind == m_kind);
        connect(button, &QAbstractButton::clicked, this, [this, kind] { setKind(kind); });
        m_kindBar->layout()->addWidget(button);
        button->show();
        m_kindButtons.append(button);
    }
}

// Remakes the row widgets from the engine. m_rows, m_rowViews, m_rowBoxes, m_rowSizes and
// m_rowMarks run in parallel, one entry per group, and refreshChecks uses one index for the
// groups, boxes, sizes and marks, so they must be filled before it is called.
void OldDetailViewController::rebuildRows()
{
    // Deleting a row also deletes its child box, size label and mark, so the other lists are
    // merely cleared. It happens at once and must not be triggered from inside a row's own click.
    qDeleteAll(m_rowViews);
    m_rowViews.clear();
    m_rowBoxes.clear();
    m_rowSizes.clear();
    m_rowMarks.clear();
    m_rows = engine().showData();
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        const OldTypePtr group = m_rows.at(index);
        // The index is captured by value and stays right because the rows are replaced as a whole,
        // not inserted or removed singly.
        auto *row = new BucketRow(m_listHost, [this, index] { selectRow(int(index)); });
        row->setObjectName(QStringLiteral("oldBucketRow"));
        row->setFixedHeight(52);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 0, 10, 0);
        auto *box = new QCheckBox(row);
        box->setTristate(true);
        // Qt has already moved the tri-state box on by the time clicked arrives, for example from
        // empty to partly ticked. That state is ignored: the group decides, and refreshChecks
        // overwrites the box.
        connect(box, &QCheckBox::clicked, this, [this, group] {
            // An empty box ticks the whole group; a partly or fully ticked one clears it.
            group->setCheck(group->checkStatus() == 0);
            checksChanged();
        });
        line->addWidget(box);
        auto *icon = new ImageView(row);
        icon->setObjectName(QStringLiteral("oldBucketIcon"));
        icon->setFixedSize(32, 32);
        icon->setImageNamed(group->icon());
        line->addWidget(icon);
        auto *texts = new QVBoxLayout;
        auto *name = ToolScreenStyle::makeLabel(row);
        ToolScreenStyle::label(name, group->name(), LabelStyle::ShadowsTitle, ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13),
            ToolScreenStyle::titleColor());
        texts->addWidget(name);
        auto *size = ToolScreenStyle::makeLabel(row);
        QPalette palette = size->palette();
        palette.setColor(QPalette::WindowText, ToolScreenStyle::secondaryColor());
        size->setPalette(palette);
        texts->addWidget(size);
        line->addLayout(texts, 1);
        // A group whose files all went shows a tick instead of a size.
        auto *emptyMark = new ImageView(row);
        emptyMark->setObjectName(QStringLiteral("oldBucketEmptyMark"));
        emptyMark->setFixedSize(16, 16);
        emptyMark->setImageNamed(QStringLiteral("chek"));
        line->addWidget(emptyMark);
        m_rowMarks.append(emptyMark);
        // Inserts before the stretch. With two rows in place the layout counts three items, so the
        // new row goes in at 2.
        m_list->insertWidget(m_list->count() - 1, row);
        // A widget created under a parent that is already visible starts hidden, hence the
        // explicit show.
        row->show();
        m_rowViews.append(row);
        m_rowBoxes.append(box);
        m_rowSizes.append(size);
    }
    const bool empty = engine().allCount() == 0;
    m_splitter->setHidden(empty);
    m_noContentText->setVisible(empty);
    m_kindBar->setHidden(empty);
    refreshChecks();
    // With no rows, -1 highlights nothing and empties the pane. Otherwise the index is clamped to
    // the list; the callers set it to 0 first, so the first row is chosen.
    selectRow(m_rows.isEmpty() ? -1 : qBound(0, m_currentIndex, int(m_rows.size()) - 1));
}

void OldDetailViewController::selectRow(int row)
{
    m_currentIndex = row;
    for (qsizetype i = 0; i < m_rowViews.size(); ++i) {
        QPalette palette = m_rowViews.at(i)->palette();
        // The chosen group's grey size still reads at 4.5:1 on it.
        palette.setColor(QPalette::Window, i == row ? QColor(60, 60, 67) : QColor(45, 45, 51));
        m_rowViews.at(i)->setPalette(palette);
    }
    showRowFiles();
}

void OldDetailViewController::showRowFiles()
{
    // value gives a default pointer for an index outside the list, which empties the pane where at
    // would assert.
    m_filePane->setGroup(m_rows.value(m_currentIndex));
}

void OldDetailViewController::refreshChecks()
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const OldTypePtr &group = m_rows.at(i);
        const int status = group->checkStatus();
        QCheckBox *box = m_rowBoxes.at(i);
        // Redrawing the box is not a user's change, so its signals are held back from anything
        // connected to it.
        const QSignalBlocker block(box);
        box->setCheckState(status == 2 ? Qt::Checked : (status == 1 ? Qt::PartiallyChecked : Qt::Unchecked));
        const bool hasFiles = group->fileSize() != 0 || group->fileCount() != 0;
        box->setEnabled(hasFiles);
        m_rowSizes.at(i)->setVisible(hasFiles);
        m_rowMarks.at(i)->setVisible(!hasFiles);
        // A group of three empty files has size 0 and count 3, so it reads "3 Files" instead of a
        // zero size.
        m_rowSizes.at(i)->setText(group->fileSize() > 0
                ? CommonFunction::getSizeString(group->fileSize())
                : localized("%ld Files").replace(QStringLiteral("%ld"), QString::number(group->fileCount())));
    }
    // This status comes from the engine as a whole, not from one row: 0 is nothing ticked, 1 is
    // some and 2 is all. One button at most is visible, which eventFilter relies on.
    const int status = engine().checkStatus();
    const bool any = engine().allCount() > 0 && !m_rows.isEmpty();
    m_allCheck->setVisible(any && status == 0);
    m_allDecheck->setVisible(any && status == 2);
    m_halfSelect->setVisible(any && status == 1);
    m_selectText->setVisible(any);
    m_selectText->setText(localized(status == 2 ? "Deselect All" : "Select All"));
}

bool OldDetailViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_selectText && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (QAbstractButton *box : {m_allCheck, m_allDecheck, m_halfSelect}) {
            if (box->isVisible()) {
                box->click();
                // Must stop after one click. Clicking m_allCheck can make m_allDecheck visible
                // straight away, and going on through the loop would then click that too and undo
                // the selection.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The outside listener comes last, so it finds the page already up to date. The pane's
// refreshChecks must not report a check change itself, since that callback leads back here.
void OldDetailViewController::checksChanged()
{
    refreshChecks();
    // The file pane's boxes follow a whole-row change.
    m_filePane->refreshChecks();
    if (m_checkChanged)
        m_checkChanged();
}

// Gives null when the bar has no button for the kind. The pointer is good until the next
// rebuildKindBar.
QAbstractButton *OldDetailViewController::kindButton(int kind) const
{
    for (QAbstractButton *button : m_kindButtons) {
        if (button->property("kind").toInt() == kind)
            return button;
    }
    return nullptr;
}

QCheckBox *OldDetailViewController::rowBox(int row) const
{
    // Null for a row outside the list; a pointer kept across rebuildRows is dangling.
    return m_rowBoxes.value(row);
}

QWidget *OldDetailViewController::rowView(int row) const
{
    return m_rowViews.value(row);
}
