/*
 * Shows a scan and a clean from start to end in three views laid over the same column, switched by
 * showing and hiding them. startScan empties the rows, size notifications then add to them, and
 * endScan settles the final state; startClean and endClean do the same for the clean. m_scanData
 * feeds the result rows and m_cleaningData the clean's rows, while the engine has the final word
 * on sizes. Methods that change which parts show must place the parts again afterwards, because
 * the layout depends on visibility.
 */
#include "ScanCode/ui/ScanProgressViewController.h"

#include <QLabel>

#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/CleanModuleRow.h"
#include "ScanCode/ui/ScanProgressDelegate.h"
#include "ScanCode/ui/ScanResultRow.h"
#include "platform/NotificationCenter.h"
#include "public/AttributedText.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/TextFieldAddation.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

QFont face(const char *name, qreal size)
{
    return ToolScreenStyle::face(QString::fromLatin1(name), size);
}

// Layout of the three views, in points from the top of the view's column.
constexpr int imageSide = 120;
// Leaves room for the image at the left: it starts at 250 - 120 - 50 = 80.
constexpr int columnX = 250;
constexpr int titleY = 36;
constexpr int topLineY = 92;
// The rows begin this far under the top line; the bottom line follows them
// at twice that distance plus their height.
constexpr int rowsInset = 14;
constexpr int placeholderDepth = 96;
// Works out to 92 + 14 + 22 = 128.
constexpr int cleanRowsY = topLineY + rowsInset + 22;
constexpr int maxCleanRowsHeight = 240;

} // namespace

ScanProgressViewController::ScanProgressViewController(QWidget *parent)
    : QWidget(parent)
{
    // Has to run before buildStartView, which makes one chip for each entry.
    makeModuleEntries();

    m_imageView = new ImageView(this);
    m_imageView->setImageNamed(QStringLiteral("home-icon"));

    buildStartView();
    buildListView();
    buildCleanView();

    // Japanese gets smaller type. This comes after the build methods, since they give the same
    // labels their usual fonts.
    if (CommonFunction::isJa()) {
        m_titleView->setFont(face("Helvetica Neue UltraLight", 24));
        m_cleaningText->setFont(face("Helvetica Neue UltraLight", 24));
        m_resultTitleText->setFont(face("Helvetica Neue UltraLight", 24));
        m_desText->setFont(face("Helvetica Neue UltraLight", 12));
    }

    m_scanningView->hide();
    m_resultView->hide();
    layoutViews();

    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("system_scan_size_not"), [this](const Notification &note) { updateModuleSize(note.object.toMap()); });
}

ScanProgressViewController::~ScanProgressViewController()
{
    // The handler captures this object, so it must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ScanProgressViewController::makeModuleEntries()
{
    // Filled once. An entry's position equals its module number, and all of them start out
    // selected.
    if (!m_datas.isEmpty())
        return;
    for (int module = 0; module < KypCleanManager::kScannedModules; ++module) {
        ScanModuleDataPtr entry = ScanModuleData::create();
        entry->setModule(module);
        entry->setSelectScan(true);
        m_datas.append(entry);
    }
}

void ScanProgressViewController::buildStartView()
{
    m_scanView = new QWidget(this);
    m_titleView = ToolScreenStyle::makeLabel(m_scanView);
    ToolScreenStyle::label(m_titleView, ToolScreenStyle::localized("SYSTEM JUNKS"), LabelStyle::KernString,
        face("Helvetica Neue UltraLight", 34), ToolScreenStyle::titleColor());
    m_desText = ToolScreenStyle::makeLabel(m_scanView);
    m_desText->setWordWrap(true);
    m_desText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ToolScreenStyle::label(m_desText,
        ToolScreenStyle::localized("Clean up your system frequently and delete junk files to save disk space for a quicker mac."),
        LabelStyle::KernString2, face("Helvetica Neue Light", 15), ToolScreenStyle::secondaryColor());

    // What a scan looks through: the eight categories, by icon and name.
    m_moduleChoice = new QWidget(m_scanView);
    for (const ScanModuleDataPtr &entry : std::as_const(m_datas)) {
        auto *chip = new QWidget(m_moduleChoice);
        auto *icon = new ImageView(chip);
        icon->setImageNamed(KypCleanManager::convertImageModule(int(entry->module())));
        icon->setGeometry(0, 2, 22, 22);
        auto *name = ToolScreenStyle::makeLabel(chip);
        ToolScreenStyle::label(name, KypCleanManager::convertModule(int(entry->module())), LabelStyle::KernString2,
            face("Helvetica Neue Light", 12), ToolScreenStyle::secondaryColor());
        // layoutViews finds the label again by this name, and reads the module property below to
        // get the full category name.
        name->setObjectName(QStringLiteral("chipName"));
        chip->setProperty("module", int(entry->module()));
        m_moduleChips.append(chip);
    }
}

// Holds two alternatives under the size line: the rows between two lines, and a placeholder for a
// scan that has found nothing yet or nothing at all. Both are built here; the other methods choose
// between them.
void ScanProgressViewController::buildListView()
{
    m_scanningView = new QWidget(this);

    m_sizeText = ToolScreenStyle::makeLabel(m_scanningView);
    m_sizeText->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_stoppedText = ToolScreenStyle::makeLabel(m_scanningView);
    m_stoppedText->setObjectName(QStringLiteral("scanStoppedNote"));
    ToolScreenStyle::label(m_stoppedText, ToolScreenStyle::localized("Scan Stopped"), LabelStyle::KernStringWithRight,
        face("Helvetica Neue Light", 15), ToolScreenStyle::titleColor());
    m_stoppedText->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_stoppedText->hide();
    m_topLineView = ToolScreenStyle::makeLine(m_scanningView, ToolScreenStyle::lineColor());
    m_tableView = new QWidget(m_scanningView);
    m_bottomLineView = ToolScreenStyle::makeLine(m_scanningView, ToolScreenStyle::lineColor());

    m_pathLabel = ToolScreenStyle::makeLabel(m_scanningView);
    ToolScreenStyle::label(
        m_pathLabel, QString(), LabelStyle::KernString2, face("Helvetica Neue Light", 11), ToolScreenStyle::secondaryColor());

    m_detailButton = ToolScreenStyle::makeSecondaryButton(m_scanningView);
    StyleTable::apply(m_detailButton, ToolScreenStyle::localized("DETAIL"),
        StyleTable::label(LabelStyle::ButtonTitleWithFont).withFont(face("Helvetica Neue Light", 12)));
    connect(m_detailButton, &QAbstractButton::clicked, this, &ScanProgressViewController::onDetail);
    m_detailInfoText = ToolScreenStyle::makeLabel(m_scanningView);
    m_detailInfoText->setWordWrap(true);
    ToolScreenStyle::label(m_detailInfoText,
        ToolScreenStyle::localized("Please check the scan results, select and delete the files are not needed manually from the list."),
        LabelStyle::KernString2, face("Helvetica Neue Light", 12), ToolScreenStyle::secondaryColor());

    // These labels stay without text until startScan or showScanEnd fills them for the state they
    // show.
    m_noContentView = new QWidget(m_scanningView);
    m_noWaitImage = new ImageAnimiView(m_noContentView);
    m_noContentTitle = ToolScreenStyle::makeLabel(m_noContentView);
    m_noContentText = ToolScreenStyle::makeLabel(m_noContentView);
    m_noContentSize = ToolScreenStyle::makeLabel(m_noContentView);
    m_noContentLIne = ToolScreenStyle::makeLine(m_noContentView, ToolScreenStyle::accentColor());
}

void ScanProgressViewController::buildCleanView()
{
    m_resultView = new QWidget(this);
    m_tableView2 = new QWidget(m_resultView);

    // The running and the finished heading take the same place above the rows: startClean shows
    // the first, endClean the second. The rows, the line and the button belong to m_resultView
    // instead, so the switch leaves them alone.
    m_cleaningView = new QWidget(m_resultView);
    m_cleaningText = ToolScreenStyle::makeLabel(m_cleaningView);
    ToolScreenStyle::label(m_cleaningText, ToolScreenStyle::localized("Cleaning junk files..."), LabelStyle::KernString,
        face("Helvetica Neue UltraLight", 30), ToolScreenStyle::titleColor());
    m_cleaningLine = ToolScreenStyle::makeLine(m_resultView, ToolScreenStyle::lineColor());

    m_cleandView = new QWidget(m_resultView);
    m_resultTitleText = ToolScreenStyle::makeLabel(m_cleandView);
    m_resultText = ToolScreenStyle::makeLabel(m_cleandView);
    m_resultText->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_resultText2 = ToolScreenStyle::makeLabel(m_cleandView);
    m_resultText2->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    m_removeDetailButton = ToolScreenStyle::makeSecondaryButton(m_resultView);
    StyleTable::apply(m_removeDetailButton, ToolScreenStyle::localized("DETAIL"),
        StyleTable::label(LabelStyle::ButtonTitleWithFont).withFont(face("Helvetica Neue Light", 12)));
    connect(m_removeDetailButton, &QAbstractButton::clicked, this, &ScanProgressViewController::onRemoveDetail);
    m_cleandView->hide();
    m_removeDetailButton->hide();
}

void ScanProgressViewController::setPath(const QString &path)
{
    // Sets the style with the whole path; the text is then replaced by the shortened one, and the
    // tip keeps the path whole. An empty path clears both.
    ToolScreenStyle::label(m_pathLabel, path, LabelStyle::KernString2, face("Helvetica Neue Light", 11), ToolScreenStyle::secondaryColor());
    // Long paths keep their beginning and their end.
    m_pathLabel->setText(m_pathLabel->fontMetrics().elidedText(path, Qt::ElideMiddle, qMax(0, m_pathLabel->width())));
    m_pathLabel->setToolTip(path);
}

void ScanProgressViewController::setSizeTextString(qint64 bytes)
{
    AttributedText::Attributes big;
    big.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 28, 200};
    big.color = AttributedText::Color{228 / 255.0, 228 / 255.0, 228 / 255.0, 1};
    big.kern = 2;
    big.alignment = AttributedText::Alignment::Left;
    // Starts as a copy, so spacing and alignment stay equal across the line and only font and
    // colour differ.
    AttributedText::Attributes small = big;
    small.font = AttributedText::Font{QStringLiteral("Helvetica Neue UltraLight"), 14, 200};
    small.color = AttributedText::Color{223 / 255.0, 223 / 255.0, 223 / 255.0, 1};

    AttributedText text(CommonFunction::getSizeString4(bytes), big);
    text.append(QStringLiteral(" %1").arg(CommonFunction::getSizeString5(bytes)), big);
    // The leading spaces are part of the key that is looked up, and so must match the
    // translations.
    text.append(ToolScreenStyle::localized("   system junks"), small);
    ToolScreenStyle::setAttributedText(m_sizeText, text);
}

// Takes one report from the running scan. Sizes are increments, not totals: reports of 300 and
// then 200 for one module leave its row at 500. A value missing from the map reads as 0.
void ScanProgressViewController::updateModuleSize(const QVariantMap &report)
{
    const qint64 module = report.value(QStringLiteral("module")).toLongLong();
    const qint64 size = report.value(QStringLiteral("size")).toLongLong();
    ScanModuleDataPtr row;
    for (const ScanModuleDataPtr &candidate : std::as_const(m_scanData)) {
        if (candidate->module() == module) {
            row = candidate;
            break;
        }
    }
    if (!row) {
        // A module gets its row with its first report that is not zero, so categories without a
        // find take up no line.
        if (size != 0) {
            row = ScanModuleData::create();
            row->setModule(module);
            row->setSize(size);
            m_scanData.append(row);
        }
    } else {
        row->setSize(row->size() + size);
    }

    qint64 sum = 0;
    for (const ScanModuleDataPtr &each : std::as_const(m_scanData))
        sum += each->size();
    setSizeTextString(sum);
    // The first find replaces the placeholder with the rows. This has to come before the reload
    // below, whose layout asks whether the placeholder shows.
    if (sum > 0) {
        m_noContentView->hide();
        m_noContentTitle->hide();
        m_noContentLIne->hide();
        m_topLineView->show();
        m_bottomLineView->show();
    }
    // Degrees are worked out over the whole list, so a change to one row calls for all of them
    // again, before the reload passes them to the row widgets.
    ScanModuleData::recomputeDegrees(m_scanData);
    tableViewReloadData();
}

// Puts the list view into its waiting state: placeholder with animation, no rows, no DETAIL. It
// must run before the scan's first report, as it throws away the rows gathered so far.
void ScanProgressViewController::startScan()
{
    m_noWaitImage->show();
    m_noWaitImage->startAnimi();
    m_noContentTitle->show();
    m_noContentView->show();
    ToolScreenStyle::label(m_noContentText, ToolScreenStyle::localized("Please waiting..."), LabelStyle::KernStringWithRight,
        face("Helvetica Neue Light", 13), ToolScreenStyle::secondaryColor());
    ToolScreenStyle::label(m_noContentTitle, ToolScreenStyle::localized("Scanning"), LabelStyle::KernString,
        face("Helvetica Neue UltraLight", 26), ToolScreenStyle::titleColor());
    ToolScreenStyle::label(
        m_noContentSize, QString(), LabelStyle::KernStringWithRight, face("Helvetica Neue UltraLight", 28), ToolScreenStyle::titleColor());

    m_bottomLineView->show();
    m_topLineView->hide();
    m_noContentLIne->show();

    // Reports add to existing rows, so rows left from an earlier scan would be counted twice.
    m_scanData = ScanModuleDataList();
    m_scanStopped = false;
    m_stoppedText->hide();
    m_detailButton->hide();
    m_detailInfoText->hide();
    m_scanningView->show();
    m_scanView->hide();

    tableViewReloadData();
}

void ScanProgressViewController::endScan(bool stopped)
{
    // Kept beyond this call, because endScanWithoutScan shows the same result again later and
    // needs to know how the scan ended.
    m_scanStopped = stopped;
    showScanEnd();
}

// Settles the list view once no scan is running. It serves both endScan and endScanWithoutScan, so
// it sets each part for either outcome and does not rely on what was shown before.
void ScanProgressViewController::showScanEnd()
{
    setPath(QString());
    m_hasScanned = true;
    m_noWaitImage->stopAnimi();
    m_bottomLineView->show();
    // Asked of the engine, not summed from the rows.
    const bool found = KypCleanManager::shareKypCLean()->totleSizeWithoutCheckAllModule() != 0;
    // With nothing found the title itself says the scan was stopped.
    m_stoppedText->setVisible(m_scanStopped && found);
    if (found) {
        m_noContentView->hide();
        m_noContentTitle->hide();
        m_topLineView->show();
        m_detailButton->show();
        m_detailInfoText->show();
        m_noContentLIne->hide();
    } else {
        m_noWaitImage->hide();
        ToolScreenStyle::label(m_noContentSize, ToolScreenStyle::localized("Zero KB"), LabelStyle::KernStringWithRight,
            face("Helvetica Neue UltraLight", 28), ToolScreenStyle::titleColor());
        ToolScreenStyle::label(m_noContentTitle, ToolScreenStyle::localized(m_scanStopped ? "Scan Stopped" : "Scan Completed"),
            LabelStyle::KernString, face("Helvetica Neue UltraLight", 26), ToolScreenStyle::titleColor());
        ToolScreenStyle::label(m_noContentText, ToolScreenStyle::localized("System Junks found"), LabelStyle::KernStringWithRight,
            face("Helvetica Neue Light", 13), ToolScreenStyle::secondaryColor());
        m_noContentLIne->show();
        m_noContentView->show();
        m_noContentTitle->show();
        // The placeholder already says that nothing was found, so the size line above it is
        // emptied.
        m_sizeText->clear();
    }
    // The note and the placeholder may have just changed, and the widths and the bottom line
    // follow from them.
    placeListParts();
}

// Returns to the results of the last scan without scanning again, for instance after ignored items
// changed. Rows are built anew from the engine's current totals, and showScanEnd then picks
// between rows and placeholder.
void ScanProgressViewController::endScanWithoutScan()
{
    m_topLineView->hide();
    m_detailButton->hide();
    m_detailInfoText->hide();
    m_scanView->hide();
    m_scanningView->show();
    m_resultView->hide();

    KypCleanManager *engine = KypCleanManager::shareKypCLean();
    m_scanData = ScanModuleDataList();
    for (int module : engine->discData().keys()) {
        // A total here, unlike the increments in updateModuleSize, so it is set on a new row and
        // not added to an old one.
        const qint64 size = engine->totleSizeNoCheck(module);
        if (size <= 0)
            continue;
        ScanModuleDataPtr row = ScanModuleData::create();
        row->setModule(module);
        row->setSize(size);
        m_scanData.append(row);
    }
    setSizeTextString(engine->totleSizeWithoutCheckAllModule());
    m_imageView->setImageNamed(QStringLiteral("home-icon"));
    ScanModuleData::recomputeDegrees(m_scanData);
    tableViewReloadData();
    // The results are still those of the last scan, stopped or not.
    showScanEnd();
}

void ScanProgressViewController::updateWithIgnore()
{
    // Asks about this view only, so the rows are refreshed even while the whole controller is
    // hidden behind another screen.
    if (m_scanningView->isVisibleTo(this))
        endScanWithoutScan();
}

// Goes back to the start view and forgets the scan: rows, size, stopped note and the mark that a
// scan was made. The module selection in m_datas is kept.
void ScanProgressViewController::updateData()
{
    m_resultView->hide();
    m_imageView->setImageNamed(QStringLiteral("home-icon"));
    m_sizeText->clear();
    m_scanView->show();
    m_scanningView->hide();
    m_scanData = ScanModuleDataList();
    m_scanStopped = false;
    m_stoppedText->hide();
    tableViewReloadData();
    m_hasScanned = false;
}

void ScanProgressViewController::deselectAll()
{
    // The result rows cannot be selected; there is nothing to take back.
}

void ScanProgressViewController::updateCleanData()
{
    tableViewReloadData();
}

bool ScanProgressViewController::cleanMode() const
{
    // There is no separate flag: clean mode lasts past endClean, until endScanWithoutScan or
    // updateData hides the result view.
    return m_resultView->isVisibleTo(this);
}

void ScanProgressViewController::startClean()
{
    // Set before the reload below, which passes it on to each row.
    m_cleaning = true;
    m_removeDetailButton->hide();
    m_scanningView->hide();
    m_resultView->show();
    m_resultText->clear();
    m_resultText2->clear();
    m_resultTitleText->clear();
    m_cleandView->hide();
    m_cleaningView->show();
    // Taken once at the start. endClean reloads from this same list, so categories that are empty
    // by then still have their row.
    m_cleaningData = KypCleanManager::shareKypCLean()->needCleanModule();
    reloadCleanTable();
}

void ScanProgressViewController::endClean(const AttributedText &sizeText, const AttributedText &label, bool stopped)
{
    // Cleared first, so that the reload switches the rows from running to finished.
    m_cleaning = false;
    reloadCleanTable();
    m_cleandView->show();
    m_cleaningView->hide();
    m_removeDetailButton->show();

    KypCleanManager *engine = KypCleanManager::shareKypCLean();
    ScanModuleDataList remaining;
    // Brings the scan's rows up to date behind the clean view. Rows of 500 and 300 that now total
    // 0 and 120 leave one row of 120; the emptied one is dropped.
    for (const ScanModuleDataPtr &row : std::as_const(m_scanData)) {
        const qint64 size = engine->totleSizeNoCheck(int(row->module()));
        if (size == 0)
            continue;
        row->setSize(size);
        remaining.append(row);
    }
    m_scanData = remaining;
    ScanModuleData::recomputeDegrees(m_scanData);
    tableViewReloadData();
    setSizeTextString(engine->totleSizeWithoutCheckAllModule());

    ToolScreenStyle::label(m_resultTitleText, ToolScreenStyle::localized(stopped ? "Clean Stopped" : "Clean Complete"),
        LabelStyle::KernString, face("Helvetica Neue UltraLight", 30), ToolScreenStyle::titleColor());
    ToolScreenStyle::setAttributedText(m_resultText, sizeText);
    ToolScreenStyle::setAttributedText(m_resultText2, label);
    // Needed again after the texts are set, since the label's position comes from the figure's new
    // width.
    placeCleanParts();
}

void ScanProgressViewController::onDetail()
{
    int module = 0;
    // Starting at -1 lets the first row win even with size 0. Among equals the earlier row stays:
    // 300, 500, 500 picks the second. Without rows, module 0 is opened.
    qint64 largest = -1;
    for (const ScanModuleDataPtr &row : std::as_const(m_scanData)) {
        if (row->size() > largest) {
            largest = row->size();
            module = int(row->module());
        }
    }
    if (m_delegate)
        m_delegate->onSelectModule(module);
}

// Flips whether one module is to be scanned and tells the delegate if at least one is still
// chosen. An index outside the list does nothing.
void ScanProgressViewController::onSelect(int index)
{
    if (index < 0 || index >= m_datas.size())
        return;
    const ScanModuleDataPtr &entry = m_datas.at(index);
    entry->setSelectScan(!entry->selectScan());
    bool any = false;
    for (const ScanModuleDataPtr &each : std::as_const(m_datas))
        any = any || each->selectScan();
    if (m_delegate)
        m_delegate->scanSelect(any);
}

// Matches the number of row widgets to m_scanData and refills them all. Going from three entries
// to five keeps three widgets and makes two; going back deletes the last two. Widget i always
// shows entry i.
void ScanProgressViewController::tableViewReloadData()
{
    while (m_resultRows.size() > m_scanData.size())
        delete m_resultRows.takeLast();
    while (m_resultRows.size() < m_scanData.size()) {
        auto *row = new ScanResultRow(m_tableView);
        // A child added to a parent that is already visible stays hidden until it is shown.
        row->show();
        m_resultRows.append(row);
    }
    for (qsizetype i = 0; i < m_scanData.size(); ++i) {
        const ScanModuleDataPtr &data = m_scanData.at(i);
        m_resultRows.at(i)->setRow(int(data->module()), data->size(), data->degree());
    }
    placeListParts();
}

void ScanProgressViewController::reloadCleanTable()
{
    while (m_cleanRows.size() > m_cleaningData.size())
        delete m_cleanRows.takeLast();
    while (m_cleanRows.size() < m_cleaningData.size()) {
        auto *row = new CleanModuleRow(m_tableView2);
        row->show();
        m_cleanRows.append(row);
    }
    // Each row also learns whether the clean is still running, so startClean and endClean can
    // share this method.
    for (qsizetype i = 0; i < m_cleaningData.size(); ++i)
        m_cleanRows.at(i)->setModule(m_cleaningData.at(i), m_cleaning);
    placeCleanParts();
}

void ScanProgressViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void ScanProgressViewController::layoutViews()
{
    // At a width of 900 the column gets 900 - 250 - 50 = 600; it does not go below 200, even if it
    // then runs past the edge.
    const int columnWidth = qMax(200, width() - columnX - 50);
    m_imageView->setGeometry(columnX - imageSide - 50, titleY + 10, imageSide, imageSide);
    m_scanView->setGeometry(columnX, 0, columnWidth, height());
    m_scanningView->setGeometry(columnX, 0, columnWidth, height());
    m_resultView->setGeometry(columnX, 0, columnWidth, height());

    m_titleView->setGeometry(0, titleY + 14, columnWidth, 48);
    m_desText->setGeometry(2, titleY + 70, qMin(columnWidth, 420), 70);
    // Both columns take the room of the longest name in this language, up
    // to half the column each; a name still too long is cut, whole in its tip.
    int longest = 0;
    for (QWidget *chip : std::as_const(m_moduleChips)) {
        if (auto *name = chip->findChild<QLabel *>(QStringLiteral("chipName")))
            longest
                = qMax(longest, name->fontMetrics().horizontalAdvance(KypCleanManager::convertModule(chip->property("module").toInt())));
    }
    // 32 is the name's offset in its chip, 10 the gap between columns and 4 some slack. In a
    // column of 600, a longest name of 150 gives 210, one of 200 gives 246, and one of 280 is held
    // to 300.
    const int chipWidth = qMin(qMax(210, longest + 32 + 10 + 4), columnWidth / 2);
    // Rounds up, so an odd last chip gets a row: 8 chips make 4 rows, 4 * 34 - 8 = 128 high, and 7
    // chips also make 4.
    const int chipRows = int(m_moduleChips.size() + 1) / 2;
    m_moduleChoice->setGeometry(2, titleY + 160, 2 * chipWidth - 10, qMax(0, chipRows * 34 - 8));
    for (qsizetype i = 0; i < m_moduleChips.size(); ++i) {
        QWidget *chip = m_moduleChips.at(i);
        // Fills row by row: chip 5 goes to the right column of the third row, at y 68.
        chip->setGeometry(int(i % 2) * chipWidth, int(i / 2) * 34, chipWidth - 10, 26);
        if (auto *name = chip->findChild<QLabel *>(QStringLiteral("chipName"))) {
            name->setGeometry(32, 0, chip->width() - 32, 26);
            ToolScreenStyle::elide(name, KypCleanManager::convertModule(chip->property("module").toInt()));
        }
    }
    placeListParts();
    placeCleanParts();
}

// Places everything in the list view from the current rows and visibilities. It changes no state,
// so it can be called as often as needed, and must be after rows are added or the placeholder or
// note is switched.
void ScanProgressViewController::placeListParts()
{
    const int w = m_scanningView->width();
    // The stopped note shares the size's line, at its right end.
    const int noteWidth = m_stoppedText->isVisibleTo(m_scanningView) ? qMin(w / 2, m_stoppedText->sizeHint().width()) : 0;
    // Both texts are aligned to the bottom of their boxes; the note's box ends 6 higher, at 76
    // against 82, to suit its smaller type.
    m_sizeText->setGeometry(0, titleY, w - noteWidth, topLineY - titleY - 10);
    m_stoppedText->setGeometry(w - noteWidth, titleY, noteWidth, topLineY - titleY - 10 - 6);
    m_topLineView->setGeometry(0, topLineY, w, 1);
    const int rowsHeight = ScanResultRow::rowHeight * int(m_resultRows.size());
    m_tableView->setGeometry(0, topLineY + rowsInset, w, rowsHeight);
    for (qsizetype i = 0; i < m_resultRows.size(); ++i)
        m_resultRows.at(i)->setGeometry(0, int(i) * ScanResultRow::rowHeight, w, ScanResultRow::rowHeight);

    // While the placeholder shows, the bottom line closes it; otherwise it follows the rows.
    const int bottomOffset = m_noContentView->isVisibleTo(m_scanningView) ? placeholderDepth : 2 * rowsInset + rowsHeight;
    // With the placeholder this is 92 + 96 = 188; with rows 90 high in all it is 92 + 28 + 90 =
    // 210.
    const int bottomY = topLineY + bottomOffset;
    m_bottomLineView->setGeometry(0, bottomY, w, 1);
    // Shares its room with DETAIL below, which begins at 22 under the line while the path reaches
    // to 28. They take turns: startScan hides the button, and showScanEnd empties the path before
    // showing it.
    m_pathLabel->setGeometry(0, bottomY + 10, w, 18);

    m_noContentView->setGeometry(0, topLineY + 1, w, placeholderDepth - 1);
    m_noWaitImage->setGeometry(0, 34, 26, 26);
    m_noContentTitle->setGeometry(38, 22, w / 2, 40);
    m_noContentLIne->setGeometry(40, 66, 36, 2);
    m_noContentSize->setGeometry(w / 2, 12, w / 2, 40);
    m_noContentText->setGeometry(w / 2, 52, w / 2, 22);

    // DETAIL goes a fixed distance under the rows, its advice beside it.
    const int buttonY = bottomY + 22;
    m_detailButton->move(0, buttonY);
    const int infoX = m_detailButton->width() + 18;
    m_detailInfoText->setGeometry(infoX, buttonY - 5, qMax(0, w - infoX), 40);
}

// Places the clean view for both its headings at once, whichever is showing. It relies on the
// texts already being set, because the figure's width decides where its label starts.
void ScanProgressViewController::placeCleanParts()
{
    const int w = m_resultView->width();
    m_cleaningView->setGeometry(0, 0, w, cleanRowsY);
    m_cleaningText->setGeometry(0, titleY, w, topLineY - titleY - 10);
    m_cleandView->setGeometry(0, 0, w, cleanRowsY);
    m_resultTitleText->setGeometry(0, titleY - 6, w, 40);
    const int sizeWidth = m_resultText->sizeHint().width();
    m_resultText->setGeometry(0, titleY + 34, sizeWidth, 44);
    // The label follows the figure on its baseline.
    m_resultText2->setGeometry(sizeWidth, titleY + 34, m_resultText2->sizeHint().width(), 38);

    const int rowsHeight = CleanModuleRow::rowHeight * int(m_cleanRows.size());
    m_tableView2->setGeometry(0, cleanRowsY, w, rowsHeight);
    for (qsizetype i = 0; i < m_cleanRows.size(); ++i)
        m_cleanRows.at(i)->setGeometry(0, int(i) * CleanModuleRow::rowHeight, w, CleanModuleRow::rowHeight);
    // The line follows the rows until they are 240 high, then stays: rows of 100 put it at 128 +
    // 100 + 10 = 238, rows of 300 at 378. DETAIL keeps 22 below it.
    const int lineY = cleanRowsY + qMin(rowsHeight, maxCleanRowsHeight) + 10;
    m_cleaningLine->setGeometry(0, lineY, w, 1);
    m_removeDetailButton->move(0, lineY + 22);
}
