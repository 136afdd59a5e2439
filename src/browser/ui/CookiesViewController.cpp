/*
 * Shows two lists, the found domains in m_cookie and the kept domains in the settings model, and
 * moves entries between them. Edits of the kept list share one path: copy it under the model's
 * lock, change the copy, set it back, release the lock, then call reloadLists() and
 * writeKeepCookie(). List rows serve directly as indexes into those two string lists, so the
 * widgets must be refilled after a change. If home access is not granted when the page is built, a
 * prompt takes the place of the lists until selectFileFinish(), a notification from another sender
 * or onFileSelect() brings them back.
 */
#include "browser/ui/CookiesViewController.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "browser/CookieManager.h"
#include "browser/ui/BrowserScreenText.h"
#include "browser/ui/CookieTableRowView.h"
#include "browser/ui/CookielHomeViewController.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/SettingModel.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

const QString kKeepCookieKey = QStringLiteral("Keep_Cookie");
// Holds the reverse of the check box: true means the common websites are not kept.
const QString kCookieForAddKey = QStringLiteral("CookieForAdd");
// Posted by selectFileSuccess() with the sending page as its object, so that other open pages can
// drop their prompts too.
const QString fileSelectNote = QStringLiteral("fileSelectNotfication");

QString localized(const char *key)
{
    return BrowserScreenText::localized(key);
}

QFont face(const char *name, qreal size)
{
    return BrowserScreenText::face(name, size);
}

SettingModel &model()
{
    return SettingModel::shareSettingModel();
}

// Both lists come from here, so they share the delegate, the font and the row behaviour that the
// hover button relies on. The parent owns the list, and the list owns its delegate.
QListWidget *makeList(QWidget *parent, const char *objectName)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setItemDelegate(new CookieTableRowView(list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMinimumHeight(160);
    // One text item a row, painted by the delegate: the found list may hold
    // thousands of domains.
    list->setUniformItemSizes(true);
    // Without tracking, the view emits entered() only while a mouse button is held, and the move
    // button would not appear on a plain hover.
    list->setMouseTracking(true);
    list->setFont(face("Helvetica Neue", 12));
    list->setTextElideMode(Qt::ElideRight);
    return list;
}

QLabel *textLabel(QWidget *parent, const QString &text, LabelStyle style, const QFont &font)
{
    QLabel *label = ToolScreenStyle::makeLabel(parent);
    ToolScreenStyle::label(label, text, style, font, ToolScreenStyle::listTextColor());
    return label;
}

} // namespace

// Builds the widgets in the order they depend on each other: both lists and their move buttons
// must exist before the closing reloadLists(), and m_deleteMenu before fillMenu().
CookiesViewController::CookiesViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CookiesViewController"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    m_cookieView = new QWidget(this);
    auto *page = new QVBoxLayout(m_cookieView);
    page->setContentsMargins(20, 12, 20, 12);
    page->setSpacing(8);
    QLabel *detail
        = textLabel(m_cookieView, localized("Select the cookies you want to keep:"), LabelStyle::KernString2, face("Helvetica Neue", 13));
    detail->setWordWrap(true);
    page->addWidget(detail);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    QLabel *foundTitle = textLabel(m_cookieView, localized("Cookies"), LabelStyle::KernString2, face("Helvetica Neue Medium", 12));
    left->addWidget(foundTitle);
    m_deleteTableView = makeList(m_cookieView, "cookieFoundList");
    left->addWidget(m_deleteTableView, 1);
    lists->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    QLabel *keepTitle = textLabel(m_cookieView, localized("Cookie to Keep"), LabelStyle::KernString2, face("Helvetica Neue Medium", 12));
    right->addWidget(keepTitle);
    m_keepTableView = makeList(m_cookieView, "cookieKeepList");
    right->addWidget(m_keepTableView, 1);
    // The flag picks the side all through this class: false is the found list with m_currentRow,
    // true the kept list with m_currentRow2.
    for (const bool keptList : {false, true}) {
        QListWidget *list = keptList ? m_keepTableView : m_deleteTableView;
        // The move button of the hovered row; one a list, moved to the row.
        ImageButton *button = ToolScreenStyle::makeImageButton(
            list->viewport(), keptList ? QStringLiteral("set－cookie－del－nomal") : QStringLiteral("set－cookie－add－nomal"), QString());
        button->setProperty("tag", 100);
        button->setFixedSize(18, 18);
        button->hide();
        // The row is read before exitRow(), which sets both current rows to -1. Read afterwards, a
        // click on row 4 would reach onLeft() or onRight() as -1 and do nothing.
        connect(button, &QAbstractButton::clicked, this, [this, keptList] {
            const int row = keptList ? m_currentRow2 : m_currentRow;
            exitRow(keptList, row);
            keptList ? onRight(row) : onLeft(row);
        });
        (keptList ? m_keepMoveButton : m_foundMoveButton) = button;
        connect(list, &QAbstractItemView::entered, this, [this, keptList](const QModelIndex &index) { enterRow(keptList, index.row()); });
        // The button is placed once for a hovered row and does not follow it, so after a scroll it
        // would sit on a different row from the one it acts on. Hiding it ends the hover until the
        // next entered().
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this, keptList] { exitRow(keptList, keptList ? m_currentRow2 : m_currentRow); });
        // The view has no signal for the pointer leaving it; eventFilter() picks that up from the
        // viewport.
        list->viewport()->installEventFilter(this);
    }
    auto *keepButtons = new QHBoxLayout;
    m_deleteButton = ToolScreenStyle::makeImageButton(
        m_cookieView, QStringLiteral("set－cookie－add－nomal"), QStringLiteral("set－cookie－add－click"));
    m_deleteButton->setObjectName(QStringLiteral("cookieAddButton"));
    m_deleteButton->setFixedSize(20, 20);
    keepButtons->addWidget(m_deleteButton);
    m_reduceButton = ToolScreenStyle::makeImageButton(
        m_cookieView, QStringLiteral("set－cookie－del－nomal"), QStringLiteral("set－cookie－del－click"));
    m_reduceButton->setObjectName(QStringLiteral("cookieReduceButton"));
    m_reduceButton->setFixedSize(20, 20);
    connect(m_reduceButton, &QAbstractButton::clicked, this, &CookiesViewController::onReduce);
    keepButtons->addWidget(m_reduceButton);
    keepButtons->addStretch();
    right->addLayout(keepButtons);
    lists->addLayout(right, 1);
    page->addLayout(lists, 1);

    m_manuualView = new QWidget(m_cookieView);
    m_manuualView->setObjectName(QStringLiteral("cookieManualView"));
    auto *manual = new QHBoxLayout(m_manuualView);
    manual->setContentsMargins(0, 0, 0, 0);
    m_mannualText = new QLineEdit(m_manuualView);
    m_mannualText->setObjectName(QStringLiteral("cookieManualText"));
    m_mannualText->setPlaceholderText(localized("Type a website to keep its cookies, such as apple.com"));
    QPalette palette = m_mannualText->palette();
    // A hint the eye must read: the list's secondary ink, not a faint grey.
    palette.setColor(QPalette::PlaceholderText, ToolScreenStyle::listSecondaryColor());
    m_mannualText->setPalette(palette);
    // Return adds the text and leaves the entry row open for the next one, while the OK button
    // adds it and closes the row.
    connect(m_mannualText, &QLineEdit::returnPressed, this, &CookiesViewController::onMannualText);
    manual->addWidget(m_mannualText, 1);
    auto *cancel = new QPushButton(localized("Cancel"), m_manuualView);
    cancel->setObjectName(QStringLiteral("cookieManualCancel"));
    connect(cancel, &QPushButton::clicked, this, &CookiesViewController::onMannuallCancel);
    manual->addWidget(cancel);
    auto *ok = new QPushButton(localized("OK"), m_manuualView);
    ok->setObjectName(QStringLiteral("cookieManualOK"));
    connect(ok, &QPushButton::clicked, this, &CookiesViewController::onMannuallOK);
    manual->addWidget(ok);
    m_manuualView->hide();
    page->addWidget(m_manuualView);

    m_allCheck = new QCheckBox(localized("Keep the cookies of common websites"), m_cookieView);
    m_allCheck->setObjectName(QStringLiteral("cookieAllCheck"));
    // The box shows the opposite of the stored flag: false gives a checked box, true an unchecked
    // one. onAllCheck() writes it the same way round.
    m_allCheck->setChecked(!UserDefaults::standard().boolForKey(kCookieForAddKey));
    // clicked() comes from the user and not from setChecked(), so setting the box in code does not
    // edit the kept list.
    connect(m_allCheck, &QCheckBox::clicked, this, &CookiesViewController::onAllCheck);
    page->addWidget(m_allCheck);
    QLabel *dest = textLabel(m_cookieView,
        localized("Cookies generated by websites in lists can be preserved when cleaned by the browser, which can raise the speed of site "
                  "logging and browsing. You can also remove them from the list if taking privacy into account."),
        LabelStyle::KernString2, face("Helvetica Neue Light", 11));
    dest->setWordWrap(true);
    page->addWidget(dest);
    root->addWidget(m_cookieView, 1);

    m_deleteMenu = new QMenu(this);
    m_deleteMenu->setObjectName(QStringLiteral("cookieAddMenu"));
    // The button keeps its pressed picture for as long as the menu is open, and gets the normal
    // one back on hiding, whether an item was chosen or not.
    connect(m_deleteMenu, &QMenu::aboutToShow, this,
        [this] { m_deleteButton->setImage(NamedImage::pixmap(QStringLiteral("set－cookie－add－click"))); });
    connect(m_deleteMenu, &QMenu::aboutToHide, this,
        [this] { m_deleteButton->setImage(NamedImage::pixmap(QStringLiteral("set－cookie－add－nomal"))); });
    // The menu is filled again at each click, so it follows the model's current default domains.
    // It opens at the button's lower left corner.
    connect(m_deleteButton, &QAbstractButton::clicked, this, [this] {
        fillMenu();
        m_deleteMenu->popup(m_deleteButton->mapToGlobal(QPoint(0, m_deleteButton->height())));
    });
    fillMenu();

    m_selectFile = new QWidget(this);
    auto *select = new QVBoxLayout(m_selectFile);
    select->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_selectFile, 1);
    // The prompt and the observer exist only when access was missing at this moment. Otherwise
    // m_homeFolderVC stays null, which onFileSelect() tests.
    if (model().selectFile()) {
        m_selectFile->hide();
    } else {
        m_homeFolderVC = new CookielHomeViewController(m_selectFile);
        m_homeFolderVC->setDelegate(this);
        select->addWidget(m_homeFolderVC);
        m_cookieView->hide();
        // A grant made in another page shows the lists here as well. The page's own post is
        // skipped, because its prompt reports to it directly through selectFileFinish().
        NotificationCenter::defaultCenter().addObserver(this, fileSelectNote, [this](const Notification &note) {
            if (note.object.value<QObject *>() != this)
                showLists();
        });
    }
    reloadLists();
}

// The observer's lambda holds a bare this, so it must be gone before the page is. The call is made
// even when the constructor added no observer.
CookiesViewController::~CookiesViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Replaces the found domains as a whole; hover, selection and scroll position do not carry over,
// since the lists are refilled.
void CookiesViewController::setCookie(const QStringList &cookie)
{
    m_cookie = cookie;
    reloadLists();
}

// Refills both widgets from the string lists, which makes row n of a widget entry n of its list
// again. Both are rebuilt even if one changed, because most moves touch the two sides.
void CookiesViewController::reloadLists()
{
    // The old row numbers may now name other entries or none, so the hover is dropped together
    // with its buttons.
    m_currentRow = -1;
    m_currentRow2 = -1;
    const QStringList kept = model().keepCookies();
    for (const bool keptList : {false, true}) {
        QListWidget *list = keptList ? m_keepTableView : m_deleteTableView;
        const QStringList &entries = keptList ? kept : m_cookie;
        (keptList ? m_keepMoveButton : m_foundMoveButton)->hide();
        list->clear();
        list->addItems(entries);
    }
}

// Ends the hover when the pointer leaves a list's viewport. The event is then passed on to the
// base class, not consumed.
bool CookiesViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Leave) {
        for (const bool keptList : {false, true}) {
            QListWidget *list = keptList ? m_keepTableView : m_deleteTableView;
            ImageButton *button = keptList ? m_keepMoveButton : m_foundMoveButton;
            // The button lies over the viewport, so a pointer resting on it still counts as
            // hovering; hiding it then would take it away just before the click.
            if (watched == list->viewport() && !button->underMouse())
                exitRow(keptList, keptList ? m_currentRow2 : m_currentRow);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Each list has one shared button, so every valid row yields the same pointer; the row decides
// only between that button and nullptr.
ImageButton *CookiesViewController::moveButton(bool keptList, int row) const
{
    QListWidget *list = keptList ? m_keepTableView : m_deleteTableView;
    if (row < 0 || row >= list->count())
        return nullptr;
    return keptList ? m_keepMoveButton : m_foundMoveButton;
}

// Moves the list's button onto the row and makes that row current. At most one row in the two
// lists is current, so the other list's button is hidden and its row set to -1.
void CookiesViewController::enterRow(bool keptList, int row)
{
    ImageButton *button = moveButton(keptList, row);
    if (!button)
        return;
    QListWidget *list = keptList ? m_keepTableView : m_deleteTableView;
    const QRect rect = list->visualItemRect(list->item(row));
    // Six pixels from the right edge and centred on the row. For a row with right edge 199, top 40
    // and height 20, the 18-pixel button goes to x = 199 - 18 - 6 = 175 and y = 49 - 9 = 40.
    button->move(rect.right() - button->width() - 6, rect.center().y() - button->height() / 2);
    button->show();
    button->raise();
    (keptList ? m_foundMoveButton : m_keepMoveButton)->hide();
    (keptList ? m_currentRow2 : m_currentRow) = row;
    (keptList ? m_currentRow : m_currentRow2) = -1;
}

// Hides the button of one list but resets both current rows, which is enough because enterRow()
// lets only one of them be set. The row passed in plays no part.
void CookiesViewController::exitRow(bool keptList, int row)
{
    Q_UNUSED(row);
    (keptList ? m_keepMoveButton : m_foundMoveButton)->hide();
    m_currentRow = -1;
    m_currentRow2 = -1;
}

// Saves what the model holds, not what the widget shows, so it has to follow setKeepCookies().
void CookiesViewController::writeKeepCookie()
{
    UserDefaults::standard().setValue(kKeepCookieKey, model().keepCookies());
    UserDefaults::standard().synchronize();
}

// The row indexes m_cookie. With found a, b, c and row 1, b is appended to the kept list and a, c
// remain found. Rows outside the list, such as the -1 of no hover, are ignored.
void CookiesViewController::onLeft(int row)
{
    if (row < 0 || row >= m_cookie.size())
        return;
    const QString entry = m_cookie.at(row);
    {
        // Reading, changing and setting back happen under one lock, so an edit made by another
        // holder of the lock in between cannot be overwritten.
        QMutexLocker locker(&model().lock());
        QStringList kept = model().keepCookies();
        // A domain that is already kept is not added twice, yet it still leaves the found list
        // below.
        if (!kept.contains(entry))
            kept.append(entry);
        model().setKeepCookies(kept);
    }
    m_cookie.removeAt(row);
    reloadLists();
    writeKeepCookie();
}

// The reverse of onLeft(): takes the entry out of the kept list and puts it at the end of the
// found one, unless it is there already.
void CookiesViewController::onRight(int row)
{
    QString entry;
    {
        QMutexLocker locker(&model().lock());
        QStringList kept = model().keepCookies();
        // The range is tested against the list just read under the lock, not the widget's count.
        // Returning here changes and writes nothing.
        if (row < 0 || row >= kept.size())
            return;
        entry = kept.takeAt(row);
        model().setKeepCookies(kept);
    }
    if (!m_cookie.contains(entry))
        m_cookie.append(entry);
    reloadLists();
    writeKeepCookie();
}

// Drops the selected kept entry altogether; unlike onRight() it does not put it back among the
// found domains.
void CookiesViewController::onReduce()
{
    const int row = m_keepTableView->currentRow();
    {
        QMutexLocker locker(&model().lock());
        QStringList kept = model().keepCookies();
        // A view can have a current row that is not selected, for instance after clearSelection(),
        // and that row must not be removed. Testing row < 0 first keeps currentItem() from being
        // used when it is null.
        if (row < 0 || row >= kept.size() || !m_keepTableView->currentItem()->isSelected())
            return;
        kept.removeAt(row);
        model().setKeepCookies(kept);
    }
    reloadLists();
    writeKeepCookie();
}

// Adds or removes the default domains as a group. With defaults a, b and kept x, a, checking gives
// x, a, b before sorting, and unchecking leaves x. An entry the user added singly goes too if it
// equals a default.
void CookiesViewController::onAllCheck(bool checked)
{
    {
        QMutexLocker locker(&model().lock());
        const QStringList defaults = model().deCookie();
        QStringList kept = model().keepCookies();
        if (checked) {
            for (const QString &domain : defaults) {
                if (!kept.contains(domain))
                    kept.append(domain);
            }
            // The list is set before the sort, since sortCookie() takes no list and is called on
            // the model.
            model().setKeepCookies(kept);
            model().sortCookie();
        } else {
            kept.removeIf([&defaults](const QString &entry) { return defaults.contains(entry); });
            model().setKeepCookies(kept);
        }
    }
    // Stored reversed, to match how the constructor reads it.
    UserDefaults::standard().setBool(kCookieForAddKey, !checked);
    reloadLists();
    writeKeepCookie();
}

// Builds the menu so that its indexes fit addCookieAt(). With five defaults, i runs from 3 to 5
// and the items show defaults 2, 3 and 4; with two or fewer the loop adds nothing.
void CookiesViewController::fillMenu()
{
    m_deleteMenu->clear();
    // Index 0 stands for the pull-down's title and index 2 for the separator,
    // so that item i from 3 on is default domain i - 1.
    QAction *title = m_deleteMenu->addAction(QString());
    title->setVisible(false);
    m_deleteMenu->addAction(localized("Add webste mannually"), this, &CookiesViewController::addMannual);
    m_deleteMenu->addSeparator();
    const QStringList defaults = model().deCookie();
    for (int i = 3; i <= defaults.size(); ++i)
        m_deleteMenu->addAction(defaults.at(i - 1), this, [this, i] { addCookieAt(i); });
}

// Keeps the default domain behind a menu item and selects it in the kept list. A domain that is
// already kept is not inserted again but is still selected and scrolled to.
void CookiesViewController::addCookieAt(int menuIndex)
{
    // value() gives an empty string for an index outside the list, so a wrong menuIndex ends at
    // the test below instead of failing.
    const QString domain = model().deCookie().value(menuIndex - 1);
    if (menuIndex < 3 || domain.isEmpty())
        return;
    int row = -1;
    {
        QMutexLocker locker(&model().lock());
        QStringList kept = model().keepCookies();
        if (!kept.contains(domain))
            kept.insert(0, domain);
        model().setKeepCookies(kept);
        model().sortCookie();
        // Looked up after the sort, which may have moved the domain away from the front where it
        // was inserted.
        row = int(model().keepCookies().indexOf(domain));
    }
    reloadLists();
    m_keepTableView->clearSelection();
    if (QListWidgetItem *item = m_keepTableView->item(row)) {
        m_keepTableView->setCurrentItem(item);
        m_keepTableView->scrollToItem(item);
    }
    writeKeepCookie();
}

void CookiesViewController::addMannual()
{
    m_mannualText->clear();
    m_manuualView->show();
    m_mannualText->setFocus();
}

// Shared by Return and OK. A new entry goes to the front and is not sorted in, unlike one from the
// menu. A duplicate leaves the list and the stored value untouched.
void CookiesViewController::addEntry(const QString &text)
{
    // Turns away empty input and single characters.
    if (text.size() <= 1)
        return;
    {
        QMutexLocker locker(&model().lock());
        QStringList kept = model().keepCookies();
        if (kept.contains(text))
            return;
        kept.insert(0, text);
        model().setKeepCookies(kept);
    }
    reloadLists();
    writeKeepCookie();
}

void CookiesViewController::onMannualText()
{
    addEntry(m_mannualText->text());
    m_mannualText->clear();
}

// The text may stay in the hidden field; addMannual() clears it when the row is opened again.
void CookiesViewController::onMannuallOK()
{
    addEntry(m_mannualText->text());
    m_manuualView->hide();
}

void CookiesViewController::onMannuallCancel()
{
    m_manuualView->hide();
}

void CookiesViewController::showLists()
{
    m_cookieView->show();
    m_selectFile->hide();
}

void CookiesViewController::selectFileFinish()
{
    showLists();
}

// The flag is set before the post, so an observer that asks the model already sees the grant.
void CookiesViewController::selectFileSuccess()
{
    model().setSelectFile(true);
    NotificationCenter::defaultCenter().post(fileSelectNote, QVariant::fromValue<QObject *>(this));
}

// Runs the prompt's panel and, once access is granted, reads the browsers off the main thread and
// hands the result back to the page. Does nothing for a page built without the prompt.
void CookiesViewController::onFileSelect()
{
    if (!m_homeFolderVC)
        return;
    // The prompt's panel, then the browsers read again with a private manager.
    m_homeFolderVC->openPanel();
    // The model's flag, not a return value, tells whether the panel led to a grant; without one
    // the prompt stays.
    if (!model().selectFile())
        return;
    // The page may be closed while the browsers are read. The guard then becomes null, and it is
    // tested on the main thread, where the page is used.
    QPointer<CookiesViewController> guard(this);
    Dispatch::async([guard] {
        // Created inside the task, so the worker shares no manager with the main thread.
        CookieManager manager;
        const QStringList found = manager.allCookies();
        Dispatch::mainAsync([guard, found] {
            if (!guard)
                return;
            guard->showLists();
            guard->setCookie(found);
        });
    });
}
