/*
 * Builds the photo browser's widgets in one pass and keeps in the browser's members the ones its
 * other code works on later; the rest live on through their parents alone. Button clicks go
 * straight to the browser's slots, while row changes of the two lists first pass a guard on
 * m_reloading. The steps lean on each other: the lists come before connectLists and the layouts,
 * the grid and the photo table before the menu they share, and the sheet cover last, so that it
 * lies on top. The grid is the mode shown first.
 */
#include "photos/ui/SweepBrowserBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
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
#include "photos/ui/PhotoGroupCounts.h"
#include "photos/ui/PopupToolButton.h"
#include "photos/ui/SweepBrowserStyle.h"
#include "photos/ui/SweepImageShowDelegate.h"
#include "photos/ui/SweepImageShowVC.h"
#include "photos/ui/SweepRowList.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/JunkFolderWalk.h"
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
#include "public/ui/SelectByBusyBar.h"

// Meant for one run on a browser that has no layout yet. The members are overwritten without a
// check, so a second run would leave the first set of widgets alive as children of the browser,
// and Qt refuses a second top-level layout on the same widget.
void SweepBrowserBuilder::build(SweepImageShowVC &b)
{
    b.setObjectName(QStringLiteral("SweepImageShowVC"));
    // The palette's window colour is painted only with this flag on. The palette is edited as a
    // copy, so the new colour counts from setPalette on.
    b.setAutoFillBackground(true);
    QPalette colours = b.palette();
    colours.setColor(QPalette::Window, QColor(246, 246, 248));
    b.setPalette(colours);

    // Function bar: back, modes, the sort, order and matching pop-ups, zoom.
    b.m_functionBar = new QWidget(&b);
    b.m_functionBar->setObjectName(QStringLiteral("functionBar"));
    auto *bar = new QHBoxLayout(b.m_functionBar);
    bar->setContentsMargins(10, 4, 10, 4);
    b.m_backButton = SweepBrowserStyle::barButton(SweepBrowserStyle::localized("Back"), b.m_functionBar);
    b.m_backButton->setObjectName(QStringLiteral("backButton"));
    QObject::connect(b.m_backButton, &QPushButton::clicked, &b, &SweepImageShowVC::onBack);
    b.m_gridButton = SweepBrowserStyle::barButton(SweepBrowserStyle::localized("Grid"), b.m_functionBar);
    b.m_gridButton->setObjectName(QStringLiteral("gridButton"));
    // Qt changes a checkable button's state before it emits clicked, so onBrowser and onTable run
    // with the pressed button already switched.
    b.m_gridButton->setCheckable(true);
    QObject::connect(b.m_gridButton, &QPushButton::clicked, &b, &SweepImageShowVC::onBrowser);
    b.m_tableButton = SweepBrowserStyle::barButton(SweepBrowserStyle::localized("List"), b.m_functionBar);
    b.m_tableButton->setObjectName(QStringLiteral("tableButton"));
    b.m_tableButton->setCheckable(true);
    QObject::connect(b.m_tableButton, &QPushButton::clicked, &b, &SweepImageShowVC::onTable);
    b.m_sortButton = new PopupToolButton(b.m_functionBar);
    b.m_sortButton->setObjectName(QStringLiteral("sortButton"));
    // The group sort and the photo sort pass lists of the same shape: the title at 0, the three
    // keys at 1 to 3, an empty entry at 4, then ascending at 5 and descending at 6. Only the first
    // key differs, Count here and Name there. Keep the two in step when adding a key, as it moves
    // the directions along.
    b.m_sortMenu = SweepBrowserStyle::popup(b.m_sortButton,
        {SweepBrowserStyle::localized("Sort groups by"), SweepBrowserStyle::localized("Count"), SweepBrowserStyle::localized("Size"),
            SweepBrowserStyle::localized("Date"), QString(), SweepBrowserStyle::localized("Ascending"),
            SweepBrowserStyle::localized("Descending")});
    b.m_sortButton->setToolTip(SweepBrowserStyle::localized("Sort groups by"));
    b.m_fileSortButton = new PopupToolButton(b.m_functionBar);
    b.m_fileSortButton->setObjectName(QStringLiteral("fileSortButton"));
    b.m_fileSortMenu = SweepBrowserStyle::popup(b.m_fileSortButton,
        {SweepBrowserStyle::localized("Sort photos by"), SweepBrowserStyle::localized("Name"), SweepBrowserStyle::localized("Size"),
            SweepBrowserStyle::localized("Date"), QString(), SweepBrowserStyle::localized("Ascending"),
            SweepBrowserStyle::localized("Descending")});
    b.m_fileSortButton->setToolTip(SweepBrowserStyle::localized("Sort photos by"));
    b.m_matchButton = new PopupToolButton(b.m_functionBar);
    b.m_matchButton->setObjectName(QStringLiteral("matchButton"));
    // The matching and rule menus start with their first choice at 0; unlike the sort menus they
    // carry no title entry.
    b.m_matchMenu = SweepBrowserStyle::popup(b.m_matchButton,
        {SweepBrowserStyle::localized("High"), SweepBrowserStyle::localized("Middle"), SweepBrowserStyle::localized("Low")});
    b.m_ruleButton = new PopupToolButton(b.m_functionBar);
    b.m_ruleButton->setObjectName(QStringLiteral("ruleButton"));
    b.m_ruleMenu = SweepBrowserStyle::popup(b.m_ruleButton,
        {SweepBrowserStyle::localized("Smart"), SweepBrowserStyle::localized("Newest"), SweepBrowserStyle::localized("Oldest"),
            SweepBrowserStyle::localized("None")});
    // Set after popup(), so this is the text the button has when the build ends.
    b.m_ruleButton->setText(SweepBrowserStyle::localized("Select By :"));
    b.m_smartButton = SweepBrowserStyle::barButton(QStringLiteral("Smart select"), b.m_functionBar);
    b.m_smartButton->setObjectName(QStringLiteral("smartButton"));
    QObject::connect(b.m_smartButton, &QPushButton::clicked, &b, &SweepImageShowVC::onSmart);
    // The two zoom buttons and the slider sit in a widget of their own, so one call can show, hide
    // or disable them together.
    b.m_zoomControls = new QWidget(b.m_functionBar);
    b.m_zoomControls->setObjectName(QStringLiteral("zoomControls"));
    auto *zoom = new QHBoxLayout(b.m_zoomControls);
    zoom->setContentsMargins(0, 0, 0, 0);
    auto *zoomOut = new QToolButton(b.m_zoomControls);
    zoomOut->setObjectName(QStringLiteral("zoomOut"));
    zoomOut->setText(QStringLiteral("−"));
    QObject::connect(zoomOut, &QToolButton::clicked, &b, &SweepImageShowVC::onZoomOut);
    b.m_zoomSlider = new QSlider(Qt::Horizontal, b.m_zoomControls);
    b.m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    // QSlider holds whole numbers and the zoom is a fraction, so the slider works in thousandths:
    // a zoom of 0.5 stands at 500, and a slider value has to be divided by 1000 to get the zoom
    // back. The range comes from the grid's own limits, which keeps both ends of the slider within
    // what the grid takes.
    b.m_zoomSlider->setRange(int(ImageBrowserView::kZoomMin * 1000), int(ImageBrowserView::kZoomMax * 1000));
    b.m_zoomSlider->setFixedWidth(100);
    // Connected only after setRange, which can itself move the value from 0 up to the minimum and
    // emit valueChanged. Connected earlier, onZoom could run during the build, before m_grid is
    // created further down.
    QObject::connect(b.m_zoomSlider, &QSlider::valueChanged, &b, &SweepImageShowVC::onZoom);
    auto *zoomIn = new QToolButton(b.m_zoomControls);
    zoomIn->setObjectName(QStringLiteral("zoomIn"));
    zoomIn->setText(QStringLiteral("+"));
    QObject::connect(zoomIn, &QToolButton::clicked, &b, &SweepImageShowVC::onZoomIn);
    zoom->addWidget(zoomOut);
    zoom->addWidget(b.m_zoomSlider);
    zoom->addWidget(zoomIn);
    bar->addWidget(b.m_backButton);
    bar->addWidget(b.m_gridButton);
    bar->addWidget(b.m_tableButton);
    bar->addSpacing(8);
    bar->addWidget(b.m_sortButton);
    bar->addWidget(b.m_fileSortButton);
    bar->addWidget(b.m_matchButton);
    bar->addWidget(b.m_ruleButton);
    bar->addWidget(b.m_smartButton);
    // The stretch takes the spare width, which holds the zoom controls at the right edge while the
    // buttons stay packed at the left.
    bar->addStretch(1);
    bar->addWidget(b.m_zoomControls);
    b.m_progressArea = new QWidget(&b);
    b.m_progressArea->setObjectName(QStringLiteral("progressArea"));
    // Being hidden, it takes no height in the outer layout, so the lists reach up to the function
    // bar until it is shown.
    b.m_progressArea->hide();

    // Groups on the left.
    b.m_groupList = new SweepRowList(SweepBrowserStyle::kGroupRowHeight, 20, &b);
    b.m_groupList->setObjectName(QStringLiteral("groupList"));
    b.m_groupList->setFixedWidth(SweepBrowserStyle::kGroupListWidth);
    b.m_groupList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b.m_groupList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The flag is read when the signal arrives, not when it is connected. Code that refills the
    // list has to set m_reloading first and clear it afterwards; otherwise the row changes made by
    // the refill count as choices of the user. A change that falls within a reload is dropped, not
    // kept for later. With the browser as context object the connection ends when the browser
    // goes.
    QObject::connect(b.m_groupList, &SweepRowList::currentRowChanged, &b, [&b](int row) {
        if (!b.m_reloading)
            b.groupSelectionChanged(row);
    });

    // The image area holds the grid or the table with its preview.
    b.m_imageArea = new QWidget(&b);
    b.m_imageArea->setObjectName(QStringLiteral("imageArea"));
    auto *areaLayout = new QVBoxLayout(b.m_imageArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    b.m_gridContainer = new QWidget(b.m_imageArea);
    b.m_gridContainer->setObjectName(QStringLiteral("gridContainer"));
    auto *gridLayout = new QVBoxLayout(b.m_gridContainer);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    b.m_grid = new ImageBrowserView(b.m_gridContainer);
    // The grid gets the browser as its delegate; unlike the two lists, none of its signals is
    // connected here.
    b.m_grid->setCustomDelegate(&b);
    gridLayout->addWidget(b.m_grid);
    b.m_tableContainer = new QWidget(b.m_imageArea);
    b.m_tableContainer->setObjectName(QStringLiteral("tableContainer"));
    auto *tableLayout = new QHBoxLayout(b.m_tableContainer);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->setSpacing(0);
    b.m_photoTable = new SweepRowList(SweepBrowserStyle::kPhotoRowHeight, 10, b.m_tableContainer);
    b.m_photoTable->setObjectName(QStringLiteral("photoTable"));
    b.m_photoTable->setFixedWidth(SweepBrowserStyle::kPhotoTableWidth);
    b.m_photoTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Same guard as for the groups: one flag covers both lists, so refilling either of them
    // silences both.
    QObject::connect(b.m_photoTable, &SweepRowList::currentRowChanged, &b, [&b](int row) {
        if (!b.m_reloading)
            b.photoSelectionChanged(row);
    });
    // Both lists have to exist by now, since the call gets only the browser and would otherwise
    // find a member that is not set yet.
    SweepBrowserRows::connectLists(b);
    auto *previewColumn = new QWidget(b.m_tableContainer);
    auto *previewLayout = new QVBoxLayout(previewColumn);
    previewLayout->setContentsMargins(10, 10, 10, 6);
    b.m_previewArea = new QWidget(previewColumn);
    b.m_previewArea->setObjectName(QStringLiteral("previewArea"));
    // The preview area has no layout, so nothing here places the frame line or other children in
    // it. The filter lets the browser see the area's events, resizes among them, before the area
    // handles them.
    b.m_previewArea->installEventFilter(&b);
    b.m_frameLine = new QFrame(b.m_previewArea);
    b.m_frameLine->setObjectName(QStringLiteral("frameLine"));
    b.m_frameLine->setFrameShape(QFrame::Box);
    // The selector names the object, so the border stays on this frame and does not spread to
    // child widgets that are frames too.
    b.m_frameLine->setStyleSheet(QStringLiteral("QFrame#frameLine { border: 1px solid rgb(200, 200, 208); }"));
    b.m_frameLine->hide();
    b.m_previewSize = new QLabel(previewColumn);
    b.m_previewSize->setObjectName(QStringLiteral("previewSize"));
    b.m_previewSize->setAlignment(Qt::AlignCenter);
    b.m_pathContainer = new QWidget(previewColumn);
    b.m_pathContainer->setObjectName(QStringLiteral("pathContainer"));
    // The container is still empty when the build ends. The fixed height holds its row open, so
    // the preview above does not change size when something is put in.
    b.m_pathContainer->setFixedHeight(24);
    previewLayout->addWidget(b.m_previewArea, 1);
    previewLayout->addWidget(b.m_previewSize);
    previewLayout->addWidget(b.m_pathContainer);
    tableLayout->addWidget(b.m_photoTable);
    tableLayout->addWidget(previewColumn, 1);
    areaLayout->addWidget(b.m_gridContainer);
    areaLayout->addWidget(b.m_tableContainer);
    // Both containers share one vertical layout, and a hidden one takes no room. Switching modes
    // therefore means hiding one and showing the other; with both visible they would be stacked.
    b.m_tableContainer->hide();

    b.m_noContent = new QLabel(&b);
    b.m_noContent->setObjectName(QStringLiteral("noContentView"));
    b.m_noContent->setAlignment(Qt::AlignCenter);
    b.m_noContent->hide();

    // Bottom bar: the remove mode and the clean.
    b.m_bottomBar = new QWidget(&b);
    b.m_bottomBar->setObjectName(QStringLiteral("bottomBar"));
    auto *bottom = new QHBoxLayout(b.m_bottomBar);
    bottom->setContentsMargins(10, 6, 10, 6);
    b.m_removeButton = new PopupToolButton(b.m_bottomBar);
    b.m_removeButton->setObjectName(QStringLiteral("removeModeButton"));
    b.m_removeMenu = SweepBrowserStyle::popup(b.m_removeButton,
        {SweepBrowserStyle::localized("Remove mode"), SweepBrowserStyle::localized("Move to Trash"),
            SweepBrowserStyle::localized("Remove Immediately")});
    b.m_removeButton->setToolTip(SweepBrowserStyle::localized("Remove mode"));
    b.m_recommend = new QLabel(b.m_bottomBar);
    b.m_recommend->setObjectName(QStringLiteral("recommendImage"));
    b.m_recommend->setPixmap(NamedImage::pixmap(QStringLiteral("photo-recommend")));
    b.m_cleanButton = SweepBrowserStyle::barButton(SweepBrowserStyle::localized("Clean"), b.m_bottomBar);
    b.m_cleanButton->setObjectName(QStringLiteral("cleanButton"));
    QObject::connect(b.m_cleanButton, &QPushButton::clicked, &b, &SweepImageShowVC::onClean);
    b.m_selectByBusy = new SelectByBusyBar(b.m_bottomBar);
    QObject::connect(b.m_selectByBusy, &SelectByBusyBar::stopClicked, &b, &SweepImageShowVC::stopSelectBy);
    bottom->addWidget(b.m_removeButton);
    bottom->addSpacing(12);
    bottom->addWidget(b.m_selectByBusy);
    // Splits the bar: the remove mode and the busy bar stay at the left, the clean button at the
    // right.
    bottom->addStretch(1);
    bottom->addWidget(b.m_recommend);
    bottom->addWidget(b.m_cleanButton);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(b.m_groupList);
    middle->addWidget(b.m_imageArea, 1);
    // The label and the image area have the same stretch. With one hidden the other fills the row
    // beside the group list; with both visible they would share it, so they are to be shown in
    // turn.
    middle->addWidget(b.m_noContent, 1);
    // Passing the browser makes this its top-level layout. The middle row was created without a
    // parent and gets its owner in addLayout below; its stretch of 1 gives it all the height the
    // bars leave.
    auto *outer = new QVBoxLayout(&b);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(b.m_functionBar);
    outer->addWidget(b.m_progressArea);
    outer->addLayout(middle, 1);
    outer->addWidget(b.m_bottomBar);

    // The photo menu of the grid and the photo table.
    b.m_photoMenu = new QMenu(&b);
    b.m_photoMenu->setObjectName(QStringLiteral("photoMenu"));
    b.m_photoMenu->addAction(SweepBrowserStyle::localized("Show in Folder"), &b, &SweepImageShowVC::onFinder);
    b.m_photoMenu->addAction(SweepBrowserStyle::localized("Open"), &b, &SweepImageShowVC::onViewer);
    b.m_photoMenu->addAction(SweepBrowserStyle::localized("Move to..."), &b, &SweepImageShowVC::onMove);
    b.m_photoMenu->addAction(SweepBrowserStyle::localized("Copy to..."), &b, &SweepImageShowVC::onCopy);
    // The one action kept in a member, because it is switched on and off each time the menu opens.
    // The others are reached only through the menu, which owns them.
    b.m_removeAction = b.m_photoMenu->addAction(SweepBrowserStyle::localized("Remove"), &b, &SweepImageShowVC::onRemove);
    b.m_photoMenu->addAction(SweepBrowserStyle::localized("Get Info"), &b, &SweepImageShowVC::onInfo);
    // A group never loses its last photo.
    QObject::connect(b.m_photoMenu, &QMenu::aboutToShow, &b, [&b] {
        const CustomerImagePtr photo = b.actedPhoto();
        const ImageArrayPtr group = photo ? photo->array() : nullptr;
        b.m_removeAction->setEnabled(group && group->count() > 1);
    });
    b.m_grid->setMenu(b.m_photoMenu);
    // With this policy the table emits a signal in place of handling the context menu event
    // itself, so the menu can be opened for the row under the pointer.
    b.m_photoTable->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(b.m_photoTable, &QWidget::customContextMenuRequested, &b, [&b](const QPoint &pos) {
        // A click below the last row gives an invalid index, whose row is -1, and then no menu
        // opens.
        const int row = b.m_photoTable->indexAt(pos).row();
        if (row < 0)
            return;
        // Before the popup, because opening the menu emits aboutToShow, which asks for the acted
        // photo at once. The row change also goes through the guarded handler above, so the
        // selection follows the right click.
        b.m_photoTable->setCurrentRow(row);
        // Item views report this position in viewport coordinates, so it has to be mapped from the
        // viewport; mapped from the table itself it would be off by the frame.
        b.m_photoMenu->popup(b.m_photoTable->viewport()->mapToGlobal(pos));
    });

    // The completion sheet, over a cover that keeps the browser's clicks
    // away while it shows.
    b.m_sheetCover = new QWidget(&b);
    b.m_sheetCover->setObjectName(QStringLiteral("sheetCover"));
    b.m_sheetCover->setAttribute(Qt::WA_StyledBackground);
    // The alpha runs to 255, so 90 is about 35 percent and the browser stays visible, dimmed,
    // behind the sheet.
    b.m_sheetCover->setStyleSheet(QStringLiteral("QWidget#sheetCover { background: rgba(30, 30, 36, 90); }"));
    b.m_sheetCover->hide();
    // A child of the cover and not hidden itself, so showing or hiding the cover does the same to
    // the sheet.
    b.m_sheet = new QFrame(b.m_sheetCover);
    b.m_sheet->setObjectName(QStringLiteral("completionSheet"));
    // QLabel is a QFrame as well; without the object name in the selector the labels inside the
    // sheet would each get the border and the white box.
    b.m_sheet->setStyleSheet(
        QStringLiteral("QFrame#completionSheet { background: white; border: 1px solid rgb(210, 210, 216); border-radius: 6px; }"));
    auto *sheet = new QVBoxLayout(b.m_sheet);
    sheet->setContentsMargins(30, 20, 30, 20);
    b.m_sheetTitle = new QLabel(b.m_sheet);
    b.m_sheetTitle->setObjectName(QStringLiteral("sheetTitle"));
    b.m_sheetTitle->setAlignment(Qt::AlignCenter);
    b.m_reportSize = new QLabel(b.m_sheet);
    b.m_reportSize->setObjectName(QStringLiteral("reportSize"));
    b.m_reportSize->setAlignment(Qt::AlignCenter);
    b.m_reportCount = new QLabel(b.m_sheet);
    b.m_reportCount->setObjectName(QStringLiteral("reportCount"));
    b.m_reportCount->setAlignment(Qt::AlignCenter);
    b.m_reportStayed = new QLabel(b.m_sheet);
    b.m_reportStayed->setObjectName(QStringLiteral("reportStayed"));
    b.m_reportStayed->setWordWrap(true);
    // Together with the word wrap this makes a long text grow downwards instead of widening the
    // sheet. While hidden, the label takes no room between the count and the buttons.
    b.m_reportStayed->setMaximumWidth(480);
    b.m_reportStayed->setStyleSheet(QStringLiteral("color: rgb(200, 70, 50); font-family: 'Helvetica Neue'; font-size: 13px;"));
    b.m_reportStayed->hide();
    b.m_continueButton = SweepBrowserStyle::barButton(QString(), b.m_sheet);
    b.m_continueButton->setObjectName(QStringLiteral("continueButton"));
    QObject::connect(b.m_continueButton, &QPushButton::clicked, &b, &SweepImageShowVC::onContinue);
    b.m_homeButton = SweepBrowserStyle::barButton(SweepBrowserStyle::localized("Home"), b.m_sheet);
    b.m_homeButton->setObjectName(QStringLiteral("homeButton"));
    QObject::connect(b.m_homeButton, &QPushButton::clicked, &b, &SweepImageShowVC::onHome);
    auto *buttons = new QHBoxLayout;
    // Equal stretches on both sides keep the two buttons centred as a pair, whatever the length of
    // their captions.
    buttons->addStretch(1);
    buttons->addWidget(b.m_homeButton);
    buttons->addWidget(b.m_continueButton);
    buttons->addStretch(1);
    sheet->addWidget(b.m_sheetTitle);
    sheet->addWidget(b.m_reportSize);
    sheet->addWidget(b.m_reportCount);
    sheet->addWidget(b.m_reportStayed);
    sheet->addSpacing(10);
    sheet->addLayout(buttons);
}
