#include "photos/ui/SweepImageShowVC.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "photos/SweepCommonFunction.h"
#include "photos/SweepImageScanner.h"
#include "photos/ui/CustomerPreviewView.h"
#include "photos/ui/ImageBrowserCell.h"
#include "photos/ui/ImageBrowserView.h"
#include "photos/ui/InfoWC.h"
#include "photos/ui/SweepImageShowDelegate.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "public/ui/CustomTableRowView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"

namespace {

constexpr int kGroupRowHeight = 40;
constexpr int kPhotoRowHeight = 56;
constexpr int kGroupListWidth = 230;
constexpr int kPhotoTableWidth = 230;
const QString kPushRecommend = QStringLiteral("PUSH_RECOMMENT");

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

QString withNumber(const QString &format, qint64 n)
{
    QString text = format;
    return text.replace(QLatin1String("%ld"), QString::number(n));
}

QString grey(int value)
{
    return QStringLiteral("rgb(%1,%1,%1)").arg(value);
}

SweepImageShowVC::Executor &cleanExecutor()
{
    static SweepImageShowVC::Executor executor = [](std::function<void()> block) { Dispatch::async(std::move(block)); };
    return executor;
}

QPixmap checkImage(int state)
{
    return NamedImage::pixmap(state == 2 ? QStringLiteral("check") : state == 1 ? QStringLiteral("halfcheck") : QStringLiteral("nocheck"));
}

void setButtonState(IndexButton *button, int state)
{
    button->setSelect(state);
    button->setImage(checkImage(state));
    button->setAlternateImage(checkImage(state));
}

QPushButton *barButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

SweepImageShowVC::SweepImageShowVC(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SweepImageShowVC"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(246, 246, 248));
    setPalette(colours);

    // Function bar: back, modes, the sort, order and matching pop-ups, zoom.
    m_functionBar = new QWidget(this);
    m_functionBar->setObjectName(QStringLiteral("functionBar"));
    auto *bar = new QHBoxLayout(m_functionBar);
    bar->setContentsMargins(10, 4, 10, 4);
    m_backButton = barButton(localized("Back"), m_functionBar);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    connect(m_backButton, &QPushButton::clicked, this, &SweepImageShowVC::onBack);
    m_gridButton = barButton(localized("Grid"), m_functionBar);
    m_gridButton->setObjectName(QStringLiteral("gridButton"));
    m_gridButton->setCheckable(true);
    connect(m_gridButton, &QPushButton::clicked, this, &SweepImageShowVC::onBrowser);
    m_tableButton = barButton(localized("List"), m_functionBar);
    m_tableButton->setObjectName(QStringLiteral("tableButton"));
    m_tableButton->setCheckable(true);
    connect(m_tableButton, &QPushButton::clicked, this, &SweepImageShowVC::onTable);
    m_sortButton = new QToolButton(m_functionBar);
    m_sortButton->setObjectName(QStringLiteral("sortButton"));
    m_sortMenu = popup(m_sortButton,
        {localized("Sort groups by"), localized("Count"), localized("Size"), localized("Date"), QString(), localized("Ascending"),
            localized("Descending")});
    m_sortButton->setToolTip(localized("Sort groups by"));
    m_fileSortButton = new QToolButton(m_functionBar);
    m_fileSortButton->setObjectName(QStringLiteral("fileSortButton"));
    m_fileSortMenu = popup(m_fileSortButton,
        {localized("Sort photos by"), localized("Name"), localized("Size"), localized("Date"), QString(), localized("Ascending"),
            localized("Descending")});
    m_fileSortButton->setToolTip(localized("Sort photos by"));
    m_matchButton = new QToolButton(m_functionBar);
    m_matchButton->setObjectName(QStringLiteral("matchButton"));
    m_matchMenu = popup(m_matchButton, {localized("High"), localized("Middle"), localized("Low")});
    m_ruleButton = new QToolButton(m_functionBar);
    m_ruleButton->setObjectName(QStringLiteral("ruleButton"));
    m_ruleMenu = popup(m_ruleButton, {localized("Smart"), localized("Newest"), localized("Oldest"), localized("None")});
    m_ruleButton->setText(localized("Select By :"));
    m_smartButton = barButton(QStringLiteral("Smart select"), m_functionBar);
    m_smartButton->setObjectName(QStringLiteral("smartButton"));
    connect(m_smartButton, &QPushButton::clicked, this, &SweepImageShowVC::onSmart);
    m_zoomControls = new QWidget(m_functionBar);
    m_zoomControls->setObjectName(QStringLiteral("zoomControls"));
    auto *zoom = new QHBoxLayout(m_zoomControls);
    zoom->setContentsMargins(0, 0, 0, 0);
    auto *zoomOut = new QToolButton(m_zoomControls);
    zoomOut->setObjectName(QStringLiteral("zoomOut"));
    zoomOut->setText(QStringLiteral("−"));
    connect(zoomOut, &QToolButton::clicked, this, &SweepImageShowVC::onZoomOut);
    m_zoomSlider = new QSlider(Qt::Horizontal, m_zoomControls);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setRange(400, 700);
    m_zoomSlider->setFixedWidth(100);
    connect(m_zoomSlider, &QSlider::valueChanged, this, &SweepImageShowVC::onZoom);
    auto *zoomIn = new QToolButton(m_zoomControls);
    zoomIn->setObjectName(QStringLiteral("zoomIn"));
    zoomIn->setText(QStringLiteral("+"));
    connect(zoomIn, &QToolButton::clicked, this, &SweepImageShowVC::onZoomIn);
    zoom->addWidget(zoomOut);
    zoom->addWidget(m_zoomSlider);
    zoom->addWidget(zoomIn);
    bar->addWidget(m_backButton);
    bar->addWidget(m_gridButton);
    bar->addWidget(m_tableButton);
    bar->addSpacing(8);
    bar->addWidget(m_sortButton);
    bar->addWidget(m_fileSortButton);
    bar->addWidget(m_matchButton);
    bar->addWidget(m_ruleButton);
    bar->addWidget(m_smartButton);
    bar->addStretch(1);
    bar->addWidget(m_zoomControls);
    m_progressArea = new QWidget(this);
    m_progressArea->setObjectName(QStringLiteral("progressArea"));
    m_progressArea->hide();

    // Groups on the left.
    m_groupList = new QListWidget(this);
    m_groupList->setObjectName(QStringLiteral("groupList"));
    m_groupList->setFixedWidth(kGroupListWidth);
    m_groupList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_groupList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_groupList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_reloading)
            groupSelectionChanged(row);
    });

    // The image area holds the grid or the table with its preview.
    m_imageArea = new QWidget(this);
    m_imageArea->setObjectName(QStringLiteral("imageArea"));
    auto *areaLayout = new QVBoxLayout(m_imageArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_gridContainer = new QWidget(m_imageArea);
    m_gridContainer->setObjectName(QStringLiteral("gridContainer"));
    auto *gridLayout = new QVBoxLayout(m_gridContainer);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new ImageBrowserView(m_gridContainer);
    m_grid->setCustomDelegate(this);
    gridLayout->addWidget(m_grid);
    m_tableContainer = new QWidget(m_imageArea);
    m_tableContainer->setObjectName(QStringLiteral("tableContainer"));
    auto *tableLayout = new QHBoxLayout(m_tableContainer);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(0);
    m_photoTable = new QListWidget(m_tableContainer);
    m_photoTable->setObjectName(QStringLiteral("photoTable"));
    m_photoTable->setFixedWidth(kPhotoTableWidth);
    m_photoTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_photoTable, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_reloading)
            photoSelectionChanged(row);
    });
    auto *previewColumn = new QWidget(m_tableContainer);
    auto *previewLayout = new QVBoxLayout(previewColumn);
    previewLayout->setContentsMargins(10, 10, 10, 6);
    m_previewArea = new QWidget(previewColumn);
    m_previewArea->setObjectName(QStringLiteral("previewArea"));
    m_previewArea->installEventFilter(this);
    m_frameLine = new QFrame(m_previewArea);
    m_frameLine->setObjectName(QStringLiteral("frameLine"));
    m_frameLine->setFrameShape(QFrame::Box);
    m_frameLine->setStyleSheet(QStringLiteral("QFrame#frameLine { border: 1px solid rgb(200, 200, 208); }"));
    m_frameLine->hide();
    m_previewSize = new QLabel(previewColumn);
    m_previewSize->setObjectName(QStringLiteral("previewSize"));
    m_previewSize->setAlignment(Qt::AlignCenter);
    m_pathContainer = new QWidget(previewColumn);
    m_pathContainer->setObjectName(QStringLiteral("pathContainer"));
    m_pathContainer->setFixedHeight(24);
    previewLayout->addWidget(m_previewArea, 1);
    previewLayout->addWidget(m_previewSize);
    previewLayout->addWidget(m_pathContainer);
    tableLayout->addWidget(m_photoTable);
    tableLayout->addWidget(previewColumn, 1);
    areaLayout->addWidget(m_gridContainer);
    areaLayout->addWidget(m_tableContainer);
    m_tableContainer->hide();

    m_noContent = new QLabel(this);
    m_noContent->setObjectName(QStringLiteral("noContentView"));
    m_noContent->setAlignment(Qt::AlignCenter);
    m_noContent->hide();

    // Bottom bar: the remove mode and the clean.
    m_bottomBar = new QWidget(this);
    m_bottomBar->setObjectName(QStringLiteral("bottomBar"));
    auto *bottom = new QHBoxLayout(m_bottomBar);
    bottom->setContentsMargins(10, 6, 10, 6);
    m_removeButton = new QToolButton(m_bottomBar);
    m_removeButton->setObjectName(QStringLiteral("removeModeButton"));
    m_removeMenu = popup(m_removeButton, {localized("Remove mode"), localized("Move to Trash"), localized("Remove Immediately")});
    m_removeButton->setToolTip(localized("Remove mode"));
    m_recommend = new QLabel(m_bottomBar);
    m_recommend->setObjectName(QStringLiteral("recommendImage"));
    m_recommend->setPixmap(NamedImage::pixmap(QStringLiteral("photo-recommend")));
    m_cleanButton = barButton(localized("Clean"), m_bottomBar);
    m_cleanButton->setObjectName(QStringLiteral("cleanButton"));
    connect(m_cleanButton, &QPushButton::clicked, this, &SweepImageShowVC::onClean);
    bottom->addWidget(m_removeButton);
    bottom->addStretch(1);
    bottom->addWidget(m_recommend);
    bottom->addWidget(m_cleanButton);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(m_groupList);
    middle->addWidget(m_imageArea, 1);
    middle->addWidget(m_noContent, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_functionBar);
    outer->addWidget(m_progressArea);
    outer->addLayout(middle, 1);
    outer->addWidget(m_bottomBar);

    // The photo menu of the grid and the photo table.
    m_photoMenu = new QMenu(this);
    m_photoMenu->setObjectName(QStringLiteral("photoMenu"));
    m_photoMenu->addAction(localized("Show in Folder"), this, &SweepImageShowVC::onFinder);
    m_photoMenu->addAction(localized("Open"), this, &SweepImageShowVC::onViewer);
    m_photoMenu->addAction(localized("Move to..."), this, &SweepImageShowVC::onMove);
    m_photoMenu->addAction(localized("Copy to..."), this, &SweepImageShowVC::onCopy);
    m_removeAction = m_photoMenu->addAction(localized("Remove"), this, &SweepImageShowVC::onRemove);
    m_photoMenu->addAction(localized("Get Info"), this, &SweepImageShowVC::onInfo);
    // A group never loses its last photo.
    connect(m_photoMenu, &QMenu::aboutToShow, this, [this] {
        const CustomerImagePtr photo = actedPhoto();
        const ImageArrayPtr group = photo ? photo->array() : nullptr;
        m_removeAction->setEnabled(group && group->count() > 1);
    });
    m_grid->setMenu(m_photoMenu);
    m_photoTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_photoTable, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int row = m_photoTable->indexAt(pos).row();
        if (row < 0)
            return;
        m_photoTable->setCurrentRow(row);
        m_photoMenu->popup(m_photoTable->viewport()->mapToGlobal(pos));
    });

    // The completion sheet, over a cover that keeps the browser's clicks
    // away while it shows.
    m_sheetCover = new QWidget(this);
    m_sheetCover->setObjectName(QStringLiteral("sheetCover"));
    m_sheetCover->setAttribute(Qt::WA_StyledBackground);
    m_sheetCover->setStyleSheet(QStringLiteral("QWidget#sheetCover { background: rgba(30, 30, 36, 90); }"));
    m_sheetCover->hide();
    m_sheet = new QFrame(m_sheetCover);
    m_sheet->setObjectName(QStringLiteral("completionSheet"));
    m_sheet->setStyleSheet(
        QStringLiteral("QFrame#completionSheet { background: white; border: 1px solid rgb(210, 210, 216); border-radius: 6px; }"));
    auto *sheet = new QVBoxLayout(m_sheet);
    sheet->setContentsMargins(30, 20, 30, 20);
    m_sheetTitle = new QLabel(m_sheet);
    m_sheetTitle->setObjectName(QStringLiteral("sheetTitle"));
    m_sheetTitle->setAlignment(Qt::AlignCenter);
    m_reportSize = new QLabel(m_sheet);
    m_reportSize->setObjectName(QStringLiteral("reportSize"));
    m_reportSize->setAlignment(Qt::AlignCenter);
    m_reportCount = new QLabel(m_sheet);
    m_reportCount->setObjectName(QStringLiteral("reportCount"));
    m_reportCount->setAlignment(Qt::AlignCenter);
    m_continueButton = barButton(QString(), m_sheet);
    m_continueButton->setObjectName(QStringLiteral("continueButton"));
    connect(m_continueButton, &QPushButton::clicked, this, &SweepImageShowVC::onContinue);
    m_homeButton = barButton(localized("Home"), m_sheet);
    m_homeButton->setObjectName(QStringLiteral("homeButton"));
    connect(m_homeButton, &QPushButton::clicked, this, &SweepImageShowVC::onHome);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_homeButton);
    buttons->addWidget(m_continueButton);
    buttons->addStretch(1);
    sheet->addWidget(m_sheetTitle);
    sheet->addWidget(m_reportSize);
    sheet->addWidget(m_reportCount);
    sheet->addSpacing(10);
    sheet->addLayout(buttons);
}

SweepImageShowVC::~SweepImageShowVC()
{
    NotificationCenter::defaultCenter().removeObserver(&m_observer);
    if (m_infoWC) {
        m_infoWC->setCustomeDelegate(nullptr);
        m_infoWC->setDelegate(nullptr);
        m_infoWC->close();
    }
}

void SweepImageShowVC::setCleanExecutor(Executor executor)
{
    cleanExecutor() = executor ? std::move(executor) : [](std::function<void()> block) { Dispatch::async(std::move(block)); };
}

QMenu *SweepImageShowVC::popup(QToolButton *button, const QStringList &titles)
{
    auto *menu = new QMenu(button);
    for (const QString &title : titles) {
        if (title.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(title);
        action->setCheckable(true);
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return menu;
}

void SweepImageShowVC::checkMenu(QMenu *menu, const QList<int> &items, QAction *on)
{
    const QList<QAction *> actions = menu->actions();
    for (int item : items) {
        if (item < actions.size())
            actions.at(item)->setChecked(false);
    }
    if (on)
        on->setChecked(true);
}

// ---- Loading ------------------------------------------------------------

void SweepImageShowVC::setScanner(SweepImageScanner *scanner)
{
    m_scanner = scanner;
    if (!m_loaded)
        loadView();
}

void SweepImageShowVC::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_loaded)
        setScanner(m_scanner ? m_scanner : SweepImageScanner::shareInstance());
}

void SweepImageShowVC::loadView()
{
    m_loaded = true;
    if (!m_scanner)
        m_scanner = SweepImageScanner::shareInstance();
    m_noContent->setText(localized("No unneeded item to be removed"));
    m_level = slimilarValue();
    m_sheetTitle->setText(
        QStringLiteral("<span style=\"font-family:'Helvetica Neue'; font-weight:200; color:%1;\">"
                       "<span style=\"font-size:40px;\">%2</span><span style=\"font-size:25px;\">%3</span></span>")
            .arg(grey(69), localized("Cleanup completed").left(1).toHtmlEscaped(), localized("Cleanup completed").mid(1).toHtmlEscaped()));
    m_continueButton->setText(localized("Continue"));
    m_continueButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 19px; padding: 4px 16px; }").arg(grey(67)));
    m_homeButton->setStyleSheet(m_continueButton->styleSheet());

    // Sort menu: by count, ascending.
    const QList<QAction *> sortItems = m_sortMenu->actions();
    sortItems.at(0)->setEnabled(false);
    connect(sortItems.at(1), &QAction::triggered, this, &SweepImageShowVC::onSortCount);
    connect(sortItems.at(2), &QAction::triggered, this, &SweepImageShowVC::onSortSize);
    connect(sortItems.at(3), &QAction::triggered, this, &SweepImageShowVC::onSortDate);
    connect(sortItems.at(5), &QAction::triggered, this, &SweepImageShowVC::onAscending);
    connect(sortItems.at(6), &QAction::triggered, this, &SweepImageShowVC::onDscending);
    checkMenu(m_sortMenu, {1, 2, 3}, sortItems.at(1));
    checkMenu(m_sortMenu, {5, 6}, sortItems.at(5));
    m_sortButton->setText(sortItems.at(1)->text());
    const QList<QAction *> removeItems = m_removeMenu->actions();
    removeItems.at(0)->setEnabled(false);
    connect(removeItems.at(1), &QAction::triggered, this, &SweepImageShowVC::onRemoveTrash);
    connect(removeItems.at(2), &QAction::triggered, this, &SweepImageShowVC::onRemoveImmeddiate);
    for (QAction *action : m_photoMenu->actions())
        action->setEnabled(true);

    setSelectCountText();
    readRemoveMode();
    connect(m_removeMenu, &QMenu::aboutToShow, this, [] { ConsoleLog::log(QStringLiteral("menuWillOpen")); });
    connect(m_fileSortMenu, &QMenu::aboutToShow, this, [] { ConsoleLog::log(QStringLiteral("menuWillOpen")); });
    NotificationCenter::defaultCenter().addObserver(
        &m_observer, CustomerImage::kLoadFinish, [this](const Notification &note) { loadFinish(note.object.value<CustomerImagePtr>()); });
    if (UserDefaults::standard().contains(kPushRecommend))
        m_recommend->hide();
    scanFinish();
    m_backButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 13px; }").arg(grey(165)));
    m_smartButton->setStyleSheet(m_backButton->styleSheet());
    m_cleanButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 4px 18px; }").arg(grey(99)));

    const QList<QAction *> fileItems = m_fileSortMenu->actions();
    fileItems.at(0)->setEnabled(false);
    connect(fileItems.at(1), &QAction::triggered, this, &SweepImageShowVC::onFileSortName);
    connect(fileItems.at(2), &QAction::triggered, this, &SweepImageShowVC::onFileSortSize);
    connect(fileItems.at(3), &QAction::triggered, this, &SweepImageShowVC::onFileSortDate);
    connect(fileItems.at(5), &QAction::triggered, this, &SweepImageShowVC::onFIleAscending);
    connect(fileItems.at(6), &QAction::triggered, this, &SweepImageShowVC::onFIleDescending);
    const int fileSort = std::clamp(m_scanner->sort(), 0, 2);
    checkMenu(m_fileSortMenu, {1, 2, 3}, fileItems.at(1 + fileSort));
    checkMenu(m_fileSortMenu, {5, 6}, fileItems.at(m_scanner->desc() ? 6 : 5));
    m_fileSortButton->setText(fileItems.at(1 + fileSort)->text());
    const QList<QAction *> matchItems = m_matchMenu->actions();
    connect(matchItems.at(0), &QAction::triggered, this, &SweepImageShowVC::onHigh);
    connect(matchItems.at(1), &QAction::triggered, this, &SweepImageShowVC::onMiddle);
    connect(matchItems.at(2), &QAction::triggered, this, &SweepImageShowVC::onLow);
    m_matchButton->setText(localized("HIGH"));
    m_matchButton->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(grey(165)));
    const QList<QAction *> ruleItems = m_ruleMenu->actions();
    connect(ruleItems.at(0), &QAction::triggered, this, &SweepImageShowVC::onAutoSelect);
    connect(ruleItems.at(1), &QAction::triggered, this, &SweepImageShowVC::onNewestSelect);
    connect(ruleItems.at(2), &QAction::triggered, this, &SweepImageShowVC::onOldestSelect);
    connect(ruleItems.at(3), &QAction::triggered, this, &SweepImageShowVC::onNoneSelect);

    m_tableButton->setChecked(false);
    m_gridButton->setChecked(true);
    m_smartButton->hide();
    {
        const QSignalBlocker quiet(m_zoomSlider);
        m_zoomSlider->setValue(500);
    }
    m_grid->setZoomValue(m_izoom);
    m_gridMode = true;
    m_tableContainer->hide();
    m_gridContainer->show();
    if (!m_scanner->isScanning()) {
        m_progressArea->hide();
        m_functionBar->show();
    }
    searchImages();
}

void SweepImageShowVC::scanFinish()
{
    m_matchButton->setEnabled(true);
    m_progressArea->hide();
    m_functionBar->show();
    SweepImageScanner *scanner = m_scanner;
    Dispatch::async([scanner] {
        const QString text = LanguageSetting::localizedString(QStringLiteral("Found %@ of similar photos"))
                                 .replace(QLatin1String("%@"), SweepCommonFunction::sizeToString2(scanner->size()));
        CommonFunction::sendNotification(text);
    });
    searchImages();
}

double SweepImageShowVC::slimilarValue()
{
    const QVariant stored = UserDefaults::standard().value(SweepCommonFunction::kSimilarKey);
    if (!stored.isValid())
        return 0.08;
    switch (stored.toInt()) {
    case 0:
        return 0.18;
    case 2:
        return 0.04;
    default:
        return 0.08;
    }
}

void SweepImageShowVC::reloadData()
{
    searchImages();
}

void SweepImageShowVC::setZoom(double zoom)
{
    m_grid->setZoomValue(zoom);
}

// ---- Refresh ------------------------------------------------------------

void SweepImageShowVC::searchImages()
{
    if (!m_scanner)
        return;
    m_showGroup = m_scanner->imageArrays();
    // The display filter admits every photo, whatever the matching level.
    for (const ImageArrayPtr &group : std::as_const(m_showGroup)) {
        for (const CustomerImagePtr &photo : group->images())
            photo->setIsShow(true);
    }
    sortData();
    m_showImage.clear();
    for (const ImageArrayPtr &group : std::as_const(m_showGroup)) {
        for (const CustomerImagePtr &photo : group->images()) {
            if (photo->isShow())
                m_showImage.append(photo);
        }
    }
    reloadGroupRows();
    if (m_gridMode) {
        m_grid->reloadData();
    } else if (m_showGroup.isEmpty()) {
        reloadPhotoRows();
        clearPreview();
    } else {
        const CustomerImagePtr previewed = m_preview ? m_preview->previewItem() : nullptr;
        if (previewed && m_showImage.contains(previewed) && m_showGroup.contains(previewed->array())) {
            m_oneShot = true;
            const int groupRow = int(m_showGroup.indexOf(previewed->array()));
            m_groupList->setCurrentRow(groupRow);
            m_groupList->scrollToItem(m_groupList->item(groupRow));
            if (m_selectRow != groupRow)
                groupSelectionChanged(groupRow);
            else
                reloadPhotoRows();
            m_oneShot = true;
            const int photoRow = showIndexForArray(previewed->array(), previewed);
            m_photoTable->setCurrentRow(photoRow);
            m_photoRow = photoRow;
            m_oneShot = false;
        } else {
            if (m_selectRow < 0 || m_selectRow >= m_showGroup.size())
                m_selectRow = 0;
            m_groupList->setCurrentRow(m_selectRow);
            reloadPhotoRows();
        }
    }
    setSelectCountText();
    m_imageArea->setVisible(!m_showGroup.isEmpty());
    m_noContent->setVisible(m_showGroup.isEmpty());
}

void SweepImageShowVC::sortData()
{
    using Compare = bool (*)(const ImageArrayPtr &, const ImageArrayPtr &);
    Compare compare = nullptr;
    switch (m_sort) {
    case 0:
        compare = m_desc ? &ImageArray::sortByCount2 : &ImageArray::sortByCount;
        break;
    case 1:
        compare = m_desc ? &ImageArray::sortBySize2 : &ImageArray::sortBySize;
        break;
    case 2:
        compare = m_desc ? &ImageArray::sortByDate2 : &ImageArray::sortByDate;
        break;
    default:
        return;
    }
    std::stable_sort(m_showGroup.begin(), m_showGroup.end(), compare);
}

void SweepImageShowVC::setSelectCountText()
{
    if (!m_delegate)
        return;
    m_delegate->allHasCheck(m_scanner && m_scanner->selectSize() != 0);
    m_delegate->setSelectString(QString(), CustomerImagePtr());
}

// ---- Counting -----------------------------------------------------------

qint64 SweepImageShowVC::selectCount(const CustomerImageList &photos)
{
    return std::count_if(photos.begin(), photos.end(), [](const CustomerImagePtr &p) { return p->isCheck() && p->isShow(); });
}

int SweepImageShowVC::groupCheckState(const ImageArrayPtr &group)
{
    const CustomerImageList photos = group->images();
    const qint64 n = selectCount(photos);
    return n == 0 ? 0 : n == photos.size() ? 2 : 1;
}

qint64 SweepImageShowVC::selectImagesCount() const
{
    return std::count_if(m_showImage.begin(), m_showImage.end(), [](const CustomerImagePtr &p) { return p->isCheck(); });
}

qint64 SweepImageShowVC::selectImageSize() const
{
    qint64 total = 0;
    for (const CustomerImagePtr &photo : m_showImage) {
        if (photo->isCheck())
            total += QFileInfo(photo->path()).size();
    }
    return total;
}

CustomerImagePtr SweepImageShowVC::showImageForArray(const ImageArrayPtr &group, int index)
{
    if (!group || index < 0)
        return nullptr;
    int shown = 0;
    for (const CustomerImagePtr &photo : group->images()) {
        if (photo->isShow() && ++shown == index + 1)
            return photo;
    }
    return nullptr;
}

int SweepImageShowVC::showIndexForArray(const ImageArrayPtr &group, const CustomerImagePtr &photo)
{
    if (!group)
        return -1;
    int shown = 0;
    for (const CustomerImagePtr &item : group->images()) {
        if (item->isShow())
            ++shown;
        if (item == photo)
            break;
    }
    return shown - 1;
}

QString SweepImageShowVC::statusText(const CustomerImagePtr &photo)
{
    const QVariantMap exif = photo->exif();
    QString dimension = InfoWC::dimensionString(exif);
    if (dimension.isEmpty())
        dimension = QStringLiteral("0 x 0");
    const QFileInfo info(photo->path());
    QStringList parts{photo->path(), dimension, SweepCommonFunction::sizeToString(info.exists() ? info.size() : 0)};
    if (info.exists())
        parts.append(SweepCommonFunction::dateToString(photo->fileCreateDate()));
    return parts.join(QStringLiteral("   |   "));
}

// ---- Lists --------------------------------------------------------------

void SweepImageShowVC::reloadGroupRows()
{
    m_reloading = true;
    m_groupList->clear();
    for (int row = 0; row < m_showGroup.size(); ++row) {
        CustomTableRowView *view = newCheckRow(m_groupList, row, QSize(kGroupListWidth, kGroupRowHeight), 20, &SweepImageShowVC::onCheck);
        auto *text = new QLabel(view);
        text->setObjectName(QStringLiteral("text"));
        text->setGeometry(48, 0, 110, kGroupRowHeight);
        auto *count = new QLabel(view);
        count->setObjectName(QStringLiteral("count"));
        count->setAlignment(Qt::AlignCenter);
        count->setGeometry(158, 0, kGroupListWidth - 170, kGroupRowHeight);
        m_groupList->setItemWidget(m_groupList->item(row), view);
        fillGroupRow(row);
    }
    if (m_selectRow >= 0 && m_selectRow < m_showGroup.size())
        m_groupList->setCurrentRow(m_selectRow);
    m_reloading = false;
    if (m_selectRow >= 0 && m_selectRow < m_showGroup.size())
        fillGroupRow(m_selectRow);
}

void SweepImageShowVC::fillGroupRow(int row)
{
    auto *view = rowView(m_groupList, row);
    if (!view || row >= m_showGroup.size())
        return;
    const ImageArrayPtr group = m_showGroup.at(row);
    const bool selected = row == m_groupList->currentRow();
    view->setSelected(selected);
    const int textGrey = selected ? 212 : 102;
    auto *text = view->findChild<QLabel *>(QStringLiteral("text"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(grey(selected ? 60 : textGrey)));
    text->setText(withNumber(localized("Group %ld"), row + 1));
    auto *check = view->findChild<IndexButton *>(QStringLiteral("check"));
    check->setIndex(row);
    setButtonState(check, groupCheckState(group));
    auto *count = view->findChild<QLabel *>(QStringLiteral("count"));
    const CustomerImageList photos = group->images();
    count->setText(QStringLiteral("<span style=\"font-family:Helvetica; font-size:11px; color:rgb(248,146,22);\">%1</span>"
                                  "<span style=\"font-family:Helvetica; font-size:11px; color:%2;\"> / %3</span>")
                       .arg(selectCount(photos))
                       .arg(grey(selected ? 90 : textGrey))
                       .arg(photos.size()));
}

void SweepImageShowVC::reloadPhotoRows()
{
    const bool wasReloading = m_reloading;
    m_reloading = true;
    m_photoTable->clear();
    const ImageArrayPtr group = selectedGroup();
    const int rows = group ? int(group->count()) : 0;
    for (int row = 0; row < rows; ++row) {
        CustomTableRowView *view
            = newCheckRow(m_photoTable, row, QSize(kPhotoTableWidth, kPhotoRowHeight), 10, &SweepImageShowVC::onCheckWithTable);
        auto *thumb = new QLabel(view);
        thumb->setObjectName(QStringLiteral("thumb"));
        thumb->setAlignment(Qt::AlignCenter);
        thumb->setGeometry(34, 4, 64, kPhotoRowHeight - 8);
        auto *name = new QLabel(view);
        name->setObjectName(QStringLiteral("name"));
        name->setGeometry(106, 0, kPhotoTableWidth - 120, kPhotoRowHeight);
        m_photoTable->setItemWidget(m_photoTable->item(row), view);
        fillPhotoRow(row);
    }
    m_photoRow = -1;
    m_reloading = wasReloading;
}

void SweepImageShowVC::fillPhotoRow(int row)
{
    auto *view = rowView(m_photoTable, row);
    const ImageArrayPtr group = selectedGroup();
    const CustomerImagePtr photo = showImageForArray(group, row);
    if (!view || !photo)
        return;
    ++m_photoRowFills;
    const bool selected = row == m_photoTable->currentRow();
    view->setSelected(selected);
    auto *check = view->findChild<IndexButton *>(QStringLiteral("check"));
    check->setIndex(row);
    setButtonState(check, photo->isCheck() ? 2 : 0);
    auto *name = view->findChild<QLabel *>(QStringLiteral("name"));
    name->setStyleSheet(QStringLiteral("color: %1;").arg(grey(selected ? 60 : 102)));
    const QString full = photo->name();
    const QString shown = name->fontMetrics().elidedText(full, Qt::ElideMiddle, name->width());
    name->setText(shown);
    name->setToolTip(shown == full ? QString() : full);
    auto *thumb = view->findChild<QLabel *>(QStringLiteral("thumb"));
    const cv::Mat pixels = photo->thumbnail();
    if (pixels.empty()) {
        thumb->clear();
        photo->loadImage();
        return;
    }
    const QImage image = ImageBrowserCell::imageFromPixels(pixels);
    thumb->setPixmap(QPixmap::fromImage(image.scaled(thumb->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void SweepImageShowVC::loadFinish(const CustomerImagePtr &photo)
{
    if (!photo || m_selectRow < 0 || m_selectRow >= m_showGroup.size())
        return;
    const ImageArrayPtr group = m_showGroup.at(m_selectRow);
    if (!group->images().contains(photo))
        return;
    fillPhotoRow(showIndexForArray(group, photo));
}

CustomTableRowView *SweepImageShowVC::newCheckRow(
    QListWidget *list, int row, QSize size, int checkX, void (SweepImageShowVC::*onClick)(int))
{
    auto *item = new QListWidgetItem(list);
    item->setSizeHint(size);
    auto *view = new CustomTableRowView;
    view->setRow(row);
    auto *check = new IndexButton(view);
    check->setObjectName(QStringLiteral("check"));
    check->setGeometry(checkX, (size.height() - 16) / 2, 16, 16);
    connect(check, &IndexButton::clicked, this, [this, check, onClick] { (this->*onClick)(int(check->index())); });
    return view;
}

ImageArrayPtr SweepImageShowVC::selectedGroup() const
{
    return m_selectRow >= 0 && m_selectRow < m_showGroup.size() ? m_showGroup.at(m_selectRow) : nullptr;
}

CustomTableRowView *SweepImageShowVC::rowView(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    return item ? qobject_cast<CustomTableRowView *>(list->itemWidget(item)) : nullptr;
}

template <typename T> T *SweepImageShowVC::rowPart(QListWidget *list, int row, const char *name)
{
    QWidget *view = rowView(list, row);
    return view ? view->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

IndexButton *SweepImageShowVC::groupCheckButton(int row) const
{
    return rowPart<IndexButton>(m_groupList, row, "check");
}

QLabel *SweepImageShowVC::groupCountLabel(int row) const
{
    return rowPart<QLabel>(m_groupList, row, "count");
}

IndexButton *SweepImageShowVC::photoCheckButton(int row) const
{
    return rowPart<IndexButton>(m_photoTable, row, "check");
}

QLabel *SweepImageShowVC::photoNameLabel(int row) const
{
    return rowPart<QLabel>(m_photoTable, row, "name");
}

QLabel *SweepImageShowVC::photoThumbnail(int row) const
{
    return rowPart<QLabel>(m_photoTable, row, "thumb");
}

// ---- Selection ----------------------------------------------------------

void SweepImageShowVC::selectGroupRow(int row)
{
    m_groupList->setCurrentRow(row);
}

void SweepImageShowVC::selectPhotoRow(int row)
{
    m_photoTable->setCurrentRow(row);
}

void SweepImageShowVC::groupSelectionChanged(int row)
{
    const int previous = m_selectRow;
    m_selectRow = row;
    if (m_gridMode) {
        if (row >= 0 && row < m_showGroup.size())
            scrollGridToGroup(row);
    } else if (row < 0 || row >= m_showGroup.size()) {
        m_selectRow = 0;
        m_groupList->setCurrentRow(0);
        return;
    } else {
        reloadPhotoRows();
    }
    fillGroupRow(previous);
    fillGroupRow(m_selectRow);
}

void SweepImageShowVC::scrollGridToGroup(int row)
{
    // The group's first tile just below its header, at the top of the view.
    const QRect frame = m_grid->itemFrameAtIndex(groupStart(row));
    const QRect header = m_grid->groupHeaderFrame(row);
    int y = frame.isNull() ? header.y() : std::min(header.y(), frame.y() - ImageBrowserView::kHeaderHeight);
    m_grid->scrollToPoint(QPoint(0, std::max(0, y)));
}

void SweepImageShowVC::photoSelectionChanged(int row)
{
    const int previous = m_photoRow;
    m_photoRow = row;
    fillPhotoRow(previous);
    fillPhotoRow(row);
    if (m_oneShot) {
        m_oneShot = false;
        return;
    }
    const ImageArrayPtr group = selectedGroup();
    const CustomerImagePtr photo = showImageForArray(group, row);
    if (!photo || (m_preview && m_preview->path() == photo->path()))
        return;
    previewPhoto(photo);
}

void SweepImageShowVC::previewPhoto(const CustomerImagePtr &photo)
{
    delete m_preview;
    const QString dimension = photo->sizeString(&m_previewWidth, &m_previewHeight);
    m_previewSize->setText(QStringLiteral("%1  |  %2").arg(dimension, SweepCommonFunction::sizeToString(QFileInfo(photo->path()).size())));
    m_preview = new CustomerPreviewView(m_previewArea);
    m_preview->setGeometry(1, 1, m_previewArea->width() - 2, m_previewArea->height() - 2);
    m_preview->setPreviewItem(photo);
    m_preview->setPath(photo->path());
    m_preview->show();
    setLineFrame();
    if (!m_pathVC) {
        m_pathVC = new PathControl(QRect(0, 0, m_pathContainer->width(), m_pathContainer->height()), m_pathContainer);
        m_pathVC->show();
    }
    m_pathVC->setPath(photo->path());
    m_pathBarPath = photo->path();
    if (m_infoWC)
        m_infoWC->updateImage(photo);
}

void SweepImageShowVC::clearPreview()
{
    delete m_preview;
    m_preview = nullptr;
    delete m_pathVC;
    m_pathVC = nullptr;
    m_pathBarPath.clear();
    m_previewSize->clear();
    m_frameLine->hide();
}

void SweepImageShowVC::setLineFrame()
{
    const QRect area = m_previewArea->rect();
    if (!m_preview || m_previewWidth <= 0 || m_previewHeight <= 0 || area.isEmpty()) {
        m_frameLine->hide();
        return;
    }
    const double aspect = double(m_previewWidth) / double(m_previewHeight);
    QRect line;
    if (double(area.width()) / area.height() > aspect) {
        const int width = int(std::lround(area.height() * aspect));
        line = QRect((area.width() - width) / 2, 0, width, area.height());
    } else {
        const int height = int(std::lround(area.width() / aspect));
        line = QRect(0, (area.height() - height) / 2, area.width(), height);
    }
    m_frameLine->setGeometry(line);
    m_frameLine->show();
    m_frameLine->raise();
    m_frameLine->setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool SweepImageShowVC::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_previewArea && event->type() == QEvent::Resize) {
        if (m_preview)
            m_preview->setGeometry(1, 1, m_previewArea->width() - 2, m_previewArea->height() - 2);
        setLineFrame();
    }
    return QWidget::eventFilter(watched, event);
}

void SweepImageShowVC::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_pathVC)
        m_pathVC->setGeometry(0, 0, m_pathContainer->width(), m_pathContainer->height());
    placeSheet();
}

// ---- Checks -------------------------------------------------------------

void SweepImageShowVC::markGroupType(const ImageArrayPtr &group)
{
    // -1 some checked by hand, 4 none; read by the screen's smart selection.
    const CustomerImageList photos = group->images();
    const bool any = std::any_of(photos.begin(), photos.end(), [](const CustomerImagePtr &p) { return p->isCheck(); });
    group->setSelectType(any ? -1 : 4);
}

void SweepImageShowVC::onCheck(int row)
{
    if (row < 0 || row >= m_showGroup.size())
        return;
    const ImageArrayPtr group = m_showGroup.at(row);
    const IndexButton *button = groupCheckButton(row);
    const bool uncheck = button ? button->select() != 0 : groupCheckState(group) != 0;
    for (const CustomerImagePtr &photo : group->images())
        photo->setIsCheck(!uncheck);
    markGroupType(group);
    if (m_gridMode) {
        m_grid->viewport()->update();
    } else {
        if (row != m_selectRow)
            m_groupList->setCurrentRow(row);
        for (int i = 0; i < group->count(); ++i)
            fillPhotoRow(i);
    }
    fillGroupRow(row);
    setSelectCountText();
}

void SweepImageShowVC::onCheckWithTable(int row)
{
    if (m_selectRow < 0 || m_selectRow >= m_showGroup.size())
        return;
    const ImageArrayPtr group = m_showGroup.at(m_selectRow);
    const CustomerImagePtr photo = showImageForArray(group, row);
    if (!photo)
        return;
    photo->setIsCheck(!photo->isCheck());
    fillPhotoRow(row);
    fillGroupRow(m_selectRow);
    setSelectCountText();
    markGroupType(group);
}

void SweepImageShowVC::selectImages(bool)
{
    for (int row = 0; row < m_showGroup.size(); ++row)
        fillGroupRow(row);
    setSelectCountText();
    m_grid->viewport()->update();
}

void SweepImageShowVC::setSelectToCustomSelect2(int)
{
    setSelectToCustomSelect();
    m_grid->setSelectionIndexes({});
}

void SweepImageShowVC::setSelectToCustomSelect()
{
    const QList<int> selected = m_grid->selectionIndexes();
    if (selected.isEmpty())
        return;
    bool allChecked = true;
    for (int index : selected)
        allChecked = allChecked && m_showImage.value(index) && m_showImage.at(index)->isCheck();
    for (int index : selected) {
        if (const CustomerImagePtr photo = m_showImage.value(index))
            photo->setIsCheck(!allChecked);
    }
    m_grid->viewport()->update();
    for (int row = 0; row < m_showGroup.size(); ++row)
        fillGroupRow(row);
    setSelectCountText();
}

void SweepImageShowVC::selctImageArray(const QList<int> &indexes)
{
    bool anyUnchecked = false;
    for (int index : indexes) {
        if (const CustomerImagePtr photo = m_showImage.value(index))
            anyUnchecked = anyUnchecked || !photo->isCheck();
    }
    for (int index : indexes) {
        if (const CustomerImagePtr photo = m_showImage.value(index))
            photo->setIsCheck(anyUnchecked);
    }
    selectImages(anyUnchecked);
}

void SweepImageShowVC::applyRule(int type)
{
    if (m_selectRow < 0 || m_selectRow >= m_showGroup.size())
        return;
    const ImageArrayPtr group = m_showGroup.at(m_selectRow);
    group->setSelectWithType(type);
    fillGroupRow(m_selectRow);
    for (int i = 0; i < group->count(); ++i)
        fillPhotoRow(i);
    m_grid->viewport()->update();
    setSelectCountText();
}

void SweepImageShowVC::onAutoSelect()
{
    applyRule(ImageArray::kSelectAuto);
}

void SweepImageShowVC::onNewestSelect()
{
    applyRule(ImageArray::kSelectNewest);
}

void SweepImageShowVC::onOldestSelect()
{
    applyRule(ImageArray::kSelectOldest);
}

void SweepImageShowVC::onNoneSelect()
{
    applyRule(ImageArray::kSelectNone);
}

void SweepImageShowVC::onSmart()
{
    for (const ImageArrayPtr &group : std::as_const(m_showGroup))
        group->setSelectWithType(ImageArray::kSelectAuto);
    for (int row = 0; row < m_showGroup.size(); ++row)
        fillGroupRow(row);
    if (m_selectRow >= 0 && m_selectRow < m_showGroup.size()) {
        for (int i = 0; i < m_showGroup.at(m_selectRow)->count(); ++i)
            fillPhotoRow(i);
    }
    m_grid->viewport()->update();
    setSelectCountText();
}

// ---- Grid data ----------------------------------------------------------

int SweepImageShowVC::groupStart(int group) const
{
    int start = 0;
    for (int g = 0; g < group && g < m_showGroup.size(); ++g)
        start += int(m_showGroup.at(g)->count());
    return start;
}

int SweepImageShowVC::groupLength(int group) const
{
    return group >= 0 && group < m_showGroup.size() ? int(m_showGroup.at(group)->count()) : 0;
}

QString SweepImageShowVC::groupHeader(int group) const
{
    const ImageArrayPtr array = m_showGroup.value(group);
    if (!array)
        return QString();
    return QStringLiteral("<span style=\"font-family:Helvetica; font-size:14px; color:%1;\">%2</span>"
                          "<span style=\"font-family:Helvetica; font-size:12px; color:%3;\">&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;%4</span>"
                          "<span style=\"font-family:Helvetica; font-size:12px; color:%5;\"> | %6</span>")
        .arg(grey(202), withNumber(localized("Group %ld"), group + 1).toHtmlEscaped(), grey(239))
        .arg(array->selectCount())
        .arg(grey(190))
        .arg(array->count());
}

void SweepImageShowVC::cellWasDoubleClicked(int index)
{
    const CustomerImagePtr photo = m_showImage.value(index);
    if (!photo || m_grid->inCheck())
        return;
    Workspace::openUrl(QUrl::fromLocalFile(photo->imagePath()));
}

// ---- Modes and zoom -----------------------------------------------------

void SweepImageShowVC::onBrowser()
{
    if (m_gridMode) {
        m_gridButton->setChecked(true);
        return;
    }
    const CustomerImagePtr previewed = m_preview ? m_preview->previewItem() : nullptr;
    m_tableButton->setChecked(false);
    m_gridButton->setChecked(true);
    m_gridMode = true;
    m_tableContainer->hide();
    m_gridContainer->show();
    m_grid->reloadData();
    if (previewed && m_showImage.contains(previewed))
        m_grid->setSelectionIndexes({int(m_showImage.indexOf(previewed))});
    m_zoomControls->show();
    if (m_selectRow >= 0 && m_selectRow < m_showGroup.size())
        scrollGridToGroup(m_selectRow);
}

void SweepImageShowVC::onTable()
{
    if (!m_gridMode) {
        m_tableButton->setChecked(true);
        return;
    }
    m_tableButton->setChecked(true);
    m_gridButton->setChecked(false);
    m_gridMode = false;
    if (m_selectRow < 0 || m_selectRow >= m_showGroup.size())
        m_selectRow = 0;
    m_reloading = true;
    m_groupList->setCurrentRow(m_selectRow);
    m_reloading = false;
    m_gridContainer->hide();
    m_tableContainer->show();
    if (m_preview)
        m_preview->setPath(QString());
    reloadPhotoRows();
    m_zoomControls->hide();
    const int last = m_grid->lastSelectedIndex();
    if (const CustomerImagePtr photo = m_showImage.value(last)) {
        const int groupRow = int(m_showGroup.indexOf(photo->array()));
        if (groupRow >= 0) {
            m_groupList->setCurrentRow(groupRow);
            m_photoTable->setCurrentRow(showIndexForArray(photo->array(), photo));
        }
    }
    for (int row = 0; row < m_showGroup.size(); ++row)
        fillGroupRow(row);
}

void SweepImageShowVC::onZoomIn()
{
    if (!m_gridMode)
        return;
    m_zoomSlider->setValue(std::min(700, m_zoomSlider->value() + 20));
    m_grid->setZoomValue(m_zoomSlider->value() / 1000.0);
}

void SweepImageShowVC::onZoomOut()
{
    if (!m_gridMode)
        return;
    m_zoomSlider->setValue(std::max(400, m_zoomSlider->value() - 20));
    m_grid->setZoomValue(m_zoomSlider->value() / 1000.0);
}

void SweepImageShowVC::onZoom()
{
    if (m_gridMode)
        m_grid->setZoomValue(m_zoomSlider->value() / 1000.0);
}

// ---- Sorting and matching -----------------------------------------------

void SweepImageShowVC::setGroupSort(int key)
{
    m_sort = key;
    QAction *on = m_sortMenu->actions().at(1 + key);
    checkMenu(m_sortMenu, {1, 2, 3}, on);
    m_sortButton->setText(on->text());
    searchImages();
}

void SweepImageShowVC::setGroupDesc(bool desc)
{
    m_desc = desc;
    checkMenu(m_sortMenu, {5, 6}, m_sortMenu->actions().at(desc ? 6 : 5));
    searchImages();
}

void SweepImageShowVC::setFileSort(int key)
{
    m_scanner->setSort(key);
    QAction *on = m_fileSortMenu->actions().at(1 + key);
    checkMenu(m_fileSortMenu, {1, 2, 3}, on);
    m_fileSortButton->setText(on->text());
    m_scanner->changSort();
    searchImages();
}

void SweepImageShowVC::setFileDesc(bool desc)
{
    m_scanner->setDesc(desc);
    checkMenu(m_fileSortMenu, {5, 6}, m_fileSortMenu->actions().at(desc ? 6 : 5));
    m_scanner->changSort();
    searchImages();
}

void SweepImageShowVC::setMatching(int item, double factor)
{
    m_levelFactor = factor;
    QAction *on = m_matchMenu->actions().at(item);
    m_matchButton->setText(on->text());
    checkMenu(m_matchMenu, {0, 1, 2}, on);
    searchImages();
}

void SweepImageShowVC::onSortCount()
{
    setGroupSort(0);
}

void SweepImageShowVC::onSortSize()
{
    setGroupSort(1);
}

void SweepImageShowVC::onSortDate()
{
    setGroupSort(2);
}

void SweepImageShowVC::onAscending()
{
    setGroupDesc(false);
}

void SweepImageShowVC::onDscending()
{
    setGroupDesc(true);
}

void SweepImageShowVC::onFileSortName()
{
    setFileSort(0);
}

void SweepImageShowVC::onFileSortSize()
{
    setFileSort(1);
}

void SweepImageShowVC::onFileSortDate()
{
    setFileSort(2);
}

void SweepImageShowVC::onFIleAscending()
{
    setFileDesc(false);
}

void SweepImageShowVC::onFIleDescending()
{
    setFileDesc(true);
}

void SweepImageShowVC::onHigh()
{
    setMatching(0, 0.2);
}

void SweepImageShowVC::onMiddle()
{
    setMatching(1, 0.5);
}

void SweepImageShowVC::onLow()
{
    setMatching(2, 1.0);
}

// ---- Remove mode --------------------------------------------------------

void SweepImageShowVC::readRemoveMode()
{
    const bool immediate = UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey);
    QAction *on = m_removeMenu->actions().at(immediate ? 2 : 1);
    checkMenu(m_removeMenu, {1, 2}, on);
    m_removeButton->setText(on->text());
}

void SweepImageShowVC::onRemoveTrash()
{
    UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, false);
    UserDefaults::standard().synchronize();
    readRemoveMode();
}

void SweepImageShowVC::onRemoveImmeddiate()
{
    UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, true);
    UserDefaults::standard().synchronize();
    readRemoveMode();
}

// ---- Photo actions ------------------------------------------------------

CustomerImagePtr SweepImageShowVC::actedPhoto() const
{
    if (m_gridMode)
        return m_showImage.value(m_grid->lastSelectedIndex());
    const ImageArrayPtr group = selectedGroup();
    return showImageForArray(group, m_photoTable->currentRow());
}

void SweepImageShowVC::onFinder()
{
    if (const CustomerImagePtr photo = actedPhoto())
        Workspace::revealPath(photo->path());
}

void SweepImageShowVC::onViewer()
{
    if (const CustomerImagePtr photo = actedPhoto())
        Workspace::openUrl(QUrl::fromLocalFile(photo->path()));
}

QString SweepImageShowVC::chooseFolder()
{
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.directory = RealHome::path();
    options.message = QStringLiteral("Select the target folder to move the photo to");
    options.prompt = QStringLiteral("Move to here");
    return OpenPanel::run(this, options).value(0);
}

void SweepImageShowVC::onMove()
{
    const CustomerImagePtr photo = actedPhoto();
    if (!photo)
        return;
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return;
    QString why;
    if (photo->move(folder, &why))
        return;
    ConsoleLog::log(QStringLiteral("The photo %1 could not be moved to %2: %3").arg(photo->path(), folder, why));
    // The photo stays where it was, and listed: say so.
    AlertRequest request;
    request.messageText = localized("The photo could not be moved");
    request.informativeText = QStringLiteral("%1 → %2\n%3").arg(photo->name(), folder, why);
    request.buttons = {localized("OK")};
    AlertPanel::runSheet(window(), request, {});
}

void SweepImageShowVC::onCopy()
{
    const CustomerImagePtr photo = actedPhoto();
    if (!photo)
        return;
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return;
    const QString target = folder + QLatin1Char('/') + StringAddition::lastPathComponent(photo->path());
    // A copy never overwrites.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink() || !QFile::copy(photo->path(), target))
        ConsoleLog::log(QStringLiteral("The photo %1 was not copied to %2").arg(photo->path(), folder));
}

void SweepImageShowVC::onRemove()
{
    const CustomerImagePtr photo = actedPhoto();
    const ImageArrayPtr group = photo ? photo->array() : nullptr;
    // A group never loses its last photo.
    if (!photo || !group || group->count() <= 1)
        return;
    const QString path = photo->path();
    QString why;
    if (!photo->remove(!UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey), &why)) {
        ConsoleLog::log(QStringLiteral("The photo %1 could not be removed: %2").arg(path, why));
        return;
    }
    if (m_infoWC && m_infoWC->image() == photo)
        m_infoWC->updateImage(nullptr);
    group->removeImage(photo);
    m_scanner->updateDataFromClean();
    searchImages();
}

void SweepImageShowVC::onInfo()
{
    const bool created = !m_infoWC;
    if (created) {
        m_infoWC = new InfoWC(window());
        m_infoWC->setDelegate(this);
    }
    m_infoWC->setCustomeDelegate(this);
    m_infoWC->updateImage(actedPhoto());
    if (created) {
        const QRect main = window()->frameGeometry();
        m_infoWC->move(main.x() + main.width() + 5, main.y() + main.height() / 2 - m_infoWC->height() / 2);
    }
    m_infoWC->show();
    m_infoWC->raise();
    m_infoWC->activateWindow();
}

void SweepImageShowVC::changeName()
{
    if (m_gridMode) {
        m_grid->reloadData();
        return;
    }
    const CustomerImagePtr photo = m_infoWC ? m_infoWC->image() : nullptr;
    if (!photo)
        return;
    const int row = showIndexForArray(photo->array(), photo);
    if (m_showGroup.value(m_selectRow) == photo->array())
        fillPhotoRow(row);
    if (m_pathVC) {
        m_pathVC->setPath(photo->path());
        m_pathBarPath = photo->path();
    }
    if (m_preview && m_preview->previewItem() == photo)
        m_preview->setPath(photo->path());
}

void SweepImageShowVC::closeWindow()
{
    m_infoWC = nullptr;
}

void SweepImageShowVC::selctImageForInfo(const CustomerImagePtr &photo)
{
    if (!photo)
        return;
    if (m_infoWC)
        m_infoWC->updateImage(photo);
    if (m_delegate)
        m_delegate->setSelectString(statusText(photo), photo);
}

// ---- In-browser clean ---------------------------------------------------

void SweepImageShowVC::onClean()
{
    if (m_cleaning || selectImagesCount() == 0)
        return;
    // The engine's busy state is the screen's too: one clean at a time.
    if (m_scanner && !m_scanner->beginBrowserClean())
        return;
    // The plan is made here; the worker only removes files. A fully checked
    // group keeps its first photo.
    CustomerImageList planned;
    for (const ImageArrayPtr &group : std::as_const(m_showGroup)) {
        const CustomerImageList photos = group->images();
        CustomerImageList checked;
        for (const CustomerImagePtr &photo : photos) {
            if (photo->isCheck() && photo->isShow())
                checked.append(photo);
        }
        if (!photos.isEmpty() && checked.size() == photos.size()) {
            photos.first()->setIsCheck(false);
            checked.removeFirst();
        }
        planned += checked;
    }
    if (m_infoWC && m_infoWC->image() && m_infoWC->image()->isCheck())
        m_infoWC->updateImage(nullptr);
    const bool immediate = UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey);
    const auto work = [planned, immediate] {
        CleanOutcome outcome;
        for (const CustomerImagePtr &photo : planned) {
            const QString path = photo->path();
            const qint64 bytes = photo->scanned().size();
            // The remover's answer: a photo changed since the scan stays.
            QString why;
            if (!photo->remove(!immediate, &why)) {
                ConsoleLog::log(QStringLiteral("sweep clean error =%1: %2").arg(path, why));
                continue;
            }
            outcome.removed.append(photo);
            outcome.size += bytes;
        }
        return outcome;
    };
    if (planned.size() < kBackgroundCleanCount) {
        finishClean(work());
        return;
    }
    m_cleaning = true;
    setInputEnabled(false);
    emit cleaningChanged(true);
    QPointer<SweepImageShowVC> self(this);
    SweepImageScanner *scanner = m_scanner;
    cleanExecutor()([work, self, scanner] {
        const CleanOutcome outcome = work();
        Dispatch::mainAsync([self, scanner, outcome] {
            if (self)
                self->finishClean(outcome);
            else if (scanner)
                // The browser went meanwhile: the engine still drops the photos that are gone.
                scanner->endBrowserClean(outcome.removed);
        });
    });
}

void SweepImageShowVC::finishClean(const CleanOutcome &outcome)
{
    for (const CustomerImagePtr &photo : outcome.removed) {
        if (m_infoWC && m_infoWC->image() == photo)
            m_infoWC->updateImage(nullptr);
    }
    if (m_scanner) {
        m_scanner->endBrowserClean(outcome.removed);
    } else {
        for (const CustomerImagePtr &photo : outcome.removed) {
            if (const ImageArrayPtr group = photo->array())
                group->removeImage(photo);
        }
    }
    const bool wasBackground = m_cleaning;
    m_cleaning = false;
    setInputEnabled(true);
    if (wasBackground)
        emit cleaningChanged(false);
    searchImages();
    showCleanReport(outcome.removed.size(), outcome.size);
}

void SweepImageShowVC::setInputEnabled(bool enabled)
{
    m_groupList->setEnabled(enabled);
    m_grid->setEnabled(enabled);
    m_photoTable->setEnabled(enabled);
    m_functionBar->setEnabled(enabled);
    m_cleanButton->setEnabled(enabled);
}

void SweepImageShowVC::showCleanReport(qint64 count, qint64 size)
{
    const QString counted
        = count == 1 ? QStringLiteral("%1 photo was removed").arg(count) : QStringLiteral("%1 photos were removed").arg(count);
    m_reportCount->setText(counted);
    m_reportCount->setStyleSheet(
        QStringLiteral("color: %1; font-family: 'Helvetica Neue'; font-weight: 300; font-size: 16px;").arg(grey(100)));
    const QString sizeText = SweepCommonFunction::sizeToString(size);
    const QString big = sizeText.left(std::max<qsizetype>(0, sizeText.size() - 4));
    const QString unit = sizeText.right(std::min<qsizetype>(4, sizeText.size()));
    m_reportSize->setText(QStringLiteral("<span style=\"font-family:'Helvetica Neue'; color:rgb(252,180,35);\">"
                                         "<span style=\"font-size:54px; font-weight:100;\">%1</span>"
                                         "<span style=\"font-size:26px; font-weight:200;\">%2</span></span>")
                              .arg(big.toHtmlEscaped(), unit.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"))));
    placeSheet();
    m_sheetCover->show();
    m_sheetCover->raise();
}

void SweepImageShowVC::placeSheet()
{
    m_sheetCover->setGeometry(rect());
    const QSize size = m_sheet->sizeHint().expandedTo(QSize(360, 200));
    m_sheet->setGeometry((width() - size.width()) / 2, 0, size.width(), size.height());
}

void SweepImageShowVC::onContinue()
{
    m_sheetCover->hide();
}

void SweepImageShowVC::onHome()
{
    m_sheetCover->hide();
    onBack();
}

void SweepImageShowVC::onBack()
{
    if (m_infoWC)
        m_infoWC->close();
    onCancel();
    emit backRequested();
}

void SweepImageShowVC::onCancel()
{
    if (m_scanner)
        m_scanner->stopScan();
}
