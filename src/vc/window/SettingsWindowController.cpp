/*
 * Builds and runs a frameless preferences window whose title bar tabs switch between stacked pages
 * of different heights. The General page is built together with the window; the others are created
 * on their first visit by switchTo(), which then resizes the window and hands over to showPage().
 * General page controls take their state from UserDefaults and SettingModel, and their click
 * handlers store each change and tell the delegate where the running application is affected. A
 * background task started in the constructor fills m_allCookie, so it has to finish before that
 * list is read or the window is destroyed.
 */
#include "vc/window/SettingsWindowController.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStackedLayout>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include "browser/CookieManager.h"
#include "browser/ui/CookiesViewController.h"
#include "one-click/ui/OneScanSettingVC.h"
#include "photos/ui/SweepSettingVC.h"
#include "platform/ConsoleLog.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"
#include "public/StringAddition.h"
#include "public/ui/EnableTableCellView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/WindowCloseKeys.h"
#include "shell/DuplicateSizeSetting.h"
#include "shell/KeepLanguageList.h"
#include "startup/ui/RestoreViewController.h"
#include "toolscreen/SettingsRowList.h"
#include "toolscreen/SettingsStyle.h"
#include "vc/LanuageSheet.h"
#include "vc/ScanSettingViewController.h"
#include "vc/WhiteList.h"
#include "vc/window/SettingsTabButton.h"
#include "vc/window/SettingsWindowDelegate.h"

namespace {

// The English literal itself is what gets looked up, so editing a literal, even its leading
// spaces, changes which translation is asked for.
QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

const QString playSoundKey = QStringLiteral("Play_Sound");
// Stored the other way round: false means the menu bar helper is on, true means it is off, and a
// missing key also counts as off.
const QString launchAssistantKey = QStringLiteral("launchAssistant");
const QString loginKey = QStringLiteral("Login");
const QString kestruneKey = QStringLiteral("Kestrune");
// Also inverted: a ticked box is stored as false.
const QString noKestruneKey = QStringLiteral("NoKestrune");

// One tab's title, icon key and window height. The table below is indexed by Page, so its entries
// have to stay in the order of that enum. The title is kept in English and translated when the tab
// button is built.
struct TabInfo
{
    const char *title;
    const char *iconKey;
    int height;
};

// Window heights, title bar included.
const TabInfo tabInfo[SettingsWindowController::PageCount] = {
    {"General", "general", 602},
    {"Cookies", "cookies", 453},
    {"Startup Restore", "restore", 418},
    {"System Junks", "junk", 418},
    {"Sweeper", "sweeper", 386},
    {"Ignore List", "ignore", 580},
    {"Onekey Scan", "onescan", 418},
};

// A failed write is logged and not reported to the caller, so the handlers carry on and the
// controls keep their new state.
void write(UserDefaults &defaults)
{
    if (!defaults.synchronize())
        ConsoleLog::log(QStringLiteral("cannot write the settings to %1").arg(defaults.filePath()));
}

// The dark title bar: the "set_title" image over its whole width; dragging it
// moves the window.
class TitleBar : public QWidget
{
public:
    explicit TitleBar(QWidget *parent)
        : QWidget(parent)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(QRect(0, 0, width(), height()), NamedImage::pixmap(QStringLiteral("set_title")));
        // Painted after the image so that the one-pixel bottom edge stays visible on top of it.
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor(30, 30, 34));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // Window managers move the window themselves where they can.
        if (QWindow *handle = window()->windowHandle(); handle && handle->startSystemMove())
            return;
        // Manual dragging, for when the system move did not start. The distance from the window's
        // corner to the pointer is kept constant: a window at (100,50) pressed at (130,60) gives
        // the offset (30,10), and moving the pointer to (200,90) puts the window at (170,80).
        m_offset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
        m_dragging = true;
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // The flag stays false after a successful system move, so this code does not move the
        // window a second time.
        if (m_dragging)
            window()->move(event->globalPosition().toPoint() - m_offset);
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_dragging = false; }

private:
    QPoint m_offset;
    bool m_dragging = false;
};

// A check box or radio button whose title wraps: the control without a title
// and a label beside it that takes its clicks and greys out with it.
class ChoiceLabel : public QObject
{
public:
    // The label is the parent, so this object is deleted with it and callers need not keep a
    // pointer. The button must live as long as the label; wrappingChoice() sees to that by putting
    // both in the same row.
    ChoiceLabel(QAbstractButton *button, QLabel *label, const QString &text)
        : QObject(label)
        , m_button(button)
        , m_label(label)
        , m_text(text)
    {
        label->installEventFilter(this);
        button->installEventFilter(this);
        // The filter reacts to later changes of the enabled state only, so the first text and
        // colour have to be set here.
        refresh();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::MouseButtonRelease && m_button->isEnabled()) {
            // click() toggles the button and emits clicked() just like a press on the box itself,
            // so handlers connected to the button need no extra wiring for the label.
            m_button->click();
            return true;
        }
        // Qt sends this event after the state has changed, so refresh() already sees the new value
        // of isEnabled().
        if (watched == m_button && event->type() == QEvent::EnabledChange)
            refresh();
        return false;
    }

private:
    void refresh()
    {
        SettingsStyle::setText(
            m_label, m_text, 12, m_button->isEnabled() ? SettingsStyle::textColor() : SettingsStyle::disabledColor(), Qt::AlignLeft, true);
    }

    QAbstractButton *m_button;
    QLabel *m_label;
    QString m_text;
};

// Returns a row holding the button and its wrapping text. The button is moved into that row, so
// its parentWidget() is the row afterwards; didFileSelect() relies on this to show box and text
// together.
QWidget *wrappingChoice(QAbstractButton *button, const QString &text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    button->setParent(row);
    // Top alignment keeps the box beside the first line when the text wraps over several.
    line->addWidget(button, 0, Qt::AlignTop);
    auto *label = new QLabel(row);
    label->setObjectName(QStringLiteral("choiceText"));
    label->setCursor(Qt::PointingHandCursor);
    new ChoiceLabel(button, label, text);
    line->addWidget(label, 1);
    return row;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgb(226,226,232);"));
    return line;
}

} // namespace

// The page must be a real one, below PageCount: the table is read without a range check.
int SettingsWindowController::pageHeight(Page page)
{
    return tabInfo[page].height;
}

SettingsWindowController::SettingsWindowController(SettingsWindowDelegate *delegate, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_delegate(delegate)
    , m_keepLanguages(std::make_unique<KeepLanguageList>())
{
    // Closing just hides the window. Pages built so far, the current tab and the cookies already
    // loaded are still there when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(localized("Preferences"));
    setObjectName(QStringLiteral("settingsWindow"));
    setStyleSheet(SettingsStyle::styleSheet());
    WindowCloseKeys::install(this);

    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("fileSelectNotfication"), [this](const Notification &) { didFileSelect(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The window takes each page's height itself, smaller pages too.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    buildTitleBar();
    column->addWidget(m_titleBar);
    m_pageHost = new QWidget(this);
    m_pageHost->setObjectName(QStringLiteral("settingsPage"));
    m_pageHost->setAttribute(Qt::WA_StyledBackground);
    m_stack = new QStackedLayout(m_pageHost);
    column->addWidget(m_pageHost, 1);

    for (int page = 0; page < PageCount; ++page) {
        auto *view = new QWidget(m_pageHost);
        view->setObjectName(QStringLiteral("settingsPage"));
        view->setAttribute(Qt::WA_StyledBackground);
        // With the vertical policy Ignored, a page's own preferred height does not influence the
        // stack. The height comes from tabInfo instead.
        view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        auto *holder = new QVBoxLayout(view);
        holder->setContentsMargins(0, 0, 0, 0);
        m_pages[size_t(page)] = view;
        m_stack->addWidget(view);
    }
    // General is filled at once because the window opens on it. The other pages stay empty holders
    // until switchTo() adds their content.
    m_pages[General]->layout()->addWidget(buildGeneralPage());
    m_stack->setCurrentWidget(m_pages[General]);

    for (int page = 0; page < PageCount; ++page)
        m_tabs[size_t(page)]->setSelected(page == General);
    // Similar photos need a system after 10.7.
    m_tabs[Sweep]->setVisible(CommonFunction::osVersionAfter10_7());

    // The background cookie load, once per window.
    m_cookieLoad = QtConcurrent::run([this] {
        // This body runs on a worker thread. It writes m_allCookie without a lock, so other
        // threads may touch that member only after waiting for m_cookieLoad. If selectFile() is
        // false, the list is left as it was.
        SettingModel::shareSettingModel().loadKeepCookie();
        if (SettingModel::shareSettingModel().selectFile())
            m_allCookie = CookieManager().allCookies();
    });

    setFixedWidth(windowWidth);
    // The width is fixed but the height stays free, because each page change sets a new one.
    resize(windowWidth, pageHeight(General));
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(windowWidth / 2, pageHeight(General) / 2));
}

SettingsWindowController::~SettingsWindowController()
{
    // The observer callback captures this window, so it has to be removed before the object goes
    // away.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The worker writes into a member of this object. Waiting here, before the members are
    // destroyed, keeps it from writing into freed memory, at the price of a destructor that may
    // block until the load is done.
    m_cookieLoad.waitForFinished();
}

// An open language sheet is ended as if cancelled before the window closes, so it is not still
// open when the window is shown again.
void SettingsWindowController::closeEvent(QCloseEvent *event)
{
    if (m_sheet && m_sheet->isVisible())
        onCancel();
    QWidget::closeEvent(event);
}

void SettingsWindowController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    // Set once and not cleared here, so a pending m_restore is honoured at the first show and
    // later shows keep the page the user left.
    m_shown = true;
    if (m_restore) {
        gotoRestore();
        m_restore = false;
    }
}

void SettingsWindowController::buildTitleBar()
{
    m_titleBar = new TitleBar(this);
    m_titleBar->setFixedHeight(titleBarHeight);

    auto *close = new ImageButton(m_titleBar);
    close->setImage(NamedImage::pixmap(QStringLiteral("exit-normal_10")));
    close->setAlternateImage(NamedImage::pixmap(QStringLiteral("exit-click_10")));
    close->setGeometry(10, 8, 18, 18);
    close->setToolTip(localized("Close"));
    // Goes through QWidget::close(), so the button also passes closeEvent() and its handling of an
    // open sheet.
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);
    m_closeButton = close;

    m_titleText = new QLabel(m_titleBar);
    SettingsStyle::setText(m_titleText, localized("Preferences"), 12, QColor(167, 167, 167), Qt::AlignHCenter);
    m_titleText->setGeometry(0, 7, windowWidth, 18);
    // The title spans the full width and is created after the close button, so it lies on top of
    // it. Without this attribute the label would catch the clicks meant for that button.
    m_titleText->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *buttonView = new QWidget(m_titleBar);
    buttonView->setObjectName(QStringLiteral("buttonView"));
    auto *row = new QHBoxLayout(buttonView);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(0);
    row->addStretch(1);
    // Indexed by page like tabInfo, so both lists must keep the same order; a swapped entry would
    // make a tab open another tab's page.
    const std::array<void (SettingsWindowController::*)(), PageCount> actions = {
        &SettingsWindowController::onGeneral,
        &SettingsWindowController::onCookie,
        &SettingsWindowController::onRestore,
        &SettingsWindowController::onScanning,
        &SettingsWindowController::onSweep,
        &SettingsWindowController::onIgnore,
        &SettingsWindowController::onOneScan,
    };
    for (int page = 0; page < PageCount; ++page) {
        auto *tab = new SettingsTabButton(QString::fromLatin1(tabInfo[page].iconKey), localized(tabInfo[page].title), buttonView);
        // The 12 is the row's left and right margin of 6 each. The division drops any remainder,
        // and the stretches at both ends share those few pixels so that the tabs stay centred.
        tab->setFixedSize((windowWidth - 12) / PageCount, 52);
        connect(tab, &QAbstractButton::clicked, this, actions[size_t(page)]);
        m_tabs[size_t(page)] = tab;
        row->addWidget(tab);
    }
    row->addStretch(1);
    // Places the 52-pixel tab strip against the bottom edge of the title bar.
    buttonView->setGeometry(0, titleBarHeight - 52, windowWidth, 52);
}

// General page

QWidget *SettingsWindowController::buildGeneralPage()
{
    // Each control gets its stored state through setChecked() and reports through clicked(), which
    // setChecked() does not emit. Building the page therefore runs none of the handlers and writes
    // nothing back.
    UserDefaults &defaults = UserDefaults::standard();
    SettingModel &model = SettingModel::shareSettingModel();

    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 16, 28, 14);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(7);
    grid->setColumnMinimumWidth(0, 128);
    grid->setColumnStretch(1, 1);
    // The next free grid row. A caption uses row and the control beside it uses row++, so both
    // land on the same line; adding a section means keeping to that pattern.
    int row = 0;
    auto addSeparator = [&] { grid->addWidget(separator(page), row++, 0, 1, 2); };

    // Sound.
    grid->addWidget(SettingsStyle::caption(localized("Sound:"), page), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    // The leading spaces belong to the lookup text and are trimmed from the translated result.
    // Trimming the literal instead would look up a different string.
    m_soundButton = new QCheckBox(localized("   Play Sound").trimmed(), page);
    m_soundButton->setFont(SettingsStyle::font(12));
    m_soundButton->setChecked(model.playSound());
    connect(m_soundButton, &QCheckBox::clicked, this, &SettingsWindowController::onPlaySound);
    grid->addWidget(m_soundButton, row++, 1);
    addSeparator();

    // Kept app localisations.
    grid->addWidget(SettingsStyle::caption(localized("Language Files:"), page), row, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(buildLanguageSection(page), row++, 1);
    addSeparator();

    // Helper.
    auto *titleLabel = new QLabel(page);
    titleLabel->setTextFormat(Qt::RichText);
    // The texts are escaped because the label shows rich text. Passing them in a single arg() call
    // replaces the markers in one pass, so a percent sign in a translation is not taken for
    // another marker.
    const QString heading
        = QStringLiteral("<span style=\"font-family:'%1'; font-size:24px; font-weight:300; letter-spacing:1px;\">%2 </span>"
                         "<span style=\"font-family:'%1'; font-size:17px; font-weight:300; letter-spacing:1px;\">%3</span>")
              .arg(SettingsStyle::font(12, true).family(), QStringLiteral("Moravel").toHtmlEscaped(), localized("Helper").toHtmlEscaped());
    titleLabel->setText(heading);
    titleLabel->setStyleSheet(QStringLiteral("color: black;"));
    grid->addWidget(titleLabel, row++, 1);

    m_barButton = new QCheckBox(page);
    grid->addWidget(
        wrappingChoice(m_barButton, localized("Use menu bar helper and Keep it running in the background when quit Moravel"), page), row++,
        1);
    // The key is inverted, and contains() separates a deliberate false from a missing key: missing
    // gives unticked, stored false gives ticked, stored true gives unticked.
    const bool assistantOn = defaults.contains(launchAssistantKey) && !defaults.boolForKey(launchAssistantKey);
    m_barButton->setChecked(assistantOn);
    connect(m_barButton, &QCheckBox::clicked, this, &SettingsWindowController::onAssistant);

    m_onCheck = new QCheckBox(page);
    auto *loginRow = wrappingChoice(m_onCheck, localized("Launch Helper at startup"), page);
    loginRow->setContentsMargins(24, 0, 0, 0);
    grid->addWidget(loginRow, row++, 1);
    m_onCheck->setChecked(defaults.boolForKey(loginKey));
    // Starting the helper at login makes sense only while the helper is in use, so this box
    // follows the one above, here and in onAssistant().
    m_onCheck->setEnabled(assistantOn);
    connect(m_onCheck, &QCheckBox::clicked, this, &SettingsWindowController::onMemoryAss);
    addSeparator();

    // Uninstaller.
    const QString uninstallerTitle = StringAddition::stringWithFormat(localized("%@:"), {localized("UNINSTALLER")});
    grid->addWidget(SettingsStyle::caption(uninstallerTitle, page), row, 0, Qt::AlignRight | Qt::AlignTop);
    m_uninstallDemoButton = new QCheckBox(page);
    grid->addWidget(
        wrappingChoice(m_uninstallDemoButton, localized("Forced uninstall when applications are moved to Trash"), page), row++, 1);
    m_uninstallDemoButton->setChecked(defaults.boolForKey(kestruneKey));
    connect(m_uninstallDemoButton, &QCheckBox::clicked, this, &SettingsWindowController::onSettingDemo);

    m_uninstallButton = new QCheckBox(page);
    QWidget *monitorRow = wrappingChoice(m_uninstallButton, localized("Forced uninstall when applications are moved to Trash"), page);
    monitorRow->setObjectName(QStringLiteral("uninstallMonitorRow"));
    grid->addWidget(monitorRow, row++, 1);
    m_uninstallButton->setChecked(!defaults.boolForKey(noKestruneKey));
    // Hidden until selectFile() is true. If that happens while the window exists, didFileSelect()
    // reveals the row.
    monitorRow->setVisible(model.selectFile());
    connect(m_uninstallButton, &QCheckBox::clicked, this, &SettingsWindowController::onUninstall);

    grid->addWidget(SettingsStyle::caption(localized("Virus Library:"), page), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto *version = new QLabel(page);
    SettingsStyle::setText(version, QStringLiteral("V1.0.0"), 12, SettingsStyle::secondaryColor());
    grid->addWidget(version, row++, 1);
    addSeparator();

    // Duplicate minimum size.
    const QString duplicatesTitle = StringAddition::stringWithFormat(localized("%@:"), {localized("Duplicates")});
    grid->addWidget(SettingsStyle::caption(duplicatesTitle, page), row, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(buildDuplicateSection(page), row++, 1);

    // The empty row after the last section takes up spare height, so the sections above are not
    // pulled apart.
    grid->setRowStretch(row, 1);
    return page;
}

// Builds the table of kept languages, its plus and minus buttons, and the sheet the plus button
// opens. The minus button and the sheet must exist before reloadLanguageTable() is called at the
// end, since the reload sets the button's state.
QWidget *SettingsWindowController::buildLanguageSection(QWidget *page)
{
    auto *section = new QWidget(page);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(SettingsStyle::note(localized("Keep the following localization within your apps"), section));

    m_languageTable = new SettingsRowList(section);
    m_languageTable->setObjectName(QStringLiteral("languageTable"));
    // Several rows can be selected at once; onReduce() collects them into one list and removes
    // them together.
    m_languageTable->setSelectionMode(SettingsRowList::Selection::Extended);
    m_languageTable->setRowHeight(26);
    m_languageTable->setFixedHeight(84);
    column->addWidget(m_languageTable);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    m_addLanguage = SettingsStyle::plusButton(section);
    m_reduceButton = SettingsStyle::minusButton(section);
    buttons->addWidget(m_addLanguage);
    buttons->addWidget(m_reduceButton);
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(m_addLanguage, &QAbstractButton::clicked, this, &SettingsWindowController::onAdd);
    connect(m_reduceButton, &QAbstractButton::clicked, this, &SettingsWindowController::onReduce);
    connect(m_languageTable, &SettingsRowList::selectionChanged, this, [this] {
        m_reduceButton->setEnabled(!m_languageTable->selectedRows().isEmpty());
        // The blue of a selected row wants white text; a protected row shows no blue.
        for (int index = 0; index < m_languageTable->count(); ++index) {
            auto *row = qobject_cast<EnableTableCellView *>(m_languageTable->row(index));
            auto *text = row ? row->findChild<QLabel *>(QStringLiteral("text")) : nullptr;
            if (!text)
                continue;
            // The colour for a row without the blue background. It is worked out for every row on
            // each change, so rows that have just lost the selection get their dark text back.
            const QColor rest = row->enable() ? SettingsStyle::textColor() : SettingsStyle::secondaryColor();
            SettingsStyle::setText(text, text->text(), 12, row->isSelected() && row->enable() ? QColor(255, 255, 255) : rest);
        }
    });
    m_reduceButton->setEnabled(false);

    m_sheet = new LanuageSheet(*m_keepLanguages, this);
    m_sheet->setAppDelegate(m_delegate);
    connect(m_sheet, &LanuageSheet::okClicked, this, &SettingsWindowController::onOK);
    connect(m_sheet, &LanuageSheet::cancelClicked, this, &SettingsWindowController::onCancel);

    reloadLanguageTable();
    return section;
}

QWidget *SettingsWindowController::buildDuplicateSection(QWidget *page)
{
    UserDefaults &defaults = UserDefaults::standard();
    auto *section = new QWidget(page);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_duplicateAutoButton = new QRadioButton(section);
    m_duplicateManullyButton = new QRadioButton(section);
    // The two radio buttons sit in separate rows and so have different parents, which means Qt's
    // automatic exclusion between siblings could not link them. It is switched off, and the two
    // click handlers set both buttons themselves.
    m_duplicateAutoButton->setAutoExclusive(false);
    m_duplicateManullyButton->setAutoExclusive(false);
    column->addWidget(wrappingChoice(m_duplicateAutoButton,
        localized("Automatically set the minimum size of searched file to reach the optimum searching function"), section));
    column->addWidget(wrappingChoice(m_duplicateManullyButton,
        localized("Manually set the minimum size for searched file, the file whose size is smaller than the "
                  "minimum value will not be searched"),
        section));
    connect(m_duplicateAutoButton, &QRadioButton::clicked, this, &SettingsWindowController::onDuplicateAuto);
    connect(m_duplicateManullyButton, &QRadioButton::clicked, this, &SettingsWindowController::onDuplicateManually);

    auto *sliderView = new QWidget(section);
    sliderView->setObjectName(QStringLiteral("sliderView"));
    auto *grid = new QGridLayout(sliderView);
    grid->setContentsMargins(24, 2, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    m_sizeReduceButton = SettingsStyle::minusButton(sliderView);
    m_sizeAddButton = SettingsStyle::plusButton(sliderView);
    m_slider = new QSlider(Qt::Horizontal, sliderView);
    // Neighbouring marks are sliderScale units apart, so the integer slider can also rest between
    // marks. A single step is a tenth of that distance and a page step is one whole mark.
    m_slider->setRange(0, 5 * sliderScale);
    m_slider->setSingleStep(sliderScale / 10);
    m_slider->setPageStep(sliderScale);
    m_slider->setFixedWidth(260);
    m_duplicateSize = new QLabel(sliderView);
    m_duplicateSize->setMinimumWidth(60);
    grid->addWidget(m_sizeReduceButton, 0, 0);
    grid->addWidget(m_slider, 0, 1);
    grid->addWidget(m_sizeAddButton, 0, 2);
    grid->addWidget(m_duplicateSize, 0, 3);
    grid->setColumnStretch(4, 1);

    // "All" and the five marks under the slider's six steps.
    auto *scale = new QWidget(sliderView);
    // It starts under the minus button: the slider begins 30 pt further right.
    scale->setFixedSize(30 + 260 + 30, 14);
    const QStringList marks{localized("All"), QStringLiteral("50KB"), QStringLiteral("100KB"), QStringLiteral("500KB"),
        QStringLiteral("1MB"), QStringLiteral("25MB")};
    for (int i = 0; i < marks.size(); ++i) {
        auto *mark = new QLabel(scale);
        mark->setObjectName(i == 0 ? QStringLiteral("allLabel") : QStringLiteral("scale%1").arg(99 + i));
        mark->setAlignment(Qt::AlignHCenter);
        // Spreads the six centres over 260 - 14 = 246 pixels, starting at 37. For i = 1 the
        // integer division gives 246 / 5 = 49 and a centre of 86; for i = 5 it gives 283. Each
        // label is 60 wide around its centre, so the last one ends at 313, inside the 320 pixels
        // of the scale.
        const int centre = 30 + 7 + (260 - 14) * i / 5;
        mark->setGeometry(centre - 30, 0, 60, 14);
        mark->setText(marks[i]);
        mark->setFont(SettingsStyle::font(10));
        m_scaleLabels.append(mark);
    }
    grid->addWidget(scale, 1, 0, 1, 4, Qt::AlignLeft);
    column->addWidget(sliderView);

    // Programmatic moves block the signal: only the user's moves store.
    connect(m_slider, &QSlider::valueChanged, this, &SettingsWindowController::onDuplicateSize);
    connect(m_sizeAddButton, &QAbstractButton::clicked, this, &SettingsWindowController::onAddBUtton);
    connect(m_sizeReduceButton, &QAbstractButton::clicked, this, &SettingsWindowController::onReduceSize);

    const bool manual = defaults.boolForKey(DuplicateSizeSetting::manualKey);
    m_duplicateManullyButton->setChecked(manual);
    m_duplicateAutoButton->setChecked(!manual);
    // The default holds until a size has been stored; the stored double is narrowed back to float.
    m_tmpSize = DuplicateSizeSetting::defaultSize;
    if (defaults.contains(DuplicateSizeSetting::sizeKey))
        m_tmpSize = float(defaults.doubleForKey(DuplicateSizeSetting::sizeKey));
    // Has to come before setSliderEnable(), which recolours the size label by setting its present
    // text again.
    showSize();
    setSliderEnable(manual);
    return section;
}

// Brings the label and the slider in line with m_tmpSize, without storing anything.
void SettingsWindowController::showSize()
{
    SettingsStyle::setText(m_duplicateSize, DuplicateSizeSetting::getSizeString(m_tmpSize), 12,
        m_slider->isEnabled() ? QColor(0, 0, 0) : SettingsStyle::disabledColor());
    // Without the blocker, setValue() would run onDuplicateSize(), which computes m_tmpSize again
    // from the rounded slider position. Opening the window or pressing plus could then replace the
    // exact size with a slightly different one.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(qRound(DuplicateSizeSetting::sForValue(m_tmpSize) * sliderScale));
}

void SettingsWindowController::storeSize()
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(DuplicateSizeSetting::sizeKey, double(m_tmpSize));
    write(defaults);
}

// Enables or greys out the slider, its two buttons, the marks and the size label together. The
// chosen size is not changed.
void SettingsWindowController::setSliderEnable(bool enable)
{
    m_slider->setEnabled(enable);
    m_sizeAddButton->setEnabled(enable);
    m_sizeReduceButton->setEnabled(enable);
    const QColor colour = enable ? QColor(0, 0, 0) : SettingsStyle::disabledColor();
    for (QLabel *mark : std::as_const(m_scaleLabels)) {
        // The colour is set in the palette and as a style sheet, because in Qt a style sheet
        // colour takes precedence over the palette.
        QPalette palette = mark->palette();
        palette.setColor(QPalette::WindowText, colour);
        mark->setPalette(palette);
        mark->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    }
    SettingsStyle::setText(m_duplicateSize, m_duplicateSize->text(), 12, colour);
}

void SettingsWindowController::onDuplicateSize()
{
    // Turns the slider position into a mark number with a fraction before asking for the size: a
    // position of 2 * sliderScale passes 2.0, the spot labelled 100KB.
    m_tmpSize = DuplicateSizeSetting::vForSlide(float(m_slider->value()) / sliderScale);
    SettingsStyle::setText(m_duplicateSize, DuplicateSizeSetting::getSizeString(m_tmpSize), 12, QColor(0, 0, 0));
    storeSize();
}

void SettingsWindowController::onAddBUtton()
{
    // At the upper limit the press does nothing, not even a write.
    if (m_tmpSize >= DuplicateSizeSetting::largestSize)
        return;
    m_tmpSize = DuplicateSizeSetting::addStep(m_tmpSize);
    showSize();
    storeSize();
}

void SettingsWindowController::onReduceSize()
{
    m_tmpSize = DuplicateSizeSetting::reduceStep(m_tmpSize);
    showSize();
    storeSize();
}

void SettingsWindowController::onDuplicateAuto()
{
    // With exclusion off, clicking a button that is already ticked would untick it. Setting both
    // states here makes such a click harmless and keeps exactly one of the two ticked.
    m_duplicateAutoButton->setChecked(true);
    m_duplicateManullyButton->setChecked(false);
    // The manual size stays in m_tmpSize and in the settings, so going back to manual brings the
    // earlier value back.
    setSliderEnable(false);
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(DuplicateSizeSetting::manualKey, false);
    write(defaults);
}

void SettingsWindowController::onDuplicateManually()
{
    m_duplicateAutoButton->setChecked(false);
    m_duplicateManullyButton->setChecked(true);
    setSliderEnable(true);
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(DuplicateSizeSetting::manualKey, true);
    write(defaults);
}

QAbstractButton *SettingsWindowController::sizeAddButton() const
{
    return m_sizeAddButton;
}

QAbstractButton *SettingsWindowController::sizeReduceButton() const
{
    return m_sizeReduceButton;
}

QAbstractButton *SettingsWindowController::languageAddButton() const
{
    return m_addLanguage;
}

QAbstractButton *SettingsWindowController::reduceButton() const
{
    return m_reduceButton;
}

// Changes both the stored key and the value held by SettingModel. The box is initialised from the
// model, so updating the key alone would leave the two out of step.
void SettingsWindowController::onPlaySound()
{
    UserDefaults &defaults = UserDefaults::standard();
    const bool on = m_soundButton->isChecked();
    defaults.setBool(playSoundKey, on);
    SettingModel::shareSettingModel().setPlaySound(on);
    write(defaults);
}

void SettingsWindowController::onAssistant()
{
    UserDefaults &defaults = UserDefaults::standard();
    if (m_barButton->isChecked()) {
        // False is the stored form of "on". The login box becomes available but is not ticked;
        // that remains a separate choice.
        defaults.setBool(launchAssistantKey, false);
        if (m_delegate)
            m_delegate->addMenuBar();
        m_onCheck->setEnabled(true);
    } else {
        defaults.setBool(launchAssistantKey, true);
        // Switching the helper off also withdraws its launch at login, in the settings, through
        // startAutoRelease() and in the box, so that no login launch is left behind for a helper
        // that is off.
        defaults.setBool(loginKey, false);
        CommonFunction::startAutoRelease(false);
        m_onCheck->setChecked(false);
        m_onCheck->setEnabled(false);
        if (m_delegate)
            m_delegate->removeMenuBar();
    }
    write(defaults);
}

void SettingsWindowController::onMemoryAss()
{
    ConsoleLog::log(QStringLiteral("onMemoryAss"));
    UserDefaults &defaults = UserDefaults::standard();
    // Flips what is stored, whatever the box shows: the status-bar popup may
    // have switched it meanwhile.
    const bool on = !defaults.boolForKey(loginKey);
    defaults.setBool(loginKey, on);
    CommonFunction::startAutoRelease(on);
    // The click has already toggled the box, so it is set again from the stored result. Example:
    // the popup stored true while the box was still unticked; the click ticks it, the stored value
    // flips to false, and this line unticks it.
    m_onCheck->setChecked(on);
}

// The two branches run in mirrored order: switching on calls startAutoRelease() before the watcher
// starts, and switching off stops the watcher first.
void SettingsWindowController::onSettingDemo()
{
    UserDefaults &defaults = UserDefaults::standard();
    if (m_uninstallDemoButton->isChecked()) {
        defaults.setBool(kestruneKey, true);
        CommonFunction::startAutoRelease(true);
        if (m_delegate)
            m_delegate->setTrashWatcher(true);
    } else {
        defaults.setBool(kestruneKey, false);
        if (m_delegate)
            m_delegate->setTrashWatcher(false);
        CommonFunction::startAutoRelease(false);
    }
    write(defaults);
}

void SettingsWindowController::onUninstall()
{
    UserDefaults &defaults = UserDefaults::standard();
    const bool on = m_uninstallButton->isChecked();
    // The key says "no", so the box state is negated: ticked stores false. The delegate gets the
    // plain state.
    defaults.setBool(noKestruneKey, !on);
    if (m_delegate)
        m_delegate->runUinstall(on);
    write(defaults);
}

// Answers the notification registered in the constructor. The button's parent is the row made by
// wrappingChoice(), so the box and its text appear together.
void SettingsWindowController::didFileSelect()
{
    if (QWidget *row = m_uninstallButton->parentWidget())
        row->show();
}

// Kept app localisations

void SettingsWindowController::reloadLanguageTable()
{
    m_languageTable->clear();
    // This copy runs parallel to the table rows: row n shows code n. onReduce() depends on it to
    // turn row numbers back into codes, so both must be filled in the same pass.
    m_languageCodes = m_keepLanguages->codes();
    const QVariantMap infos = SettingModel::shareSettingModel().languageInfos();
    for (const QString &code : std::as_const(m_languageCodes)) {
        // A code without an entry gives an empty map. Its row is still added, with an empty name,
        // which keeps row numbers and codes aligned.
        const QVariantMap info = infos.value(code).toMap();
        const bool enable = !m_keepLanguages->isProtected(code);
        auto *row = new EnableTableCellView;
        row->setEnable(enable);
        const QString flagName = info.value(QStringLiteral("country")).toString();
        QPixmap flag = NamedImage::pixmap(flagName);
        // Draws the greyed flag at its logical size and own pixel ratio, so it stays as sharp as
        // the original. A null pixmap is left alone, as it has no size to draw.
        if (!enable && !flag.isNull())
            flag = QIcon(flag).pixmap(flag.deviceIndependentSize().toSize(), flag.devicePixelRatio(), QIcon::Disabled);
        const QString name = info.value(QStringLiteral("language")).toString();
        // A protected row cannot be removed: its image is disabled and its text the secondary grey, still 4.5:1.
        SettingsStyle::fillRow(row, flag, QSize(22, 16), name.isEmpty() ? QString() : LanguageSetting::localizedString(name),
            enable ? SettingsStyle::textColor() : SettingsStyle::secondaryColor());
        m_languageTable->addRow(row);
    }
    // Works out the button state from the rebuilt table, because a selection made before the
    // reload no longer applies.
    m_reduceButton->setEnabled(!m_languageTable->selectedRows().isEmpty());
}

void SettingsWindowController::onReduce()
{
    QStringList selected;
    // The codes are gathered before anything is removed, since the reload renumbers the rows. With
    // codes en, fr, de and rows 1 and 2 selected, the list is fr, de. value() gives an empty
    // string for a row out of range instead of failing.
    for (int row : m_languageTable->selectedRows())
        selected.append(m_languageCodes.value(row));
    m_keepLanguages->remove(selected);
    reloadLanguageTable();
}

void SettingsWindowController::onAdd()
{
    m_sheet->beginOnWindow(this);
}

// Saves first, then reloads, so the table is rebuilt from the updated list before the sheet goes
// away. onCancel() ends the sheet without either step.
void SettingsWindowController::onOK()
{
    m_sheet->saveData();
    reloadLanguageTable();
    m_sheet->end();
}

void SettingsWindowController::onCancel()
{
    m_sheet->end();
}

// Pages

void SettingsWindowController::onGeneral()
{
    switchTo(General);
}

void SettingsWindowController::onCookie()
{
    switchTo(Cookies);
}

void SettingsWindowController::onRestore()
{
    switchTo(Restore);
}

void SettingsWindowController::onScanning()
{
    switchTo(Scanning);
}

void SettingsWindowController::onSweep()
{
    switchTo(Sweep);
}

void SettingsWindowController::onIgnore()
{
    switchTo(Ignore);
}

void SettingsWindowController::onOneScan()
{
    switchTo(OneScan);
}

// Opens the restore page on request instead of by a tab click. It is let through while a page
// change is running, and it resizes without animation.
void SettingsWindowController::gotoRestore()
{
    switchTo(Restore, true);
}

// Creates the content of a page without a parent; switchTo() adds it to the page's layout, which
// takes it over. General falls to the default and gives null, because the constructor has already
// filled that page.
QWidget *SettingsWindowController::makePageController(Page page)
{
    switch (page) {
    case Scanning:
        m_scanSettingVC = new ScanSettingViewController;
        return m_scanSettingVC;
    case Ignore:
        m_whiteListVC = new WhiteList;
        return m_whiteListVC;
    case Cookies: {
        auto *cookies = new CookiesViewController;
        // Reads m_allCookie, so the background load must be over; switchTo() waits for it before
        // calling this method.
        cookies->setCookie(m_allCookie);
        return cookies;
    }
    case Restore:
        return new RestoreViewController;
    case Sweep:
        return new SweepSettingVC;
    case OneScan:
        return new OneScanSettingVC;
    default:
        return nullptr;
    }
}

// Changes page in a fixed order: mark the tab, build the content if needed, hide the old page,
// resize, then show the new one. Tab clicks are dropped while a resize is running.
void SettingsWindowController::switchTo(Page page, bool fromRestoreRequest)
{
    if (m_animi && !fromRestoreRequest)
        return;
    if (page == m_current)
        return;
    for (int i = 0; i < PageCount; ++i)
        m_tabs[size_t(i)]->setSelected(i == page);
    // The wait blocks the interface until the load ends. On later visits the load is already
    // finished and the call returns at once.
    if (page == Cookies) {
        // The cookies page starts from the cookies the background load found.
        m_cookieLoad.waitForFinished();
    }
    // Content is built once and kept in m_controllers, so coming back to a page finds it as it was
    // left.
    if (!m_controllers[page] && page != General) {
        QWidget *controller = makePageController(page);
        m_controllers[page] = controller;
        m_pages[page]->layout()->addWidget(controller);
    }
    // A restore request may cut a running change short; a stopped animation
    // never reports finished, so the tabs would stay busy for good.
    if (m_animation)
        m_animation->stop();
    m_animi = false;
    // The old page is hidden before the resize, so its content is not squeezed or stretched while
    // the height changes.
    m_pages[m_current]->hide();
    const int from = pageHeight(m_current);
    const int to = pageHeight(page);
    if (fromRestoreRequest) {
        resizeKeepingTop(to, false, {});
        // Called directly because the resize above is immediate and was given no callback.
        showPage(page);
    } else if (from == 418 && to == 418) {
        showPage(page);
    } else {
        // Must be set before the call: if the window is not visible, resizeKeepingTop() runs the
        // callback at once and clears the flag. Setting it afterwards would leave it true and
        // block the tabs.
        m_animi = true;
        resizeKeepingTop(to, true, [this, page] {
            m_animi = false;
            showPage(page);
        });
    }
}

// The last step of a page change. Until it runs, m_current still names the page being left, which
// is why a restore request that interrupts an animation takes its starting page from there.
void SettingsWindowController::showPage(Page page)
{
    m_current = page;
    m_stack->setCurrentWidget(m_pages[page]);
    m_pages[page]->show();
}

// Changes the height while the top left corner stays put, so the bottom edge moves: from General
// to Cookies it rises by 602 - 453 = 149 pixels. The callback runs once the new size is reached,
// either before returning or at the end of the animation; it does not run if the animation is
// stopped early.
void SettingsWindowController::resizeKeepingTop(int height, bool animated, std::function<void()> done)
{
    const QRect from = geometry();
    const QRect to(from.x(), from.y(), from.width(), height);
    // Two animations running together would both set the geometry, so the earlier one is stopped
    // first.
    if (m_animation)
        m_animation->stop();
    // Nobody sees a hidden window move, so it takes its final size at once.
    if (!animated || !isVisible()) {
        setGeometry(to);
        if (done)
            done();
        return;
    }
    auto *animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(250);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, [done] {
        if (done)
            done();
    });
    m_animation = animation;
    // The animation deletes itself when it ends or is stopped, so nothing here has to delete it.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
