/*
 * Leads one panel through title, scan, scan result, clean and clean result, each a state that
 * showState() turns into visible parts. While a scan runs, each browser_scan_size_not note names
 * an engine module; updateModuleSize() folds its count into one of six group rows in m_scanData
 * and works out the shares anew. endScan() settles the headline, startClean() lists the groups to
 * be cleaned, and endClean() takes the row sizes from the engine again. Module numbers and group
 * numbers are different things here, and small static functions translate between them.
 */
#include "browser/ui/BrowserScanProgressViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "browser/BroswerManager.h"
#include "browser/ui/BrowserScreenText.h"
#include "platform/NotificationCenter.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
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

// The share of one row, drawn as a bar in the one colour every row uses.
class ShareBar : public QWidget
{
public:
    // Shares outside 0 to 1 are cut to that range, so the bar does not run past its track. The
    // share is fixed for the life of the bar; a new share means a new bar from
    // tableViewReloadData().
    ShareBar(float degree, QWidget *parent)
        : QWidget(parent)
        , m_degree(qBound(0.0f, degree, 1.0f))
    {
        setFixedHeight(6);
        setMinimumWidth(60);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(70, 70, 78));
        painter.drawRoundedRect(rect(), 3, 3);
        painter.setBrush(QColor(56, 118, 243));
        painter.drawRoundedRect(QRectF(0, 0, width() * m_degree, height()), 3, 3);
    }

private:
    float m_degree;
};

QLabel *darkLabel(QWidget *parent, const QString &text, LabelStyle style, const QFont &font, const QColor &color)
{
    QLabel *label = ToolScreenStyle::makeLabel(parent);
    ToolScreenStyle::label(label, text, style, font, color);
    return label;
}

ImageButton *linkButton(QWidget *parent, const char *objectName)
{
    ImageButton *button = ToolScreenStyle::makeSecondaryButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    ToolScreenStyle::button(
        button, localized("DETAIL"), ButtonStyle::TitleWithColor, face("Helvetica Neue Light", 12), QColor(236, 236, 240));
    // Measured after the caption is set, as the hint depends on the translated text; 24 is the
    // room added around it.
    button->setMinimumWidth(button->sizeHint().width() + 24);
    return button;
}

} // namespace

// Builds the parts for all states at once, and later steps show, hide and refill them. The rows
// are the exception: they are made anew from the data each time.
BrowserScanProgressViewController::BrowserScanProgressViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("browserScanProgress"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(24, 16, 24, 8);
    root->setSpacing(8);
    const bool ja = CommonFunction::isJa();

    // Before a scan: the tool's title.
    m_scanView = new QWidget(this);
    auto *scan = new QVBoxLayout(m_scanView);
    scan->setContentsMargins(0, 0, 0, 0);
    scan->addStretch();
    QLabel *icon = ToolScreenStyle::makeLabel(m_scanView);
    icon->setPixmap(NamedImage::pixmap(QStringLiteral("broswer-icon")));
    icon->setAlignment(Qt::AlignCenter);
    scan->addWidget(icon);
    m_titleView = darkLabel(m_scanView, localized("PRIVACY"), LabelStyle::KernString, face("Helvetica Neue UltraLight", ja ? 24 : 28),
        ToolScreenStyle::titleColor());
    m_titleView->setAlignment(Qt::AlignCenter);
    scan->addWidget(m_titleView);
    m_desText = darkLabel(m_scanView,
        localized(
            "Timely clean temporary files of web page to protect personal privacy. It can also free valuable disk space to speed up your "
            "browser."),
        LabelStyle::KernString2, face("Helvetica Neue UltraLight", ja ? 12 : 13), ToolScreenStyle::textColor());
    m_desText->setWordWrap(true);
    m_desText->setAlignment(Qt::AlignCenter);
    scan->addWidget(m_desText);
    scan->addStretch();
    root->addWidget(m_scanView, 1);

    // The scan and its result.
    m_scanningView = new QWidget(this);
    auto *scanning = new QVBoxLayout(m_scanningView);
    scanning->setContentsMargins(0, 0, 0, 0);
    scanning->setSpacing(6);
    auto *sizeRow = new QHBoxLayout;
    m_sizeText = ToolScreenStyle::makeLabel(m_scanningView);
    m_sizeText->setObjectName(QStringLiteral("browserSizeText"));
    sizeRow->addWidget(m_sizeText);
    sizeRow->addStretch();
    m_stoppedNote = darkLabel(
        m_scanningView, localized("Scan Stopped"), LabelStyle::KernString, face("Helvetica Neue Light", 16), ToolScreenStyle::titleColor());
    m_stoppedNote->setObjectName(QStringLiteral("browserStoppedNote"));
    m_stoppedNote->hide();
    sizeRow->addWidget(m_stoppedNote, 0, Qt::AlignBottom);
    scanning->addLayout(sizeRow);
    // Stands in for the size line while there is no count to show: during a scan until the first
    // items are found, and after a scan that found nothing.
    m_noContentView = new QWidget(m_scanningView);
    auto *noContent = new QHBoxLayout(m_noContentView);
    noContent->setContentsMargins(0, 0, 0, 0);
    m_noContentSize = ToolScreenStyle::makeLabel(m_noContentView);
    m_noContentSize->setObjectName(QStringLiteral("browserNoContentSize"));
    noContent->addWidget(m_noContentSize);
    m_noContentText = ToolScreenStyle::makeLabel(m_noContentView);
    noContent->addWidget(m_noContentText);
    noContent->addStretch();
    m_noContentTitle = ToolScreenStyle::makeLabel(m_noContentView);
    m_noContentTitle->setObjectName(QStringLiteral("browserNoContentTitle"));
    noContent->addWidget(m_noContentTitle);
    scanning->addWidget(m_noContentView);
    scanning->addWidget(ToolScreenStyle::makeLine(m_scanningView, ToolScreenStyle::lineColor()));
    m_rowsHost = new QWidget(m_scanningView);
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    scanning->addWidget(m_rowsHost);
    scanning->addWidget(ToolScreenStyle::makeLine(m_scanningView, ToolScreenStyle::lineColor()));
    auto *link = new QHBoxLayout;
    m_detailInfoText = darkLabel(m_scanningView,
        localized("Please check the scan results, select and delete the files are not needed manually from the list."),
        LabelStyle::KernString2, face("Helvetica Neue Light", 12), ToolScreenStyle::secondaryColor());
    m_detailInfoText->setWordWrap(true);
    link->addWidget(m_detailInfoText, 1);
    m_detailButton = linkButton(m_scanningView, "browserPanelDetailButton");
    connect(m_detailButton, &QAbstractButton::clicked, this, &BrowserScanProgressViewController::onDetail);
    link->addWidget(m_detailButton, 0, Qt::AlignTop);
    scanning->addLayout(link);
    m_pathLabel = ToolScreenStyle::makeLabel(m_scanningView);
    m_pathLabel->setObjectName(QStringLiteral("browserPathLabel"));
    m_pathLabel->setWordWrap(true);
    m_pathLabel->hide();
    scanning->addWidget(m_pathLabel);
    m_storeNotice = ToolScreenStyle::makeLabel(m_scanningView);
    m_storeNotice->setObjectName(QStringLiteral("browserStoreNotice"));
    m_storeNotice->setWordWrap(true);
    m_storeNotice->hide();
    scanning->addWidget(m_storeNotice);
    scanning->addStretch();
    root->addWidget(m_scanningView, 1);

    // The clean and its result.
    m_resultView = new QWidget(this);
    auto *result = new QVBoxLayout(m_resultView);
    result->setContentsMargins(0, 0, 0, 0);
    m_cleaningView = new QWidget(m_resultView);
    auto *cleaning = new QVBoxLayout(m_cleaningView);
    cleaning->setContentsMargins(0, 0, 0, 0);
    m_cleaningText = darkLabel(m_cleaningView, localized("Cleaning browser items..."), LabelStyle::KernString,
        face("Helvetica Neue UltraLight", 24), ToolScreenStyle::titleColor());
    cleaning->addWidget(m_cleaningText);
    cleaning->addWidget(ToolScreenStyle::makeLine(m_cleaningView, ToolScreenStyle::lineColor()));
    m_cleaningHost = new QWidget(m_cleaningView);
    m_cleaningRows = new QVBoxLayout(m_cleaningHost);
    m_cleaningRows->setContentsMargins(0, 0, 0, 0);
    m_cleaningRows->setSpacing(0);
    cleaning->addWidget(m_cleaningHost);
    cleaning->addStretch();
    result->addWidget(m_cleaningView, 1);
    m_cleandView = new QWidget(m_resultView);
    auto *cleand = new QVBoxLayout(m_cleandView);
    cleand->setContentsMargins(0, 0, 0, 0);
    m_resultTitleText = ToolScreenStyle::makeLabel(m_cleandView);
    m_resultTitleText->setObjectName(QStringLiteral("browserResultTitle"));
    cleand->addWidget(m_resultTitleText);
    auto *texts = new QHBoxLayout;
    m_resultText = ToolScreenStyle::makeLabel(m_cleandView);
    m_resultText->setObjectName(QStringLiteral("browserResultText"));
    texts->addWidget(m_resultText);
    m_resultText2 = ToolScreenStyle::makeLabel(m_cleandView);
    m_resultText2->setObjectName(QStringLiteral("browserResultText2"));
    texts->addWidget(m_resultText2);
    texts->addStretch();
    m_removeDetailButton = linkButton(m_cleandView, "browserRemoveDetailButton");
    connect(m_removeDetailButton, &QAbstractButton::clicked, this, &BrowserScanProgressViewController::onDetail);
    texts->addWidget(m_removeDetailButton);
    cleand->addLayout(texts);
    cleand->addWidget(ToolScreenStyle::makeLine(m_cleandView, ToolScreenStyle::lineColor()));
    cleand->addStretch();
    result->addWidget(m_cleandView, 1);
    // The clean's result stands above the rows of what is left.
    root->insertWidget(root->indexOf(m_scanningView), m_resultView);

    // The handler holds this, so the destructor has to take it off again. A note without a module
    // number reads as module 0.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("browser_scan_size_not"),
        [this](const Notification &note) { updateModuleSize(note.object.toMap().value(QStringLiteral("module")).toInt()); });
    // Comes last, as it touches labels and rows made above.
    updateData();
}

// A note sent after the panel is gone would otherwise run the handler on a dead object.
BrowserScanProgressViewController::~BrowserScanProgressViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Maps an engine module to its group. The groups do not follow in number order: modules 6 and 7
// are group 3, while 8 to 10 are group 2. A number outside 0 to 16 falls back to group 0.
int BrowserScanProgressViewController::switchKey(int module)
{
    static const int groups[] = {0, 0, 0, 1, 1, 1, 3, 3, 2, 2, 2, 4, 4, 4, 5, 5, 5};
    return module >= 0 && module < 17 ? groups[module] : 0;
}

// Takes a group number from 0 to 5, whereas the engine's function of the same name takes a module
// number. The order of the titles has to match the numbers in switchKey(). Any other number gives
// an empty name.
QString BrowserScanProgressViewController::switchModule(int group)
{
    static const char *const titles[] = {"Cookie", "History", "Cache", "Topsite", "Session", "Malicious Cookie"};
    return group >= 0 && group < 6 ? QString::fromLatin1(titles[group]) : QString();
}

// Turns an engine key into the first module of its group, so that the modules of a group end up
// with one number. The key of module 9 gives group 2 and from there 8. An unknown key gives 0, the
// same as a Cookie key.
int BrowserScanProgressViewController::conswitchModule(const QString &key)
{
    for (int module = 0; module < BroswerManager::kModuleCount; ++module) {
        if (BroswerManager::switchModule(module) == key) {
            static const int firsts[] = {0, 3, 8, 6, 11, 14};
            return firsts[switchKey(module)];
        }
    }
    return 0;
}

// Knows just the first module of each group, the numbers that conswitchModule() gives; module 9,
// for one, gets an empty name.
QString BrowserScanProgressViewController::switchModule2(int module)
{
    switch (module) {
    case 0:
        return QStringLiteral("Cookie");
    case 3:
        return QStringLiteral("History");
    case 6:
        return QStringLiteral("Topsite");
    case 8:
        return QStringLiteral("Cache");
    case 11:
        return QStringLiteral("Session");
    case 14:
        return QStringLiteral("Malicious Cookie");
    }
    return QString();
}

// Cleaned shows two parts together: the clean result, and the scan rows that now hold what is
// left. Callers set the finer parts after this call, because the Cleaned branch hides three of
// them and no branch shows them again.
void BrowserScanProgressViewController::showState(State state)
{
    m_state = state;
    m_scanView->setVisible(state == Idle);
    m_scanningView->setVisible(state == Scanning || state == Scanned || state == Cleaned);
    m_resultView->setVisible(state == Cleaning || state == Cleaned);
    // These belong to the scan part, which stays visible here, so they have to go one by one. The
    // clean result has a Detail button of its own.
    if (state == Cleaned) {
        m_detailButton->hide();
        m_detailInfoText->hide();
        m_noContentView->hide();
    }
    m_cleaningView->setVisible(state == Cleaning);
    m_cleandView->setVisible(state == Cleaned);
}

void BrowserScanProgressViewController::updateData()
{
    m_sizeText->clear();
    m_stoppedNote->hide();
    m_scanData.clear();
    m_pathLabel->hide();
    m_storeNotice->hide();
    showState(Idle);
    tableViewReloadData();
}

void BrowserScanProgressViewController::startScan()
{
    // updateModuleSize() adds to the rows it finds, so rows left from an earlier scan would swell
    // the new counts.
    m_scanData.clear();
    showState(Scanning);
    m_sizeText->clear();
    m_stoppedNote->hide();
    // showState() does not bring these back once an earlier result has hidden them, so they are
    // shown here by hand.
    m_noContentView->show();
    m_noContentTitle->show();
    ToolScreenStyle::label(
        m_noContentTitle, localized("Scanning"), LabelStyle::KernString, face("Helvetica Neue Light", 16), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(m_noContentText, localized("Please waiting..."), LabelStyle::KernStringWithRight,
        face("Helvetica Neue Light", 12), ToolScreenStyle::secondaryColor());
    m_noContentSize->clear();
    m_detailButton->hide();
    m_detailInfoText->hide();
    m_pathLabel->hide();
    m_storeNotice->hide();
    tableViewReloadData();
}

// Adds the module's whole count to the row of its group, so it relies on one note per module in a
// scan. For example, 30 items from module 8 and 20 from module 9 make one Cache row of 50.
void BrowserScanProgressViewController::updateModuleSize(int module)
{
    const int count = engine().dataCountWithoutCheck(BroswerManager::switchModule(module));
    // A module without items makes no row, so the list holds only groups with something in them.
    if (count == 0)
        return;
    const int group = switchKey(module);
    ScanModuleDataPtr row;
    for (const ScanModuleDataPtr &data : std::as_const(m_scanData)) {
        if (data->module() == group)
            row = data;
    }
    if (!row) {
        row = ScanModuleData::create();
        // The module field of a row holds the group number, not the engine's module number;
        // onDetail() and the title lookups read it that way.
        row->setModule(group);
        m_scanData.append(row);
    }
    row->setSize(row->size() + count);
    qint64 total = 0;
    for (const ScanModuleDataPtr &data : std::as_const(m_scanData))
        total += data->size();
    // One new count changes the share of every row. With 50 in this row and 150 in another the
    // total is 200, which gives 0.25 and 0.75.
    for (const ScanModuleDataPtr &data : std::as_const(m_scanData))
        data->setDegree(total > 0 ? float(data->size()) / float(total) : 0.0f);
    setSizeTextString(total);
    if (total > 0)
        m_noContentView->hide();
    tableViewReloadData();
}

// Gathers the stores that could not be read or cleaned and the browsers whose cookies were kept,
// one line each. It runs after a scan and after a clean, and hides the label when there is nothing
// to say, so that no old notice stays.
void BrowserScanProgressViewController::showStoreNotice()
{
    QStringList lines;
    for (const BroswerManager::UnreadableStore &store : engine().unreadableStores()) {
        const QString line = BrowserScreenText::unreadableStore(store);
        if (!lines.contains(line))
            lines.append(line);
    }
    for (const BroswerManager::UnreadableStore &store : engine().uncleanedStores())
        lines.append(BrowserScreenText::uncleanedStore(store));
    for (const QString &browser : engine().cookieRefusedBrowsers())
        lines.append(localized("%@ is running, so its cookies were kept; quit it and clean again").replace(QLatin1String("%@"), browser));
    if (lines.isEmpty()) {
        m_storeNotice->hide();
        return;
    }
    ToolScreenStyle::label(
        m_storeNotice, lines.join(QLatin1Char('\n')), LabelStyle::KernString2, face("Helvetica Neue Light", 12), QColor(240, 138, 36));
    m_storeNotice->show();
}

// With items found, the total from updateModuleSize() is already in place and stopped only adds a
// note beside it. With none, the waiting block is filled again to read as a zero result.
void BrowserScanProgressViewController::endScan(bool stopped)
{
    showState(Scanned);
    showStoreNotice();
    if (engine().allDataCountWithNOCheck() != 0) {
        m_noContentView->hide();
        m_stoppedNote->setVisible(stopped);
        m_detailButton->show();
        m_detailInfoText->show();
        return;
    }
    // With nothing found the title itself says whether the scan was stopped.
    m_stoppedNote->hide();
    ToolScreenStyle::label(
        m_noContentSize, localized("Zero"), LabelStyle::KernString, face("Helvetica Neue UltraLight", 28), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(m_noContentTitle, localized(stopped ? "Scan Stopped" : "Scan Completed"), LabelStyle::KernString,
        face("Helvetica Neue Light", 16), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(m_noContentText, localized("   browser items"), LabelStyle::KernString, face("Helvetica Neue UltraLight", 14),
        ToolScreenStyle::textColor());
    m_noContentView->show();
    m_noContentTitle->show();
    // The zero block has its own number, so the size line must be empty above it.
    m_sizeText->clear();
}

void BrowserScanProgressViewController::startClean()
{
    m_stoppedNote->hide();
    m_resultText->clear();
    m_resultText2->clear();
    m_resultTitleText->clear();
    m_removeDetailButton->hide();
    // Set before reloadCleaningList(), which picks the waiting or the done mark by m_state.
    showState(Cleaning);
    m_cleaningData.clear();
    // The keys are read once and kept, as endClean() draws the same list again. Keys of modules 3
    // and 5 both become 3, so History is listed once.
    for (const QString &key : engine().needCleanModule()) {
        const int first = conswitchModule(key);
        if (!m_cleaningData.contains(first))
            m_cleaningData.append(first);
    }
    reloadCleaningList();
}

// count and cleaned come ready made from the caller; the rows, the total and the title are worked
// out here from what the engine holds after the clean.
void BrowserScanProgressViewController::endClean(const AttributedText &count, const AttributedText &cleaned, bool stopped)
{
    showState(Cleaned);
    reloadCleaningList();
    m_removeDetailButton->show();
    // The rows follow what is left after the clean.
    for (qsizetype i = m_scanData.size() - 1; i >= 0; --i) {
        // Going from the end keeps the indexes still to visit right when a row is removed. A size
        // is replaced here, not added to as during a scan.
        const ScanModuleDataPtr &row = m_scanData.at(i);
        const int left = engine().dataCountWithoutCheck2(switchModule(int(row->module())));
        if (left == 0)
            m_scanData.removeAt(i);
        else
            row->setSize(left);
    }
    // If rows of 150 and 50 lose the first to the clean, one row of 50 stays, and its share of the
    // total 50 is 1. A total of 0 gives a share of 0 and avoids the division.
    const int total = engine().allDataCountWithNOCheck();
    for (const ScanModuleDataPtr &row : std::as_const(m_scanData))
        row->setDegree(total > 0 ? float(row->size()) / float(total) : 0.0f);
    setSizeTextString(total);
    tableViewReloadData();
    // A clean that left items behind (a store it could not change, items it
    // could not remove) never reads as complete.
    const bool leftSome
        = !engine().failedGroups().isEmpty() || !engine().uncleanedStores().isEmpty() || !engine().cookieRefusedBrowsers().isEmpty();
    // Stopped goes before leftover items: a clean that was stopped says so even if stores or
    // cookies also stayed behind.
    ToolScreenStyle::label(m_resultTitleText,
        localized(stopped  ? "Clean Stopped"
                : leftSome ? "Some items were not removed"
                           : "Clean Complete"),
        LabelStyle::KernString, face("Helvetica Neue Light", 18), ToolScreenStyle::titleColor());
    ToolScreenStyle::setAttributedText(m_resultText, count);
    ToolScreenStyle::setAttributedText(m_resultText2, cleaned);
    showStoreNotice();
}

void BrowserScanProgressViewController::updateCleanData()
{
    const int checked = engine().allDataCount();
    if (checked < 1) {
        m_pathLabel->hide();
    } else {
        ToolScreenStyle::label(m_pathLabel,
            BrowserScreenText::withCount(localized("%@ of browser items were removed from your system."), checked),
            LabelStyle::ShadowsTitleWithOK, face("Helvetica Neue Light", 12), QColor(166, 166, 166));
        m_pathLabel->show();
    }
    tableViewReloadData();
}

// Asks for the group with the most items. Of two equal ones the earlier row wins, as only a larger
// size replaces it. With no rows it asks for group 0. The number passed on is a group, not an
// engine module.
void BrowserScanProgressViewController::onDetail()
{
    ScanModuleDataPtr largest;
    for (const ScanModuleDataPtr &row : std::as_const(m_scanData)) {
        if (!largest || row->size() > largest->size())
            largest = row;
    }
    if (m_selectModule)
        m_selectModule(largest ? int(largest->module()) : 0);
}

void BrowserScanProgressViewController::setSizeTextString(qint64 count)
{
    AttributedText text;
    AttributedText::Attributes number;
    number.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 28, 200};
    number.color = AttributedText::Color{228 / 255.0, 228 / 255.0, 228 / 255.0, 1};
    number.kern = 2;
    number.alignment = AttributedText::Alignment::Left;
    text.append(QString::number(count), number);
    // Copied from the number so that both share kern and alignment; only font and colour differ.
    AttributedText::Attributes unit = number;
    unit.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 14, 200};
    unit.color = AttributedText::Color{223 / 255.0, 223 / 255.0, 223 / 255.0, 1};
    // The spaces that start this text are the gap between the number and its unit.
    text.append(localized("   browser items"), unit);
    ToolScreenStyle::setAttributedText(m_sizeText, text);
}

// Throws the rows away and makes them from m_scanData, so a change to that data shows only after
// this call. Deleting a row takes it out of the layout too, and this layout has no stretch to
// clear.
void BrowserScanProgressViewController::tableViewReloadData()
{
    qDeleteAll(m_rowViews);
    m_rowViews.clear();
    for (const ScanModuleDataPtr &data : std::as_const(m_scanData)) {
        auto *row = new QWidget(m_rowsHost);
        row->setObjectName(QStringLiteral("browserGroupRow"));
        row->setFixedHeight(25);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        QLabel *title = darkLabel(row, LanguageSetting::localizedString(switchModule(int(data->module()))), LabelStyle::KernString2,
            face("Helvetica Neue Light", 12), ToolScreenStyle::textColor());
        // At least 150 wide so that the bars start in one line, but wider for a long translation
        // so that it is not cut.
        title->setMinimumWidth(qMax(150, title->sizeHint().width()));
        line->addWidget(title);
        line->addWidget(new ShareBar(data->degree(), row), 1);
        QLabel *size = darkLabel(
            row, QString::number(data->size()), LabelStyle::KernString2, face("Helvetica Neue Light", 12), ToolScreenStyle::titleColor());
        size->setProperty("tag", 100);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        size->setMinimumWidth(qMax(40, size->sizeHint().width()));
        line->addWidget(size);
        m_rows->addWidget(row);
        m_rowViews.append(row);
    }
}

// Draws the groups kept by startClean(). endClean() calls it again after the state has changed, so
// the same groups then get the done mark.
void BrowserScanProgressViewController::reloadCleaningList()
{
    qDeleteAll(m_cleaningViews);
    m_cleaningViews.clear();
    for (int module : std::as_const(m_cleaningData)) {
        auto *row = new QWidget(m_cleaningHost);
        row->setObjectName(QStringLiteral("browserCleaningRow"));
        row->setFixedHeight(30);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        QLabel *icon = ToolScreenStyle::makeLabel(row);
        icon->setPixmap(
            NamedImage::pixmap(BroswerManager::switchModuleImage(module)).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        line->addWidget(icon);
        line->addWidget(darkLabel(row, LanguageSetting::localizedString(switchModule2(module)), LabelStyle::KernString2,
            face("Helvetica Neue Light", 12), ToolScreenStyle::textColor()));
        line->addStretch();
        // Waiting while the clean runs, done afterwards.
        QLabel *mark = ToolScreenStyle::makeLabel(row);
        mark->setProperty("tag", 100);
        mark->setPixmap(NamedImage::pixmap(m_state == Cleaning ? QStringLiteral("fileselect-scanning") : QStringLiteral("check-ok")));
        line->addWidget(mark);
        m_cleaningRows->addWidget(row);
        m_cleaningViews.append(row);
    }
}
