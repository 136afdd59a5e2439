/*
 * Shows the rows of one item as a column of cell widgets that is thrown away and rebuilt by
 * reload. The usual path is setItem, then updateView, which gathers the rows once and builds the
 * cells. A cell knows its row only by number, so clicks go back through rowAt to the row object,
 * where the check state lives, and then through tell to the delegate. Hover state is m_currentRow
 * plus the single path bar in m_pathVC, and it has to be ended while the cells still exist.
 */
#include "uninstaller/ui/AppDetailFileViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/ui/MenuText.h"
#include "platform/ui/OutsideImage.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/SoundPlayer.h"
#include "public/StringAddition.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/PopoverViewController.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/ui/AppDetailViewController.h"
#include "uninstaller/ui/FileRowHover.h"

namespace {

// The height of every cell, also used by reload to work out how many rows fit in the view.
constexpr int rowHeight = 48;

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

// Sets state and picture together so that they can't disagree. setChecked does not emit clicked,
// so calling this from code does not lead back into onCheck.
void setCheckImage(IndexButton *box, bool on)
{
    box->setChecked(on);
    box->setImage(NamedImage::pixmap(on ? QStringLiteral("select") : QStringLiteral("unselect")));
    box->setAlternateImage(NamedImage::pixmap(QStringLiteral("select-click")));
}

// The Select By texts on the dark header: 4.5:1 and more.
const QColor kChoiceGrey(176, 176, 186);

// The alternate title repeats the same text, so only the colour differs between the two states.
ImageButton *selectButton(QWidget *parent, const QString &title)
{
    auto *button = new ImageButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    ToolScreenStyle::button(button, title, ButtonStyle::TitleWithColor, face("Helvetica Neue", 11), kChoiceGrey);
    button->setAlternateTitle(title);
    button->setAlternateTitleColor(QColor(228, 228, 228));
    return button;
}

IndexButton *rowButton(QWidget *parent, const char *name, const QString &image)
{
    auto *button = new IndexButton(parent);
    FileRowHover::styleButton(button, name, image);
    return button;
}

} // namespace

AppDetailFileViewController::AppDetailFileViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AppDetailFileViewController"));
    build();
}

// The popover is made for the window, not for this view, so it is deleted here. The QPointer is
// null if the popover was never opened or has already been destroyed.
AppDetailFileViewController::~AppDetailFileViewController()
{
    if (m_popover)
        delete m_popover.data();
}

// Builds the header, the table and the empty state once, and leaves the empty state showing with
// the title for applications.
void AppDetailFileViewController::build()
{
    ToolScreenStyle::fillBackground(this, QColor(60, 60, 67));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setFixedHeight(36);
    m_selectTypeLabel = ToolScreenStyle::makeLabel(m_header);
    ToolScreenStyle::label(m_selectTypeLabel, localized("Select By :"), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 11), kChoiceGrey);
    m_allCheckButton = selectButton(m_header, localized("Completely Uninstall"));
    m_allCheckButton->setObjectName(QStringLiteral("allCheckButton"));
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &AppDetailFileViewController::onAllCheck);
    m_halfSelectButton = selectButton(m_header, localized("Application Reset"));
    m_halfSelectButton->setObjectName(QStringLiteral("halfSelectButton"));
    connect(m_halfSelectButton, &QAbstractButton::clicked, this, &AppDetailFileViewController::onRest);
    m_allDecheckButton = selectButton(m_header, localized("No Select"));
    m_allDecheckButton->setObjectName(QStringLiteral("allDecheckButton"));
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &AppDetailFileViewController::onAllDecheck);
    m_lineImage1 = ToolScreenStyle::makeLine(m_header, ToolScreenStyle::lineColor());
    m_lineImage2 = ToolScreenStyle::makeLine(m_header, ToolScreenStyle::lineColor());
    m_helpButton = new ImageButton(m_header);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    m_helpButton->setImage(NamedImage::pixmap(QStringLiteral("helptips-icon")));
    m_helpButton->setAlternateImage(NamedImage::pixmap(QStringLiteral("helptips-icon-click")));
    m_helpButton->setFixedSize(20, 20);
    connect(m_helpButton, &QAbstractButton::clicked, this, &AppDetailFileViewController::onInfoHelp);
    layoutSelectButtons();
    root->addWidget(m_header);

    m_scrollView = new DisableScrollView(this);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView = new QWidget;
    ToolScreenStyle::fillBackground(m_tableView, QColor(60, 60, 67));
    m_tableLayout = new QVBoxLayout(m_tableView);
    m_tableLayout->setContentsMargins(0, 0, 0, 0);
    m_tableLayout->setSpacing(0);
    // The stretch keeps a short list at the top. It must stay the last entry of the layout,
    // because reload removes everything in front of it and inserts the cells before it.
    m_tableLayout->addStretch();
    m_scrollView->setWidget(m_tableView);
    m_tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position and the cells' geometry are both in the table's coordinates, so they compare
    // directly. Below the last row no cell matches, the number stays -1 and the menu comes back
    // empty.
    connect(m_tableView, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        qint64 row = -1;
        for (CustomTableCellView *cell : cells()) {
            if (cell->geometry().contains(pos))
                row = cell->property("row").toLongLong();
        }
        QMenu *menu = contextMenuForRow(row);
        if (!menu->isEmpty())
            menu->popup(m_tableView->mapToGlobal(pos));
    });
    // Scrolling moves the rows under a resting pointer, so the hovered row would no longer be the
    // one pointed at.
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, &AppDetailFileViewController::tableClipBoundsChanged);
    root->addWidget(m_scrollView, 1);

    m_noDataView = new QWidget(this);
    auto *empty = new QVBoxLayout(m_noDataView);
    empty->addStretch();
    m_typeImage = new ImageView(m_noDataView);
    m_typeImage->setFixedSize(140, 140);
    empty->addWidget(m_typeImage, 0, Qt::AlignHCenter);
    m_typeText = ToolScreenStyle::makeLabel(m_noDataView);
    m_typeText->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_typeText);
    m_typeText2 = ToolScreenStyle::makeLabel(m_noDataView);
    ToolScreenStyle::label(m_typeText2, localized("There are no unneeded Files to removed"), LabelStyle::ShadowsTitleCentre,
        face("Helvetica Neue", 12), ToolScreenStyle::secondaryColor());
    m_typeText2->setAlignment(Qt::AlignCenter);
    m_typeText2->setWordWrap(true);
    empty->addWidget(m_typeText2);
    empty->addStretch();
    // Shares the space below the header with the scroll view; the code shows one and hides the
    // other.
    root->addWidget(m_noDataView, 1);

    ToolScreenStyle::label(m_typeText, localized("No unneeded item to be removed"), LabelStyle::ShadowsTitleWithCentre,
        face("Helvetica Neue Light", 15), ToolScreenStyle::titleColor());
    m_typeImage->setImageNamed(QStringLiteral("development-junk-icon(140)"));
    m_noDataView->show();
    m_scrollView->hide();
    m_header->hide();
}

void AppDetailFileViewController::layoutSelectButtons()
{
    // The buttons follow the label in one row, as wide as their titles.
    const int height = m_header->height();
    // With a label 60 wide the first button starts at 12 + 60 + 4 = 76. If its title is 100 wide,
    // the button takes 110 and the second one starts at 186.
    int x = 12;
    const int labelWidth = m_selectTypeLabel->sizeHint().width();
    m_selectTypeLabel->setGeometry(x, 0, labelWidth, height);
    x += labelWidth + 4;
    // A separator is drawn on the left edge of its button and takes no width of its own. In the
    // header of height 36 it runs from 12 down to 24.
    const auto place = [&](ImageButton *button, QWidget *line) {
        const int width = button->fontMetrics().horizontalAdvance(button->text()) + 10;
        if (line)
            line->setGeometry(x, 12, 1, height - 24);
        button->setGeometry(x, 0, width, height);
        x += width;
    };
    place(m_allCheckButton, nullptr);
    place(m_halfSelectButton, m_lineImage1);
    place(m_allDecheckButton, m_lineImage2);
    m_helpButton->move(x + 8, (height - m_helpButton->height()) / 2);
}

// Showing an item

void AppDetailFileViewController::gather()
{
    // The search runs only while the item has no rows. Searching again would replace the row
    // objects and lose the checks set on them.
    if (m_item && !m_item->hasFileDatas())
        m_item->setFileDatas(SearchApplications::shareSearchApplications()->deleteFiles(m_item));
}

// Brings the view in line with m_item, which setItem only stores. Without an item the old cells
// stay in the hidden table.
void AppDetailFileViewController::updateView()
{
    gather();
    if (m_item) {
        m_noDataView->hide();
        m_scrollView->show();
        m_header->show();
        // Forgotten before reload, since the number belongs to cells that are about to be deleted.
        m_currentRow = -1;
        reload();
    } else {
        m_noDataView->show();
        m_scrollView->hide();
        m_header->hide();
    }
}

// Rebuilds the rows but does not switch between the table and the empty state, unlike updateView.
void AppDetailFileViewController::loadData()
{
    gather();
    reload();
}

// Shows the empty state whatever is passed and rebuilds nothing; the cells of the earlier item
// remain, hidden, until the next reload.
void AppDetailFileViewController::setAppItem(const AppItemPtr &item)
{
    m_item = item;
    m_noDataView->show();
    m_scrollView->hide();
    m_header->hide();
}

// A kind outside 0 to 3 keeps the present title and icon.
void AppDetailFileViewController::switchType(int kind)
{
    static const char *const names[] = {"Application", "Widget", "Plugin", "Preference"};
    // The last name has full-width brackets, which is why these are read as UTF-8 and not as
    // Latin-1.
    static const char *const images[] = {"development-junk-icon(140)", "widget-icon(140)", "plugin-icon(140)", "perference-icon（140）"};
    if (kind < 0 || kind > 3)
        return;
    ToolScreenStyle::label(m_typeText, localized(names[kind]), LabelStyle::ShadowsTitleWithCentre, face("Helvetica Neue Light", 15),
        ToolScreenStyle::titleColor());
    m_typeImage->setImageNamed(QString::fromUtf8(images[kind]));
}

// Affects the vertical scroll bar only, not the view. Passing false brings back the bar only when
// the rows overflow.
void AppDetailFileViewController::setScrollViewHidden(bool hidden)
{
    m_scrollView->setVerticalScrollBarPolicy(hidden ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// Tries the sources in order. A named image is returned in its own size, while an image file is
// scaled to fit the side: 64 by 32 with side 28 becomes 28 by 14. A file that can't be read falls
// through to the icon of the path, and with an empty path the image string itself serves as the
// path.
QPixmap AppDetailFileViewController::iconOf(const QString &image, const QString &path, int side)
{
    if (!image.isEmpty() && NamedImage::exists(image))
        return NamedImage::pixmap(image);
    if (!image.isEmpty() && image.startsWith(QLatin1Char('/'))) {
        const QPixmap pixmap = OutsideImage::pixmap(image);
        if (!pixmap.isNull())
            return pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return Workspace::iconForPath(path.isEmpty() ? image : path).pixmap(side, side);
}

QString AppDetailFileViewController::rowName(const SubAppFileObjPtr &row)
{
    if (row->type() != SubAppFileObj::LaunchAgent)
        return StringAddition::lastPathComponent(row->path());
    QString name;
    if (!row->appPath().isEmpty()) {
        name = StringAddition::lastPathComponent(row->appPath());
    } else {
        name = StringAddition::lastComponentWithoutExtension(row->path());
        // Without a known program only the last dotted part is kept: "com.example.agent" becomes
        // "agent".
        if (name.contains(QLatin1Char('.')))
            name = name.section(QLatin1Char('.'), -1);
    }
    return name + QStringLiteral(" (Helper)");
}

// Builds a cell for each row and stores the row's position in the cell, its check box and its
// buttons. These numbers index fileDatas(), so the cells must be rebuilt whenever that list
// changes length or order.
void AppDetailFileViewController::reload()
{
    // Done first, while the hovered cell can still be found. It also sets m_currentRow to -1.
    endHover(m_currentRow);
    // Stops at one entry to spare the stretch. takeAt hands over the layout item but not its
    // widget, so both are deleted. The cells die at once, so reload must not run from a signal of
    // a button inside a cell; onCheck updates its cell in place.
    while (m_tableLayout->count() > 1) {
        QLayoutItem *entry = m_tableLayout->takeAt(0);
        delete entry->widget();
        delete entry;
    }
    // Without an item the list is empty, so the loop body can use m_item without a test.
    const SubAppFileObjList rows = m_item ? m_item->fileDatas() : SubAppFileObjList();
    // Counts only rows that fit whole: a height of 500 gives 500 / 48 = 10, so 10 rows pass false
    // and 11 pass true.
    m_scrollView->setEnable(rows.size() > m_scrollView->height() / rowHeight);
    for (int i = 0; i < rows.size(); ++i) {
        const SubAppFileObjPtr &row = rows.at(i);
        auto *cell = new CustomTableCellView(m_tableView);
        cell->setObjectName(QStringLiteral("fileCell"));
        cell->setProperty("row", i);
        cell->setFixedHeight(rowHeight);
        cell->setTableView(m_tableView);
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(12, 0, 12, 0);
        layout->setSpacing(8);
        auto *box = new IndexButton(cell);
        box->setObjectName(QStringLiteral("check"));
        box->setCheckable(true);
        box->setCheckBoxLook(true);
        box->setFixedSize(16, 16);
        box->setIndex(i);
        setCheckImage(box, row->isCheck());
        // Listens to clicked, which only the user's action emits, not to toggled, which
        // setCheckImage would also set off.
        connect(box, &QAbstractButton::clicked, this, [this, box](bool checked) { onCheck(box->index(), checked); });
        layout->addWidget(box);
        auto *icon = new ImageView(cell);
        icon->setFixedSize(28, 28);
        layout->addWidget(icon);

        // Normal: name and size; hover: the path bar, Finder and Viewer.
        auto *normal = new QWidget(cell);
        normal->setObjectName(QStringLiteral("normal"));
        auto *normalLayout = new QHBoxLayout(normal);
        normalLayout->setContentsMargins(0, 0, 0, 0);
        QLabel *name = ToolScreenStyle::makeLabel(normal);
        name->setObjectName(QStringLiteral("name"));
        // Lets the name shrink below its text, so a long one is shortened and does not push the
        // size out of the row. The text itself is set further down by elideOnResize.
        name->setMinimumWidth(0);
        ToolScreenStyle::label(name, QString(), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 12), ToolScreenStyle::titleColor());
        normalLayout->addWidget(name, 1);
        auto *cannot = new ImageView(normal);
        cannot->setObjectName(QStringLiteral("cannotRemoved"));
        cannot->setImageNamed(QStringLiteral("check-problem"));
        cannot->setFixedSize(16, 16);
        cannot->setToolTip(localized("Items required to be manually removed"));
        cannot->setVisible(row->cannotRemoved());
        normalLayout->addWidget(cannot);
        QLabel *size = ToolScreenStyle::makeLabel(normal);
        size->setObjectName(QStringLiteral("size"));
        ToolScreenStyle::label(size, CommonFunction::getSizeString(row->size()), LabelStyle::ShadowsTitle2, face("Helvetica Neue", 11),
            ToolScreenStyle::secondaryColor());
        normalLayout->addWidget(size);
        layout->addWidget(normal, 1);

        // Takes the same stretch as the normal view and starts hidden, so setHover can swap one
        // for the other in place.
        QWidget *hover = FileRowHover::make(cell);
        IndexButton *finder = rowButton(hover, "finder", QStringLiteral("list-finder"));
        finder->setIndex(i);
        connect(finder, &QAbstractButton::clicked, this, [this, finder] { onFinder(finder->index()); });
        hover->layout()->addWidget(finder);
        IndexButton *viewer = rowButton(hover, "viewer", QStringLiteral("list-info"));
        viewer->setIndex(i);
        connect(viewer, &QAbstractButton::clicked, this, [this, viewer] { onViewer(viewer->index()); });
        hover->layout()->addWidget(viewer);
        hover->hide();
        layout->addWidget(hover, 1);

        // Files and agents have a place on disk to show, so they report the pointer to this view.
        // The remaining types get no hover and no size, and they borrow the item's own icon.
        switch (row->type()) {
        case SubAppFileObj::File:
            cell->setDelegate(this);
            cell->myAddTrackingArea();
            icon->setImage(Workspace::iconForPath(row->path()).pixmap(28, 28));
            break;
        case SubAppFileObj::LaunchAgent:
            cell->setDelegate(this);
            cell->myAddTrackingArea();
            icon->setImage(iconOf(row->icon(), row->path(), 28));
            break;
        default:
            cell->setDelegate(nullptr);
            cell->myRemoveTrackingArea();
            icon->setImage(iconOf(m_item->image(), m_item->path(), 28));
            size->hide();
            break;
        }
        ToolScreenStyle::elideOnResize(name, rowName(row));
        cell->setToolTip(row->path());
        // Position i is always in front of the stretch, because i cells have been inserted before
        // this one.
        m_tableLayout->insertWidget(i, cell);
    }
}

// Check state

void AppDetailFileViewController::tell()
{
    // Silent without a delegate or an item, so the actions can call it unconditionally.
    if (m_delegate && m_item)
        m_delegate->updateModueSize(m_item);
}

// Writes the check to the row object first, so it outlasts the cell and is there when reload draws
// the box again. A number with no row changes nothing and tells nobody.
void AppDetailFileViewController::onCheck(qint64 row, bool checked)
{
    const SubAppFileObjPtr entry = rowAt(row);
    if (!entry)
        return;
    entry->setIsCheck(checked);
    if (CustomTableCellView *cell = cellAt(row))
        setCheckImage(checkBoxOf(cell), checked);
    gather();
    tell();
}

// Changes the rows through the item and then rebuilds, so that the boxes are drawn from the new
// check states. The delegate is told last, when the item is up to date.
void AppDetailFileViewController::onAllCheck()
{
    if (!m_item)
        return;
    SoundPlayer::player().playLittleButtonSound();
    m_item->setItemEnable(true);
    m_currentRow = -1;
    reload();
    tell();
}

// The counterpart of onAllCheck, with the same order of steps.
void AppDetailFileViewController::onAllDecheck()
{
    if (!m_item)
        return;
    SoundPlayer::player().playLittleButtonSound();
    m_item->setItemEnable(false);
    m_currentRow = -1;
    reload();
    tell();
}

// Sets every row one way or the other, so earlier checks made by hand are lost.
void AppDetailFileViewController::onRest()
{
    if (!m_item)
        return;
    SoundPlayer::player().playLittleButtonSound();
    // Data files, login item and Dock icon go; the bundle, installers and agents stay.
    for (const SubAppFileObjPtr &row : m_item->fileDatas())
        row->setIsCheck(!row->noFile());
    m_currentRow = -1;
    reload();
    tell();
}

// Row buttons

SubAppFileObjPtr AppDetailFileViewController::rowAt(qint64 row) const
{
    // The one place where a row number is tested. -1, a number past the end and a missing item all
    // give null, which callers have to check.
    const SubAppFileObjList rows = m_item ? m_item->fileDatas() : SubAppFileObjList();
    return row >= 0 && row < rows.size() ? rows.at(row) : nullptr;
}

// The hover is ended on the row the path bar reports, which need not be the row passed in.
void AppDetailFileViewController::onFinder(qint64 row)
{
    SoundPlayer::player().playLittleButtonSound();
    const SubAppFileObjPtr entry = rowAt(row);
    if (!entry)
        return;
    // An agent with a known program has two places to reveal: the program first, then the agent's
    // own file.
    if (entry->type() == SubAppFileObj::LaunchAgent && !entry->appPath().isEmpty())
        Workspace::revealPath(entry->appPath());
    Workspace::revealPath(entry->path());
    if (m_pathVC)
        endHover(m_pathVC->index());
}

// Works like onFinder but in the other order: the agent's own file first, then its program.
void AppDetailFileViewController::onViewer(qint64 row)
{
    SoundPlayer::player().playLittleButtonSound();
    const SubAppFileObjPtr entry = rowAt(row);
    if (!entry)
        return;
    FileInfoWindow::showInfo(entry->path(), window());
    if (entry->type() == SubAppFileObj::LaunchAgent && !entry->appPath().isEmpty())
        FileInfoWindow::showInfo(entry->appPath(), window());
    if (m_pathVC)
        endHover(m_pathVC->index());
}

// Always returns a menu, never null, so the caller tests isEmpty(). The menu is a child of this
// view and deletes itself once it is closed.
QMenu *AppDetailFileViewController::contextMenuForRow(qint64 row)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const SubAppFileObjPtr entry = rowAt(row);
    if (!entry || (entry->type() != SubAppFileObj::File && entry->type() != SubAppFileObj::LaunchAgent))
        return menu;
    // Captures the row number and looks the row up again on the click, since the list may have
    // changed while the menu was open. A number that is out of range by then does nothing.
    QAction *finder = menu->addAction(MenuText::label(localized("Finder")), this, [this, row] {
        const SubAppFileObjPtr clicked = rowAt(row);
        if (!clicked)
            return;
        if (clicked->type() == SubAppFileObj::LaunchAgent && !clicked->appPath().isEmpty())
            Workspace::revealPath(clicked->appPath());
        Workspace::revealPath(clicked->path());
    });
    finder->setShortcut(QKeySequence(QStringLiteral("F")));
    QAction *viewer = menu->addAction(MenuText::label(localized("Viewer")), this, [this, row] {
        const SubAppFileObjPtr clicked = rowAt(row);
        if (!clicked)
            return;
        FileInfoWindow::showInfo(clicked->path(), window());
        if (clicked->type() == SubAppFileObj::LaunchAgent && !clicked->appPath().isEmpty())
            FileInfoWindow::showInfo(clicked->appPath(), window());
    });
    viewer->setShortcut(QKeySequence(QStringLiteral("V")));
    return menu;
}

// Makes the popover on the first click and keeps it; later clicks show or hide it.
void AppDetailFileViewController::onInfoHelp()
{
    if (!m_popover) {
        m_popover = new PopoverViewController(window());
        // The Popup flag turns it into a window of its own although it has a parent, so it is
        // placed in screen coordinates.
        m_popover->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        m_popover->hide();
    }
    if (m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    // The width has to be settled before it is used for centring. A help button 20 by 20 at (500,
    // 100) gives the point (510, 120), and a popover 300 wide then goes to (360, 124).
    m_popover->adjustSize();
    const QPoint below = m_helpButton->mapToGlobal(QPoint(m_helpButton->width() / 2, m_helpButton->height()));
    m_popover->move(below.x() - m_popover->width() / 2, below.y() + 4);
    m_popover->show();
}

// Hover

QList<CustomTableCellView *> AppDetailFileViewController::cells() const
{
    // Searches the table's direct children on every call, so no separate list has to be kept in
    // step with reload.
    return m_tableView->findChildren<CustomTableCellView *>(QStringLiteral("fileCell"), Qt::FindDirectChildrenOnly);
}

// Matches the stored row number and not the position in the child list. For -1 or an unknown
// number the result is null.
CustomTableCellView *AppDetailFileViewController::cellAt(qint64 row) const
{
    for (CustomTableCellView *cell : cells()) {
        if (cell->property("row").toLongLong() == row)
            return cell;
    }
    return nullptr;
}

// This and the lookups after it depend on the object names given when reload builds a cell; a name
// changed there makes the lookup return null.
IndexButton *AppDetailFileViewController::checkBoxOf(CustomTableCellView *cell)
{
    return cell->findChild<IndexButton *>(QStringLiteral("check"));
}

QLabel *AppDetailFileViewController::nameOf(CustomTableCellView *cell)
{
    return cell->findChild<QLabel *>(QStringLiteral("name"));
}

QWidget *AppDetailFileViewController::cannotMarkOf(CustomTableCellView *cell)
{
    return cell->findChild<QWidget *>(QStringLiteral("cannotRemoved"));
}

IndexButton *AppDetailFileViewController::finderButtonOf(CustomTableCellView *cell)
{
    return cell->findChild<IndexButton *>(QStringLiteral("finder"));
}

IndexButton *AppDetailFileViewController::viewerButtonOf(CustomTableCellView *cell)
{
    return cell->findChild<IndexButton *>(QStringLiteral("viewer"));
}

QLabel *AppDetailFileViewController::sizeOf(CustomTableCellView *cell)
{
    return cell->findChild<QLabel *>(QStringLiteral("size"));
}

// Swaps the two halves of a cell and opens or closes the path bar. Ending the hover closes
// whichever bar is open, not just one that belongs to this cell.
void AppDetailFileViewController::setHover(CustomTableCellView *cell, bool hover)
{
    QWidget *normal = cell->findChild<QWidget *>(QStringLiteral("normal"));
    QWidget *hoverView = cell->findChild<QWidget *>(QStringLiteral("hover"));
    if (!hover) {
        normal->show();
        hoverView->hide();
        if (m_pathVC) {
            m_pathVC->hide();
            // The bar may be the one whose report led here, as with goFolder, so it must live
            // until that call has returned. The QPointer would clear only on the real deletion,
            // hence the reset by hand.
            m_pathVC->deleteLater();
            m_pathVC = nullptr;
        }
        return;
    }
    // A row that is gone or has no path keeps its normal look, as there is nothing to put in the
    // path bar.
    const SubAppFileObjPtr entry = rowAt(cell->property("row").toLongLong());
    if (!entry || entry->path().isEmpty())
        return;
    normal->hide();
    hoverView->show();
    // The bar of the row hovered before is dropped first, so there is never more than one.
    if (m_pathVC) {
        m_pathVC->hide();
        m_pathVC->deleteLater();
    }
    m_pathVC = FileRowHover::showPath(cell, this, cell->property("row").toLongLong(), entry->path());
}

// When the row has no cell, an open path bar is left alone, but m_currentRow is reset all the
// same.
void AppDetailFileViewController::endHover(qint64 row)
{
    if (CustomTableCellView *cell = cellAt(row))
        setHover(cell, false);
    m_currentRow = -1;
}

void AppDetailFileViewController::enterCell(CustomTableCellView *cell)
{
    const qint64 row = cell->property("row").toLongLong();
    setHover(cell, true);
    // Covers a row that was never reported as left. Going from row 2 to row 5, setHover has
    // already replaced the bar with that of row 5, so row 2 is put back by hand:
    // setHover(previous, false) would close the new bar.
    if (m_currentRow != -1 && m_currentRow != row) {
        if (CustomTableCellView *previous = cellAt(m_currentRow)) {
            QWidget *normal = previous->findChild<QWidget *>(QStringLiteral("normal"));
            QWidget *hoverView = previous->findChild<QWidget *>(QStringLiteral("hover"));
            normal->show();
            hoverView->hide();
        }
    }
    m_currentRow = row;
}

// Expects to come before the next row is entered; if it doesn't come at all, enterCell puts the
// old row back.
void AppDetailFileViewController::exitCell(CustomTableCellView *cell)
{
    setHover(cell, false);
    m_currentRow = -1;
}

// Called by the path bar, whose index names the row to restore.
void AppDetailFileViewController::goFolder()
{
    if (m_pathVC)
        endHover(m_pathVC->index());
}

// With no row hovered the number is -1, no cell is found and scrolling costs only the lookup.
void AppDetailFileViewController::tableClipBoundsChanged()
{
    endHover(m_currentRow);
}
