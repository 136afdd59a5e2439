/*
 * Shows the found privacy groups as rows beside the item list of the selected group, while the
 * checks themselves stay in the engine. reload() has to come first: it sorts the group names,
 * builds the rows and opens the first list. From then on a row number is an index into m_sortKeys
 * and into the row lists alike. A click on a box writes to the engine, then the row, the open
 * list, the top buttons and the outside callback follow from what it now holds. An item list
 * reports its own changes through updateModueSize().
 */
#include "browser/ui/BrowserDetailViewController.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "browser/BroswerManager.h"
#include "browser/ui/BrowserDetailFileViewController.h"
#include "browser/ui/BrowserScreenText.h"
#include "platform/ConsoleLog.h"
#include "public/ItemSort.h"
#include "public/LanguageSetting.h"
#include "public/SoundPlayer.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/FileListParts.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QString localized(const char *key)
{
    return BrowserScreenText::localized(key);
}

QFont face(const char *name, qreal size)
{
    return BrowserScreenText::face(name, size);
}

BroswerManager &engine()
{
    return BroswerManager::shareBroswerManager();
}

// A group row: a click anywhere but on its box selects it.
class GroupRow : public QWidget
{
public:
    GroupRow(std::function<void()> clicked, QWidget *parent)
        : QWidget(parent)
        , m_clicked(std::move(clicked))
    { }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

BrowserDetailViewController::BrowserDetailViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("browserDetail"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setFixedHeight(36);
    ToolScreenStyle::fillBackground(bar, QColor(45, 45, 51));
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(12, 0, 12, 0);
    // The three buttons share one place in the bar, and setCheckButton() shows the one that fits.
    // The mixed button unchecks, while a mixed group box checks, as onCheck() has it.
    m_allCheckButton = FileListParts::checkButton(bar, "unselect", "browserAllCheck", "Check All");
    connect(m_allCheckButton, &QAbstractButton::clicked, this, &BrowserDetailViewController::onAllCheck);
    m_allDecheckButton = FileListParts::checkButton(bar, "select", "browserAllDecheck", "Uncheck All");
    connect(m_allDecheckButton, &QAbstractButton::clicked, this, &BrowserDetailViewController::onAllDecheck);
    m_halfSelectButton = FileListParts::checkButton(bar, "select-unselect", "browserHalfSelect", "Uncheck All");
    connect(m_halfSelectButton, &QAbstractButton::clicked, this, &BrowserDetailViewController::onAllDecheck);
    line->addWidget(m_allCheckButton);
    line->addWidget(m_allDecheckButton);
    line->addWidget(m_halfSelectButton);
    line->addStretch();
    m_browserPopup = new QComboBox(bar);
    m_browserPopup->setObjectName(QStringLiteral("browserChooser"));
    // The place of an entry is the browser number given to the engine: 0 Safari, 1 Chrome, 2
    // Firefox. Moving an entry would change what its number means.
    m_browserPopup->addItem(QIcon(NamedImage::pixmap(QStringLiteral("safair-icon-new"))), localized("Safari"));
    m_browserPopup->addItem(QIcon(NamedImage::pixmap(QStringLiteral("chrome-icon-new"))), localized("Chrome"));
    m_browserPopup->addItem(QIcon(NamedImage::pixmap(QStringLiteral("firefox-icon-new"))), localized("Firefox"));
    m_browserPopup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes from the user's choice alone, not from setCurrentIndex(), so setBrowser()
    // can move the chooser without starting a second switch. The number is stored first because
    // switchBrowser() reads it.
    connect(m_browserPopup, &QComboBox::activated, this, [this](int browser) {
        setBrowser(browser);
        switchBrowser();
    });
    line->addWidget(m_browserPopup);
    root->addWidget(bar);

    m_splitView = new QSplitter(Qt::Horizontal, this);
    m_splitView->setObjectName(QStringLiteral("browserSplitView"));
    // Without this a drag could fold a pane to nothing in spite of its minimum width.
    m_splitView->setChildrenCollapsible(false);
    m_groupList = new QWidget(m_splitView);
    m_groupList->setMinimumWidth(minimumLeftWidth);
    ToolScreenStyle::fillBackground(m_groupList, QColor(53, 53, 59));
    m_groupRows = new QVBoxLayout(m_groupList);
    m_groupRows->setContentsMargins(0, 0, 0, 0);
    m_groupRows->setSpacing(0);
    m_fileInfo = new QWidget(m_splitView);
    m_fileInfo->setMinimumWidth(minimumLeftWidth);
    m_fileLayout = new QVBoxLayout(m_fileInfo);
    m_fileLayout->setContentsMargins(0, 0, 0, 0);
    m_splitView->addWidget(m_groupList);
    m_splitView->addWidget(m_fileInfo);
    m_splitView->setStretchFactor(1, 1);
    // The divider stays between 222 points and half the width.
    connect(m_splitView, &QSplitter::splitterMoved, this, [this](int pos) {
        // In a narrow view half the width falls below the minimum, and the minimum wins: at 1000
        // points the limit is 500, at 400 it is 222 and not 200.
        const int limit = qMax(minimumLeftWidth, m_splitView->width() / 2);
        if (pos > limit)
            m_splitView->setSizes({limit, m_splitView->width() - limit});
    });
    root->addWidget(m_splitView, 1);
    setBrowser(1);
}

QString BrowserDetailViewController::keyImage(const QString &group)
{
    if (group == QLatin1String("Cookie"))
        return QStringLiteral("cookie-icon");
    if (group == QLatin1String("History"))
        return QStringLiteral("history-icon");
    if (group == QLatin1String("Cache"))
        return QStringLiteral("cache-icon");
    if (group == QLatin1String("Topsite"))
        return QStringLiteral("topsite-icon");
    if (group == QLatin1String("Session"))
        return QStringLiteral("session-icon");
    return QStringLiteral("Risky-icon");
}

QString BrowserDetailViewController::destForkey(const QString &group, int browser)
{
    const char *text = "";
    if (group == QLatin1String("Cookie"))
        text = "When browsing webpages, the server will temporarily store data in the Mac OS including some private information, such as "
               "browser records and personal habit etc. for you to easily access to certain information contained in these webpages next "
               "time.";
    else if (group == QLatin1String("History"))
        text = "The records of internet addresses ever opened and viewed in a certain time.";
    else if (group == QLatin1String("Cache"))
        text = "To increase efficiency, webpage browsers will store some information first, such as web media. However, with the "
               "accumulation "
               "of information, an abundance of hard drive space are occupied, lowering the efficiency of these browsers.";
    else if (group == QLatin1String("Topsite"))
        text = browser == 2
            ? ""
            : "Some webpages viewed most by users will be kept in webpage browsers and displayed with snapshots in the home page for "
              "users to quick access to these webpages next time. ";
    else if (group == QLatin1String("Session"))
        text = "Store users' preference and configuration to know users' browsing setting and habit.";
    else if (group == QLatin1String("Malicious Cookie"))
        text = "These types of cookies can be used to follow users' online activities to possibly provide information for targeted "
               "advertising. Protect your privacy by deleting any suspected cookies.";
    // The English text doubles as the lookup key, so a changed word, or the space that ends the
    // Topsite text, has to change in the translations too.
    return *text ? localized(text) : QString();
}

void BrowserDetailViewController::setBrowser(int browser)
{
    m_browserType = browser;
    m_browserPopup->setCurrentIndex(browser);
}

// Expects m_browserType to be set already, as the top buttons count for that browser. The lists
// made so far get the key for their group and the new browser; a list made later gets its key from
// getVC().
void BrowserDetailViewController::switchBrowser()
{
    setCheckButton();
    tellDelegate();
    for (int row = 0; row < m_sortKeys.size(); ++row)
        setCell(row);
    for (BrowserDetailFileViewController *list : std::as_const(m_viewControllers))
        list->setKey(BrowserBaseViewController::key(list->module(), m_browserType));
}

// Item lists made earlier are kept and updated when shown, but the rows are thrown away and built
// anew. The order found here stays until the next reload(), even if counts change.
void BrowserDetailViewController::reload()
{
    m_sortKeys = BroswerManager::groups();
    // Larger groups first; equal ones keep the engine's order.
    ItemSort::sort(m_sortKeys,
        [](const QString &a, const QString &b) { return engine().dataCountWithoutCheck2(a) > engine().dataCountWithoutCheck2(b); });
    m_currentIndex = 0;
    m_updateReport = false;
    buildRows();
    showList(m_sortKeys.first());
    setCheckButton();
    tellDelegate();
    // Has to follow setCheckButton(): with nothing found the checked count is 0, for which that
    // method shows Check All.
    if (engine().allDataCountWithNOCheck() == 0) {
        m_allCheckButton->hide();
        m_allDecheckButton->hide();
        m_halfSelectButton->hide();
    }
}

// Keeps the five row lists in step: entry n of each belongs to group n of m_sortKeys. The lambdas
// hold row numbers, so a new order of the keys needs new rows.
void BrowserDetailViewController::buildRows()
{
    qDeleteAll(m_rowViews);
    m_rowViews.clear();
    m_rowBoxes.clear();
    m_rowCounts.clear();
    m_rowEmpty.clear();
    m_rowStates.clear();
    // Deleting a row widget already took its item out of the layout. What is left is the stretch
    // from the last build, which would otherwise stay above the new rows.
    while (QLayoutItem *item = m_groupRows->takeAt(0))
        delete item;
    for (int row = 0; row < m_sortKeys.size(); ++row) {
        const QString group = m_sortKeys.at(row);
        auto *view = new GroupRow([this, row] { selectGroup(row); }, m_groupList);
        view->setObjectName(QStringLiteral("browserGroupRow"));
        view->setFixedHeight(52);
        view->setAutoFillBackground(true);
        auto *line = new QHBoxLayout(view);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(8);
        ImageButton *box = FileListParts::checkButton(view, "unselect", "browserGroupBox", "Check");
        box->setProperty("tag", 100);
        connect(box, &QAbstractButton::clicked, this, [this, row] { onCheck(row); });
        line->addWidget(box);
        QLabel *icon = ToolScreenStyle::makeLabel(view);
        icon->setPixmap(NamedImage::pixmap(keyImage(group)).scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        line->addWidget(icon);
        QLabel *title = ToolScreenStyle::makeLabel(view);
        ToolScreenStyle::label(
            title, LanguageSetting::localizedString(group), LabelStyle::KernString2, face("Helvetica Neue", 13), QColor(202, 202, 202));
        title->setMinimumWidth(title->sizeHint().width());
        line->addWidget(title);
        line->addStretch();
        QLabel *count = ToolScreenStyle::makeLabel(view);
        count->setProperty("tag", 101);
        line->addWidget(count);
        QLabel *empty = ToolScreenStyle::makeLabel(view);
        empty->setProperty("tag", 102);
        empty->setPixmap(NamedImage::pixmap(QStringLiteral("check-ok")));
        line->addWidget(empty);
        m_groupRows->addWidget(view);
        m_rowViews.append(view);
        m_rowBoxes.append(box);
        m_rowCounts.append(count);
        m_rowEmpty.append(empty);
        m_rowStates.append(0);
        setCell(row);
    }
    m_groupRows->addStretch();
}

// Redraws one row from the engine's counts. A row outside the list is ignored, such as the -1 that
// updateModueSize() passes for a group it does not find.
void BrowserDetailViewController::setCell(int row)
{
    if (row < 0 || row >= m_rowViews.size())
        return;
    const QString group = m_sortKeys.at(row);
    const int total = engine().dataCountWithoutCheck2(group);
    const int checked = engine().dataCount2(group);
    QLabel *count = m_rowCounts.at(row);
    ToolScreenStyle::label(count, QString::number(total), LabelStyle::KernString2, face("Helvetica Neue Light", 12), QColor(202, 202, 202));
    count->setVisible(total != 0);
    m_rowBoxes.at(row)->setEnabled(total != 0);
    m_rowEmpty.at(row)->setVisible(total == 0);
    // Zero is tested first, so an empty group reads as off and not as fully checked. Of 10 items,
    // 0 checked gives 0, 10 gives 1 and 4 gives -1.
    const int state = checked == 0 ? 0 : (checked == total ? 1 : -1);
    m_rowStates[row] = state;
    m_rowBoxes.at(row)->setImage(NamedImage::pixmap(
        state == 0 ? QStringLiteral("unselect") : (state == 1 ? QStringLiteral("select") : QStringLiteral("select-unselect"))));
    ToolScreenStyle::fillBackground(m_rowViews.at(row), row == m_currentIndex ? QColor(65, 65, 73) : QColor(53, 53, 59));
}

void BrowserDetailViewController::selectGroup(int row)
{
    if (row < 0 || row >= m_sortKeys.size())
        return;
    SoundPlayer::player().playListSelectSound();
    BrowserDetailFileViewController *old = getVC(m_sortKeys.at(m_currentIndex));
    const int previous = m_currentIndex;
    // Moved before the two repaints, since setCell() compares with m_currentIndex: the old row
    // loses the highlight and the new one gains it.
    m_currentIndex = row;
    setCell(previous);
    setCell(row);
    showList(m_sortKeys.at(row));
    if (previous != row && old != currentList())
        old->hide();
}

// Hides the other lists, so the layout they share gives its whole space to this one. update() runs
// each time because checks may have changed while the list was out of sight.
void BrowserDetailViewController::showList(const QString &group)
{
    BrowserDetailFileViewController *list = getVC(group);
    for (BrowserDetailFileViewController *other : std::as_const(m_viewControllers)) {
        if (other != list)
            other->hide();
    }
    if (m_fileLayout->indexOf(list) < 0)
        m_fileLayout->addWidget(list);
    list->show();
    list->setScrollViewHidden(true);
    list->update();
}

// Makes the list for a group on first use and gives back the same one later, so lists outlive the
// rows. Unlike currentList() it does not return null.
BrowserDetailFileViewController *BrowserDetailViewController::getVC(const QString &group)
{
    BrowserDetailFileViewController *list = m_viewControllers.value(group);
    if (!list) {
        list = new BrowserDetailFileViewController(m_fileInfo);
        list->setDest(destForkey(group, m_browserType));
        list->setModule(group);
        list->setDelegate(this);
        list->hide();
        m_viewControllers.insert(group, list);
    }
    list->setKey(group);
    return list;
}

// Null before the first reload(), when there are no keys to look in, so callers test for it. It
// does not create a list.
BrowserDetailFileViewController *BrowserDetailViewController::currentList() const
{
    return m_sortKeys.isEmpty() ? nullptr : m_viewControllers.value(m_sortKeys.value(m_currentIndex));
}

void BrowserDetailViewController::showScrollView()
{
    if (BrowserDetailFileViewController *list = currentList())
        list->setScrollViewHidden(false);
}

void BrowserDetailViewController::back()
{
    ConsoleLog::log(QStringLiteral("back"));
    for (BrowserDetailFileViewController *list : std::as_const(m_viewControllers))
        list->hide();
}

void BrowserDetailViewController::restart()
{
    for (BrowserDetailFileViewController *list : std::as_const(m_viewControllers))
        list->resetUI();
}

// The engine is written first, then all that shows the check is read back from it. With 4 of 10
// checked the state is -1, so a click checks all 10 and the next one unchecks them.
void BrowserDetailViewController::onCheck(int row)
{
    if (row < 0 || row >= m_sortKeys.size())
        return;
    SoundPlayer::player().playLittleButtonSound();
    // A mixed box goes on, as a click on it asks for all.
    const bool on = m_rowStates.value(row) != 1;
    engine().setGroupCheck(m_sortKeys.at(row), on);
    setCell(row);
    m_updateReport = true;
    if (row == m_currentIndex && currentList())
        currentList()->updateWithCheck();
    setCheckButton();
    tellDelegate();
}

void BrowserDetailViewController::onAllCheck()
{
    setAllChecked(true);
}

void BrowserDetailViewController::onAllDecheck()
{
    setAllChecked(false);
}

// The engine call names a browser, not a group, so every row is drawn again. Lists that are hidden
// catch up in showList().
void BrowserDetailViewController::setAllChecked(bool on)
{
    SoundPlayer::player().playLittleButtonSound();
    m_updateReport = true;
    engine().setBrowserCheck(m_browserType, on);
    for (int row = 0; row < m_sortKeys.size(); ++row)
        setCell(row);
    if (BrowserDetailFileViewController *list = currentList())
        list->updateWithCheck();
    setCheckButton();
    tellDelegate();
}

// The list made the change itself and is not called back, which keeps the two from calling each
// other in turn. m_updateReport tells the owner, through refreshFlag(), that checks were changed
// since the last reload().
void BrowserDetailViewController::updateModueSize(const QString &group)
{
    setCell(int(m_sortKeys.indexOf(group)));
    m_updateReport = true;
    setCheckButton();
    tellDelegate();
}

// One button shows at a time: with 8 items, 0 checked shows Check All, 8 shows the select image
// and 3 the mixed one. The counts are for the chosen browser.
void BrowserDetailViewController::setCheckButton()
{
    const int all = engine().getBrowserType(m_browserType);
    const int checked = engine().getBrowserCheck(m_browserType);
    m_allCheckButton->setVisible(checked == 0);
    m_allDecheckButton->setVisible(checked != 0 && checked == all);
    m_halfSelectButton->setVisible(checked != 0 && checked != all);
}

// Unlike the buttons, this asks for the checked items without naming a browser. With no callback
// set nothing happens.
void BrowserDetailViewController::tellDelegate()
{
    if (m_allHasCheck)
        m_allHasCheck(engine().allDataCount() != 0);
}
